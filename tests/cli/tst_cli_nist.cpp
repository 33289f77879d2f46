// tireon-cli nist as a user runs it: its refusals and read errors (exit status and message), the same bits
// reaching it as a file, through standard input and as digit text, its JSON against the battery run on the
// same streams in this process, and the data sets of a key against the core's.
#include "clirun.h"
#include "config/keyfile.h"
#include "config/wholekey.h"
#include "criteria/nist/battery.h"
#include "criteria/nist/datasets.h"
#include "language/language.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <csignal>
#include <random>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace clirun;

namespace {

// n bits per stream, deliberately not a multiple of 8, so every stream but the first starts inside a byte.
constexpr std::size_t kLength = 20003;
constexpr std::size_t kStreams = 3;

QByteArray randomBytes(int count, std::uint64_t seed)
{
    std::mt19937_64 rng(seed);
    QByteArray bytes;
    for (int i = 0; i < count; ++i)
        bytes.append(static_cast<char>(rng() & 0xff));
    return bytes;
}

// The bits of `bytes` as digit text with blanks, letters and line breaks between them.
QByteArray digitText(const QByteArray &bytes)
{
    QByteArray text;
    for (int i = 0; i < bytes.size(); ++i) {
        for (int b = 7; b >= 0; --b)
            text += (static_cast<unsigned char>(bytes[i]) >> b) & 1u ? '1' : '0';
        text += i % 3 == 0 ? " x\n" : "\t";
    }
    return text;
}

nist::StreamBits streamOf(const QByteArray &bytes, std::size_t index, std::size_t n)
{
    nist::StreamBits bits((n + 63) / 64, 0);
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t at = index * n + i;
        if ((static_cast<unsigned char>(bytes[static_cast<int>(at / 8)]) >> (7 - at % 8)) & 1u)
            bits[i / 64] |= std::uint64_t{1} << (63 - i % 64);
    }
    return bits;
}

QJsonObject parsedObject(const QByteArray &bytes)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    return error.error == QJsonParseError::NoError && document.isObject() ? document.object() : QJsonObject();
}

bool sameValue(const QJsonValue &printed, const std::optional<double> &expected)
{
    if (!expected)
        return printed.isNull();
    return printed.isDouble() && std::abs(printed.toDouble() - *expected) <= 1e-12 * std::max(1.0, *expected);
}

// Every test's P-values per stream in the JSON against `expected` ([test][stream][subtest]); the tests'
// names as keys, in the battery's order in the text itself.
void checkTests(const QByteArray &text, const QJsonObject &tests,
                const std::vector<std::vector<std::vector<std::optional<double>>>> &expected, std::size_t streams)
{
    QCOMPARE(tests.size(), nist::kTestCount);
    int previous = -1;
    for (int t = 0; t < nist::kTestCount; ++t) {
        const QString name = QLatin1String(nist::testName(static_cast<nist::Test>(t)));
        const int at = text.indexOf('"' + name.toLatin1() + "\": {");
        QVERIFY2(at > previous, qPrintable(name + QStringLiteral(" out of order")));
        previous = at;
        const QJsonObject test = tests.value(name).toObject();
        const QJsonArray pValues = test.value(QStringLiteral("p_values")).toArray();
        QCOMPARE(static_cast<std::size_t>(pValues.size()), streams);
        for (std::size_t s = 0; s < streams; ++s) {
            const QJsonArray row = pValues[static_cast<int>(s)].toArray();
            const auto &want = expected[static_cast<std::size_t>(t)][s];
            QCOMPARE(static_cast<std::size_t>(row.size()), want.size());
            for (std::size_t i = 0; i < want.size(); ++i)
                QVERIFY2(sameValue(row[static_cast<int>(i)], want[i]),
                         qPrintable(QStringLiteral("%1 stream %2 sub-test %3").arg(name).arg(s).arg(i)));
        }
        const int subtests = static_cast<int>(expected[static_cast<std::size_t>(t)][0].size());
        QCOMPARE(test.value(QStringLiteral("proportions")).toArray().size(), subtests);
        QCOMPARE(test.value(QStringLiteral("uniformity")).toArray().size(), subtests);
    }
}

} // namespace

class CliNistTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void refusals_data();
    void refusals();
    void sameBitsEveryWay_data();
    void sameBitsEveryWay();
    void plainReport();
    void summaryCountsTheReport_data();
    void summaryCountsTheReport();
    void dataSetMatchesCore();
    void dataSetTable();

private:
    QString path(const QString &name) const { return dir_.filePath(name); }
    QTemporaryDir dir_;
    QByteArray bytes_; // three streams and a part of a fourth
    QString keyPath_;
};

void CliNistTest::initTestCase()
{
    // tireon-cli speaks English under the C locale; the core texts compared with are made English too.
    tireon::language::use(*QCoreApplication::instance(), tireon::language::Language::English);
    QVERIFY(dir_.isValid());
    std::signal(SIGPIPE, SIG_IGN);
    bytes_ = randomBytes(static_cast<int>((kStreams * kLength + 7) / 8) + 1000, 24);
    QVERIFY(writeFile(path(QStringLiteral("bits.bin")), bytes_));
    QVERIFY(writeFile(path(QStringLiteral("bits.txt")), digitText(bytes_)));
    QVERIFY(writeFile(path(QStringLiteral("short.bin")), QByteArray(1000, '\x5a')));
    keyPath_ = path(QStringLiteral("one.keruk"));
    const Run keygen = runCli(
        {QStringLiteral("keygen"), QStringLiteral("--rounds"), QStringLiteral("1"), QStringLiteral("-o"), keyPath_});
    QCOMPARE(keygen.exitCode, 0);
}

void CliNistTest::refusals_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    const QString bin = path(QStringLiteral("bits.bin"));
    const QString key = path(QStringLiteral("one.keruk"));
    QTest::newRow("no input") << QStringList{} << 2 << "one INPUT is needed";
    QTest::newRow("two inputs") << QStringList{bin, bin} << 2 << "one INPUT is needed";
    QTest::newRow("length zero") << QStringList{"--length", "0", bin} << 2 << "--length takes 1 to";
    QTest::newRow("length not a number") << QStringList{"--length", "1e6", bin} << 2 << "--length takes 1 to";
    QTest::newRow("streams zero") << QStringList{"--streams", "0", bin} << 2 << "--streams takes 1 to";
    QTest::newRow("alpha zero") << QStringList{"--alpha", "0", bin} << 2 << "--alpha takes a number above 0";
    QTest::newRow("alpha one") << QStringList{"--alpha", "1", bin} << 2 << "--alpha takes a number above 0";
    QTest::newRow("alpha text") << QStringList{"--alpha", "often", bin} << 2 << "--alpha takes a number above 0";
    QTest::newRow("key without data set") << QStringList{"-k", key, bin} << 2 << "-k and --seed go with --dataset";
    QTest::newRow("seed without data set") << QStringList{"--seed", "1", bin} << 2 << "-k and --seed go with";
    QTest::newRow("data set and input") << QStringList{"-k", key, "--dataset", "cbc", bin} << 2
                                        << "unexpected argument";
    QTest::newRow("data set and --bits") << QStringList{"-k", key, "--dataset", "cbc", "--bits"} << 2
                                         << "--bits reads INPUT";
    QTest::newRow("data set without key") << QStringList{"--dataset", "cbc"} << 2 << "a key file is needed";
    QTest::newRow("unknown data set") << QStringList{"-k", key, "--dataset", "Random"} << 2
                                      << "unknown data set Random";
    QTest::newRow("seed not a number") << QStringList{"-k", key, "--dataset", "cbc", "--seed", "-1"} << 2
                                       << "--seed takes a number";
    QTest::newRow("unknown option") << QStringList{"--block", "8", bin} << 2 << "Unknown option";
    QTest::newRow("missing input") << QStringList{path(QStringLiteral("absent.bin"))} << 1 << "absent.bin: ";
    QTest::newRow("missing key") << QStringList{"-k", path(QStringLiteral("absent.keruk")), "--dataset", "cbc"} << 1
                                 << "absent.keruk: ";
    QTest::newRow("shorter than a stream") << QStringList{path(QStringLiteral("short.bin"))} << 1
                                           << "short.bin: 8000 bits, fewer than one stream of 1000000";
    QTest::newRow("fewer streams than asked")
        << QStringList{"--length", QString::number(kLength), "--streams", "4", bin} << 1
        << QStringLiteral("hold 3 streams of %1, not 4").arg(kLength);
    QTest::newRow("digit text shorter than a stream")
        << QStringList{"--bits", "--length", "100000", path(QStringLiteral("bits.txt"))} << 1
        << "fewer than one stream of 100000";
}

void CliNistTest::refusals()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, message);
    const Run run = runCli(QStringList{QStringLiteral("nist")} + arguments);
    QCOMPARE(run.exitCode, status);
    QVERIFY2(run.err.contains(message.toUtf8()), run.err.constData());
    QVERIFY(run.out.isEmpty());
}

void CliNistTest::sameBitsEveryWay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    QTest::newRow("binary file") << QStringList{path(QStringLiteral("bits.bin"))} << QByteArray();
    QTest::newRow("binary standard input") << QStringList{QStringLiteral("-")} << bytes_;
    QTest::newRow("digit file") << QStringList{QStringLiteral("--bits"), path(QStringLiteral("bits.txt"))}
                                << QByteArray();
    QTest::newRow("digit standard input")
        << QStringList{QStringLiteral("--bits"), QStringLiteral("-")} << digitText(bytes_);
    // A pipe has no size to count streams from and cannot seek.
    QTest::newRow("named pipe") << QStringList{path(QStringLiteral("pipe"))} << QByteArray();
    QTest::newRow("named pipe of digits")
        << QStringList{QStringLiteral("--bits"), path(QStringLiteral("pipe"))} << QByteArray();
}

void CliNistTest::sameBitsEveryWay()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    const QString pipe = path(QStringLiteral("pipe"));
    std::thread writer;
    if (arguments.contains(pipe)) {
        QVERIFY(::mkfifo(QFile::encodeName(pipe).constData(), 0600) == 0);
        const QByteArray data = arguments.contains(QStringLiteral("--bits")) ? digitText(bytes_) : bytes_;
        writer = std::thread([pipe, data] {
            const int fd = ::open(QFile::encodeName(pipe).constData(), O_WRONLY);
            for (qint64 done = 0; fd >= 0 && done < data.size();) {
                const ssize_t n = ::write(fd, data.constData() + done, static_cast<std::size_t>(data.size() - done));
                if (n <= 0)
                    break;
                done += n;
            }
            if (fd >= 0)
                ::close(fd);
        });
    }
    const Run run = runCli(QStringList{QStringLiteral("nist"), QStringLiteral("--json"), QStringLiteral("--length"),
                                       QString::number(kLength), QStringLiteral("--alpha"), QStringLiteral("0.05")} +
                               arguments,
                           input);
    if (writer.joinable()) {
        // A program that never opened the pipe would leave the writer waiting for a reader: one comes and
        // goes, and the writer's next write fails (SIGPIPE is ignored).
        const int fd = ::open(QFile::encodeName(pipe).constData(), O_RDONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
        writer.join();
        QFile::remove(pipe);
    }
    QCOMPARE(run.exitCode, 0);
    const QJsonObject json = parsedObject(run.out);
    QVERIFY2(!json.isEmpty(), run.out.left(300).constData());
    QCOMPARE(json.value(QStringLiteral("length")).toDouble(), static_cast<double>(kLength));
    QCOMPARE(json.value(QStringLiteral("streams")).toDouble(), static_cast<double>(kStreams));
    QCOMPARE(json.value(QStringLiteral("alpha")).toDouble(), 0.05);

    nist::Parameters parameters;
    parameters.alpha = 0.05;
    std::vector<std::vector<std::vector<std::optional<double>>>> expected(nist::kTestCount);
    for (int t = 0; t < nist::kTestCount; ++t)
        for (std::size_t s = 0; s < kStreams; ++s)
            expected[static_cast<std::size_t>(t)].push_back(
                nist::runTest(static_cast<nist::Test>(t), streamOf(bytes_, s, kLength), kLength, parameters));
    checkTests(run.out, json.value(QStringLiteral("tests")).toObject(), expected, kStreams);
}

void CliNistTest::plainReport()
{
    const Run run = runCli({QStringLiteral("nist"), QStringLiteral("--length"), QString::number(kLength),
                            QStringLiteral("--streams"), QStringLiteral("2"), path(QStringLiteral("bits.bin"))});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.err.isEmpty()); // no progress when standard error is not a terminal
    const QList<QByteArray> lines = run.out.split('\n');
    // One line per sub-test, in the battery's order, each ending in its test's name.
    int line = 0;
    for (int t = 0; t < nist::kTestCount; ++t) {
        const QByteArray name = nist::testName(static_cast<nist::Test>(t));
        while (line < lines.size() && !lines[line].contains("  " + name))
            ++line;
        QVERIFY2(line < lines.size(), name.constData());
    }
    QVERIFY(run.out.contains("/2 "));
}

void CliNistTest::summaryCountsTheReport_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("fails");
    QTest::newRow("random bits") << QStringLiteral("bits.bin") << false;
    QTest::newRow("a repeated byte fails") << QStringLiteral("short.bin") << true;
}

// The report's last line counts its own lines: sub-tests with a proportion apply and pass without "*"; a
// test applies with one such sub-test and fails when more than one in twenty of them failed (any, below
// twenty).
void CliNistTest::summaryCountsTheReport()
{
    QFETCH(QString, file);
    QFETCH(bool, fails);
    const Run run = runCli({QStringLiteral("nist"), QStringLiteral("--length"), QStringLiteral("4000"),
                            QStringLiteral("--streams"), QStringLiteral("2"), path(file)});
    QCOMPARE(run.exitCode, 0);
    QList<QByteArray> lines = run.out.split('\n');
    QVERIFY(lines.size() > 3 && lines.takeLast().isEmpty());
    const QByteArray summary = lines.takeLast();
    QCOMPARE(lines.takeLast(), QByteArray());
    QMap<QByteArray, QPair<int, int>> perTest; // applicable and failed sub-tests
    int subTests = 0, passedSubTests = 0;
    for (const QByteArray &line : lines) {
        // Ten bins of four places, the uniformity in eight, the mark in two, the proportion in eleven.
        if (line.size() < 64 || !line.mid(50, 11).contains('/'))
            continue;
        const QByteArray test = line.mid(63).split(' ').first();
        const bool failed = line.mid(48, 2) == " *";
        ++subTests;
        passedSubTests += !failed;
        ++perTest[test].first;
        perTest[test].second += failed;
    }
    int tests = 0, passedTests = 0;
    for (const auto &[applicable, failed] : perTest) {
        ++tests;
        passedTests += failed * 20 <= applicable;
    }
    QVERIFY(subTests > 0);
    if (fails)
        QVERIFY(passedTests < tests);
    QCOMPARE(summary, QStringLiteral("Passed: %1 of %2 applicable tests (%3 of %4 sub-tests)")
                          .arg(passedTests)
                          .arg(tests)
                          .arg(passedSubTests)
                          .arg(subTests)
                          .toUtf8());
}

void CliNistTest::dataSetMatchesCore()
{
    const QStringList arguments{QStringLiteral("nist"),
                                QStringLiteral("-k"),
                                keyPath_,
                                QStringLiteral("--dataset"),
                                QStringLiteral("low-density-key"),
                                QStringLiteral("--length"),
                                QStringLiteral("24000"),
                                QStringLiteral("--streams"),
                                QStringLiteral("2"),
                                QStringLiteral("--seed"),
                                QStringLiteral("11"),
                                QStringLiteral("--json")};
    const Run run = runCli(arguments);
    QCOMPARE(run.exitCode, 0);
    const QJsonObject json = parsedObject(run.out);
    QVERIFY2(!json.isEmpty(), run.out.left(300).constData());
    QCOMPARE(json.value(QStringLiteral("dataset")).toString(), QStringLiteral("low-density-key"));
    QCOMPARE(json.value(QStringLiteral("streams")).toDouble(), 2.0);

    const tireon::keyfile::Result key = tireon::keyfile::read(readAll(keyPath_));
    QVERIFY(key.ok());
    std::string error;
    const auto streams = nist::DataSetStreams::create(nist::DataSet::LowDensityKey, tireon::config::snapshotOf(key.key),
                                                      24000, 11, error);
    QVERIFY(streams);
    std::vector<std::vector<std::vector<std::optional<double>>>> expected(nist::kTestCount);
    for (std::size_t s = 0; s < 2; ++s) {
        nist::StreamBits bits;
        streams->stream(s, bits);
        for (int t = 0; t < nist::kTestCount; ++t)
            expected[static_cast<std::size_t>(t)].push_back(
                nist::runTest(static_cast<nist::Test>(t), bits, 24000, nist::Parameters()));
    }
    checkTests(run.out, json.value(QStringLiteral("tests")).toObject(), expected, 2);
    QCOMPARE(runCli(arguments).out, run.out); // the seed repeats the run
}

// One row per data set and one column per test, within 100 columns: the per cent of streams passing, the
// mean of the test's sub-tests in the JSON of the same run, and a legend naming every test shortened.
void CliNistTest::dataSetTable()
{
    const QStringList arguments{QStringLiteral("nist"),      QStringLiteral("-k"),        keyPath_,
                                QStringLiteral("--dataset"), QStringLiteral("all"),       QStringLiteral("--length"),
                                QStringLiteral("12000"),     QStringLiteral("--streams"), QStringLiteral("2"),
                                QStringLiteral("--seed"),    QStringLiteral("3")};
    const Run run = runCli(arguments);
    QCOMPARE(run.exitCode, 0);
    const QList<QByteArray> lines = run.out.split('\n');
    for (const QByteArray &line : lines)
        QVERIFY2(line.size() <= 100, line.constData());
    int header = -1;
    for (int i = 0; i < lines.size() && header < 0; ++i)
        if (lines[i].startsWith("DATA SET"))
            header = i;
    QVERIFY(header >= 0);
    const QList<QByteArray> abbreviations = lines[header].mid(8).simplified().split(' ');
    QCOMPARE(abbreviations.size(), nist::kTestCount);
    // The legend after the table: "Freq = Frequency", ..., a name that needs no shortening left out.
    const QByteArray legend = lines.mid(header + 1 + nist::kDataSetCount).join(' ').simplified() + ',';
    QVERIFY2(legend.startsWith("Tests: "), legend.constData());
    for (int t = 0; t < nist::kTestCount; ++t) {
        const QByteArray name = nist::testName(static_cast<nist::Test>(t));
        QVERIFY2(abbreviations[t] == name || legend.contains(abbreviations[t] + " = " + name + ','), name.constData());
    }

    const Run json = runCli(QStringList(arguments) << QStringLiteral("--json"));
    QCOMPARE(json.exitCode, 0);
    const QJsonObject sets = parsedObject(json.out).value(QStringLiteral("datasets")).toObject();
    QCOMPARE(sets.size(), nist::kDataSetCount);
    for (int d = 0; d < nist::kDataSetCount; ++d) {
        const QByteArray name = nist::dataSetName(static_cast<nist::DataSet>(d));
        const QList<QByteArray> cells = lines.value(header + 1 + d).simplified().split(' ');
        QCOMPARE(cells.value(0), name);
        QCOMPARE(cells.size(), 1 + nist::kTestCount);
        const QJsonObject tests = sets.value(QLatin1String(name)).toObject().value(QStringLiteral("tests")).toObject();
        QCOMPARE(tests.size(), nist::kTestCount);
        for (int t = 0; t < nist::kTestCount; ++t) {
            double sum = 0;
            int counted = 0;
            for (const QJsonValue value : tests.value(QLatin1String(nist::testName(static_cast<nist::Test>(t))))
                                              .toObject()
                                              .value(QStringLiteral("proportions"))
                                              .toArray())
                if (value.isDouble()) {
                    sum += value.toDouble();
                    ++counted;
                }
            QByteArray cell = cells[1 + t];
            if (cell.endsWith('*'))
                cell.chop(1);
            QCOMPARE(cell == "--", counted == 0);
            if (counted > 0)
                QCOMPARE(cell, QByteArray::number(static_cast<qlonglong>(std::lround(sum / counted * 100))));
        }
    }
}

QTEST_GUILESS_MAIN(CliNistTest)
#include "tst_cli_nist.moc"
