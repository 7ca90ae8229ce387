/*
 * Checks how the works of a profile and the places of a profile work are read back. Each test
 * stores its rows through the session and row helpers, then compares what profileWorks and
 * workPlaceShares return with the ids and shares it stored, in storing order. Rows for a second
 * profile or a second work are mixed in, so a read that ignores its filter would return an extra
 * entry and fail the size check.
 */
#include "tests/data/DataFixture.h"
#include "tests/data/ProfileLinkRows.h"

#include "data/NazwaOpis.h"
#include "data/ProfSession.h"
#include "data/PzpSession.h"
#include "platform/db/Table.h"
#include "workplaces/ProfileWorks.h"

namespace {

const int Firm = 4;

class ProfileWorksRead : public DataFixture {
protected:
    void SetUp() override
    {
        DataFixture::SetUp();
        profile = addProfile("Spawacz");
        other = addProfile("Elektryk");
    }

    int addProfile(const QString& name)
    {
        TProfSession profiles(Firm, false);
        TNazwaOpis stored;
        stored.Nazwa = name;
        // The new id is read from the same record afterwards, so the test relies on this call
        // writing it back into stored.
        profiles.SetNazwaOpis(stored);
        return stored.Id;
    }

    int addWork(const QString& name)
    {
        TPzpSession works(Firm);
        works.Table->Append();
        works.Table->FieldByName("Opis")->SetAsString(name);
        works.Table->Post();
        // Read after Post from the row the table still stands on, which has to be the appended
        // one.
        return works.Table->FieldByName("Id_pzp")->AsInteger();
    }

    int profile = 0;
    int other = 0;
};

TEST_F(ProfileWorksRead, ListsTheProfilesWorksWithTheirLinksSharesAndNames)
{
    const int welding = addWork("Spawanie");
    const TPzpProf first = storeProfileWork(Firm, profile, welding, 0.25);
    storeProfileWork(Firm, other, welding, 0.5);
    const int grinding = addWork("Szlifowanie");
    const TPzpProf second = storeProfileWork(Firm, profile, grinding, 0.125);

    const QList<ProfileWork> works = profileWorks(Firm, profile);
    ASSERT_EQ(works.size(), 2);
    EXPECT_EQ(works[0].linkId, first.Id_pzpprofil);
    EXPECT_EQ(works[0].workId, welding);
    EXPECT_DOUBLE_EQ(works[0].share, 0.25);
    EXPECT_EQ(works[0].name, "Spawanie");
    EXPECT_EQ(works[1].linkId, second.Id_pzpprofil);
    EXPECT_EQ(works[1].workId, grinding);
    EXPECT_DOUBLE_EQ(works[1].share, 0.125);
    EXPECT_EQ(works[1].name, "Szlifowanie");

    EXPECT_TRUE(profileWorks(Firm, other + 5).isEmpty());
}

TEST_F(ProfileWorksRead, ListsThePlacesOfOneProfileWorkOnly)
{
    const int welding = addWork("Spawanie");
    const TPzpProf work = storeProfileWork(Firm, profile, welding, 0.5);
    const TPzpProf grinding = storeProfileWork(Firm, profile, addWork("Szlifowanie"), 0.5);
    const TMopPzpProf hall = storeWorkPlace(Firm, work, 7, 0.75);
    const TMopPzpProf yard = storeWorkPlace(Firm, work, 8, 0.25);
    // Place 7 is used again under the other work; it must not turn up in the list for work, which
    // holds exactly two entries.
    storeWorkPlace(Firm, grinding, 7, 1.0);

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
