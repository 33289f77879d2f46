// File jobs on a large file beside `openssl enc -aes-256-cbc` on the same file in the same run.
// TIREON_BENCH_FILE_MB sets the file size in MiB (default 256); TIREON_BENCH_ROUNDS_MB the size for the
// 21-round key (default 32: at its speed a 256 MiB file takes minutes per job).
#include "files/chunkcipher.h"
#include "files/filejob.h"
#include "kernellevel.h"
#include "testkeys.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace tireon::files;

namespace {

// Falls back when the variable is unset, not a whole number, zero or negative: "64" gives 64,
// while "64M" and "0" both give the fallback.
qint64 megabytesFromEnv(const char *name, qint64 fallback)
{
    const QByteArray value = qgetenv(name);
    bool ok = false;
    const qint64 mb = value.toLongLong(&ok);
    return ok && mb > 0 ? mb : fallback;
}

// One input size with its own temporary folder. The folder and everything the runs leave in it go
// when the QTemporaryDir is destroyed.
struct BenchFiles
{
    QTemporaryDir dir;
    QString plain;     // the input, no extension
    QString encrypted; // its encryption with chaining, for the decryption runs
    qint64 bytes = 0;

    explicit BenchFiles(qint64 megabytes)
    {
        // MiB to bytes: 256 << 20 is 268435456. The size is therefore a whole number of 1 MiB
        // steps, and the loop below ends exactly on it.
        bytes = megabytes << 20;
        plain = dir.path() + QStringLiteral("/input.bin");
        QFile file(plain);
        file.open(QIODevice::WriteOnly);
        const qint64 step = 1 << 20;
        // The offset doubles as the seed, so each MiB is generated from a seed of its own and the
        // input is the same in every run.
        for (qint64 done = 0; done < bytes; done += step)
            file.write(testkeys::randomBytes(step, static_cast<std::uint64_t>(done)));
    }
};

// The first call for a size writes the whole input, so callers fetch it before their timed loop.
// Later calls return the same object, which lets openssl and the jobs of equal size read one file.
// The references stay valid until exit because the map entries are never erased.
BenchFiles &files(qint64 megabytes)
{
    static std::map<qint64, std::unique_ptr<BenchFiles>> made;
    auto &slot = made[megabytes];
    if (!slot)
        slot = std::make_unique<BenchFiles>(megabytes);
    return *slot;
}

// Stays 0 until the openssl run has finished; if a filter leaves that run out, the other results
// carry no x_openssl counter.
double opensslMBps = 0;

// MB here means 10^6 bytes, not MiB: a 256 MiB file in 0.5 s gives 268435456 / 0.5 / 1e6, about
// 537 MB/s.
void setRate(benchmark::State &state, qint64 bytes, double seconds)
{
    const double mbps = bytes / seconds / 1e6;
    state.counters["MB/s"] = mbps;
    if (opensslMBps > 0)
        state.counters["x_openssl"] = mbps / opensslMBps;
}

void BM_OpensslAes256Cbc(benchmark::State &state)
{
    BenchFiles &f = files(megabytesFromEnv("TIREON_BENCH_FILE_MB", 256));
    const QString out = f.dir.path() + QStringLiteral("/openssl.out");
    double seconds = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        // Blocks until the child exits, so the figure also holds process start and the PBKDF2
        // derivation. The result is non-zero as well when openssl cannot be started or crashes.
        const int rc = QProcess::execute(QStringLiteral("openssl"), {"enc", "-aes-256-cbc", "-pbkdf2", "-pass",
                                                                     "pass:x", "-in", f.plain, "-out", out});
        seconds = timer.nsecsElapsed() / 1e9;
        state.SetIterationTime(seconds);
        if (rc != 0)
            state.SkipWithError("openssl enc failed");
        // Deleted after the clock was read, so the removal is not part of the figure.
        QFile::remove(out);
    }
    opensslMBps = f.bytes / seconds / 1e6;
    setRate(state, f.bytes, seconds);
}

enum class Job
{
    EncryptChaining,
    EncryptPlain,
    DecryptChaining,
    DecryptPlain
};

// Times one whole file job, reading and writing included. The codec arrives ready-made, and for
// decryption the encrypted input is made before the clock starts.
void runJob(benchmark::State &state, const std::shared_ptr<const BlockCodec> &codec, Job job, qint64 megabytes)
{
    BenchFiles &f = files(megabytes);
    const bool chaining = job == Job::EncryptChaining || job == Job::DecryptChaining;
    JobSettings settings;
    settings.codec = codec;
    settings.chaining = chaining;
    const bool encrypt = job == Job::EncryptChaining || job == Job::EncryptPlain;
    // Decryption reads its input from a folder of its own, so that its output never replaces the plain
    // input of the other runs.
    const QString encrypted = f.dir.path() + QStringLiteral("/input.kerun");
    const QString decryptFolder = f.dir.path() + QStringLiteral("/decrypt");
    const QString decryptInput = decryptFolder + QStringLiteral("/input.kerun");
    if (!encrypt) {
        QDir().mkpath(decryptFolder);
        // QFile::rename refuses to overwrite, so a leftover of the same name would make the
        // preparation fail.
        QFile::remove(decryptInput);
        // The same settings serve this encryption and the timed decryption, so both agree on codec
        // and chaining.
        if (encryptFile(f.plain, settings).status != JobStatus::Done || !QFile::rename(encrypted, decryptInput)) {
            state.SkipWithError("preparing the encrypted file failed");
            return;
        }
    }
    double seconds = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const JobResult result = encrypt ? encryptFile(f.plain, settings) : decryptFile(decryptInput, settings);
        seconds = timer.nsecsElapsed() / 1e9;
        state.SetIterationTime(seconds);
        if (result.status != JobStatus::Done)
            state.SkipWithError("job failed");
    }
    // Clears the output of an encryption run; after a decryption run the file was already renamed
    // away and this does nothing.
    QFile::remove(encrypted);
    QDir(decryptFolder).removeRecursively();
    setRate(state, f.bytes, seconds);
}

// Built on the first call and then shared by the file and memory runs. The call is an argument of
// the run function, so building it is never timed.
std::shared_ptr<const BlockCodec> startupCodec()
{
    static const auto codec = codecFor(testkeys::startupKey(5));
    return codec;
}

std::shared_ptr<const BlockCodec> roundsCodec()
{
    static const auto codec = codecFor(testkeys::defaultGenerationKey(21, 6));
    return codec;
}

// The cipher alone on one chunk in memory, the same split between threads as in the jobs: the gap to
// the file figures is the cost of reading, writing and syncing the output.
void runInMemory(benchmark::State &state, const std::shared_ptr<const BlockCodec> &codec, Job job)
{
    std::vector<std::uint8_t> chunk(static_cast<std::size_t>(kDefaultChunkBytes));
    const QByteArray bytes = testkeys::randomBytes(kDefaultChunkBytes, 1);
    std::copy(bytes.cbegin(), bytes.cend(), chunk.begin());
    const bool chaining = job == Job::EncryptChaining || job == Job::DecryptChaining;
    ChunkCipher cipher(*codec, chaining, ByteBlock{});
    for (auto _ : state) {
        // Works in place, each iteration taking the previous one's result as input. Decryption
        // thus starts from random bytes that were never encrypted, which is enough for measuring
        // speed.
        if (job == Job::EncryptChaining || job == Job::EncryptPlain)
            cipher.encrypt(chunk.data(), chunk.size());
        else
            cipher.decrypt(chunk.data(), chunk.size());
        benchmark::DoNotOptimize(chunk.data());
    }
    state.SetBytesProcessed(state.iterations() * kDefaultChunkBytes);
}

const char *jobName(Job job)
{
    switch (job) {
    case Job::EncryptChaining:
        return "encrypt_chaining";
    case Job::EncryptPlain:
        return "encrypt_no_chaining";
    case Job::DecryptChaining:
        return "decrypt_chaining";
    case Job::DecryptPlain:
        return "decrypt_no_chaining";
    }
    return "";
}

// The openssl run is registered first because benchmarks run in registration order and the later
// file jobs divide by its rate.
void registerAll()
{
    benchmark::RegisterBenchmark("openssl_aes256cbc_file", BM_OpensslAes256Cbc)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kSecond);
    const qint64 fileMb = megabytesFromEnv("TIREON_BENCH_FILE_MB", 256);
    // With no variables set this is min(256, 32) = 32; a file size of 16 lowers it to 16. An
    // explicit value wins even when it is larger than the file size.
    const qint64 roundsMb = megabytesFromEnv("TIREON_BENCH_ROUNDS_MB", std::min<qint64>(fileMb, 32));
    const Job jobs[] = {Job::EncryptChaining, Job::DecryptChaining, Job::EncryptPlain, Job::DecryptPlain};
    for (const Job job : jobs) {
        // The lambda captures by value, since it runs after this function has returned.
        benchmark::RegisterBenchmark((std::string("startup_key_file/") + jobName(job)).c_str(),
                                     [job, fileMb](benchmark::State &s) { runJob(s, startupCodec(), job, fileMb); })
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kSecond);
    }
    for (const Job job : jobs) {
        benchmark::RegisterBenchmark((std::string("rounds21_key_file/") + jobName(job)).c_str(),
                                     [job, roundsMb](benchmark::State &s) { runJob(s, roundsCodec(), job, roundsMb); })
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kSecond);
    }
    // No fixed iteration count here: one chunk is quick, so the library chooses how often to
    // repeat. Real time is used because the main thread's processor time would miss the work of
    // other threads.
    for (const Job job : jobs) {
        benchmark::RegisterBenchmark((std::string("startup_key_memory/") + jobName(job)).c_str(),
                                     [job](benchmark::State &s) { runInMemory(s, startupCodec(), job); })
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
    }
    for (const Job job : jobs) {
        benchmark::RegisterBenchmark((std::string("rounds21_key_memory/") + jobName(job)).c_str(),
                                     [job](benchmark::State &s) { runInMemory(s, roundsCodec(), job); })
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
    }
}

} // namespace

int main(int argc, char **argv)
{
    registerAll();
    benchlevel::report();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
