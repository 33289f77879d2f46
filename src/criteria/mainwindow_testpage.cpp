// The statistics page's inputs: the nine predefined test inputs of the combo
// box and the randomness test of whole files, judged in the worker thread
// while the file is read.
#include "app/filedialogs.h"
#include "app/mainwindow.h"
#include "app/tryguard.h"
#include "config/temporarykey.h"
#include "criteria/testpage.h"
#include "files/convertthread.h"
#include "ui_mainwindow.h"

#include <QFileInfo>

using namespace tireon::criteria;

void MainWindow::on_comboBox_activated(int index)
{
    if (index < 0 || index >= static_cast<int>(std::size(kPredefinedEntries)))
        return;
    const PredefinedEntry entry = kPredefinedEntries[index];
    switch (entry.kind) {
    case EntryKind::Text:
        ui->checkBox->setChecked(false);
        ui->plainTextEdit->setPlainText(explanationText().left(entry.length));
        break;
    case EntryKind::Zeros:
        ui->checkBox->setChecked(true);
        ui->plainTextEdit->setPlainText(QString(entry.length, QLatin1Char('0')));
        break;
    case EntryKind::Random: {
        const QString digits = tireon::config::randomDigits(entry.length, tireon::systemRandom());
        ui->checkBox->setChecked(true);
        ui->plainTextEdit->setPlainText(digits);
        break;
    }
    }
}

void MainWindow::on_pushButton_12_clicked()
{
    TryGuard guard(workMutex);
    if (guard.busy()) {
        worker->abortRequested = true;
        return;
    }
    fileTestRunning = true;
    setFileLockOut(true);
    askForFile();

    const QString directory = lastPathDirectory();
    lastPath = fileDialogs->openFileName(this, tr("Выберите файл для тестирования"), directory, tr("Все файлы (*)"));
    if (lastPath.isEmpty()) {
        fileTestRunning = false;
        setFileLockOut(false);
        return;
    }

    startFileWork();
    guard.release(); // resultTestFile unlocks it
    emit startTestFile(lastPath);
}

void MainWindow::resultTestFile(StreamVerdict verdict)
{
    endFileWork();
    ui->lineEdit_4->setText(tr("Тестирование..."));

    if (verdict.status != StreamStatus::Completed) {
        ui->lineEdit_4->setText(streamStatusText(verdict.status));
    } else {
        // The figures were computed while the file was read; only the display
        // is left.
        showCriterion1(verdict.balance);
        showCriterion2(verdict.scatter);
        showCriteriaSubject(CriteriaSubject::File, verdict.balance.n, QFileInfo(lastPath).fileName());
        ui->lineEdit_4->setText(tr("Тестирование завершено!"));
        showFileVerdicts(verdict.balance, verdict.scatter);
    }

    fileTestRunning = false;
    workMutex.unlock();
    setFileLockOut(false);
}
