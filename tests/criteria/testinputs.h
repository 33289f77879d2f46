#pragma once

// Inputs shared by the criteria tests.

#include "seededsource.h"

#include <QByteArray>
#include <QRandomGenerator>
#include <QString>

#include <cstdlib>

namespace testinputs {

using tireon::testing::iterations;

inline QString repeated(const QString &piece, int times)
{
    return piece.repeated(times);
}

inline QString randomBits(QRandomGenerator &rng, int n)
{
    QString text(n, QLatin1Char('0'));
    for (int i = 0; i < n; ++i)
        if (rng.generate() & 1)
            text[i] = QLatin1Char('1');
    return text;
}

// Mostly "0"/"1" with now and then another digit, a letter, a blank or a
// character from another script, so every value class appears.
inline QString randomDigitText(QRandomGenerator &rng, int n)
{
    static const char16_t others[] = {u'2', u'3', u'5', u'9', u'a', u' ', u'-', u'+', u'.', 0x0661, 0xFF11, 0x0416};
    QString text = randomBits(rng, n);
    const int changes = n / 16 + 1;
    for (int c = 0; c < changes && n > 0; ++c)
        text[int(rng.bounded(n))] = QChar(others[rng.bounded(int(sizeof others / sizeof others[0]))]);
    return text;
}

inline QByteArray randomBytes(QRandomGenerator &rng, int n)
{
    QByteArray bytes(n, '\0');
    for (int i = 0; i < n; ++i)
        bytes[i] = char(rng.generate() & 0xFF);
    return bytes;
}

} // namespace testinputs
