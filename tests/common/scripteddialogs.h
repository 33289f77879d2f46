#pragma once

// File dialogs that answer from a script and remember what they were asked.
#include "app/filedialogs.h"

#include <QStringList>

struct DialogCall
{
    QString kind; // "open" or "save"
    QString caption;
    QString dir;
    QString filter;
};

class ScriptedDialogs : public FileDialogs
{
public:
    explicit ScriptedDialogs(QStringList *answers, QList<DialogCall> *calls) : answers_(answers), calls_(calls) {}

    QString openFileName(QWidget *, const QString &caption, const QString &dir, const QString &filter) override
    {
        return answer(QStringLiteral("open"), caption, dir, filter);
    }
    QString saveFileName(QWidget *, const QString &caption, const QString &dir, const QString &filter) override
    {
        return answer(QStringLiteral("save"), caption, dir, filter);
    }

private:
    QString answer(const QString &kind, const QString &caption, const QString &dir, const QString &filter)
    {
        calls_->append({kind, caption, dir, filter});
        return answers_->isEmpty() ? QString() : answers_->takeFirst();
    }

    QStringList *answers_;
    QList<DialogCall> *calls_;
};
