#pragma once

// Pieces shared by the fault tests of the file jobs: folder snapshots, an in-memory check of an
// encryption, and the worker in its own thread wired as the main window wires it.

#include "files/convertthread.h"
#include "files/filejob.h"
#include "jobfixture.h"
#include "testkeys.h"

#include <QBuffer>
#include <QMap>
#include <QSignalSpy>
#include <QThread>

namespace faultfixture {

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
    const auto status =
        tireon::files::decryptStream(in, encrypted.size(), [&out](const QString &) { return &out; }, s).status;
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

// Stands in for the main window on the test's thread: queued job signals out, the worker's answers in.
class Starter : public QObject
{
    Q_OBJECT
signals:
    void file_shifr(QString path);
    void file_rasshifr(QString path);
    void setProgressBar(int value, QString text);
    void file_exit(QString message);
};

// The worker in its own thread, wired as the window wires it.
struct WorkerRig
{
    WorkerRig()
    {
        worker.moveToThread(&thread);
        QObject::connect(&starter, &Starter::file_shifr, &worker, &ConvertThread::file_shifr);
        QObject::connect(&starter, &Starter::file_rasshifr, &worker, &ConvertThread::file_rasshifr);
        QObject::connect(&worker, &ConvertThread::setProgressBar, &starter, &Starter::setProgressBar);
        QObject::connect(&worker, &ConvertThread::file_exit, &starter, &Starter::file_exit);
        thread.start();
    }
    ~WorkerRig()
    {
        worker.abortRequested = true;
        thread.quit();
        thread.wait();
    }
    WorkerRig(const WorkerRig &) = delete;
    WorkerRig &operator=(const WorkerRig &) = delete;

    void start(bool encrypt, const QString &path)
    {
        if (encrypt)
            emit starter.file_shifr(path);
        else
            emit starter.file_rasshifr(path);
    }

    QThread thread;
    ConvertThread worker;
    Starter starter;
    QSignalSpy progress{&starter, &Starter::setProgressBar};
    QSignalSpy exits{&starter, &Starter::file_exit};
};

} // namespace faultfixture
