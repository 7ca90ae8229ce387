/*
 * Holds the hazard occurrences of a company and the per-hazard aggregate records that cards and
 * windows read, and joins occurrences to their names and actions by id. The sets own the records
 * in tables of unique_ptr; occurrences carry plain pointers into those tables, so a table's
 * records must outlive the links. Names may be added before or after the occurrences, since
 * LinkNames repeats the joining, while LinkDor and LinkZagrNames work on lists handed over
 * beforehand. Sorting by name goes through integer ranks, so the sort key is made once for each
 * distinct name.
 */
#include "reports/ReportRecords.h"

#include "data/KeyGroups.h"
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
        // A failed resize leaves the vector as it was, so the capacity goes back to the real slot
        // count and the caller still owns the record.
        capacity = int(table.size());
        return false;
    }
    // Growing moves only the unique_ptr slots, not the records, so pointers already linked into
    // occurrences stay valid.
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
        // Without a match the occurrence keeps the link it already had.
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
        // Only names the table accepted may be linked; a refused one is deleted here because the
        // caller has handed it over.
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
    // Clearing destroys the earlier records, so pointers to them, such as those in Dors, must not
    // be used afterwards.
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

// Rounds up to a whole step with room to spare: expected 0 gives 100 slots, 99 gives 100, 100
// gives 200 and 250 gives 300. A method other than 0 or 1 creates no table, so the add calls then
// drop their records.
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
    // An empty table means this set was not made for the record's method; the record is destroyed
    // on return, as it is after a failed growth.
    if (!Ok || table.empty() || !record)
        return;
    if (Count == Capacity) {
        try {
            table.resize(std::size_t(Capacity + SlotStep));
        } catch (const std::bad_alloc&) {
            // The records already held remain, but the set takes no more, so a reader can see from
            // Ok that the build is incomplete.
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
    // The actions grouped by hazard in their list order, each hazard's group found by its id.
    std::vector<TDor*> actions;
    std::vector<int> hazards;
    actions.reserve(std::size_t(DorListCount));
    hazards.reserve(std::size_t(DorListCount));
    for (int i = 0; i < DorListCount; ++i) {
        if (TDor* action = DorList[std::size_t(i)].get()) {
            actions.push_back(action);
            hazards.push_back(action->Id_zagr);
        }
    }
    // The groups hold positions in actions, which skips null slots, and not positions in DorList.
    const KeyGroups byHazard(hazards);
    for (auto& occurrence : Zagr) {
        // Occurrences that already have actions are left alone, so a second call adds no
        // duplicates.
        if (!occurrence || !occurrence->Dors.empty())
            continue;
        const std::span<const int> group = byHazard.positions(occurrence->Id_zagr);
        if (group.empty())
            continue;
        occurrence->Dors.reserve(group.size());
        for (int position : group)
            occurrence->Dors.push_back(actions[std::size_t(position)]);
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
        // The name record's Id_zagr holds the template id, hence the match against Id_gzagr and
        // not the occurrence's own Id_zagr.
        const auto found = byTemplate.constFind(occurrence->Id_gzagr);
        if (found == byTemplate.constEnd())
            continue;
        occurrence->OwnsName = false;
        occurrence->Nazwa = found.value()->Opis;
        // Here LinkCount carries a yes-or-no flag: 0 clears Flaga, any other value sets it.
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
    // Occurrences go first because their Dors point into DorList. The name tables stay, so
    // LinkNames can join them to the occurrences loaded next.
    Zagr.clear();
    ZagrCount = 0;
    ZagrNames.clear();
    ZagrNameCount = 0;
    DorList.clear();
    DorListCount = 0;
}

int CompareRDataName(const TRData* first, const TRData* second)
{
    // Since a missing name equals everything, the result is no strict order for std::sort when
    // names can be null; sortByName avoids this by ranking such names as empty.
    if (!first || !second || first->Nazwa.isNull() || second->Nazwa.isNull())
        return 0;
    const SortKey a = polishSortKey(first->Nazwa);
    const SortKey b = polishSortKey(second->Nazwa);
    return a < b ? -1 : (b < a ? 1 : 0);
}

namespace {

// The rank of each record's name in name order, names of equal keys ranked alike; the records
// share the few names of the templates, so each distinct name's key is made once. A record
// without a name ranks as an empty name, so the order stays well defined.
template <typename T>
std::vector<int> nameRanks(const std::vector<std::unique_ptr<T>>& table, std::size_t count)
{
    QHash<QString, int> distinct;
    std::vector<std::pair<SortKey, int>> keys; // of each distinct name, beside its index
    std::vector<int> ranks(count);
    for (std::size_t i = 0; i < count; ++i) {
        const QString& name = table[i]->Nazwa;
        auto found = distinct.constFind(name);
        if (found == distinct.constEnd()) {
            // The value is the index the key is about to get in keys, so both must be added
            // together.
            found = distinct.insert(name, int(keys.size()));
            keys.emplace_back(polishSortKey(name), int(keys.size()));
        }
        ranks[i] = found.value();
    }
    std::sort(keys.begin(), keys.end());
    std::vector<int> rankOfName(keys.size());
    // Equal keys share a rank and the ranks have no gaps: sorted keys a, a, b get 0, 0, 1.
    for (std::size_t j = 0, rank = 0; j < keys.size(); ++j) {
        if (j > 0 && keys[j].first != keys[j - 1].first)
            ++rank;
        rankOfName[std::size_t(keys[j].second)] = int(rank);
    }
    // Until here ranks holds the index of each name; now the index is exchanged for its rank.
    for (int& rank : ranks)
        rank = rankOfName[std::size_t(rank)];
    return ranks;
}

// Orders the leading records up to the first empty slot by name, keeping the order of equal names.
template <typename T>
void sortByName(std::vector<std::unique_ptr<T>>& table, int count)
{
    std::size_t n = 0;
    while (n < std::size_t(std::max(count, 0)) && table[n])
        ++n;
    const std::vector<int> ranks = nameRanks(table, n);
    const KeyGroups byRank(ranks);
    std::vector<std::unique_ptr<T>> sorted;
    sorted.reserve(n);
    // Ranks 1, 0, 1 for three records give the order 1, 0, 2 by position. The loop ends because
    // the ranks run from 0 without gaps and cover all n records.
    for (int rank = 0; sorted.size() < n; ++rank)
        for (int position : byRank.positions(rank))
            sorted.push_back(std::move(table[std::size_t(position)]));
    std::move(sorted.begin(), sorted.end(), table.begin());
}

} // namespace

void SortRDataByName(TSetOfRData& set)
{
    if (set.HasRScore())
        sortByName(set.RScore, set.Count);
    else if (set.HasPLNorma())
        sortByName(set.PLNorma, set.Count);
}
