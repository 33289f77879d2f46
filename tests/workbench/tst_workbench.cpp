// The text workbench driven through its widgets: live encryption and
// decryption, the binary view, the chaining vector, the messages and the
// enabled states they leave.
#include "app/elidedtext.h"
#include "app/mainwindow.h"
#include "config/segmentwidgets.h"
#include "ui_mainwindow.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextLayout>
#include <QtTest>

// Drives a real MainWindow through its widgets and checks what the user would then see.
// MainWindowProbe opens the window's internals to the tests, and TestWorkbench builds a fresh
// window for each test function and data row. A typical test settles rounds, chaining and
// segments, puts a text in one box and reads the result from the other, because edits of text or
// key run the cipher at once. Order matters: in decryption mode the roles of the two boxes swap,
// so a value needed later has to be copied out before the mode changes.
struct MainWindowProbe
{
    static Ui_MainWindow &ui(MainWindow &w) { return *w.ui; }
    // The index counts from 0 while the messages count from 1, so page 0 is the one reported as
    // round 1.
    static RoundPage &page(MainWindow &w, int round) { return w.roundPages[round]; }
    static const std::array<bool, 240> &chainVector(MainWindow &w) { return w.chainVector; }
    // The working copy of the vector. It matches chainVector after the vector text is edited, but
    // decryption loads it from the first 240 digits of the ciphertext.
    static const std::array<bool, 240> &chainRegister(MainWindow &w) { return w.chainRegister; }
    static bool chainingOn(MainWindow &w) { return w.chainingOn; }
    // Held while a file job runs. A test that takes it must unlock it again, or later runs in that
    // window are skipped.
    static QMutex &workMutex(MainWindow &w) { return w.workMutex; }
    static tireon::keyfile::KeyFile keyFileContents(MainWindow &w) { return w.keyFileContents(); }
    static void testK1(MainWindow &w, const QString &text) { w.testK1(text); }
    static void testK2(MainWindow &w, const QString &text) { w.testK2(text); }
};

namespace {

const QString kUnbalanced = QStringLiteral("Ошибка разбалансировки!");
// Appears in the ciphertext box when the binary source has a length that does not divide by 32,
// the width of one character.
const QString k32Message = QStringLiteral("Внимание! Текст должен быть кратен 32. Добавляйте или убирайте знаки до "
                                          "тех пор, пока текст не станет кратным 32.");
// Appears in the plaintext box, for a ciphertext that is not made of whole blocks.
const QString k240Message = QStringLiteral("Внимание! Текст должен быть кратен 240. Добавляйте или убирайте знаки "
                                           "до тех пор, пока текст не станет кратным 240.");

// Length of the ciphertext for a text of the given number of code points, 32 bits each. The
// message also carries an 8-bit filler count, which needs no term of its own: 32n leaves at most
// 224 over whole blocks, and 224 + 8 still fits in 240. Seven characters give 240 * (224 / 240 +
// 1) = 240, eight give 240 * (256 / 240 + 1) = 480. Chaining puts one more block, the vector, in
// front.
int expectedBits(int codePoints, bool chaining)
{
    return 240 * (32 * codePoints / 240 + 1) + (chaining ? 240 : 0);
}

// Irreducible polynomials of degree 24, and a reducible one (x^24 + 1 has the root 1).
const QString kIrreducible24a = QLatin1Char('1') + QString(19, QLatin1Char('0')) + QStringLiteral("11011");
// Has 25 digits like the other two, since degree 24 needs 25 coefficients. Tests swap it in to
// change the key while leaving it usable.
const QString kIrreducible24b = QLatin1Char('1') + QString(16, QLatin1Char('0')) + QStringLiteral("10000111");
const QString kReducible24 = QLatin1Char('1') + QString(23, QLatin1Char('0')) + QLatin1Char('1');

// What the statistics page shows: both verdicts and the four parameters.
QStringList criteriaShown(Ui_MainWindow &ui)
{
    // The texts are copied, so a snapshot taken here survives a later recalculation that
    // overwrites the widgets.
    QStringList shown{ui.label_17->text(), ui.label_18->text()};
    for (int i = 0; i < ui.listWidget_2->count(); ++i)
        shown << ui.listWidget_2->item(i)->text();
    return shown;
}

// Writes element 0 first, so the result compares directly with the digits typed in the vector box.
QString chainDigits(MainWindow &w)
{
    QString s;
    for (bool b : MainWindowProbe::chainVector(w))
        s += b ? QLatin1Char('1') : QLatin1Char('0');
    return s;
}

} // namespace

// Each test starts from the state the MainWindow constructor leaves: encryption mode, chaining on,
// and a default text already encrypted. Tests therefore set only what they need to differ from
// that, and nothing carries over from one to the next.
class TestWorkbench : public QObject
{
    Q_OBJECT

private slots:
    void init();
    // Qt Test calls this after each test function and each data row, also after a failed one, so
    // the next init() finds no old window.
    void cleanup() { window.reset(); }

    void startsWithDefaultTextEncrypted();
    void typingReencrypts_data();
    void typingReencrypts();
    void roundTrip_data();
    void roundTrip();
    void binaryLengthMessage();
    void ciphertextMessages();
    void chainingVectorText_data();
    void chainingVectorText();
    void chainVectorGeneration();
    void everyStartDrawsItsOwnChainVector();
    void chainingSwitchEncryptsInDecryptionMode();
    void chainingChangesCiphertext();
    void binaryViewRoundTrip();
    void pageSwitches();
    void unbalancedKeyRefused();
    void encryptionMessageIsNoCiphertext();
    void unusablePolynomialRefused();
    void reduciblePolynomialRefused();
    void keyChangesRerun_data();
    void keyChangesRerun();
    void keyChangesRedoDecryption();
    void invalidTextNoticedBelow();
    void messagesWrapBetweenWords();
    void longFileMessageShownWhole();
    void busyGuardSkipsRun();

private:
    // Dereferences the window, so it is valid only between init() and cleanup().
    Ui_MainWindow &ui() { return MainWindowProbe::ui(*window); }
    // The mode has to change before the text goes in. Encryption mode treats this box as its
    // output, and the switch may empty it; in decryption mode setting the text starts the run.
    void decrypt(const QString &ciphertext)
    {
        ui().radioButton_2->click();
        ui().plainTextEdit_6->setPlainText(ciphertext);
    }
    // A click on a button that is already checked still asks for a run, which busyGuardSkipsRun
    // relies on to repeat the one that was skipped.
    void encrypt() { ui().radioButton->click(); }
    // Round 1 in ten segments of 24 bits, each with the same irreducible polynomial.
    void tenSegmentsOf24()
    {
        // The count comes first because it decides which rows exist; the loop then visits the ten
        // rows of 240 / 10 = 24 bits. Fixed polynomials replace whatever the page held, so the
        // key's segments are known to the test.
        MainWindowProbe::page(*window, 0).countBox->setValue(10);
        for (const RoundPage::SegmentRow &row : MainWindowProbe::page(*window, 0).segments)
            row.edit->setText(kIrreducible24a);
    }
    // The ciphertext on screen decrypts, under the key on screen, to the source on screen.
    void verifyCiphertextBelongsToKey()
    {
        // Both texts are copied before decrypt(), which overwrites the source box with its result.
        const QString source = ui().plainTextEdit->toPlainText();
        const QString ciphertext = ui().plainTextEdit_6->toPlainText();
        // An error message shown in the ciphertext box must not pass for a ciphertext, so the text
        // has to be non-empty and consist of 0 and 1 alone.
        QVERIFY2(!ciphertext.isEmpty() &&
                     ciphertext.count(QLatin1Char('0')) + ciphertext.count(QLatin1Char('1')) == ciphertext.size(),
                 qPrintable(ciphertext.left(80)));
        decrypt(ciphertext);
        // Equality shows that the ciphertext was made under the present key and not left over from
        // an earlier one. The switch back to encryption afterwards lets the caller go on editing
        // the key and see new ciphertexts.
        QCOMPARE(ui().plainTextEdit->toPlainText(), source);
        encrypt();
    }
    void setChaining(bool on)
    {
        // A click toggles the box, so it is sent only when the state differs; otherwise it would
        // switch chaining the wrong way.
        if (ui().checkBox_7->isChecked() != on)
            QTest::mouseClick(ui().checkBox_7, Qt::LeftButton);
    }

    std::unique_ptr<MainWindow> window;
};

// Runs before each test function and each data row. The constructor already encrypts the default
// text, so no test has to start a first run.
void TestWorkbench::init()
{
    window = std::make_unique<MainWindow>();
}

void TestWorkbench::startsWithDefaultTextEncrypted()
{
    const QString source = ui().plainTextEdit->toPlainText();
    const QString ciphertext = ui().plainTextEdit_6->toPlainText();
    // The true stands for chaining, which is on at the start, so the length includes the block
    // that holds the vector.
    QCOMPARE(ciphertext.size(), expectedBits(source.size(), true));
    QCOMPARE(ui().label_14->text(), QStringLiteral("(%1 бит)").arg(ciphertext.size()));
    // Only the first 240 digits are compared, because the vector box may hold more than the cipher
    // uses.
    QVERIFY(ciphertext.startsWith(ui().plainTextEdit_8->toPlainText().left(240)));
    QVERIFY(!ui().plainTextEdit->isReadOnly());
    QVERIFY(ui().plainTextEdit_6->isReadOnly());
    QVERIFY(ui().checkBox->isEnabled());
    QVERIFY(ui().radioButton_2->isEnabled());
    QCOMPARE(ui().plainTextEdit_6->palette().color(QPalette::Base), QColor(50, 200, 78, 135));
    // The normalized message appears when its page is shown.
    QTest::mouseClick(ui().checkBox_5, Qt::LeftButton);
    // The normalized message is the input of the cipher: the filled blocks without the vector,
    // hence 240 digits fewer than the ciphertext.
    QCOMPARE(ui().plainTextEdit_7->toPlainText().size(), ciphertext.size() - 240);
    // The first byte tells how many filler bits follow it. The value depends on the length of the
    // default text: 240 - 8 - 32 = 200 holds when 32 bits are left over whole blocks, as with 1,
    // 16 or 31 characters. A default text of another length may need another value.
    QCOMPARE(ui().plainTextEdit_7->toPlainText().left(8), QStringLiteral("11001000")); // 200 filler bits
    ui().plainTextEdit->setPlainText(QStringLiteral("A")); // while in view it follows every run
    QCOMPARE(ui().plainTextEdit_7->toPlainText().size(), 240);
    // The payload stands at the end, after the count byte and 200 filler bits. "A" is code 65,
    // written as 32 digits with the highest bit first.
    QVERIFY(ui().plainTextEdit_7->toPlainText().endsWith(QStringLiteral("00000000000000000000000001000001")));
    QVERIFY(ui().label_17->text().contains(QLatin1String("span"))); // the criteria judged it
}

void TestWorkbench::typingReencrypts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("chaining");
    QTest::newRow("one character without chaining") << QStringLiteral("A") << false;
    QTest::newRow("one character with chaining") << QStringLiteral("A") << true;
    // The largest one-block text: 224 payload bits and the 8-bit count take 232 of 240. The next
    // row crosses into a second block.
    QTest::newRow("seven characters: 224 bits") << QStringLiteral("abcdefg") << false;
    QTest::newRow("eight characters: 256 bits") << QStringLiteral("abcdefgh") << false;
    // 1529 * 32 = 48928 bits fill 203 blocks and part of another, so 204 blocks and the vector
    // give 49200 digits.
    QTest::newRow("longest text") << QString(1529, QChar(0x44f)) << true;
}

void TestWorkbench::typingReencrypts()
{
    QFETCH(QString, text);
    QFETCH(bool, chaining);
    // Chaining is set before the text, so the run started by the text already uses it.
    setChaining(chaining);
    ui().plainTextEdit->setPlainText(text);
    const QString ciphertext = ui().plainTextEdit_6->toPlainText();
    QCOMPARE(ciphertext.size(), expectedBits(text.size(), chaining));
    QCOMPARE(ui().label_14->text(), QStringLiteral("(%1 бит)").arg(expectedBits(text.size(), chaining)));
    QVERIFY(ciphertext.count(QLatin1Char('0')) + ciphertext.count(QLatin1Char('1')) == ciphertext.size());
}

void TestWorkbench::roundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("chaining");
    QTest::addColumn<int>("rounds");
    // The two astral characters take two UTF-16 units each but one code point, so a conversion
    // working on units would damage them.
    const QString mixed = QStringLiteral("Шифр Tireon 240 бит, ") + QString::fromUcs4(U"\U0001F600\U0001D11E") +
                          QStringLiteral(" конец.");
    QTest::newRow("cyrillic and astral, chaining, 1 round") << mixed << true << 1;
    QTest::newRow("cyrillic and astral, no chaining, 1 round") << mixed << false << 1;
    QTest::newRow("several blocks, chaining, 3 rounds") << QString(100, QLatin1Char('x')) + mixed << true << 3;
    QTest::newRow("one character, no chaining, 2 rounds") << QStringLiteral("я") << false << 2;
    // A decoder that takes a leading U+FEFF for a byte order mark drops it, so this row and the
    // next check that it comes back as text.
    QTest::newRow("leading U+FEFF, chaining") << QString(QChar(0xFEFF)) + QStringLiteral("BOM first") << true << 1;
    QTest::newRow("only U+FEFF, no chaining") << QString(QChar(0xFEFF)) << false << 2;
}

void TestWorkbench::roundTrip()
{
    QFETCH(QString, text);
    QFETCH(bool, chaining);
    QFETCH(int, rounds);
    // Rounds and chaining are final before the text is encrypted; the decryption below must meet
    // the same key and setting.
    ui().spinBox->setValue(rounds);
    setChaining(chaining);
    ui().plainTextEdit->setPlainText(text);
    const QString ciphertext = ui().plainTextEdit_6->toPlainText();

    // Replaces the source, so the comparison after decryption cannot succeed on text that was
    // simply left in the box.
    ui().plainTextEdit->setPlainText(QStringLiteral("something else"));
    decrypt(ciphertext);
    QCOMPARE(ui().plainTextEdit->toPlainText(), text);
    // The read-only states have swapped: in decryption the ciphertext box takes input and the
    // plaintext box only shows the result.
    QVERIFY(ui().plainTextEdit->isReadOnly());
    QVERIFY(!ui().plainTextEdit_6->isReadOnly());
    QCOMPARE(ui().label_14->text(), QStringLiteral("(%1 бит)").arg(ciphertext.size()));
    QVERIFY(ui().checkBox->isEnabled() && ui().radioButton->isEnabled());
}

void TestWorkbench::binaryLengthMessage()
{
    ui().checkBox->setChecked(true);
    // 33 digits are one more than a whole character. The message takes the place of the
    // ciphertext, and the view and mode switches are locked until the length is right.
    ui().plainTextEdit->setPlainText(QString(33, QLatin1Char('1')));
    QCOMPARE(ui().plainTextEdit_6->toPlainText(), k32Message);
    QVERIFY(!ui().checkBox->isEnabled());
    QVERIFY(!ui().radioButton_2->isEnabled());

    ui().plainTextEdit->setPlainText(QString(32, QLatin1Char('1')));
    // 32 digits count as one character: one block plus the vector, 480 digits.
    QCOMPARE(ui().plainTextEdit_6->toPlainText().size(), expectedBits(1, true));
    QVERIFY(ui().checkBox->isEnabled());
    QVERIFY(ui().radioButton_2->isEnabled());
}

void TestWorkbench::ciphertextMessages()
{
    // One digit short of a block. As the direction is reversed, the message now appears in the
    // plaintext box.
    decrypt(QString(239, QLatin1Char('1')));
    QCOMPARE(ui().plainTextEdit->toPlainText(), k240Message);
    QVERIFY(!ui().checkBox->isEnabled());
    QVERIFY(!ui().radioButton->isEnabled());

    // An empty ciphertext is valid input with an empty result, so it clears the message and
    // unlocks the switches.
    ui().plainTextEdit_6->setPlainText(QString());
    QCOMPARE(ui().plainTextEdit->toPlainText(), QString());
    QVERIFY(ui().checkBox->isEnabled() && ui().radioButton->isEnabled());

    // With chaining, 240 digits are the vector alone: no block, no text.
    ui().plainTextEdit_6->setPlainText(QString(240, QLatin1Char('1')));
    QCOMPARE(ui().plainTextEdit->toPlainText(), QString());
    // The digits pasted as ciphertext have become the register, in place of the vector drawn at
    // the start. The outer parentheses keep the commas of the array type from splitting the
    // macro's arguments.
    QCOMPARE(MainWindowProbe::chainRegister(*window), (std::array<bool, 240>{} = [] {
                 std::array<bool, 240> ones{};
                 ones.fill(true);
                 return ones;
             }()));
}

void TestWorkbench::chainingVectorText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("vector");
    QTest::newRow("1 repeats") << QStringLiteral("1") << QString(240, QLatin1Char('1'));
    // A text shorter than 240 digits is repeated until it fills the vector: two digits 120 times.
    QTest::newRow("01 repeats") << QStringLiteral("01") << QStringLiteral("01").repeated(120);
    QTest::newRow("empty reads as 0") << QString() << QString(240, QLatin1Char('0'));
    QTest::newRow("first 240 of a longer text")
        << QString(240, QLatin1Char('1')) + QString(240, QLatin1Char('0')) << QString(240, QLatin1Char('1'));
}

void TestWorkbench::chainingVectorText()
{
    QFETCH(QString, text);
    QFETCH(QString, vector);
    ui().plainTextEdit_8->setPlainText(text);
    QCOMPARE(chainDigits(*window), vector);
    // After the edit the register must stand at the new vector, not at a value from an earlier
    // run.
    QCOMPARE(MainWindowProbe::chainRegister(*window), MainWindowProbe::chainVector(*window));
}

void TestWorkbench::chainVectorGeneration()
{
    ui().spinBox->setValue(2);
    // Read after the rounds are set, so that only the click on the generate button lies between
    // the two readings of the key.
    const QString key = ui().plainTextEdit_2->toPlainText();
    QTest::mouseClick(ui().pushButton_11, Qt::LeftButton);
    const QString digits = ui().plainTextEdit_8->toPlainText();
    // Two rounds give 2 * 240 digits, yet the vector takes only the first 240 of them.
    QCOMPARE(digits.size(), 480);
    QCOMPARE(chainDigits(*window), digits.left(240));
    QCOMPARE(ui().plainTextEdit_2->toPlainText(), key);
}

// The vector travels in the clear in front of the ciphertext, so a window with
// the same key and a vector of its own still decrypts it.
void TestWorkbench::everyStartDrawsItsOwnChainVector()
{
    // A second window alongside the one from init(), with a vector drawn independently.
    MainWindow receiver;
    Ui_MainWindow &other = MainWindowProbe::ui(receiver);
    const QString vector = ui().plainTextEdit_8->toPlainText();
    QCOMPARE(vector.size(), 240);
    QCOMPARE(chainDigits(*window), vector);
    QVERIFY(vector != other.plainTextEdit_8->toPlainText());
    const QString ciphertext = ui().plainTextEdit_6->toPlainText();
    QVERIFY(ciphertext.startsWith(vector));

    QTemporaryDir dir;
    const QString keyPath = dir.filePath(QStringLiteral("key.keruk"));
    QFile keyFile(keyPath);
    QVERIFY(keyFile.open(QIODevice::WriteOnly));
    keyFile.write(tireon::keyfile::write(MainWindowProbe::keyFileContents(*window)).bytes);
    // Closing flushes the buffered bytes, so the receiver reads a complete file.
    keyFile.close();
    receiver.openKeyFile(keyPath);
    // The same order as in decrypt(), here on the second window: first the mode, then the
    // ciphertext.
    other.radioButton_2->click();
    other.plainTextEdit_6->setPlainText(ciphertext);
    QCOMPARE(other.plainTextEdit->toPlainText(), ui().plainTextEdit->toPlainText());
}

void TestWorkbench::chainingSwitchEncryptsInDecryptionMode()
{
    decrypt(ui().plainTextEdit_6->toPlainText());
    QVERIFY(ui().radioButton_2->isChecked());
    QVERIFY(!ui().plainTextEdit->toPlainText().isEmpty());
    // Switching chaining encrypts the text on screen even though decryption stays selected. The
    // ciphertext loses its vector block, and the boxes become writable and read-only as in
    // encryption mode.
    QTest::mouseClick(ui().checkBox_7, Qt::LeftButton); // off
    QVERIFY(!MainWindowProbe::chainingOn(*window));
    QVERIFY(!ui().plainTextEdit_8->isEnabled());
    QVERIFY(!ui().pushButton_11->isEnabled());
    QVERIFY(ui().radioButton_2->isChecked());
    QCOMPARE(ui().plainTextEdit_6->toPlainText().size(), expectedBits(ui().plainTextEdit->toPlainText().size(), false));
    QVERIFY(ui().plainTextEdit_6->isReadOnly());
    QVERIFY(!ui().plainTextEdit->isReadOnly());
}

// The same plaintext block twice in one message: chaining makes the two
// ciphertext blocks differ.
void TestWorkbench::chainingChangesCiphertext()
{
    setChaining(false);
    ui().checkBox->setChecked(true);
    // 704 zero digits: block 0 holds the count byte, 16 filler bits and 216
    // payload bits; blocks 1 and 2 are all zeros.
    ui().plainTextEdit->setPlainText(QString(704, QLatin1Char('0')));
    const QString plain = ui().plainTextEdit_6->toPlainText();
    // 704 bits fill two blocks and part of a third, so 3 * 240 digits, with no vector in front.
    QCOMPARE(plain.size(), 720);
    // Without chaining a block's result depends on its content and the key alone, so equal blocks
    // encrypt to equal digits.
    QCOMPARE(plain.mid(240, 240), plain.mid(480, 240));
    setChaining(true);
    // Skips the vector, so the offsets below address the same blocks as they did without chaining.
    const QString c = ui().plainTextEdit_6->toPlainText().mid(240);
    QCOMPARE(c.size(), 720);
    QVERIFY(c.mid(240, 240) != c.mid(480, 240));
}

void TestWorkbench::binaryViewRoundTrip()
{
    const QString text = QStringLiteral("Ab") + QString::fromUcs4(U"\U0001F600") + QStringLiteral("я");
    ui().plainTextEdit->setPlainText(text);
    const QString ciphertext = ui().plainTextEdit_6->toPlainText();
    QTest::mouseClick(ui().checkBox, Qt::LeftButton);
    // The text is five UTF-16 units but four code points, and the view writes 32 digits for each
    // code point.
    QCOMPARE(ui().plainTextEdit->toPlainText().size(), 4 * 32);
    QVERIFY(ui().plainTextEdit->binaryMode);
    QVERIFY(ui().plainTextEdit->toPlainText().startsWith(QStringLiteral("00000000000000000000000001000001")));
    QCOMPARE(ui().plainTextEdit_6->toPlainText(), ciphertext); // the rewrite does not re-run
    QTest::mouseClick(ui().checkBox, Qt::LeftButton);
    QVERIFY(!ui().plainTextEdit->binaryMode);
    QCOMPARE(ui().plainTextEdit->toPlainText(), text);

    // Decrypting in binary view gives the digits.
    ui().checkBox->setChecked(true);
    // The view is chosen before decrypting, so the result arrives as digits and is not rewritten
    // afterwards.
    decrypt(ciphertext);
    QCOMPARE(ui().plainTextEdit->toPlainText().size(), 4 * 32);
    QVERIFY(ui().plainTextEdit->toPlainText().startsWith(QStringLiteral("00000000000000000000000001000001")));
}

void TestWorkbench::pageSwitches()
{
    struct Step
    {
        QCheckBox *box;
        int page;
    };
    // The last step clicks the box of the page already in view: the page must stay, and the other
    // two boxes stay unchecked.
    const Step steps[] = {{ui().checkBox_5, 0}, {ui().checkBox_6, 1}, {ui().checkBox_3, 2}, {ui().checkBox_3, 2}};
    for (const Step &step : steps) {
        QTest::mouseClick(step.box, Qt::LeftButton);
        QCOMPARE(ui().stackedWidget->currentIndex(), step.page);
        for (QCheckBox *other : {ui().checkBox_3, ui().checkBox_5, ui().checkBox_6})
            if (other != step.box)
                QVERIFY(!other->isChecked());
    }
    QTest::mouseClick(ui().checkBox_2, Qt::LeftButton);
    QCOMPARE(ui().stackedWidget_2->currentIndex(), 1);
    QTest::mouseClick(ui().checkBox_2, Qt::LeftButton);
    QCOMPARE(ui().stackedWidget_2->currentIndex(), 0);
}

void TestWorkbench::unbalancedKeyRefused()
{
    ui().spinBox->setValue(2);
    ui().tabWidget->setCurrentIndex(1);
    MainWindowProbe::page(*window, 1).countBox->setValue(2);
    // Two segments start at 120 each; shortening one leaves 220 bits, 20 short of a block.
    MainWindowProbe::page(*window, 1).segments[0].length->setValue(100); // 100 + 120 != 240
    QVERIFY(MainWindowProbe::page(*window, 1).balanceLabel->text() != QStringLiteral("Балансировка: 0"));

    ui().plainTextEdit->setPlainText(QStringLiteral("text"));
    QCOMPARE(ui().plainTextEdit_6->toPlainText(), kUnbalanced);
    // Unlike the messages about text length, a key refusal leaves the switches enabled.
    QVERIFY(ui().checkBox->isEnabled() && ui().radioButton_2->isEnabled());

    // The ciphertext to decrypt is the user's: the refusal takes the plaintext's place.
    decrypt(QString(480, QLatin1Char('0')));
    // 480 digits are whole blocks, so the refusal comes from the key and not from the length of
    // the ciphertext.
    QCOMPARE(ui().plainTextEdit->toPlainText(), kUnbalanced);
    QCOMPARE(ui().plainTextEdit_6->toPlainText(), QString(480, QLatin1Char('0')));
    QVERIFY(ui().checkBox->isEnabled() && ui().radioButton->isEnabled());
}

// Switched to decryption, a refusal that encryption showed in the ciphertext box is no ciphertext:
// the box is emptied for the user's, rather than the message being decrypted.
void TestWorkbench::encryptionMessageIsNoCiphertext()
{
    tenSegmentsOf24();
    MainWindowProbe::page(*window, 0).segments[2].edit->setText(kReducible24);
    QVERIFY(ui().plainTextEdit_6->toPlainText().startsWith(QStringLiteral("Ошибка")));
    QTest::mouseClick(ui().radioButton_2, Qt::LeftButton);
    QCOMPARE(ui().plainTextEdit_6->toPlainText(), QString());
    MainWindowProbe::page(*window, 0).segments[2].edit->setText(kIrreducible24b);
    // Repairing the key starts another run, which finds the emptied box and so produces no text.
    QCOMPARE(ui().plainTextEdit_6->toPlainText(), QString());
    QCOMPARE(ui().plainTextEdit->toPlainText(), QString());
}

// A polynomial text that cannot drive its segment is refused by name instead of
// encrypting into a ciphertext that cannot be decrypted.
void TestWorkbench::unusablePolynomialRefused()
{
    const QString good = ui().plainTextEdit_6->toPlainText();
    // Three ways to be unusable for a segment of 240 bits: no digits at all, too few digits, and
    // the right 241 digits but with a leading 0, so the degree is not 240.
    for (const QString &text : {QStringLiteral("Приводим!"), QStringLiteral("1011"), QString(241, QLatin1Char('0'))}) {
        MainWindowProbe::page(*window, 0).segments[0].edit->setText(text);
        ui().plainTextEdit->setPlainText(QStringLiteral("проверка"));
        QCOMPARE(ui().plainTextEdit_6->toPlainText(),
                 QStringLiteral("Ошибка: многочлен сегмента 1 раунда 1 не подходит для длины 240!"));
    }
    // The key worked before the edits, so the refusals above are due to the polynomials typed in.
    QVERIFY(!good.isEmpty());
}

// A reducible polynomial of the right length is refused like one of the wrong
// length, at once on the workbench and on the file page; a one-bit segment
// keeps any polynomial.
void TestWorkbench::reduciblePolynomialRefused()
{
    ui().plainTextEdit->setPlainText(QStringLiteral("Ёжик"));
    tenSegmentsOf24();
    const QString message = QStringLiteral("Ошибка: многочлен сегмента 3 раунда 1 приводим!");
    MainWindowProbe::page(*window, 0).segments[2].edit->setText(kReducible24);
    QCOMPARE(ui().plainTextEdit_6->toPlainText(), message);
    QTest::mouseClick(ui().pushButton, Qt::LeftButton);
    QCOMPARE(ui().lineEdit_4->text(), message);
    // Taking the lock succeeds only if no file job holds it. It is released at once, since the
    // edits below would otherwise start no runs.
    QVERIFY(MainWindowProbe::workMutex(*window).tryLock(0)); // no job started
    MainWindowProbe::workMutex(*window).unlock();

    MainWindowProbe::page(*window, 0).segments[2].edit->setText(kIrreducible24b);
    verifyCiphertextBelongsToKey();

    // 240 one-bit segments: 0 and 1 are their only polynomials, both usable.
    MainWindowProbe::page(*window, 0).countBox->setValue(240);
    MainWindowProbe::page(*window, 0).segments[7].edit->setText(QStringLiteral("0"));
    verifyCiphertextBelongsToKey();
}

// The strings select a branch in keyChangesRerun, whose last branch takes whatever matches no
// other name. A new row therefore needs its own branch there, or it silently repeats the
// polynomial edit.
void TestWorkbench::keyChangesRerun_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("keyCriteria"); // the change shows the temporary key's criteria
    QTest::newRow("whole-key generation") << "wholeKey" << true;
    QTest::newRow("segmentation generation") << "segmentation" << false;
    QTest::newRow("temporary key generation") << "temporaryKey" << true;
    QTest::newRow("temporary key typed") << "typedKey" << true;
    QTest::newRow("rounds change") << "rounds" << true;
    QTest::newRow("segment count") << "count" << false;
    QTest::newRow("length edit, unbalanced and back") << "length" << false;
    QTest::newRow("polynomial edit") << "polynomial" << false;
}

// After every change of the key the ciphertext is made again under the new
// key; the criteria show the ciphertext's unless the change showed the key's.
void TestWorkbench::keyChangesRerun()
{
    QFETCH(QString, change);
    QFETCH(bool, keyCriteria);
    ui().plainTextEdit->setPlainText(QStringLiteral("Ёжик"));
    tenSegmentsOf24();
    // Confirms the starting point and leaves the window in encryption mode, where the change below
    // makes a new ciphertext.
    verifyCiphertextBelongsToKey();
    const QString before = ui().plainTextEdit_6->toPlainText();
    RoundPage &page = MainWindowProbe::page(*window, 0);

    if (change == QLatin1String("wholeKey")) {
        ui().pushButton_3->click();
    } else if (change == QLatin1String("segmentation")) {
        page.generateButton->click();
    } else if (change == QLatin1String("temporaryKey")) {
        ui().pushButton_8->click();
    } else if (change == QLatin1String("typedKey")) {
        ui().plainTextEdit_2->setPlainText(QStringLiteral("0110"));
    } else if (change == QLatin1String("rounds")) {
        ui().spinBox->setValue(3);
    } else if (change == QLatin1String("count")) {
        page.countBox->setValue(7);
    } else if (change == QLatin1String("length")) {
        // The sum falls to 236, so the run is refused, but the source text must stay untouched.
        page.segments[0].length->setValue(20);
        QCOMPARE(ui().plainTextEdit_6->toPlainText(), kUnbalanced);
        QCOMPARE(ui().plainTextEdit->toPlainText(), QStringLiteral("Ёжик"));
        // 20 + 28 + 8 * 24 = 240, so the key is balanced again and a new run follows.
        page.segments[1].length->setValue(28);
        QCOMPARE(page.balanceLabel->text(), QStringLiteral("Балансировка: 0"));
    } else {
        page.segments[4].edit->setText(kIrreducible24b);
    }

    const QString after = ui().plainTextEdit_6->toPlainText();
    QVERIFY(after != before);
    // Taken before testK1 and testK2 rewrite the same widgets. They recompute the criteria for the
    // expected text, the key or the ciphertext, and the result must equal what the change itself
    // had shown.
    const QString shown = criteriaShown(ui()).join('|');
    MainWindowProbe::testK1(*window, keyCriteria ? ui().plainTextEdit_2->toPlainText() : after);
    MainWindowProbe::testK2(*window, keyCriteria ? ui().plainTextEdit_2->toPlainText() : after);
    QCOMPARE(shown, criteriaShown(ui()).join('|'));
    // Comes last because its decryption and encryption runs could replace the criteria compared
    // above.
    verifyCiphertextBelongsToKey();
}

// In decryption the pasted ciphertext stays and its plaintext is redone under
// each new key; a key that cannot be used says so where the plaintext was.
void TestWorkbench::keyChangesRedoDecryption()
{
    ui().plainTextEdit->setPlainText(QStringLiteral("Ёжик"));
    tenSegmentsOf24();
    const QString ciphertext = ui().plainTextEdit_6->toPlainText();
    decrypt(ciphertext);
    QCOMPARE(ui().plainTextEdit->toPlainText(), QStringLiteral("Ёжик"));

    RoundPage &page = MainWindowProbe::page(*window, 0);
    page.segments[4].edit->setText(kIrreducible24b);
    // A usable but different key still decrypts; it just yields another text, with no refusal.
    QVERIFY(ui().plainTextEdit->toPlainText() != QStringLiteral("Ёжик"));
    page.segments[4].edit->setText(kReducible24);
    QCOMPARE(ui().plainTextEdit->toPlainText(), QStringLiteral("Ошибка: многочлен сегмента 5 раунда 1 приводим!"));
    page.segments[0].length->setValue(20);
    QCOMPARE(ui().plainTextEdit->toPlainText(), kUnbalanced);
    page.segments[0].length->setValue(24); // which draws new polynomials for the round
    QVERIFY(ui().plainTextEdit->toPlainText() != kUnbalanced);
    // One edit is not enough here: the polynomials were drawn anew, so the ten rows are set back
    // to the key that made the ciphertext.
    for (const RoundPage::SegmentRow &row : page.segments)
        row.edit->setText(kIrreducible24a);
    QCOMPARE(ui().plainTextEdit->toPlainText(), QStringLiteral("Ёжик"));
    QCOMPARE(ui().plainTextEdit_6->toPlainText(), ciphertext);
    QVERIFY(ui().radioButton_2->isChecked());
}

// A ciphertext that decrypts to no text under the key on screen: the result is shown, and the message line
// says what it most likely means; the typed ciphertext stays as it was typed. The right key clears it.
void TestWorkbench::invalidTextNoticedBelow()
{
    // The label is looked up by its object name, and findChild returns null when that name
    // changes, hence the check before use.
    auto *line = window->findChild<QLabel *>(QStringLiteral("windowMessageLabel"));
    QVERIFY(line);
    const QString notice = QStringLiteral("Результат не является допустимым текстом (неверный ключ или настройка "
                                          "сцепки?)");
    ui().plainTextEdit->setPlainText(QStringLiteral("Текст для проверки ключа"));
    tenSegmentsOf24();
    const QString ciphertext = ui().plainTextEdit_6->toPlainText();
    decrypt(ciphertext);
    QCOMPARE(ui().plainTextEdit->toPlainText(), QStringLiteral("Текст для проверки ключа"));
    QCOMPARE(tireon::wholeText(line), QString());

    MainWindowProbe::page(*window, 0).segments[4].edit->setText(kIrreducible24b);
    // Groups of 32 bits that are no valid character show as U+FFFD, the visible sign of a result
    // that is not text.
    QVERIFY(ui().plainTextEdit->toPlainText().contains(QChar(QChar::ReplacementCharacter)));
    // The label may show a shortened text, so the comparison asks for the whole one.
    QCOMPARE(tireon::wholeText(line), notice);
    QCOMPARE(ui().plainTextEdit_6->toPlainText(), ciphertext);

    MainWindowProbe::page(*window, 0).segments[4].edit->setText(kIrreducible24a);
    QCOMPARE(ui().plainTextEdit->toPlainText(), QStringLiteral("Текст для проверки ключа"));
    QCOMPARE(tireon::wholeText(line), QString());

    // Another message on the line is not the decryption's to clear.
    MainWindowProbe::page(*window, 0).segments[4].edit->setText(kIrreducible24b);
    // Replaces the notice that the wrong key has just put on the line. The next run may clear its
    // own notice but must leave this one.
    tireon::showElided(line, QStringLiteral("Ключ загружен"));
    encrypt();
    QCOMPARE(tireon::wholeText(line), QStringLiteral("Ключ загружен"));
}

// The lines a plain text editor shows for its first paragraph.
QStringList shownLines(QPlainTextEdit *edit)
{
    const QTextBlock block = edit->document()->firstBlock();
    QStringList lines;
    // Reads the lines of the layout, not the paragraphs of the text, so the result depends on the
    // width of the editor and on the layout being up to date.
    for (int i = 0; i < block.layout()->lineCount(); ++i) {
        const QTextLine line = block.layout()->lineAt(i);
        lines << block.text().mid(line.textStart(), line.textLength());
    }
    return lines;
}

// A message in the ciphertext box breaks between words; a digit text there
// still fills its lines to the edge.
void TestWorkbench::messagesWrapBetweenWords()
{
    // A fixed size and a shown window give the editor a real width; without them the line breaks
    // would mean nothing.
    window->resize(1024, 768);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    tenSegmentsOf24();
    MainWindowProbe::page(*window, 0).segments[9].edit->setText(kReducible24);
    QApplication::processEvents();
    const QStringList lines = shownLines(ui().plainTextEdit_6);
    QVERIFY2(lines.size() > 1, qPrintable(lines.join('|')));
    // The last line is left out, as it ends with the message and not at a break. A break inside a
    // word would leave a line without its closing space.
    for (int i = 0; i + 1 < lines.size(); ++i)
        QVERIFY2(lines[i].endsWith(QLatin1Char(' ')), qPrintable(lines.join('|')));
    QCOMPARE(lines.join(QString()), QStringLiteral("Ошибка: многочлен сегмента 10 раунда 1 приводим!"));

    MainWindowProbe::page(*window, 0).segments[9].edit->setText(kIrreducible24b);
    QApplication::processEvents();
    const QStringList digits = shownLines(ui().plainTextEdit_6);
    // With more than two lines neither of the first two is the last, so both are full and must
    // hold the same number of digits.
    QVERIFY(digits.size() > 2);
    QCOMPARE(digits[0].size(), digits[1].size());
    QCOMPARE(digits.join(QString()), ui().plainTextEdit_6->toPlainText());
}

// On the file page a message wider than the status line shows from its start
// there and whole, wrapped, right below; a short one needs no second showing.
void TestWorkbench::longFileMessageShownWhole()
{
    window->resize(1024, 768);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QTest::mouseClick(ui().checkBox_2, Qt::LeftButton);
    auto *whole = window->findChild<QLabel *>(QStringLiteral("fileMessageLabel"));
    QVERIFY(whole);
    QVERIFY(!whole->isVisible());

    tenSegmentsOf24();
    MainWindowProbe::page(*window, 0).segments[9].edit->setText(kReducible24);
    QTest::mouseClick(ui().pushButton, Qt::LeftButton);
    const QString message = QStringLiteral("Ошибка: многочлен сегмента 10 раунда 1 приводим!");
    QCOMPARE(ui().lineEdit_4->text(), message);
    // A cursor at position 0 keeps the line edit scrolled to the start of the message; at the end
    // it would show the tail.
    QCOMPARE(ui().lineEdit_4->cursorPosition(), 0);
    QVERIFY(whole->isVisible());
    QCOMPARE(whole->text(), message);
    // The wrapped label must fit on the page: above its lower edge, and no wider than the status
    // line with label_13 beside it.
    QVERIFY(whole->geometry().bottom() < ui().page_7->height());
    QVERIFY(whole->width() <= ui().lineEdit_4->width() + ui().label_13->width() + 10);

    // Saving an unbalanced key says so on the file page as well.
    MainWindowProbe::page(*window, 0).segments[0].length->setValue(20);
    QTest::mouseClick(ui().pushButton_6, Qt::LeftButton);
    QCOMPARE(ui().lineEdit_4->text(), kUnbalanced);
    // The short message fits in the status line, so the label that showed the long one is hidden
    // again.
    QVERIFY(!whole->isVisible());
}

void TestWorkbench::busyGuardSkipsRun()
{
    const QString before = ui().plainTextEdit_6->toPlainText();
    // The lock is held by the thread that also runs the window, so the edit below must give up at
    // once; waiting for the lock would hang the test.
    QVERIFY(MainWindowProbe::workMutex(*window).tryLock(0)); // as a running file job holds it
    ui().plainTextEdit->setPlainText(QStringLiteral("новый текст"));
    QCOMPARE(ui().plainTextEdit_6->toPlainText(), before);
    MainWindowProbe::workMutex(*window).unlock();
    // The skipped run is not made up for by itself after the unlock; this click encrypts the new
    // text.
    encrypt();
    // The text has 11 characters: 352 bits need two blocks, and the vector makes it 720 digits.
    QCOMPARE(ui().plainTextEdit_6->toPlainText().size(), expectedBits(11, true));
}

// Supplies main() with an application object, which widgets need before they are built. The moc
// file is included because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(TestWorkbench)
#include "tst_workbench.moc"
