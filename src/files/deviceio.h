#pragma once

// Whole reads and writes on a device, for every reader and writer of files in the core.

#include <QByteArray>
#include <QtGlobal>

class QIODevice;

namespace tireon {

// False when the device ends or fails before `count` bytes: a short file is a read error too.
bool readExactly(QIODevice &in, char *into, qint64 count);
// Appends `count` bytes to `into`.
bool readExactly(QIODevice &in, QByteArray &into, qint64 count);

bool writeAll(QIODevice &out, const char *bytes, qint64 count);
inline bool writeAll(QIODevice &out, const QByteArray &bytes)
{
    return writeAll(out, bytes.constData(), bytes.size());
}

} // namespace tireon
