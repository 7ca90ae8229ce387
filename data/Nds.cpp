/*
 * Keeps the limit values of one text file in memory as an array of owned pointers. The constructor
 * loads the file and the destructor writes it back, so changes made to the entries are stored
 * without an explicit save. Count tells how many slots are filled and Capacity how many exist.
 * MaxId rises with loading and adding and decides which id a new entry gets.
 */
#include "data/Nds.h"

#include "data/RiskStore.h"
#include "platform/system/Exception.h"
#include "platform/system/MessageSink.h"
#include "platform/system/Paths.h"

#include "platform/system/TextFile.h"

#include <QFile>

#include <algorithm>
#include <climits>
#include <vector>

namespace {

// The file has no escapes: a ";" or a line break inside a text would shift the fields or split
// the entry, so each is written as a blank.
QString fieldText(const std::optional<QString>& text)
{
    if (!text)
        return {};
    QString out = *text;
    for (QChar& c : out) {
        if (c == ';' || c == '\r' || c == '\n')
            c = ' ';
    }
    return out;
}

// Cuts a line into its five fields: the first four end at a ";", the fifth takes the rest,
// further ";" included.
QStringList splitLine(const QString& line)
{
    // The line "3;a;b;c;1;x" gives six pieces; the sixth is joined back, so the fifth field
    // becomes "1;x", which leadingInteger later reads as 1.
    QStringList fields = line.split(';');
    while (fields.size() > 5)
        fields[4] += ';' + fields.takeAt(5);
    while (fields.size() < 5)
        fields << QString();
    return fields;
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
    // isDigit also accepts digits of other scripts; the limit of 128 keeps to ASCII, where
    // subtracting '0' gives the digit's value.
    while (i < text.size() && text[i].isDigit() && text[i].unicode() < 128) {
        value = value * 10 + (text[i++].unicode() - '0');
        // Holding the value at 2147483648 keeps a long run of digits from overflowing. That bound
        // is one above INT32_MAX, so "-2147483648" still comes out exact, while the positive form
        // is clamped to 2147483647.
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
    return field;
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

TSetNds::TSetNds(const QString& fileName) : FileName(fileName)
{
    // Without a name and without a store the name stays empty, and loading then starts an empty
    // list.
    if (FileName.isEmpty() && RiskStore)
        FileName = joinPath(RiskStore->CurrentDir, "NDS.txt");
    LoadFromFile();
}

TSetNds::~TSetNds()
{
    // An exception leaving a destructor would end the program, and the entries are still to be
    // freed below.
    try {
        SaveToFile();
    } catch (const Exception& error) {
        showMessage(error.Message(), "Błąd", MsgButtons::Ok, MsgIcon::Error);
    } catch (...) {
        // Nothing more can be told from here; the old file stays whole.
    }
    FreeEntries();
}

// Leaves Capacity as it was although the array is gone, so MakeSlots has to follow before an entry
// can be added.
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
    // An id above MaxHeaderId counts as not found even when an entry carries it, since no
    // estimate's header can refer to it.
    if (id <= 0 || id > TNds::MaxHeaderId)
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
        // A file that ends with a line break yields one empty piece after it, which is no line.
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
    }
    if (lines.isEmpty()) {
        MakeSlots(100);
        return;
    }
    // Rounds up to the next hundred, with at least one slot to spare: 99 lines give 100 slots, 100
    // lines give 200. Skipped lines only leave more room, so the loop below needs no check of
    // Capacity.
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
        // A line with no flag field counts as active; a flag text without leading digits reads as
        // 0, thus removed.
        entry->Flaga = fields[4].isEmpty() ? 1 : leadingInteger(fields[4]);
        MaxId = std::max(MaxId, entry->Id);
        Items[Count++] = entry;
    }
}

void TSetNds::SaveToFile() const
{
    // A list that stayed empty, for instance because the file could not be opened, must not
    // replace the file with an empty one.
    if (!Items || Count == 0)
        return;
    QString content;
    for (int i = 0; i < Count; ++i) {
        const TNds* entry = Items[i];
        if (!entry)
            continue;
        content += QString::number(entry->Id) + ';' + fieldText(entry->Nazwa) + ';' + fieldText(entry->Opis) + ';'
            + fieldText(entry->Jednostka) + ';' + QString::number(entry->Flaga) + "\r\n";
    }
    writeFileAtomically(FileName, toWindows1250(content));
}

void TSetNds::Add(TNds* entry)
{
    if (!entry)
        return;
    // Asked for before anything is changed, because NextId can throw and the list and the entry
    // must then be as they were.
    const int id = NextId();
    if (Count >= Capacity) {
        TNds** grown = new TNds*[Capacity + 100]();
        std::copy(Items, Items + Count, grown);
        // Frees only the old array of pointers; the entries themselves live on in the new one.
        delete[] Items;
        Items = grown;
        Capacity += 100;
    }
    entry->Id = id;
    MaxId = std::max(MaxId, id);
    Items[Count++] = entry;
}

// One above the highest id while that fits an estimate's header, else the lowest free one.
int TSetNds::NextId() const
{
    if (MaxId < TNds::MaxHeaderId)
        return std::max(MaxId, 0) + 1;
    // Reached once MaxId is 32767 or more. With ids 1, 2, 4 and 32767 in use the result is 3.
    // Entries with flag 0 still occupy their ids, since they stay in the file.
    std::vector<bool> used(TNds::MaxHeaderId + 1, false);
    for (int i = 0; i < Count; ++i) {
        if (Items[i] && Items[i]->Id > 0 && Items[i]->Id <= TNds::MaxHeaderId)
            used[size_t(Items[i]->Id)] = true;
    }
    for (int id = 1; id <= TNds::MaxHeaderId; ++id) {
        if (!used[size_t(id)])
            return id;
    }
    throw Exception(QStringLiteral("Nie można dodać wartości NDS/NDN: wszystkie numery od 1 do %1 są zajęte")
                        .arg(TNds::MaxHeaderId));
}
