/*
 * Checks the figures that ProfileSummaryData works out for a job profile from hazards and links
 * stored in the database. A test adds templates, a profile, links and hazards through the fixture,
 * then calls the summary helper, which loads the hazards and builds RData from them. Method 0 is
 * read back from RData->RScore and method 1 from RData->PLNorma. LoadZagrProf has to run before
 * BuildRData, because the build works on the loaded ZagrProf.
 */
#include "tests/hazards/ProfileFixture.h"

#include "platform/system/Exception.h"
#include "registers/ProfileSummaryData.h"

class ProfileSummaryDataTest : public ProfileFixture {
protected:
    // The method goes both into the stored options and into the constructor, so the two agree.
    // BuildRData is expected to succeed only when hazards were loaded; with none it is skipped and
    // RData stays null, so a caller has to check ZagrCount before using RData.
    std::unique_ptr<ProfileSummaryData> summary(int method = 0)
    {
        store->Options->SetMethod(method);
        auto s = std::make_unique<ProfileSummaryData>(Firm, method, store->CurrentDir);
        s->LoadZagrProf();
        if (s->ZagrProf->ZagrCount > 0) {
            EXPECT_TRUE(s->BuildRData());
        }
        return s;
    }

    // A record is identified by profile, template and Metoda together, since one template can have
    // separate records for different groups. The pointer belongs to s.RData and is valid only
    // while the summary lives. Null means no match or no RData.
    const TRDataRScore* record(const ProfileSummaryData& s, int profil, int gzagr, int metoda)
    {
        for (int i = 0; s.RData && i < s.RData->Count; ++i) {
            const TRDataRScore* r = s.RData->RScore[std::size_t(i)].get();
            if (r->Id_profil == profil && r->Id_gzagr == gzagr && r->Metoda == metoda)
                return r;
        }
        return nullptr;
    }
};

TEST_F(ProfileSummaryDataTest, GlobalRiskPerGroup)
{
    const int disease = addTemplate("Pył");
    const int accident = addTemplate("Upadek");
    const int other = addTemplate("Pożar");
    const int extra = addTemplate("Wibracje");
    const int profil = addProfile("Spawacz");
    // The two links used by the group 0 hazards give 0.5 * 0.5 = 0.25 and 0.5 * 0.25 = 0.125,
    // hence the ShareSum of 0.375 below. The links with 1 and 1 serve the hazards of the other
    // groups.
    addLink(profil, 10, 20, 0.5, 0.5);
    addLink(profil, 11, 20, 0.5, 0.25);
    addLink(profil, 12, 20, 1, 1);
    addLink(profil, 13, 20, 1, 1);
    addLink(profil, 14, 20, 1, 1);
    addHazard({.gzagr = disease, .pzp = 10, .mop = 20, .skutki = 40, .prawdop = 3, .metoda = 0});
    addHazard({.gzagr = disease, .pzp = 11, .mop = 20, .skutki = 40, .prawdop = 3, .metoda = 0});
    addHazard({.gzagr = accident, .pzp = 12, .mop = 20, .skutki = 20, .prawdop = 0.6, .metoda = 1}); // 120
    addHazard({.gzagr = accident, .pzp = 13, .mop = 20, .skutki = 10, .prawdop = 0.6, .metoda = 1}); // 60
    addHazard({.gzagr = other, .pzp = 12, .mop = 20, .skutki = 40, .prawdop = 0.3, .metoda = 2});    // 120
    addHazard({.gzagr = other, .pzp = 13, .mop = 20, .skutki = 40, .prawdop = 0.2, .metoda = 2});    // 80
    addHazard({.gzagr = other, .pzp = 14, .mop = 20, .skutki = 15, .prawdop = 2, .metoda = 2});      // 300
    // 15 * 3 * 10 is 450, and the extra factor doubles it to the expected 900.
    addHazard({.gzagr = extra, .pzp = 12, .mop = 20, .skutki = 15, .prawdop = 3, .extra = 1, .metoda = 1});
    addHazard({.gzagr = disease, .pzp = 12, .mop = 20, .skutki = 1, .prawdop = 1, .metoda = 1}); // its own record
    auto s = summary();
    const TRDataRScore* d = record(*s, profil, disease, 0);
    ASSERT_NE(d, nullptr);
    EXPECT_DOUBLE_EQ(d->ShareSum, 0.375);
    // Each hazard brings 40 * 3 = 120. The sum of 240 is multiplied once by 6, giving 1440, rather
    // than each hazard being weighted by its own link.
    EXPECT_DOUBLE_EQ(d->Value, (120 + 120) * 6.0);
    // Group 1 adds its hazards up: 120 + 60 = 180.
    EXPECT_NEAR(record(*s, profil, accident, 1)->Value, 180, 1e-9);
    // Group 2 takes the largest of 120, 80 and 300 and does not add them, which would give 500.
    EXPECT_NEAR(record(*s, profil, other, 2)->Value, 300, 1e-9);
    EXPECT_DOUBLE_EQ(record(*s, profil, extra, 1)->Value, 900);
    EXPECT_DOUBLE_EQ(record(*s, profil, disease, 1)->Value, 10);
    // Nine hazards fall into five pairs of template and Metoda; disease counts twice because it
    // occurs with Metoda 0 and 1.
    EXPECT_EQ(s->RData->Count, 5);
}

TEST_F(ProfileSummaryDataTest, OtherGroupSumsAfterAZeroSumOfAnotherTemplateStillCount)
{
    const int blast = addTemplate("Wybuch");
    const int fire = addTemplate("Pożar");
    const int profil = addProfile("Spawacz");
    addLink(profil, 10, 20, 1, 1);
    addHazard({.gzagr = blast, .pzp = 10, .mop = 20, .skutki = 40, .prawdop = 0, .metoda = 2}); // sum 0
    addHazard({.gzagr = fire, .pzp = 10, .mop = 20, .skutki = 15, .prawdop = 1, .metoda = 2});  // sum 150
    auto s = summary();
    // A probability of 0 is a real value, so the result is 0 and not the -1 that marks a group
    // without an estimate.
    EXPECT_EQ(record(*s, profil, blast, 2)->Value, 0);
    EXPECT_DOUBLE_EQ(record(*s, profil, fire, 2)->Value, 150);
}

TEST_F(ProfileSummaryDataTest, OtherGroupOfUnsetValuesIsNotEstimated)
{
    const int other = addTemplate("Pożar");
    const int profil = addProfile("Spawacz");
    addLink(profil, 10, 20, 1, 1);
    // One hazard lacks skutki and the other lacks prawdop, so neither has a complete product. The
    // group still gets a record, with Value -1.
    addHazard({.gzagr = other, .pzp = 10, .mop = 20, .skutki = -1, .prawdop = 3, .metoda = 2});
    addHazard({.gzagr = other, .pzp = 10, .mop = 21, .skutki = 15, .prawdop = -1, .metoda = 2});
    addLink(profil, 10, 21, 1, 1);
    // The temporary summary lives until the end of the full expression, so the pointer returned by
    // record is still valid when Value is read.
    EXPECT_EQ(record(*summary(), profil, other, 2)->Value, -1);
}

TEST_F(ProfileSummaryDataTest, TemplateMissingFromTheCatalogue)
{
    const int profil = addProfile("Spawacz");
    addLink(profil, 10, 20, 1, 1);
    addHazard({.gzagr = 999, .pzp = 10, .mop = 20, .skutki = 15, .prawdop = 3, .metoda = 1});
    auto s = summary();
    // With method 0 the hazard is loaded but gives no record, since template 999 is not in the
    // catalogue. Method 1 keeps such a hazard and leaves its name null.
    EXPECT_EQ(s->RData->Count, 0);
    s = summary(1);
    ASSERT_EQ(s->RData->Count, 1);
    EXPECT_TRUE(s->RData->PLNorma[0]->Nazwa.isNull());
}

TEST_F(ProfileSummaryDataTest, NoHazardsBuildNothingAndAFailedLoadKeepsNothing)
{
    const int t = addTemplate("Hałas");
    const int profil = addProfile("Spawacz");
    addLink(profil, 10, 20, 1, 1);
    TZagrSession(Firm, -1, false);
    auto empty = summary();
    EXPECT_EQ(empty->ZagrProf->ZagrCount, 0);
    EXPECT_FALSE(empty->BuildRData());
    EXPECT_EQ(empty->RData, nullptr);
    const int id = addHazard({.gzagr = t, .pzp = 10, .mop = 20, .skutki = 15, .prawdop = 3, .metoda = 1});
    TQuery update;
    update.SetDirectory(store->CurrentDir);
    // Text in the Metoda column makes the load fail after a hazard row already exists, so the
    // count of 0 below shows that nothing is kept from a failed load.
    update.SQL << "update Zagr_1 set Metoda = 'x' where Id_zagr = " + QString::number(id);
    update.ExecSQL();
    // Built directly instead of through the helper, so that the exception can be caught around
    // LoadZagrProf alone and ZagrProf inspected afterwards.
    ProfileSummaryData s(Firm, 0, store->CurrentDir);
    EXPECT_THROW(s.LoadZagrProf(), Exception);
    EXPECT_EQ(s.ZagrProf->ZagrCount, 0);
}

TEST_F(ProfileSummaryDataTest, PnMethodWordIsSignExtended)
{
    const int t = addTemplate("Hałas");
    const int profil = addProfile("Spawacz");
    addLink(profil, 10, 20, 1, 1);
    TIdsPN ids;
    ids.FlagiMetody = 0x8001;
    addHazard({.gzagr = t, .pzp = 10, .mop = 20, .p1 = 1, .s1 = 1, .ids = ids});
    auto s = summary(1);
    ASSERT_EQ(s->RData->Count, 1);
    // 0x8001 read as a signed 16-bit word is -32767; without the sign extension it would be 32769.
    EXPECT_EQ(s->RData->PLNorma[0]->Metoda, int(int16_t(0x8001)));
    EXPECT_EQ(s->RData->PLNorma[0]->Value, 4);
}

// The same profile in the estimation's aggregate gives 354, 270 and 450: there the local risk uses
// the hazard's own exposure and group 0 doubles by the extra factor.
TEST_F(ProfileSummaryDataTest, SharedProfileFigures)
{
    const SharedProfile p = makeSharedProfile();
    auto s = summary();
    // 45 + 7 is 52, and 52 * 6 gives 312, against 354 in the aggregate.
    EXPECT_DOUBLE_EQ(record(*s, p.profil, p.disease, 0)->Value, (45 + 7) * 6.0);
    EXPECT_DOUBLE_EQ(record(*s, p.profil, p.accident, 1)->Value, 90 + 90);
    EXPECT_DOUBLE_EQ(record(*s, p.profil, p.other, 2)->Value, 240);
    auto pn = summary(1);
    const TRDataPLNorma& hałas = *pn->RData->PLNorma[0];
    EXPECT_EQ(hałas.Nazwa, "Hałas");
    EXPECT_EQ(hałas.Value, 3);
    EXPECT_EQ(hałas.Metoda, 1);
}
