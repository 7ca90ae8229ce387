#include "platform/system/SortKey.h"

#include <QStringDecoder>

#include <algorithm>
#include <array>

namespace {

using Table = std::array<std::uint16_t, 0x10000>;

QChar folded(QChar upper)
{
    switch (upper.unicode()) {
    case u'Ą': return u'A';
    case u'Ć': return u'C';
    case u'Ę': return u'E';
    case u'Ł': return u'L';
    case u'Ń': return u'N';
    case u'Ó': return u'O';
    case u'Ś': return u'S';
    case u'Ź':
    case u'Ż': return u'Z';
    default: return upper;
    }
}

// The byte of every UTF-16 unit the code page holds; 0x100 and up for the rest, in their order.
Table cp1250Bytes()
{
    Table bytes{};
    for (std::size_t unit = 0; unit < bytes.size(); ++unit)
        bytes[unit] = static_cast<std::uint16_t>(std::min<std::size_t>(0x100 + unit, 0xFFFF));
    QStringDecoder decoder("windows-1250");
    for (int byte = 0; byte < 0x100; ++byte) {
        const char raw = static_cast<char>(byte);
        const QString ch = decoder.decode(QByteArrayView(&raw, 1));
        const bool hole = ch.size() != 1 || (byte >= 0x80 && ch.at(0).unicode() < 0xA0);
        if (!hole)
            bytes[ch.at(0).unicode()] = static_cast<std::uint16_t>(byte);
    }
    return bytes;
}

// One lookup per character: upper case, folding and the code page resolved once for every unit.
const Table& keyTable()
{
    static const Table table = [] {
        const Table bytes = cp1250Bytes();
        Table keys{};
        for (std::size_t unit = 0; unit < keys.size(); ++unit)
            keys[unit] = bytes[folded(QChar(static_cast<char16_t>(unit)).toUpper()).unicode()];
        return keys;
    }();
    return table;
}

} // namespace

SortKey polishSortKey(const QString& text)
{
    SortKey key;
    key.reserve(static_cast<std::size_t>(text.size()));
    appendPolishSortKey(text, key);
    return key;
}

void appendPolishSortKey(const QString& text, SortKey& key)
{
    const Table& table = keyTable();
    for (const QChar ch : text)
        key.push_back(table[ch.unicode()]);
}
