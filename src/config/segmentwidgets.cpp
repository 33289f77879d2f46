#include "config/segmentwidgets.h"

#include "app/filterededitors.h"
#include "app/mainwindow.h"

#include <QKeyEvent>

#include <limits>

ComboSegment::ComboSegment(QWidget *parent) : RoundPageWidget(parent)
{
    connect(this, qOverload<int>(&QSpinBox::valueChanged), this, &ComboSegment::redacktirovanieSegmentov);
}

void ComboSegment::redacktirovanieSegmentov(int)
{
    reportToWindow([this](MainWindow &window) { window.updatePage(value()); });
}

SpinSegment::SpinSegment(QWidget *parent) : RoundPageWidget(parent)
{
    connect(this, qOverload<int>(&QSpinBox::valueChanged), this, &SpinSegment::redacktirovanieSegmentov);
}

int SpinSegment::wholeValueWidth() const
{
    return minimumSizeHint().width();
}

void SpinSegment::redacktirovanieSegmentov(int)
{
    reportToWindow([](MainWindow &window) { window.updateZameny(); });
}

namespace {

// Digits in lines of this many, so that a polynomial of 240 digits fits a tool tip on a small screen.
constexpr int kToolTipDigitsPerLine = 60;

QString toolTipOfDigits(const QString &text)
{
    QString tip;
    for (int i = 0; i < text.size(); i += kToolTipDigitsPerLine) {
        if (i)
            tip += QLatin1Char('\n');
        tip += text.mid(i, kToolTipDigitsPerLine);
    }
    return tip;
}

} // namespace

SpinSegmentN::SpinSegmentN(QWidget *parent) : RoundPageWidget(parent)
{
    connect(this, &QLineEdit::textChanged, this, &SpinSegmentN::redacktirovanieSegmentov);
    connect(this, &QLineEdit::textChanged, this, [this](const QString &text) { setToolTip(toolTipOfDigits(text)); });
}

void SpinSegmentN::redacktirovanieSegmentov(QString)
{
    reportToWindow([](MainWindow &window) { window.updateNomer(); });
}

// The same digit rules as the temporary key's editor, without a length limit.
void SpinSegmentN::keyPressEvent(QKeyEvent *event)
{
    if (tireon::binaryKeyPasses(event, 0, std::numeric_limits<int>::max()))
        QLineEdit::keyPressEvent(event);
}

KnopkaGenaZ::KnopkaGenaZ(QWidget *parent) : RoundPageWidget(parent)
{
    connect(this, &QPushButton::clicked, this, &KnopkaGenaZ::Generate);
}

void KnopkaGenaZ::Generate(bool)
{
    reportToWindow([](MainWindow &window) { window.ZamenaSegmentGen(window.currentSegmentCountBoxValue()); });
}
