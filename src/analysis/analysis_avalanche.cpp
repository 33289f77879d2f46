// The avalanche part of the analysis area: the core analysis of the current key on the worker, its
// figures, its two pictures, and both saved as the command line saves them.
#include "analysis/analysisrun.h"
#include "analysis/analysiswindow.h"
#include "app/filedialogs.h"
#include "cli/avalanchepictures.h"
#include "poly/randomsource.h"
#include "ui_analysiswindow.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QPixmap>
#include <QSaveFile>

namespace {

// Runs the avalanche analysis of the window's key on the shared worker and turns the result into a
// summary text, two scaled pictures and saved files. A click checks that no run is going and that
// the seed parses, copies the settings into a job and starts it. The job passes its result through
// AnalysisRun::deliver to showAvalanche, which keeps a good report in avalancheReport_ and enables
// the save buttons. Both save handlers build their output from that kept report, not from the
// widgets.
bool saveBytes(const QString &path, const QByteArray &bytes)
{
    // QSaveFile writes to a temporary file and puts it in place of the target at commit, so a
    // failed open, short write or failed commit leaves an earlier file at this path as it was.
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

void showPicture(QLabel *label, const QImage &image)
{
    // The picture is fitted into a 420 by 420 box for display only; saving renders it again from
    // the report at its own size.
    label->setPixmap(QPixmap::fromImage(image).scaled(420, 420, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

} // namespace

void AnalysisWindow::setupAvalanche()
{
    connect(ui->avalancheRunButton, &QPushButton::clicked, this, &AnalysisWindow::runAvalanche);
    connect(ui->avalancheSavePicturesButton, &QPushButton::clicked, this, &AnalysisWindow::saveAvalanchePictures);
    connect(ui->avalancheSaveJsonButton, &QPushButton::clicked, this, &AnalysisWindow::saveAvalancheJson);
}

void AnalysisWindow::runAvalanche()
{
    // run_ also serves the statistical battery and the report, so a run begun from either of them
    // is refused here too.
    if (run_->running()) {
        ui->avalancheMessageLabel->setText(tr("Расчёт уже идёт: дождитесь его конца или отмените его."));
        return;
    }
    std::optional<quint64> seed;
    if (!readAvalancheSeed(ui->avalancheMessageLabel, seed))
        return;
    const int samples = ui->avalancheSamplesBox->value();
    // As the command line does, the key samples are at most the samples.
    const int keySamples = std::min(ui->avalancheKeySamplesBox->value(), samples);
    tireon::avalanche::Input input;
    input.key = key_;
    input.keyBits = keyBits_;
    input.keySamples = keySamples;
    ui->avalancheMessageLabel->setText(tr("Идёт расчёт…"));
    showRunning(true);
    // The job owns copies of everything read from the widgets, which must not be touched off the
    // window's thread. It is mutable because it fills in its own input: samples, cancel flag and
    // progress callback.
    run_->start([this, input = std::move(input), samples, seed](const std::atomic<bool> &cancel,
                                                                const std::function<void(int)> &progress) mutable {
        input.samples =
            tireon::avalanche::randomBlocks(samples, seed ? tireon::seededRandom(*seed) : tireon::systemRandom());
        input.cancel = &cancel;
        input.progress = progress;
        const tireon::avalanche::Result result = tireon::avalanche::analyse(input);
        // The result is captured by value because the job's local is gone once the job returns.
        AnalysisRun::deliver(this, [this, result] { showAvalanche(result); });
    });
}

// Returns false only for text that is not a number in range; an empty field returns true with no
// seed. So "" gives an empty optional, "0" gives the seed 0, and 18446744073709551616 is refused
// as overflow. The message label is a parameter because the report uses this check with its own
// label.
bool AnalysisWindow::readAvalancheSeed(QLabel *message, std::optional<quint64> &seed) const
{
    const QString text = ui->avalancheSeedEdit->text().trimmed();
    seed.reset();
    if (text.isEmpty())
        return true;
    bool number = false;
    const quint64 value = text.toULongLong(&number);
    if (!number) {
        message->setText(tr("Зерно — целое число от 0 до 18446744073709551615."));
        return false;
    }
    seed = value;
    return true;
}

// Cancelled and failed runs return before avalancheReport_ is replaced, so the earlier summary,
// pictures and savable report stay together.
void AnalysisWindow::showAvalanche(const tireon::avalanche::Result &result)
{
    if (result.cancelled) {
        ui->avalancheMessageLabel->setText(tr("Расчёт отменён."));
        return;
    }
    if (!result.error.isEmpty()) {
        ui->avalancheMessageLabel->setText(result.error);
        return;
    }
    ui->avalancheMessageLabel->clear();
    avalancheReport_ = result.report;
    const tireon::avalanche::Report &report = avalancheReport_;
    const int weakest = report.weakestInputBit();
    // Each arg call fills the lowest marker still left, so the calls must keep the order of %1 to
    // %8.
    QString summary = tr("Раундов: %1, образцов: %2. Переворачивается выходных битов на входной бит: %3 (идеал 120); "
                         "слабейший входной бит %4 (%5). Наибольшее отклонение от 0,5: %6 (вход %7, выход %8).")
                          .arg(report.rounds)
                          .arg(report.samples)
                          .arg(report.meanFlipped, 0, 'f', 2)
                          .arg(weakest)
                          .arg(report.perInputBit[static_cast<std::size_t>(weakest)], 0, 'f', 2)
                          .arg(report.sacMaxDeviation, 0, 'f', 4)
                          .arg(report.sacWorstInput)
                          .arg(report.sacWorstOutput);
    // Without key flips there is no weakest key bit to look up, so the second line is left out.
    if (!report.keyFlips.empty()) {
        const int bit = report.weakestKeyBit();
        summary +=
            QLatin1Char('\n') + tr("Чувствительность к ключу (%1 образцов): наименьшая %2 (бит ключа %3), средняя %4.")
                                    .arg(report.keySamples)
                                    .arg(report.keyFlips[static_cast<std::size_t>(bit)], 0, 'f', 2)
                                    .arg(bit)
                                    .arg(report.meanKeyFlips(), 0, 'f', 2);
    }
    ui->avalancheSummaryLabel->setText(summary);
    showPicture(ui->avalancheMatrixLabel, tireon::cli::avalancheMatrixImage(report));
    showPicture(ui->avalancheCurveLabel, tireon::cli::roundsCurveImage(report));
    ui->avalancheSavePicturesButton->setEnabled(true);
    ui->avalancheSaveJsonButton->setEnabled(true);
}

void AnalysisWindow::saveAvalanchePictures()
{
    const QString path =
        fileDialogs_->saveFileName(this, tr("Сохранить картинки лавины"), QString(), tr("Картинки PNG (*.png)"));
    if (path.isEmpty())
        return;
    const QFileInfo info(path);
    // The second picture goes beside the first: "key.v2.png" gives "key.v2-rounds.png", since
    // completeBaseName cuts off only the last suffix.
    const QString curvePath = info.dir().filePath(info.completeBaseName() + QStringLiteral("-rounds.png"));
    // The matrix is written first, and if that fails the curve is not attempted.
    const bool saved = saveBytes(path, tireon::cli::pngBytes(tireon::cli::avalancheMatrixImage(avalancheReport_))) &&
                       saveBytes(curvePath, tireon::cli::pngBytes(tireon::cli::roundsCurveImage(avalancheReport_)));
    ui->avalancheMessageLabel->setText(saved ? tr("Сохранено: %1 и %2").arg(path, curvePath)
                                             : tr("Не удалось записать %1").arg(path));
}

void AnalysisWindow::saveAvalancheJson()
{
    const QString path = fileDialogs_->saveFileName(this, tr("Сохранить числа лавины"), QString(), tr("JSON (*.json)"));
    if (path.isEmpty())
        return;
    // Compact JSON has no line breaks of its own, so the file is one line ended by a newline.
    const QByteArray bytes =
        QJsonDocument(tireon::avalanche::toJson(avalancheReport_)).toJson(QJsonDocument::Compact) + '\n';
    ui->avalancheMessageLabel->setText(saveBytes(path, bytes) ? tr("Сохранено: %1").arg(path)
                                                              : tr("Не удалось записать %1").arg(path));
}
