// Criteria on the 24480-digit texts of the window, and the streamed judge of
// whole files beside `ent -b` (the same file, the same run). The file sizes:
// 100 MiB always; 1 GiB only when TIREON_BENCH_1GIB is set, as it takes long.

#include "criteria/balance.h"
#include "criteria/scatter.h"
#include "criteria/streamjudge.h"

#include <QByteArray>
#include <QDir>
#include <QRandomGenerator>
#include <QString>
#include <QTemporaryFile>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <map>
#include <memory>

using namespace tireon::criteria;

namespace {

QString randomBitText(int n, quint32 seed)
{
    QRandomGenerator rng(seed);
    QString text(n, QLatin1Char('0'));
    for (int i = 0; i < n; ++i)
        if (rng.generate() & 1)
            text[i] = QLatin1Char('1');
    return text;
}

// A file of random bytes, made once per size and removed at exit.
QString randomFile(qint64 bytes)
{
    static std::map<qint64, std::unique_ptr<QTemporaryFile>> files;
    auto &file = files[bytes];
    if (!file) {
        file = std::make_unique<QTemporaryFile>(QDir::temp().filePath(QStringLiteral("tireon-bench-XXXXXX.bin")));
        if (!file->open())
            return QString();
        QRandomGenerator rng{quint32(bytes)};
        QByteArray chunk(1 << 20, Qt::Uninitialized);
        for (qint64 left = bytes; left > 0; left -= chunk.size()) {
            rng.fillRange(reinterpret_cast<quint32 *>(chunk.data()), chunk.size() / 4);
            file->write(chunk.constData(), std::min<qint64>(left, chunk.size()));
        }
        file->flush();
    }
    return file->fileName();
}

void BM_Criterion1_24480(benchmark::State &state)
{
    const QString text = randomBitText(24480, 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(judgeBalance(text));
}
BENCHMARK(BM_Criterion1_24480)->Unit(benchmark::kMicrosecond);

void BM_Criterion2_24480(benchmark::State &state)
{
    const QString text = randomBitText(24480, 2);
    for (auto _ : state)
        benchmark::DoNotOptimize(judgeScatter(text));
}
BENCHMARK(BM_Criterion2_24480)->Unit(benchmark::kMicrosecond);

// What the window does after every encryption: criterion 1, then criterion 2.
void BM_BothCriteria_24480(benchmark::State &state)
{
    const QString text = randomBitText(24480, 3);
    for (auto _ : state) {
        benchmark::DoNotOptimize(judgeBalance(text));
        benchmark::DoNotOptimize(judgeScatter(text));
    }
}
BENCHMARK(BM_BothCriteria_24480)->Unit(benchmark::kMicrosecond);

// A text with digits above 1 takes the digit-by-digit path.
void BM_BothCriteria_24480_Digits(benchmark::State &state)
{
    QString text = randomBitText(24480, 4);
    for (int i = 0; i < text.size(); i += 97)
        text[i] = QLatin1Char('7');
    for (auto _ : state) {
        benchmark::DoNotOptimize(judgeBalance(text));
        benchmark::DoNotOptimize(judgeScatter(text));
    }
}
BENCHMARK(BM_BothCriteria_24480_Digits)->Unit(benchmark::kMicrosecond);

void BM_StreamJudge(benchmark::State &state)
{
    const QString path = randomFile(state.range(0));
    for (auto _ : state) {
        const StreamVerdict verdict = judgeFile(path);
        if (verdict.status != StreamStatus::Completed || !verdict.scatter.done) {
            state.SkipWithError("the file was not judged");
            return;
        }
        state.counters["k"] = verdict.scatter.geometry.k;
        benchmark::DoNotOptimize(verdict.scatter.black);
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_EntBits(benchmark::State &state)
{
    const QString path = randomFile(state.range(0));
    const QByteArray command = "ent -b '" + path.toLocal8Bit() + "' > /dev/null";
    for (auto _ : state) {
        if (std::system(command.constData()) != 0) {
            state.SkipWithError("ent -b failed (is the ent package installed?)");
            return;
        }
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

constexpr qint64 kMiB = 1 << 20;

// The judge and ent run in another order of magnitude than the texts: wall
// time (ent is a child process) and a few iterations each.
void registerFileBenchmarks()
{
    std::vector<qint64> sizes{100 * kMiB};
    if (std::getenv("TIREON_BENCH_1GIB"))
        sizes.push_back(1024 * kMiB);
    for (qint64 size : sizes) {
        const std::string suffix = "/" + std::to_string(size / kMiB) + "MiB";
        benchmark::RegisterBenchmark(("BM_StreamJudge" + suffix).c_str(), BM_StreamJudge)
            ->Arg(size)
            ->Iterations(size > 100 * kMiB ? 1 : 3)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_EntBits" + suffix).c_str(), BM_EntBits)
            ->Arg(size)
            ->Iterations(1)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
    }
}

} // namespace

int main(int argc, char **argv)
{
    registerFileBenchmarks();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
