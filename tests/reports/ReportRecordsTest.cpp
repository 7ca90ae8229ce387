/*
 * Checks the record sets behind the reports: how their tables grow, how names and actions are
 * attached to hazard occurrences by id, and how records are compared and sorted by name. The
 * helpers build loose records, which the tests hand to a set and then look at only through it.
 * Linking runs over the occurrences already in the set, so the tests fill Zagr and set ZagrCount
 * before adding names or actions. The sorting tests tell records apart by the number put into
 * Id_gzagr, since the names repeat.
 */
#include "reports/ReportRecords.h"

#include "platform/system/SortKey.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

std::unique_ptr<TRDataRScore> named(const QString& name, int id = 0)
{
    auto r = std::make_unique<TRDataRScore>();
    r->Nazwa = name;
    r->Id_gzagr = id;
    return r;
}

TNazwaOpis* place(int id, const QString& name)
{
    auto* n = new TNazwaOpis();
    n->Id = id;
    n->Nazwa = name;
    return n;
}

// Mop names and actions are matched by the first two ids, template names by gzagr. Only with
// withPN does the occurrence have a PN, so linking must cope with a null one.
std::unique_ptr<TZagrProf> occurrence(int mop, int zagr, int gzagr, bool withPN = false)
{
    auto o = std::make_unique<TZagrProf>();
    o->Id_mop = mop;
    o->Id_zagr = zagr;
    o->Id_gzagr = gzagr;
    if (withPN)
        o->PN = std::make_unique<TPolskaNorma>();
    return o;
}

} // namespace

TEST(ReportRecordsTest, AggregateSetSizesAndGrowth)
{
    const struct {
        int expected;
        // The capacity is the next multiple of 100 strictly above the expected count: 99 gives
        // 100, 100 already gives 200, and 250 gives 300.
        int capacity;
    } sizes[] = {{0, 100}, {99, 100}, {100, 200}, {250, 300}};
    for (const auto& c : sizes) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(TSetOfRData(0, c.expected).Capacity, c.capacity);
    }
    TSetOfRData set(0, 0);
    // Ids equal the insertion index, and the 101st record passes the first 100 places, so this
    // shows both the growth to 200 and that the earlier records survive it.
    for (int i = 0; i < 101; ++i)
        set.AddRScore(named("z", i));
    EXPECT_EQ(set.Capacity, 200);
    EXPECT_EQ(set.Count, 101);
    EXPECT_EQ(set.RScore[0]->Id_gzagr, 0);
    EXPECT_EQ(set.RScore[99]->Id_gzagr, 99);
    // Index 101 lies past the last record but inside the capacity, and such a place must read as
    // null.
    EXPECT_EQ(set.RScore[101], nullptr);
    TSetOfRData pn(1, 0);
    // A set of kind 1 holds PLNorma records, so an RScore record offered to it is dropped and the
    // count stays 0.
    pn.AddRScore(named("z"));
    EXPECT_FALSE(pn.HasRScore());
    EXPECT_EQ(pn.Count, 0);
    EXPECT_TRUE(TSetOfRData(1, 0).HasPLNorma());
    TSetOfRData neither(2, 0);
    EXPECT_FALSE(neither.HasRScore() || neither.HasPLNorma());
}

TEST(ReportRecordsTest, NameTablesGrowByStepsAndLinkTheOccurrences)
{
    TSetOfZagrProf set;
    set.Zagr.push_back(occurrence(3, 1, 1));
    // The gap in the middle is counted in ZagrCount, so linking has to step over null occurrences.
    set.Zagr.push_back(nullptr);
    set.Zagr.push_back(occurrence(999, 2, 1));
    set.ZagrCount = 3;
    auto** names = new TNazwaOpis*[251];
    for (int i = 0; i < 250; ++i)
        names[i] = place(i + 1, "Miejsce " + QString::number(i + 1));
    // The null entry is part of the 251 passed in but is not counted, hence MopCount 250.
    names[250] = nullptr;
    set.AddMopNames(names, 251);
    // Only the pointer array is freed here. The set has to hold the record pointers itself,
    // because the checks below still read them.
    delete[] names;
    EXPECT_EQ(set.MopCount, 250);
    EXPECT_EQ(set.MopCapacity, 302);
    EXPECT_EQ(set.MopNames[249]->Id, 250);
    EXPECT_EQ(set.Zagr[0]->Mop->Nazwa, "Miejsce 3");
    // No name has id 999, so this occurrence stays without a link.
    EXPECT_EQ(set.Zagr[2]->Mop, nullptr);
    set.AddMopName(place(3, "Hala"));
    EXPECT_EQ(set.Zagr[0]->Mop->Nazwa, "Hala"); // a later record of the id takes the link
    // A null table adds nothing even with a count of 5: the total remains 250 plus the one added
    // singly.
    set.AddMopNames(nullptr, 5);
    EXPECT_EQ(set.MopCount, 251);
}

TEST(ReportRecordsTest, ActionsAndTemplateNamesAreLinked)
{
    TSetOfZagrProf set;
    set.Zagr.push_back(occurrence(1, 10, 5, true));
    set.Zagr.push_back(occurrence(1, 11, 6));
    set.Zagr.push_back(occurrence(1, 12, 7));
    set.ZagrCount = 3;
    auto action = [](int hazard, const QString& text) {
        auto* d = new TDor();
        d->Id_zagr = hazard;
        d->Opis = text;
        return d;
    };
    TDor* actions[] = {action(10, "Osłony"), action(11, "Szkolenie"), action(10, "Rękawice")};
    set.TakeDorList(actions, 3);
    // Actions 10, 11 and 10 give the first occurrence two entries in list order and the third one
    // none.
    set.LinkDor();
    ASSERT_EQ(set.Zagr[0]->DorCount, 2);
    EXPECT_EQ(set.Zagr[0]->Dors[1]->Opis, "Rękawice");
    EXPECT_EQ(set.Zagr[2]->DorCount, 0);
    // Linking again must start afresh; appending to the earlier links would give 4.
    set.LinkDor();
    EXPECT_EQ(set.Zagr[0]->DorCount, 2);

    auto name = [](int id, const QString& text, int flag) {
        auto* d = new TDor();
        // Template names travel in the same record type as actions, but here Id_zagr is matched
        // against the occurrence's Id_gzagr.
        d->Id_zagr = id;
        d->Opis = text;
        d->LinkCount = flag;
        return d;
    };
    TDor* names[] = {name(5, "Hałas", 1), name(6, "Pył", 1)};
    set.TakeZagrNames(names, 2);
    set.LinkZagrNames();
    EXPECT_EQ(set.Zagr[0]->Nazwa, "Hałas");
    // A linked name is marked as not owned, while the occurrence with id 7, which found no name,
    // keeps OwnsName set.
    EXPECT_FALSE(set.Zagr[0]->OwnsName);
    EXPECT_TRUE(set.Zagr[0]->PN->Flaga);
    EXPECT_EQ(set.Zagr[1]->Nazwa, "Pył");
    EXPECT_EQ(set.Zagr[1]->PN, nullptr);
    EXPECT_TRUE(set.Zagr[2]->Nazwa.isNull());
    EXPECT_TRUE(set.Zagr[2]->OwnsName);
}

TEST(ReportRecordsTest, NamesCompareWithCaseAndPolishLettersFolded)
{
    const struct {
        const char* first;
        const char* second;
        int sign;
    } cases[] = {
        {"Kucie", "łom", -1},  {"łom", "Młot", -1},         {"Cięcie", "Ćwiczenia", -1},
        {"Śruba", "sruba", 0}, {"Zbiornik", "Łączenie", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        const auto a = named(c.first);
        const auto b = named(c.second);
        const int result = CompareRDataName(a.get(), b.get());
        // Only the sign of the result matters, so it is reduced to -1, 0 or 1 before the
        // comparison.
        EXPECT_EQ((result > 0) - (result < 0), c.sign);
    }
    const auto a = named("Kucie");
    TRDataRScore noName;
    // A record without a name, or no record at all, counts as equal to anything.
    EXPECT_EQ(CompareRDataName(a.get(), &noName), 0);
    EXPECT_EQ(CompareRDataName(nullptr, a.get()), 0);
}

TEST(ReportRecordsTest, SortKeepsTheOrderOfEqualNames)
{
    TSetOfRData set(0, 0);
    set.AddRScore(named("Śruba", 1));
    set.AddRScore(named("Młot", 2));
    set.AddRScore(named("sruba", 3));
    set.AddRScore(named("Kucie", 4));
    SortRDataByName(set);
    std::vector<int> order;
    for (int i = 0; i < set.Count; ++i)
        order.push_back(set.RScore[std::size_t(i)]->Id_gzagr);
    // Records 1 and 3 have equal names once case and Polish letters are folded, so they must keep
    // their order of insertion behind Kucie and Młot.
    EXPECT_EQ(order, std::vector<int>({4, 2, 1, 3}));
}

TEST(ReportRecordsTest, SortOrdersManyRecordsOfFewNamesAsAStableSortByTheirKeys)
{
    const QString names[] = {"Śruba", "Młot", "sruba", "", QString(), "Łopata", "lopata", "Kucie", "ŚRUBA", "Żuraw"};
    TSetOfRData set(0, 0);
    std::vector<std::pair<SortKey, int>> expected;
    for (int i = 0; i < 200; ++i) {
        // Since 7 and 10 share no factor, each run of ten indexes uses every name once, and i / 10
        // shifts where the run starts: i = 0 takes name 0, i = 1 name 7, i = 10 name 1. Each name
        // thus occurs 20 times.
        const QString& name = names[(i * 7 + i / 10) % 10];
        set.AddRScore(named(name, i));
        expected.emplace_back(polishSortKey(name), i);
    }
    // Comparing the keys alone leaves equal names in insertion order, which is the order the set's
    // own sort must reproduce.
    std::stable_sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    SortRDataByName(set);
    ASSERT_EQ(set.Count, 200);
    for (int i = 0; i < set.Count; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(set.RScore[std::size_t(i)]->Id_gzagr, expected[std::size_t(i)].second);
    }
}

TEST(ReportRecordsTest, SortStopsAtTheFirstEmptySlot)
{
    TSetOfRData set(1, 0);
    for (const char* name : {"Pył", "Hałas", "Upadek"}) {
        auto record = std::make_unique<TRDataPLNorma>();
        record->Nazwa = name;
        set.AddPLNorma(std::move(record));
    }
    // The slot is emptied without lowering Count, so the sort meets a null among the counted
    // records and must leave the record behind it in place.
    set.PLNorma[1].reset();
    SortRDataByName(set);
    EXPECT_EQ(set.PLNorma[0]->Nazwa, "Pył");
    EXPECT_EQ(set.PLNorma[1], nullptr);
    EXPECT_EQ(set.PLNorma[2]->Nazwa, "Upadek");
}
