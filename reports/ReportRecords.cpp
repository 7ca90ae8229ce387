#include "reports/ReportRecords.h"

#include "platform/system/SortKey.h"

#include <QHash>

#include <algorithm>
#include <new>

namespace {

constexpr int SlotStep = 100;

using NameTable = std::vector<std::unique_ptr<TNazwaOpis>>;
using NameLink = TNazwaOpis* TZagrProf::*;
using NameKey = int TZagrProf::*;

// Puts one record at the end of a name table, growing it by a step when full; false when the
// table cannot grow (the record is then not taken).
bool appendName(NameTable& table, int& capacity, int& count, TNazwaOpis* name)
{
    try {
        if (capacity == 0)
            capacity = SlotStep;
        else if (count == capacity)
            capacity += SlotStep;
        table.resize(std::size_t(capacity));
    } catch (const std::bad_alloc&) {
        capacity = int(table.size());
        return false;
    }
    table[std::size_t(count++)].reset(name);
    return true;
}

// Links every occurrence whose key matches one of the records; a later record of an id wins.
void linkNames(std::vector<std::unique_ptr<TZagrProf>>& occurrences, const QHash<int, TNazwaOpis*>& byId, NameKey key,
               NameLink link)
{
    if (byId.isEmpty())
        return;
    for (auto& occurrence : occurrences) {
        if (!occurrence)
            continue;
        const auto found = byId.constFind((*occurrence).*key);
        if (found != byId.constEnd())
            (*occurrence).*link = found.value();
    }
}

void addNames(TSetOfZagrProf& set, NameTable& table, int& capacity, int& count, TNazwaOpis** names, int n, NameKey key,
              NameLink link)
{
    if (!names)
        return;
    if (capacity == 0) {
        capacity = n / SlotStep + SlotStep;
        table.resize(std::size_t(capacity));
    }
    QHash<int, TNazwaOpis*> byId;
    for (int i = 0; i < n; ++i) {
        TNazwaOpis* name = names[i];
        if (!name)
            continue;
        if (appendName(table, capacity, count, name))
            byId.insert(name->Id, name);
        else
            delete name;
    }
    linkNames(set.Zagr, byId, key, link);
}

void addName(TSetOfZagrProf& set, NameTable& table, int& capacity, int& count, TNazwaOpis* name, NameKey key,
             NameLink link)
{
    if (!name)
        return;
    if (!appendName(table, capacity, count, name)) {
        delete name;
        return;
    }
    linkNames(set.Zagr, {{name->Id, name}}, key, link);
}

void takeRecords(std::vector<std::unique_ptr<TDor>>& list, int& count, TDor** records, int n)
{
    list.clear();
    list.reserve(std::size_t(std::max(n, 0)));
    for (int i = 0; records && i < n; ++i)
        if (records[i])
            list.emplace_back(records[i]);
    count = int(list.size());
}

// The id lookup of the first count records of a name table.
QHash<int, TNazwaOpis*> namesById(const NameTable& table, int count)
{
    QHash<int, TNazwaOpis*> byId;
    for (int i = 0; i < count && std::size_t(i) < table.size(); ++i)
        if (TNazwaOpis* name = table[std::size_t(i)].get())
            byId.insert(name->Id, name);
    return byId;
}

} // namespace

TSetOfRData::TSetOfRData(const int& method, const int& expected)
    : Capacity(expected / SlotStep * SlotStep + SlotStep), Method(method)
{
    if (method == 0)
        RScore.resize(std::size_t(Capacity));
    else if (method == 1)
        PLNorma.resize(std::size_t(Capacity));
}

TSetOfRData::~TSetOfRData()
{
    Ok = false;
}

template <typename T>
void TSetOfRData::add(std::vector<std::unique_ptr<T>>& table, std::unique_ptr<T> record)
{
    if (!Ok || table.empty() || !record)
        return;
    if (Count == Capacity) {
        try {
            table.resize(std::size_t(Capacity + SlotStep));
        } catch (const std::bad_alloc&) {
            Ok = false;
            return;
        }
        Capacity += SlotStep;
    }
    table[std::size_t(Count++)] = std::move(record);
}

void TSetOfRData::AddRScore(std::unique_ptr<TRDataRScore> record)
{
    add(RScore, std::move(record));
}

void TSetOfRData::AddPLNorma(std::unique_ptr<TRDataPLNorma> record)
{
    add(PLNorma, std::move(record));
}

TZagrProf* TSetOfZagrProf::Occurrence(int slot) const
{
    return slot >= 0 && slot < ZagrCount && std::size_t(slot) < Zagr.size() ? Zagr[std::size_t(slot)].get() : nullptr;
}

void TSetOfZagrProf::AddMopNames(TNazwaOpis** names, const int& count)
{
    addNames(*this, MopNames, MopCapacity, MopCount, names, count, &TZagrProf::Id_mop, &TZagrProf::Mop);
}

void TSetOfZagrProf::AddPzpNames(TNazwaOpis** names, const int& count)
{
    addNames(*this, PzpNames, PzpCapacity, PzpCount, names, count, &TZagrProf::Id_pzp, &TZagrProf::Pzp);
}

void TSetOfZagrProf::AddProfNames(TNazwaOpis** names, const int& count)
{
    addNames(*this, ProfNames, ProfCapacity, ProfCount, names, count, &TZagrProf::Id_profil, &TZagrProf::Profil);
}

void TSetOfZagrProf::AddMopName(TNazwaOpis* name)
{
    addName(*this, MopNames, MopCapacity, MopCount, name, &TZagrProf::Id_mop, &TZagrProf::Mop);
}

void TSetOfZagrProf::AddPzpName(TNazwaOpis* name)
{
    addName(*this, PzpNames, PzpCapacity, PzpCount, name, &TZagrProf::Id_pzp, &TZagrProf::Pzp);
}

void TSetOfZagrProf::AddProfName(TNazwaOpis* name)
{
    addName(*this, ProfNames, ProfCapacity, ProfCount, name, &TZagrProf::Id_profil, &TZagrProf::Profil);
}

void TSetOfZagrProf::LinkNames()
{
    linkNames(Zagr, namesById(MopNames, MopCount), &TZagrProf::Id_mop, &TZagrProf::Mop);
    linkNames(Zagr, namesById(PzpNames, PzpCount), &TZagrProf::Id_pzp, &TZagrProf::Pzp);
    linkNames(Zagr, namesById(ProfNames, ProfCount), &TZagrProf::Id_profil, &TZagrProf::Profil);
}

void TSetOfZagrProf::LinkDor()
{
    if (DorListCount == 0)
        return;
    // The actions grouped by hazard in their list order, each hazard's run found by its id.
    std::vector<TDor*> sorted;
    sorted.reserve(std::size_t(DorListCount));
    for (int i = 0; i < DorListCount; ++i)
        if (TDor* action = DorList[std::size_t(i)].get())
            sorted.push_back(action);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const TDor* a, const TDor* b) { return a->Id_zagr < b->Id_zagr; });
    QHash<int, std::pair<std::size_t, std::size_t>> runs;
    runs.reserve(qsizetype(sorted.size()));
    for (std::size_t from = 0, to = 0; from < sorted.size(); from = to) {
        while (to < sorted.size() && sorted[to]->Id_zagr == sorted[from]->Id_zagr)
            ++to;
        runs.insert(sorted[from]->Id_zagr, {from, to});
    }
    for (auto& occurrence : Zagr) {
        if (!occurrence || !occurrence->Dors.empty())
            continue;
        const auto found = runs.constFind(occurrence->Id_zagr);
        if (found == runs.constEnd())
            continue;
        occurrence->Dors.assign(sorted.begin() + qsizetype(found->first), sorted.begin() + qsizetype(found->second));
        occurrence->DorCount = int(occurrence->Dors.size());
    }
}

void TSetOfZagrProf::LinkZagrNames()
{
    if (ZagrNameCount == 0)
        return;
    QHash<int, const TDor*> byTemplate; // the later record of a template wins, as a walk would leave it
    for (int i = 0; i < ZagrNameCount; ++i)
        if (const TDor* name = ZagrNames[std::size_t(i)].get())
            byTemplate.insert(name->Id_zagr, name);
    for (auto& occurrence : Zagr) {
        if (!occurrence)
            continue;
        const auto found = byTemplate.constFind(occurrence->Id_gzagr);
        if (found == byTemplate.constEnd())
            continue;
        occurrence->OwnsName = false;
        occurrence->Nazwa = found.value()->Opis;
        if (occurrence->PN)
            occurrence->PN->Flaga = found.value()->LinkCount != 0;
    }
}

void TSetOfZagrProf::TakeDorList(TDor** records, int count)
{
    takeRecords(DorList, DorListCount, records, count);
}

void TSetOfZagrProf::TakeZagrNames(TDor** records, int count)
{
    takeRecords(ZagrNames, ZagrNameCount, records, count);
}

void TSetOfZagrProf::ResetOccurrences()
{
    Zagr.clear();
    ZagrCount = 0;
    ZagrNames.clear();
    ZagrNameCount = 0;
    DorList.clear();
    DorListCount = 0;
}

int CompareRDataName(const TRData* first, const TRData* second)
{
    if (!first || !second || first->Nazwa.isNull() || second->Nazwa.isNull())
        return 0;
    const SortKey a = polishSortKey(first->Nazwa);
    const SortKey b = polishSortKey(second->Nazwa);
    return a < b ? -1 : (b < a ? 1 : 0);
}

namespace {

// A record without a name sorts as an empty name, so the order stays well defined.
template <typename T>
void sortByName(std::vector<std::unique_ptr<T>>& table, int count)
{
    std::vector<std::pair<SortKey, std::unique_ptr<T>>> keyed;
    keyed.reserve(std::size_t(count));
    for (int i = 0; i < count && table[std::size_t(i)]; ++i)
        keyed.emplace_back(polishSortKey(table[std::size_t(i)]->Nazwa), std::move(table[std::size_t(i)]));
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < keyed.size(); ++i)
        table[i] = std::move(keyed[i].second);
}

} // namespace

void SortRDataByName(TSetOfRData& set)
{
    if (set.HasRScore())
        sortByName(set.RScore, set.Count);
    else if (set.HasPLNorma())
        sortByName(set.PLNorma, set.Count);
}
