// The rounds part of the analysis area: the block, its twin with some input bits flipped, and their
// traces through the rounds of the current key.
#include "analysis/analysiswindow.h"

#include "ui_analysiswindow.h"

#include <QRandomGenerator>

#include <algorithm>

using tireon::blocktrace::Trace;

void AnalysisWindow::setupRounds()
{
    QRandomGenerator::global()->fillRange(randomBlock_.w.data(), randomBlock_.w.size());
    randomBlock_.w.back() &= tireon::kTopWordMask;
    connect(ui->blockSourceBox, qOverload<int>(&QComboBox::activated), this, [this] { readBlock(); });
    connect(ui->blockBitsEdit, &QLineEdit::textEdited, this, [this] {
        ui->blockSourceBox->setCurrentIndex(FromDigits);
        readBlock();
    });
    connect(ui->randomBlockButton, &QPushButton::clicked, this, [this] {
        QRandomGenerator::global()->fillRange(randomBlock_.w.data(), randomBlock_.w.size());
        randomBlock_.w.back() &= tireon::kTopWordMask;
        ui->blockSourceBox->setCurrentIndex(Random);
        readBlock();
    });
    connect(ui->resetTwinButton, &QPushButton::clicked, this, [this] {
        flipped_.assign(1, 0);
        traceRounds();
    });
    connect(ui->roundTraceView, &RoundTraceView::inputBitClicked, this, &AnalysisWindow::flipInputBit);
    readBlock();
}

// The block of the chosen source; a source that gives none (typed digits not yet complete) keeps the last
// block and says why.
void AnalysisWindow::readBlock()
{
    ui->roundsMessageLabel->clear();
    switch (ui->blockSourceBox->currentIndex()) {
    case FromText: {
        // The first characters of the workbench's text that fill one block, as the workbench encodes them.
        const QVector<uint> codePoints = plaintextSource_ ? plaintextSource_().toUcs4() : QVector<uint>();
        const QVector<uint> head = codePoints.mid(0, tireon::blocktrace::kTextCharacters);
        tireon::blocktrace::fromText(QString::fromUcs4(head.constData(), head.size()), block_);
        break;
    }
    case FromDigits: {
        const QString digits = ui->blockBitsEdit->text().remove(QLatin1Char(' '));
        if (!tireon::blocktrace::fromDigits(digits, block_) && !tireon::blocktrace::fromHex(digits, block_))
            ui->roundsMessageLabel->setText(tr("Введите 240 двоичных или 60 шестнадцатеричных цифр; "
                                               "показан прежний блок."));
        break;
    }
    default:
        block_ = randomBlock_;
    }
    traceRounds();
}

void AnalysisWindow::flipInputBit(int bit)
{
    const auto at = std::find(flipped_.begin(), flipped_.end(), bit);
    if (at == flipped_.end())
        flipped_.push_back(bit);
    else
        flipped_.erase(at);
    traceRounds();
}

void AnalysisWindow::traceRounds()
{
    showBlockLine();
    if (!tracer_) {
        ui->roundTraceView->clear();
        if (!refusal_.isEmpty())
            ui->roundsMessageLabel->setText(refusal_);
        return;
    }
    const Trace trace = tracer_->trace(block_, nullptr);
    const Trace twin = tracer_->trace(tireon::blocktrace::withFlippedBits(block_, flipped_), nullptr);
    ui->roundTraceView->setTraces(trace, twin);
}

void AnalysisWindow::showBlockLine()
{
    std::vector<int> bits = flipped_;
    std::sort(bits.begin(), bits.end());
    QStringList numbers;
    for (const int bit : bits)
        numbers << QString::number(bit);
    const QString flipped = numbers.isEmpty() ? tr("нет") : numbers.join(QStringLiteral(", "));
    ui->roundsBlockLabel->setText(
        tr("Блок %1; у двойника перевёрнуты биты: %2").arg(tireon::blocktrace::toHex(block_), flipped));
}
