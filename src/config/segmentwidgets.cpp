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

void SpinSegment::redacktirovanieSegmentov(int)
{
    reportToWindow([](MainWindow &window) { window.updateZameny(); });
}

SpinSegmentN::SpinSegmentN(QWidget *parent) : RoundPageWidget(parent)
{
    connect(this, &QLineEdit::textChanged, this, &SpinSegmentN::redacktirovanieSegmentov);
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
