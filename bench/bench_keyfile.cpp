// Reading and writing the largest key file: 21 rounds of 240 one-bit
// segments and a 5040-digit temporary key. The peer is the bare token
// reading of the same line through a text stream, with no checks at all,
// which is the least any reader of the format has to do.
#include "config/keyfile.h"

#include <QTextStream>

#include <benchmark/benchmark.h>

using namespace tireon;
using namespace tireon::keyfile;

namespace {

KeyFile finestKey()
{
    KeyFile key;
    for (int r = 0; r < kMaxRounds; ++r) {
        Round round;
        for (int j = 0; j < kBlockBits; ++j)
            round.segments.push_back(Segment{1, QString(QLatin1Char((r + j) % 3 ? '1' : '0'))});
        key.rounds.push_back(round);
    }
    for (int i = 0; i < kMaxRounds * kBlockBits; ++i)
        key.temporaryKey += QLatin1Char(i % 2 ? '1' : '0');
    key.chaining = true;
    return key;
}

const QByteArray &finestFile()
{
    static const QByteArray bytes = write(finestKey()).bytes;
    return bytes;
}

void BM_ReadFinestKey(benchmark::State &state)
{
    const QByteArray &bytes = finestFile();
    for (auto _ : state) {
        Result result = read(bytes);
        if (!result.ok())
            state.SkipWithError("the key did not load");
        benchmark::DoNotOptimize(result);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_ReadFinestKey);

void BM_TextStreamTokens(benchmark::State &state)
{
    const QByteArray &bytes = finestFile();
    for (auto _ : state) {
        QTextStream stream(bytes);
        stream.setCodec("UTF-8");
        QString token;
        int count = 0;
        for (stream >> token; !token.isEmpty(); stream >> token)
            ++count;
        benchmark::DoNotOptimize(count);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_TextStreamTokens);

void BM_WriteFinestKey(benchmark::State &state)
{
    const KeyFile key = finestKey();
    for (auto _ : state) {
        WriteResult written = write(key);
        benchmark::DoNotOptimize(written);
    }
    state.SetBytesProcessed(state.iterations() * finestFile().size());
}
BENCHMARK(BM_WriteFinestKey);

} // namespace

BENCHMARK_MAIN();
