// Saving and loading the whole key: configuration key, temporary key and the
// chaining switch. A file is read and checked completely before anything of
// the current key changes, so a refused file leaves the key as it was.
#include "app/elidedtext.h"
#include "app/filedialogs.h"
#include "app/mainwindow.h"
#include "app/startarguments.h"
#include "app/textwrap.h"
#include "app/tryguard.h"
#include "cipher/messages.h"
#include "config/configtexts.h"
#include "config/keyfile.h"
#include "config/segmentwidgets.h"
#include "config/wholekey.h"
#include "files/keyfileoutput.h"
#include "ui_mainwindow.h"

#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QUrl>

namespace keyfile = tireon::keyfile;

namespace {

QString keyFileFilter()
{
    return MainWindow::tr("Керуки (*.keruk);;Все файлы (*)");
}

} // namespace

// The key as the window holds it, in the key file's terms.
keyfile::KeyFile MainWindow::keyFileContents() const
{
    return tireon::config::keyFileOf(configKey, ui->plainTextEdit_2->toPlainText(), chainingOn);
}

// Shows a refusal of the key file operations where the page in view shows its
// messages: the file page's status line, or the workbench's output box of the
// direction chosen (the source box while decrypting, so a pasted ciphertext stays).
// The caller holds workMutex, so the text does not start a run of the workbench.
void MainWindow::showKeyMessage(const QString &message)
{
    if (ui->stackedWidget_2->currentIndex() == 1) {
        ui->lineEdit_4->setText(message);
    } else if (ui->radioButton_2->isChecked()) {
        tireon::setWrappedText(ui->plainTextEdit, message);
    } else {
        tireon::setWrappedText(ui->plainTextEdit_6, message);
        ciphertextBoxHoldsMessage = true;
    }
}

// An empty message clears the line, so that it never speaks of an earlier operation.
void MainWindow::showKeyConfirmation(const QString &message)
{
    tireon::showElided(windowMessageLabel, message, Qt::ElideMiddle);
}

void MainWindow::on_pushButton_6_clicked()
{
    TryGuard guard(workMutex);
    if (guard.busy())
        return;
    setEnabled(false);
    showKeyConfirmation(QString());

    // Refused before the dialog, with the workbench's own message: a key that cannot encrypt (unbalanced, or a
    // polynomial the engine refuses) and a key the reader could not load back are never written.
    QString refusal = keyRefusal();
    keyfile::WriteResult text;
    if (refusal.isEmpty()) {
        text = keyfile::write(keyFileContents());
        refusal = text.error;
    }
    if (!refusal.isEmpty()) {
        showKeyMessage(refusal);
        setEnabled(true);
        return;
    }

    const QString directory = lastPathDirectory();
    lastPath = fileDialogs->saveFileName(this, tr("Сохранение Общего Ключа (ОК) шифра Кварден"),
                                         directory + QStringLiteral("key.keruk"), keyFileFilter());
    // The dialog has asked before it named an existing file.
    if (!lastPath.isEmpty()) {
        if (tireon::files::writeKeyFile(lastPath, text.bytes, tireon::files::ExistingOutput::Replace) !=
            tireon::files::JobStatus::Done)
            showKeyMessage(keyfile::writeFailed());
        else {
            linkKeyFile(lastPath);
            showKeyConfirmation(tireon::config::texts::keySaved(QDir::toNativeSeparators(lastPath)));
        }
    }
    setEnabled(true);
}

void MainWindow::on_pushButton_7_clicked()
{
    // What the workbench shows follows a loaded key at once.
    KeyChange change(*this);
    TryGuard guard(configKeyMutex);
    if (guard.busy())
        return;
    setEnabled(false);
    showKeyConfirmation(QString());

    const QString directory = lastPathDirectory();
    lastPath = fileDialogs->openFileName(this, tr("Откройте файл Общего Ключа (ОК) шифра Кварден"), directory,
                                         keyFileFilter());
    if (!lastPath.isEmpty())
        loadKeyFile(lastPath);
    setEnabled(true);
}

void MainWindow::openKeyFile(const QString &path)
{
    KeyChange change(*this);
    TryGuard guard(configKeyMutex);
    if (guard.busy())
        return;
    setEnabled(false);
    lastPath = QFileInfo(path).absoluteFilePath();
    loadKeyFile(lastPath);
    setEnabled(true);
}

// Applies the key file at `path`, or shows why it is refused and keeps the key. The caller holds
// configKeyMutex and a KeyChange.
void MainWindow::loadKeyFile(const QString &path)
{
    showKeyConfirmation(QString());
    QFile file(path);
    const keyfile::Result loaded = file.open(QIODevice::ReadOnly) ? keyfile::read(file) : keyfile::read(QByteArray());
    if (loaded.ok()) {
        applyKeyFile(loaded.key);
        linkKeyFile(path);
        showKeyConfirmation(tireon::config::texts::keyLoaded(QDir::toNativeSeparators(path)));
    } else {
        TryGuard silence(workMutex);
        showKeyMessage(file.isOpen() ? loaded.error : tr("Ошибка в файле ключа: файл не удалось открыть."));
    }
}

// A drag that carries one local file, dropped anywhere on the window (editors included), opens it as a key
// file, or an encrypted file (".kerun") on the file page, as long as the window could open a key file with
// its button. Returns whether the event was taken.
bool MainWindow::keyFileDragEvent(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return false;
    if (!watched->isWidgetType() || static_cast<QWidget *>(watched)->window() != this)
        return false;
    auto *drop = static_cast<QDropEvent *>(event);
    const QList<QUrl> urls = drop->mimeData()->urls();
    if (urls.size() != 1 || !urls.first().isLocalFile() || !ui->pushButton_7->isEnabled())
        return false;
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    if (type != QEvent::Drop)
        return true;
    const QString path = urls.first().toLocalFile();
    if (tireon::app::isEncryptedFileName(path))
        openEncryptedFile(path);
    else
        openKeyFile(path);
    return true;
}

// Replaces the whole key by a checked key file: rounds, every page, the
// temporary key and the chaining switch. Page rebuilds keep the loaded texts
// instead of searching polynomials.
void MainWindow::applyKeyFile(const keyfile::KeyFile &key)
{
    generatePolynomials = false;
    const int rounds = static_cast<int>(key.rounds.size());
    {
        TryGuard silence(roundCountMutex);
        ui->spinBox->setValue(rounds);
    }
    on_spinBox_valueChanged(rounds);

    for (int r = 0; r < rounds; ++r) {
        ui->tabWidget->setCurrentIndex(r);
        on_tabWidget_currentChanged(r);
        std::vector<int> lengths;
        QStringList polynomials;
        for (const keyfile::Segment &segment : key.rounds[static_cast<std::size_t>(r)].segments) {
            lengths.push_back(segment.length);
            polynomials.push_back(segment.polynomial);
        }
        loadSegmentation(lengths, polynomials);
    }
    ui->plainTextEdit_2->setPlainText(key.temporaryKey);

    showChaining(key.chaining);

    ui->tabWidget->setCurrentIndex(0);
    on_tabWidget_currentChanged(0);
    generatePolynomials = true;
}
