#include "app/filterededitors.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>

namespace tireon {
namespace {

bool isCtrl(const QKeyEvent *event, int key)
{
    return event->key() == key && event->modifiers() == Qt::ControlModifier;
}

// Keys that never add text: they stay usable at and beyond the limit.
bool isEditingKeyAtLimit(const QKeyEvent *event)
{
    const int key = event->key();
    return key == Qt::Key_Backspace || key == Qt::Key_Delete || isCtrl(event, Qt::Key_C) || isCtrl(event, Qt::Key_A);
}

bool isBinaryDigits(const QString &text)
{
    for (const QChar c : text) {
        if (c != QLatin1Char('0') && c != QLatin1Char('1'))
            return false;
    }
    return true;
}

// Cuts the clipboard text so that pasting it into a text of `length` characters
// gives exactly `limit` characters, and writes the shorter text back.
void trimClipboard(QClipboard *clipboard, QString text, int length, int limit)
{
    text.truncate(qMax(0, limit - length));
    clipboard->setText(text);
}

} // namespace

bool binaryKeyPasses(const QKeyEvent *event, int length, int limit)
{
    if (length >= limit)
        return isEditingKeyAtLimit(event);

    const int key = event->key();
    if (key == Qt::Key_0 || key == Qt::Key_1 || key == Qt::Key_Backspace)
        return true;
    if (isCtrl(event, Qt::Key_C) || key == Qt::Key_Delete || isCtrl(event, Qt::Key_A))
        return true;
    if (isCtrl(event, Qt::Key_V)) {
        QClipboard *clipboard = QGuiApplication::clipboard();
        const QString text = clipboard->text();
        if (!isBinaryDigits(text))
            return false;
        if (text.length() + length >= limit)
            trimClipboard(clipboard, text, length, limit);
        return true;
    }
    return false;
}

bool textKeyPasses(const QKeyEvent *event, int length, int limit)
{
    if (length >= limit)
        return isEditingKeyAtLimit(event);

    if (isCtrl(event, Qt::Key_V)) {
        QClipboard *clipboard = QGuiApplication::clipboard();
        const QString text = clipboard->text();
        if (text.length() + length > limit - 1)
            trimClipboard(clipboard, text, length, limit);
    }
    return true;
}

FilteredPlainTextEdit::FilteredPlainTextEdit(int limit, QWidget *parent) : QPlainTextEdit(parent), limit_(limit) {}

void FilteredPlainTextEdit::keyPressEvent(QKeyEvent *event)
{
    if (keyPasses(event, toPlainText().length()))
        QPlainTextEdit::keyPressEvent(event);
}

bool FilteredPlainTextEdit::keyPasses(const QKeyEvent *event, int length) const
{
    return binaryKeyPasses(event, length, limit_);
}

} // namespace tireon

EditShifr::EditShifr(QWidget *parent) : FilteredPlainTextEdit(kLimit, parent) {}

EditShifr2::EditShifr2(QWidget *parent) : FilteredPlainTextEdit(kLimit, parent) {}

EditScepka::EditScepka(QWidget *parent) : FilteredPlainTextEdit(kLimit, parent) {}

EditIsxod::EditIsxod(QWidget *parent) : FilteredPlainTextEdit(kBinaryLimit, parent) {}

bool EditIsxod::keyPasses(const QKeyEvent *event, int length) const
{
    return binaryMode ? FilteredPlainTextEdit::keyPasses(event, length)
                      : tireon::textKeyPasses(event, length, kTextLimit);
}
