/*
 * Tests what goes along when a place, a work, a profile or a single place link of a company is
 * deleted. SetUp builds the chain through the sessions, and each test then makes one deletion. The
 * outcome is read back as eight row counts from counts() and, for places, as the hazards' place
 * ids from hazardPlaces(). The last two tests make a needed table unopenable and check that the
 * deletion stops with an exception and removes nothing.
 */
#include "DataFixture.h"
#include "StoredRows.h"

#include "data/DorZagrSession.h"
#include "data/DzkorSession.h"
#include "data/MOPPzpProfSession.h"
#include "data/MOPSession.h"
#include "data/MopPzpProf.h"
#include "data/NazwaOpis.h"
#include "data/ProfSession.h"
#include "data/PzpProf.h"
#include "data/PzpProfSession.h"
#include "data/PzpSession.h"
#include "data/Zagr.h"
#include "data/ZagrSession.h"
#include "platform/system/Exception.h"

#include <memory>

namespace {

const int Firm = 1;
const int OtherFirm = 2;

// A company with two places under the first root, one work done at both in one profile, a
// neutral hazard at each place (inherited by the work), an own hazard of the work at each
// place, each hazard with an action link and a corrective action.
class CascadeChain : public DataFixture {
protected:
    // The order matters: the neutral hazards must be in the catalogue before the place links are
    // added, because adding a link is what gives the company its inherited copies.
    void SetUp() override
    {
        DataFixture::SetUp();
        {
            TMOPSession places(Firm, false);
            place = addPlace(places, 1, "Spawalnia");
            kept = addPlace(places, 1, "Lakiernia");
        }
        {
            TPzpSession works(Firm);
            works.Table->Append();
            works.Table->FieldByName("Opis")->SetAsString("Spawanie");
            works.Table->Post();
            work = works.Table->FieldByName("Id_pzp")->AsInteger();
        }
        {
            TProfSession profiles(Firm, false);
            TNazwaOpis record;
            record.Nazwa = "Spawacz";
            profiles.SetNazwaOpis(record);
            profile = record.Id;
        }
        addNeutral(Firm, place, 100, 50);
        addNeutral(Firm, kept, 101, 51);
        // Same place number but another company, so a deletion that matched the catalogue by place
        // alone would wrongly take this row too.
        addNeutral(OtherFirm, place, 102, 52);
        TPzpProf link;
        link.Id_profil = profile;
        link.Id_pzp = work;
        link.Udz_pzp = 1.0;
        // AddPzpProf has to run before the loop, since the place links below take their
        // Id_pzpprofil from this record and nothing here sets it.
        TPzpProfSession(Firm).AddPzpProf(link);
        for (int at : {place, kept}) {
            TMopPzpProf placeLink;
            placeLink.Id_pzpprofil = link.Id_pzpprofil;
            placeLink.Id_pzp = work;
            placeLink.Id_mop = at;
            placeLink.Id_profil = profile;
            placeLink.Udz_pzp = 1.0;
            placeLink.Udz_mop = 0.5;
            TMOPPzpProfSession(Firm).AddMOPPzpProf(placeLink);
            addOwnHazard(at, 200);
        }
    }

    // Gives a hazard one corrective action and one action link, so that a deletion that forgets
    // either dependent table shows up in the counts.
    static void withActionAndLink(TZagr& hazard, int idDor)
    {
        TDzkor action;
        action.OpisDzialania = "Działanie";
        action.Stan = 2;
        hazard.DzialaniaKor.Add(&action);
        hazard.SetListaDor(&idDor, 1);
    }

    // In a catalogue row Id_gzagr carries the company id and Id_parent the neutral group. Firm 0
    // in the session's constructor selects the catalogue table itself.
    void addNeutral(int firm, int at, int templateId, int group)
    {
        TZagrSession catalogue(0, -1, false);
        TZagr neutral;
        neutral.Id_gzagr = firm;
        neutral.Id_pzp = templateId;
        neutral.Id_mop = at;
        neutral.Id_parent = group;
        neutral.Nazwa = "Neutralne";
        withActionAndLink(neutral, 9);
        catalogue.AddZagr(neutral);
    }

    // In a company table Id_gzagr is the template instead, and Id_parent 0 marks the hazard as the
    // work's own rather than a copy from a neutral group.
    void addOwnHazard(int at, int templateId)
    {
        TZagrSession hazards(Firm, -1, false);
        TZagr own;
        own.Id_gzagr = templateId;
        own.Id_pzp = work;
        own.Id_mop = at;
        own.Id_parent = 0;
        withActionAndLink(own, 8);
        hazards.AddZagr(own);
    }

    // Takes a temporary session, which lives until the count has been read. A table that did not
    // open gives -1, so it can't pass for an empty one with 0 rows; the filter is switched off so
    // that hidden rows count as well.
    static int rows(TDBSession&& session)
    {
        if (!session.Opened)
            return -1;
        session.Table->SetFiltered(false);
        return session.Table->RecordCount();
    }

    // Rows of Mop, MopPzpProf, Zagr, DorZagr, Dzkor of the company, then Zagr, DorZagr and
    // Dzkor of the catalogue.
    QList<int> counts()
    {
        return {rows(TMOPSession(Firm, true)),      rows(TMOPPzpProfSession(Firm, true)),
                rows(TZagrSession(Firm, -1, true)), rows(TDorZagrSession(Firm, true)),
                rows(TDzkorSession(Firm, true)),    rows(TZagrSession(0, -1, true)),
                rows(TDorZagrSession(0, true)),     rows(TDzkorSession(0, true))};
    }

    // Places of the company's hazards, in table order.
    QList<int> hazardPlaces(int firm, int ofCompany = 0)
    {
        // A non-zero ofCompany makes sense only with firm 0, where Id_gzagr holds the company id;
        // in a company table the same column holds the template.
        TZagrSession hazards(firm, -1, true);
        QList<int> result;
        for (hazards.Table->First(); !hazards.Table->Eof(); hazards.Table->Next()) {
            if (ofCompany && hazards.Table->FieldByName("Id_gzagr")->AsInteger() != ofCompany)
                continue;
            result.append(hazards.Table->FieldByName("Id_mop")->AsInteger());
        }
        return result;
    }

    int place = 0;
    int kept = 0;
    int work = 0;
    int profile = 0;
};

} // namespace

TEST_F(CascadeChain, FixtureHoldsTheWholeChain)
{
    // 4 places; 2 place links; per place 1 inherited copy and 1 own hazard, each with a link,
    // the own one with an action (copies take no actions); 3 neutral hazards in the catalogue,
    // each with a link and an action.
    EXPECT_EQ(counts(), (QList<int>{4, 2, 4, 4, 2, 3, 3, 3}));
    // SetUp finishes one place before the next, copy first and own hazard second, which gives the
    // pairs their order.
    EXPECT_EQ(hazardPlaces(Firm), (QList<int>{place, place, kept, kept}));
}

TEST_F(CascadeChain, DeletingAPlaceTakesEverythingThatHangsOnIt)
{
    TMOPSession places(Firm, false);
    places.DeleteMOP(place);
    // Compared with the full chain, one place and one place link go, and the company loses two
    // hazards with two links and one action. The catalogue drops from 3 to 2 in all three tables,
    // because only this company's neutral hazard at the place goes.
    EXPECT_EQ(counts(), (QList<int>{3, 1, 2, 2, 1, 2, 2, 2}));
    EXPECT_EQ(hazardPlaces(Firm), (QList<int>{kept, kept}));
    EXPECT_EQ(hazardPlaces(0, Firm), QList<int>{kept});
    EXPECT_EQ(hazardPlaces(0, OtherFirm), QList<int>{place});
}

// The child keeps its Id_premop even though that place no longer exists, so a deletion neither
// cascades down the tree nor moves children to another parent.
TEST_F(CascadeChain, DeletingAPlaceLeavesItsChildPlaces)
{
    TMOPSession places(Firm, false);
    places.Table->Append();
    places.Table->FieldByName("Id_premop")->SetAsInteger(place);
    places.Table->FieldByName("Nazwa")->SetAsString("Stanowisko");
    places.Table->FieldByName("Poziom")->SetAsInteger(2);
    places.Table->Post();
    const int child = places.Table->FieldByName("Id_mop")->AsInteger();
    places.DeleteMOP(place);
    places.Table->First();
    // Must be an ASSERT: the next check reads the row the cursor stands on, which means nothing if
    // the child was not found.
    ASSERT_TRUE(places.Table->Locate("Id_mop", child));
    EXPECT_EQ(places.Table->FieldByName("Id_premop")->AsInteger(), place);
}

TEST_F(CascadeChain, DeletingTheWorkTakesItsLinksAndHazards)
{
    TPzpSession works(Firm);
    works.DeletePzp(work);
    // The neutral hazards belong to places rather than to the work, so the catalogue stays at 3,
    // 3, 3 while the company's hazards, inherited copies included, all go.
    EXPECT_EQ(counts(), (QList<int>{4, 0, 0, 0, 0, 3, 3, 3}));
    EXPECT_EQ(rows(TPzpProfSession(Firm, true)), 0);
}

TEST_F(CascadeChain, DeletingTheProfileLeavesThePairsHazards)
{
    TProfSession profiles(Firm, false);
    profiles.DeleteProf(profile);
    // Only the place links fall to 0; hazards hang on the pair of work and place, which exists
    // without the profile.
    EXPECT_EQ(counts(), (QList<int>{4, 0, 4, 4, 2, 3, 3, 3}));
}

TEST_F(CascadeChain, UnlinkingAPlaceTakesItsInheritedCopyWithItsLink)
{
    TMOPPzpProfSession links(Firm);
    links.Delete(work, place, profile);
    // One hazard and one link go, but the actions stay at 2: the removed copy had no action, and
    // the own hazard at the place remains with its own.
    EXPECT_EQ(counts(), (QList<int>{4, 1, 3, 3, 2, 3, 3, 3}));
}

TEST_F(CascadeChain, AnUnreadableHazardTableStopsThePlaceDeletionBeforeAnythingGoes)
{
    // Each of these tables is needed for the deletion, so losing any one of them has to stop it
    // with the same message.
    const QList<QPair<QString, QString>> cases = {
        {"Zagr_1.db", "Błąd DeleteByMOP: Baza jest uszkodzona nie można wykonać operacji"},
        {"MopPzpProf_1.db", "Błąd DeleteByMOP: Baza jest uszkodzona nie można wykonać operacji"},
        {"Zagr_0.db", "Błąd DeleteByMOP: Baza jest uszkodzona nie można wykonać operacji"},
    };
    const QList<int> before = counts();
    for (const auto& [file, text] : cases) {
        SCOPED_TRACE(file.toStdString());
        const QString path = dataFile(file);
        ASSERT_TRUE(QFile::rename(path, path + ".aside"));
        // A folder under the table's name keeps the session from opening the table and also from
        // creating a fresh one in its place.
        QDir().mkpath(path);
        {
            TMOPSession places(Firm, false);
            try {
                places.DeleteMOP(place);
                ADD_FAILURE() << "no failure reported";
            } catch (const Exception& e) {
                EXPECT_EQ(e.Message(), text);
            }
        }
        QDir().rmdir(path);
        ASSERT_TRUE(QFile::rename(path + ".aside", path));
        // Counted only after the real file is back, as counts() would otherwise report -1 for it.
        // Equal counts also mean that the next case starts from the full chain.
        EXPECT_EQ(counts(), before);
    }
}

TEST_F(CascadeChain, AnUnreadableLinkTableStopsTheWorkDeletion)
{
    const QString path = dataFile("MopPzpProf_1.db");
    ASSERT_TRUE(QFile::rename(path, path + ".aside"));
    QDir().mkpath(path);
    {
        TPzpSession works(Firm);
        try {
            works.DeletePzp(work);
            ADD_FAILURE() << "no failure reported";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), "Błąd DeleteByPzp: Baza jest uszkodzona nie można wykonać operacji");
        }
        // The failure comes before the work's own row is deleted, so it is still there, as is its
        // profile link checked below.
        EXPECT_EQ(works.Table->RecordCount(), 1);
    }
    QDir().rmdir(path);
    ASSERT_TRUE(QFile::rename(path + ".aside", path));
    EXPECT_EQ(rows(TPzpProfSession(Firm, true)), 1);
}
