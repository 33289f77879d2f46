#pragma once

// Pieces shared by the fault tests of the file jobs: folder snapshots, an in-memory check of an
// encryption; the worker rig is in tests/common.

#include "files/filejob.h"
#include "jobfixture.h"
#include "testkeys.h"
#include "workerrig.h"

#include <QBuffer>
#include <QMap>

namespace faultfixture {

using tireon::testing::Starter;
using tireon::testing::WorkerRig;

// Every file of a folder with its bytes: equal snapshots mean the folder is exactly as it was.
using Snapshot = QMap<QString, QByteArray>;

inline Snapshot snapshot(const QString &dir)
{
    Snapshot files;
    for (const QString &name : jobfixture::entries(dir))
        files.insert(name, jobfixture::readFile(dir + QLatin1Char('/') + name));
    return files;
}

// The plain bytes of an encrypted file, decrypted in memory so the folder is not touched.
inline QByteArray decryptInMemory(const QByteArray &encrypted, const tireon::files::JobSettings &s)
{
    QBuffer in;
    in.setData(encrypted);
    in.open(QIODevice::ReadOnly);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    const auto status = tireon::files::decryptStream(
                            in, encrypted.size(), [&out](const QString &) { return &out; }, s)
                            .status;
    return status == tireon::files::JobStatus::Done ? out.data() : QByteArray("decryption failed");
}

inline std::array<bool, 240> bitsFromSeed(std::uint64_t seed)
{
    const tireon::files::ByteBlock bytes = jobfixture::vectorFromSeed(seed);
    std::array<bool, 240> bits{};
    for (std::size_t i = 0; i < bits.size(); ++i)
        bits[i] = (bytes[i / 8] >> (7 - i % 8)) & 1u;
    return bits;
}

// Puts `name` (`size` bytes, seed 11) into `dir` and, for decryption, its encryption under `codec`, with a
// file of its own under every other name either job could write; returns the job's input (empty when
// the folder could not be set up).
inline QString prepareFolder(const QString &dir, const QString &name, bool encrypt, bool chaining, int size,
                             const std::shared_ptr<const tireon::files::BlockCodec> &codec)
{
    using namespace tireon::files;
    using namespace jobfixture;
    const auto path = [&dir](const QString &file) { return dir + QLatin1Char('/') + file; };
    const QString plainPath = path(name);
    const QString encrypted = encryptedPath(plainPath);
    const QString intermediate = pathWithoutExtension(plainPath);
    if (!writeFile(plainPath, testkeys::randomBytes(size, 11)))
        return QString();
    if (!encrypt) {
        if (encryptFile(plainPath, settings(codec, chaining)).status != JobStatus::Done)
            return QString();
        if (encrypted != plainPath && !writeFile(plainPath, "an older plain file under the final name"))
            return QString();
    } else if (encrypted != plainPath && !writeFile(encrypted, "an older encryption")) {
        return QString();
    }
    if (intermediate != plainPath && intermediate != encrypted &&
        !writeFile(intermediate, "someone else's file under the intermediate name"))
        return QString();
    if (!writeFile(path(QStringLiteral("unrelated.dat")), "unrelated"))
        return QString();
    return encrypt ? plainPath : encrypted;
}

} // namespace faultfixture
