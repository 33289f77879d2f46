// Substitution generation: polynomials of a round, random segmentation,
// whole-key generation and the coupling of its parameter boxes.
#include "app/mainwindow.h"
#include "app/supportwindow.h"
#include "app/tryguard.h"
#include "config/polynomialfill.h"
#include "config/segmentwidgets.h"
#include "config/wholekey.h"
#include "ui_mainwindow.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QStackedWidget>
#include <QTimer>

using namespace tireon::config;

namespace {

constexpr int kGenerationEndPauseMs = 100;

} // namespace

void MainWindow::fillPolynomial(int round, int segment)
{
    const int length = configKey.round(round).segments[segment].length;
    configKey.setText(
        round, segment,
        filledPolynomialText(length, generatePolynomials, ui->spinBox_12->value(), tireon::systemRandom()));
    showPolynomialText(round, segment);
}

// The model already holds the text, so the edit's own handler is kept from
// converting it a second time.
void MainWindow::showPolynomialText(int round, int segment)
{
    TryGuard silence(polynomialEditMutex);
    roundPages[round].segments[segment].edit->setText(configKey.round(round).segments[segment].text);
}

void MainWindow::updateZameny()
{
    KeyChange change(*this);
    TryGuard guard(substitutionMutex);
    if (guard.busy())
        return;
    const int c = currentRound;
    const RoundPage &page = roundPages[c];
    for (int j = 0; j < configKey.round(c).segmentCount(); ++j) {
        configKey.setLength(c, j, page.segments[j].length->value());
        fillPolynomial(c, j);
    }
    showBalance(c);
    updateNomer();
}

// Converts only the texts that differ from the model's, so a single edit
// rebuilds a single polynomial.
void MainWindow::updateNomer()
{
    KeyChange change(*this);
    TryGuard guard(polynomialEditMutex);
    if (guard.busy())
        return;
    const int c = currentRound;
    const RoundPage &page = roundPages[c];
    for (int j = 0; j < configKey.round(c).segmentCount(); ++j) {
        const QString text = page.segments[j].edit->text();
        if (text != configKey.round(c).segments[j].text) {
            configKey.setText(c, j, text);
            change.typedInto(QStringLiteral("polynomial %1 %2").arg(c).arg(j));
        }
    }
}

void MainWindow::ZamenaSegmentGen(int segments)
{
    KeyChange change(*this);
    TryGuard guard(substitutionMutex);
    if (guard.busy())
        return;
    const int c = currentRound;
    // Only the round's own segment count can be redistributed.
    if (segments != configKey.round(c).segmentCount())
        return;
    const RoundPage &page = roundPages[c];
    const std::vector<int> lengths = randomSegmentation(segments, tireon::systemRandom());
    for (int j = 0; j < segments; ++j) {
        page.segments[j].length->setValue(lengths[j]);
        configKey.setLength(c, j, page.segments[j].length->value());
    }
    for (int j = 0; j < segments; ++j)
        fillPolynomial(c, j);
    showBalance(c);
}

void MainWindow::loadSegmentation(const std::vector<int> &lengths, const QStringList &polynomials)
{
    const int c = currentRound;
    const int k = static_cast<int>(lengths.size());
    updatePage(k);
    {
        TryGuard silence(pageUpdateMutex);
        if (!silence.busy())
            roundPages[c].countBox->setValue(k);
    }
    TryGuard silence(substitutionMutex);
    if (silence.busy())
        return;
    const RoundPage &page = roundPages[c];
    for (int j = 0; j < configKey.round(c).segmentCount(); ++j) {
        page.segments[j].length->setValue(lengths[j]);
        configKey.setLength(c, j, page.segments[j].length->value());
        configKey.setText(c, j, j < polynomials.size() ? tireon::keyfile::shownPolynomial(polynomials[j]) : QString());
        showPolynomialText(c, j);
    }
    showBalance(c);
}

void MainWindow::on_pushButton_3_clicked()
{
    KeyChange change(*this);
    TryGuard guard(configKeyMutex);
    if (guard.busy())
        return;
    const int rounds = ui->spinBox->text().toInt();
    hide();
    if (supportWindow)
        supportWindow->showNormal();
    setEnabled(false);

    const WholeKeyGeneration generation{generationParameters(), ui->spinBox_12->value(), generatePolynomials};
    // The bar adds 50 / rounds per round as a running sum, so some round counts end just below 50.
    const double step = 50.0 / rounds;
    double progress = 0.0;
    const tireon::keyfile::KeyFile key =
        generateWholeKey(rounds, generation, tireon::systemRandom(), [this, step, &progress](int) {
            progress += step;
            if (supportWindow)
                supportWindow->setBar(static_cast<int>(progress));
            QCoreApplication::processEvents();
        });

    // The pages take the generated texts as they are, without searching polynomials of their own.
    const bool generate = generatePolynomials;
    generatePolynomials = false;
    for (int round = 0; round < rounds; ++round) {
        ui->tabWidget->setCurrentIndex(round);
        on_tabWidget_currentChanged(round);
        std::vector<int> lengths;
        QStringList polynomials;
        for (const tireon::keyfile::Segment &segment : key.rounds[static_cast<std::size_t>(round)].segments) {
            lengths.push_back(segment.length);
            polynomials.push_back(segment.polynomial);
        }
        loadSegmentation(lengths, polynomials);
        // A page of many segments takes a while to build; the hidden, disabled window still turns its loop.
        QCoreApplication::processEvents();
    }
    generatePolynomials = generate;
    ui->tabWidget->setCurrentIndex(0);
    // The editor's handler derives the round keys and shows the new key's criteria.
    ui->plainTextEdit_2->setPlainText(key.temporaryKey);
    // The pause before the window comes back turns the event loop, so nothing waits on it; the window is
    // hidden and disabled, and the guard is held, so no input reaches the key meanwhile.
    QEventLoop pause;
    QTimer::singleShot(kGenerationEndPauseMs, &pause, &QEventLoop::quit);
    pause.exec(QEventLoop::ExcludeUserInputEvents);

    setEnabled(true);
    on_tabWidget_currentChanged(0);
    if (supportWindow)
        supportWindow->close();
    show();
}

void MainWindow::on_pushButton_9_clicked()
{
    ui->stackedWidget_3->setCurrentIndex(0);
}

void MainWindow::on_pushButton_10_clicked()
{
    ui->stackedWidget_3->setCurrentIndex(1);
}

// The four count boxes stay strictly rising and the three shares add up to
// 100. A value set here runs that box's own handler, so a change cascades.
void MainWindow::on_spinBox_8_valueChanged(int arg1)
{
    if (ui->spinBox_3->value() <= arg1)
        ui->spinBox_3->setValue(arg1 + 1);
    mirrorCountParameters();
}

void MainWindow::on_spinBox_3_valueChanged(int arg1)
{
    if (ui->spinBox_4->value() <= arg1)
        ui->spinBox_4->setValue(arg1 + 1);
    if (ui->spinBox_8->value() >= arg1)
        ui->spinBox_8->setValue(arg1 - 1);
    mirrorCountParameters();
}

void MainWindow::on_spinBox_4_valueChanged(int arg1)
{
    if (ui->spinBox_3->value() >= arg1)
        ui->spinBox_3->setValue(arg1 - 1);
    if (ui->spinBox_9->value() <= arg1)
        ui->spinBox_9->setValue(arg1 + 1);
    mirrorCountParameters();
}

void MainWindow::on_spinBox_9_valueChanged(int arg1)
{
    if (ui->spinBox_4->value() >= arg1)
        ui->spinBox_4->setValue(arg1 - 1);
    mirrorCountParameters();
}

void MainWindow::on_spinBox_5_valueChanged(int arg1)
{
    if (arg1 + ui->spinBox_7->value() <= 100)
        ui->spinBox_6->setValue(100 - arg1 - ui->spinBox_7->value());
    else
        ui->spinBox_5->setValue(100 - ui->spinBox_7->value());
    mirrorShareParameters();
}

void MainWindow::on_spinBox_7_valueChanged(int arg1)
{
    if (arg1 + ui->spinBox_5->value() <= 100)
        ui->spinBox_6->setValue(100 - arg1 - ui->spinBox_5->value());
    else
        ui->spinBox_7->setValue(100 - ui->spinBox_5->value());
    mirrorShareParameters();
}

void MainWindow::mirrorCountParameters()
{
    smallCountMin = ui->spinBox_8->value();
    mediumCountMin = ui->spinBox_3->value();
    largeCountMin = ui->spinBox_4->value();
    countLimit = ui->spinBox_9->value();
}

void MainWindow::mirrorShareParameters()
{
    smallCountShare = ui->spinBox_5->value();
    largeCountShare = ui->spinBox_7->value();
}

GenerationParameters MainWindow::generationParameters() const
{
    return {smallCountMin, mediumCountMin, largeCountMin, countLimit, smallCountShare, largeCountShare};
}
