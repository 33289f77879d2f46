#pragma once

// Which views of a window scroll sideways: each page of its tool boxes, tab
// widgets and stacked widgets is put in front in turn, and every scroll area
// then shown must hold its contents without a horizontal scroll bar.
#include <QCoreApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStringList>
#include <QTabWidget>
#include <QToolBox>

#include <functional>

namespace tireon::test {

// Lets the posted resizes and layout requests run, including the ones the
// first of them cause.
inline void settleLayouts()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// One line for every shown scroll area that needs a horizontal scroll bar, with
// the page in front when it did: "page_10 with stackedWidget_2 page_7 in
// front: 44 px too wide". Every page in front before stays in front after.
inline QStringList sidewaysScrolling(QWidget *window)
{
    QStringList found;
    const auto look = [&](const QString &front) {
        settleLayouts();
        for (QScrollArea *area : window->findChildren<QScrollArea *>()) {
            const QScrollBar *bar = area->horizontalScrollBar();
            if (area->isVisible() && bar->isVisible() && bar->maximum() > 0)
                found << QStringLiteral("%1 with %2 in front: %3 px too wide")
                             .arg(area->widget() ? area->widget()->objectName() : QString(), front)
                             .arg(bar->maximum());
        }
    };
    const auto eachPage = [&](QWidget *owner, int count, int current, const std::function<QWidget *(int)> &page,
                              const std::function<void(int)> &bringToFront) {
        for (int i = 0; i < count; ++i) {
            bringToFront(i);
            const QString name = page(i)->objectName();
            look(owner->objectName() + QLatin1Char(' ') + (name.isEmpty() ? QString::number(i) : name));
        }
        bringToFront(current);
    };
    look(QStringLiteral("the start pages"));
    for (QToolBox *box : window->findChildren<QToolBox *>())
        eachPage(
            box, box->count(), box->currentIndex(), [box](int i) { return box->widget(i); },
            [box](int i) { box->setCurrentIndex(i); });
    for (QTabWidget *tabs : window->findChildren<QTabWidget *>())
        eachPage(
            tabs, tabs->count(), tabs->currentIndex(), [tabs](int i) { return tabs->widget(i); },
            [tabs](int i) { tabs->setCurrentIndex(i); });
    for (QStackedWidget *stack : window->findChildren<QStackedWidget *>()) {
        if (qobject_cast<QTabWidget *>(stack->parentWidget())) // turned through its tab widget above
            continue;
        eachPage(
            stack, stack->count(), stack->currentIndex(), [stack](int i) { return stack->widget(i); },
            [stack](int i) { stack->setCurrentIndex(i); });
    }
    settleLayouts();
    return found;
}

} // namespace tireon::test
