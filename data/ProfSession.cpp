/*
 * Keeps job profiles together with what hangs on them: descriptions through the owned Opisy
 * session, and on deletion also works, employees and assessments. The single-profile getters find
 * the row and leave the reading to FastGetNazwaOpis, which the array getter also calls row by row.
 * SetNazwaOpis compares the stored texts with the new ones to decide whether the profile counts as
 * changed, then saves its descriptions under its key. SetFieldZmieniony sets the same mark from
 * outside, as TPzpProfSession does when it adds or updates a link.
 */
#include "data/ProfSession.h"

#include "data/Dzkor.h"
#include "data/NazwaOpis.h"
#include "data/OcenaSession.h"
#include "data/PracownikSession.h"
#include "data/ProfOpisSession.h"
#include "data/PzpProfSession.h"
#include "data/RiskStore.h"
#include "data/SessionRows.h"
#include "platform/system/Exception.h"

#include <QHash>
#include <QSet>

#include <memory>

using SessionRows::locateFromFirst;

namespace {

const QString KeyColumn = QStringLiteral("Id_profil");

} // namespace

TProfSession::TProfSession(int firmId, bool readOnly) : TDBSession(RiskStore->CurrentDir, QString()), FirmId(firmId)
{
    // Opisy stays null when the profile table did not open, which is why later code tests it.
    if (OpenSessionTable(QStringLiteral("Prof_%1.db").arg(firmId), 6, 0, readOnly))
        Opisy = new TProfOpisSession(firmId, readOnly);
}

TProfSession::~TProfSession()
{
    delete Opisy;
}

// A profile missing from the view leaves the action's Tekst as it was; several actions with one
// Id_profil share a single entry in the name table.
void TProfSession::LoadDzkorProfil(TSetOfDzkor* actions)
{
    CheckOpened(QStringLiteral("LoadDzkorProfil"));
    if (!TableActive() || !actions || actions->Count <= 0 || !actions->Items)
        return;
    // Id_profil is the key: one walk for the names asked for, one pass to hand them out.
    QSet<int> wanted;
    for (int i = 0; i < actions->Count; ++i)
        wanted << actions->Items[i].Id_profil;
    TField* key = Table->FieldByName(KeyColumn);
    TField* name = Table->FieldByName(QStringLiteral("Nazwa"));
    QHash<int, QString> names;
    const int n = Table->RecordCount();
    for (int row = 0; row < n; ++row) {
        const int id = key->AsInteger();
        if (wanted.contains(id))
            names.insert(id, SessionRows::cut(name->AsString(), TDzkor::TekstWidth));
        Table->Next();
    }
    for (int i = 0; i < actions->Count; ++i) {
        TDzkor& action = actions->Items[i];
        const auto found = names.constFind(action.Id_profil);
        if (found != names.constEnd())
            action.Tekst = *found;
    }
}

// An unknown profile is an error, but a table without the Zmieniony column is not: the call then
// changes nothing.
void TProfSession::SetFieldZmieniony(int idProfil, bool flag, const QString& note)
{
    const QString op = QStringLiteral("SetFieldZmieniony");
    SessionRows::requireTable(*this, op, QStringLiteral("zapisu"));
    if (!locateFromFirst(Table, KeyColumn, idProfil))
        Fail(op, QStringLiteral("Nie można odszukać pola Id_profil = ") + QString::number(idProfil));
    if (!HasField(QStringLiteral("Zmieniony")))
        return;
    Table->Edit();
    Table->FieldByName(QStringLiteral("Zmieniony"))->SetAsBoolean(flag);
    Table->FieldByName(QStringLiteral("Zmieniony_opis"))->SetAsString(note);
    Table->Post();
}

// Reads the row under the cursor and does not move it, so the caller must have placed it. On a
// closed or empty table the record stays untouched.
void TProfSession::FastGetNazwaOpis(TNazwaOpis& profile)
{
    CheckOpened(QStringLiteral("FastGetNazwaOpis"));
    if (!TableActive() || Table->RecordCount() <= 0)
        return;
    profile.Id = Table->FieldByName(KeyColumn)->AsInteger();
    profile.Nazwa = Table->FieldByName(QStringLiteral("Nazwa"))->AsString();
    if (Opisy && !profile.Opisy)
        profile.Opisy = Opisy->GetAllData(profile.Id);
    bool ok = true;
    profile.Opis = ReadTextGuarded(QStringLiteral("Opis"), ok);
    if (HasField(QStringLiteral("Wymagania"))) {
        // An unreadable value costs only this column: the record gets a question mark, the error
        // is shown and reading goes on.
        try {
            *profile.Wymagania = Table->FieldByName(QStringLiteral("Wymagania"))->AsBytes();
        } catch (const std::exception&) {
            *profile.Wymagania = QByteArrayLiteral("?");
            ShowFieldReadError();
        }
    }
    if (HasField(QStringLiteral("Zmieniony"))) {
        profile.Data = Table->FieldByName(QStringLiteral("Data"))->AsFloat();
        profile.Zmieniony = Table->FieldByName(QStringLiteral("Zmieniony"))->AsBoolean();
        profile.Zmieniony_opis = Table->FieldByName(QStringLiteral("Zmieniony_opis"))->AsString();
    }
}

// Uses profile.Id as the search key. An empty view leaves the record as it is, while a missing id
// in a filled one fails.
void TProfSession::GetNazwaOpis(TNazwaOpis& profile)
{
    const QString op = QStringLiteral("GetNazwaOpis");
    SessionRows::requireKeyAndTable(*this, op, profile.Id, QStringLiteral("odczytu"));
    if (Table->RecordCount() <= 0)
        return;
    SessionRows::locateOrFail(Table, op, KeyColumn, profile.Id);
    FastGetNazwaOpis(profile);
}

// The caller owns the returned record; null means an empty view, not an unknown id, which fails in
// locateOrFail.
TNazwaOpis* TProfSession::GetNazwaOpis(int idProfil)
{
    const QString op = QStringLiteral("GetNazwaOpis");
    SessionRows::requireKeyAndTable(*this, op, idProfil, QStringLiteral("odczytu"));
    if (Table->RecordCount() <= 0)
        return nullptr;
    SessionRows::locateOrFail(Table, op, KeyColumn, idProfil);
    auto profile = std::make_unique<TNazwaOpis>();
    profile->Id = idProfil;
    FastGetNazwaOpis(*profile);
    return profile.release();
}

// When there are no rows the result is null and count is not written, so set it beforehand. The
// records and the array itself are the caller's to free.
TNazwaOpis** TProfSession::GetNazwaOpis(int* count)
{
    const QString op = QStringLiteral("GetNazwaOpis");
    SessionRows::requireTable(*this, op, QStringLiteral("odczytu"));
    const int n = Table->RecordCount();
    if (n < 1)
        return nullptr;
    if (count)
        *count = n;
    // The descriptions of all profiles in one pass rather than a read per profile.
    const bool grouped = Opisy && SessionRows::ready(*Opisy);
    SessionRows::GroupedRows<TProfOpis> descriptions;
    if (grouped)
        descriptions = Opisy->GetAllByProfile();
    auto** all = new TNazwaOpis*[n];
    Table->First();
    for (int i = 0; i < n; ++i) {
        all[i] = new TNazwaOpis();
        all[i]->Id = Table->FieldByName(KeyColumn)->AsInteger();
        // Set before FastGetNazwaOpis, which skips its own filtered read when Opisy is filled: for
        // 200 profiles one pass can replace 200 queries.
        if (grouped)
            all[i]->Opisy = descriptions.take(all[i]->Id);
        FastGetNazwaOpis(*all[i]);
        Table->Next();
    }
    return all;
}

// Only Id -1 appends; any other value must be found or the call fails. An append returns false
// even though the row is marked changed, since only the comparison with a stored row sets the
// result.
bool TProfSession::SetNazwaOpis(TNazwaOpis& profile)
{
    const QString op = QStringLiteral("SetNazwaOpis");
    SessionRows::requireTable(*this, op, QStringLiteral("zapisu"));
    const bool hasWymagania = HasField(QStringLiteral("Wymagania"));
    const bool hasZmieniony = HasField(QStringLiteral("Zmieniony"));
    // A changed profile is marked changed; an unchanged one keeps its mark.
    auto writeColumns = [&](bool changed) {
        Table->FieldByName(QStringLiteral("Nazwa"))->SetAsString(profile.Nazwa);
        WriteTextGuarded(QStringLiteral("Opis"), profile.Opis);
        if (hasWymagania) {
            try {
                Table->FieldByName(QStringLiteral("Wymagania"))->SetAsBytes(*profile.Wymagania);
            } catch (const std::exception&) {
                ShowFieldWriteError();
            }
        }
        if (!hasZmieniony)
            return;
        Table->FieldByName(QStringLiteral("Data"))->SetAsFloat(profile.Data);
        if (changed)
            profile.Zmieniony = true;
        Table->FieldByName(QStringLiteral("Zmieniony"))->SetAsBoolean(profile.Zmieniony);
    };
    bool result = false;
    if (profile.Id == -1) {
        Table->Append();
        writeColumns(true);
        Table->Post();
        // Needed below, where the descriptions are tied to the profile by this key.
        profile.Id = Table->FieldByName(KeyColumn)->AsInteger();
    } else {
        if (!locateFromFirst(Table, KeyColumn, profile.Id))
            Fail(op, QStringLiteral("Nie można odszukać pola o podanej wartości"));
        bool ok = true;
        QString storedOpis = ReadTextGuarded(QStringLiteral("Opis"), ok);
        // A stored text that cannot be read counts as empty, so a non-empty new Opis is then a
        // change.
        if (!ok)
            storedOpis.clear();
        const QString storedNazwa = Table->FieldByName(QStringLiteral("Nazwa"))->AsString();
        const bool changed = storedNazwa != profile.Nazwa || storedOpis != profile.Opis;
        // Equal texts still give true when the record came with its mark set; only Nazwa and Opis
        // are compared.
        result = changed || (hasZmieniony && profile.Zmieniony);
        Table->Edit();
        writeColumns(changed);
        Table->Post();
    }
    if (Opisy && profile.Opisy) {
        SessionRows::setParentKey(profile.Opisy, profile.Id, &TProfOpis::Id_profil);
        Opisy->WriteAllData(profile.Opisy);
    }
    return result;
}

void TProfSession::DeleteProf(int idProfil)
{
    const QString op = QStringLiteral("DeleteProf");
    SessionRows::requireKeyAndTable(*this, op, idProfil, QStringLiteral("usuwania"));
    if (!SessionRows::wholeTableHasRows(Table))
        return;
    SessionRows::locateOrFail(Table, op, KeyColumn, idProfil);
    // Every table the profile reaches must be open before anything goes, so a damaged one
    // stops the deletion instead of leaving employees or assessments without their profile.
    auto links = std::make_unique<TPzpProfSession>(FirmId);
    SessionRows::requireOpened(links.get(), QStringLiteral("DeleteByProf"));
    auto employees = std::make_unique<TPracownikSession>(FirmId);
    SessionRows::requireOpened(employees.get(), QStringLiteral("DeletePracownik"));
    auto assessments = std::make_unique<TOcenaSession>(FirmId);
    SessionRows::requireOpened(assessments.get(), QStringLiteral("DeleteOcenaFromProfil"));
    SessionRows::requireOpened(Opisy, QStringLiteral("TProfOpisSession::DeleteDataByParent"));
    // These check the tables one level further down, which the sessions above reach in their own
    // deletions.
    links->CheckCascade(QStringLiteral("DeleteByProf"));
    employees->CheckCascade(QStringLiteral("DeleteZadania"));
    assessments->CheckCascade(QStringLiteral("TOcenaLabelSession::DeleteOcenaFromParent"));

    links->DeleteByProf(idProfil);
    // The 0 is not used: a profile id above 0 picks every employee of the profile.
    employees->DeletePracownik(idProfil, 0);
    assessments->DeleteOcenaFromProfil(idProfil);
    // Still the row found by locateOrFail, as the deletions above went through sessions of their
    // own.
    Table->Delete();
    Opisy->DeleteDataByParent(idProfil);
}
