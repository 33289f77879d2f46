#include "app/textwrap.h"

#include <QPlainTextEdit>

namespace tireon {

namespace {

QTextOption::WrapMode wrapFor(const QString &text)
{
    return text.contains(QLatin1Char(' ')) ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::WrapAnywhere;
}

void setWrap(QPlainTextEdit *edit, QTextOption::WrapMode mode)
{
    if (edit->wordWrapMode() != mode)
        edit->setWordWrapMode(mode);
}

} // namespace

void setWrappedText(QPlainTextEdit *edit, const QString &text)
{
    setWrap(edit, wrapFor(text));
    edit->setPlainText(text);
}

void fitWrapToText(QPlainTextEdit *edit)
{
    setWrap(edit, wrapFor(edit->toPlainText()));
}

} // namespace tireon
