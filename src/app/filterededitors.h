#pragma once

#include <QPlainTextEdit>

class QKeyEvent;

// Multi-line editors that hold bit strings typed as the digits 0 and 1. Each lets
// through only the keys that keep its text a digit string within its limit, and
// shortens the system clipboard before a paste so that a paste cannot overshoot.
// Text set by the program, drag and drop or the context menu is not filtered.

namespace tireon {

// What the four editors share: a key press reaches the editor only when
// keyPasses says so for the text's current length. The base has no meta-object
// of its own, so each editor's meta-object follows QPlainTextEdit's directly.
class FilteredPlainTextEdit : public QPlainTextEdit
{
protected:
    // `limit`: the binary rule's limit (see binaryKeyPasses).
    FilteredPlainTextEdit(int limit, QWidget *parent);
    void keyPressEvent(QKeyEvent *event) override;
    // The binary rule with this editor's limit.
    virtual bool keyPasses(const QKeyEvent *event, int length) const;

private:
    int limit_;
};

} // namespace tireon

// Temporary key and the polynomial calculator's editors: up to 5040 digits.
class EditShifr : public tireon::FilteredPlainTextEdit
{
    Q_OBJECT
public:
    static constexpr int kLimit = 5040;
    explicit EditShifr(QWidget *parent = nullptr);
};

// Ciphertext editor: up to 24480 digits.
class EditShifr2 : public tireon::FilteredPlainTextEdit
{
    Q_OBJECT
public:
    static constexpr int kLimit = 24480;
    explicit EditShifr2(QWidget *parent = nullptr);
};

// Chaining vector editor: up to 240 digits.
class EditScepka : public tireon::FilteredPlainTextEdit
{
    Q_OBJECT
public:
    static constexpr int kLimit = 240;
    explicit EditScepka(QWidget *parent = nullptr);
};

// Source text editor. In binary view (binaryMode) it follows the digit rules with
// a limit of 24464 digits; otherwise any character may be typed up to 1529
// characters.
class EditIsxod : public tireon::FilteredPlainTextEdit
{
    Q_OBJECT
public:
    static constexpr int kBinaryLimit = 24464;
    static constexpr int kTextLimit = 1529;
    explicit EditIsxod(QWidget *parent = nullptr);

    bool binaryMode = false;

protected:
    bool keyPasses(const QKeyEvent *event, int length) const override;
};

namespace tireon {

// Whether a key event may reach a binary editor whose text has `length`
// characters and whose limit is `limit`. May shorten the system clipboard
// (Ctrl+V near the limit).
bool binaryKeyPasses(const QKeyEvent *event, int length, int limit);

// The same for the source editor outside binary view.
bool textKeyPasses(const QKeyEvent *event, int length, int limit);

} // namespace tireon
