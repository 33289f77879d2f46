#pragma once

// The layout of an encrypted ("kerun") file, as pure arithmetic on names and bytes.
//
// An encrypted file is one message of 30-byte blocks: optionally the chaining vector in the clear, then the
// encrypted normalization block, then the rest of the plain stream P = header bytes H + file bytes. H is the
// header text T ("0 " for no extension, else "<length> <extension>", length in UTF-16 code units) in
// UTF-16LE. The normalization block carries a count byte, c random filler bits and the first r bytes of P,
// where r = |P| mod 30 and c = 232 - 8r, so that everything after it is whole blocks.

#include "cipher/block.h"
#include "cipher/normalization.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace tireon::files {

// Blocks streamed per chunk by default (just under 1 MiB); progress and abort are handled once per chunk.
// With the batched transform a chunk of 100 KB spent as much time handing halves to the helper thread and
// reporting as on the cipher; at 1 MiB that cost is small, and the slowest job (21 rounds with chaining,
// about 1.5 MB/s) still looks at the abort flag about every 0.7 s.
constexpr qint64 kDefaultChunkBytes = 30 * 34952;
// Decryption decrypts at most this much before it knows where the header ends.
constexpr int kFirstPortionBytes = 210;

// The characters after the last "." of the file name (the part after the last "/"); empty without ".".
QString fileExtension(const QString &path);
// Directory (up to and including the last "/") + file name without its last extension.
QString pathWithoutExtension(const QString &path);
// Where the encryption of `path` goes: "a.b.c" -> "a.b.kerun", ".profile" -> ".kerun", "x" -> "x.kerun".
QString encryptedPath(const QString &path);
// The name a decryption ends under: the intermediate path, plus "." + extension when there is one.
QString decryptedPath(const QString &encryptedFile, const QString &storedExtension);

// H: the header text in UTF-16LE.
QByteArray headerBytes(const QString &extension);

struct FirstBlockLayout
{
    int dataBytes;  // r: bytes of P inside the normalization block, 0..29
    int fillerBits; // c = 232 - 8r
};
FirstBlockLayout firstBlockLayout(qint64 plainStreamBytes);

// Offset of P inside a decrypted normalization block, from its count byte.
int dataOffsetForCount(quint8 countByte);

// The header as read back from decrypted bytes.
struct StoredHeader
{
    enum class Status
    {
        Complete,  // extension is known; payloadOffset says where the file's bytes start
        NeedsMore, // the extension runs past the decrypted bytes; read more blocks first
        Damaged,   // no length field, a negative or oversized one, or an unusable extension
    };
    Status status = Status::Damaged;
    qint64 extensionOffset = 0; // D: first byte after the space
    qint64 extensionBytes = 0;  // L = 2N
    qint64 payloadOffset = 0;   // D + L
    QString extension;          // valid when Complete
};

// The longest extension a header may claim: no file system takes a longer name, and the bound keeps the
// bytes held before the header is known small.
constexpr int kMaxExtensionUnits = 255;

// Reads the header of P from `plain` (the decrypted blocks, starting with the normalization block).
// `bytesStillEncrypted` is what remains of the input after `plain`. The length field is what precedes the
// first space code unit: decimal digits give N; any other text counts as N = 0 (an empty extension, the
// data starting after the space). Damaged: no space in `plain`, a minus sign before digits, more than
// kMaxExtensionUnits, more bytes than `plain` and the rest hold, or an extension with "/" or NUL.
StoredHeader readStoredHeader(const QByteArray &plain, qint64 bytesStillEncrypted);

} // namespace tireon::files
