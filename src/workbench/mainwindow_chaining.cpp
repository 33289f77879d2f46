// The workbench's chaining: the switch, and the vector that starts the register of chained blocks.
#include "app/mainwindow.h"
#include "app/tryguard.h"
#include "cipher/bitconv.h"
#include "config/temporarykey.h"
#include "poly/randomsource.h"
#include "ui_mainwindow.h"

// chainVector and chainRegister both get the 240 bits of the chaining editor:
// its first 240 characters, or a shorter text repeated; an empty text reads "0".
void MainWindow::loadChainVector()
{
    QString text = ui->plainTextEdit_8->toPlainText();
    if (text.isEmpty())
        text = QStringLiteral("0");
    for (int i = 0; i < 240; ++i)
        chainVector[static_cast<std::size_t>(i)] = tireon::digitBit(text[i % text.size()].unicode());
    chainRegister = chainVector;
}

void MainWindow::on_plainTextEdit_8_textChanged()
{
    TryGuard guard(chainVectorMutex);
    if (guard.busy())
        return;
    loadChainVector();
    judgeBits(CriteriaSubject::ChainingVector, ui->plainTextEdit_8->toPlainText());
}

void MainWindow::on_pushButton_11_clicked()
{
    ui->plainTextEdit_8->setPlainText(tireon::config::randomDigits(ui->spinBox->value() * 240, tireon::systemRandom()));
}

void MainWindow::on_checkBox_7_clicked(bool checked)
{
    showChaining(checked);
    on_radioButton_clicked();
    recordKeyChange();
}

// The switch, the flag the file jobs read and the vector's controls agree.
void MainWindow::showChaining(bool on)
{
    ui->checkBox_7->setChecked(on);
    ui->plainTextEdit_8->setEnabled(on);
    ui->pushButton_11->setEnabled(on);
    chainingOn = on;
}
