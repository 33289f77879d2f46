#include "app/filedialogs.h"

#include <QFileDialog>
#include <QMessageBox>

QString FileDialogs::openFileName(QWidget *parent, const QString &caption, const QString &dir, const QString &filter)
{
    return QFileDialog::getOpenFileName(parent, caption, dir, filter);
}

QString FileDialogs::saveFileName(QWidget *parent, const QString &caption, const QString &dir, const QString &filter)
{
    return QFileDialog::getSaveFileName(parent, caption, dir, filter);
}

bool FileDialogs::question(QWidget *parent, const QString &title, const QString &text)
{
    return questionBox(parent, title, text)->exec() == QMessageBox::Yes;
}

std::unique_ptr<QMessageBox> FileDialogs::questionBox(QWidget *parent, const QString &title, const QString &text)
{
    auto box =
        std::make_unique<QMessageBox>(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, parent);
    box->setDefaultButton(QMessageBox::No);
    box->setEscapeButton(QMessageBox::No);
    return box;
}
