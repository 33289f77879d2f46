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
    void digitViews();
};

void TestTextJob::roundTrip_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("binary");
    QTest::addColumn<bool>("chaining");
    QTest::addColumn<int>("rounds");
    const QChar mark(0xFEFF);
    QTest::newRow("text, chaining") << QStringLiteral("Ёжик в тумане") << false << true << 3;
    QTest::newRow("text, no chaining") << QStringLiteral("Ёжик") << false << false << 1;
    QTest::newRow("leading U+FEFF") << QString(mark) + QStringLiteral("BOM first") << false << true << 2;
    QTest::newRow("U+FEFF only") << QString(mark) << false << false << 1;
    QTest::newRow("astral") << QString::fromUcs4(U"\U0001F600\U0010FFFF") << false << true << 1;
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
    for (std::size_t i = 0; i < vector.size(); i += 3)
        vector[i] = true;
    const RandomSource random = testing::seeded(5);
    const EncryptedText encrypted = encryptText(*key, source, binary, chaining ? &vector : nullptr, random);
    QCOMPARE(encrypted.status, TextStatus::Done);
    QVERIFY(encrypted.message.isEmpty());
    if (source.isEmpty()) {
        QVERIFY(encrypted.ciphertext.isEmpty());
        return;
    }
    const int payloadBits = binary ? source.size() : source.toUcs4().size() * kSymbolBits;
    QCOMPARE(encrypted.normalizedDigits.size(), normalizedLength(payloadBits));
    QCOMPARE(encrypted.ciphertext.size(), (chaining ? kBlockBits : 0) + normalizedLength(payloadBits));

    const DecryptedText decrypted = decryptText(*key, encrypted.ciphertext, binary, chaining);
    QCOMPARE(decrypted.status, TextStatus::Done);
    QCOMPARE(decrypted.text, source);
}

// The register after a message is its last ciphertext block, in both directions.
void TestTextJob::chainRegisterFollowsCiphertext()
{
    const auto key = testkeys::generatedKey(2, 3);
    const BlockBits vector{};
    const EncryptedText encrypted = encryptText(*key, QString(70, QLatin1Char('z')), false, &vector);
    const QString lastBlock = encrypted.ciphertext.right(kBlockBits);
    BlockBits expected{};
    for (int i = 0; i < kBlockBits; ++i)
        expected[static_cast<std::size_t>(i)] = lastBlock[i] == QLatin1Char('1');
    QCOMPARE(encrypted.chainRegister, expected);
    QCOMPARE(decryptText(*key, encrypted.ciphertext, false, true).chainRegister, expected);
}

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
    QVERIFY(message.contains(QString::number(multiple)));
}

void TestTextJob::digitViews()
{
    const QString text = QString(QChar(0xFEFF)) + QStringLiteral("Я") + QString::fromUcs4(U"\U0001F600");
    const QString digits = characterDigits(text);
    QCOMPARE(digits.size(), 3 * kSymbolBits);
    QCOMPARE(textOfDigits(digits), text);
    // A trailing incomplete group is dropped; a value that is no character reads as U+FFFD.
    QCOMPARE(textOfDigits(digits + QStringLiteral("1")), text);
    QCOMPARE(textOfDigits(QString(32, QLatin1Char('1'))), QString(QChar(QChar::ReplacementCharacter)));
    QCOMPARE(withoutSpaces(QStringLiteral(" 01\n10\t")), QStringLiteral("0110"));
}

QTEST_GUILESS_MAIN(TestTextJob)
#include "tst_textjob.moc"
