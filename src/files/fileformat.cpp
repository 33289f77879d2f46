#include "files/fileformat.h"

namespace tireon::files {

namespace {

int fileNameStart(const QString &path)
{
    return path.lastIndexOf(QLatin1Char('/')) + 1;
}

quint16 codeUnitAt(const QByteArray &bytes, qint64 offset)
{
    return static_cast<quint16>(static_cast<quint8>(bytes[static_cast<int>(offset)]) |
                                static_cast<quint8>(bytes[static_cast<int>(offset + 1)]) << 8);
}

bool isDecimalDigit(quint16 unit)
{
    return unit >= u'0' && unit <= u'9';
}

} // namespace

QString fileExtension(const QString &path)
{
    const int nameStart = fileNameStart(path);
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    return dot >= nameStart ? path.mid(dot + 1) : QString();
}

QString pathWithoutExtension(const QString &path)
{
    const int nameStart = fileNameStart(path);
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    return dot >= nameStart ? path.left(dot) : path;
}

QString encryptedPath(const QString &path)
{
    return pathWithoutExtension(path) + QStringLiteral(".kerun");
}

QString decryptedPath(const QString &encryptedFile, const QString &storedExtension)
{
    const QString intermediate = pathWithoutExtension(encryptedFile);
    return storedExtension.isEmpty() ? intermediate : intermediate + QLatin1Char('.') + storedExtension;
}

QByteArray headerBytes(const QString &extension)
{
    const QString text =
        extension.isEmpty() ? QStringLiteral("0 ") : QString::number(extension.size()) + QLatin1Char(' ') + extension;
    QByteArray bytes;
    bytes.reserve(2 * text.size());
    for (const QChar unit : text) {
        bytes.append(static_cast<char>(unit.unicode() & 0xff));
        bytes.append(static_cast<char>(unit.unicode() >> 8));
    }
    return bytes;
}

FirstBlockLayout firstBlockLayout(qint64 plainStreamBytes)
{
    const int r = static_cast<int>(plainStreamBytes % kBlockBytes);
    return {r, kMaxFillerBits - 8 * r};
}

int dataOffsetForCount(quint8 countByte)
{
    return countByte > kMaxFillerBits ? 1 : countByte / 8 + 1;
}

StoredHeader readStoredHeader(const QByteArray &plain, qint64 bytesStillEncrypted)
{
    StoredHeader header;
    if (plain.isEmpty())
        return header;

    const qint64 fieldStart = dataOffsetForCount(static_cast<quint8>(plain[0]));
    qint64 space = -1;
    for (qint64 i = fieldStart; i + 1 < plain.size(); i += 2) {
        if (codeUnitAt(plain, i) == u' ') {
            space = i;
            break;
        }
    }
    if (space < 0)
        return header;

    const qint64 fieldUnits = (space - fieldStart) / 2;
    bool allDigits = fieldUnits > 0;
    for (qint64 i = fieldStart; allDigits && i < space; i += 2)
        allDigits = isDecimalDigit(codeUnitAt(plain, i));
    const bool negative = fieldUnits > 1 && codeUnitAt(plain, fieldStart) == u'-' && [&] {
        for (qint64 i = fieldStart + 2; i < space; i += 2)
            if (!isDecimalDigit(codeUnitAt(plain, i)))
                return false;
        return true;
    }();
    if (negative)
        return header;

    qint64 units = 0;
    if (allDigits) {
        for (qint64 i = fieldStart; i < space; i += 2) {
            units = units * 10 + (codeUnitAt(plain, i) - u'0');
            if (units > kMaxExtensionUnits)
                return header;
        }
    }

    header.extensionOffset = space + 2;
    header.extensionBytes = 2 * units;
    header.payloadOffset = header.extensionOffset + header.extensionBytes;
    if (header.payloadOffset > plain.size() + bytesStillEncrypted)
        return header;
    if (header.payloadOffset > plain.size()) {
        header.status = StoredHeader::Status::NeedsMore;
        return header;
    }

    for (qint64 i = header.extensionOffset; i < header.payloadOffset; i += 2) {
        const quint16 unit = codeUnitAt(plain, i);
        if (unit == u'/' || unit == 0)
            return header;
        header.extension.append(QChar(unit));
    }
    header.status = StoredHeader::Status::Complete;
    return header;
}

} // namespace tireon::files
