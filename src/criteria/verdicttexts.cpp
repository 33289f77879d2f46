// Every text the criteria put on screen, in one place.
#include "criteria/balance.h"
#include "criteria/scatter.h"
#include "criteria/streamjudge.h"

#include <QCoreApplication>

namespace tireon::criteria {

namespace {

QString centered(const QString &body)
{
    return QStringLiteral("<html><head/><body><p align='center'>") + body + QStringLiteral("</p></body></html>");
}

QString balanceItem(QChar digit, double lower, qint64 count, double upper)
{
    // Bounds are rounded to whole numbers; the count is a whole number, written out in full at any size.
    return QString(digit) + QLatin1Char(':') + QString::number(lower, 'f', 0) + QLatin1Char('<') +
           QString::number(count) + QLatin1Char('<') + QString::number(upper, 'f', 0);
}

} // namespace

QString BalanceResult::labelHtml() const
{
    return centered(valueHtml());
}

QString BalanceResult::valueHtml() const
{
    return holds ? QStringLiteral("<span style=' color:#00f400;'>+</span>")
                 : QStringLiteral("<span style=' color:#ec0000;'>-</span>");
}

QString BalanceResult::zerosItem() const
{
    return balanceItem(QLatin1Char('0'), lower, zeros, upper);
}

QString BalanceResult::onesItem() const
{
    return balanceItem(QLatin1Char('1'), lower, ones, upper);
}

QString ScatterResult::labelHtml() const
{
    return centered(valueHtml());
}

QString ScatterResult::valueHtml() const
{
    return QString::number(measure, 'f', 2) + QLatin1Char('%');
}

QString ScatterResult::widthItem() const
{
    return QStringLiteral("XY: ") + QString::number(geometry.k);
}

QString ScatterResult::surplusItem() const
{
    return QCoreApplication::translate("Criteria", "Лишние: %1").arg(geometry.surplus);
}

QString streamStatusText(StreamStatus status)
{
    switch (status) {
    case StreamStatus::ReadError:
        return QCoreApplication::translate("Criteria", "Ошибка чтения!");
    case StreamStatus::Aborted:
        return QCoreApplication::translate("Criteria", "Прервано!");
    case StreamStatus::Completed:
        break;
    }
    return QString();
}

} // namespace tireon::criteria
