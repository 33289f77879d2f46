/*
 * Judges a text by two criteria, reading each character through value. balance counts zeros and
 * ones and tests both against bounds around half the length; scatter plots neighbouring groups of
 * k digits as points in a square image and measures how much of it they fill. The step counters
 * need only the length, and scatterSteps also needs a k above zero, because it divides by it.
 */
#include "referencecriteria.h"

#include <cmath>

namespace reference {

// toInt returns 0 when the string is not a number, so letters, blanks and signs count as zeros.
int value(QChar c)
{
    return QString(c).toInt();
}

Balance balance(const QString &text)
{
    Balance b;
    b.n = text.size();
    for (QChar c : text)
        if (value(c) == 0)
            ++b.zeros;
    b.ones = b.n - b.zeros;
    b.lower = (b.n - 2.58 * std::sqrt(double(b.n))) * 0.5;
    b.upper = (b.n + 2.58 * std::sqrt(double(b.n))) * 0.5;
    b.holds = b.lower < b.zeros && b.zeros < b.upper && b.lower < b.ones && b.ones < b.upper;
    b.zerosItem = "0:" + QString::number(b.lower, 'f', 0) + "<" + QString::number(double(b.zeros)) + "<" +
                  QString::number(b.upper, 'f', 0);
    b.onesItem = "1:" + QString::number(b.lower, 'f', 0) + "<" + QString::number(double(b.ones)) + "<" +
                 QString::number(b.upper, 'f', 0);
    return b;
}

Scatter scatter(const QString &text)
{
    Scatter s;
    const qint64 n = text.size();
    if (n < 2)
        return s;
    // Finds the smallest k whose 4^k pixels can hold all the words. For n = 960, k = 3 offers 64
    // pixels for 320 words and k = 4 offers 256 for 240, so k is 4.
    int k = 1;
    for (; k <= 15; ++k) {
        const qint64 words = qint64(std::floor(double(n) / k + 0.5));
        if ((qint64(1) << k) * (qint64(1) << k) >= words)
            break;
    }
    if (k > 15)
        return s;
    s.done = true;
    s.k = k;
    s.side = qint64(1) << k;
    s.pixels = s.side * s.side;
    s.words = qint64(std::floor(double(n) / k + 0.5));
    s.surplus = s.pixels - s.words;
    s.image.assign(std::size_t(s.pixels), 0u);

    std::vector<int> values(static_cast<std::size_t>(n));
    for (qint64 i = 0; i < n; ++i)
        values[std::size_t(i)] = value(text[int(i)]);
    // The y digits of one point are the x digits of the next, and the modulo wraps reads past the
    // end to the start.
    for (qint64 p = 0; p < n; p += k) {
        qint64 x = 0, y = 0;
        for (int t = 0; t < k; ++t) {
            x += values[std::size_t((p + t) % n)] * (qint64(1) << (k - 1 - t));
            y += values[std::size_t((p + k + t) % n)] * (qint64(1) << (k - 1 - t));
        }
        // Digits above 1 can push a coordinate outside the image: 99 with k = 2 gives 27 where the
        // side is 4.
        if (x < s.side && y < s.side)
            s.image[std::size_t(y * s.side + x)] = 0xFF000000u;
    }
    for (quint32 pixel : s.image)
        if (pixel == 0)
            ++s.white;
    s.black = s.pixels - s.white;
    // The denominator equals words, because white plus black is pixels and surplus is pixels minus
    // words.
    s.measure = double(s.black) / double((s.white - s.surplus) + s.black) * 100;
    s.label = "<html><head/><body><p align='center'>" + QString::number(s.measure, 'f', 2) + "%</p></body></html>";
    return s;
}

int balanceSteps(qint64 n)
{
    const qint64 step = std::max<qint64>(1, n / 100);
    int steps = 0;
    for (qint64 i = 0; i < n; ++i)
        if (i % step == 0)
            ++steps;
    return steps;
}

int scatterSteps(qint64 n, int k)
{
    const qint64 step = std::max<qint64>(1, (n / k) / 100);
    int steps = 0;
    for (qint64 p = 0; p + 2 * k <= n; p += k)
        if (p % step == 0)
            ++steps;
    return steps;
}

QString bitText(const QByteArray &bytes)
{
    QString text;
    text.reserve(bytes.size() * 8);
    for (char byte : bytes)
        for (int b = 7; b >= 0; --b)
            text += (uchar(byte) >> b) & 1 ? QLatin1Char('1') : QLatin1Char('0');
    return text;
}

} // namespace reference
