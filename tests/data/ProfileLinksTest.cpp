/*
 * Checks the links from a profile to its works and from those to places, in company 3, along with
 * what a change to a link sets off elsewhere. Such changes mark the profile as changed, carry a
 * work's share into its place links, and copy neutral hazards of the place from the catalogue,
 * which is company 0, into the company's hazards. Data is built in a fixed order: profile, work
 * link, then place link, which needs the key of the work link. Neutral hazards have to be in the
 * catalogue before the place is linked, because the linking does the copying. The reading helpers
 * open new sessions, so they see stored rows.
 */
#include "DataFixture.h"
#include "ProfileLinkRows.h"
#include "ThrownText.h"

#include "data/MOPPzpProfSession.h"
#include "data/MopPzpProf.h"
#include "data/NazwaOpis.h"
#include "data/ProfSession.h"
#include "data/PzpProf.h"
#include "data/PzpProfSession.h"
#include "data/Zagr.h"
#include "data/ZagrSession.h"
#include "platform/system/Exception.h"

#include <memory>

namespace {

const int Firm = 3;
const int Work = 7;
const int Place = 12;

class ProfileLinks : public DataFixture {
protected:
    int addProfile(int firm, const QString& name)
    {
        TProfSession profiles(firm, false);
        TNazwaOpis profile;
        profile.Nazwa = name;
        profiles.SetNazwaOpis(profile);
        // A new profile is stored as changed. Clearing the mark lets a test put any later mark
        // down to the link operation it tries out.
        profiles.SetFieldZmieniony(profile.Id, false, QString());
        return profile.Id;
    }

    // Reads through a session opened for this call, so the answer is what was stored, not
    // something held by the session under test.
    QPair<bool, QString> changedMark(int firm, int profile)
    {
        TProfSession profiles(firm, true);
        profiles.Table->First();
        profiles.Table->Locate("Id_profil", profile);
        return {profiles.Table->FieldByName("Zmieniony")->AsBoolean(),
                profiles.Table->FieldByName("Zmieniony_opis")->AsString()};
    }

    TPzpProf addWork(int profile, double share = 0.5, int work = Work)
    {
        return storeProfileWork(Firm, profile, work, share);
    }

    // Needs the link as addWork returned it, since its generated key and its share are copied into
    // the place link.
    TMopPzpProf addPlace(const TPzpProf& work, int place = Place) { return storeWorkPlace(Firm, work, place, 1.0); }

    // A neutral hazard of the company at the place: a copy of a template in the catalogue.
    void addNeutral(int templateId, int group, int place = Place)
    {
        TZagrSession catalogue(0, -1, false);
        TZagr neutral;
        // The key columns change meaning between the two tables. In the catalogue Id_gzagr holds
        // the company and Id_pzp the template; in the company's copy Id_gzagr holds the template
        // and Id_pzp the work. So addNeutral(100, 50) followed by linking work 7 at place 12 gives
        // the company row {100, 7, 12, 50}.
        neutral.Id_gzagr = Firm;
        neutral.Id_pzp = templateId;
        neutral.Id_mop = place;
        neutral.Id_parent = group;
        neutral.Nazwa = "Neutralne " + QString::number(templateId);
        catalogue.AddZagr(neutral);
    }

    // The company's hazards as (template, work, place, parent).
    QList<QList<int>> companyHazards()
    {
        TZagrSession hazards(Firm, -1, true);
        QList<QList<int>> result;
        for (hazards.Table->First(); !hazards.Table->Eof(); hazards.Table->Next()) {
            TTable* t = hazards.Table;
            result.append({t->FieldByName("Id_gzagr")->AsInteger(), t->FieldByName("Id_pzp")->AsInteger(),
                           t->FieldByName("Id_mop")->AsInteger(), t->FieldByName("Id_parent")->AsInteger()});
        }
        return result;
    }

    void addOwnHazard(int templateId)
    {
        TZagrSession hazards(Firm, -1, false);
        TZagr own;
        own.Id_gzagr = templateId;
        own.Id_pzp = Work;
        own.Id_mop = Place;
        // The hazard lies at the same work and place as the inherited copies, but it has no parent
        // and its template is not in the catalogue.
        own.Id_parent = 0;
        hazards.AddZagr(own);
    }

    // Reads the work's share as repeated in the place links, in table order, and not the place's
    // own share in Udz_mop.
    QList<double> placeShares()
    {
        TMOPPzpProfSession links(Firm, true);
        QList<double> result;
        for (links.Table->First(); !links.Table->Eof(); links.Table->Next())
            result.append(links.Table->FieldByName("Udz_pzp")->AsFloat());
        return result;
    }
};

} // namespace

// Company 0 takes the link and gives it a key like any other company, but its profile stays
// unmarked. Both profiles start with the mark cleared, so the difference comes from AddPzpProf.
TEST_F(ProfileLinks, AddingAWorkMarksTheProfileOfACompanyOnly)
{
    const int profile = addProfile(Firm, "Operator");
    addWork(profile);
    EXPECT_EQ(changedMark(Firm, profile), qMakePair(true, QString("Dodano nowy PZP.")));
    const int catalogueProfile = addProfile(0, "Wzorcowy");
    TPzpProfSession catalogue(0);
    TPzpProf link;
    link.Id_profil = catalogueProfile;
    link.Id_pzp = 1;
    catalogue.AddPzpProf(link);
    EXPECT_GT(link.Id_pzpprofil, 0);
    EXPECT_FALSE(changedMark(0, catalogueProfile).first);
}

// The first work has two place links and the second has one, all with a share of 0.5. Changing the
// first to 0.25 must reach its two links and leave the third, although that one belongs to the
// same profile and shares place 1.
TEST_F(ProfileLinks, ChangedWorkShareReachesItsPlaceLinksOnly)
{
    const int profile = addProfile(Firm, "Operator");
    TPzpProf first = addWork(profile, 0.5, Work);
    TPzpProf second = addWork(profile, 0.5, Work + 1);
    addPlace(first, 1);
    addPlace(first, 2);
    addPlace(second, 1);
    first.Udz_pzp = 0.25;
    TPzpProfSession links(Firm);
    links.UpdatePzpProf(first);
    EXPECT_EQ(placeShares(), (QList<double>{0.25, 0.25, 0.5}));
    EXPECT_EQ(changedMark(Firm, profile).second, "Aktualizacja PZP.");
    // The update has to work even when the session's table has been closed; an exception here
    // would fail the test.
    links.Table->Close();
    links.UpdatePzpProf(first);
}

TEST_F(ProfileLinks, DeletingByWorkOrByOneProfile)
{
    const int a = addProfile(Firm, "A");
    const int b = addProfile(Firm, "B");
    addPlace(addWork(a));
    addPlace(addWork(b));
    addPlace(addWork(b, 0.5, Work + 1));
    TPzpProfSession links(Firm);
    // The links start as a-7, b-7 and b-8. Deleting work 7 of b leaves a-7 and b-8, and deleting
    // by work 7 then leaves b-8. The place links must follow at each step.
    links.Delete(b, Work);
    // Taking the session as a temporary makes each call read through a new one, which is closed as
    // soon as the pairs are collected.
    const auto pairs = [](TDBSession&& session) {
        QList<QPair<int, int>> result;
        for (session.Table->First(); !session.Table->Eof(); session.Table->Next())
            result.append({session.Table->FieldByName("Id_profil")->AsInteger(),
                           session.Table->FieldByName("Id_pzp")->AsInteger()});
        return result;
    };
    const QList<QPair<int, int>> afterDelete = {{a, Work}, {b, Work + 1}};
    EXPECT_EQ(pairs(TPzpProfSession(Firm, true)), afterDelete);
    EXPECT_EQ(pairs(TMOPPzpProfSession(Firm, true)), afterDelete);
    links.DeleteByPzp(Work);
    const QList<QPair<int, int>> afterWork = {{b, Work + 1}};
    EXPECT_EQ(pairs(TPzpProfSession(Firm, true)), afterWork);
    EXPECT_EQ(pairs(TMOPPzpProfSession(Firm, true)), afterWork);
    EXPECT_EQ(thrownText([&] { links.DeleteByPzp(0); }), "Błąd DeleteByPzp: Błędne parametry wejściowe");
}

// The place row is written directly, so profile 4 has no work link. On an empty work table
// DeleteByProf does not go on to the place links, and the row stays.
TEST_F(ProfileLinks, DeletingByProfileOnAnEmptyWorkTableLeavesThePlaceLinks)
{
    TMOPPzpProfSession places(Firm);
    places.Table->Append();
    places.Table->FieldByName("Id_profil")->SetAsInteger(4);
    places.Table->Post();
    TPzpProfSession works(Firm);
    works.DeleteByProf(4);
    EXPECT_EQ(placeShares().size(), 1);
}

TEST_F(ProfileLinks, IsProfilLooksAtThePlaceAndKeepsTheCallersFilter)
{
    const int profile = addProfile(Firm, "A");
    addPlace(addWork(profile));
    TMOPPzpProfSession links(Firm);
    // The filter hides the one link there is, so IsProfil must look past it to answer true, and
    // must put it back afterwards.
    links.Table->SetFilter("Id_mop = 999");
    links.Table->SetFiltered(true);
    // A work of -1 matches a link of any work at the place, while a place of 0 matches none.
    EXPECT_TRUE(links.IsProfil(-1, Place));
    EXPECT_TRUE(links.IsProfil(Work, Place));
    EXPECT_FALSE(links.IsProfil(Work + 1, Place));
    EXPECT_FALSE(links.IsProfil(Work, 0));
    EXPECT_EQ(links.Table->Filter(), "Id_mop = 999");
    EXPECT_TRUE(links.Table->Filtered());
}

TEST_F(ProfileLinks, LinkingAPlaceCopiesEveryNeutralHazardOfThePlace)
{
    const int profile = addProfile(Firm, "A");
    addNeutral(100, 50);
    addNeutral(101, 51);
    addNeutral(102, 52);
    // This one belongs to the next place and must not be copied, which leaves three of the four.
    addNeutral(103, 53, Place + 1);
    addPlace(addWork(profile));
    EXPECT_EQ(companyHazards(),
              (QList<QList<int>>{{100, Work, Place, 50}, {101, Work, Place, 51}, {102, Work, Place, 52}}));
    EXPECT_EQ(changedMark(Firm, profile).second, "Dodano nowy MOP do profilu.");
}

TEST_F(ProfileLinks, LinkingAPlaceWithoutNeutralHazardsOnlyLinks)
{
    const int profile = addProfile(Firm, "A");
    const TMopPzpProf link = addPlace(addWork(profile));
    EXPECT_GT(link.Id_mpprofil, 0);
    EXPECT_TRUE(companyHazards().isEmpty());
}

// Before the removal the pair has two hazards: the company's own one and the copy made by linking.
// Once no link of the pair is left the copy goes, and the own hazard stays.
TEST_F(ProfileLinks, RemovingTheLastLinkOfAPairTakesOnlyItsInheritedCopies)
{
    const int profile = addProfile(Firm, "A");
    addNeutral(100, 50);
    addOwnHazard(200);
    addPlace(addWork(profile));
    ASSERT_EQ(companyHazards().size(), 2);
    TMOPPzpProfSession links(Firm);
    links.Delete(Work, Place, profile);
    EXPECT_EQ(companyHazards(), (QList<QList<int>>{{200, Work, Place, 0}}));
}

TEST_F(ProfileLinks, InheritedCopiesStayWhileAnotherProfileLinksThePair)
{
    const int a = addProfile(Firm, "A");
    const int b = addProfile(Firm, "B");
    addNeutral(100, 50);
    addPlace(addWork(a));
    addPlace(addWork(b));
    // Linking the same work and place for a second profile adds no second copy; both profiles rely
    // on this single row, which is why it may go only with the last link.
    ASSERT_EQ(companyHazards().size(), 1);
    TMOPPzpProfSession links(Firm);
    links.Delete(Work, Place, a);
    EXPECT_EQ(companyHazards().size(), 1);
    EXPECT_TRUE(links.IsProfil(Work, Place));
    links.Delete(Work, Place, b);
    EXPECT_TRUE(companyHazards().isEmpty());
}

// The hazard is handed over directly and is not in the catalogue. Works 7 and 8 are both linked to
// the place, so each gets a copy with the same template and parent.
TEST_F(ProfileLinks, NewNeutralHazardReachesEveryLinkedWork)
{
    const int profile = addProfile(Firm, "A");
    addPlace(addWork(profile, 0.5, Work));
    addPlace(addWork(profile, 0.5, Work + 1));
    TZagr neutral;
    neutral.Id_gzagr = Firm;
    neutral.Id_pzp = 100;
    neutral.Id_mop = Place;
    neutral.Id_parent = 60;
    TMOPPzpProfSession links(Firm);
    links.UpdateMOPforMOP(neutral);
    EXPECT_EQ(companyHazards(), (QList<QList<int>>{{100, Work, Place, 60}, {100, Work + 1, Place, 60}}));
    neutral.Id_mop = 0;
    EXPECT_EQ(thrownText([&] { links.UpdateMOPforMOP(neutral); }), "Błąd UpdateMOPforMOP: Błędne parametry wejściowe");
    // No work is linked to place 17, so nothing is added and the two earlier copies remain.
    neutral.Id_mop = Place + 5;
    links.UpdateMOPforMOP(neutral);
    EXPECT_EQ(companyHazards().size(), 2);
}

TEST_F(ProfileLinks, RewritingAPlaceLinkHiddenByTheFilterFails)
{
    const int profile = addProfile(Firm, "A");
    TMopPzpProf link = addPlace(addWork(profile));
    TMOPPzpProfSession links(Firm);
    // Fetching narrows the session's table to one work and place, and the update searches only the
    // rows left visible. With work 8 fetched, the link of work 7 is not found and its key ends up
    // in the message.
    links.FetchProfPzpMOP(Work + 1, Place);
    EXPECT_EQ(thrownText([&] { links.UpdateMOPPzpProf(link); }),
              "Błąd UpdateMOPPzpProf: Rekord nie został odnaleziony Id_mpprofil = "
                  + QString::number(link.Id_mpprofil));
    // Fetching the link's own pair makes the row visible again, so the same call now succeeds.
    links.FetchProfPzpMOP(Work, Place);
    link.Udz_mop = 0.3;
    links.UpdateMOPPzpProf(link);
    links.Table->First();
    EXPECT_EQ(links.Table->FieldByName("Udz_mop")->AsFloat(), 0.3);
}
