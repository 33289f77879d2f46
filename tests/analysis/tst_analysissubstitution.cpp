// The substitution tab, offscreen: its tables against the core's figures for keys of chosen segment
// lengths, the refusal of a key the block transform refuses, and a change of key that never lets the
// figures of the key before show.
#include "analysis/analysiswindow.h"
#include "cipher/substitutionmetrics.h"
#include "randomkey.h"

#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QtTest>

#include <random>

using namespace tireon;

namespace {

struct Key
{
    KeySnapshot snapshot;
    std::vector<bool> bits;
};

// One round per text of segment lengths ("1 2 237"), irreducible polynomials and round keys from `seed`.
Key makeKey(const QStringList &rounds, std::uint64_t seed)
{
    std::mt19937_64 rng(seed);
    Key key;
    for (const QString &round : rounds) {
        std::vector<int> lengths;
        for (const QString &length : round.split(QLatin1Char(' ')))
            lengths.push_back(length.toInt());
        key.snapshot.rounds.push_back(cipherfixture::randomRound(rng, lengths));
    }
    for (int i = 0; i < 240 * rounds.size(); ++i)
        key.bits.push_back(rng() & 1);
    return key;
}

void giveKey(AnalysisWindow &area, const Key &key)
{
    const CompileResult compiled = CompiledKey::compile(key.snapshot);
    QVERIFY(compiled.key);
    area.setKey(compiled.key, key.snapshot, key.bits);
}

QTableWidget *table(AnalysisWindow &area, const char *name)
{
    return area.findChild<QTableWidget *>(QLatin1String(name));
}

QStringList rowTexts(QTableWidget *table, int row)
{
    QStringList cells;
    for (int column = 0; column < table->columnCount(); ++column)
        cells << (table->item(row, column) ? table->item(row, column)->text() : QString());
    return cells;
}

// The core's figures in the tab's columns, formatted as tireon-cli sbox prints them.
QList<QStringList> expectedLengths(const sbox::KeyReport &report)
{
    QList<QStringList> rows;
    for (const sbox::LengthMetrics &m : report.lengths) {
        const QString upTo = m.linearityIsBound ? QStringLiteral("<= ") : QString();
        const QString atLeast = m.linearityIsBound ? QStringLiteral(">= ") : QString();
        rows << QStringList{QString::number(m.length),
                            QString::number(m.uniformity),
                            sbox::shareText(m.differentialProbability()),
                            upTo + sbox::countText(m.linearity),
                            upTo + sbox::shareText(m.correlation()),
                            atLeast + sbox::countText(m.nonlinearity),
                            QString::number(m.degree),
                            m.affine ? QStringLiteral("да") : QStringLiteral("нет")};
    }
    return rows;
}

QList<QStringList> expectedRounds(const sbox::KeyReport &report)
{
    QList<QStringList> rows;
    for (std::size_t r = 0; r < report.rounds.size(); ++r) {
        const sbox::RoundSummary &s = report.rounds[r];
        rows << QStringList{
            QString::number(r + 1), QString::number(s.segments), QString::number(s.affineBits),
            QStringLiteral("%1 (%2)").arg(sbox::shareText(s.differentialProbability)).arg(s.differentialLength),
            QStringLiteral("%1%2 (%3)")
                .arg(s.correlationIsBound ? QStringLiteral("<= ") : QString(), sbox::shareText(s.correlation))
                .arg(s.correlationLength)};
    }
    return rows;
}

QList<QStringList> shown(QTableWidget *table)
{
    QList<QStringList> rows;
    for (int row = 0; row < table->rowCount(); ++row)
        rows << rowTexts(table, row);
    return rows;
}

bool showsKey(AnalysisWindow &area, const sbox::KeyReport &report)
{
    return shown(table(area, "substitutionLengthsTable")) == expectedLengths(report) &&
           shown(table(area, "substitutionRoundsTable")) == expectedRounds(report);
}

} // namespace

class TestAnalysisSubstitution : public QObject
{
    Q_OBJECT

private slots:
    void tablesAreTheCoreFigures_data();
    void tablesAreTheCoreFigures();
    void refusedKeyShowsItsMessage();
    void keyChangeNeverShowsTheKeyBefore();
    void closingWhileMeasuringEndsCleanly();
    void figuresArriveWhileTheWorkerIsBusy();
};

void TestAnalysisSubstitution::tablesAreTheCoreFigures_data()
{
    QTest::addColumn<QStringList>("rounds");
    QTest::addColumn<QList<int>>("affine");
    QTest::addColumn<QList<int>>("bounds");
    QTest::addColumn<int>("weakest");
    QTest::newRow("1 and 2 bits affine, 230 a bound")
        << QStringList{"1 2 3 4 230"} << QList<int>{1, 2} << QList<int>{230} << 1;
    QTest::newRow("the whole block, a bound") << QStringList{"240"} << QList<int>{} << QList<int>{240} << 1;
    QTest::newRow("24 bits measured, the affine round weakest")
        << QStringList{"24 24 24 24 24 24 24 24 24 24", "2 238"} << QList<int>{2} << QList<int>{238} << 2;
    QTest::newRow("odd lengths, the 3-bit round weakest")
        << QStringList{"120 120", "5 7 3 225"} << QList<int>{} << QList<int>{120, 225} << 2;
}

void TestAnalysisSubstitution::tablesAreTheCoreFigures()
{
    QFETCH(QStringList, rounds);
    QFETCH(QList<int>, affine);
    QFETCH(QList<int>, bounds);
    QFETCH(int, weakest);
    const Key key = makeKey(rounds, 17);
    AnalysisWindow area;
    giveKey(area, key);
    const sbox::KeyReport core = sbox::analyseKey(key.snapshot).report;
    QCOMPARE(core.weakestRound + 1, weakest);
    QTRY_VERIFY_WITH_TIMEOUT(!area.substitutionPending(), 30000);
    QCOMPARE(shown(table(area, "substitutionLengthsTable")), expectedLengths(core));
    QCOMPARE(shown(table(area, "substitutionRoundsTable")), expectedRounds(core));

    // The hand-checked facts of each key, read from the tab itself.
    QTableWidget *lengths = table(area, "substitutionLengthsTable");
    for (int row = 0; row < lengths->rowCount(); ++row) {
        const int length = lengths->item(row, 0)->text().toInt();
        QCOMPARE(lengths->item(row, 7)->text() == QStringLiteral("да"), affine.contains(length));
        QCOMPARE(lengths->item(row, 3)->text().startsWith(QStringLiteral("<= ")), bounds.contains(length));
    }
    QTableWidget *summary = table(area, "substitutionRoundsTable");
    for (int row = 0; row < summary->rowCount(); ++row)
        QCOMPARE(summary->item(row, 0)->font().bold(), row + 1 == weakest);
    QVERIFY(area.findChild<QLabel *>(QStringLiteral("substitutionRoundsLabel"))
                ->text()
                .contains(QStringLiteral(": %1 ").arg(weakest)));
    QVERIFY(area.findChild<QLabel *>(QStringLiteral("substitutionMessageLabel"))->text().isEmpty());
}

void TestAnalysisSubstitution::refusedKeyShowsItsMessage()
{
    AnalysisWindow area;
    giveKey(area, makeKey({"8 232"}, 3));
    QTRY_VERIFY(!area.substitutionPending());
    QVERIFY(table(area, "substitutionLengthsTable")->rowCount() > 0);
    const Key other = makeKey({"16 224"}, 4);
    area.setKey(nullptr, other.snapshot, other.bits, QStringLiteral("Раунд 1 не сбалансирован"));
    QVERIFY(!area.substitutionPending());
    QCOMPARE(table(area, "substitutionLengthsTable")->rowCount(), 0);
    QCOMPARE(table(area, "substitutionRoundsTable")->rowCount(), 0);
    QCOMPARE(area.findChild<QLabel *>(QStringLiteral("substitutionMessageLabel"))->text(),
             QStringLiteral("Раунд 1 не сбалансирован"));
    QTest::qWait(200);
    QCOMPARE(table(area, "substitutionLengthsTable")->rowCount(), 0);
}

void TestAnalysisSubstitution::keyChangeNeverShowsTheKeyBefore()
{
    AnalysisWindow area;
    const Key first = makeKey({"6 10 224"}, 5);
    giveKey(area, first);
    QTRY_VERIFY_WITH_TIMEOUT(!area.substitutionPending(), 30000);
    QVERIFY(showsKey(area, sbox::analyseKey(first.snapshot).report));

    // The old figures go at once, before the new ones are ready.
    const Key second = makeKey({"9 231", "12 228"}, 6);
    giveKey(area, second);
    QVERIFY(area.substitutionPending());
    QCOMPARE(table(area, "substitutionLengthsTable")->rowCount(), 0);
    QCOMPARE(table(area, "substitutionRoundsTable")->rowCount(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(!area.substitutionPending(), 30000);
    QVERIFY(showsKey(area, sbox::analyseKey(second.snapshot).report));

    // A key replaced while its long lengths are still being measured: at every turn of the event loop the
    // tab shows nothing or the newest key, never the one replaced.
    const Key replaced = makeKey({"22 23 195"}, 7), newest = makeKey({"5 235", "11 229"}, 8);
    giveKey(area, replaced);
    QTest::qWait(20);
    giveKey(area, newest);
    const sbox::KeyReport newestFigures = sbox::analyseKey(newest.snapshot).report;
    for (int turn = 0; turn < 3000 && area.substitutionPending(); ++turn) {
        QTest::qWait(5);
        const int rows = table(area, "substitutionLengthsTable")->rowCount();
        QVERIFY(rows == 0 || showsKey(area, newestFigures));
    }
    QVERIFY(!area.substitutionPending());
    QVERIFY(showsKey(area, newestFigures));
    QTest::qWait(300);
    QVERIFY(showsKey(area, newestFigures));
}

void TestAnalysisSubstitution::closingWhileMeasuringEndsCleanly()
{
    // Lengths no other case measures, so that the tab's thread is busy when the window goes.
    auto area = std::make_unique<AnalysisWindow>();
    giveKey(*area, makeKey({"20 21 199"}, 9));
    QVERIFY(area->substitutionPending());
    QTest::qWait(30);
    area.reset();
    // The window's thread ended with it; a new window measures the same lengths from the start.
    AnalysisWindow again;
    const Key key = makeKey({"20 21 199"}, 9);
    giveKey(again, key);
    QTRY_VERIFY_WITH_TIMEOUT(!again.substitutionPending(), 30000);
    QVERIFY(showsKey(again, sbox::analyseKey(key.snapshot).report));
}

void TestAnalysisSubstitution::figuresArriveWhileTheWorkerIsBusy()
{
    // A long avalanche run holds the area's shared worker; the tab measures a new key all the same.
    AnalysisWindow area;
    QStringList rounds;
    for (int r = 0; r < 21; ++r)
        rounds << QStringLiteral("8 8 16 208");
    const Key long21 = makeKey(rounds, 10);
    giveKey(area, long21);
    area.findChild<QSpinBox *>(QStringLiteral("avalancheSamplesBox"))->setValue(100000);
    area.findChild<QPushButton *>(QStringLiteral("avalancheRunButton"))->click();
    QVERIFY(area.running());
    const Key key = makeKey({"19 221", "18 222"}, 11);
    giveKey(area, key);
    QTRY_VERIFY_WITH_TIMEOUT(!area.substitutionPending(), 30000);
    QVERIFY(area.running());
    QVERIFY(showsKey(area, sbox::analyseKey(key.snapshot).report));
    area.findChild<QPushButton *>(QStringLiteral("analysisCancelButton"))->click();
    QTRY_VERIFY_WITH_TIMEOUT(!area.running(), 30000);
}

QTEST_MAIN(TestAnalysisSubstitution)
#include "tst_analysissubstitution.moc"
