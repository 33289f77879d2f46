// The configuration key's work as a user meets it, offscreen. Each fast path
// runs beside the plain way of doing the same (every polynomial searched
// twice in whole-key generation, every polynomial object rebuilt after one
// text change, the criteria without their display) in the same run.
#include "app/mainwindow.h"
#include "config/segmentwidgets.h"
#include "criteria/balance.h"
#include "criteria/scatter.h"
#include "ui_mainwindow.h"

#include <QThread>

#include <benchmark/benchmark.h>

#include <memory>

using namespace tireon::config;

struct MainWindowProbe
{
    static Ui_MainWindow &ui(MainWindow &w) { return *w.ui; }
    static RoundPage &page(MainWindow &w, int round) { return w.roundPages[round]; }
    static void generateWholeKey(MainWindow &w) { w.on_pushButton_3_clicked(); }
    static void testK1(MainWindow &w, const QString &text) { w.testK1(text); }
    static void testK2(MainWindow &w, const QString &text) { w.testK2(text); }

    // Whole-key generation as written out step by step: the page rebuild
    // searches every polynomial and the segmentation searches them again.
    static void generateWholeKeyTwice(MainWindow &w)
    {
        const int rounds = w.ui->spinBox->value();
        for (int round = 0; round < rounds; ++round) {
            w.ui->tabWidget->setCurrentIndex(round);
            const int count = drawSegmentCount(w.generationParameters(), tireon::systemRandom());
            w.updatePage(count);
            w.pageUpdateMutex.lock();
            w.roundPages[round].countBox->setValue(count);
            w.pageUpdateMutex.unlock();
            QCoreApplication::processEvents();
            w.ZamenaSegmentGen(count);
        }
        w.ui->tabWidget->setCurrentIndex(0);
        emit w.ui->pushButton_8->clicked();
        QThread::msleep(100);
        w.on_tabWidget_currentChanged(0);
    }

    // Every polynomial object of the round converted again from its text.
    static void rebuildAllPolynomials(MainWindow &w, int round)
    {
        for (int j = 0; j < w.configKey.round(round).segmentCount(); ++j)
            w.configKey.setText(round, j, w.roundPages[round].segments[j].edit->text());
    }
};

using Probe = MainWindowProbe;

namespace {

std::unique_ptr<MainWindow> shownWindow(int rounds)
{
    auto w = std::make_unique<MainWindow>();
    w->show();
    Probe::ui(*w).spinBox->setValue(rounds);
    QCoreApplication::processEvents();
    return w;
}

void BM_WindowUp(benchmark::State &state)
{
    for (auto _ : state) {
        auto w = std::make_unique<MainWindow>();
        w->show();
        QCoreApplication::processEvents();
        state.PauseTiming();
        w.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_WindowUp)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// Both include the 100 ms pause at the end of a generation.
void BM_WholeKey21(benchmark::State &state)
{
    auto w = shownWindow(21);
    for (auto _ : state)
        Probe::generateWholeKey(*w);
}
BENCHMARK(BM_WholeKey21)->Unit(benchmark::kMillisecond)->MinTime(5.0);

void BM_WholeKey21_SearchedTwice(benchmark::State &state)
{
    auto w = shownWindow(21);
    for (auto _ : state)
        Probe::generateWholeKeyTwice(*w);
}
BENCHMARK(BM_WholeKey21_SearchedTwice)->Unit(benchmark::kMillisecond)->MinTime(5.0);

// A page rebuilt from one segment to k equal segments, laid out and painted.
void BM_PageBuild(benchmark::State &state)
{
    const int k = static_cast<int>(state.range(0));
    auto w = shownWindow(1);
    for (auto _ : state) {
        state.PauseTiming();
        Probe::page(*w, 0).countBox->setValue(1);
        QCoreApplication::processEvents();
        state.ResumeTiming();
        Probe::page(*w, 0).countBox->setValue(k);
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_PageBuild)->Arg(80)->Arg(240)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// One digit typed into one polynomial of a 240-segment page.
void BM_PolynomialEdit240(benchmark::State &state)
{
    auto w = shownWindow(1);
    Probe::page(*w, 0).countBox->setValue(240);
    SpinSegmentN *edit = Probe::page(*w, 0).segments[100].edit;
    bool one = false;
    for (auto _ : state) {
        one = !one;
        edit->setText(one ? QStringLiteral("1") : QStringLiteral("0"));
    }
}
BENCHMARK(BM_PolynomialEdit240)->Unit(benchmark::kMicrosecond);

void BM_PolynomialEdit240_RebuildAll(benchmark::State &state)
{
    auto w = shownWindow(1);
    Probe::page(*w, 0).countBox->setValue(240);
    SpinSegmentN *edit = Probe::page(*w, 0).segments[100].edit;
    bool one = false;
    for (auto _ : state) {
        one = !one;
        edit->setText(one ? QStringLiteral("1") : QStringLiteral("0"));
        Probe::rebuildAllPolynomials(*w, 0);
    }
}
BENCHMARK(BM_PolynomialEdit240_RebuildAll)->Unit(benchmark::kMicrosecond);

QString randomDigitText(int n)
{
    return randomDigits(n, tireon::systemRandom());
}

void BM_CriteriaDisplay24480(benchmark::State &state)
{
    auto w = shownWindow(1);
    const QString bits = randomDigitText(24480);
    for (auto _ : state) {
        Probe::testK1(*w, bits);
        Probe::testK2(*w, bits);
    }
}
BENCHMARK(BM_CriteriaDisplay24480)->Unit(benchmark::kMicrosecond);

void BM_CriteriaCore24480(benchmark::State &state)
{
    const QString bits = randomDigitText(24480);
    for (auto _ : state) {
        benchmark::DoNotOptimize(tireon::criteria::judgeBalance(bits));
        benchmark::DoNotOptimize(tireon::criteria::judgeScatter(bits));
    }
}
BENCHMARK(BM_CriteriaCore24480)->Unit(benchmark::kMicrosecond);

} // namespace
