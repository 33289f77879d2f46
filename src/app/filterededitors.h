#pragma once

#include <QPlainTextEdit>

class QKeyEvent;

// Multi-line editors that hold bit strings typed as the digits 0 and 1. Each lets
// through only the keys that keep its text a digit string within its limit, and
// shortens the system clipboard before a paste so that a paste cannot overshoot.
// Text set by the program, drag and drop or the context menu is not filtered.

// Temporary key and the polynomial calculator's editors: up to 5040 digits.
class EditShifr : public QPlainTextEdit
{
    Q_OBJECT
public:
    static constexpr int kLimit = 5040;
    explicit EditShifr(QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

// Ciphertext editor: up to 24480 digits.
class EditShifr2 : public QPlainTextEdit
{
    Q_OBJECT
public:
    static constexpr int kLimit = 24480;
    explicit EditShifr2(QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

// Chaining vector editor: up to 240 digits.
class EditScepka : public QPlainTextEdit
{
    Q_OBJECT
public:
    static constexpr int kLimit = 240;
    explicit EditScepka(QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

// Source text editor. In binary view (binaryMode) it follows the digit rules with
// a limit of 24464 digits; otherwise any character may be typed up to 1529
// characters.
class EditIsxod : public QPlainTextEdit
{
    Q_OBJECT
public:
    static constexpr int kBinaryLimit = 24464;
    static constexpr int kTextLimit = 1529;
    explicit EditIsxod(QWidget *parent = nullptr);

    bool binaryMode = false;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

namespace tireon {

// Whether a key event may reach a binary editor whose text has `length`
// characters and whose limit is `limit`. May shorten the system clipboard
// (Ctrl+V near the limit).
bool binaryKeyPasses(const QKeyEvent *event, int length, int limit);

// The same for the source editor outside binary view.
bool textKeyPasses(const QKeyEvent *event, int length, int limit);

} // namespace tireon
