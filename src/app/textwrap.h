#pragma once

#include <QString>

class QPlainTextEdit;

namespace tireon {

// Digit texts have no word boundaries, and looking for one makes laying out a
// long line quadratic, so they wrap anywhere; messages (texts with a space)
// wrap between words. The mode is chosen before the text is laid out.
void setWrappedText(QPlainTextEdit *edit, const QString &text);
// The same choice for a text the user has just put into the editor.
void fitWrapToText(QPlainTextEdit *edit);

} // namespace tireon
