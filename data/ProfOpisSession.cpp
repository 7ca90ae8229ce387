/*
 * Reads, writes and deletes the description rows of job profiles. SetFields and ReadFields carry
 * one record to and from the current row, and the rest builds on shared row helpers. Reading one
 * profile narrows the table by a filter; reading all of them goes through the table once and
 * groups the records by Id_profil.
 */
#include "data/ProfOpisSession.h"

#include "data/CatalogueRows.h"
#include "data/RiskStore.h"
#include "data/SessionRows.h"

namespace {

QString profileFilter(int idProfil)
{
    return QStringLiteral("Id_Profil = ") + QString::number(idProfil);
}

} // namespace

TProfOpisSession::TProfOpisSession(int firmId, bool readOnly)
    : TDBSession(RiskStore->CurrentDir, QString()), FirmId(firmId)
{
    OpenSessionTable(QStringLiteral("ProfOpis_%1.db").arg(firmId), 26, 0, readOnly);
}

// Fills columns only: the table must already be in append or edit state, and Id_ProfOpis is left
// out because it is the row's key.
void TProfOpisSession::SetFields(TProfOpis* description)
{
    if (!description)
        return;
    Table->FieldByName(QStringLiteral("Id_profil"))->SetAsInteger(description->Id_profil);
    Table->FieldByName(QStringLiteral("Opis_Lokal"))->SetAsString(description->Opis_Lokal);
    Table->FieldByName(QStringLiteral("Czynnosc_Przed"))->SetAsString(description->Czynnosc_Przed);
    Table->FieldByName(QStringLiteral("Czynnosc_WTrakcie"))->SetAsString(description->Czynnosc_WTrakcie);
    Table->FieldByName(QStringLiteral("Czynnosc_Zakoncz"))->SetAsString(description->Czynnosc_Zakoncz);
}

void TProfOpisSession::ReadFields(TProfOpis* description)
{
    if (!description)
        return;
    description->Id_ProfOpis = Table->FieldByName(QStringLiteral("Id_ProfOpis"))->AsInteger();
    description->Id_profil = Table->FieldByName(QStringLiteral("Id_profil"))->AsInteger();
    description->Opis_Lokal = Table->FieldByName(QStringLiteral("Opis_Lokal"))->AsString();
    description->Czynnosc_Przed = Table->FieldByName(QStringLiteral("Czynnosc_Przed"))->AsString();
    description->Czynnosc_WTrakcie = Table->FieldByName(QStringLiteral("Czynnosc_WTrakcie"))->AsString();
    description->Czynnosc_Zakoncz = Table->FieldByName(QStringLiteral("Czynnosc_Zakoncz"))->AsString();
    // Steps on after each record, so repeated calls walk the table; a loop around this method must
    // not call Next itself.
    Table->Next();
}

bool TProfOpisSession::WriteData(TProfOpis* description)
{
    if (!description)
        return false;
    // The lambda lets the helper put the row's key back into the caller's record.
    CatalogueRows::writeData(this, Table, description, QStringLiteral("Id_ProfOpis"), description->Id_ProfOpis,
                             [description](int id) { description->Id_ProfOpis = id; });
    return true;
}

bool TProfOpisSession::GetData(TProfOpis* description)
{
    if (!description)
        return false;
    CatalogueRows::getData(this, Table, description, QStringLiteral("Id_ProfOpis"), description->Id_ProfOpis);
    return true;
}

bool TProfOpisSession::WriteAllData(TSetOfProfOpis* descriptions)
{
    CatalogueRows::writeAll(this, Table, descriptions);
    return true;
}

TSetOfProfOpis* TProfOpisSession::GetAllData(int idProfil)
{
    // Any earlier filter is dropped before the profile's own is set, and that one is dropped after
    // reading, so later calls do not stay limited to this profile.
    Table->SetFiltered(false);
    SetFilterOn(profileFilter(idProfil));
    TSetOfProfOpis* all = CatalogueRows::getAll<TProfOpis>(this, Table);
    Table->SetFiltered(false);
    return all;
}

SessionRows::GroupedRows<TProfOpis> TProfOpisSession::GetAllByProfile()
{
    return SessionRows::readGrouped(Table, &TProfOpis::Id_profil,
                                    [this](TProfOpis& description) { ReadFields(&description); });
}

void TProfOpisSession::DeleteDataByParent(int idProfil)
{
    CatalogueRows::deleteFiltered(this, QStringLiteral("TProfOpisSession::DeleteDataByParent"),
                                  profileFilter(idProfil));
}
