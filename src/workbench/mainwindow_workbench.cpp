// The text workbench: live encryption of the source text and decryption of a
// pasted ciphertext, the binary view and the page switches.
#include "app/elidedtext.h"
#include "app/keypicture.h"
#include "app/mainwindow.h"
#include "app/textwrap.h"
#include "app/tryguard.h"
#include "cipher/bitconv.h"
#include "cipher/compiledkey.h"
#include "cipher/messages.h"
#include "config/temporarykey.h"
#include "ui_mainwindow.h"
#include "workbench/textjob.h"
#include "workbench/workbenchtexts.h"

#include <utility>

namespace texts = tireon::workbench::texts;
namespace workbench = tireon::workbench;

namespace {

// The window's message line says when a decrypted text cannot be the one encrypted, below the editors,
// so that it never takes the place of the ciphertext typed or of the text shown. Every run replaces that
// notice; another message on the line stays until its own next one.
void showTextNotice(QLabel *line, const QString &notice)
{
    if (!line) // a run while the window is being built
        return;
    if (!notice.isEmpty())
        tireon::showElided(line, notice, Qt::ElideRight);
    else if (tireon::wholeText(line) == texts::notValidText())
        tireon::showElided(line, QString(), Qt::ElideRight);
}

} // namespace

const tireon::CompileResult &MainWindow::compiledKey()
{
    if (compiledRevision_ != configKey.revision()) {
        compiled_ = tireon::CompiledKey::compile(keySnapshot());
        compiledRevision_ = configKey.revision();
    }
    return compiled_;
}

int MainWindow::shivrovanie(bool *data, int size)
{
    const tireon::CompileResult &compiled = compiledKey();
    if (compiled.key)
        compiled.key->encryptBits(data, size, chainingOn ? &chainRegister : nullptr);
    return 0;
}

int MainWindow::rasshivrovanie(bool *data, int size)
{
    const tireon::CompileResult &compiled = compiledKey();
    if (compiled.key)
        compiled.key->decryptBits(data, size, chainingOn ? &chainRegister : nullptr);
    return 0;
}

// The reason the key cannot encrypt now, or an empty string.
QString MainWindow::keyRefusal()
{
    if (!isKeyBalanced())
        return tireon::messages::unbalancedKey();
    return compiledKey().error;
}

void MainWindow::plainTextEdit_textChanged()
{
    if (ui->radioButton->isChecked())
        emit ui->radioButton->clicked(false);
}

void MainWindow::on_plainTextEdit_6_textChanged()
{
    tireon::fitWrapToText(ui->plainTextEdit_6);
    if (ui->radioButton_2->isChecked())
        emit ui->radioButton_2->clicked(false);
}

MainWindow::KeyChange::KeyChange(MainWindow &window) : window_(window)
{
    if (window_.keyChangeDepth++ == 0) {
        window_.keyChangeStartRevision = window_.configKey.revision();
        window_.keyChangeShowedCriteria = false;
    }
}

MainWindow::KeyChange::~KeyChange()
{
    if (--window_.keyChangeDepth > 0)
        return;
    const QString typedInto = std::exchange(window_.keyChangeTypedInto, QString());
    if (window_.configKey.revision() != window_.keyChangeStartRevision) {
        window_.diagramPages.keyPicture->showKey(window_.configKey);
        window_.showKeyInAnalysis();
        if (window_.workbenchStarted) {
            const bool judge = !window_.keyChangeShowedCriteria;
            if (window_.ui->radioButton->isChecked())
                window_.encryptText(judge);
            else
                window_.decryptText(judge);
        }
    }
    // Last, so that the message line tells how the key stands to its file after what the run said.
    window_.recordKeyChange(typedInto);
}

void MainWindow::on_radioButton_clicked()
{
    encryptText(true);
}

void MainWindow::on_radioButton_2_clicked()
{
    decryptText(true);
}

void MainWindow::encryptText(bool judge)
{
    TryGuard guard(workMutex);
    if (guard.busy())
        return;
    showTextNotice(windowMessageLabel, QString());

    ui->checkBox->setEnabled(false);
    ui->radioButton_2->setEnabled(false);
    ui->plainTextEdit->setReadOnly(false);
    ui->plainTextEdit->setPalette(editablePalette);
    ui->plainTextEdit_6->setReadOnly(true);
    ui->plainTextEdit_6->setPalette(readOnlyPalette);
    auto enableControls = [this] {
        ui->checkBox->setEnabled(true);
        ui->radioButton_2->setEnabled(true);
    };

    const QString refusal = keyRefusal();
    if (!refusal.isEmpty()) {
        tireon::setWrappedText(ui->plainTextEdit_6, refusal);
        ciphertextBoxHoldsMessage = true;
        enableControls();
        return;
    }
    ciphertextBoxHoldsMessage = false;

    const QString source = ui->plainTextEdit->toPlainText();
    if (source.isEmpty()) {
        tireon::setWrappedText(ui->plainTextEdit_6, QString());
        enableControls();
        return;
    }

    const bool chaining = chainingOn;
    if (chaining)
        loadChainVector();
    const workbench::EncryptedText encrypted = workbench::encryptText(
        *compiledKey().key, source, ui->checkBox->isChecked(), chaining ? &chainVector : nullptr);
    if (encrypted.status != workbench::TextStatus::Done) {
        // The two switches stay disabled until the length fits again.
        tireon::setWrappedText(ui->plainTextEdit_6, encrypted.message);
        ciphertextBoxHoldsMessage = true;
        return;
    }
    if (chaining)
        chainRegister = encrypted.chainRegister;
    showNormalizedMessage(encrypted.normalizedDigits);
    tireon::setWrappedText(ui->plainTextEdit_6, encrypted.ciphertext);
    ui->label_14->setText(texts::bitCount(encrypted.ciphertext.size()));

    if (judge)
        judgeBits(CriteriaSubject::Ciphertext, encrypted.ciphertext);
    enableControls();
}

void MainWindow::decryptText(bool judge)
{
    TryGuard guard(workMutex);
    if (guard.busy())
        return;
    showTextNotice(windowMessageLabel, QString());

    ui->checkBox->setEnabled(false);
    ui->radioButton->setEnabled(false);
    ui->plainTextEdit->setReadOnly(true);
    ui->plainTextEdit->setPalette(readOnlyPalette);
    ui->plainTextEdit_6->setReadOnly(false);
    ui->plainTextEdit_6->setPalette(editablePalette);
    auto enableControls = [this] {
        ui->checkBox->setEnabled(true);
        ui->radioButton->setEnabled(true);
    };

    // A message the encryption left in the ciphertext box is no ciphertext to decrypt.
    if (std::exchange(ciphertextBoxHoldsMessage, false))
        ui->plainTextEdit_6->setPlainText(QString());
    const QString ciphertext = ui->plainTextEdit_6->toPlainText();
    ui->label_14->setText(texts::bitCount(ciphertext.size()));

    // The ciphertext box holds what the user pasted or typed: a refusal takes the plaintext's place.
    const QString refusal = keyRefusal();
    if (!refusal.isEmpty()) {
        tireon::setWrappedText(ui->plainTextEdit, refusal);
        enableControls();
        return;
    }
    if (ciphertext.isEmpty()) {
        ui->plainTextEdit->setPlainText(QString());
        enableControls();
        return;
    }
    const bool chaining = chainingOn;
    const workbench::DecryptedText decrypted =
        workbench::decryptText(*compiledKey().key, ciphertext, ui->checkBox->isChecked(), chaining);
    if (decrypted.status != workbench::TextStatus::Done) {
        tireon::setWrappedText(ui->plainTextEdit, decrypted.message);
        return;
    }
    if (chaining)
        chainRegister = decrypted.chainRegister;
    ui->plainTextEdit->setPlainText(decrypted.text);
    showTextNotice(windowMessageLabel, decrypted.notice);

    if (judge)
        judgeBits(CriteriaSubject::Ciphertext, ciphertext);
    enableControls();
}

void MainWindow::on_checkBox_toggled(bool checked)
{
    TryGuard guard(workMutex);
    if (guard.busy())
        return;

    const QString text = ui->plainTextEdit->toPlainText();
    ui->plainTextEdit->binaryMode = checked;
    ui->plainTextEdit->setPlainText(checked ? workbench::characterDigits(text) : workbench::textOfDigits(text));
}

void MainWindow::on_checkBox_2_clicked(bool checked)
{
    ui->stackedWidget_2->setCurrentIndex(checked ? 1 : 0);
}

// The normalized message is laid out only when its page is in view: a long
// digit line is costly to lay out and nobody sees it on a hidden page.
void MainWindow::showNormalizedMessage(const QString &digits)
{
    pendingNormalizedMessage = digits;
    if (ui->stackedWidget->currentIndex() == 0)
        ui->plainTextEdit_7->setPlainText(std::exchange(pendingNormalizedMessage, QString()));
}

void MainWindow::on_checkBox_5_clicked()
{
    ui->stackedWidget->setCurrentIndex(0);
    if (!pendingNormalizedMessage.isNull())
        ui->plainTextEdit_7->setPlainText(std::exchange(pendingNormalizedMessage, QString()));
    ui->checkBox_3->setChecked(false);
    ui->checkBox_6->setChecked(false);
}

void MainWindow::on_checkBox_6_clicked()
{
    ui->stackedWidget->setCurrentIndex(1);
    ui->checkBox_3->setChecked(false);
    ui->checkBox_5->setChecked(false);
}

void MainWindow::on_checkBox_3_clicked()
{
    ui->stackedWidget->setCurrentIndex(2);
    ui->checkBox_5->setChecked(false);
    ui->checkBox_6->setChecked(false);
}
