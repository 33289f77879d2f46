#pragma once

#include <QString>

class QWidget;

// The one way the window asks the user for a file. Tests install their own
// answers so that every slot runs without a real dialog.
class FileDialogs
{
public:
    virtual ~FileDialogs() = default;
    virtual QString openFileName(QWidget *parent, const QString &caption, const QString &dir, const QString &filter);
    virtual QString saveFileName(QWidget *parent, const QString &caption, const QString &dir, const QString &filter);
};
