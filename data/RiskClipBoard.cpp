/*
 * Keeps a profile, a set of TDor and a set of TZagr in memory, apart from the tables. CopyProfil
 * reads a profile with its works and their places from one company's tables, and PasteProfil
 * writes that copy as a new profile into the tables of the company it is given. Keys count only
 * within one company, so the paste finds works by their text and links a place only if the target
 * holds a matching one.
 */
#include "data/RiskClipBoard.h"

#include "data/Dor.h"
#include "data/MOPPzpProfSession.h"
#include "data/MOPSession.h"
#include "data/ProfSession.h"
#include "data/PzpProfSession.h"
#include "data/PzpSession.h"
#include "data/SessionRows.h"
#include "data/Zagr.h"

#include <memory>

namespace {

// The five sessions a profile is copied from or pasted into.
struct ProfileTables {
    // The sessions live as long as this struct, so the Table pointers taken from it must not
    // outlast it. Ask usable before using any of them.
    ProfileTables(int firmId, bool readOnly)
        : profiles(firmId, readOnly),
          works(firmId, readOnly),
          workLinks(firmId, readOnly),
          placeLinks(firmId),
          places(firmId, readOnly)
    {
    }

    bool usable() const
    {
        for (const TDBSession* session :
             std::initializer_list<const TDBSession*>{&profiles, &works, &workLinks, &placeLinks, &places}) {
            if (!SessionRows::ready(*session))
                return false;
        }
        return true;
    }

    TProfSession profiles;
    TPzpSession works;
    TPzpProfSession workLinks;
    TMOPPzpProfSession placeLinks;
    TMOPSession places;
};

// The filter is off while its text changes, and First puts the cursor on the first matching row,
// where the callers start reading.
void setFilter(TTable* table, const QString& text)
{
    table->SetFiltered(false);
    table->SetFilter(text);
    table->SetFiltered(true);
    table->First();
}

bool hasField(TTable* table, const char* name)
{
    return table->FindField(QLatin1String(name)) != nullptr;
}

// A work can belong to several profiles, so the filter needs both keys to pick the places it has
// in this one.
void readPlaces(ProfileTables& tables, TClipBoardPzp& work, int idProfil)
{
    TTable* links = tables.placeLinks.Table;
    setFilter(links,
              SessionRows::equals(QStringLiteral("Id_profil"), idProfil) + QStringLiteral(" and ")
                  + SessionRows::equals(QStringLiteral("Id_pzp"), work.Id_pzp));
    const int m = links->RecordCount();
    if (m <= 0)
        return;
    work.PlaceCount = m;
    work.Places.assign(m, TClipBoardMop());
    TTable* places = tables.places.Table;
    for (TClipBoardMop& place : work.Places) {
        // These two values come from the link, so they are kept even when the place itself is not
        // found; the other fields then stay as in a new TClipBoardMop.
        place.Id_mop = links->FieldByName(QStringLiteral("Id_mop"))->AsInteger();
        place.Udz_mop = links->FieldByName(QStringLiteral("Udz_mop"))->AsFloat();
        if (SessionRows::locateFromFirst(places, QStringLiteral("Id_mop"), place.Id_mop)) {
            place.Poziom = places->FieldByName(QStringLiteral("Poziom"))->AsInteger();
            place.Opis = places->FieldByName(QStringLiteral("Opis"))->AsString();
            place.Nazwa = places->FieldByName(QStringLiteral("Nazwa"))->AsString();
            place.Id_premop = places->FieldByName(QStringLiteral("Id_premop"))->AsInteger();
        }
        links->Next();
    }
}

// The first work of the company with exactly this text, or a new one.
int findOrAppendWork(TTable* works, const QString& text)
{
    works->First();
    for (int row = 0; row < works->RecordCount() && !works->Eof(); ++row) {
        if (works->FieldByName(QStringLiteral("Opis"))->AsString() == text)
            return works->FieldByName(QStringLiteral("Id_pzp"))->AsInteger();
        works->Next();
    }
    works->SetFiltered(false);
    works->Append();
    works->FieldByName(QStringLiteral("Opis"))->SetAsString(text);
    works->Post();
    return works->FieldByName(QStringLiteral("Id_pzp"))->AsInteger();
}

} // namespace

TRiskClipBoard::TRiskClipBoard() = default;

TRiskClipBoard::~TRiskClipBoard()
{
    delete Profil;
    delete Dor;
    delete Zagr;
}

void TRiskClipBoard::AddDor(int idDor, const QString& text)
{
    if (!Dor)
        Dor = new TSetOfDor();
    TDor* action = Dor->Get(Dor->Add());
    action->Id_dor = idDor;
    action->Opis = text;
}

// The object is copied into the set with Assign, so the caller keeps its own; null adds nothing.
void TRiskClipBoard::AddZagr(const TZagr* zagr)
{
    if (!zagr)
        return;
    if (!Zagr)
        Zagr = new TSetOfZagr();
    Zagr->Get(Zagr->Add())->Assign(*zagr);
}

void TRiskClipBoard::ClearProfil()
{
    delete Profil;
    Profil = nullptr;
}

// Numbers below 1 or tables that are not ready leave the earlier copy in place. Once ClearProfil
// has run the old copy is gone, so a profile that is not found leaves the clipboard without one.
void TRiskClipBoard::CopyProfil(int idProfil, int firmId)
{
    if (idProfil < 1 || firmId < 1)
        return;
    ProfileTables tables(firmId, true);
    if (!tables.usable())
        return;
    ClearProfil();
    TTable* profiles = tables.profiles.Table;
    if (!SessionRows::locateFromFirst(profiles, QStringLiteral("Id_profil"), idProfil))
        return;
    Profil = new TClipBoardProfil();
    Profil->Id_profil = profiles->FieldByName(QStringLiteral("Id_profil"))->AsInteger();
    Profil->Nazwa = profiles->FieldByName(QStringLiteral("Nazwa"))->AsString();
    Profil->Opis = profiles->FieldByName(QStringLiteral("Opis"))->AsString();
    // Zmieniony stands for its group: a table that has it is taken to have Data and Zmieniony_opis
    // too.
    if (hasField(profiles, "Zmieniony")) {
        Profil->Data = profiles->FieldByName(QStringLiteral("Data"))->AsFloat();
        Profil->Zmieniony = profiles->FieldByName(QStringLiteral("Zmieniony"))->AsBoolean();
        Profil->Zmieniony_opis = profiles->FieldByName(QStringLiteral("Zmieniony_opis"))->AsString();
    }
    if (hasField(profiles, "Wymagania"))
        Profil->Wymagania = profiles->FieldByName(QStringLiteral("Wymagania"))->AsBytes();

    TTable* links = tables.workLinks.Table;
    setFilter(links, SessionRows::equals(QStringLiteral("Id_profil"), Profil->Id_profil));
    const int n = links->RecordCount();
    if (n <= 0)
        return;
    Profil->WorkCount = n;
    Profil->Works.assign(n, TClipBoardPzp());
    TTable* works = tables.works.Table;
    for (TClipBoardPzp& work : Profil->Works) {
        work.Udz_pzp = links->FieldByName(QStringLiteral("Udz_pzp"))->AsFloat();
        work.Id_pzp = links->FieldByName(QStringLiteral("Id_pzp"))->AsInteger();
        if (SessionRows::locateFromFirst(works, QStringLiteral("Id_pzp"), work.Id_pzp)) {
            work.Opis = works->FieldByName(QStringLiteral("Opis"))->AsString();
            readPlaces(tables, work, Profil->Id_profil);
        }
        // This stays outside the if, so that a work that is not found still uses up its link row
        // and the next element gets the right one.
        links->Next();
    }
}

// Returns the key of the new profile, or -1 with nothing written when the company number is below
// 1, no profile is held, a table is not ready or the name is already taken there.
int TRiskClipBoard::PasteProfil(int firmId)
{
    if (firmId < 1 || !Profil)
        return -1;
    ProfileTables tables(firmId, false);
    if (!tables.usable())
        return -1;
    TTable* profiles = tables.profiles.Table;
    profiles->First();
    if (profiles->Locate(QStringLiteral("Nazwa"), Profil->Nazwa))
        return -1;
    profiles->Append();
    profiles->FieldByName(QStringLiteral("Nazwa"))->SetAsString(Profil->Nazwa);
    profiles->FieldByName(QStringLiteral("Opis"))->SetAsString(Profil->Opis);
    if (hasField(profiles, "Zmieniony")) {
        profiles->FieldByName(QStringLiteral("Data"))->SetAsFloat(Profil->Data);
        profiles->FieldByName(QStringLiteral("Zmieniony"))->SetAsBoolean(Profil->Zmieniony);
        profiles->FieldByName(QStringLiteral("Zmieniony_opis"))->SetAsString(Profil->Zmieniony_opis);
    }
    if (hasField(profiles, "Wymagania"))
        profiles->FieldByName(QStringLiteral("Wymagania"))->SetAsBytes(Profil->Wymagania);
    profiles->Post();
    // The copy takes over the new key here, and the works do the same below. A later paste still
    // works, since it searches by the profile's name, the work texts and the places' own fields,
    // not by these keys.
    Profil->Id_profil = profiles->FieldByName(QStringLiteral("Id_profil"))->AsInteger();

    TTable* links = tables.workLinks.Table;
    TTable* placeLinks = tables.placeLinks.Table;
    TTable* places = tables.places.Table;
    for (int i = 0; i < Profil->WorkCount && i < int(Profil->Works.size()); ++i) {
        TClipBoardPzp& work = Profil->Works[i];
        work.Id_pzp = findOrAppendWork(tables.works.Table, work.Opis);
        links->Append();
        links->FieldByName(QStringLiteral("Udz_pzp"))->SetAsFloat(work.Udz_pzp);
        links->FieldByName(QStringLiteral("Id_pzp"))->SetAsInteger(work.Id_pzp);
        links->FieldByName(QStringLiteral("Id_profil"))->SetAsInteger(Profil->Id_profil);
        links->Post();
        // The place links refer to this row, so its key is read after Post and before the next
        // link is appended.
        const int idPzpProfil = links->FieldByName(QStringLiteral("Id_pzpprofil"))->AsInteger();
        for (int j = 0; j < work.PlaceCount && j < int(work.Places.size()); ++j) {
            const TClipBoardMop& place = work.Places[j];
            places->First();
            // The key alone is not enough, as the same Id_mop can belong to a different place in
            // another company. A place copied with Id_mop 4 and Id_premop 2 is linked only to a
            // row with both numbers and the same Nazwa and Poziom; otherwise it is skipped and the
            // work is pasted without it.
            if (!places->Locate({QStringLiteral("Id_mop"), QStringLiteral("Id_premop"), QStringLiteral("Nazwa"),
                                 QStringLiteral("Poziom")},
                                {place.Id_mop, place.Id_premop, place.Nazwa, place.Poziom}))
                continue;
            placeLinks->Append();
            placeLinks->FieldByName(QStringLiteral("Id_pzpprofil"))->SetAsInteger(idPzpProfil);
            placeLinks->FieldByName(QStringLiteral("Id_pzp"))->SetAsInteger(work.Id_pzp);
            placeLinks->FieldByName(QStringLiteral("Id_mop"))->SetAsInteger(place.Id_mop);
            placeLinks->FieldByName(QStringLiteral("Id_profil"))->SetAsInteger(Profil->Id_profil);
            placeLinks->FieldByName(QStringLiteral("Udz_pzp"))->SetAsFloat(work.Udz_pzp);
            placeLinks->FieldByName(QStringLiteral("Udz_mop"))->SetAsFloat(place.Udz_mop);
            placeLinks->Post();
        }
    }
    return Profil->Id_profil;
}
