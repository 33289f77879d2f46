#pragma once

#include <QtGlobal>

namespace tireon::criteria::detail {

// The number of set bits in `count` bytes. Uses the processor's population
// count instruction where it has one (the build targets plain x86-64, which
// lacks it, so the choice is made at run time).
qint64 countSetBits(const void *bytes, qint64 count);

} // namespace tireon::criteria::detail
