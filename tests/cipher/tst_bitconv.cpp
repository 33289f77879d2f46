// Bit strings and their outside forms: 32-bit characters, bytes, digit text, and the packed block.

#include "cipher/bitconv.h"
#include "cipher/block.h"
#include "ciphertestutil.h"

#include <QTest>

#include <cstdint>
#include <vector>

using namespace tireon;
using ciphertest::Bits;

// QTest::addColumn and QFETCH store and read table cells through QMetaType. The declarations stand
// at global scope, ahead of the first use of these vector types as columns.
Q_DECLARE_METATYPE(std::vector<char32_t>)
Q_DECLARE_METATYPE(std::vector<std::uint8_t>)

class TestBitConv : public QObject
{
    Q_OBJECT

private slots:
    void toBitCharacters_data();
    void toBitCharacters();
    void toBitBytes_data();
    void toBitBytes();
    void nonPositiveCountsWriteNothing();
    void packingDropsTrailingGroup();
    void packingRoundTrips();
    void textFromValues_data();
    void textFromValues();
    void readingDigitText_data();
    void readingDigitText();
    void writingDigitText();
    void blockLayout_data();
    void blockLayout();
    void blockFormsAgree();
};

// Each character becomes 32 digits, highest bit first. U+044F is 1024 + 64 + 8 + 4 + 2 + 1, eleven
// digits after 21 zeros. U+1F600 needs 17 digits and stays one 32-bit group, with no split into
// surrogates.
void TestBitConv::toBitCharacters_data()
{
    QTest::addColumn<std::vector<char32_t>>("characters");
    QTest::addColumn<QString>("bits");
    QTest::newRow("A is 25 zeros then 1000001") << std::vector<char32_t>{U'A'} << QString(25, '0') + "1000001";
    QTest::newRow("U+044F") << std::vector<char32_t>{U'\u044F'} << QString(21, '0') + "10001001111";
    QTest::newRow("outside the BMP, U+1F600")
        << std::vector<char32_t>{U'\U0001F600'} << QString(15, '0') + "11111011000000000";
    QTest::newRow("two characters in order")
        << std::vector<char32_t>{U'A', U'B'} << QString(25, '0') + "1000001" + QString(25, '0') + "1000010";
    // This is no Unicode character, yet it has to pass through both ways: the conversion works on
    // plain 32-bit values.
    QTest::newRow("all 32 bits") << std::vector<char32_t>{char32_t{0xFFFFFFFFu}} << QString(32, '1');
}

void TestBitConv::toBitCharacters()
{
    QFETCH(std::vector<char32_t>, characters);
    QFETCH(QString, bits);
    Bits out(bits.size());
    // The two directions count different things: ToBit takes a number of characters, FromBit a
    // number of bits, and FromBit returns how many characters it wrote.
    ToBit(characters.data(), static_cast<int>(characters.size()), out.data());
    QCOMPARE(out.digits(), bits);

    std::vector<char32_t> back(characters.size());
    QCOMPARE(FromBit(out.data(), out.size(), back.data()), static_cast<int>(characters.size()));
    QVERIFY(back == characters);
}

void TestBitConv::toBitBytes_data()
{
    QTest::addColumn<std::vector<std::uint8_t>>("bytes");
    QTest::addColumn<QString>("bits");
    QTest::newRow("0x80") << std::vector<std::uint8_t>{0x80} << "10000000";
    QTest::newRow("0x01") << std::vector<std::uint8_t>{0x01} << "00000001";
    QTest::newRow("0x5A then 0xFF") << std::vector<std::uint8_t>{0x5A, 0xFF} << "0101101011111111";
}

void TestBitConv::toBitBytes()
{
    QFETCH(std::vector<std::uint8_t>, bytes);
    QFETCH(QString, bits);
    Bits out(bits.size());
    ToBit2(bytes.data(), static_cast<int>(bytes.size()), out.data());
    QCOMPARE(out.digits(), bits);

    // Signed chars take their bit pattern, as file bytes read into a char buffer do.
    std::vector<char> chars(bytes.begin(), bytes.end());
    // Where char is signed, 0x80 arrives as -128. Its digits must still be 10000000, the same as
    // from the unsigned byte.
    Bits fromChars(bits.size());
    ToBit2(chars.data(), static_cast<int>(chars.size()), fromChars.data());
    QCOMPARE(fromChars.digits(), bits);

    std::vector<std::uint8_t> back(bytes.size());
    QCOMPARE(FromBit2(out.data(), out.size(), back.data()), static_cast<int>(bytes.size()));
    QVERIFY(back == bytes);
}

void TestBitConv::nonPositiveCountsWriteNothing()
{
    const char32_t characters[] = {U'A'};
    const std::uint8_t bytes[] = {0xFF};
    // For the packing calls the count is in bits: -1 / 32 truncates to 0 groups while -32 / 32
    // gives -1, so the list holds a negative count of either kind.
    for (int count : {0, -1, -32}) {
        Bits bits = Bits::of(QString(40, '1'));
        ToBit(characters, count, bits.data());
        ToBit2(bytes, count, bits.data());
        QCOMPARE(bits.digits(), QString(40, '1'));

        char32_t c = U'x';
        std::uint8_t b = 7;
        // The marks 'x' and 7 in the outputs show that a return of 0 also means nothing was
        // stored.
        QCOMPARE(FromBit(bits.data(), count, &c), 0);
        QCOMPARE(FromBit2(bits.data(), count, &b), 0);
        QCOMPARE(c, U'x');
        QCOMPARE(b, std::uint8_t{7});
    }
}

void TestBitConv::packingDropsTrailingGroup()
{
    // 40 bits hold one whole group of 32, which is 'A', and eight bits over. The result is 40 / 32
    // = 1 character, and the second '?' shows that the remainder is not padded out into another
    // one.
    const Bits bits = Bits::of(QString(25, '0') + "1000001" + "11111111");
    char32_t out[2] = {U'?', U'?'};
    QCOMPARE(FromBit(bits.data(), 40, out), 1);
    QCOMPARE(out[0], U'A');
    QCOMPARE(out[1], U'?');

    std::uint8_t bytes[2] = {0, 0};
    // The same rule for bytes: nine bits give one byte, 10100001 or 0xA1, and the last 1 is
    // dropped.
    QCOMPARE(FromBit2(Bits::of("101000011").data(), 9, bytes), 1);
    QCOMPARE(bytes[0], std::uint8_t{0xA1});
    QCOMPARE(bytes[1], std::uint8_t{0});
}

void TestBitConv::textFromValues_data()
{
    QTest::addColumn<std::vector<char32_t>>("values");
    QTest::addColumn<QString>("text");
    // QString's own UTF-32 decoding may take a leading U+FEFF as a byte order mark and drop it, so
    // the expected texts with it are put together from QChars.
    const QChar mark(0xFEFF);
    const QChar replacement(QChar::ReplacementCharacter);
    QTest::newRow("leading U+FEFF is a character")
        << std::vector<char32_t>{0xFEFF, U'B', U'O', U'M'} << QString(mark) + QStringLiteral("BOM");
    QTest::newRow("inner and trailing U+FEFF")
        << std::vector<char32_t>{U'a', 0xFEFF, U'b', 0xFEFF} << QStringLiteral("a") + mark + QStringLiteral("b") + mark;
    QTest::newRow("only U+FEFF") << std::vector<char32_t>{0xFEFF} << QString(mark);
    // Characters above U+FFFF take two QChars each in a QString, so the text is longer than the
    // list of values.
    QTest::newRow("astral characters") << std::vector<char32_t>{U'😀', U'x', U'􏿿'} << QString::fromUcs4(U"😀x􏿿");
    // U+D800 and U+DFFF are the two ends of the surrogate range, and 0x110000 below is the first
    // value past the last code point. The neighbours a and b show that a bad value takes neither
    // of them with it.
    QTest::newRow("U+D800 between characters")
        << std::vector<char32_t>{U'a', 0xD800, U'b'} << QStringLiteral("a") + replacement + QStringLiteral("b");
    QTest::newRow("U+DFFF between characters")
        << std::vector<char32_t>{U'a', 0xDFFF, U'b'} << QStringLiteral("a") + replacement + QStringLiteral("b");
    QTest::newRow("U+110000 between characters")
        << std::vector<char32_t>{U'a', 0x110000, U'b'} << QStringLiteral("a") + replacement + QStringLiteral("b");
    QTest::newRow("0xFFFFFFFF between characters")
        << std::vector<char32_t>{U'a', 0xFFFFFFFFu, U'b'} << QStringLiteral("a") + replacement + QStringLiteral("b");
    QTest::newRow("invalid value first, then U+FEFF")
        << std::vector<char32_t>{0x110000, 0xFEFF, U'z'} << QString(replacement) + mark + QStringLiteral("z");
    // A zero value must not end the text, and U+FFFF, though a noncharacter, is a valid code point
    // and is not replaced.
    QTest::newRow("U+0000 and U+FFFF are kept")
        << std::vector<char32_t>{0, 0xFFFF} << QString(QChar(0)) + QChar(0xFFFF);
}

// Every 32-bit value is decoded on its own: one character or one U+FFFD, nothing dropped.
void TestBitConv::textFromValues()
{
    QFETCH(std::vector<char32_t>, values);
    QFETCH(QString, text);
    QCOMPARE(tireon::textFromCodePoints(values.data(), static_cast<int>(values.size())), text);
}

void TestBitConv::packingRoundTrips()
{
    std::mt19937_64 rng(41);
    for (int round = 0; round < ciphertest::iterations(200); ++round) {
        // From 0 to 69 values, so empty input is among the possible lengths.
        const int n = static_cast<int>(rng() % 70);
        std::vector<char32_t> characters(static_cast<std::size_t>(n));
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            // The cast keeps the low 32 bits of the random number, so many of these values are not
            // valid code points. The packing must return them unchanged all the same.
            characters[static_cast<std::size_t>(i)] = static_cast<char32_t>(rng());
            bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(rng());
        }
        Bits wide(32 * n), narrow(8 * n);
        ToBit(characters.data(), n, wide.data());
        ToBit2(bytes.data(), n, narrow.data());
        std::vector<char32_t> characters2(static_cast<std::size_t>(n));
        std::vector<std::uint8_t> bytes2(static_cast<std::size_t>(n));
        FromBit(wide.data(), wide.size(), characters2.data());
        FromBit2(narrow.data(), narrow.size(), bytes2.data());
        QVERIFY(characters2 == characters);
        QVERIFY(bytes2 == bytes);
        const QString text = bitsToDigits(wide.data(), wide.size());
        // Sized from the text, so the comparison with wide also fails if bitsToDigits writes more
        // or fewer than one digit a bit.
        Bits read(text.size());
        digitsToBits(text, read.data());
        QCOMPARE(read, wide);
    }
}

void TestBitConv::readingDigitText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("bits");
    // A digit counts as one unless it is 0, so the 2 reads as a one.
    QTest::newRow("0120") << "0120"
                          << "0110";
    QTest::newRow("every digit 1 to 9 is a one") << "123456789"
                                                 << "111111111";
    // Nothing is skipped: each of the seven characters gives one bit, and only the two 1s are set.
    QTest::newRow("letters, blanks and line breaks are zeros") << "a1 \n\tZ1"
                                                               << "0100001";
    // Each of these is a digit one in its own script, which a Unicode digit test would accept.
    // Only the ASCII digits 1 to 9 count.
    QTest::newRow("other scripts' digits are zeros") << QString::fromUtf8("\u0661\uFF11\u0967") << "000";
    QTest::newRow("empty") << ""
                           << "";
}

void TestBitConv::readingDigitText()
{
    QFETCH(QString, text);
    QFETCH(QString, bits);
    // One bit for each UTF-16 unit of the text, so the caller can size the output before reading.
    Bits out(text.size());
    digitsToBits(text, out.data());
    QCOMPARE(out.digits(), bits);
}

void TestBitConv::writingDigitText()
{
    const Bits bits = Bits::of("0110100");
    QCOMPARE(bitsToDigits(bits.data(), bits.size()), QStringLiteral("0110100"));
    // The count limits what is read: only the first three bits are written out. Zero and negative
    // counts below give an empty text.
    QCOMPARE(bitsToDigits(bits.data(), 3), QStringLiteral("011"));
    QVERIFY(bitsToDigits(bits.data(), 0).isEmpty());
    QVERIFY(bitsToDigits(bits.data(), -5).isEmpty());
}

// Block index i is bit 239 - i of the packed number, that is word (239 - i) / 64, bit (239 - i) %
// 64. Index 175 gives 64, so word 1, bit 0, and index 0 gives 239, so word 3, bit 47.
void TestBitConv::blockLayout_data()
{
    // One bit set at a block index; where it must land in the words and bytes.
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("word");
    QTest::addColumn<int>("bit");
    QTest::newRow("index 239 is the lowest bit") << 239 << 0 << 0;
    QTest::newRow("index 176 tops word 0") << 176 << 0 << 63;
    QTest::newRow("index 175 starts word 1") << 175 << 1 << 0;
    QTest::newRow("index 47 starts word 3") << 47 << 3 << 0;
    QTest::newRow("index 0 is the highest bit") << 0 << 3 << 47;
}

void TestBitConv::blockLayout()
{
    QFETCH(int, index);
    QFETCH(int, word);
    QFETCH(int, bit);
    Bits bits(kBlockBits);
    bits[index] = true;
    const Block block = blockFromBits(bits.data());
    // All four words are compared, so a bit that is also set somewhere else fails the row.
    for (int w = 0; w < 4; ++w)
        QCOMPARE(block.w[static_cast<std::size_t>(w)], w == word ? std::uint64_t{1} << bit : 0u);

    std::uint8_t bytes[kBlockBytes] = {};
    blockToBytes(block, bytes);
    // Bytes run the other way from words: index 0 is the top bit of byte 0. Index 47 is in byte 5
    // with mask 0x80 >> 7 = 1, and index 176 is the top bit of byte 22.
    for (int i = 0; i < kBlockBytes; ++i)
        QCOMPARE(int(bytes[i]), i == index / 8 ? 0x80 >> (index % 8) : 0);
}

void TestBitConv::blockFormsAgree()
{
    std::mt19937_64 rng(42);
    for (int round = 0; round < ciphertest::iterations(300); ++round) {
        const Bits bits = Bits::random(rng, kBlockBits);
        std::uint8_t packed[kBlockBytes];
        // FromBit2 gives a second way from bits to bytes that does not go through Block, against
        // which both blockFromBytes and blockToBytes are checked.
        FromBit2(bits.data(), kBlockBits, packed);

        const Block fromBits = blockFromBits(bits.data());
        QVERIFY(fromBits == blockFromBytes(packed));
        // 240 bits fill three words and 48 bits of the fourth, and the 16 bits above them must
        // stay zero.
        QCOMPARE(fromBits.w[3] >> 48, std::uint64_t{0});

        Bits back(kBlockBits);
        blockToBits(fromBits, back.data());
        QCOMPARE(back, bits);
        std::uint8_t bytes[kBlockBytes];
        blockToBytes(fromBits, bytes);
        QVERIFY(std::equal(bytes, bytes + kBlockBytes, packed));
    }
}

// Runs the slots without creating an application object. The moc output is included after it
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_APPLESS_MAIN(TestBitConv)
#include "tst_bitconv.moc"
