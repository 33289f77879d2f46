/*
 * Checks the table of rounds in the analysis area against figures worked out directly with
 * blocktrace. A seeded key goes to the window and, as a snapshot, to a separate tracer; both
 * follow a block and its twin with some bits flipped, and the counts of differing bits must agree
 * row by row. The block arrives by typing, at random or from the main window's text, and the twin
 * changes through clicks on the first row. A key has to be set before there are rows to compare.
 */
#include "analysis/analysiswindow.h"
#include "analysis/roundtraceview.h"
#include "app/mainwindow.h"
#include "randomkey.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

#include <random>

using namespace tireon;

namespace {

// Both halves describe one key: the window takes the pair, while the expected figures are traced
// from the snapshot alone.
struct Key
{
    KeySnapshot snapshot;
    std::shared_ptr<const CompiledKey> compiled;
};

Key makeKey(int rounds, std::uint64_t seed)
{
    std::mt19937_64 rng(seed);
    cipherfixture::KeyOptions options;
    options.rounds = rounds;
    // The compiled half starts as null because it is made from the snapshot, which has to be in
    // place first.
    Key key{cipherfixture::randomKey(rng, options), nullptr};
    key.compiled = CompiledKey::compile(key.snapshot).key;
    return key;
}

// The differing bits per row as the core counts them: the blocks entering the first round, then after
// every round.
std::vector<int> coreFigures(const Key &key, const Block &block, const std::vector<int> &flipped)
{
    // The tracer is made anew from the snapshot, so the figures don't depend on anything the
    // window holds. The result has one entry more than the key has rounds: for 2 rounds, the start
    // and two outputs.
    const auto tracer = blocktrace::Tracer::create(key.snapshot).tracer;
    const blocktrace::Difference d = blocktrace::compare(
        tracer->trace(block, nullptr), tracer->trace(blocktrace::withFlippedBits(block, flipped), nullptr));
    std::vector<int> figures{d.start};
    figures.insert(figures.end(), d.output.begin(), d.output.end());
    return figures;
}

// Reads the rows in the same order as the expected figures, start first, so the two vectors
// compare directly. A view without rows gives an empty vector.
std::vector<int> shownFigures(const RoundTraceView &view)
{
    std::vector<int> figures;
    for (int row = 0; row < view.rowCount(); ++row)
        figures.push_back(view.differingBits(row));
    return figures;
}

} // namespace

// The slots share no state: each builds its own window, so they can run alone or in another order.
class TestAnalysisRounds : public QObject
{
    Q_OBJECT

private slots:
    void typedBlockShowsCoreFigures_data();
    void typedBlockShowsCoreFigures();
    void clickOnInputRowFlipsTwinBit();
    void newKeyRedraws();
    void refusedKeyShowsItsReason();
    void unfinishedDigitsKeepBlockAndText();
    void mainWindowOpensAreaAndFollowsKey();
};

void TestAnalysisRounds::typedBlockShowsCoreFigures_data()
{
    QTest::addColumn<int>("rounds");
    QTest::addColumn<QString>("typed");
    // A block has 240 bits, typed as 60 hex digits or as 240 binary ones. The hex row mixes small
    // and capital letters, which must both be taken.
    QTest::newRow("21 rounds, hex") << 21
                                    << QStringLiteral("0123456789abcdef0123456789ABCDEF0123456789abcdef0123456789ab");
    QTest::newRow("1 round, zero block") << 1 << QString(60, QLatin1Char('0'));
    QTest::newRow("5 rounds, binary") << 5 << QStringLiteral("10").repeated(120);
}

void TestAnalysisRounds::typedBlockShowsCoreFigures()
{
    QFETCH(int, rounds);
    QFETCH(QString, typed);
    const Key key = makeKey(rounds, 7);
    AnalysisWindow area;
    area.setKey(key.compiled, key.snapshot, {});
    auto *edit = area.findChild<QLineEdit *>(QStringLiteral("blockBitsEdit"));
    // The keys arrive one by one, so the field passes through many unfinished lengths before the
    // block is complete.
    QTest::keyClicks(edit, typed);
    Block expected;
    // Hex is tried first and binary digits only if that fails, so one line serves all the rows of
    // data.
    QVERIFY(blocktrace::fromHex(typed, expected) || blocktrace::fromDigits(typed, expected));
    QCOMPARE(area.block(), expected);
    auto *view = area.findChild<RoundTraceView *>(QStringLiteral("roundTraceView"));
    QCOMPARE(view->rowCount(), rounds + 1);
    QCOMPARE(shownFigures(*view), coreFigures(key, expected, area.flippedBits()));
}

void TestAnalysisRounds::clickOnInputRowFlipsTwinBit()
{
    const Key key = makeKey(21, 3);
    AnalysisWindow area;
    // The size is fixed and the window shown before any click, because the cell positions come
    // from the laid out view.
    area.resize(1000, 600);
    area.setKey(key.compiled, key.snapshot, {});
    area.findChild<QComboBox *>(QStringLiteral("blockSourceBox"))->setCurrentIndex(AnalysisWindow::Random);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    auto *view = area.findChild<RoundTraceView *>(QStringLiteral("roundTraceView"));
    // The twin starts with one flipped bit, and the first row counts the flipped bits themselves,
    // as no round has run yet.
    QCOMPARE(view->differingBits(0), 1);

    QTest::mouseClick(view, Qt::LeftButton, {}, view->cellRect(0, 17).center());
    QCOMPARE(area.flippedBits(), (std::vector<int>{0, 17}));
    QCOMPARE(view->differingBits(0), 2);
    QCOMPARE(shownFigures(*view), coreFigures(key, area.block(), {0, 17}));

    // A cell of a later row is no input bit; a second click on a bit flips it back.
    QTest::mouseClick(view, Qt::LeftButton, {}, view->cellRect(3, 40).center());
    QCOMPARE(area.flippedBits(), (std::vector<int>{0, 17}));
    // Bit 0 is already flipped, so this click takes it out; 239 is the last of the 240 bits. From
    // {0, 17} the set becomes {17, 239}, kept in ascending order.
    QTest::mouseClick(view, Qt::LeftButton, {}, view->cellRect(0, 0).center());
    QTest::mouseClick(view, Qt::LeftButton, {}, view->cellRect(0, 239).center());
    QCOMPARE(area.flippedBits(), (std::vector<int>{17, 239}));
    QCOMPARE(shownFigures(*view), coreFigures(key, area.block(), {17, 239}));

    area.findChild<QPushButton *>(QStringLiteral("resetTwinButton"))->click();
    // A reset goes back to bit 0 flipped, not to an empty set, which would leave no difference to
    // follow.
    QCOMPARE(area.flippedBits(), std::vector<int>{0});
    QCOMPARE(view->differingBits(0), 1);
}

void TestAnalysisRounds::newKeyRedraws()
{
    const Key first = makeKey(21, 11), second = makeKey(4, 12);
    AnalysisWindow area;
    area.setKey(first.compiled, first.snapshot, {});
    auto *view = area.findChild<RoundTraceView *>(QStringLiteral("roundTraceView"));
    // Twenty-one rounds and the starting row make 22; the four-round key below must bring this
    // down to 5 with no old rows left.
    QCOMPARE(view->rowCount(), 22);
    area.setKey(second.compiled, second.snapshot, {});
    QCOMPARE(view->rowCount(), 5);
    QCOMPARE(shownFigures(*view), coreFigures(second, area.block(), area.flippedBits()));
}

void TestAnalysisRounds::refusedKeyShowsItsReason()
{
    const Key key = makeKey(2, 5);
    AnalysisWindow area;
    // A good key comes first so that rows exist, and the refusal has to clear them.
    area.setKey(key.compiled, key.snapshot, {});
    const QString reason = QStringLiteral("ключ не сбалансирован");
    area.setKey(nullptr, key.snapshot, {}, reason);
    QCOMPARE(area.findChild<RoundTraceView *>(QStringLiteral("roundTraceView"))->rowCount(), 0);
    QCOMPARE(area.findChild<QLabel *>(QStringLiteral("roundsMessageLabel"))->text(), reason);
}

void TestAnalysisRounds::unfinishedDigitsKeepBlockAndText()
{
    const Key key = makeKey(3, 9);
    AnalysisWindow area;
    area.setKey(key.compiled, key.snapshot, {});
    auto *edit = area.findChild<QLineEdit *>(QStringLiteral("blockBitsEdit"));
    QTest::keyClicks(edit, QString(60, QLatin1Char('f')));
    const Block full = area.block();
    // The text now has 62 characters and is no block. The last complete block stays in use, the
    // typed text isn't corrected, and the label says something.
    QTest::keyClicks(edit, QStringLiteral("x1"));
    QCOMPARE(area.block(), full);
    QCOMPARE(edit->text(), QString(60, QLatin1Char('f')) + QStringLiteral("x1"));
    QVERIFY(!area.findChild<QLabel *>(QStringLiteral("roundsMessageLabel"))->text().isEmpty());
}

void TestAnalysisRounds::mainWindowOpensAreaAndFollowsKey()
{
    MainWindow window;
    auto *button = window.findChild<QPushButton *>(QStringLiteral("analysisButton"));
    QVERIFY(button);
    QVERIFY(!button->toolTip().isEmpty());
    button->click();
    auto *area = window.findChild<AnalysisWindow *>(QStringLiteral("analysisArea"));
    QVERIFY(area);
    QVERIFY(area->isVisible());
    auto *view = area->findChild<RoundTraceView *>(QStringLiteral("roundTraceView"));
    // Two rows mean that the main window starts with a key of one round.
    QCOMPARE(view->rowCount(), 2);
    // The block comes from the workbench's text, as the workbench encodes its first characters.
    Block fromText;
    QVERIFY(blocktrace::fromText(
        window.findChild<QPlainTextEdit *>(QStringLiteral("plainTextEdit"))->toPlainText().left(7), fromText));
    QCOMPARE(area->block(), fromText);

    window.findChild<QSpinBox *>(QStringLiteral("spinBox"))->setValue(3);
    // The open area follows the change at once, with no second click on the button.
    QCOMPARE(view->rowCount(), 4);
    const auto tracer = blocktrace::Tracer::create(window.keySnapshot()).tracer;
    QVERIFY(tracer);
    const blocktrace::Difference d =
        blocktrace::compare(tracer->trace(area->block(), nullptr),
                            tracer->trace(blocktrace::withFlippedBits(area->block(), area->flippedBits()), nullptr));
    // Row 3 is the state after the third and last round, so it matches the last output.
    QCOMPARE(view->differingBits(3), d.output.back());

    // A second click brings the same area back.
    area->close();
    button->click();
    // Closing only hides the area; the button shows it again and doesn't create another.
    QCOMPARE(window.findChildren<AnalysisWindow *>().size(), 1);
}

QTEST_MAIN(TestAnalysisRounds)
#include "tst_analysisrounds.moc"
