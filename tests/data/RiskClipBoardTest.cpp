/*
 * Copies a profile with its works and places out of one company, pastes it into the same or
 * another one, and reads the clipboard and tables back to see what arrived. The helpers post rows
 * through the data sessions, and sourceProfile combines them into one known profile in company 1.
 * Each paste follows a copy on the same clipboard, since it works from the copy held in Profil.
 * Further tests cover the action and hazard lists, the store's own clipboard and a fresh
 * TSetOfMapId entry.
 */
#include "DataFixture.h"

#include "data/Dor.h"
#include "data/MOPPzpProfSession.h"
#include "data/MOPSession.h"
#include "data/MapId.h"
#include "data/NazwaOpis.h"
#include "data/ProfSession.h"
#include "data/PzpProfSession.h"
#include "data/PzpSession.h"
#include "data/RiskClipBoard.h"
#include "data/Zagr.h"

#include <memory>

namespace {

class ClipBoard : public DataFixture {
protected:
    int addWork(int firm, const QString& text)
    {
        TPzpSession works(firm);
        works.Table->Append();
        works.Table->FieldByName("Opis")->SetAsString(text);
        works.Table->Post();
        // Id_pzp is not set above, so it is read after Post, from the row just added.
        return works.Table->FieldByName("Id_pzp")->AsInteger();
    }

    // Poziom is fixed at 1, so parent has to be a root, such as place 1, for level and parent to
    // agree.
    int addPlace(int firm, int parent, const QString& name)
    {
        TMOPSession places(firm, false);
        places.Table->Append();
        places.Table->FieldByName("Id_premop")->SetAsInteger(parent);
        places.Table->FieldByName("Nazwa")->SetAsString(name);
        places.Table->FieldByName("Poziom")->SetAsInteger(1);
        places.Table->Post();
        return places.Table->FieldByName("Id_mop")->AsInteger();
    }

    // The work row is posted first because the rows of its places repeat its generated
    // Id_pzpprofil. An empty places list leaves a work without a place.
    void link(int firm, int profile, int work, const QList<int>& places)
    {
        TPzpProfSession works(firm);
        works.Table->Append();
        works.Table->FieldByName("Id_profil")->SetAsInteger(profile);
        works.Table->FieldByName("Id_pzp")->SetAsInteger(work);
        works.Table->FieldByName("Udz_pzp")->SetAsFloat(0.5);
        works.Table->Post();
        const int id = works.Table->FieldByName("Id_pzpprofil")->AsInteger();
        TMOPPzpProfSession links(firm);
        for (int place : places) {
            links.Table->Append();
            links.Table->FieldByName("Id_pzpprofil")->SetAsInteger(id);
            links.Table->FieldByName("Id_pzp")->SetAsInteger(work);
            links.Table->FieldByName("Id_mop")->SetAsInteger(place);
            links.Table->FieldByName("Id_profil")->SetAsInteger(profile);
            links.Table->FieldByName("Udz_pzp")->SetAsFloat(0.5);
            links.Table->FieldByName("Udz_mop")->SetAsFloat(0.25);
            links.Table->Post();
        }
    }

    // Profile "Spawacz" of company 1: work "Spawanie" at the first root and at a place of its
    // own, work "Cięcie" nowhere.
    int sourceProfile()
    {
        TProfSession profiles(1, false);
        TNazwaOpis profile;
        profile.Nazwa = "Spawacz";
        *profile.Wymagania = QByteArray("{\\rtf1 \\'b3}");
        // profile.Id is not assigned here and is read only after this call, so the profile has to
        // be stored before anything is linked to it.
        profiles.SetNazwaOpis(profile);
        const int welding = addWork(1, "Spawanie");
        const int cutting = addWork(1, "Cięcie");
        const int own = addPlace(1, 1, "Hala");
        // The tests rely on this order to find welding as Works[0] and cutting as Works[1].
        link(1, profile.Id, welding, {1, own});
        link(1, profile.Id, cutting, {});
        return profile.Id;
    }

    int rows(TDBSession&& session) { return session.Table->RecordCount(); }
};

} // namespace

TEST_F(ClipBoard, CopiedProfileCarriesItsWorksAndPlaces)
{
    const int id = sourceProfile();
    TRiskClipBoard clip;
    clip.CopyProfil(id, 1);
    ASSERT_NE(clip.Profil, nullptr);
    EXPECT_EQ(clip.Profil->Nazwa, "Spawacz");
    EXPECT_EQ(clip.Profil->Wymagania, QByteArray("{\\rtf1 \\'b3}"));
    ASSERT_EQ(clip.Profil->WorkCount, 2);
    const TClipBoardPzp& welding = clip.Profil->Works[0];
    EXPECT_EQ(welding.Opis, "Spawanie");
    EXPECT_EQ(welding.Udz_pzp, 0.5);
    ASSERT_EQ(welding.PlaceCount, 2);
    EXPECT_EQ(welding.Places[0].Nazwa, "Teren przedsiębiorstwa");
    EXPECT_EQ(welding.Places[1].Nazwa, "Hala");
    EXPECT_EQ(welding.Places[1].Udz_mop, 0.25);
    EXPECT_EQ(clip.Profil->Works[1].PlaceCount, 0);
}

TEST_F(ClipBoard, PasteIntoTheSameCompanyNeedsANewName)
{
    const int id = sourceProfile();
    TRiskClipBoard clip;
    clip.CopyProfil(id, 1);
    // The name is still taken in company 1, so the paste gives -1 and adds no profile row;
    // renaming the copy in the clipboard is enough to let it through.
    EXPECT_EQ(clip.PasteProfil(1), -1);
    EXPECT_EQ(rows(TProfSession(1, true)), 1);
    clip.Profil->Nazwa = "Spawacz 2";
    const int pasted = clip.PasteProfil(1);
    EXPECT_GT(pasted, id);
    EXPECT_EQ(rows(TPzpSession(1)), 2); // both works matched by their text
}

TEST_F(ClipBoard, PasteMatchesWorksExactlyAndLinksOnlyPlacesThatExist)
{
    const int id = sourceProfile();
    // Only the case differs from "Spawanie", so this must not count as a match: 2 works present
    // plus 1 appended make the 3 counted below.
    addWork(2, "spawanie");
    const int cutting = addWork(2, "Cięcie");
    TRiskClipBoard clip;
    clip.CopyProfil(id, 1);
    const int pasted = clip.PasteProfil(2);
    ASSERT_GT(pasted, 0);
    // The paste writes the new keys back into the clipboard, replacing those of company 1.
    EXPECT_EQ(clip.Profil->Id_profil, pasted);
    EXPECT_EQ(rows(TPzpSession(2)), 3); // "Spawanie" appended beside "spawanie"
    EXPECT_EQ(clip.Profil->Works[1].Id_pzp, cutting);
    TMOPPzpProfSession places(2);
    // Of the two places of "Spawanie" only place 1 exists in company 2, so the link to "Hala" is
    // dropped.
    ASSERT_EQ(places.Table->RecordCount(), 1);
    places.Table->First();
    EXPECT_EQ(places.Table->FieldByName("Id_mop")->AsInteger(), 1);
    EXPECT_EQ(places.Table->FieldByName("Udz_mop")->AsFloat(), 0.25);
    TProfSession profiles(2, true);
    std::unique_ptr<TNazwaOpis> profile(profiles.GetNazwaOpis(pasted));
    EXPECT_EQ(*profile->Wymagania, QByteArray("{\\rtf1 \\'b3}"));
}

TEST_F(ClipBoard, CopyingAMissingProfileEmptiesTheClipboard)
{
    const int id = sourceProfile();
    TRiskClipBoard clip;
    clip.CopyProfil(id, 1);
    // A failed copy does not keep the earlier profile. A paste from an empty clipboard then gives
    // -1, the same result as a name already taken.
    clip.CopyProfil(id + 50, 1);
    EXPECT_EQ(clip.Profil, nullptr);
    clip.CopyProfil(0, 1);
    EXPECT_EQ(clip.PasteProfil(1), -1);
}

TEST_F(ClipBoard, ActionsAndHazardsAreCopiedAsGiven)
{
    TRiskClipBoard clip;
    clip.AddDor(5, "Osłona");
    clip.AddDor(5, "Osłona");
    ASSERT_EQ(clip.Dor->Count, 2);
    EXPECT_EQ(clip.Dor->Get(1)->Opis, "Osłona");
    clip.AddZagr(nullptr);
    EXPECT_EQ(clip.Zagr, nullptr);
    TZagr hazard;
    hazard.Nazwa = "Hałas";
    hazard.SetListaDor(std::vector<int>{1, 2}.data(), 2);
    clip.AddZagr(&hazard);
    // Renaming the original after AddZagr shows that the clipboard holds its own copy.
    hazard.Nazwa = "zmienione";
    ASSERT_EQ(clip.Zagr->Count, 1);
    EXPECT_EQ(clip.Zagr->Get(0)->Nazwa, "Hałas");
    EXPECT_EQ(clip.Zagr->Get(0)->LiczbaDor, 2);
}

TEST_F(ClipBoard, StoreClipboardIsRenewedByADataModeChange)
{
    ASSERT_NE(store->ClipBoard, nullptr);
    // The clipboard is reached through store each time, because a pointer kept across SetDataMode
    // could refer to a replaced one.
    store->ClipBoard->AddDor(1, "A");
    store->SetDataMode(1);
    ASSERT_NE(store->ClipBoard, nullptr);
    EXPECT_EQ(store->ClipBoard->Dor, nullptr);
    store->ClipBoard->AddDor(2, "B");
    ASSERT_NE(store->ClipBoard->Dor, nullptr);
    store->SetDataMode(2);
    ASSERT_NE(store->ClipBoard, nullptr);
    EXPECT_EQ(store->ClipBoard->Dor, nullptr);
}

TEST(MapIdSet, NewEntryHoldsItsPresets)
{
    TSetOfMapId set;
    // Add returns the index of the new entry, which Get accepts.
    EXPECT_EQ(set.Add(), 0);
    const TMapId* entry = set.Get(0);
    EXPECT_EQ(entry->IdImport, -1);
    EXPECT_EQ(entry->IdCurrent, -1);
    EXPECT_EQ(entry->Kind, MapKind::Catalogue);
    EXPECT_TRUE(entry->Nazwa.isEmpty());
}
