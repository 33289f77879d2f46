#include "cli/nisttext.h"

#include "cli/cli.h"
#include "criteria/nist/batteryoutput.h"
#include "criteria/nist/datasets.h"

#include <QStringList>
#include <QTextStream>

#include <cmath>

namespace tireon::cli {

namespace {

// The data-set table's widths: a data set's name (the longest has 22 letters), then per test a space and
// four places, so that a row takes 97 columns.
constexpr int kDataSetWidth = 22;
constexpr int kCellWidth = 4;
constexpr int kTableWidth = 100;

} // namespace

// One line per test and sub-test: the P-values in ten bins, the uniformity P-value, passing/applicable
// streams, and * where the sub-test failed.
QString nistReport(const nist::BatteryResult &result, double alpha)
{
    QString text;
    QTextStream out(&text);
    const auto range = nist::BatteryResult::proportionRange(alpha, result.streams);
    out << Cli::tr("Streams: %1 of %2 bits, alpha %3").arg(result.streams).arg(result.length).arg(alpha) << '\n'
        << Cli::tr("Proportion passing must lie in %1 .. %2 for %3 streams (fewer when a test does not apply to all)")
               .arg(QString::number(range.first, 'f', 4), QString::number(range.second, 'f', 4))
               .arg(result.streams)
        << "\n\n";
    out << Cli::tr(" C1  C2  C3  C4  C5  C6  C7  C8  C9 C10  P-VALUE   PROPORTION  TEST") << '\n';
    for (const nist::TestResult &test : result.tests) {
        for (std::size_t i = 0; i < test.subTestNames.size(); ++i) {
            std::size_t passing = 0;
            for (const auto &stream : test.pValues)
                passing += i < stream.size() && stream[i] && *stream[i] >= alpha;
            for (const int count : nist::pValueBins(test, i))
                out << qSetFieldWidth(3) << count << qSetFieldWidth(0) << ' ';
            const std::optional<double> uniformity = i < test.uniformity.size() ? test.uniformity[i] : std::nullopt;
            out << (uniformity ? QString::number(*uniformity, 'f', 6) : QStringLiteral("    ----"));
            const std::size_t applicable = i < test.applicableStreams.size() ? test.applicableStreams[i] : 0;
            const bool passed = i < test.passed.size() && test.passed[i];
            const QString proportion =
                applicable ? QStringLiteral("%1/%2").arg(passing).arg(applicable) : QStringLiteral("----");
            out << (passed || !applicable ? QStringLiteral("  ") : QStringLiteral(" *")) << qSetFieldWidth(11)
                << Qt::left << proportion << qSetFieldWidth(0) << Qt::right << "  " << nist::testName(test.test);
            if (test.subTestNames.size() > 1 || !test.subTestNames[i].empty())
                out << ' ' << QString::fromStdString(test.subTestNames[i]);
            out << '\n';
        }
    }
    // A test passes as in the data-set table; it applies when a sub-test applies to some stream.
    const nist::BatteryTally counts = nist::tally(result);
    out << '\n'
        << Cli::tr("Passed: %1 of %2 applicable tests (%3 of %4 sub-tests)")
               .arg(counts.passedTests)
               .arg(counts.applicableTests)
               .arg(counts.passedSubTests)
               .arg(counts.applicableSubTests)
        << '\n';
    out.flush();
    return text;
}

// Per data set a row, per test the per cent of streams passing (averaged over its sub-tests) and * for a
// failed test, then the legend of the short names.
QString nistTable(const nist::DataSetResults &results, double alpha)
{
    QString text;
    QTextStream out(&text);
    const nist::BatteryResult &first = results.front().second;
    const auto range = nist::BatteryResult::proportionRange(alpha, first.streams);
    out << Cli::tr("Streams: %1 of %2 bits per data set, alpha %3").arg(first.streams).arg(first.length).arg(alpha)
        << '\n'
        << Cli::tr("Per cent of streams passing; a sub-test fails outside %1 .. %2; * marks a failed test")
               .arg(QString::number(range.first, 'f', 4), QString::number(range.second, 'f', 4))
        << "\n\n";
    out << Cli::tr("DATA SET").leftJustified(kDataSetWidth);
    for (int t = 0; t < nist::kTestCount; ++t)
        out << ' '
            << QString::fromLatin1(nist::testAbbreviation(static_cast<nist::Test>(t))).rightJustified(kCellWidth);
    out << '\n';
    for (const auto &[set, result] : results) {
        QString row = QString::fromLatin1(nist::dataSetName(set)).leftJustified(kDataSetWidth);
        for (int t = 0; t < nist::kTestCount; ++t) {
            const nist::DataSetCell cell = nist::dataSetCell(result.tests[static_cast<std::size_t>(t)]);
            const QString value =
                cell.proportion ? QString::number(std::lround(*cell.proportion * 100)) : QStringLiteral("--");
            row += QLatin1Char(' ') + value.rightJustified(kCellWidth - 1) +
                   (cell.failed ? QLatin1Char('*') : QLatin1Char(' '));
        }
        out << row.trimmed() << '\n';
    }
    // The legend of the names shortened: "Freq = Frequency", ... in lines of at most kTableWidth columns.
    QStringList entries;
    for (int t = 0; t < nist::kTestCount; ++t)
        if (const QLatin1String name(nist::testName(static_cast<nist::Test>(t))),
            abbreviation(nist::testAbbreviation(static_cast<nist::Test>(t)));
            name != abbreviation)
            entries << QStringLiteral("%1 = %2").arg(abbreviation, name);
    out << '\n';
    QString line = Cli::tr("Tests:");
    for (int i = 0; i < entries.size(); ++i) {
        const QString entry = entries[i] + (i + 1 < entries.size() ? QStringLiteral(",") : QString());
        if (line.size() + 1 + entry.size() > kTableWidth) {
            out << line << '\n';
            line = QStringLiteral("  ");
        } else {
            line += QLatin1Char(' ');
        }
        line += entry;
    }
    out << line << '\n';
    out.flush();
    return text;
}

} // namespace tireon::cli
