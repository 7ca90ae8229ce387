#include "tests/data/DataFixture.h"

#include "data/MOPPzpProfSession.h"
#include "data/MopPzpProf.h"
#include "data/PzpProf.h"
#include "data/PzpProfSession.h"
#include "data/PzpSession.h"
#include "platform/db/Table.h"
#include "workplaces/ProfileWorks.h"

namespace {

const int Firm = 4;
const int Profile = 2;

class ProfileWorksRead : public DataFixture {
protected:
    int addWork(const QString& name)
    {
        TPzpSession works(Firm);
        works.Table->Append();
        works.Table->FieldByName("Opis")->SetAsString(name);
        works.Table->Post();
        return works.Table->FieldByName("Id_pzp")->AsInteger();
    }

    TPzpProf addShare(int profile, int work, double share)
    {
        TPzpProfSession links(Firm);
        TPzpProf link;
        link.Id_profil = profile;
        link.Id_pzp = work;
        link.Udz_pzp = share;
        links.AddPzpProf(link);
        return link;
    }

    TMopPzpProf addPlace(const TPzpProf& work, int place, double share)
    {
        TMOPPzpProfSession links(Firm);
        TMopPzpProf link;
        link.Id_pzpprofil = work.Id_pzpprofil;
        link.Id_pzp = work.Id_pzp;
        link.Id_mop = place;
        link.Id_profil = work.Id_profil;
        link.Udz_pzp = work.Udz_pzp;
        link.Udz_mop = share;
        links.AddMOPPzpProf(link);
        return link;
    }
};

TEST_F(ProfileWorksRead, ListsTheProfilesWorksWithTheirLinksSharesAndNames)
{
    const int welding = addWork("Spawanie");
    const TPzpProf first = addShare(Profile, welding, 0.25);
    addShare(Profile + 1, welding, 0.5);
    const TPzpProf gone = addShare(Profile, 99, 0.125);

    const QList<ProfileWork> works = profileWorks(Firm, Profile);
    ASSERT_EQ(works.size(), 2);
    EXPECT_EQ(works[0].linkId, first.Id_pzpprofil);
    EXPECT_EQ(works[0].workId, welding);
    EXPECT_DOUBLE_EQ(works[0].share, 0.25);
    EXPECT_EQ(works[0].name, "Spawanie");
    // A link whose work was deleted still lists, under "?".
    EXPECT_EQ(works[1].linkId, gone.Id_pzpprofil);
    EXPECT_EQ(works[1].workId, 99);
    EXPECT_EQ(works[1].name, "?");

    EXPECT_TRUE(profileWorks(Firm, Profile + 5).isEmpty());
}

TEST_F(ProfileWorksRead, ListsThePlacesOfOneProfileWorkOnly)
{
    const int welding = addWork("Spawanie");
    const TPzpProf work = addShare(Profile, welding, 0.5);
    const TPzpProf other = addShare(Profile, addWork("Szlifowanie"), 0.5);
    const TMopPzpProf hall = addPlace(work, 7, 0.75);
    const TMopPzpProf yard = addPlace(work, 8, 0.25);
    addPlace(other, 7, 1.0);

    const QList<PlaceShare> places = workPlaceShares(Firm, work.Id_pzpprofil);
    ASSERT_EQ(places.size(), 2);
    EXPECT_EQ(places[0].linkId, hall.Id_mpprofil);
    EXPECT_EQ(places[0].placeId, 7);
    EXPECT_DOUBLE_EQ(places[0].share, 0.75);
    EXPECT_EQ(places[1].linkId, yard.Id_mpprofil);
    EXPECT_EQ(places[1].placeId, 8);
    EXPECT_DOUBLE_EQ(places[1].share, 0.25);

    EXPECT_TRUE(workPlaceShares(Firm, 999).isEmpty());
}

} // namespace
