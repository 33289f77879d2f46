// The text job both front ends call, without a window: round trips, the chaining register it hands back,
// and its refusals.
#include "cipher/compiledkey.h"
#include "cipher/normalization.h"
#include "seededsource.h"
#include "testkeys.h"
#include "workbench/textjob.h"

#include <QtTest>

using namespace tireon;
using namespace tireon::workbench;

class TestTextJob : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void chainRegisterFollowsCiphertext();
    void refusals_data();
    void refusals();
    void invalidTextNoticed_data();
    void invalidTextNoticed();
    void leftoverBitsNoticed();
    void digitViews();
};

void TestTextJob::roundTrip_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("binary");
    QTest::addColumn<bool>("chaining");
    QTest::addColumn<int>("rounds");
    // U+FEFF is also the byte order mark, which text decoders tend to strip; the rows using it
    // check that it survives as an ordinary character.
    const QChar mark(0xFEFF);
    QTest::newRow("text, chaining") << QStringLiteral("Ёжик в тумане") << false << true << 3;
    QTest::newRow("text, no chaining") << QStringLiteral("Ёжик") << false << false << 1;
    QTest::newRow("leading U+FEFF") << QString(mark) + QStringLiteral("BOM first") << false << true << 2;
    QTest::newRow("U+FEFF only") << QString(mark) << false << false << 1;
    // Each of these code points takes two QChars, so the size of the string and its number of
    // characters differ.
    QTest::newRow("astral") << QString::fromUcs4(U"\U0001F600\U0010FFFF") << false << true << 1;
    // U+FFFD also stands in for undecodable values, so a genuine one in the source must not set
    // off the notice.
    QTest::newRow("a real U+FFFD is valid text") << QStringLiteral("a\uFFFDb") << false << false << 1;
    // 96 digits are three whole 32-bit characters, as digit input requires.
    QTest::newRow("digits") << QStringLiteral("01").repeated(48) << true << true << 2;
    QTest::newRow("empty") << QString() << false << true << 1;
}

void TestTextJob::roundTrip()
{
    QFETCH(QString, source);
    QFETCH(bool, binary);
    QFETCH(bool, chaining);
    QFETCH(int, rounds);
    const auto key = testkeys::generatedKey(rounds, 7);
    BlockBits vector{};
    // Setting each third bit makes the vector differ from the all-zero one used in other tests.
    for (std::size_t i = 0; i < vector.size(); i += 3)
        vector[i] = true;
    const RandomSource random = testing::seeded(5);
    const EncryptedText encrypted = encryptText(*key, source, binary, chaining ? &vector : nullptr, random);
    QCOMPARE(encrypted.status, TextStatus::Done);
    QVERIFY(encrypted.message.isEmpty());
    // Empty input succeeds with an empty ciphertext even when chaining is on, so there is nothing
    // to decrypt.
    if (source.isEmpty()) {
        QVERIFY(encrypted.ciphertext.isEmpty());
        return;
    }
    // A digit carries one bit, while text is counted in code points, not QChars: the astral row
    // has four QChars but a payload of two characters.
    const int payloadBits = binary ? source.size() : source.toUcs4().size() * kSymbolBits;
    QCOMPARE(encrypted.normalizedDigits.size(), normalizedLength(payloadBits));
    // A chained ciphertext is one block longer. decryptText is told only that chaining was used
    // and gets no vector, so it has to work from the ciphertext alone.
    QCOMPARE(encrypted.ciphertext.size(), (chaining ? kBlockBits : 0) + normalizedLength(payloadBits));

    const DecryptedText decrypted = decryptText(*key, encrypted.ciphertext, binary, chaining);
    QCOMPARE(decrypted.status, TextStatus::Done);
    QCOMPARE(decrypted.text, source);
    QCOMPARE(decrypted.notice, QString());
}

// The register after a message is its last ciphertext block, in both directions.
void TestTextJob::chainRegisterFollowsCiphertext()
{
    const auto key = testkeys::generatedKey(2, 3);
    const BlockBits vector{};
    // 70 characters of 32 bits are 2240 bits, more than nine blocks of 240, so the register has to
    // advance many times before it is compared.
    const EncryptedText encrypted = encryptText(*key, QString(70, QLatin1Char('z')), false, &vector);
    const QString lastBlock = encrypted.ciphertext.right(kBlockBits);
    BlockBits expected{};
    for (int i = 0; i < kBlockBits; ++i)
        expected[static_cast<std::size_t>(i)] = lastBlock[i] == QLatin1Char('1');
    QCOMPARE(encrypted.chainRegister, expected);
    QCOMPARE(decryptText(*key, encrypted.ciphertext, false, true).chainRegister, expected);
}

// Each input is one digit too long: 33 against whole characters of 32 bits and 241 against whole
// blocks of 240.
void TestTextJob::refusals_data()
{
    QTest::addColumn<bool>("encrypt");
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("multiple");
    QTest::newRow("digits not whole characters") << true << QString(33, QLatin1Char('1')) << 32;
    QTest::newRow("ciphertext not whole blocks") << false << QString(241, QLatin1Char('0')) << 240;
}

void TestTextJob::refusals()
{
    QFETCH(bool, encrypt);
    QFETCH(QString, input);
    QFETCH(int, multiple);
    const auto key = testkeys::startupKey();
    const QString message =
        encrypt ? encryptText(*key, input, true, nullptr).message : decryptText(*key, input, false, false).message;
    // The refusal has to name the required multiple, so the user can see which length is expected.
    QVERIFY(message.contains(QString::number(multiple)));
}

// A ciphertext decrypted under another key or chaining setting gives values that are no characters: the
// result is kept, with a notice. Digits are never text, so they come without one.
void TestTextJob::invalidTextNoticed_data()
{
    QTest::addColumn<unsigned>("keySeed");
    QTest::addColumn<bool>("chaining");
    QTest::addColumn<bool>("binary");
    QTest::addColumn<bool>("noticed");
    // Encryption below uses key seed 11 with chaining, so this row alone matches it fully; the
    // others change the key, the chaining or both the key and the output form.
    QTest::newRow("same key, same chaining") << 11u << true << false << false;
    QTest::newRow("another key") << 12u << true << false << true;
    QTest::newRow("chaining off for a chained ciphertext") << 11u << false << false << true;
    QTest::newRow("another key, digits asked for") << 12u << true << true << false;
}

void TestTextJob::invalidTextNoticed()
{
    QFETCH(unsigned, keySeed);
    QFETCH(bool, chaining);
    QFETCH(bool, binary);
    QFETCH(bool, noticed);
    const BlockBits vector{};
    // The text spans several blocks, so a wrong key or setting has plenty of characters to turn
    // into invalid values.
    const QString source = QStringLiteral("Текст на несколько блоков, чтобы ключ был виден.");
    const EncryptedText encrypted =
        encryptText(*testkeys::generatedKey(2, 11), source, false, &vector, testing::seeded(3));
    const DecryptedText decrypted =
        decryptText(*testkeys::generatedKey(2, keySeed), encrypted.ciphertext, binary, chaining);
    QCOMPARE(decrypted.status, TextStatus::Done);
    QVERIFY(decrypted.message.isEmpty());
    QCOMPARE(!decrypted.notice.isEmpty(), noticed);
    QVERIFY(!decrypted.text.isEmpty()); // the result is given all the same
    if (noticed)
        QVERIFY(decrypted.notice.contains(QStringLiteral("сцепки")));
    else if (!binary)
        QCOMPARE(decrypted.text, source);
}

// A payload that does not end on a whole character is no encrypted text, even when every character is one.
void TestTextJob::leftoverBitsNoticed()
{
    // The block is built by hand and encrypted through the key directly, because encryptText
    // produces only whole characters and could not leave bits over.
    const auto key = testkeys::generatedKey(1, 4);
    // Count byte 0: no filler, 232 payload bits, seven characters "a" and eight bits over.
    const QString payload = QStringLiteral("00000000000000000000000001100001").repeated(7) + QStringLiteral("00000000");
    // 8 count bits and 232 payload bits fill one block of 240; the payload is 7 * 32 + 8, and each
    // 32-bit group holds 97, the code of "a".
    const QString digits = QStringLiteral("00000000") + payload;
    std::array<bool, kBlockBits> bits{};
    for (int i = 0; i < kBlockBits; ++i)
        bits[static_cast<std::size_t>(i)] = digits[i] == QLatin1Char('1');
    // Encrypts in place: the bits array holds the ciphertext afterwards. A single block with no
    // vector matches decrypting with chaining off.
    key->encryptBits(bits.data(), kBlockBits, nullptr);
    QString ciphertext;
    for (bool bit : bits)
        ciphertext += bit ? QLatin1Char('1') : QLatin1Char('0');
    const DecryptedText decrypted = decryptText(*key, ciphertext, false, false);
    // The whole characters are still returned and the eight spare bits are left out; only the
    // notice tells of them.
    QCOMPARE(decrypted.text, QStringLiteral("aaaaaaa"));
    QVERIFY(!decrypted.notice.isEmpty());
}

void TestTextJob::digitViews()
{
    const QString text = QString(QChar(0xFEFF)) + QStringLiteral("Я") + QString::fromUcs4(U"\U0001F600");
    const QString digits = characterDigits(text);
    // The text has four QChars but three code points, and the digit view counts code points.
    QCOMPARE(digits.size(), 3 * kSymbolBits);
    QCOMPARE(textOfDigits(digits), text);
    // A trailing incomplete group is dropped; a value that is no character reads as U+FFFD.
    QCOMPARE(textOfDigits(digits + QStringLiteral("1")), text);
    // 32 ones make a value far above U+10FFFF, the last code point, so it can't be a character.
    QCOMPARE(textOfDigits(QString(32, QLatin1Char('1'))), QString(QChar(QChar::ReplacementCharacter)));
    QCOMPARE(withoutSpaces(QStringLiteral(" 01\n10\t")), QStringLiteral("0110"));
}

QTEST_GUILESS_MAIN(TestTextJob)
#include "tst_textjob.moc"
