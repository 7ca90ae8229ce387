/*
 * Reads, writes and deletes single actions by Id_dor in one action table, and takes a deleted
 * category off the actions that carry it. WriteDor and GetDor hand SetColumns and ReadColumns to
 * SessionRows, which finds the row. DeleteDor ends by removing the action's links through
 * TDorZagrSession, so a deletion touches two tables.
 */
#include "data/DorSession.h"

#include "data/Dor.h"
#include "data/DorZagrSession.h"
#include "data/KatDor.h"
#include "data/RiskStore.h"
#include "data/SessionRows.h"

using SessionRows::locateFromFirst;

TDorSession::TDorSession(int firmId, bool readOnly) : TDBSession(RiskStore->CurrentDir, QString()), FirmId(firmId)
{
    OpenSessionTable(QStringLiteral("Dor_%1.db").arg(firmId), 3, 0, readOnly);
}

TDorSession::TDorSession(const QString& directory, const QString& aliasPrefix, const QString& fileName)
    : TDBSession(directory, aliasPrefix)
{
    OpenSessionTable(fileName, 3, 0, false);
}

TDorSession::TDorSession(bool readOnly) : TDorSession(0, readOnly)
{
}

void TDorSession::SetColumns(const TDor& dor)
{
    Table->FieldByName(QStringLiteral("Opis"))->SetAsString(dor.Opis);
    // Id_katDor and Opis_2 are written only where the table has them, so a table without these
    // columns still takes the rest.
    if (HasField(QStringLiteral("Id_katDor")))
        Table->FieldByName(QStringLiteral("Id_katDor"))->SetAsInteger(dor.Id_katDor);
    if (HasField(QStringLiteral("Opis_2")))
        Table->FieldByName(QStringLiteral("Opis_2"))->SetAsString(dor.Opis_2);
}

void TDorSession::ReadColumns(TDor& dor)
{
    // A column the table lacks leaves the field of dor as the caller had it.
    dor.Opis = Table->FieldByName(QStringLiteral("Opis"))->AsString();
    if (HasField(QStringLiteral("Opis_2")))
        dor.Opis_2 = Table->FieldByName(QStringLiteral("Opis_2"))->AsString();
    if (HasField(QStringLiteral("Id_katDor")))
        dor.Id_katDor = Table->FieldByName(QStringLiteral("Id_katDor"))->AsInteger();
}

bool TDorSession::WriteDor(TDor& dor)
{
    CheckOpened(QStringLiteral("WriteDor"));
    if (!TableActive())
        return false;
    // An action that is no longer in the table is passed over as written.
    return SessionRows::writeAtKey(Table, QStringLiteral("Id_dor"), dor.Id_dor, [&] { SetColumns(dor); });
}

bool TDorSession::GetDor(TDor& dor)
{
    CheckOpened(QStringLiteral("GetDor"));
    if (!TableActive())
        return false;
    return SessionRows::readAtKey(Table, QStringLiteral("Id_dor"), dor.Id_dor, [&] {
        dor.Id_dor = Table->FieldByName(QStringLiteral("Id_dor"))->AsInteger();
        if (SessionRows::succeeds([&] { ReadColumns(dor); }))
            return true;
        // Opis becomes a question mark whichever column failed, even when its own text had been
        // read.
        dor.Opis = QStringLiteral("?");
        return false;
    });
}

void TDorSession::DeleteDor(const TDor& dor)
{
    const QString op = QStringLiteral("DeleteDor");
    CheckOpened(op);
    if (!TableActive() || dor.Id_dor <= 0)
        Fail(op, ReasonTableClosed(QStringLiteral("usuwania")));
    // A filter left on could hide the row from the search below.
    if (Table->Filtered())
        SetFilterOff();
    if (Table->RecordCount() <= 0)
        return;
    SessionRows::goToRowOrFail(Table, op, QStringLiteral("Id_dor"), dor.Id_dor);
    // The link session is opened first: when it cannot be, nothing is deleted.
    std::unique_ptr<TDorZagrSession> links;
    if (FirmId >= 0) {
        links = std::make_unique<TDorZagrSession>(FirmId, false);
        SessionRows::requireOpened(links.get(), QStringLiteral("DeleteByDOR"));
    }
    Table->Delete();
    if (links)
        links->DeleteByDOR(dor);
}

void TDorSession::DeleteByKat(const TKatDor& category)
{
    const QString op = QStringLiteral("DeleteByKat");
    SessionRows::requireKeyAndTable(*this, op, category.Id_katDor, QStringLiteral("usuwania"));
    SetFilterOff();
    Table->First();
    if (Table->RecordCount() <= 0 || !HasField(QStringLiteral("Id_katDor")))
        return;
    // Setting 0 takes the row out of the next search, which starts from the top again. With
    // category 5 and rows 5, 2, 5 two rounds leave 0, 2, 0 and the third finds nothing. An id of 0
    // would match the cleared rows for ever.
    while (locateFromFirst(Table, QStringLiteral("Id_katDor"), category.Id_katDor)) {
        Table->Edit();
        Table->FieldByName(QStringLiteral("Id_katDor"))->SetAsInteger(0);
        Table->Post();
    }
}
