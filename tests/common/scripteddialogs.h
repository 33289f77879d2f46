#pragma once

// File dialogs and questions that answer from a script and remember what they
// were asked.
#include "app/filedialogs.h"

#include <QList>
#include <QStringList>

struct DialogCall
{
    QString kind;    // "open", "save" or "question"
    QString caption; // a question's title
    QString dir;     // a question's text
    QString filter;
    QWidget *parent = nullptr;
};

class ScriptedDialogs : public FileDialogs
{
public:
    // File dialogs take the next of `answers` (cancelled when none is left);
    // questions the next of `questionAnswers` (No when none is left or no list
    // is given, as the real box's default).
    explicit ScriptedDialogs(QStringList *answers, QList<DialogCall> *calls, QList<bool> *questionAnswers = nullptr)
        : answers_(answers), calls_(calls), questionAnswers_(questionAnswers)
    {
    }

    QString openFileName(QWidget *parent, const QString &caption, const QString &dir, const QString &filter) override
    {
        return answer(QStringLiteral("open"), parent, caption, dir, filter);
    }
    QString saveFileName(QWidget *parent, const QString &caption, const QString &dir, const QString &filter) override
    {
        return answer(QStringLiteral("save"), parent, caption, dir, filter);
    }
    bool question(QWidget *parent, const QString &title, const QString &text) override
    {
        calls_->append({QStringLiteral("question"), title, text, QString(), parent});
        return questionAnswers_ && !questionAnswers_->isEmpty() && questionAnswers_->takeFirst();
    }

private:
    QString answer(const QString &kind, QWidget *parent, const QString &caption, const QString &dir,
                   const QString &filter)
    {
        calls_->append({kind, caption, dir, filter, parent});
        return answers_->isEmpty() ? QString() : answers_->takeFirst();
    }

    QStringList *answers_;
    QList<DialogCall> *calls_;
    QList<bool> *questionAnswers_;
};
