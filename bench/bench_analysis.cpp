// The rounds view of the analysis area on a 21-round key: a click on an input bit flips it in the twin,
// traces both blocks again and paints the view (repaint paints at once, as the next frame would).
#include "analysis/analysiswindow.h"
#include "analysis/roundtraceview.h"
#include "common/randomkey.h"

#include <QComboBox>
#include <QTest>

#include <benchmark/benchmark.h>

#include <random>

namespace {

void BM_RoundsClickAndRepaint21Rounds(benchmark::State &state)
{
    std::mt19937_64 rng(21);
    cipherfixture::KeyOptions options;
    options.rounds = 21;
    const tireon::KeySnapshot key = cipherfixture::randomKey(rng, options);
    AnalysisWindow area;
    area.resize(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    area.setKey(tireon::CompiledKey::compile(key).key, key, {});
    area.findChild<QComboBox *>(QStringLiteral("blockSourceBox"))->setCurrentIndex(AnalysisWindow::Random);
    area.show();
    auto *view = area.findChild<RoundTraceView *>(QStringLiteral("roundTraceView"));
    QCoreApplication::processEvents();
    int bit = 0;
    for (auto _ : state) {
        QTest::mouseClick(view, Qt::LeftButton, {}, view->cellRect(0, bit).center());
        view->repaint();
        bit = (bit + 37) % tireon::kBlockBits;
    }
    state.counters["rows"] = view->rowCount();
}
BENCHMARK(BM_RoundsClickAndRepaint21Rounds)->Args({1024, 700})->Args({1600, 950})->Unit(benchmark::kMillisecond);

} // namespace
