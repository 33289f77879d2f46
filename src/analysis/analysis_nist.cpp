// The statistical battery part of the analysis area: the bits of a file, or the key's data sets, through the
// core's battery on the worker; the per-test table, the data-set table, the histogram of a sub-test's
// P-values, and the results saved as tireon-cli nist saves them.
#include "analysis/analysisrun.h"
#include "analysis/analysiswindow.h"
#include "analysis/nistjob.h"
#include "app/filedialogs.h"
#include "criteria/nist/batteryoutput.h"
#include "files/joboutput.h"
#include "ui_analysiswindow.h"
#include "ui_nisttab.h"

#include <QHeaderView>
#include <QLocale>
#include <QScrollBar>

#include <cmath>

namespace {

// Lets the user run the statistical battery over a file or over data sets made from the key, and
// shows and saves what it finds. runNist turns the controls into a NistRequest for the shared
// worker, and the outcome comes back to showNist, which stores it in nistResults_. From there the
// view narrows by selection: a data-set row fills the per-test table, and a row of that table
// picks the histogram. Every later step reads nistResults_ again, so it must be replaced before
// the tables are touched.
constexpr int kFileSource = 0;
// Positions in the source box: 0 is a file, 1 is all data sets, and from 2 on each entry is one
// data set, its enum value being the position less 2.
constexpr int kAllDataSets = 1;

// The flags leave out editing, and a failed cell is red and bold. The item has no owner until the
// caller puts it into a table, which then deletes it.
QTableWidgetItem *cell(const QString &text, bool failed)
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    if (failed) {
        item->setForeground(Qt::red);
        QFont bold = item->font();
        bold.setBold(true);
        item->setFont(bold);
    }
    return item;
}

// QString::number ignores the locale, so the decimal mark is a point in any language.
QString fixed(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

} // namespace

void AnalysisWindow::setupNist()
{
    nistUi_ = std::make_unique<Ui_NistTab>();
    // Made without a parent because insertTab hands the page to the tab widget, which then owns
    // it.
    auto *tab = new QWidget;
    nistUi_->setupUi(tab);
    ui->analysisTabs->insertTab(ui->analysisTabs->indexOf(ui->avalancheTab) + 1, tab, tr("Тесты NIST"));
    // The names are appended in enum order after the entries the form already holds. runNist
    // subtracts 2 to get the set back, so those entries must stay exactly two.
    for (int i = 0; i < nist::kDataSetCount; ++i)
        nistUi_->nistSourceBox->addItem(QLatin1String(nist::dataSetName(static_cast<nist::DataSet>(i))));
    nistUi_->nistSourceBox->setCurrentIndex(kAllDataSets);
    // Alpha reads as the tables and the command line write it, with a point in any language.
    nistUi_->nistAlphaBox->setLocale(QLocale::c());
    nistUi_->nistSummaryLabel->setWordWrap(true);
    nistUi_->nistMessageLabel->setWordWrap(true);
    // Shown by showNist only when a run gives more than one data set.
    nistUi_->nistDataSetTable->hide();
    QTableWidget *tests = nistUi_->nistTestTable;
    tests->setColumnCount(6);
    tests->setHorizontalHeaderLabels(
        {tr("Тест"), tr("Подтест"), tr("Доля"), tr("Диапазон"), tr("Равномерность"), tr("Вердикт")});
    tests->verticalHeader()->hide();
    tests->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    tests->horizontalHeader()->setStretchLastSection(true);
    for (QTableWidget *table : {tests, nistUi_->nistDataSetTable}) {
        table->setSelectionBehavior(QAbstractItemView::SelectRows);
        table->setSelectionMode(QAbstractItemView::SingleSelection);
        table->setEditTriggers(QAbstractItemView::NoEditTriggers);
        // Fixed rows of the default height let showNist work out the data-set table's height as
        // rows times that size.
        table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        table->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    }
    const auto fileChosen = [this] { return nistUi_->nistSourceBox->currentIndex() == kFileSource; };
    // The file controls and the seed are enabled in turn: a seed matters only when data is made
    // from the key.
    const auto followSource = [this, fileChosen] {
        for (QWidget *widget :
             {static_cast<QWidget *>(nistUi_->nistFileEdit), static_cast<QWidget *>(nistUi_->nistFileButton),
              static_cast<QWidget *>(nistUi_->nistDigitsBox)})
            widget->setEnabled(fileChosen());
        nistUi_->nistSeedEdit->setEnabled(!fileChosen());
    };
    // Called once by hand because the index was set before the connection below, so no signal has
    // brought the controls into step.
    followSource();
    connect(nistUi_->nistSourceBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this, followSource);
    connect(nistUi_->nistFileButton, &QPushButton::clicked, this, &AnalysisWindow::chooseNistFile);
    connect(nistUi_->nistRunButton, &QPushButton::clicked, this, &AnalysisWindow::runNist);
    // The signal carries four numbers; only the new row is needed. It can be -1 when no cell is
    // current, which showNistDataSet turns away.
    connect(nistUi_->nistDataSetTable, &QTableWidget::currentCellChanged, this,
            [this](int row) { showNistDataSet(row); });
    connect(tests, &QTableWidget::currentCellChanged, this, &AnalysisWindow::showNistHistogram);
    connect(nistUi_->nistSaveJsonButton, &QPushButton::clicked, this, [this] { saveNist(false); });
    connect(nistUi_->nistSaveCsvButton, &QPushButton::clicked, this, [this] { saveNist(true); });
}

void AnalysisWindow::chooseNistFile()
{
    const QString path = fileDialogs_->openFileName(this, tr("Файл для статистических тестов"), QString(), QString());
    // A cancelled dialog gives an empty path, and the file chosen earlier is kept.
    if (!path.isEmpty())
        nistUi_->nistFileEdit->setText(path);
}

void AnalysisWindow::runNist()
{
    QLabel *message = nistUi_->nistMessageLabel;
    if (run_->running()) {
        message->setText(tr("Расчёт уже идёт: дождитесь его конца или отмените его."));
        return;
    }
    NistRequest request;
    const int source = nistUi_->nistSourceBox->currentIndex();
    if (source == kFileSource) {
        request.path = nistUi_->nistFileEdit->text().trimmed();
        request.digits = nistUi_->nistDigitsBox->isChecked();
        if (request.path.isEmpty()) {
            message->setText(tr("Выберите файл для проверки."));
            return;
        }
    } else {
        // Checked only in this branch: a file can be tested even when the window has no usable
        // key.
        if (!refusal_.isEmpty()) {
            message->setText(refusal_);
            return;
        }
        const QString seedText = nistUi_->nistSeedEdit->text().trimmed();
        // Starts as true so that an empty field passes and leaves request.seed unset by this
        // method; only text that fails to parse is refused.
        bool seeded = true;
        if (!seedText.isEmpty())
            request.seed = seedText.toULongLong(&seeded);
        if (!seeded) {
            message->setText(tr("Зерно — целое число от 0 до 18446744073709551615."));
            return;
        }
        // A single set becomes a list of one, so the job sees the same form either way. Position
        // 4, for example, is the set with enum value 2.
        request.sets = source == kAllDataSets ? nist::allDataSets()
                                              : std::vector<nist::DataSet>{static_cast<nist::DataSet>(source - 2)};
        request.key = key_;
    }
    request.options.length = static_cast<std::size_t>(nistUi_->nistLengthBox->value());
    request.options.streams = static_cast<std::size_t>(nistUi_->nistStreamsBox->value());
    request.options.parameters.alpha = nistUi_->nistAlphaBox->value();
    message->setText(tr("Идёт расчёт…"));
    showRunning(true);
    // The request is captured by value, so the job never reads a widget.
    run_->start([this, request](const std::atomic<bool> &cancel, const std::function<void(int)> &progress) {
        // The outcome is shared so that passing the closure on copies a pointer and not all the
        // results.
        auto outcome = std::make_shared<NistOutcome>(runNistJob(request, cancel, progress));
        AnalysisRun::deliver(this, [this, outcome] { showNist(*outcome); });
    });
}

// A cancelled or failed run changes only the message; the tables and nistResults_ keep the last
// good run, which can still be saved.
void AnalysisWindow::showNist(const NistOutcome &outcome)
{
    if (outcome.cancelled || !outcome.error.isEmpty()) {
        nistUi_->nistMessageLabel->setText(outcome.cancelled ? tr("Расчёт отменён.") : outcome.error);
        return;
    }
    nistUi_->nistMessageLabel->clear();
    // Stored before the tables change, because a move of the current cell runs showNistDataSet and
    // showNistHistogram, which read these results.
    nistResults_ = outcome.results;
    nistFromFile_ = outcome.fromFile;
    QTableWidget *table = nistUi_->nistDataSetTable;
    table->clear();
    // With one result the table is hidden but still filled, so its current row goes on naming the
    // result for the histogram.
    table->setVisible(nistResults_.size() > 1);
    table->setRowCount(static_cast<int>(nistResults_.size()));
    table->setColumnCount(nist::kTestCount);
    // clear() has removed the header items too, so they are made again for each run.
    for (int t = 0; t < nist::kTestCount; ++t) {
        const auto test = static_cast<nist::Test>(t);
        auto *header = new QTableWidgetItem(QLatin1String(nist::testAbbreviation(test)));
        header->setToolTip(QLatin1String(nist::testName(test)));
        table->setHorizontalHeaderItem(t, header);
    }
    for (int row = 0; row < table->rowCount(); ++row) {
        const auto &[set, result] = nistResults_[static_cast<std::size_t>(row)];
        table->setVerticalHeaderItem(row, new QTableWidgetItem(QLatin1String(nist::dataSetName(set))));
        for (int t = 0; t < nist::kTestCount; ++t) {
            const nist::DataSetCell value = nist::dataSetCell(result.tests[static_cast<std::size_t>(t)]);
            // The share is shown as a whole percentage: 0.96 reads "96", or "96*" when the cell
            // failed. A test without a proportion reads "--".
            const QString text =
                value.proportion ? QString::number(std::lround(*value.proportion * 100)) : QStringLiteral("--");
            table->setItem(row, t, cell(text + (value.failed ? QStringLiteral("*") : QString()), value.failed));
        }
    }
    table->resizeColumnsToContents();
    // Tall enough for all nine rows without a scroll bar; the per-test table takes the rest.
    table->setFixedHeight(table->horizontalHeader()->sizeHint().height() +
                          table->rowCount() * table->verticalHeader()->defaultSectionSize() + 2 * table->frameWidth() +
                          table->horizontalScrollBar()->sizeHint().height());
    // Called directly because setCurrentCell signals only when the current cell moves. After a
    // second run it may already be the first cell, and the old figures would stay.
    showNistDataSet(0);
    table->setCurrentCell(0, 0);
    nistUi_->nistSaveJsonButton->setEnabled(true);
    nistUi_->nistSaveCsvButton->setEnabled(true);
}

void AnalysisWindow::showNistDataSet(int row)
{
    if (row < 0 || row >= static_cast<int>(nistResults_.size()))
        return;
    const auto &[set, result] = nistResults_[static_cast<std::size_t>(row)];
    const nist::BatteryTally counts = nist::tally(result);
    const double alpha = result.parameters.alpha;
    // The arg chain belongs to the second text alone. The data set's name is filled in separately
    // and left out for a file, which has none.
    nistUi_->nistSummaryLabel->setText(
        (nistFromFile_ ? QString() : tr("Набор данных %1. ").arg(QLatin1String(nist::dataSetName(set)))) +
        tr("Потоков: %1 по %2 битов, альфа %3. Пройдено тестов: %4 из %5, подтестов: %6 из %7.")
            .arg(static_cast<qulonglong>(result.streams))
            .arg(static_cast<qulonglong>(result.length))
            .arg(alpha)
            .arg(counts.passedTests)
            .arg(counts.applicableTests)
            .arg(static_cast<qulonglong>(counts.passedSubTests))
            .arg(static_cast<qulonglong>(counts.applicableSubTests)));
    QTableWidget *table = nistUi_->nistTestTable;
    // Dropping every row deletes the old cells, and with them the test indices they carried for
    // another data set.
    table->setRowCount(0);
    for (std::size_t t = 0; t < result.tests.size(); ++t) {
        const nist::TestResult &test = result.tests[t];
        for (std::size_t i = 0; i < test.subTestNames.size(); ++i) {
            const std::size_t applicable = test.applicableStreams[i];
            // A sub-test that applied to no stream is not a failure, whatever its passed flag
            // says; it gets its own verdict below.
            const bool failed = applicable > 0 && !test.passed[i];
            const int r = table->rowCount();
            table->insertRow(r);
            QTableWidgetItem *name = cell(QLatin1String(nist::testName(test.test)), failed);
            // The rows flatten tests and their sub-tests, so the row number alone does not lead
            // back to the result. If the first test has one sub-test and the second has two, row 2
            // is test 1, sub-test 1. The histogram reads both indices from this first cell.
            name->setData(Qt::UserRole, static_cast<int>(t));
            name->setData(Qt::UserRole + 1, static_cast<int>(i));
            table->setItem(r, 0, name);
            const QString subTest = QString::fromStdString(test.subTestNames[i]);
            table->setItem(r, 1, cell(subTest.isEmpty() ? QStringLiteral("—") : subTest, failed));
            // All three keep the dash when there is no value to show.
            QString proportion = QStringLiteral("—"), range = proportion, uniformity = proportion;
            if (applicable > 0) {
                // The proportion is dereferenced unchecked, relying on it being set whenever at
                // least one stream applied.
                const double share = *test.proportions[i];
                // The passing count is recovered from the share by rounding. For 29 of 100 the
                // product 0.29 * 100 comes out just under 29, and cutting it off would show 28.
                proportion = QStringLiteral("%1 (%2/%3)")
                                 .arg(fixed(share, 4))
                                 .arg(std::lround(share * static_cast<double>(applicable)))
                                 .arg(static_cast<qulonglong>(applicable));
                // The bounds depend on the number of applicable streams, so they are worked out
                // for each row and not once for the table.
                const auto bounds = nist::BatteryResult::proportionRange(alpha, applicable);
                range = fixed(bounds.first, 4) + QStringLiteral("…") + fixed(bounds.second, 4);
            }
            // Uniformity is tested on its own, as it may be missing where a proportion exists.
            if (test.uniformity[i])
                uniformity = fixed(*test.uniformity[i], 6);
            table->setItem(r, 2, cell(proportion, failed));
            table->setItem(r, 3, cell(range, failed));
            table->setItem(r, 4, cell(uniformity, failed));
            const QString verdict = applicable == 0 ? tr("не применим") : failed ? tr("не пройден") : tr("пройден");
            table->setItem(r, 5, cell(verdict, failed));
        }
    }
    table->setCurrentCell(0, 0);
    // Called directly for the same reason as in showNist, and it also clears the histogram if the
    // table has no rows.
    showNistHistogram();
}

void AnalysisWindow::showNistHistogram()
{
    const QTableWidgetItem *item = nistUi_->nistTestTable->item(nistUi_->nistTestTable->currentRow(), 0);
    // No current row in the data-set table counts as the first result.
    const int set = std::max(0, nistUi_->nistDataSetTable->currentRow());
    // The item is null when no row is current, for instance while the table is empty; the
    // histogram is then cleared.
    if (!item || set >= static_cast<int>(nistResults_.size())) {
        nistUi_->nistHistogram->clear();
        return;
    }
    // The two numbers stored in the row's first cell lead back to the test and its sub-test.
    const nist::TestResult &test = nistResults_[static_cast<std::size_t>(set)]
                                       .second.tests[static_cast<std::size_t>(item->data(Qt::UserRole).toInt())];
    const auto subTest = static_cast<std::size_t>(item->data(Qt::UserRole + 1).toInt());
    const QString name = QString::fromStdString(test.subTestNames[subTest]);
    nistUi_->nistHistogram->setBins(nist::pValueBins(test, subTest),
                                    QLatin1String(nist::testName(test.test)) +
                                        (name.isEmpty() ? QString() : QLatin1Char(' ') + name));
}

void AnalysisWindow::saveNist(bool csv)
{
    const QString path =
        fileDialogs_->saveFileName(this, csv ? tr("Сохранить таблицу тестов") : tr("Сохранить P-значения"), QString(),
                                   csv ? tr("CSV (*.csv)") : tr("JSON (*.json)"));
    // This check also guards the front() call below, which needs at least one result.
    if (path.isEmpty() || nistResults_.empty())
        return;
    const nist::BatteryResult &first = nistResults_.front().second;
    // A file run is saved as a single battery result. A key run is saved in the data-set form even
    // when only one set was chosen, so the set's name is not lost.
    const QByteArray bytes = csv ? (nistFromFile_ ? nist::batteryCsv(first) : nist::dataSetsCsv(nistResults_))
                                 : (nistFromFile_ ? nist::batteryJson(first) : nist::dataSetsJson(nistResults_));
    // The dialog has asked before replacing a file; the output rule writes devices directly.
    tireon::files::JobOutput output(path, tireon::files::ExistingOutput::Replace, tireon::files::OutputContent::Text);
    tireon::files::JobStatus status = output.open();
    // Writing is tried only after a successful open, and a short write counts as an error.
    if (status == tireon::files::JobStatus::Done && output.device()->write(bytes) != bytes.size())
        status = tireon::files::JobStatus::WriteError;
    // settle is called whatever happened before, and its own answer decides the message, so an
    // error while finishing the file is reported as well.
    const bool saved = output.settle(status) == tireon::files::JobStatus::Done;
    nistUi_->nistMessageLabel->setText(saved ? tr("Сохранено: %1").arg(path) : tr("Не удалось записать %1").arg(path));
}
