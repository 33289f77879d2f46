// The key-file reader on arbitrary bytes. Beyond "no crash": a key the reader accepts is written back and
// read again to the same key (the writer refuses nothing the reader accepts), and every refusal carries a
// message.

#include "config/keyfile.h"
#include "fuzzinput.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>

namespace keyfile = tireon::keyfile;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), static_cast<int>(size));
    const keyfile::Result first = keyfile::read(bytes);
    if (!first.ok()) {
        FUZZ_CHECK(!first.error.isEmpty());
        FUZZ_CHECK(first.key == keyfile::KeyFile());
        return 0;
    }

    const keyfile::KeyFile &key = first.key;
    FUZZ_CHECK(!key.rounds.empty() && key.rounds.size() <= std::size_t(tireon::kMaxRounds));
    for (const keyfile::Round &round : key.rounds) {
        int sum = 0;
        for (const keyfile::Segment &segment : round.segments)
            sum += segment.length;
        FUZZ_CHECK(sum == tireon::kBlockBits);
    }

    const keyfile::WriteResult written = keyfile::write(key);
    FUZZ_CHECK(written.ok());
    const keyfile::Result again = keyfile::read(written.bytes);
    FUZZ_CHECK(again.ok());
    FUZZ_CHECK(again.key == key);
    // What was written is the writer's own form: writing it once more gives the same bytes.
    FUZZ_CHECK(keyfile::write(again.key).bytes == written.bytes);

    // The device path reads the same bytes to the same key.
    QByteArray copy(bytes.constData(), bytes.size());
    QBuffer device(&copy);
    device.open(QIODevice::ReadOnly);
    const keyfile::Result fromDevice = keyfile::read(device);
    FUZZ_CHECK(fromDevice.ok() && fromDevice.key == key);
    return 0;
}
