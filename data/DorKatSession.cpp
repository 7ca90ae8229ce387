#include "data/DorKatSession.h"

#include "data/DorSession.h"
#include "data/KatDor.h"
#include "data/RiskStore.h"
#include "data/SessionRows.h"
#include "platform/system/Exception.h"

#include <memory>

using SessionRows::cancelPending;
using SessionRows::locateFromFirst;

TDorKatSession::TDorKatSession(const QString& directory, const QString& aliasPrefix,
                               const QString& fileName)
    : TDBSession(directory, aliasPrefix)
{
    OpenSessionTable(fileName, 16, 0, false);
}

TDorKatSession::TDorKatSession(bool readOnly)
    : TDorKatSession(0, readOnly)
{
}

TDorKatSession::TDorKatSession(int firmId, bool readOnly)
    : TDBSession(RiskStore->CurrentDir, QString())
    , FirmId(firmId)
{
    OpenSessionTable(QStringLiteral("KatDor_%1.db").arg(firmId), 16, 0, readOnly);
}

bool TDorKatSession::WriteKatDor(TKatDor& category)
{
    CheckOpened(QStringLiteral("WriteKatDor"));
    if (!TableActive())
        return false;
    if (category.Id_katDor <= 0) {
        bool result = true;
        try {
            Table->Append();
            Table->FieldByName(QStringLiteral("Nazwa"))->SetAsString(category.Nazwa);
            Table->Post();
            category.Id_katDor = Table->FieldByName(QStringLiteral("Id_katDor"))->AsInteger();
        } catch (const Exception&) {
            cancelPending(Table);
            result = false;
        }
        Table->Next();
        return result;
    }
    if (!locateFromFirst(Table, QStringLiteral("Id_katDor"), category.Id_katDor))
        return true;
    try {
        Table->Edit();
        Table->FieldByName(QStringLiteral("Nazwa"))->SetAsString(category.Nazwa);
        Table->Post();
    } catch (const Exception&) {
        cancelPending(Table);
        return false;
    }
    return true;
}

bool TDorKatSession::GetKatDor(TKatDor& category)
{
    CheckOpened(QStringLiteral("GetKatDor"));
    if (!TableActive())
        return false;
    const bool currentRow = category.Id_katDor <= 0;
    if (currentRow) {
        category.Id_katDor = Table->FieldByName(QStringLiteral("Id_katDor"))->AsInteger();
    } else if (!locateFromFirst(Table, QStringLiteral("Id_katDor"), category.Id_katDor)) {
        return true;
    }
    bool result = true;
    try {
        category.Nazwa = Table->FieldByName(QStringLiteral("Nazwa"))->AsString();
    } catch (const Exception&) {
        category.Nazwa = QStringLiteral("?");
        result = false;
    }
    if (currentRow)
        Table->Next();
    return result;
}

void TDorKatSession::DeleteKatDor(const TKatDor& category)
{
    const QString op = QStringLiteral("DeleteKatDor");
    CheckOpened(op);
    if (!TableActive() || category.Id_katDor <= 0)
        Fail(op, ReasonTableClosed(QStringLiteral("usuwania")));
    SetFilterOff();
    if (Table->RecordCount() <= 0)
        return;
    const bool onRow = !Table->Eof()
        && Table->FieldByName(QStringLiteral("Id_katDor"))->AsInteger() == category.Id_katDor;
    if (!onRow && !locateFromFirst(Table, QStringLiteral("Id_katDor"), category.Id_katDor))
        Fail(op, ReasonNotFound(QStringLiteral("Id_katDor"), category.Id_katDor));
    std::unique_ptr<TDorSession> actions;
    if (FirmId >= 0) {
        actions = std::make_unique<TDorSession>(FirmId, false);
        SessionRows::requireOpened(actions.get(), QStringLiteral("DeleteByKat"));
    }
    Table->Delete();
    if (actions)
        actions->DeleteByKat(category);
}
