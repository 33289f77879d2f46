// The polynomial calculator page: each slot reads its widgets, calls the calculator core and writes the
// result. The test and the search can take long, so they run on calculatorJob: the window shows a progress
// bar and a cancel button meanwhile, keeps the polynomial box read-only (what it holds is what is being
// worked on) and takes the result when the job ends. A cancelled run leaves the result boxes as they were.
#include "app/mainwindow.h"
#include "app/textwrap.h"
#include "calculator/calculatorcore.h"
#include "calculator/calculatorjob.h"
#include "ui_mainwindow.h"

#include <QElapsedTimer>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>

#include <algorithm>
#include <memory>

namespace calc = tireon::calculator;

namespace {

constexpr int kProgressBarWidth = 90;
// The search's list goes into the polynomial box at once: a text of a million digits keeps the window
// busy for about 60 ms, a single line of 50000 digits as long. The degree box stops there, and the count
// box at what keeps the whole list within that many digits.
constexpr int kLargestSearchDigits = 50000;
constexpr int kLargestListDigits = 1000000;
// Room for a line's line feed and the note of a search that ran out of attempts.
constexpr int kLineExtra = 80;

int largestCount(int digits)
{
    return std::max(1, kLargestListDigits / (digits + kLineExtra));
}

template <typename T> T *calculatorWidget(QObject *window, const char *name)
{
    return window->findChild<T *>(QLatin1String(name));
}

void showVerdict(Ui_MainWindow &ui, bool reducible, const QString &matrix)
{
    ui.plainTextEdit_9->setPlainText(matrix);
    ui.lineEdit_5->setStyleSheet(calc::verdictStyleSheet(reducible));
    ui.lineEdit_5->setText(calc::verdictText(reducible));
}

} // namespace

void MainWindow::setUpCalculator()
{
    calculatorJob = std::make_unique<CalculatorJob>();
    auto *bar = new QProgressBar(ui->page_5);
    bar->setObjectName(QStringLiteral("calculatorProgressBar"));
    bar->setRange(0, 1000);
    bar->setMaximumWidth(kProgressBarWidth);
    bar->hide();
    auto *cancel = new QPushButton(tr("Отменить"), ui->page_5);
    cancel->setObjectName(QStringLiteral("calculatorCancelButton"));
    cancel->hide();
    // Between "Тестировать" and the spacer before "Генерировать".
    ui->horizontalLayout_4->insertWidget(1, bar);
    ui->horizontalLayout_4->insertWidget(2, cancel);
    connect(calculatorJob.get(), &CalculatorJob::progressed, bar, &QProgressBar::setValue);

    ui->spinBox_13->setMaximum(kLargestSearchDigits);
    ui->spinBox_11->setMaximum(largestCount(ui->spinBox_13->value()));
    connect(ui->spinBox_13, qOverload<int>(&QSpinBox::valueChanged), ui->spinBox_11,
            [this](int digits) { ui->spinBox_11->setMaximum(largestCount(digits)); });
    connect(cancel, &QPushButton::clicked, calculatorJob.get(), &CalculatorJob::cancel);
}

void MainWindow::runCalculatorJob(std::function<void(const tireon::StepControl &)> work, std::function<void()> show)
{
    auto *bar = calculatorWidget<QProgressBar>(this, "calculatorProgressBar");
    auto *cancel = calculatorWidget<QPushButton>(this, "calculatorCancelButton");
    const bool started = calculatorJob->start(std::move(work), [this, show = std::move(show)](bool cancelled) {
        endCalculatorJob();
        if (cancelled)
            ui->label_27->setText(tr("Отменено"));
        else
            show();
    });
    if (!started)
        return;
    bar->setValue(0);
    bar->show();
    cancel->show();
    ui->pushButton_13->setEnabled(false);
    ui->pushButton_15->setEnabled(false);
    ui->plainTextEdit_10->setReadOnly(true);
}

void MainWindow::endCalculatorJob()
{
    calculatorWidget<QProgressBar>(this, "calculatorProgressBar")->hide();
    calculatorWidget<QPushButton>(this, "calculatorCancelButton")->hide();
    ui->pushButton_13->setEnabled(true);
    ui->pushButton_15->setEnabled(true);
    ui->plainTextEdit_10->setReadOnly(false);
}

void MainWindow::on_pushButton_2_clicked()
{
    const calc::Inverse inverse = calc::inverse(ui->plainTextEdit_5->toPlainText(), ui->plainTextEdit_4->toPlainText());
    tireon::setWrappedText(ui->plainTextEdit_3, inverse.text);
    // A refusal is not an answer: the box turns red, as the verdict line does for a reducible polynomial.
    ui->plainTextEdit_3->setStyleSheet(inverse.exists ? QString() : calc::verdictStyleSheet(true));
}

void MainWindow::on_pushButton_4_clicked()
{
    ui->lineEdit_3->setText(calc::addText(ui->lineEdit->text(), ui->lineEdit_2->text()));
}

void MainWindow::on_pushButton_5_clicked()
{
    ui->lineEdit_3->setText(calc::subtractText(ui->lineEdit->text(), ui->lineEdit_2->text()));
}

void MainWindow::on_pushButton_13_clicked()
{
    auto verdict = std::make_shared<calc::Verdict>();
    runCalculatorJob(
        [text = ui->plainTextEdit_10->toPlainText(), verdict](const tireon::StepControl &control) {
            *verdict = calc::testText(text, control, calc::kShownMatrixDegree);
        },
        [this, verdict] { showVerdict(*ui, verdict->reducible, verdict->matrixText); });
}

void MainWindow::on_pushButton_15_clicked()
{
    const auto n = static_cast<unsigned>(ui->spinBox_13->value());
    const auto attempts = static_cast<unsigned>(ui->spinBox_12->value());
    const auto count = static_cast<unsigned>(ui->spinBox_11->value());
    auto result = std::make_shared<calc::SearchResult>();
    auto elapsed = std::make_shared<qint64>(0);
    runCalculatorJob(
        [n, attempts, count, result, elapsed](const tireon::StepControl &control) {
            QElapsedTimer timer;
            timer.start();
            *result = calc::search(n, attempts, count, tireon::systemRandom(), control, calc::kShownMatrixDegree);
            *elapsed = timer.elapsed();
        },
        [this, result, elapsed] {
            ui->label_27->setText(tr("%1 мс").arg(*elapsed));
            ui->plainTextEdit_10->setPlainText(result->polynomials);
            showVerdict(*ui, result->reducible, result->matrixText);
        });
}
