#pragma once

#include <QString>

#include <memory>

class QMessageBox;
class QWidget;

// The one way the window asks the user for a file or a yes/no answer. Tests
// install their own answers so that every slot runs without a real dialog.
class FileDialogs
{
public:
    virtual ~FileDialogs() = default;
    virtual QString openFileName(QWidget *parent, const QString &caption, const QString &dir, const QString &filter);
    virtual QString saveFileName(QWidget *parent, const QString &caption, const QString &dir, const QString &filter);
    // A question with the buttons Yes and No, No the default (also when the
    // box is closed): true only for Yes.
    virtual bool question(QWidget *parent, const QString &title, const QString &text);

    // The box question() shows, not yet shown.
    static std::unique_ptr<QMessageBox> questionBox(QWidget *parent, const QString &title, const QString &text);
};
