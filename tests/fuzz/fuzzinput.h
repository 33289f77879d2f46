#pragma once

// Shared by the fuzz targets: a property that fails stops the run with a message (libFuzzer then saves
// the input), and the fuzz bytes are turned into texts the way users could type or load them.

#include <fuzzer/FuzzedDataProvider.h>

#include <QString>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzzinput {

[[noreturn]] inline void fail(const char *what, const char *file, int line)
{
    std::fprintf(stderr, "%s:%d: property failed: %s\n", file, line, what);
    std::abort();
}

// Bytes as a text: Latin-1 (every byte one character, so any character up to U+00FF is reached) or
// UTF-8 (invalid sequences become replacement characters, as a loaded file would show them).
inline QString text(const std::string &bytes, bool utf8)
{
    return utf8 ? QString::fromUtf8(bytes.data(), static_cast<int>(bytes.size()))
                : QString::fromLatin1(bytes.data(), static_cast<int>(bytes.size()));
}

// The next text of at most maxBytes bytes.
inline QString nextText(FuzzedDataProvider &data, std::size_t maxBytes)
{
    const bool utf8 = data.ConsumeBool();
    return text(data.ConsumeRandomLengthString(maxBytes), utf8);
}

} // namespace fuzzinput

#define FUZZ_CHECK(condition)                                                                                          \
    do {                                                                                                               \
        if (!(condition))                                                                                              \
            fuzzinput::fail(#condition, __FILE__, __LINE__);                                                           \
    } while (false)
