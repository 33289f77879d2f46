#pragma once

#include <QString>

// Texts of the configuration key that the window shows, written once.
namespace tireon::config::texts {

inline QString reducible()
{
    return QStringLiteral("Приводим!");
}
inline QString balancePrefix()
{
    return QStringLiteral("Балансировка: ");
}
inline QString balanced()
{
    return QStringLiteral("Балансировка: 0");
}
inline QString roundTitle(int oneBasedRound)
{
    return QStringLiteral("Раунд ") + QString::number(oneBasedRound);
}
inline QString segmentationCaption()
{
    return QStringLiteral("Сегментация блока:");
}
inline QString generateButton()
{
    return QStringLiteral("Сгенерировать");
}
inline QString segmentationRange()
{
    return QStringLiteral("Диапазон генерации сегментации блока текущего раунда. Мин: 1, Макс: 240");
}

} // namespace tireon::config::texts
