#pragma once

#include <QCoreApplication>
#include <QString>

// Texts of the configuration key that the window shows, written once.
namespace tireon::config::texts {

// A segment's editor shows this word when no irreducible polynomial was found. A key file stores it as
// keyfile::reducibleWord() whatever the language; storedPolynomial() and shownPolynomial() convert.
inline QString reducible()
{
    return QCoreApplication::translate("ConfigTexts", "Приводим!");
}
inline QString balancePrefix()
{
    return QCoreApplication::translate("ConfigTexts", "Балансировка: ");
}
inline QString balanced()
{
    return QCoreApplication::translate("ConfigTexts", "Балансировка: 0");
}
inline QString balanceHint()
{
    return QCoreApplication::translate("ConfigTexts", "Сумма длин сегментов минус 240; шифровать можно только при 0.");
}
inline QString roundTitle(int oneBasedRound)
{
    return QCoreApplication::translate("ConfigTexts", "Раунд %1").arg(oneBasedRound);
}
inline QString segmentationCaption()
{
    return QCoreApplication::translate("ConfigTexts", "Сегментация блока:");
}
inline QString generateButton()
{
    return QCoreApplication::translate("ConfigTexts", "Сгенерировать");
}
inline QString segmentationRange()
{
    return QCoreApplication::translate("ConfigTexts",
                                       "Диапазон генерации сегментации блока текущего раунда. Мин: 1, Макс: 240");
}

// The window's confirmation of a key file operation, naming the file.
inline QString keySaved(const QString &path)
{
    return QCoreApplication::translate("ConfigTexts", "Ключ сохранён в файл %1").arg(path);
}
inline QString keyLoaded(const QString &path)
{
    return QCoreApplication::translate("ConfigTexts", "Ключ загружен из файла %1").arg(path);
}

// The message line after a change of a key that was loaded from or saved to a file: the key differs from
// the file now, or (after undo) is that of the file again.
inline QString keyDiffersFromFile(const QString &path)
{
    return QCoreApplication::translate("ConfigTexts", "Ключ изменён и отличается от файла %1").arg(path);
}
inline QString keyMatchesFile(const QString &path)
{
    return QCoreApplication::translate("ConfigTexts", "Ключ совпадает с файлом %1").arg(path);
}

} // namespace tireon::config::texts
