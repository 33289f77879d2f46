#pragma once

// A plain transcription of the two criteria, character by character, kept
// beside the fast code so the two can be compared on many inputs.

#include <QString>
#include <QVector>

#include <vector>

namespace reference {

struct Balance
{
    qint64 n = 0, zeros = 0, ones = 0;
    double lower = 0, upper = 0;
    bool holds = false;
    QString zerosItem, onesItem;
};

struct Scatter
{
    bool done = false;
    int k = 0;
    qint64 side = 0, pixels = 0, words = 0, surplus = 0;
    qint64 white = 0, black = 0;
    double measure = 0;
    QString label;
    std::vector<quint32> image; // side * side ARGB pixels, row by row
};

// The value of one character: the one-character string read as a decimal integer.
int value(QChar c);

Balance balance(const QString &text);
Scatter scatter(const QString &text);

// Progress steps the text of a criterion asks for, counted by walking the positions.
int balanceSteps(qint64 n);
int scatterSteps(qint64 n, int k);

// "0"/"1" text of bytes, each most significant bit first.
QString bitText(const QByteArray &bytes);

} // namespace reference
