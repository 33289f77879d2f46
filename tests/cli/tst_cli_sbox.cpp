// tireon-cli sbox as a user runs it: the JSON of a key against the core's figures, the tables, one length
// alone and the refusals.
#include "cipher/substitutionmetrics.h"
#include "clirun.h"
#include "config/keyfile.h"
#include "config/wholekey.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

using namespace tireon;
using namespace clirun;

namespace {

QJsonObject parsedObject(const QByteArray &bytes)
{
    // Malformed JSON and a top level that is not an object both come back as an empty object, so
    // callers need a single isEmpty() check or see their field comparisons fail.
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    return error.error == QJsonParseError::NoError && document.isObject() ? document.object() : QJsonObject();
}

// One round of 240 one-bit segments, half of them flipped: every bit passes an affine substitution.
keyfile::KeyFile oneBitKey()
{
    keyfile::KeyFile key;
    keyfile::Round round;
    // Even segments get "0" and odd ones "1", 120 of each. 240 segments of one bit make up the
    // whole round.
    for (int i = 0; i < 240; ++i)
        round.segments.push_back({1, i % 2 ? QStringLiteral("1") : QStringLiteral("0")});
    key.rounds.push_back(round);
    key.temporaryKey = QStringLiteral("0");
    return key;
}

} // namespace

// Works with two keys: a generated one of four rounds, whose figures are compared with the core's,
// and a built one of one-bit segments, whose figures are known beforehand and can be written out
// as text.
class CliSboxTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void jsonMatchesCore();
    void tables();
    void oneLength_data();
    void oneLength();
    void refusals_data();
    void refusals();

private:
    QTemporaryDir dir_;
    QString keyPath_, oneBitPath_;
    // Parsed from the file at keyPath_, so the core's figures and the program's come from the same
    // key.
    keyfile::KeyFile key_;
};

void CliSboxTest::initTestCase()
{
    QVERIFY(dir_.isValid());
    keyPath_ = dir_.filePath(QStringLiteral("four.keruk"));
    const Run keygen = runCli(
        {QStringLiteral("keygen"), QStringLiteral("--rounds"), QStringLiteral("4"), QStringLiteral("-o"), keyPath_});
    QCOMPARE(keygen.exitCode, 0);
    // Keygen picks the key, so it is read back here to learn its segments; no test can assume
    // which lengths it has.
    const keyfile::Result read = keyfile::read(readAll(keyPath_));
    QVERIFY2(read.ok(), qPrintable(read.error));
    key_ = read.key;
    oneBitPath_ = dir_.filePath(QStringLiteral("onebit.keruk"));
    // Written through the keyfile module, so the program gets this key as an ordinary file through
    // -k.
    const keyfile::WriteResult oneBit = keyfile::write(oneBitKey());
    QVERIFY(oneBit.ok());
    QVERIFY(writeFile(oneBitPath_, oneBit.bytes));
}

void CliSboxTest::jsonMatchesCore()
{
    const Run run = runCli({"sbox", "-k", keyPath_, "--json"});
    QCOMPARE(run.exitCode, 0);
    const QJsonObject json = parsedObject(run.out);
    QVERIFY2(!json.isEmpty(), run.out.constData());
    // The expected figures are computed in this process from key_, since a generated key has none
    // that could be written down in advance.
    const sbox::KeyReport core = sbox::analyseKey(config::snapshotOf(key_)).report;

    QCOMPARE(json.value("exact_up_to").toInt(), sbox::kMaxExactLength);
    const QJsonArray lengths = json.value("lengths").toArray();
    // The sizes have to agree before the loop indexes core.lengths. Entries are paired by
    // position, so the JSON must keep the core's order.
    QCOMPARE(lengths.size(), static_cast<int>(core.lengths.size()));
    for (int i = 0; i < lengths.size(); ++i) {
        const QJsonObject l = lengths[i].toObject();
        const sbox::LengthMetrics &m = core.lengths[static_cast<std::size_t>(i)];
        QCOMPARE(l.value("length").toInt(), m.length);
        // Up to kMaxExactLength an entry counts as computed; above it the linearity is marked as a
        // bound. The two flags are therefore opposites for each length.
        QCOMPARE(l.value("computed").toBool(), m.length <= sbox::kMaxExactLength);
        QCOMPARE(l.value("differential_uniformity").toInt(), m.uniformity);
        // QCOMPARE on doubles allows a tiny relative difference, so the trip through JSON text
        // need not be exact to the last bit.
        QCOMPARE(l.value("differential_probability").toDouble(), m.differentialProbability());
        QCOMPARE(l.value("linearity").toDouble(), m.linearity);
        QCOMPARE(l.value("linearity_is_bound").toBool(), m.length > sbox::kMaxExactLength);
        QCOMPARE(l.value("correlation").toDouble(), m.correlation());
        QCOMPARE(l.value("nonlinearity").toDouble(), m.nonlinearity);
        // The degree is one less than the length, except that length 1 has degree 1 and not 0:
        // lengths 1, 2, 3 and 8 give 1, 1, 2 and 7. Degree 1 is what makes lengths 1 and 2 affine
        // in the next line.
        QCOMPARE(l.value("degree").toInt(), m.length == 1 ? 1 : m.length - 1);
        QCOMPARE(l.value("affine").toBool(), m.length <= 2);
    }
    const QJsonArray rounds = json.value("rounds").toArray();
    QCOMPARE(rounds.size(), 4);
    for (int r = 0; r < 4; ++r) {
        const QJsonObject round = rounds[r].toObject();
        const sbox::RoundSummary &s = core.rounds[static_cast<std::size_t>(r)];
        QCOMPARE(round.value("round").toInt(), r + 1);
        QCOMPARE(round.value("segments").toInt(),
                 static_cast<int>(key_.rounds[static_cast<std::size_t>(r)].segments.size()));
        // Counted from the key itself and not taken from the core: segments of 1 or 2 bits add
        // their length, longer ones nothing. Lengths 1, 2 and 5 give 3.
        int affine = 0;
        for (const keyfile::Segment &segment : key_.rounds[static_cast<std::size_t>(r)].segments)
            affine += segment.length <= 2 ? segment.length : 0;
        QCOMPARE(round.value("affine_bits").toInt(), affine);
        QCOMPARE(round.value("differential_probability").toDouble(), s.differentialProbability);
        QCOMPARE(round.value("differential_length").toInt(), s.differentialLength);
        QCOMPARE(round.value("correlation").toDouble(), s.correlation);
        QCOMPARE(round.value("correlation_length").toInt(), s.correlationLength);
        QCOMPARE(round.value("correlation_is_bound").toBool(), s.correlationIsBound);
    }
    // The core counts rounds from 0, the output from 1.
    QCOMPARE(json.value("weakest_round").toInt(), core.weakestRound + 1);
}

void CliSboxTest::tables()
{
    const Run run = runCli({"sbox", "-k", oneBitPath_});
    QCOMPARE(run.exitCode, 0);
    const QStringList lines = QString::fromUtf8(run.out).split(QLatin1Char('\n'));
    // Whole lines are compared, padding included, so a change of column width or heading has to be
    // made here too.
    QVERIFY2(lines.contains(QStringLiteral("length  delta probability     linearity    correlation    nonlinearity  "
                                           "degree affine")),
             run.out.constData());
    // For one bit there are 2 inputs: probability 2/2 = 1, correlation 2/2 = 1 and nonlinearity (2
    // - 2)/2 = 0.
    QVERIFY(lines.contains(
        QStringLiteral("     1      2           1             2              1               0       1 yes")));
    QVERIFY(lines.contains(QStringLiteral("round  segments affine bits        probability           correlation")));
    // The number in brackets is the segment length that gives the figure, here 1 as the key has no
    // other.
    QVERIFY(lines.contains(QStringLiteral("    1       240         240              1 (1)                 1 (1)")));
    QVERIFY(lines.contains(QStringLiteral("Weakest round: 1")));
    QVERIFY(run.err.isEmpty());

    // A generated key: one row per length it has, one per round.
    const QString generated = QString::fromUtf8(runCli({"sbox", "-k", keyPath_}).out);
    const QJsonObject json = parsedObject(runCli({"sbox", "-k", keyPath_, "--json"}).out);
    // Lengths are padded to 6 places, so 8 is looked for as five spaces and "8 " straight after a
    // line end. That ties the match to the start of a row.
    for (const QJsonValue length : json.value("lengths").toArray())
        QVERIFY(generated.contains(QStringLiteral("\n%1 ").arg(length.toObject().value("length").toInt(), 6)));
    // Round numbers take 5 places against 6 for lengths, so this finds the row of round 4 and
    // can't be satisfied by a row for length 4.
    QVERIFY(generated.contains(QStringLiteral("\n    4 ")));
    QVERIFY(generated.contains(QStringLiteral("Weakest round: %1\n").arg(json.value("weakest_round").toInt())));
}

void CliSboxTest::oneLength_data()
{
    // The row is the exact printed text, while linearity and bound are what the JSON has to say
    // for the same length.
    QTest::addColumn<QString>("length");
    QTest::addColumn<QString>("row");
    QTest::addColumn<double>("linearity");
    QTest::addColumn<bool>("bound");
    // For n bits the columns follow from delta and linearity: 4/256 = 0.015625, printed as
    // 0.01563, then 32/256 = 0.125 and (256 - 32)/2 = 112.
    QTest::newRow("8 bits") << "8"
                            << "     8      4     0.01563            32          0.125             112       7 no"
                            << 32.0 << false;
    QTest::newRow("3 bits") << "3"
                            << "     3      2        0.25             4            0.5               2       2 no"
                            << 4.0 << false;
    // Linearity 4 equals the number of inputs, so the correlation is 1 and the nonlinearity (4 -
    // 4)/2 = 0, as expected of an affine map.
    QTest::newRow("2 bits, affine")
        << "2"
        << "     2      4           1             4              1               0       1 yes" << 4.0 << false;
    // 11584 is the largest multiple of 4 not above 2^13.5, about 11585.2. An upper bound on
    // linearity is one on correlation too, but a lower one on nonlinearity: (2^25 - 11584)/2 =
    // 16771424, hence the change from "<=" to ">=".
    QTest::newRow("25 bits, a bound")
        << "25"
        << "    25      2    5.96e-08      <= 11584   <= 0.0003452     >= 16771424      24 no" << 11584.0 << true;
    // The bound is 2^121, which a double holds exactly. The correlation is then 2^121/2^240 =
    // 2^-119, about 1.505e-36.
    QTest::newRow("240 bits") << "240"
                              << "   240      4   2.264e-72  <= 2.658e+36   <= 1.505e-36    >= 8.834e+71     239 no"
                              << std::ldexp(1.0, 121) << true;
}

void CliSboxTest::oneLength()
{
    QFETCH(QString, length);
    QFETCH(QString, row);
    QFETCH(double, linearity);
    QFETCH(bool, bound);
    const Run run = runCli({"sbox", "--length", length});
    QCOMPARE(run.exitCode, 0);
    const QStringList lines = QString::fromUtf8(run.out).split(QLatin1Char('\n'));
    // Also guards the index in the next line.
    QCOMPARE(lines.size(), 4); // note, header, the row and the final line end
    QCOMPARE(lines[2], row);
    // With --length the figures stand at the top level of the object, not in a "lengths" array as
    // with a key.
    const QJsonObject json = parsedObject(runCli({"sbox", "--length", length, "--json"}).out);
    QCOMPARE(json.value("length").toInt(), length.toInt());
    QCOMPARE(json.value("linearity").toDouble(), linearity);
    QCOMPARE(json.value("linearity_is_bound").toBool(), bound);
    QCOMPARE(json.value("computed").toBool(), !bound);
}

void CliSboxTest::refusals_data()
{
    // No column for the exit code, as each row expects 2.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("nothing") << QStringList{} << QStringLiteral("either a key file (-k KEYFILE) or --length L");
    // The key file named here need not exist: the combination is refused with code 2, not with the
    // 1 that a missing file gives.
    QTest::newRow("both") << QStringList{"-k", "key.keruk", "--length", "8"}
                          << QStringLiteral("either a key file (-k KEYFILE) or --length L");
    // 0 and 241 lie just outside the range on either side, and text that is no number gets the
    // same message.
    QTest::newRow("length 0") << QStringList{"--length", "0"} << QStringLiteral("--length takes 1 to 240");
    QTest::newRow("length 241") << QStringList{"--length", "241"} << QStringLiteral("--length takes 1 to 240");
    QTest::newRow("not a number") << QStringList{"--length", "x"} << QStringLiteral("--length takes 1 to 240");
    QTest::newRow("an argument") << QStringList{"--length", "8", "more"} << QStringLiteral("unexpected argument more");
}

void CliSboxTest::refusals()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const Run run = runCli(QStringList{"sbox"} + arguments);
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(QString::fromUtf8(run.err).contains(message), run.err.constData());
    // Messages go to the error stream only, so a script reading the output gets nothing from a
    // refused run.
    QVERIFY(run.out.isEmpty());

    // A well-formed command whose key file is absent gives 1, which tells it apart from a mistake
    // in the arguments. This does not depend on the row and simply runs again with each.
    const Run missing = runCli({"sbox", "-k", dir_.filePath(QStringLiteral("missing.keruk"))});
    QCOMPARE(missing.exitCode, 1);
    QVERIFY(missing.out.isEmpty());
}

// The guiless form is enough, as nothing here handles images or windows.
QTEST_GUILESS_MAIN(CliSboxTest)
#include "tst_cli_sbox.moc"
