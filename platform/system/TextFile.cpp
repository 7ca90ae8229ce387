#include "platform/system/TextFile.h"

#include "platform/system/Exception.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <array>

namespace {

const char* const codePage = "windows-1250";

QByteArray readAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception("Nie można odczytać pliku " + path + ": " + file.errorString());
    return file.readAll();
}

// The text with every CR LF and lone CR made LF.
QString withLfLineEnds(const QString& text)
{
    QString normal = text;
    normal.replace("\r\n", "\n");
    normal.replace('\r', '\n');
    return normal;
}

// The byte of every character the code page holds both ways, 0 for the rest: the bytes decoded
// once give the table.
const std::array<unsigned char, 65536>& codePageBytes()
{
    static const std::array<unsigned char, 65536> bytes = [] {
        std::array<unsigned char, 65536> table{};
        for (int byte = 1; byte < 0x80; ++byte)
            table[std::size_t(byte)] = static_cast<unsigned char>(byte);
        QStringDecoder decoder(codePage);
        for (int byte = 0x80; byte < 0x100; ++byte) {
            const QString ch = decoder.decode(QByteArray(1, char(byte)));
            // Control characters are left to the converter, whatever it makes of them.
            if (ch.size() == 1 && ch.at(0) != QChar::ReplacementCharacter && ch.at(0).unicode() >= 0xA0)
                table[ch.at(0).unicode()] = static_cast<unsigned char>(byte);
        }
        return table;
    }();
    return bytes;
}

// The text through the table; false when some character is not in it.
bool encodeByTable(const QString& text, QByteArray& out)
{
    const std::array<unsigned char, 65536>& bytes = codePageBytes();
    out.resize(text.size());
    char* to = out.data();
    for (const QChar ch : text) {
        const unsigned char byte = bytes[ch.unicode()];
        if (byte == 0 && !ch.isNull())
            return false;
        *to++ = char(byte);
    }
    return true;
}

} // namespace

QByteArray toWindows1250(const QString& text)
{
    // Long reports are nearly all letters of the code page: a table look-up per character is
    // many times quicker than the converter, which is kept for texts with any other character.
    QByteArray fast;
    if (encodeByTable(text, fast))
        return fast;
    QStringEncoder encoder(codePage);
    const QByteArray whole = encoder.encode(text);
    if (!encoder.hasError())
        return whole;
    // Some character is outside the code page: encode one by one and mark the missing ones.
    QByteArray out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        QStringEncoder single(codePage);
        const QByteArray piece = single.encode(text.mid(i, length));
        out += single.hasError() ? QByteArray("?") : piece;
        i += length - 1;
    }
    return out;
}

QString fromWindows1250(const QByteArray& bytes)
{
    QStringDecoder decoder(codePage);
    return decoder.decode(bytes);
}

QString readWindowsText(const QString& path)
{
    return fromWindows1250(readAll(path));
}

QStringList readWindowsTextLines(const QString& path)
{
    QString text = withLfLineEnds(readWindowsText(path));
    if (text.isEmpty())
        return {};
    if (text.endsWith('\n'))
        text.chop(1);
    return text.split('\n');
}

void writeFileAtomically(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw Exception("Nie można zapisać pliku " + path + ": " + file.errorString());
}

void writeWindowsTextLines(const QString& path, const QStringList& lines)
{
    QString text;
    for (const QString& line : lines)
        text += line + "\r\n";
    writeFileAtomically(path, toWindows1250(text));
}

void writeWindowsText(const QString& path, const QString& text)
{
    writeFileAtomically(path, toWindows1250(withLfLineEnds(text).replace('\n', "\r\n")));
}
