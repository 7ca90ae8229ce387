/*
 * Translates between single bytes and characters for the RTF code. Bytes below 0x80 map to
 * themselves; the upper half goes through a table of 128 characters per page, built on first use
 * and kept for the rest of the run. Decoding indexes the table, and encoding searches the same
 * table backwards, so the two directions agree.
 */
#include "platform/word/CodePage.h"

#include "platform/system/TextFile.h"

#include <QByteArray>
#include <QString>
#include <QStringDecoder>

#include <array>

namespace {

using UpperHalf = std::array<QChar, 128>;

// The characters of bytes 0x80..0xFF, built once from the code page converters. These give the
// page's holes as C1 controls, which no RTF text means; they read as U+FFFD.
UpperHalf upperHalf(QString (*decode)(const QByteArray&))
{
    UpperHalf half;
    for (int byte = 0x80; byte < 0x100; ++byte) {
        const QString ch = decode(QByteArray(1, static_cast<char>(byte)));
        const bool hole = ch.size() != 1 || ch.at(0).unicode() < 0xA0;
        half[byte - 0x80] = hole ? QChar(QChar::ReplacementCharacter) : ch.at(0);
    }
    return half;
}

QString fromWindows1252(const QByteArray& bytes)
{
    QStringDecoder decoder("windows-1252");
    return decoder.decode(bytes);
}

const UpperHalf& cp1250()
{
    static const UpperHalf half = upperHalf(fromWindows1250);
    return half;
}

const UpperHalf& cp1252()
{
    static const UpperHalf half = upperHalf(fromWindows1252);
    return half;
}

} // namespace

int codePageOfCharset(int charset)
{
    switch (charset) {
    case 238: return 1250;
    case 204: return 1251;
    case 161: return 1253;
    case 162: return 1254;
    case 186: return 1257;
    default: return 1252;
    }
}

QChar decodeCodePageByte(int codePage, unsigned char byte)
{
    if (byte < 0x80)
        return QChar(byte);
    // Pages such as 1251 that codePageOfCharset can return have no table here and read as 1252.
    const UpperHalf& half = codePage == 1250 ? cp1250() : cp1252();
    return half[byte - 0x80];
}

unsigned char encodeCp1250(QChar ch)
{
    if (ch.unicode() < 0x80)
        return static_cast<unsigned char>(ch.unicode());
    const UpperHalf& half = cp1250();
    // Holes are stored as U+FFFD, so without the second test that character would match the first
    // hole instead of giving 0.
    for (std::size_t i = 0; i < half.size(); ++i)
        if (half[i] == ch && ch != QChar::ReplacementCharacter)
            return static_cast<unsigned char>(0x80 + i);
    return 0;
}
