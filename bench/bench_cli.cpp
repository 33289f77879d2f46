// tireon-cli's file jobs and criteria beside the same core calls made in
// process: the program should cost no more than its start-up.
#include "cipher/compiledkey.h"
#include "config/wholekey.h"
#include "criteria/streamjudge.h"
#include "files/filejob.h"

#include "kernellevel.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <memory>

namespace {

// Times encryption, decryption and the criteria on one 64 MiB file of random bytes, each operation
// once by launching the command-line program and once by calling the library directly. A fixture
// shared by the benchmarks makes the key with the program itself, then reads it back and compiles
// it, so both routes work with one key. The files stay in one temporary directory, and each
// decrypt benchmark first writes the encrypted file it is going to read. Throughput is counted in
// plain bytes, for decryption too.
constexpr qint64 kFileBytes = 64 * 1024 * 1024;

struct Fixture
{
    Fixture()
    {
        keyPath = dir.filePath(QStringLiteral("bench.key"));
        plainPath = dir.filePath(QStringLiteral("data.bin"));
        // The encrypt calls name no output; the decrypt benchmarks look for it here, so this path
        // has to match the one encryption derives from data.bin.
        encryptedPath = dir.filePath(QStringLiteral("data.kerun"));
        // run returns only after the program has ended, so the key file can be opened right after
        // it.
        run({QStringLiteral("keygen"), QStringLiteral("--rounds"), QStringLiteral("5"), QStringLiteral("-o"), keyPath});
        QFile keyFile(keyPath);
        keyFile.open(QIODevice::ReadOnly);
        const tireon::keyfile::Result key = tireon::keyfile::read(keyFile);
        compiled = tireon::CompiledKey::compile(tireon::config::snapshotOf(key.key)).key;

        QFile plain(plainPath);
        plain.open(QIODevice::WriteOnly);
        QRandomGenerator generator(1);
        QByteArray chunk(1 << 20, Qt::Uninitialized);
        // The chunk size must divide kFileBytes for the file to come out exact: 64 chunks of
        // 1048576 bytes make 67108864. fillRange counts 32-bit words, hence 262144 per chunk.
        for (qint64 written = 0; written < kFileBytes; written += chunk.size()) {
            generator.fillRange(reinterpret_cast<quint32 *>(chunk.data()), chunk.size() / 4);
            plain.write(chunk);
        }
    }

    // Blocks until the child ends. The -1 turns off the default 30 second limit of
    // waitForFinished, which a slow run could exceed. Callers treat any exit code but 0 as
    // failure.
    static int run(const QStringList &arguments)
    {
        QProcess process;
        process.start(QStringLiteral(TIREON_CLI_PATH), arguments);
        process.waitForFinished(-1);
        return process.exitCode();
    }

    // The codec is built from the key compiled in the constructor, so the in-process jobs don't
    // compile it again.
    tireon::files::JobSettings settings(bool chaining) const
    {
        tireon::files::JobSettings s;
        s.codec = tireon::files::codecFor(compiled);
        s.chaining = chaining;
        return s;
    }

    // QTemporaryDir deletes the directory when it is destroyed, so the paths below are good only
    // as long as the fixture lives.
    QTemporaryDir dir;
    QString keyPath, plainPath, encryptedPath;
    std::shared_ptr<const tireon::CompiledKey> compiled;
};

Fixture &fixture()
{
    // Lives until the program exits, so the key and the data file are made once and serve the
    // benchmarks that follow.
    static Fixture f;
    return f;
}

// Each iteration pays for a new process that has to take in the key file again, which is the cost
// to set against BM_CoreEncrypt.
void BM_CliEncrypt(benchmark::State &state)
{
    Fixture &f = fixture();
    const QString chain = state.range(0) ? QStringLiteral("--chain") : QStringLiteral("--no-chain");
    for (auto _ : state)
        if (Fixture::run({QStringLiteral("encrypt"), QStringLiteral("-k"), f.keyPath, chain, f.plainPath}) != 0)
            state.SkipWithError("encrypt failed");
    state.SetBytesProcessed(state.iterations() * kFileBytes);
}

void BM_CoreEncrypt(benchmark::State &state)
{
    Fixture &f = fixture();
    // Prepared outside the loop, so only the file job itself is timed.
    const tireon::files::JobSettings settings = f.settings(state.range(0) != 0);
    for (auto _ : state)
        if (tireon::files::encryptFile(f.plainPath, settings).status != tireon::files::JobStatus::Done)
            state.SkipWithError("encrypt failed");
    state.SetBytesProcessed(state.iterations() * kFileBytes);
}

void BM_CliDecrypt(benchmark::State &state)
{
    Fixture &f = fixture();
    const bool chaining = state.range(0) != 0;
    // Written anew for each argument, untimed, because the file left by an earlier benchmark may
    // have the other chaining mode: the run with 1 follows the run with 0.
    tireon::files::encryptFile(f.plainPath, f.settings(chaining));
    const QString chain = chaining ? QStringLiteral("--chain") : QStringLiteral("--no-chain");
    // A name of its own keeps the decrypted output off data.bin, which other benchmarks read as
    // their input.
    const QString out = f.dir.filePath(QStringLiteral("out.bin"));
    for (auto _ : state)
        if (Fixture::run({QStringLiteral("decrypt"), QStringLiteral("-k"), f.keyPath, chain, QStringLiteral("-o"), out,
                          f.encryptedPath}) != 0)
            state.SkipWithError("decrypt failed");
    state.SetBytesProcessed(state.iterations() * kFileBytes);
}

void BM_CoreDecrypt(benchmark::State &state)
{
    Fixture &f = fixture();
    const tireon::files::JobSettings settings = f.settings(state.range(0) != 0);
    tireon::files::encryptFile(f.plainPath, settings);
    for (auto _ : state)
        if (tireon::files::decryptFile(f.encryptedPath, settings).status != tireon::files::JobStatus::Done)
            state.SkipWithError("decrypt failed");
    state.SetBytesProcessed(state.iterations() * kFileBytes);
}

void BM_CliCriteria(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state)
        if (Fixture::run({QStringLiteral("criteria"), QStringLiteral("--json"), f.plainPath}) != 0)
            state.SkipWithError("criteria failed");
    state.SetBytesProcessed(state.iterations() * kFileBytes);
}

void BM_CoreCriteria(benchmark::State &state)
{
    Fixture &f = fixture();
    tireon::criteria::StreamOptions options;
    options.maxPictureSide = 4096;
    // One figure of the report goes to DoNotOptimize, so the call counts as used.
    for (auto _ : state)
        benchmark::DoNotOptimize(tireon::criteria::judgeFile(f.plainPath, options).scatter.measure);
    state.SetBytesProcessed(state.iterations() * kFileBytes);
}

} // namespace

// Wall time matters here: the work happens in a child process, whose processor time the
// benchmark's own clock doesn't see. The in-process twins use it as well, so the pairs compare
// directly.
BENCHMARK(BM_CliEncrypt)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_CoreEncrypt)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_CliDecrypt)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_CoreDecrypt)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_CliCriteria)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_CoreCriteria)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

TIREON_BENCHMARK_MAIN()
