#pragma once

// The bits of a file cut into the battery's streams: a binary file's bytes most significant bit first, or
// digit text in which "0" and "1" are bits and every other character is skipped. Both read one stream at a
// time from a seekable file, so the file's size does not bound memory.

#include "criteria/nist/battery.h"

#include <QString>

#include <cstddef>
#include <memory>
#include <string>

class QFile;

namespace nist {

class InputBits
{
public:
    virtual ~InputBits() = default;
    virtual std::size_t bitCount() const = 0;
    // Bits [first, first + n) into out (packed as StreamBits); false with a message on a read error.
    virtual bool read(std::size_t first, std::size_t n, StreamBits &out, std::string &error) = 0;

    // Stream i is bits [i * length, (i + 1) * length).
    StreamProvider provider(std::size_t length);
    // How many whole streams of `length` bits the input holds.
    std::size_t wholeStreams(std::size_t length) const { return bitCount() / length; }
};

// `file` open for reading and seeking. Binary input never fails here.
std::unique_ptr<InputBits> binaryInput(std::unique_ptr<QFile> file);
// Digit text: one pass over `file` notes where every stream of `length` bits starts; null with the file's
// error in `error` when that pass cannot read it.
std::unique_ptr<InputBits> digitInput(std::unique_ptr<QFile> file, std::size_t length, QString &error);

// Packs n bits that start `shift` bits (0..7) into `bytes`, most significant first; `bytes` holds
// (shift + n + 7) / 8 bytes.
void packBits(const unsigned char *bytes, int shift, std::size_t n, StreamBits &out);

} // namespace nist
