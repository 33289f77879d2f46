// Loading a whole key file through the window: 21 rounds of 240 one-bit
// segments, every page rebuilt, the temporary key and round keys derived.
// Beside it, reading and checking the same file without the window, the part
// of the load that is not the window's own.
#include "app/filedialogs.h"
#include "app/mainwindow.h"
#include "config/keyfile.h"
#include "ui_mainwindow.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

struct MainWindowProbe
{
    static Ui_MainWindow &ui(MainWindow &w) { return *w.ui; }
};

namespace {

class FixedAnswer : public FileDialogs
{
public:
    explicit FixedAnswer(QString path) : path_(std::move(path)) {}
    QString openFileName(QWidget *, const QString &, const QString &, const QString &) override { return path_; }

private:
    QString path_;
};

// The finest key: 21 rounds of 240 one-bit segments, written to `path`.
void writeFinestKey(const QString &path)
{
    tireon::keyfile::KeyFile key;
    for (int r = 0; r < 21; ++r) {
        tireon::keyfile::Round round;
        for (int s = 0; s < 240; ++s)
            round.segments.push_back({1, (r + s) % 3 ? QStringLiteral("1") : QStringLiteral("0")});
        key.rounds.push_back(round);
    }
    key.temporaryKey = QString(5040, QLatin1Char('1'));
    key.chaining = true;
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(tireon::keyfile::write(key).bytes);
    file.close();
}

void BM_LoadKey21x240(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/key.keruk");
    writeFinestKey(path);

    MainWindow window;
    window.setFileDialogs(std::make_unique<FixedAnswer>(path));
    for (auto _ : state) {
        MainWindowProbe::ui(window).pushButton_7->click();
        if (MainWindowProbe::ui(window).tabWidget->count() != 21)
            state.SkipWithError("the key did not load");
        state.PauseTiming();
        MainWindowProbe::ui(window).spinBox->setValue(1); // back to one round for the next load
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadKey21x240)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_ReadKey21x240(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/key.keruk");
    writeFinestKey(path);
    for (auto _ : state) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly) || !tireon::keyfile::read(file).ok())
            state.SkipWithError("the key did not read");
    }
}
BENCHMARK(BM_ReadKey21x240)->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace
