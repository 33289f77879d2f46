// tireon-cli trace as a user runs it: its JSON against the core's trace, the table, the three ways of
// giving the block, the flipped block's counts, chaining and the refusals.
#include "cipher/blocktrace.h"
#include "clirun.h"
#include "config/keyfile.h"
#include "config/wholekey.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

using namespace tireon;
using namespace clirun;

namespace {

// One round of 240 one-bit segments that are left alone and a zero temporary key: nothing changes.
keyfile::KeyFile identityKey()
{
    keyfile::KeyFile key;
    keyfile::Round round;
    for (int i = 0; i < 240; ++i)
        round.segments.push_back({1, QStringLiteral("0")});
    key.rounds.push_back(round);
    key.temporaryKey = QStringLiteral("0");
    return key;
}

QJsonObject parsedObject(const QByteArray &bytes)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    return error.error == QJsonParseError::NoError && document.isObject() ? document.object() : QJsonObject();
}

Block hexBlock(const QJsonValue &value)
{
    Block block;
    if (!blocktrace::fromHex(value.toString(), block))
        qFatal("not a block: %s", qPrintable(value.toString()));
    return block;
}

const QString kHex = QStringLiteral("0123456789abcdef0123456789abcdef0123456789abcdef0123456789ab");

} // namespace

class CliTraceTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void jsonMatchesCore_data();
    void jsonMatchesCore();
    void table();
    void flippedBlock();
    void blockInputs_data();
    void blockInputs();
    void freshVectorWhenChaining();
    void refusals_data();
    void refusals();

private:
    QStringList trace(const QString &key) const { return {QStringLiteral("trace"), QStringLiteral("-k"), key}; }

    QTemporaryDir dir_;
    QString keyPath_, identityPath_;
    keyfile::KeyFile key_;
};

void CliTraceTest::initTestCase()
{
    QVERIFY(dir_.isValid());
    keyPath_ = dir_.filePath(QStringLiteral("three.keruk"));
    const Run keygen = runCli(
        {QStringLiteral("keygen"), QStringLiteral("--rounds"), QStringLiteral("3"), QStringLiteral("-o"), keyPath_});
    QCOMPARE(keygen.exitCode, 0);
    const keyfile::Result read = keyfile::read(readAll(keyPath_));
    QVERIFY2(read.ok(), qPrintable(read.error));
    key_ = read.key;
    QVERIFY(key_.chaining);
    identityPath_ = dir_.filePath(QStringLiteral("identity.keruk"));
    const keyfile::WriteResult identity = keyfile::write(identityKey());
    QVERIFY(identity.ok());
    QVERIFY(writeFile(identityPath_, identity.bytes));
}

void CliTraceTest::jsonMatchesCore_data()
{
    QTest::addColumn<bool>("chaining");
    QTest::newRow("no chaining") << false;
    QTest::newRow("chaining from a given vector") << true;
}

void CliTraceTest::jsonMatchesCore()
{
    QFETCH(bool, chaining);
    const QString vectorHex = QString(kHex).replace(QLatin1Char('a'), QLatin1Char('e'));
    QStringList arguments = trace(keyPath_) << QStringLiteral("--hex") << kHex << QStringLiteral("--json");
    arguments << (chaining ? QStringList{QStringLiteral("--vector"), vectorHex} : QStringList{"--no-chain"});
    const Run run = runCli(arguments);
    QCOMPARE(run.exitCode, 0);
    const QJsonObject json = parsedObject(run.out);
    QVERIFY2(!json.isEmpty(), run.out.constData());

    const blocktrace::TracerResult made = blocktrace::Tracer::create(config::snapshotOf(key_));
    QVERIFY(made.tracer);
    Block plaintext, vector;
    QVERIFY(blocktrace::fromHex(kHex, plaintext));
    QVERIFY(blocktrace::fromHex(vectorHex, vector));
    const blocktrace::Trace core = made.tracer->trace(plaintext, chaining ? &vector : nullptr);

    QCOMPARE(json.value("chaining").toBool(), chaining);
    QCOMPARE(json.contains("vector"), chaining);
    if (chaining)
        QCOMPARE(json.value("vector").toString(), vectorHex);
    QCOMPARE(hexBlock(json.value("plaintext")), plaintext);
    QCOMPARE(hexBlock(json.value("start")), core.start);
    const QJsonArray rounds = json.value("rounds").toArray();
    QCOMPARE(rounds.size(), 3);
    for (int r = 0; r < 3; ++r) {
        const QJsonObject round = rounds[r].toObject();
        const blocktrace::RoundStep &step = core.rounds[static_cast<std::size_t>(r)];
        QCOMPARE(round.value("round").toInt(), r + 1);
        QCOMPARE(hexBlock(round.value("in")), step.input);
        QCOMPARE(hexBlock(round.value("substituted")), step.substituted);
        QCOMPARE(hexBlock(round.value("key")), step.key);
        QCOMPARE(hexBlock(round.value("out")), step.output);
        const QJsonArray starts = round.value("segment_starts").toArray();
        const QJsonArray lengths = round.value("segment_lengths").toArray();
        QCOMPARE(starts.size(), static_cast<int>(key_.rounds[static_cast<std::size_t>(r)].segments.size()));
        int position = 0;
        for (int s = 0; s < starts.size(); ++s) {
            QCOMPARE(starts[s].toInt(), position);
            QCOMPARE(lengths[s].toInt(), key_.rounds[static_cast<std::size_t>(r)].segments[s].length);
            position += lengths[s].toInt();
        }
        QCOMPARE(position, 240);
    }
    // The last state is what encryption of the one block gives.
    Block encrypted = plaintext, chain = vector;
    made.tracer->compiled().encryptBlock(encrypted, chaining ? &chain : nullptr);
    QCOMPARE(hexBlock(json.value("ciphertext")), encrypted);
    QVERIFY(!json.contains("flipped"));
}

void CliTraceTest::table()
{
    const Run run = runCli(trace(keyPath_) << QStringLiteral("--no-chain") << QStringLiteral("--hex") << kHex);
    QCOMPARE(run.exitCode, 0);
    const QJsonObject json = parsedObject(runCli(trace(keyPath_) << "--no-chain"
                                                                 << "--hex" << kHex << "--json")
                                              .out);
    const QStringList lines = QString::fromUtf8(run.out).split(QLatin1Char('\n'));
    QVERIFY(lines.contains(QStringLiteral("Rounds: 3")));
    QVERIFY(lines.contains(QStringLiteral("Chaining: off")));
    QVERIFY(lines.contains(QStringLiteral("plaintext   ") + kHex));
    QVERIFY(lines.contains(QStringLiteral("ciphertext  ") + json.value("ciphertext").toString()));
    const QJsonArray rounds = json.value("rounds").toArray();
    for (int r = 0; r < 3; ++r) {
        const QJsonObject round = rounds[r].toObject();
        const int at = lines.indexOf(
            QStringLiteral("Round %1, segments: %2").arg(r + 1).arg(round.value("segment_starts").toArray().size()));
        QVERIFY2(at >= 0, run.out.constData());
        // The marks under the block: a "|" or "+" under the digit of every segment's first bit.
        const QString marks = lines.value(at + 1);
        QCOMPARE(marks.size(), 12 + 60);
        QCOMPARE(marks.left(12), QString(12, QLatin1Char(' ')));
        for (const QJsonValue start : round.value("segment_starts").toArray())
            QVERIFY(marks[12 + start.toInt() / 4] != QLatin1Char(' '));
        QCOMPARE(lines.value(at + 2), QStringLiteral("in          ") + round.value("in").toString());
        QCOMPARE(lines.value(at + 3), QStringLiteral("substituted ") + round.value("substituted").toString());
        QCOMPARE(lines.value(at + 4), QStringLiteral("key         ") + round.value("key").toString());
        QCOMPARE(lines.value(at + 5), QStringLiteral("out         ") + round.value("out").toString());
    }
}

void CliTraceTest::flippedBlock()
{
    // Through the identity key exactly the flipped bits differ, at every step.
    const Run identity = runCli(trace(identityPath_) << "--flip"
                                                     << "3,239,7,3,100"
                                                     << "--no-chain");
    QCOMPARE(identity.exitCode, 0);
    const QString text = QString::fromUtf8(identity.out);
    // Bit 3 is flipped twice, so bits 7, 100 and 239 differ.
    const QString flippedHex = QStringLiteral("01") + QString(23, QLatin1Char('0')) + QStringLiteral("8") +
                               QString(33, QLatin1Char('0')) + QStringLiteral("1");
    QVERIFY2(text.contains(QStringLiteral("\nout         %1  %2  3\n").arg(QString(60, QLatin1Char('0')), flippedHex)),
             qPrintable(text));

    const Run run = runCli(trace(keyPath_) << "--flip"
                                           << "0,119"
                                           << "--vector" << kHex << "--json");
    QCOMPARE(run.exitCode, 0);
    const QJsonObject json = parsedObject(run.out);
    QCOMPARE(json.value("flip").toArray(), (QJsonArray{0, 119}));
    const QJsonObject flipped = json.value("flipped").toObject();
    const Block a = hexBlock(json.value("plaintext")), b = hexBlock(flipped.value("plaintext"));
    QCOMPARE(b, blocktrace::withFlippedBits(a, {0, 119}));
    const QJsonObject differing = json.value("differing").toObject();
    QCOMPARE(differing.value("start").toInt(),
             blocktrace::differingBits(hexBlock(json.value("start")), hexBlock(flipped.value("start"))));
    const QJsonArray rounds = json.value("rounds").toArray(), other = flipped.value("rounds").toArray();
    QCOMPARE(other.size(), 3);
    for (int r = 0; r < 3; ++r) {
        const QJsonObject x = rounds[r].toObject(), y = other[r].toObject();
        QCOMPARE(differing.value("out").toArray()[r].toInt(),
                 blocktrace::differingBits(hexBlock(x.value("out")), hexBlock(y.value("out"))));
        QCOMPARE(differing.value("substituted").toArray()[r].toInt(),
                 blocktrace::differingBits(hexBlock(x.value("substituted")), hexBlock(y.value("substituted"))));
    }
    QVERIFY(differing.value("out").toArray()[2].toInt() > 2);
}

void CliTraceTest::blockInputs_data()
{
    QTest::addColumn<QStringList>("input");
    QTest::addColumn<QString>("plaintext");
    const QString letterA = QStringLiteral("00000041") + QString(52, QLatin1Char('0'));
    QTest::newRow("nothing: the zero block") << QStringList{} << QString(60, QLatin1Char('0'));
    QTest::newRow("text") << QStringList{"--text", "A"} << letterA;
    const char32_t smile = 0x1F600;
    QTest::newRow("seven characters, one outside the first plane")
        << QStringList{"--text", QStringLiteral("ABCDEF") + QString::fromUcs4(&smile, 1)}
        << QStringLiteral("000000410000004200000043000000440000004500000046") + QStringLiteral("0001f6000000");
    QTest::newRow("hex in capitals") << QStringList{"--hex", kHex.toUpper()} << kHex;
    QString digits = QStringLiteral("000000000000000000000000010000010") + QString(207, QLatin1Char('0'));
    QTest::newRow("digits") << QStringList{"--bits", digits} << letterA;
}

void CliTraceTest::blockInputs()
{
    QFETCH(QStringList, input);
    QFETCH(QString, plaintext);
    const Run run = runCli(trace(identityPath_) << input << "--json");
    QCOMPARE(run.exitCode, 0);
    const QJsonObject json = parsedObject(run.out);
    QCOMPARE(json.value("plaintext").toString(), plaintext);
    QCOMPARE(json.value("ciphertext").toString(), plaintext);
}

void CliTraceTest::freshVectorWhenChaining()
{
    // The key file's switch is on: each run draws its own vector, shown and added before the rounds.
    const Run first = runCli(trace(keyPath_) << "--json"), second = runCli(trace(keyPath_) << "--json");
    QCOMPARE(first.exitCode, 0);
    const QJsonObject a = parsedObject(first.out), b = parsedObject(second.out);
    QVERIFY(a.value("chaining").toBool());
    QVERIFY(a.value("vector").toString() != b.value("vector").toString());
    QCOMPARE(a.value("start").toString(), a.value("vector").toString());
    const Run table = runCli(trace(keyPath_) << "--vector" << kHex);
    QVERIFY(table.out.contains("Chaining vector: " + kHex.toLatin1() + '\n'));
    QVERIFY(table.out.contains("+ vector    " + kHex.toLatin1() + '\n'));
}

void CliTraceTest::refusals_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("no key") << QStringList{"trace"} << QStringLiteral("a key file is needed");
    QTest::newRow("239 digits") << QStringList{"--bits", QString(239, QLatin1Char('1'))}
                                << QStringLiteral("--bits takes 240 digits 0 or 1");
    QTest::newRow("a 2 among the digits") << QStringList{"--bits", QStringLiteral("2") + QString(239, '0')}
                                          << QStringLiteral("--bits takes 240 digits 0 or 1");
    QTest::newRow("59 hex digits") << QStringList{"--hex", kHex.left(59)}
                                   << QStringLiteral("--hex takes 60 hexadecimal digits");
    QTest::newRow("eight characters") << QStringList{"--text", "ABCDEFGH"}
                                      << QStringLiteral("--text takes up to 7 characters");
    QTest::newRow("two blocks") << QStringList{"--text", "A", "--hex", kHex}
                                << QStringLiteral("--bits, --hex and --text exclude each other");
    QTest::newRow("bit 240") << QStringList{"--flip", "1,240"} << QStringLiteral("--flip takes bit numbers");
    QTest::newRow("not a number") << QStringList{"--flip", "1,x"} << QStringLiteral("--flip takes bit numbers");
    QTest::newRow("negative") << QStringList{"--flip", "-1"} << QStringLiteral("--flip takes bit numbers");
    QTest::newRow("a vector without chaining")
        << QStringList{"--vector", kHex, "--no-chain"} << QStringLiteral("--vector needs chaining");
    QTest::newRow("a bad vector") << QStringList{"--vector", "12"} << QStringLiteral("--vector takes 60");
    QTest::newRow("an argument") << QStringList{"block"} << QStringLiteral("unexpected argument block");
}

void CliTraceTest::refusals()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const QStringList full = arguments.value(0) == QLatin1String("trace") ? arguments : trace(keyPath_) + arguments;
    const Run run = runCli(full);
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(QString::fromUtf8(run.err).contains(message), run.err.constData());
    QVERIFY(run.out.isEmpty());
}

QTEST_GUILESS_MAIN(CliTraceTest)
#include "tst_cli_trace.moc"
