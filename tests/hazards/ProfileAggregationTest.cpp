/*
 * Runs ProfileAggregation against rows written into real tables and compares what it loads and
 * sums with figures worked out by hand. A test first adds templates, profiles, links and hazards,
 * then loads: a hazard becomes one occurrence in each profile whose link names the same work and
 * place. BuildRData then condenses the occurrences into one record per profile and template, as
 * Risk Score or PN-N-18002 figures depending on the method. The order matters, since the load
 * takes the rows as they stand at that moment, and BuildRData needs loaded occurrences. Later
 * tests cover a failed load, a reset with a reload, absent tables, and the linking of actions and
 * names.
 */
#include "ProfileFixture.h"

#include "data/DorSession.h"
#include "data/NazwaOpis.h"
#include "data/RiskScoreScale.h"
#include "data/RiskStore.h"
#include "data/Zagr.h"
#include "hazards/ProfileAggregation.h"
#include "platform/db/Table.h"
#include "platform/system/Exception.h"
#include "reports/ProfileRisk.h"
#include "reports/Progress.h"
#include "tests/data/StoredRows.h"

#include <cmath>
#include <cstring>
#include <map>
#include <tuple>

namespace {

// Records what BuildRData reports, so that the announced length and the steps really made can be
// compared afterwards.
class CountingProgress : public ProgressReport {
public:
    // The parameter hides the member counter of the same name, so this stores the announced length
    // and leaves the steps counted so far as they are.
    void SetMaximum(int steps) override { maximum = steps; }
    void SetCaption(const QString& text) override { caption = text; }
    void StepProgress() override { ++steps; }
    int maximum = 0;
    int steps = 0;
    QString caption;
};

} // namespace

class ProfileAggregationTest : public ProfileFixture {
protected:
    // The method goes both into the store's options and into the constructor, and the two must
    // agree. The result is loaded but not summed, so a test can look at the occurrences before it
    // calls BuildRData.
    std::unique_ptr<ProfileAggregation> aggregation(int method = 0, double threshold = 70.0)
    {
        store->Options->SetMethod(method);
        auto a = std::make_unique<ProfileAggregation>(Firm, method, threshold, store->CurrentDir);
        a->LoadZagrProf();
        return a;
    }

    // Skips the empty slots, so the list can be shorter than ZagrCount and its indexes are not
    // slot numbers. The pointers are borrowed from the aggregation, so fetch the list again after
    // a reset or a reload.
    std::vector<const TZagrProf*> occurrences(const ProfileAggregation& a)
    {
        std::vector<const TZagrProf*> list;
        for (int i = 0; i < a.ZagrProf->ZagrCount; ++i)
            if (const TZagrProf* o = a.ZagrProf->Occurrence(i))
                list.push_back(o);
        return list;
    }

    // Looks up a Risk Score record by profile, template and group, which keeps the tests
    // independent of the sort order. RData is used unchecked, so BuildRData must have succeeded
    // before. Null means that no such record was made.
    const TRDataRScore* record(const ProfileAggregation& a, int profil, int gzagr, int metoda)
    {
        for (int i = 0; i < a.RData->Count; ++i) {
            const TRDataRScore* r = a.RData->RScore[std::size_t(i)].get();
            if (r->Id_profil == profil && r->Id_gzagr == gzagr && r->Metoda == metoda)
                return r;
        }
        return nullptr;
    }
};

TEST_F(ProfileAggregationTest, InheritedRowWinsOverOwnRowInEitherOrderAndFirstOwnRowStays)
{
    const int t = addTemplate("Hałas");
    const int profil = addProfile("Spawacz");
    addLink(profil, 10, 20, 1, 1);
    addLink(profil, 11, 20, 1, 1);
    addLink(profil, 12, 20, 1, 1);
    // The three works cover the three orders of a repeated key: own then inherited, inherited then
    // own, and own twice. The differing Skutki values show which row survived.
    addHazard({.gzagr = t, .pzp = 10, .mop = 20, .parent = 0, .skutki = 1, .prawdop = 1});
    addHazard({.gzagr = t, .pzp = 10, .mop = 20, .parent = 7, .skutki = 2, .prawdop = 1});
    addHazard({.gzagr = t, .pzp = 11, .mop = 20, .parent = 7, .skutki = 3, .prawdop = 1});
    addHazard({.gzagr = t, .pzp = 11, .mop = 20, .parent = 0, .skutki = 4, .prawdop = 1});
    addHazard({.gzagr = t, .pzp = 12, .mop = 20, .parent = 0, .skutki = 5, .prawdop = 1});
    addHazard({.gzagr = t, .pzp = 12, .mop = 20, .parent = 0, .skutki = 6, .prawdop = 1});
    auto a = aggregation();
    // ZagrCount is the number of rows read, not of occurrences kept: six rows give six slots, of
    // which three end up filled.
    EXPECT_EQ(a->ZagrProf->ZagrCount, 6);
    EXPECT_EQ(a->ZagrProf->Occurrence(1), nullptr); // the overwrite leaves its slot empty
    std::map<int, std::pair<int, bool>> byWork;
    for (const TZagrProf* o : occurrences(*a))
        byWork[o->Id_pzp] = {o->RiskScore->Skutki, o->Inherited};
    EXPECT_EQ(byWork[10], std::make_pair(2, true));
    EXPECT_EQ(byWork[11], std::make_pair(3, true));
    EXPECT_EQ(byWork[12], std::make_pair(5, false));
    // The map above would hide a second occurrence of the same work, so the number of occurrences
    // is compared as well.
    EXPECT_EQ(occurrences(*a).size(), 3u);
}

TEST_F(ProfileAggregationTest, LocalRiskCategoryAndAcceptance)
{
    const int t = addTemplate("Hałas");
    const int profil = addProfile("Spawacz");
    addLink(profil, 10, 20, 0.5, 0.5);
    // The risk is 15 x 3 x 1 = 45, and the extra factor doubles it to 90, which lies in the band
    // from 70 up to 200, category 3.
    addHazard({.gzagr = t, .pzp = 10, .mop = 20, .skutki = 15, .eksp = 3, .prawdop = 1, .extra = 2});
    for (double threshold : {70.0, 90.0}) {
        SCOPED_TRACE(threshold);
        auto a = aggregation(0, threshold);
        const TZagrProfRiskScore& rs = *occurrences(*a).at(0)->RiskScore;
        EXPECT_EQ(rs.R, 90);
        EXPECT_EQ(rs.Category, 3);
        // Eksp holds the product of the two shares of the link, 0.5 x 0.5, and not the hazard's
        // own exposure of 3, which went into R.
        EXPECT_DOUBLE_EQ(rs.Eksp, 0.25);
        // The threshold itself still counts as acceptable: a risk of 90 passes at 90 and fails at
        // 70.
        EXPECT_EQ(rs.Acceptable, threshold >= 90);
        EXPECT_EQ(occurrences(*a).at(0)->Nazwa, "Hałas");
    }
}

// One table of boundary risks through the store's estimate, its level words and the reports'
// reading of a profile: all three put a risk into the same band of the method's scale.
TEST_F(ProfileAggregationTest, BoundaryRisksFallIntoTheSameBandInStoreWordsAndReport)
{
    // Each band is probed just below its upper limit and exactly on the next lower one, which
    // shows that a limit belongs to the higher band: 69.99 is category 2 and 70 is category 3.
    const struct {
        double risk; // S 1 x E risk x P 1; -1 not estimated
        int category;
        const char* level;
    } cases[] = {
        {19.99, 1, "minimalne"}, {20, 2, "małe"},     {69.99, 2, "małe"},     {70, 3, "średnie"},
        {199.99, 3, "średnie"},  {200, 4, "wysokie"}, {399.99, 4, "wysokie"}, {400, 5, "bardzo wysokie"},
        {-1, -1, "-"},
    };
    const int profil = addProfile("Spawacz");
    addLink(profil, 10, 20, 1, 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.risk);
        // A template of its own per risk gives each hazard a different key. With a shared template
        // the rows would collide on work 10 and place 20, and the later own rows would be dropped.
        const int t = addTemplate(QString("Zagrożenie %1").arg(c.risk));
        addHazard({.gzagr = t, .pzp = 10, .mop = 20, .skutki = 1, .ludz = 1, .mat = 1, .eksp = c.risk, .prawdop = 1});

        TZagr zagr;
        zagr.DaneRS = new TRiskScore();
        zagr.DaneRS->Skutki_ludz = 1;
        zagr.DaneRS->Skutki_mat = 1;
        zagr.DaneRS->Ekspozycja = c.risk;
        zagr.DaneRS->Prawdop = 1;
        // Must run before the level words are asked for, because it fills in both the category and
        // WartoscRyzyka, which GetDoruzaText reads.
        store->CalcRiskScore(&zagr, nullptr, 0);
        EXPECT_EQ(zagr.DaneRS->KategoriaRyzyka, c.category) << "stored category";

        QString level, recommendation;
        EXPECT_EQ(store->GetDoruzaText(&zagr.DaneRS->WartoscRyzyka, level, recommendation), c.category);
        EXPECT_EQ(level, QString::fromUtf8(c.level));
        EXPECT_EQ(QString::fromUtf8(RiskScoreScale::bandOf(c.risk).level), level);

        auto a = aggregation();
        const TZagrProf* occurrence = nullptr;
        // Hazards of earlier rounds stay in the table and are loaded again, so the occurrence of
        // this round is picked by its template.
        for (const TZagrProf* o : occurrences(*a))
            occurrence = o->Id_gzagr == t ? o : occurrence;
        ASSERT_NE(occurrence, nullptr);
        EXPECT_EQ(occurrence->RiskScore->Category, c.category) << "the report's category";
        EXPECT_EQ(store->GetDoruzaText(&occurrence->RiskScore->R, level, recommendation), c.category);
    }
}

TEST_F(ProfileAggregationTest, GroupRulesOfTheRiskScoreAggregate)
{
    const int disease = addTemplate("Pył");
    const int accident = addTemplate("Upadek");
    const int other = addTemplate("Pożar");
    const int profil = addProfile("Spawacz");
    // The shares of works 10 and 11 multiply to 0.125 each. Work 12 has a full share but no
    // disease hazard, so it must not enter the disease's ShareSum of 0.25.
    addLink(profil, 10, 20, 0.5, 0.25);
    addLink(profil, 11, 20, 0.5, 0.25);
    addLink(profil, 12, 20, 1, 1);
    addHazard({.gzagr = disease, .pzp = 10, .mop = 20, .skutki = 15, .ludz = 40, .mat = 3, .prawdop = 3, .metoda = 0});
    addHazard({.gzagr = disease, .pzp = 11, .mop = 20, .skutki = 7, .ludz = 15, .mat = 7, .prawdop = 1, .metoda = 0});
    addHazard({.gzagr = accident, .pzp = 10, .mop = 20, .skutki = 40, .prawdop = 1, .metoda = 1});
    addHazard({.gzagr = accident, .pzp = 11, .mop = 20, .skutki = 60, .prawdop = 1, .metoda = 1});
    addHazard({.gzagr = other, .pzp = 10, .mop = 20, .skutki = 15, .prawdop = 2, .metoda = 2});       // R 30
    addHazard({.gzagr = other, .pzp = 11, .mop = 20, .skutki = 15, .prawdop = 4.0 / 3, .metoda = 2}); // R 20
    addHazard({.gzagr = other, .pzp = 12, .mop = 20, .skutki = 40, .eksp = 1, .prawdop = 45.0 / 40, .metoda = 2});
    auto a = aggregation();
    ASSERT_TRUE(a->BuildRData());
    // A second call refuses to build and leaves the records as they are; the count of three that
    // follows shows that nothing was added twice.
    EXPECT_FALSE(a->BuildRData());
    ASSERT_EQ(a->RData->Count, 3);
    const TRDataRScore* d = record(*a, profil, disease, 0);
    ASSERT_NE(d, nullptr);
    EXPECT_DOUBLE_EQ(d->ShareSum, 0.25);
    // For group 0 the products of consequence and probability are summed first, 15 x 3 + 7 x 1 =
    // 52, and then multiplied once by the factor of the summed share: 52 x 6 = 312.
    EXPECT_DOUBLE_EQ(d->Value, (45 + 7) * 6.0); // 25 % of the working time gives the factor 6
    // The two consequence scores are maxima taken separately, so they can come from different
    // hazards: 40 from the first row, 7 from the second.
    EXPECT_EQ(d->Skutki_ludz, 40);
    EXPECT_EQ(d->Skutki_mat, 7);
    EXPECT_EQ(d->PrawdopMin, 1);
    EXPECT_EQ(d->PrawdopMax, 3);
    // Group 1 adds up the risks of its occurrences: 40 + 60.
    EXPECT_DOUBLE_EQ(record(*a, profil, accident, 1)->Value, 100);
    // In group 2, risks with the same consequence score are summed and the greatest sum wins: 30 +
    // 20 = 50 for score 15 beats 45 for score 40. The comparison allows a tolerance because 4/3
    // has no exact binary form.
    EXPECT_NEAR(record(*a, profil, other, 2)->Value, 50, 1e-9);
}

TEST_F(ProfileAggregationTest, UnestimatedOccurrencesGiveNoValueAndLeaveTheEstimatedOnesAlone)
{
    const int profil = addProfile("Spawacz");
    const int second = addProfile("Tokarz");
    // Both profiles link the same works, so each hazard row turns into one occurrence per profile,
    // and the rule is seen to hold for both.
    for (int work = 10; work <= 12; ++work) {
        addLink(profil, work, 20, 1, 1);
        addLink(second, work, 20, 1, 1);
    }
    for (int group = 0; group <= 2; ++group) {
        SCOPED_TRACE(group);
        const int never = addTemplate(QString("Nieoszacowane %1").arg(group));
        const int mixed = addTemplate(QString("Częściowo %1").arg(group));
        addHazard({.gzagr = never,
                   .pzp = 10,
                   .mop = 20,
                   .skutki = -1,
                   .ludz = -1,
                   .mat = -1,
                   .eksp = -1,
                   .prawdop = -1,
                   .metoda = group});
        // Only the exposure is set here. Multiplying the markers would give -1 x 3 x -1 = 3, which
        // looks like a real risk, so an unset factor has to be recognised before any product is
        // formed.
        addHazard({.gzagr = never, .pzp = 11, .mop = 20, .skutki = -1, .eksp = 3, .prawdop = -1, .metoda = group});
        addHazard({.gzagr = mixed, .pzp = 10, .mop = 20, .skutki = -1, .eksp = -1, .prawdop = -1, .metoda = group});
        addHazard({.gzagr = mixed, .pzp = 11, .mop = 20, .skutki = 15, .eksp = 3, .prawdop = 2, .metoda = group});
        auto a = aggregation();
        ASSERT_TRUE(a->BuildRData());
        for (const int p : {profil, second}) {
            const TRDataRScore* none = record(*a, p, never, group);
            ASSERT_NE(none, nullptr);
            EXPECT_EQ(none->Value, -1) << "not a risk of 0";
            EXPECT_FALSE(none->Estimated());
            const TRDataRScore* some = record(*a, p, mixed, group);
            ASSERT_NE(some, nullptr);
            // For group 0 the estimated row gives 15 x 2 = 30, times the factor 10 of a full
            // share. The other groups use the hazard's own exposure instead: 15 x 3 x 2 = 90.
            EXPECT_DOUBLE_EQ(some->Value, group == 0 ? 30 * 10.0 : 90) << "the unset one takes nothing off";
            // The -1 of the unset row must not become the minimum, so both ends of the range come
            // from the one estimated row.
            EXPECT_EQ(some->PrawdopMin, 2);
            EXPECT_EQ(some->PrawdopMax, 2);
        }
        // Empties the company's hazards so that the next group starts with its own four rows. The
        // templates were added under company 0 and stay.
        TQuery clear;
        clear.SetDirectory(store->CurrentDir);
        clear.SQL << "delete from Zagr_1";
        clear.ExecSQL();
    }
}

TEST_F(ProfileAggregationTest, PnKeepsTheWorstOccurrenceAndCountsAll)
{
    store->Options->SetMethod(1);
    const int t = addTemplate("Hałas"); // no limit-value priority: severity preferred
    TIdsPN byLimit;
    byLimit.FlagiMetody = 2;
    TIdsPN bySeverity;
    bySeverity.FlagiMetody = 1;
    TIdsPN severityPreferringLimit = bySeverity;
    severityPreferringLimit.FlagiOdpowiedzi = 0x200;
    // The third estimate meets a kept value of 4 that was found by the limit method. It either
    // ties with it or exceeds it, and keptMethod tells whose estimate must remain: 1 for the
    // third, 2 for the limit one.
    const struct {
        const char* name;
        TIdsPN third;
        double p, s;
        // The expected values match (p + 1) x (s + 1): 1 and 1 give 4, a tie, while 1 and 2 give
        // 6.
        int value;
        int keptMethod;
    } cases[] = {
        {"equal, own priority matches, kept by limit: replaced", bySeverity, 1, 1, 4, 1},
        {"equal, own priority differs: kept", severityPreferringLimit, 1, 1, 4, 2},
        {"greater always replaces", severityPreferringLimit, 1, 2, 6, 1},
    };
    std::vector<int> profiles;
    for (const auto& c : cases) {
        const int profil = addProfile(c.name);
        profiles.push_back(profil);
        // Ten work numbers per profile keep the cases apart. If two profiles shared a work, the
        // hazards of one case would also count in the other.
        const int work = 10 * profil;
        for (int k = 0; k < 3; ++k)
            addLink(profil, work + k, 20, 1, 1);
        addHazard({.gzagr = t, .pzp = work, .mop = 20, .p1 = 0, .s1 = 1, .ids = bySeverity});    // 2
        addHazard({.gzagr = t, .pzp = work + 1, .mop = 20, .p1 = 25, .s1 = 20, .ids = byLimit}); // 4
        addHazard({.gzagr = t, .pzp = work + 2, .mop = 20, .p1 = c.p, .s1 = c.s, .ids = c.third});
    }
    auto a = aggregation(1);
    ASSERT_TRUE(a->BuildRData());
    ASSERT_EQ(a->RData->Count, 3);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        const TRDataPLNorma* r = nullptr;
        // The record is found by its profile, since all three carry the same template name and
        // their order is not part of this rule.
        for (int k = 0; k < a->RData->Count; ++k)
            if (a->RData->PLNorma[std::size_t(k)]->Id_profil == profiles[i])
                r = a->RData->PLNorma[std::size_t(k)].get();
        ASSERT_NE(r, nullptr);
        // All three occurrences are counted although the value comes from a single one.
        EXPECT_EQ(r->Count, 3);
        EXPECT_EQ(r->Value, cases[i].value);
        EXPECT_EQ(r->Metoda, cases[i].keptMethod);
        EXPECT_TRUE(r->PreferSeverity);
        EXPECT_EQ(r->Nazwa, "Hałas");
    }
}

TEST_F(ProfileAggregationTest, RawIdsBytesReachTheHeaderUnchanged)
{
    store->Options->SetMethod(1);
    const int t = addTemplate("Hałas");
    const int profil = addProfile("Spawacz");
    addLink(profil, 10, 20, 1, 1);
    TIdsPN nan;
    nan.IdWsk1 = 1;
    nan.IdWsk2 = 0;
    nan.FlagiMetody = 0xFFF2; // with the answer word: a NaN bit pattern
    nan.FlagiOdpowiedzi = 0xFFFF;
    // Guards the premise: if these words did not form a NaN, the test would pass without proving
    // anything about the raw bytes.
    ASSERT_TRUE(std::isnan(nan.ToDouble()));
    addHazard({.gzagr = t, .pzp = 10, .mop = 20, .p1 = 25, .s1 = 20, .ids = nan});
    auto a = aggregation(1);
    const TPolskaNorma& pn = *occurrences(*a).at(0)->PN;
    // Compared as a header and not as a double, because a NaN never equals itself.
    EXPECT_EQ(pn.IdsPN, nan);
    EXPECT_EQ(pn.Wynik, 3); // a measurement above the limit, one step lower by both answers
}

TEST_F(ProfileAggregationTest, NamesSortWithPolishLettersOnTheirBaseLetters)
{
    const int profil = addProfile("Spawacz");
    addLink(profil, 10, 20, 1, 1);
    // One profile, one pair and one group throughout, so the name alone decides the order.
    for (const char* name : {"Łączenie", "Zbiornik", "Lakier"})
        addHazard({.gzagr = addTemplate(name), .pzp = 10, .mop = 20, .skutki = 1, .prawdop = 1, .metoda = 1});
    addHazard({.gzagr = 999, .pzp = 10, .mop = 20, .skutki = 1, .prawdop = 1, .metoda = 1}); // no template
    auto a = aggregation();
    ASSERT_TRUE(a->BuildRData());
    QStringList names;
    for (int i = 0; i < a->RData->Count; ++i)
        names << a->RData->RScore[std::size_t(i)]->Nazwa;
    // By code point the Ł would come after Z, and as a separate letter after L it would follow
    // Lakier. Hazard 999 has no name in the catalogue and gives no record.
    EXPECT_EQ(names, QStringList({"Łączenie", "Lakier", "Zbiornik"})); // LACZENIE before LAKIER
}

TEST_F(ProfileAggregationTest, CharacteristicsJoinPerPairWithAndWithoutTheOption)
{
    const int t = addTemplate("Hałas");
    const int other = addTemplate("Pył");
    const int profil = addProfile("Spawacz");
    const int second = addProfile("Tokarz");
    addLink(profil, 10, 20, 1, 1);
    addLink(profil, 11, 20, 1, 1);
    addLink(profil, 12, 20, 1, 1);
    addLink(second, 13, 20, 1, 1);
    // Two works share a text and a third differs, so dropping duplicates and keeping them give
    // different results for the same pair.
    addHazard({.gzagr = t, .pzp = 10, .mop = 20, .metoda = 1, .opis = "Hałas maszyn"});
    addHazard({.gzagr = t, .pzp = 11, .mop = 20, .metoda = 1, .opis = "Hałas maszyn"});
    addHazard({.gzagr = t, .pzp = 12, .mop = 20, .metoda = 1, .opis = "Sprężarka"});
    addHazard({.gzagr = other, .pzp = 13, .mop = 20, .metoda = 1, .opis = "Szlifierka"});
    for (bool distinct : {true, false}) {
        SCOPED_TRACE(distinct);
        // Set before the aggregation is created; each round uses a new one, so no text joined
        // under the other setting can remain.
        store->Options->Charakterystyka = distinct;
        auto a = aggregation();
        const auto texts = a->LoadProfilZagrOpis();
        ASSERT_TRUE(texts);
        // The key is the profile and the template together. Texts are separated by a blank line,
        // written as two CR LF pairs, with none after the last.
        EXPECT_EQ(texts->value({profil, t}),
                  distinct ? "Hałas maszyn\r\n\r\nSprężarka" : "Hałas maszyn\r\n\r\nHałas maszyn\r\n\r\nSprężarka");
        EXPECT_EQ(texts->value({second, other}), "Szlifierka");
        ASSERT_TRUE(a->BuildRData());
        EXPECT_EQ(record(*a, second, other, 1)->Opis, "Szlifierka");
    }
}

TEST_F(ProfileAggregationTest, ProgressCountsEverySlotAndSkipsDiscardedOccurrences)
{
    const int t = addTemplate("Hałas");
    const int profil = addProfile("Spawacz");
    addLink(profil, 10, 20, 1, 1);
    addHazard({.gzagr = t, .pzp = 10, .mop = 20, .skutki = 1, .prawdop = 1});
    addHazard({.gzagr = t, .pzp = 10, .mop = 20, .parent = 3, .skutki = 1, .prawdop = 1}); // empty slot
    addHazard({.gzagr = 999, .pzp = 10, .mop = 21, .skutki = 1, .prawdop = 1});            // no name
    addLink(profil, 10, 21, 1, 1);
    auto a = aggregation();
    CountingProgress progress;
    ASSERT_TRUE(a->BuildRData(&progress));
    // Three rows make three slots, the emptied one included, and the announced length is twice
    // that.
    EXPECT_EQ(progress.maximum, 6);
    // Five steps of the announced six: a caller must not wait for the steps to reach the maximum
    // to know that the work is done.
    EXPECT_EQ(progress.steps, 2 + 3);
    EXPECT_EQ(progress.caption, "Trwa przygotowanie danych...");
}

TEST_F(ProfileAggregationTest, FailedLoadLeavesNothingAndTheNextLoadStartsAfresh)
{
    const int t = addTemplate("Hałas");
    const int profil = addProfile("Spawacz");
    addLink(profil, 10, 20, 1, 1);
    addLink(profil, 11, 20, 1, 1);
    addHazard({.gzagr = t, .pzp = 10, .mop = 20, .skutki = 1, .prawdop = 1});
    const int bad = addHazard({.gzagr = t, .pzp = 11, .mop = 20, .skutki = 1, .prawdop = 1});
    // The value is pasted into the SQL as it stands, so a text has to bring its own quotes, while
    // a number goes in bare.
    auto setSkutki = [&](const QString& value) {
        TQuery update;
        update.SetDirectory(store->CurrentDir);
        update.SQL << "update Zagr_1 set Skutki = " + value + " where Id_zagr = " + QString::number(bad);
        update.ExecSQL();
    };
    setSkutki("'x'");
    store->Options->SetMethod(0);
    // Built by hand because the helper loads at once: the exception would leave it before the test
    // had an object to look at.
    ProfileAggregation a(Firm, 0, 70.0, store->CurrentDir);
    EXPECT_THROW(a.LoadZagrProf(), Exception);
    // The other row is valid, so a load that kept what it had read could leave one occurrence
    // here. A failed load must show none, and then there is nothing to build from.
    EXPECT_EQ(a.ZagrProf->ZagrCount, 0);
    EXPECT_FALSE(a.BuildRData());
    setSkutki("3");
    // The same object is used again, which shows that the failure left no state behind that blocks
    // or doubles the next load.
    a.LoadZagrProf();
    EXPECT_EQ(a.ZagrProf->ZagrCount, 2);
    EXPECT_TRUE(a.BuildRData());
}

TEST_F(ProfileAggregationTest, MissingTablesLoadNothing)
{
    // No row has been added, so the company's tables do not exist yet. The constructor already
    // sets both flags, and the load that follows returns without an exception.
    ProfileAggregation a(Firm, 0, 70.0, store->CurrentDir);
    EXPECT_FALSE(a.TablesPresent);
    EXPECT_FALSE(a.BuildAllowed);
    a.LoadZagrProf();
    EXPECT_EQ(a.ZagrProf->ZagrCount, 0);
    EXPECT_FALSE(a.BuildRData());
}

TEST_F(ProfileAggregationTest, ActionsAndNamesAreLinkedAndStayLinkedAfterAReload)
{
    const int t = addTemplate("Hałas");
    const int profil = addProfile("Spawacz");
    int place = 0;
    {
        TMOPSession places(Firm, false);
        place = addPlace(places, 1, "Hala");
    }
    addLink(profil, 10, place, 1, 1);
    const int hazard = addHazard({.gzagr = t, .pzp = 10, .mop = place, .skutki = 1, .prawdop = 1});
    int action = 0;
    {
        TDorSession actions(0, false);
        actions.Table->Append();
        actions.Table->FieldByName("Opis")->SetAsString("Osłony");
        actions.Table->Post();
        action = actions.Table->FieldByName("Id_dor")->AsInteger();
    }
    addActionLink(Firm, hazard, action);
    auto a = aggregation();
    auto* work = new TNazwaOpis;
    work->Id = 10;
    work->Opis = "Spawanie";
    // The name is added after the first load, so the occurrence loaded by then was created without
    // it.
    a->ZagrProf->AddPzpName(work);
    a->LoadDors();
    const TZagrProf* o = occurrences(*a).at(0);
    ASSERT_EQ(o->DorCount, 1);
    EXPECT_EQ(o->Dors[0]->Opis, "Osłony");
    ASSERT_NE(o->Mop, nullptr);
    EXPECT_EQ(o->Mop->Nazwa, "Hala");
    // A repeated call replaces the links and does not append to them; otherwise the count would be
    // 2.
    a->LoadDors();
    EXPECT_EQ(occurrences(*a).at(0)->DorCount, 1);
    ASSERT_TRUE(a->BuildRData());
    // Drops the occurrences, the actions and the built records, but keeps the lists of names, as
    // the place count shows.
    a->ResetZagr();
    EXPECT_EQ(a->ZagrProf->ZagrCount, 0);
    EXPECT_EQ(a->ZagrProf->DorListCount, 0);
    EXPECT_EQ(a->RData, nullptr);
    EXPECT_GT(a->ZagrProf->MopCount, 0);
    // LoadDors is not called again, so the links to work and place checked below have to be made
    // by this load from the kept names.
    a->LoadZagrProf();
    ASSERT_EQ(occurrences(*a).size(), 1u);
    // The reloaded occurrence names its work from the names read before the reset, as the cards print it.
    const TZagrProf* reloaded = occurrences(*a).at(0);
    ASSERT_NE(reloaded->Pzp, nullptr);
    EXPECT_EQ(reloaded->Pzp->Opis, "Spawanie");
    ASSERT_NE(reloaded->Mop, nullptr);
    EXPECT_EQ(reloaded->Mop->Nazwa, "Hala");
}

TEST_F(ProfileAggregationTest, ManyOccurrencesFillTheSlotsAsAWalkWithAMapDoes)
{
    std::vector<int> templates;
    for (const char* name : {"Hałas", "Pył", "Upadek", "Pożar", "Drgania"})
        templates.push_back(addTemplate(name));
    std::vector<int> profiles;
    for (const char* name : {"Spawacz", "Monter", "Magazynier"})
        profiles.push_back(addProfile(name));
    // The profiles link four, five and six works, so a hazard of work 10 occurs in three profiles
    // and one of work 15 in a single profile.
    for (int p = 0; p < 3; ++p)
        for (int pzp = 10; pzp < 10 + 4 + p; ++pzp)
            addLink(profiles[std::size_t(p)], pzp, 20 + pzp % 3, 1, 1);
    // Repeated keys, own and inherited, in every order.
    for (int i = 0; i < 90; ++i)
        addHazard({.gzagr = templates[std::size_t(i * 7 % 5)],
                   .pzp = 10 + i % 6,
                   .mop = 20 + (10 + i % 6) % 3,
                   .parent = i % 4 == 1 ? 1 : 0,
                   .skutki = 1,
                   .prawdop = 1});
    // The rule on the same rows with a map: the first row of a key takes the next slot, a later
    // inherited row overwrites it and leaves its own slot empty, a later own row is dropped.
    std::vector<int> expected;
    {
        TQuery rows;
        rows.SetDirectory(store->CurrentDir);
        rows.SQL << OccurrenceSelect(Firm, OccurrenceColumns());
        rows.Open();
        // One entry per row read; -1 stands for an empty slot and stays wherever nothing is
        // written.
        expected.assign(std::size_t(rows.RecordCount()), -1);
        std::map<std::tuple<int, int, int, int>, int> firstOfKey;
        int used = 0;
        for (rows.First(); !rows.Eof(); rows.Next()) {
            const auto key =
                std::make_tuple(rows.FieldByName("Id_profil")->AsInteger(), rows.FieldByName("Id_gzagr")->AsInteger(),
                                rows.FieldByName("Id_mop")->AsInteger(), rows.FieldByName("Id_pzp")->AsInteger());
            const bool inherited = rows.FieldByName("Id_parent")->AsInteger() >= 1;
            const auto found = firstOfKey.find(key);
            if (found != firstOfKey.end() && !inherited)
                continue;
            const int slot = found != firstOfKey.end() ? found->second : used;
            // Does nothing when the key is already known, so a key keeps the slot of its first row
            // through repeated overwrites.
            firstOfKey.emplace(key, slot);
            expected[std::size_t(slot)] = rows.FieldByName("Id_zagr")->AsInteger();
            // Also counts an overwriting row, and that is what leaves its own slot empty. Dropped
            // own rows skip this line and use no slot.
            ++used;
        }
        ASSERT_GT(used, 40);
    }
    auto a = aggregation();
    ASSERT_EQ(a->ZagrProf->ZagrCount, int(expected.size()));
    for (int i = 0; i < a->ZagrProf->ZagrCount; ++i) {
        SCOPED_TRACE(i);
        const TZagrProf* o = a->ZagrProf->Occurrence(i);
        EXPECT_EQ(o ? o->Id_zagr : -1, expected[std::size_t(i)]);
    }
}

TEST_F(ProfileAggregationTest, EachOccurrenceGetsTheActionsOfItsHazardInLinkOrder)
{
    const int t = addTemplate("Hałas");
    const int u = addTemplate("Pył");
    const int welder = addProfile("Spawacz");
    const int fitter = addProfile("Monter");
    addLink(welder, 10, 20, 1, 1);
    addLink(welder, 11, 20, 1, 1);
    addLink(fitter, 10, 20, 1, 1);
    const int own = addHazard({.gzagr = t, .pzp = 10, .mop = 20, .skutki = 1, .prawdop = 1});
    const int copy = addHazard({.gzagr = t, .pzp = 10, .mop = 20, .parent = own, .skutki = 2, .prawdop = 1});
    const int dust = addHazard({.gzagr = u, .pzp = 10, .mop = 20, .skutki = 3, .prawdop = 1});
    const int other = addHazard({.gzagr = t, .pzp = 11, .mop = 20, .skutki = 4, .prawdop = 1});
    std::map<QString, int> action;
    {
        TDorSession actions(0, false);
        for (const char* text : {"Osłony", "Szkolenie", "Rękawice"}) {
            actions.Table->Append();
            actions.Table->FieldByName("Opis")->SetAsString(text);
            actions.Table->Post();
            action[text] = actions.Table->FieldByName("Id_dor")->AsInteger();
        }
    }
    const int unknown = 999;
    // The links of different hazards are interleaved, and the actions of one hazard do not follow
    // catalogue order, so neither grouping by position nor sorting by action would give the
    // expected lists.
    for (const auto& [hazard, dor] : std::vector<std::pair<int, int>>{{dust, action["Osłony"]},
                                                                      {own, action["Osłony"]},
                                                                      {copy, action["Szkolenie"]},
                                                                      {dust, action["Rękawice"]},
                                                                      {other, unknown},
                                                                      {dust, action["Szkolenie"]},
                                                                      {copy, action["Osłony"]}})
        addActionLink(Firm, hazard, dor);
    auto a = aggregation();
    a->LoadDors();
    // The inherited copy took its own row's occurrence, so the own row's link is not read.
    EXPECT_EQ(a->ZagrProf->DorListCount, 6);
    // Hazard "own" is missing on purpose: an occurrence that still carried it would add a key and
    // fail the comparison. An action id absent from the catalogue still yields an entry, with an
    // empty text.
    const std::map<std::pair<int, int>, QStringList> expected{
        {{welder, copy}, {"Szkolenie", "Osłony"}},
        {{welder, dust}, {"Osłony", "Rękawice", "Szkolenie"}},
        {{welder, other}, {""}},
        {{fitter, copy}, {"Szkolenie", "Osłony"}},
        {{fitter, dust}, {"Osłony", "Rękawice", "Szkolenie"}},
    };
    std::map<std::pair<int, int>, QStringList> linked;
    for (const TZagrProf* o : occurrences(*a)) {
        QStringList texts;
        for (const TDor* dor : o->Dors) {
            // Guards against an entry of a neighbouring hazard slipping into the list where two
            // runs of links meet.
            EXPECT_EQ(dor->Id_zagr, o->Id_zagr);
            texts << dor->Opis;
        }
        EXPECT_EQ(o->DorCount, texts.size());
        linked[{o->Id_profil, o->Id_zagr}] = texts;
    }
    EXPECT_EQ(linked, expected);
    const TZagrProf* unread = nullptr;
    for (const TZagrProf* o : occurrences(*a))
        if (o->Id_zagr == other)
            unread = o;
    ASSERT_NE(unread, nullptr);
    // The id of the unknown action survives even though its text could not be found.
    EXPECT_EQ(unread->Dors.at(0)->Id_dor, unknown);
}

TEST_F(ProfileAggregationTest, SharedProfileFigures)
{
    const SharedProfile p = makeSharedProfile();
    auto a = aggregation();
    ASSERT_TRUE(a->BuildRData());
    // The shares 0.25 and 0.05 are added before the factor is looked up, giving 59 x 6 = 354.
    // Separate factors of 6 and 3 would give 45 x 6 + 14 x 3 = 312. The 14 is 7 x 1 doubled by the
    // extra factor.
    EXPECT_DOUBLE_EQ(record(*a, p.profil, p.disease, 0)->Value, (45 + 14) * 6.0); // 30 %
    EXPECT_DOUBLE_EQ(record(*a, p.profil, p.accident, 1)->Value, 90 + 180);
    // The consequence scores differ, so nothing is summed: 15 x 10 x 3 = 450 wins over 40 x 2 x 1
    // = 80.
    EXPECT_DOUBLE_EQ(record(*a, p.profil, p.other, 2)->Value, 450);
    auto pn = aggregation(1);
    ASSERT_TRUE(pn->BuildRData());
    // Index 0 relies on the records being sorted by name.
    const TRDataPLNorma& hałas = *pn->RData->PLNorma[0]; // Hałas, Pożar, Upadek
    EXPECT_EQ(hałas.Nazwa, "Hałas");
    EXPECT_EQ(hałas.Value, 3);
    EXPECT_EQ(hałas.Metoda, 1); // the later severity estimate took the tie
    EXPECT_EQ(hałas.Count, 2);
}
