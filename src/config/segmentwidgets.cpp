#include "config/segmentwidgets.h"

#include "app/filterededitors.h"
#include "app/mainwindow.h"

#include <QKeyEvent>

#include <limits>

ComboSegment::ComboSegment(QWidget *parent) : QSpinBox(parent)
{
    connect(this, qOverload<int>(&QSpinBox::valueChanged), this, &ComboSegment::redacktirovanieSegmentov);
}

void ComboSegment::redacktirovanieSegmentov(int)
{
    if (mainWindow)
        mainWindow->updatePage(value());
}

SpinSegment::SpinSegment(QWidget *parent) : QSpinBox(parent)
{
    connect(this, qOverload<int>(&QSpinBox::valueChanged), this, &SpinSegment::redacktirovanieSegmentov);
}

void SpinSegment::redacktirovanieSegmentov(int)
{
    if (mainWindow)
        mainWindow->updateZameny();
}

SpinSegmentN::SpinSegmentN(QWidget *parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::textChanged, this, &SpinSegmentN::redacktirovanieSegmentov);
}

void SpinSegmentN::redacktirovanieSegmentov(QString)
{
    if (mainWindow)
        mainWindow->updateNomer();
}

// The same digit rules as the temporary key's editor, without a length limit.
void SpinSegmentN::keyPressEvent(QKeyEvent *event)
{
    if (tireon::binaryKeyPasses(event, 0, std::numeric_limits<int>::max()))
        QLineEdit::keyPressEvent(event);
}

KnopkaGenaZ::KnopkaGenaZ(QWidget *parent) : QPushButton(parent)
{
    connect(this, &QPushButton::clicked, this, &KnopkaGenaZ::Generate);
}

void KnopkaGenaZ::Generate(bool)
{
    if (mainWindow)
        mainWindow->ZamenaSegmentGen(mainWindow->currentSegmentCountBoxValue());
}
