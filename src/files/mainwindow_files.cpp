// The file page: the start button that also aborts, progress, the end of a job
// and its time. The jobs themselves run in the worker thread on a snapshot of
// the key taken here when they start.
#include "app/elidedtext.h"
#include "app/filedialogs.h"
#include "app/mainwindow.h"
#include "app/tryguard.h"
#include "criteria/balance.h"
#include "criteria/scatter.h"
#include "files/convertthread.h"
#include "files/fileformat.h"
#include "files/filejob.h"
#include "files/joboutput.h"
#include "ui_mainwindow.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QStyle>

#include <utility>

// The controls that change the key or leave the file page, locked while a file
// job or a file test runs. The start buttons stay enabled: a second click aborts.
void MainWindow::setFileLockOut(bool locked)
{
    for (QWidget *w : {static_cast<QWidget *>(ui->pushButton_8), static_cast<QWidget *>(ui->label_5),
                       static_cast<QWidget *>(ui->checkBox_2), static_cast<QWidget *>(ui->plainTextEdit_2),
                       static_cast<QWidget *>(ui->groupBox_3), static_cast<QWidget *>(ui->toolBox),
                       static_cast<QWidget *>(ui->radioButton_3), static_cast<QWidget *>(ui->radioButton_4)})
        w->setEnabled(!locked);
    fileLockedOut = locked;
    updateKeyHistoryActions();
}

// The status line shows its message from the start; a message wider than the
// line is also shown whole, wrapped, right below the controls.
void MainWindow::showWholeFileMessage()
{
    QLineEdit *line = ui->lineEdit_4;
    line->setCursorPosition(0);
    // QLineEdit keeps 2 pixels of margin on either side inside its frame.
    const int room = line->width() - 2 * line->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, line) - 4;
    const bool fits = line->fontMetrics().horizontalAdvance(line->text()) <= room;
    fileMessageLabel->setText(fits ? QString() : line->text());
    fileMessageLabel->setVisible(!fits);
}

void MainWindow::showFileResultName(const QString &path)
{
    tireon::showElided(fileResultLabel, QDir::toNativeSeparators(path), Qt::ElideMiddle);
    fileResultLabel->show();
}

void MainWindow::showFileVerdicts(const tireon::criteria::BalanceResult &balance,
                                  const tireon::criteria::ScatterResult &scatter)
{
    // The captions and values as the test page shows them, on one line.
    const QString line = QStringLiteral("<b>%1</b> %2&nbsp;&nbsp;&nbsp;<b>%3</b> %4")
                             .arg(ui->label_16->text(), balance.valueHtml(), ui->label_15->text(), scatter.valueHtml());
    fileResultLabel->setTextFormat(Qt::RichText);
    fileResultLabel->setText(line);
    fileResultLabel->setToolTip(QString());
    fileResultLabel->show();
}

void MainWindow::clearFileResult()
{
    tireon::showElided(fileResultLabel, QString());
    fileResultLabel->hide();
}

QString MainWindow::elapsedTimeHtml() const
{
    return tr("<html><head/><body><p align='center'>%1 мс</p></body></html>").arg(jobTimer.elapsed());
}

// A file job and a file test look alike on the file page: the status line asks
// for a file while the dialog is open, the start button aborts while the worker
// runs, and the end shows the time taken.
void MainWindow::askForFile()
{
    clearFileResult();
    ui->lineEdit_4->setText(tr("Откройте файл!"));
}

void MainWindow::openEncryptedFile(const QString &path)
{
    if (!ui->pushButton_7->isEnabled())
        return; // a file job or file test runs
    ui->checkBox_2->setChecked(true);
    on_checkBox_2_clicked(true);
    ui->radioButton_4->setChecked(true);
    setPendingDecryption(QFileInfo(path).absoluteFilePath());
}

// While a file waits, the start button is named for what it does with it and the status line says so;
// choosing encryption instead lets it go.
void MainWindow::setPendingDecryption(const QString &path)
{
    pendingDecryption = path;
    ui->pushButton->setText(path.isEmpty() ? tr("Открыть файл") : tr("Расшифровать"));
    if (path.isEmpty())
        return;
    ui->label_13->clear();
    ui->lineEdit_4->setText(tr("Файл готов к расшифрованию текущим ключом: нажмите «Расшифровать»."));
    showFileResultName(path);
}

void MainWindow::startFileWork()
{
    ui->pushButton->setText(tr("Прервать"));
    ui->label_13->clear(); // the time of the previous job is no answer for this one
    jobTimer.start();
}

void MainWindow::endFileWork()
{
    ui->label_13->setText(elapsedTimeHtml());
    fileProgressBar->setValue(0);
    worker->abortRequested = false;
    ui->pushButton->setText(tr("Открыть файл"));
}

// Whether the job on `input` may replace what is under its output name: a job that writes over its own
// input goes ahead as it always did; another existing file is replaced only when the user says Yes. No
// answer (nullopt) when the user keeps the file; the job is then not started. A decryption's output name
// comes from the stored extension, read from the file's first blocks without writing anything.
std::optional<tireon::files::ExistingOutput> MainWindow::askToReplace(const QString &input, bool encrypt, bool chaining)
{
    QString output;
    if (encrypt) {
        output = tireon::files::encryptedPath(input);
    } else {
        tireon::files::JobSettings settings;
        settings.codec = tireon::files::codecFor(compiledKey().key);
        settings.chaining = chaining;
        output = tireon::files::decryptedOutputPath(input, settings);
    }
    if (output.isEmpty() || tireon::files::outputKind(output) != tireon::files::OutputKind::RegularFile)
        return tireon::files::ExistingOutput::Refuse;
    if (tireon::files::sameFile(output, input))
        return tireon::files::ExistingOutput::Replace;
    const QString name = QDir::toNativeSeparators(output);
    if (fileDialogs->question(this, tireon::files::replaceQuestionTitle(), tireon::files::replaceQuestion(name)))
        return tireon::files::ExistingOutput::Replace;
    ui->lineEdit_4->setText(tireon::files::existingFileCaption());
    showFileResultName(name);
    return std::nullopt;
}

void MainWindow::on_pushButton_clicked()
{
    TryGuard guard(workMutex);
    if (guard.busy()) {
        worker->abortRequested = true;
        return;
    }
    setFileLockOut(true);
    clearFileResult();

    const QString refusal = keyRefusal();
    if (!refusal.isEmpty()) {
        ui->lineEdit_4->setText(refusal);
        setFileLockOut(false);
        return;
    }
    askForFile();

    const bool encrypt = ui->radioButton_3->isChecked();
    const QString pending = std::exchange(pendingDecryption, QString());
    if (!encrypt && !pending.isEmpty()) {
        lastPath = pending;
    } else {
        const QString directory = lastPathDirectory();
        lastPath = encrypt ? fileDialogs->openFileName(this, tr("Выберите файл для шифрования"), directory,
                                                       tr("Все файлы (*)"))
                           : fileDialogs->openFileName(this, tr("Выберите файл для расшифрования"), directory,
                                                       tr("Керуны (*.kerun);;Все файлы (*)"));
    }
    setPendingDecryption(QString());
    if (lastPath.isEmpty()) {
        setFileLockOut(false);
        return;
    }

    const bool chaining = chainingOn;
    const std::optional<tireon::files::ExistingOutput> existing = askToReplace(lastPath, encrypt, chaining);
    if (!existing) {
        setFileLockOut(false);
        return;
    }

    if (encrypt && chaining) {
        // Every encryption with chaining starts from a fresh vector, the one
        // then shown in the chaining editor and stored in the file.
        {
            TryGuard silence(chainVectorMutex);
            if (!silence.busy())
                on_pushButton_11_clicked();
        }
        on_plainTextEdit_8_textChanged();
    }

    startFileWork();
    worker->prepare(compiledKey().key, chaining, chainVector, *existing);
    guard.release(); // file_exit unlocks it
    if (encrypt)
        emit file_shifr(lastPath);
    else
        emit file_rasshifr(lastPath);
}

void MainWindow::setProgressBar(int value, QString text)
{
    fileProgressBar->setValue(value);
    ui->lineEdit_4->setText(text);
}

void MainWindow::file_exit(QString message)
{
    endFileWork();
    ui->lineEdit_4->setText(message);
    const QString written = worker->lastWrittenPath();
    if (!written.isEmpty() && written != QLatin1String("-"))
        showFileResultName(written);
    if (chainingOn)
        chainRegister = worker->lastChainRegister();
    workMutex.unlock();
    setFileLockOut(false);
}
