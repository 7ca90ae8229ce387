/*
 * Loads, writes and deletes the rows of one table through the Table member that the constructor
 * opens. Reading copies the whole table into a new set, while both public write methods go through
 * WriteRemark, which fills one row and hands its key back to the object. That key, Id_Sugest, ties
 * an object to its row in later writes and deletes. All of this moves the same Table cursor, so a
 * write or delete must not run inside the reading loop.
 */
#include "data/SugestSession.h"

#include "data/RiskStore.h"
#include "data/SessionRows.h"
#include "data/UserSugestion.h"

namespace {

const QString KeyColumn = QStringLiteral("Id_Sugest");

} // namespace

TSugestSession::TSugestSession() : TDBSession(RiskStore->CurrentDir, QString())
{
    // 18 is the number under which CreateDB makes the layout whose column names are used below.
    OpenSessionTable(QStringLiteral("Sugest.db"), 18, 0, false);
}

TSetOfUserSugestion* TSugestSession::GetSugestAll()
{
    const int n = Table->RecordCount();
    // The set passes to the caller; nothing here keeps or frees it.
    auto* remarks = new TSetOfUserSugestion(n);
    Table->First();
    for (int i = 0; i < n; ++i) {
        TUserSugestion* remark = remarks->Get(i);
        remark->Id_Sugest = Table->FieldByName(KeyColumn)->AsInteger();
        remark->Date = Table->FieldByName(QStringLiteral("Date"))->AsFloat();
        remark->Date_2 = Table->FieldByName(QStringLiteral("Date_2"))->AsFloat();
        remark->Typ = Table->FieldByName(QStringLiteral("Typ"))->AsInteger();
        remark->Status = Table->FieldByName(QStringLiteral("Status"))->AsInteger();
        remark->Title = Table->FieldByName(QStringLiteral("Title"))->AsString();
        remark->Opis = Table->FieldByName(QStringLiteral("Opis"))->AsString();
        remark->Kat = Table->FieldByName(QStringLiteral("Kat"))->AsString();
        Table->Next();
    }
    return remarks;
}

void TSugestSession::WriteRemark(TUserSugestion& remark)
{
    if (!SessionRows::appendOrEdit(Table, KeyColumn, remark.Id_Sugest))
        return;
    Table->FieldByName(QStringLiteral("Date"))->SetAsFloat(remark.Date);
    Table->FieldByName(QStringLiteral("Date_2"))->SetAsFloat(remark.Date_2);
    Table->FieldByName(QStringLiteral("Typ"))->SetAsInteger(remark.Typ);
    Table->FieldByName(QStringLiteral("Status"))->SetAsInteger(remark.Status);
    Table->FieldByName(QStringLiteral("Title"))->SetAsString(remark.Title);
    Table->FieldByName(QStringLiteral("Opis"))->SetAsString(remark.Opis);
    Table->FieldByName(QStringLiteral("Kat"))->SetAsString(remark.Kat);
    Table->Post();
    // Read back after Post, so a newly appended remark carries its row's key, which DeleteSugest
    // needs.
    remark.Id_Sugest = Table->FieldByName(KeyColumn)->AsInteger();
}

void TSugestSession::WriteSugest(TUserSugestion* remark)
{
    if (remark)
        WriteRemark(*remark);
}

void TSugestSession::WriteSugestAll(TSetOfUserSugestion* remarks)
{
    if (!remarks)
        return;
    for (const auto& remark : remarks->Items) {
        if (remark)
            WriteRemark(*remark);
    }
}

void TSugestSession::DeleteSugest(const TUserSugestion* remark)
{
    // A key of 0 or less stands for a remark that was not stored, so no row is searched.
    if (!remark || remark->Id_Sugest <= 0)
        return;
    if (SessionRows::locateFromFirst(Table, KeyColumn, remark->Id_Sugest))
        Table->Delete();
}
