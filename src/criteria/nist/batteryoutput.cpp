#include "criteria/nist/batteryoutput.h"

#include <QString>

#include <algorithm>
#include <cmath>

namespace nist {

namespace {

QString number(double value)
{
    return QString::number(value, 'g', 17);
}

QString jsonValue(const std::optional<double> &value)
{
    // JSON has no NaN or infinity; a value the battery could not compute prints as not applicable.
    return value && std::isfinite(*value) ? number(*value) : QStringLiteral("null");
}

// Written by hand, since QJsonObject sorts its keys and the tests keep their order.
QString jsonTests(const BatteryResult &result)
{
    QString text = QStringLiteral("{");
    for (std::size_t t = 0; t < result.tests.size(); ++t) {
        const TestResult &test = result.tests[t];
        text += (t ? QStringLiteral(", \"") : QStringLiteral("\"")) + QLatin1String(testName(test.test)) +
                QStringLiteral("\": {\"p_values\": [");
        for (std::size_t s = 0; s < test.pValues.size(); ++s) {
            text += s ? QStringLiteral(", [") : QStringLiteral("[");
            for (std::size_t i = 0; i < test.pValues[s].size(); ++i)
                text += (i ? QStringLiteral(", ") : QString()) + jsonValue(test.pValues[s][i]);
            text += QLatin1Char(']');
        }
        text += QStringLiteral("], \"proportions\": [");
        for (std::size_t i = 0; i < test.proportions.size(); ++i)
            text += (i ? QStringLiteral(", ") : QString()) + jsonValue(test.proportions[i]);
        text += QStringLiteral("], \"uniformity\": [");
        for (std::size_t i = 0; i < test.uniformity.size(); ++i)
            text += (i ? QStringLiteral(", ") : QString()) + jsonValue(test.uniformity[i]);
        text += QStringLiteral("]}");
    }
    return text + QLatin1Char('}');
}

QString jsonHead(const BatteryResult &result)
{
    return QStringLiteral("{\"length\": %1, \"streams\": %2, \"alpha\": %3, ")
        .arg(static_cast<qulonglong>(result.length))
        .arg(static_cast<qulonglong>(result.streams))
        .arg(number(result.parameters.alpha));
}

// Entry i of a per-sub-test list, empty when absent or not computed.
QString csvValue(const std::vector<std::optional<double>> &values, std::size_t i)
{
    return i < values.size() && values[i] && std::isfinite(*values[i]) ? number(*values[i]) : QString();
}

// A field quoted when it holds a comma or a quote (sub-test names such as "x=-4" hold neither today).
QString csvField(const QString &text)
{
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

void csvRows(const QString &dataSet, const BatteryResult &result, QString &text)
{
    for (const TestResult &test : result.tests) {
        for (std::size_t i = 0; i < test.subTestNames.size(); ++i) {
            const std::size_t applicable = i < test.applicableStreams.size() ? test.applicableStreams[i] : 0;
            QString low, high;
            if (applicable > 0) {
                const auto range = BatteryResult::proportionRange(result.parameters.alpha, applicable);
                low = number(range.first);
                high = number(range.second);
            }
            const bool passed = i < test.passed.size() && test.passed[i];
            const QLatin1String verdict(applicable == 0 ? "n/a" : passed ? "pass" : "fail");
            text += csvField(dataSet) + QLatin1Char(',') + QLatin1String(testName(test.test)) + QLatin1Char(',') +
                    csvField(QString::fromStdString(test.subTestNames[i])) + QLatin1Char(',') +
                    csvValue(test.proportions, i) + QLatin1Char(',') + low + QLatin1Char(',') + high +
                    QLatin1Char(',') + csvValue(test.uniformity, i) + QLatin1Char(',') + verdict + QLatin1Char('\n');
        }
    }
}

const QLatin1String kCsvHeader("dataset,test,subtest,proportion,range_low,range_high,uniformity,verdict\n");

} // namespace

QByteArray batteryJson(const BatteryResult &result)
{
    return (jsonHead(result) + QStringLiteral("\"tests\": ") + jsonTests(result) + QStringLiteral("}\n")).toUtf8();
}

QByteArray dataSetsJson(const DataSetResults &results)
{
    if (results.size() == 1)
        return (jsonHead(results.front().second) + QStringLiteral("\"dataset\": \"") +
                dataSetName(results.front().first) + QStringLiteral("\", \"tests\": ") +
                jsonTests(results.front().second) + QStringLiteral("}\n"))
            .toUtf8();
    QString text = jsonHead(results.front().second) + QStringLiteral("\"datasets\": {");
    for (std::size_t i = 0; i < results.size(); ++i)
        text += (i ? QStringLiteral(", \"") : QStringLiteral("\"")) + QLatin1String(dataSetName(results[i].first)) +
                QStringLiteral("\": {\"tests\": ") + jsonTests(results[i].second) + QLatin1Char('}');
    return (text + QStringLiteral("}}\n")).toUtf8();
}

QByteArray batteryCsv(const BatteryResult &result)
{
    QString text = kCsvHeader;
    csvRows(QString(), result, text);
    return text.toUtf8();
}

QByteArray dataSetsCsv(const DataSetResults &results)
{
    QString text = kCsvHeader;
    for (const auto &[set, result] : results)
        csvRows(QLatin1String(dataSetName(set)), result, text);
    return text.toUtf8();
}

const char *testAbbreviation(Test test)
{
    static const char *const abbreviations[kTestCount] = {"Freq", "BlkF", "CuSm", "Runs", "LRun", "Rank", "FFT", "NOTm",
                                                          "OTm",  "Univ", "ApEn", "RExc", "RExV", "Ser",  "LinC"};
    return abbreviations[static_cast<int>(test)];
}

BatteryTally tally(const BatteryResult &result)
{
    BatteryTally counts;
    for (const TestResult &test : result.tests) {
        const DataSetCell cell = dataSetCell(test);
        counts.applicableTests += cell.proportion.has_value();
        counts.passedTests += cell.proportion && !cell.failed;
        for (std::size_t i = 0; i < test.proportions.size(); ++i) {
            counts.applicableSubTests += test.proportions[i].has_value();
            counts.passedSubTests += test.proportions[i] && i < test.passed.size() && test.passed[i];
        }
    }
    return counts;
}

std::array<int, 10> pValueBins(const TestResult &test, std::size_t subTest)
{
    std::array<int, 10> bins{};
    for (const auto &stream : test.pValues)
        if (subTest < stream.size() && stream[subTest])
            bins[static_cast<std::size_t>(std::min(9, static_cast<int>(*stream[subTest] * 10)))]++;
    return bins;
}

} // namespace nist
