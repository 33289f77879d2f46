// The report of the current key from the analysis area: the same page as tireon-cli report, built on the
// shared worker with the avalanche tab's samples and seed, and written as the command line writes it.
#include "analysis/analysisrun.h"
#include "analysis/analysiswindow.h"
#include "app/filedialogs.h"
#include "criteria/keyreport.h"
#include "poly/randomsource.h"
#include "ui_analysiswindow.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

namespace {

QString reportOutcome(const tireon::keyreport::Result &built, tireon::files::JobStatus written, const QString &path)
{
    const QString shown = QDir::toNativeSeparators(path);
    if (built.cancelled)
        return AnalysisWindow::tr("Отчёт отменён, файл не записан.");
    if (!built.error.isEmpty())
        return built.error;
    switch (written) {
    case tireon::files::JobStatus::Done:
        return AnalysisWindow::tr("Отчёт сохранён: %1").arg(shown);
    case tireon::files::JobStatus::OutputIsDirectory:
        return AnalysisWindow::tr("%1 — папка; отчёт не записан.").arg(shown);
    default:
        return AnalysisWindow::tr("Не удалось записать %1").arg(shown);
    }
}

} // namespace

// The report's controls go into the footer beside the shared progress bar and cancel button.
void AnalysisWindow::setupReport()
{
    auto *streamsLabel = new QLabel(tr("Потоки отчёта:"), this);
    streamsLabel->setObjectName(QStringLiteral("analysisReportStreamsLabel"));
    reportStreamsBox_ = new QSpinBox(this);
    reportStreamsBox_->setObjectName(QStringLiteral("analysisReportStreamsBox"));
    reportStreamsBox_->setRange(0, tireon::keyreport::kMaxStreams);
    reportStreamsBox_->setToolTip(tr("Сколько потоков по 1000000 битов проверить батареей тестов в каждом из девяти "
                                     "наборов данных отчёта (0 — отчёт без таблицы наборов)"));
    streamsLabel->setBuddy(reportStreamsBox_);
    reportButton_ = new QPushButton(tr("Сохранить отчёт…"), this);
    reportButton_->setObjectName(QStringLiteral("analysisReportButton"));
    reportButton_->setToolTip(tr("Записать один файл HTML о ключе: сегменты, подстановки, лавина с образцами и зерном "
                                 "вкладки «Лавина», путь блока и, если потоков больше 0, таблица наборов данных"));
    reportMessage_ = new QLabel(this);
    reportMessage_->setObjectName(QStringLiteral("analysisReportMessageLabel"));
    // A fixed share of the footer, so that a long path never squeezes the controls; the tool tip holds it all.
    reportMessage_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    QHBoxLayout *footer = ui->analysisFooterLayout;
    const int afterCancel = footer->indexOf(ui->analysisCancelButton) + 1;
    footer->insertWidget(afterCancel, streamsLabel);
    footer->insertWidget(afterCancel + 1, reportStreamsBox_);
    footer->insertWidget(afterCancel + 2, reportButton_);
    footer->insertWidget(afterCancel + 3, reportMessage_, 3);
    footer->setStretchFactor(ui->analysisProgress, 2);
    connect(reportButton_, &QPushButton::clicked, this, &AnalysisWindow::saveReport);
}

void AnalysisWindow::saveReport()
{
    QLabel *message = reportMessage_;
    if (run_->running()) {
        message->setText(tr("Расчёт уже идёт: дождитесь его конца или отмените его."));
        return;
    }
    if (!tracer_ || !keyFileSource_) {
        message->setText(refusal_.isEmpty() ? tr("Нет ключа для отчёта.") : refusal_);
        return;
    }
    std::optional<quint64> seed;
    if (!readAvalancheSeed(message, seed))
        return;
    const QString path =
        fileDialogs_->saveFileName(this, tr("Сохранить отчёт о ключе"), QStringLiteral("key-report.html"),
                                   tr("Страницы HTML (*.html *.htm);;Все файлы (*)"));
    if (path.isEmpty())
        return;

    tireon::keyreport::Options options;
    options.key = keyFileSource_();
    options.samples = ui->avalancheSamplesBox->value();
    options.streams = reportStreamsBox_->value();
    // Without a seed on the avalanche tab one is drawn; the page states it, so the report can be made again.
    options.seed = seed ? *seed : tireon::systemRandom()();
    options.madeBy = tr("Окно «Анализ ключа», кнопка «Сохранить отчёт…»; образцы и зерно — с вкладки «Лавина»");
    options.version = QStringLiteral(TIREON_VERSION);
    message->setText(tr("Идёт расчёт отчёта…"));
    showRunning(true);
    run_->start([this, options = std::move(options), path](const std::atomic<bool> &cancel,
                                                           const std::function<void(int)> &progress) mutable {
        options.cancel = &cancel;
        options.progress = progress;
        tireon::keyreport::Result built = tireon::keyreport::build(options);
        // A cancel that came after the page was made still leaves no file.
        built.cancelled = built.cancelled || cancel;
        tireon::files::JobStatus written = tireon::files::JobStatus::Done;
        if (built.ok())
            written = tireon::keyreport::write(path, built.html, tireon::files::ExistingOutput::Replace);
        built.html.clear();
        AnalysisRun::deliver(this, [this, built, written, path] {
            const QString outcome = reportOutcome(built, written, path);
            reportMessage_->setText(outcome);
            reportMessage_->setToolTip(outcome);
        });
    });
}
