#pragma once

// The texts of the text workbench, written once.

#include <QCoreApplication>
#include <QString>

namespace tireon::workbench::texts {

// The binary source must be a whole number of characters of `bits` bits.
inline QString lengthNotMultiple(int bits)
{
    return QCoreApplication::translate("Workbench",
                                       "Внимание! Текст должен быть кратен %1. Добавляйте или убирайте знаки до "
                                       "тех пор, пока текст не станет кратным %1.")
        .arg(bits);
}

inline QString ciphertextNotMultiple()
{
    return lengthNotMultiple(240);
}

// A decryption whose result cannot be an encrypted text.
inline QString notValidText()
{
    return QCoreApplication::translate("Workbench",
                                       "Результат не является допустимым текстом (неверный ключ или настройка "
                                       "сцепки?)");
}

inline QString bitCount(int bits)
{
    return QCoreApplication::translate("Workbench", "(%1 бит)").arg(bits);
}

} // namespace tireon::workbench::texts
