#include "data/Nds.h"

#include "data/RiskStore.h"
#include "platform/system/Exception.h"
#include "platform/system/MessageSink.h"
#include "platform/system/Paths.h"

#include "platform/system/TextFile.h"

#include <QFile>

#include <algorithm>
#include <climits>

namespace {

QString escapeText(const std::optional<QString>& text)
{
    if (!text)
        return {};
    QString out;
    out.reserve(text->size());
    for (const QChar c : *text) {
        switch (c.unicode()) {
        case '\\': out += "\\\\"; break;
        case ';': out += "\\;"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
    return out;
}

// Cuts a line into its five fields: the first four end at an unescaped ";", the fifth takes
// the rest, further ";" included. Escapes are kept; unescapeField resolves them.
QStringList splitLine(const QString& line)
{
    QStringList fields;
    QString current;
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c == '\\' && i + 1 < line.size() && fields.size() < 4) {
            current += c;
            current += line[++i];
        } else if (c == ';' && fields.size() < 4) {
            fields << current;
            current.clear();
        } else {
            current += c;
        }
    }
    fields << current;
    while (fields.size() < 5)
        fields << QString();
    return fields;
}

QString unescapeField(const QString& field)
{
    QString out;
    out.reserve(field.size());
    for (int i = 0; i < field.size(); ++i) {
        const QChar c = field[i];
        if (c != '\\' || i + 1 >= field.size()) {
            out += c;
            continue;
        }
        const QChar next = field[i + 1];
        if (next == '\\' || next == ';')
            out += next;
        else if (next == 'n')
            out += '\n';
        else if (next == 'r')
            out += '\r';
        else {
            out += c;
            continue;
        }
        ++i;
    }
    return out;
}

// Leading blanks, an optional sign, then the leading digits; 0 when there are none.
int leadingInteger(const QString& text)
{
    int i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long long value = 0;
    while (i < text.size() && text[i].isDigit() && text[i].unicode() < 128) {
        value = value * 10 + (text[i++].unicode() - '0');
        if (value > 2147483648LL)
            value = 2147483648LL;
    }
    if (negative)
        value = -value;
    return int(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

std::optional<QString> optionalText(const QString& field)
{
    if (field.isEmpty())
        return std::nullopt;
    return unescapeField(field);
}

} // namespace

TNds::TNds(const TNds& other)
{
    Assign(other);
}

TNds& TNds::operator=(const TNds& other)
{
    Assign(other);
    return *this;
}

void TNds::Assign(const TNds& other)
{
    if (this == &other)
        return;
    Id = other.Id;
    Flaga = other.Flaga;
    Nazwa = other.Nazwa;
    Opis = other.Opis;
    Jednostka = other.Jednostka;
}

TSetNds::TSetNds(const QString& fileName)
    : FileName(fileName)
{
    if (FileName.isEmpty() && RiskStore)
        FileName = joinPath(RiskStore->CurrentDir, "NDS.txt");
    LoadFromFile();
}

TSetNds::~TSetNds()
{
    try {
        SaveToFile();
    } catch (const Exception& error) {
        showMessage(error.Message(), "Błąd", MsgButtons::Ok, MsgIcon::Error);
    } catch (...) {
        // Nothing more can be told from here; the old file stays whole.
    }
    FreeEntries();
}

void TSetNds::FreeEntries()
{
    for (int i = 0; i < Count; ++i)
        delete Items[i];
    delete[] Items;
    Items = nullptr;
    Count = 0;
}

void TSetNds::MakeSlots(int capacity)
{
    Capacity = capacity;
    Items = new TNds*[capacity]();
}

TNds* TSetNds::FindActive(int id) const
{
    if (id <= 0)
        return nullptr;
    for (int i = 0; i < Count; ++i) {
        if (Items[i] && Items[i]->Flaga != 0 && Items[i]->Id == id)
            return Items[i];
    }
    return nullptr;
}

void TSetNds::LoadFromFile()
{
    FreeEntries();
    QStringList lines;
    QFile file(FileName);
    if (!FileName.isEmpty() && file.open(QIODevice::ReadOnly)) {
        const QString content = fromWindows1250(file.readAll());
        lines = content.split('\n');
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
    }
    if (lines.isEmpty()) {
        MakeSlots(100);
        return;
    }
    MakeSlots(int(lines.size()) / 100 * 100 + 100);
    for (QString line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (!line.contains(';'))
            continue;
        const QStringList fields = splitLine(line);
        auto* entry = new TNds();
        entry->Id = leadingInteger(fields[0]);
        entry->Nazwa = optionalText(fields[1]);
        entry->Opis = optionalText(fields[2]);
        entry->Jednostka = optionalText(fields[3]);
        entry->Flaga = fields[4].isEmpty() ? 1 : leadingInteger(fields[4]);
        MaxId = std::max(MaxId, entry->Id);
        Items[Count++] = entry;
    }
}

void TSetNds::SaveToFile() const
{
    if (!Items || Count == 0)
        return;
    QString content;
    for (int i = 0; i < Count; ++i) {
        const TNds* entry = Items[i];
        if (!entry)
            continue;
        content += QString::number(entry->Id) + ';' + escapeText(entry->Nazwa) + ';' + escapeText(entry->Opis)
            + ';' + escapeText(entry->Jednostka) + ';' + QString::number(entry->Flaga) + "\r\n";
    }
    writeFileAtomically(FileName, toWindows1250(content));
}

void TSetNds::Add(TNds* entry)
{
    if (!entry)
        return;
    if (Count >= Capacity) {
        TNds** grown = new TNds*[Capacity + 100]();
        std::copy(Items, Items + Count, grown);
        delete[] Items;
        Items = grown;
        Capacity += 100;
    }
    entry->Id = ++MaxId;
    Items[Count++] = entry;
}
