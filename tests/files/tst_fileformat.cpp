// Names, header bytes and the header read-back of the encrypted file layout.
#include "files/fileformat.h"

#include <QtTest>

using namespace tireon::files;

namespace {

// P as the encryption lays it out, behind a normalization block with the given count byte.
QByteArray plainWithCount(quint8 count, const QByteArray &stream)
{
    QByteArray bytes(dataOffsetForCount(count), '\x5a');
    bytes[0] = static_cast<char>(count);
    return bytes + stream;
}

QByteArray utf16(const QString &text)
{
    QByteArray bytes;
    for (const QChar unit : text) {
        bytes.append(static_cast<char>(unit.unicode() & 0xff));
        bytes.append(static_cast<char>(unit.unicode() >> 8));
    }
    return bytes;
}

} // namespace

class TestFileFormat : public QObject
{
    Q_OBJECT

private slots:
    void names_data();
    void names();
    void header_data();
    void header();
    void firstBlock_data();
    void firstBlock();
    void countByteOffsets();
    void storedHeader_data();
    void storedHeader();
    void longExtensionNeedsMoreBlocks();
};

void TestFileFormat::names_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("encrypted");
    QTest::addColumn<QString>("decryptedBack");

    QTest::newRow("plain name") << "/d/notes.txt"
                                << "txt"
                                << "/d/notes.kerun"
                                << "/d/notes.txt";
    QTest::newRow("last dot only") << "/d/a.b.c"
                                   << "c"
                                   << "/d/a.b.kerun"
                                   << "/d/a.b.c";
    QTest::newRow("dot file") << "/d/.profile"
                              << "profile"
                              << "/d/.kerun"
                              << "/d/.profile";
    QTest::newRow("no dot") << "/d/README"
                            << ""
                            << "/d/README.kerun"
                            << "/d/README";
    QTest::newRow("dot in folder only") << "/d.x/README"
                                        << ""
                                        << "/d.x/README.kerun"
                                        << "/d.x/README";
    QTest::newRow("already kerun") << "/d/x.kerun"
                                   << "kerun"
                                   << "/d/x.kerun"
                                   << "/d/x.kerun";
    QTest::newRow("trailing dot") << "/d/x."
                                  << ""
                                  << "/d/x.kerun"
                                  << "/d/x";
    QTest::newRow("relative, no folder") << "a.b"
                                         << "b"
                                         << "a.kerun"
                                         << "a.b";
    QTest::newRow("cyrillic") << "/d/отчёт.тхт"
                              << "тхт"
                              << "/d/отчёт.kerun"
                              << "/d/отчёт.тхт";
}

void TestFileFormat::names()
{
    QFETCH(QString, path);
    QFETCH(QString, extension);
    QFETCH(QString, encrypted);
    QFETCH(QString, decryptedBack);

    QCOMPARE(fileExtension(path), extension);
    QCOMPARE(encryptedPath(path), encrypted);
    QCOMPARE(decryptedPath(encrypted, extension), decryptedBack);
}

void TestFileFormat::header_data()
{
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("none") << "" << QByteArray::fromHex("30002000");
    QTest::newRow("txt") << "txt" << QByteArray::fromHex("33002000740078007400");
    QTest::newRow("markdown, 20 bytes") << "markdown" << utf16("8 markdown");
    QTest::newRow("two digits") << "abcdefghijklm" << utf16("13 abcdefghijklm");
    QTest::newRow("cyrillic, low byte first") << "я" << QByteArray::fromHex("310020004f04");
}

void TestFileFormat::header()
{
    QFETCH(QString, extension);
    QFETCH(QByteArray, bytes);
    QCOMPARE(headerBytes(extension), bytes);
}

void TestFileFormat::firstBlock_data()
{
    QTest::addColumn<qint64>("plainBytes");
    QTest::addColumn<int>("dataBytes");
    QTest::addColumn<int>("fillerBits");

    QTest::newRow("empty file, no extension") << qint64(4) << 4 << 200;
    QTest::newRow("notes.txt, 100 bytes") << qint64(110) << 20 << 72;
    QTest::newRow("x.markdown, 10 bytes") << qint64(30) << 0 << 232;
    QTest::newRow("a.abcdefghijklm, empty") << qint64(32) << 2 << 216;
    QTest::newRow("r = 29 leaves no filler") << qint64(59) << 29 << 0;
    QTest::newRow("beyond 32 bits") << qint64(30) * 1000000000 + 7 << 7 << 176;
}

void TestFileFormat::firstBlock()
{
    QFETCH(qint64, plainBytes);
    QFETCH(int, dataBytes);
    QFETCH(int, fillerBits);
    const FirstBlockLayout layout = firstBlockLayout(plainBytes);
    QCOMPARE(layout.dataBytes, dataBytes);
    QCOMPARE(layout.fillerBits, fillerBits);
}

void TestFileFormat::countByteOffsets()
{
    QCOMPARE(dataOffsetForCount(72), 10);
    QCOMPARE(dataOffsetForCount(232), 30);
    QCOMPARE(dataOffsetForCount(8), 2);
    QCOMPARE(dataOffsetForCount(0), 1);
    QCOMPARE(dataOffsetForCount(233), 1);
    QCOMPARE(dataOffsetForCount(255), 1);
}

void TestFileFormat::storedHeader_data()
{
    using Status = StoredHeader::Status;
    QTest::addColumn<QByteArray>("plain");
    QTest::addColumn<qint64>("stillEncrypted");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<qint64>("payloadOffset");

    const QByteArray file("0123456789");
    QTest::newRow("notes example") << plainWithCount(72, headerBytes("txt") + file) << qint64(90)
                                   << int(Status::Complete) << "txt" << qint64(20);
    QTest::newRow("no extension, marker")
        << plainWithCount(240, headerBytes("") + file) << qint64(0) << int(Status::Complete) << "" << qint64(5);
    QTest::newRow("marker 0") << plainWithCount(0, headerBytes("c") + file) << qint64(0) << int(Status::Complete) << "c"
                              << qint64(7);
    QTest::newRow("not a number counts as empty")
        << plainWithCount(8, utf16("ab txt") + file) << qint64(0) << int(Status::Complete) << "" << qint64(8);
    QTest::newRow("empty field counts as empty")
        << plainWithCount(8, utf16(" txt")) << qint64(0) << int(Status::Complete) << "" << qint64(4);
    QTest::newRow("leading zeros") << plainWithCount(8, utf16("003 txt") + file) << qint64(0) << int(Status::Complete)
                                   << "txt" << qint64(16);
    QTest::newRow("no space at all") << plainWithCount(8, utf16("12345678")) << qint64(600) << int(Status::Damaged)
                                     << "" << qint64(0);
    QTest::newRow("header beyond one block")
        << plainWithCount(232, {}) << qint64(0) << int(Status::Damaged) << "" << qint64(0);
    QTest::newRow("negative") << plainWithCount(8, utf16("-3 txt") + file) << qint64(600) << int(Status::Damaged) << ""
                              << qint64(0);
    QTest::newRow("too many units") << plainWithCount(8, utf16("256 ") + file) << qint64(6000) << int(Status::Damaged)
                                    << "" << qint64(0);
    QTest::newRow("overflowing digits") << plainWithCount(8, utf16("99999999999999999999999 ")) << qint64(6000)
                                        << int(Status::Damaged) << "" << qint64(0);
    QTest::newRow("more than the file holds")
        << plainWithCount(8, utf16("90 ab")) << qint64(30) << int(Status::Damaged) << "" << qint64(0);
    QTest::newRow("slash in extension") << plainWithCount(8, utf16("4 a/..")) << qint64(0) << int(Status::Damaged) << ""
                                        << qint64(0);
    QTest::newRow("NUL in extension") << plainWithCount(8, utf16("2 a") + QByteArray(2, '\0')) << qint64(0)
                                      << int(Status::Damaged) << "" << qint64(0);
}

void TestFileFormat::storedHeader()
{
    QFETCH(QByteArray, plain);
    QFETCH(qint64, stillEncrypted);
    QFETCH(int, status);
    QFETCH(QString, extension);
    QFETCH(qint64, payloadOffset);

    const StoredHeader header = readStoredHeader(plain, stillEncrypted);
    QCOMPARE(int(header.status), status);
    if (header.status == StoredHeader::Status::Complete) {
        QCOMPARE(header.extension, extension);
        QCOMPARE(header.payloadOffset, payloadOffset);
    }
}

void TestFileFormat::longExtensionNeedsMoreBlocks()
{
    const QString extension(100, QLatin1Char('e'));
    const QByteArray stream = plainWithCount(176, headerBytes(extension));
    const QByteArray firstPortion = stream.left(kFirstPortionBytes);
    const qint64 rest = stream.size() - kFirstPortionBytes;

    const StoredHeader partial = readStoredHeader(firstPortion, rest);
    QCOMPARE(partial.status, StoredHeader::Status::NeedsMore);
    QCOMPARE(partial.payloadOffset, qint64(stream.size()));

    const StoredHeader complete = readStoredHeader(stream, 0);
    QCOMPARE(complete.status, StoredHeader::Status::Complete);
    QCOMPARE(complete.extension, extension);

    // The same claim against a file that ends too early is damage, not a read past its end.
    QCOMPARE(readStoredHeader(firstPortion, rest - 1).status, StoredHeader::Status::Damaged);
}

QTEST_GUILESS_MAIN(TestFileFormat)
#include "tst_fileformat.moc"
