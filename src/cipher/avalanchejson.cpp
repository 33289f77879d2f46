/*
 * Turns a Report into a JSON object: the flip counts become an array of rows, the lists of means
 * go through numbers(), and single figures are stored directly. The position of the largest
 * deviation is left out, as are the weakest bits and the mean over the key bits.
 */
#include "cipher/avalanche.h"

#include <QJsonArray>

namespace tireon::avalanche {

namespace {

QJsonArray numbers(const std::vector<double> &values)
{
    QJsonArray array;
    for (const double value : values)
        array.append(value);
    return array;
}

} // namespace

QJsonObject toJson(const Report &report)
{
    QJsonArray flips;
    for (const auto &row : report.flips) {
        QJsonArray entries;
        // The cast picks one of QJsonValue's number constructors, none of which takes an unsigned
        // 32-bit value; qint64 holds every such count.
        for (const std::uint32_t count : row)
            entries.append(static_cast<qint64>(count));
        flips.append(entries);
    }
    return QJsonObject{
        {QStringLiteral("rounds"), report.rounds},
        {QStringLiteral("samples"), report.samples},
        {QStringLiteral("flips"), flips},
        {QStringLiteral("per_input_bit"),
         numbers(std::vector<double>(report.perInputBit.begin(), report.perInputBit.end()))},
        {QStringLiteral("mean_flipped"), report.meanFlipped},
        {QStringLiteral("sac_max_deviation"), report.sacMaxDeviation},
        {QStringLiteral("per_round"), numbers(report.perRound)},
        {QStringLiteral("key_samples"), report.keySamples},
        {QStringLiteral("key_flips"), numbers(report.keyFlips)},
    };
}

} // namespace tireon::avalanche
