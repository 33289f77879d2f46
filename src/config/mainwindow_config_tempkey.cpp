// The temporary key and the round keys derived from it.
#include "app/mainwindow.h"
#include "app/tryguard.h"
#include "ui_mainwindow.h"

using namespace tireon::config;

void MainWindow::on_pushButton_8_clicked()
{
    KeyChange change(*this);
    generateTemporaryKey();
}

// The editor's handler derives the key bits, the round keys and the key's
// statistics from the new text.
void MainWindow::generateTemporaryKey()
{
    ui->plainTextEdit_2->setPlainText(randomDigits(ui->spinBox->value() * kBlockBits, tireon::systemRandom()));
}

void MainWindow::on_plainTextEdit_2_textChanged()
{
    KeyChange change(*this);
    change.typedInto(QStringLiteral("temporary key"));
    TryGuard guard(workMutex);
    if (guard.busy())
        return;
    const QString text = ui->plainTextEdit_2->toPlainText();
    keyBits = keyBitsFromText(text);
    updateRayndKey();
    judgeBits(CriteriaSubject::TemporaryKey, text);
    change.criteriaShown();
}

void MainWindow::updateRayndKey()
{
    TryGuard guard(roundKeyMutex);
    if (guard.busy() || keyBits.empty())
        return;
    const int rounds = qMin(ui->spinBox->value(), configKey.roundCount());
    for (int r = 0; r < rounds; ++r)
        configKey.setRoundKey(r, deriveRoundKey(keyBits, r));
}
