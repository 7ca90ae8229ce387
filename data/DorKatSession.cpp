/*
 * Reads, writes and deletes the categories of actions in one KatDor table, finding a row by
 * Id_katDor through SessionRows. Deleting a category also reaches into the action table: a
 * TDorSession is opened first, the category row is removed, and the actions that named it are then
 * set to no category.
 */
#include "data/DorKatSession.h"

#include "data/DorSession.h"
#include "data/KatDor.h"
#include "data/RiskStore.h"
#include "data/SessionRows.h"

#include <memory>

TDorKatSession::TDorKatSession(const QString& directory, const QString& aliasPrefix, const QString& fileName)
    : TDBSession(directory, aliasPrefix)
{
    OpenSessionTable(fileName, 16, 0, false);
}

TDorKatSession::TDorKatSession(bool readOnly) : TDorKatSession(0, readOnly)
{
}

TDorKatSession::TDorKatSession(int firmId, bool readOnly) : TDBSession(RiskStore->CurrentDir, QString()), FirmId(firmId)
{
    OpenSessionTable(QStringLiteral("KatDor_%1.db").arg(firmId), 16, 0, readOnly);
}

bool TDorKatSession::WriteKatDor(TKatDor& category)
{
    CheckOpened(QStringLiteral("WriteKatDor"));
    if (!TableActive())
        return false;
    return SessionRows::writeAtKey(Table, QStringLiteral("Id_katDor"), category.Id_katDor,
                                   [&] { Table->FieldByName(QStringLiteral("Nazwa"))->SetAsString(category.Nazwa); });
}

bool TDorKatSession::GetKatDor(TKatDor& category)
{
    CheckOpened(QStringLiteral("GetKatDor"));
    if (!TableActive())
        return false;
    return SessionRows::readAtKey(Table, QStringLiteral("Id_katDor"), category.Id_katDor, [&] {
        category.Id_katDor = Table->FieldByName(QStringLiteral("Id_katDor"))->AsInteger();
        if (SessionRows::succeeds([&] { category.Nazwa = Table->FieldByName(QStringLiteral("Nazwa"))->AsString(); }))
            return true;
        // The id has been read by now; an unreadable name shows as a question mark and the read
        // counts as failed.
        category.Nazwa = QStringLiteral("?");
        return false;
    });
}

void TDorKatSession::DeleteKatDor(const TKatDor& category)
{
    const QString op = QStringLiteral("DeleteKatDor");
    CheckOpened(op);
    if (!TableActive() || category.Id_katDor <= 0)
        Fail(op, ReasonTableClosed(QStringLiteral("usuwania")));
    SetFilterOff();
    // An empty table ends the call quietly, before the search for the row.
    if (Table->RecordCount() <= 0)
        return;
    SessionRows::goToRowOrFail(Table, op, QStringLiteral("Id_katDor"), category.Id_katDor);
    // Opened before the row goes, so that a failure to open the actions leaves the category in
    // place; a negative FirmId skips the actions.
    std::unique_ptr<TDorSession> actions;
    if (FirmId >= 0) {
        actions = std::make_unique<TDorSession>(FirmId, false);
        SessionRows::requireOpened(actions.get(), QStringLiteral("DeleteByKat"));
    }
    Table->Delete();
    if (actions)
        actions->DeleteByKat(category);
}
