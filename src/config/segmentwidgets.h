#pragma once

#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

class MainWindow;
class QKeyEvent;

// The editing widgets of a round page. Each reaches the main window through
// mainWindow, which the page builders set only after the widget's first value
// or text, so that setting it does not call back; while it is null the widget's
// slot does nothing.

namespace tireon::config {

// What the four widgets share: the window they report to and the rule above.
// It adds no meta-object, so each widget's follows its Qt base class directly.
template <class Base> class RoundPageWidget : public Base
{
public:
    explicit RoundPageWidget(QWidget *parent) : Base(parent) {}
    MainWindow *mainWindow = nullptr;

protected:
    // Runs report(*mainWindow) once the window is set.
    template <class Report> void reportToWindow(Report report) const
    {
        if (mainWindow)
            report(*mainWindow);
    }
};

} // namespace tireon::config

// Segment count of the round: a new value rebuilds the page.
class ComboSegment : public tireon::config::RoundPageWidget<QSpinBox>
{
    Q_OBJECT
public:
    explicit ComboSegment(QWidget *parent = nullptr);

private slots:
    void redacktirovanieSegmentov(int value);
};

// Length of one segment: a new value regenerates the round's polynomials.
class SpinSegment : public tireon::config::RoundPageWidget<QSpinBox>
{
    Q_OBJECT
public:
    explicit SpinSegment(QWidget *parent = nullptr);
    // The width that shows every value of the box's range whole, in its font.
    int wholeValueWidth() const;

private slots:
    void redacktirovanieSegmentov(int value);
};

// Polynomial text of one segment; only the digits 0 and 1 can be typed or
// pasted. Its tool tip holds the whole text, which the field may be too narrow to show.
class SpinSegmentN : public tireon::config::RoundPageWidget<QLineEdit>
{
    Q_OBJECT
public:
    explicit SpinSegmentN(QWidget *parent = nullptr);

private slots:
    void redacktirovanieSegmentov(QString text);
    void keyPressEvent(QKeyEvent *event) override;
};

// "Сгенерировать" of a round page: a random segmentation of the current round.
class KnopkaGenaZ : public tireon::config::RoundPageWidget<QPushButton>
{
    Q_OBJECT
public:
    explicit KnopkaGenaZ(QWidget *parent = nullptr);

private slots:
    void Generate(bool checked);
};
