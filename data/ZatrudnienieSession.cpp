/*
 * Stores and reads the employment records of one company and takes their yearly figures along.
 * Child, the session on the yearly table, links the two levels and exists only when the
 * constructor is asked for children. A record's own row is written or read first, then its years
 * follow through the RegisterRows helpers, because the years are tied to the record by its key.
 */
#include "data/ZatrudnienieSession.h"

#include "data/RegisterRows.h"
#include "data/RiskStore.h"
#include "data/ZatrudRokSession.h"

namespace {

const QString ClassName = QStringLiteral("TZatrudnienieSession");
const QString KeyColumn = QStringLiteral("Id_Zatr");
const QString ParentColumn = QStringLiteral("Id_Rejestr");

} // namespace

TZatrudnienieSession::TZatrudnienieSession(int firmId, bool withChildren)
    : TDBSession(RiskStore->CurrentDir, QString()), FirmId(firmId)
{
    OpenSessionTable(QStringLiteral("Zatrudnienie_%1.db").arg(firmId), 20, 0, false);
    // Without children Child stays null, and it is passed to the RegisterRows helpers in that
    // state too.
    if (withChildren)
        Child = new TZatrudRokSession(firmId);
}

TZatrudnienieSession::~TZatrudnienieSession()
{
    delete Child;
}

void TZatrudnienieSession::CheckCascade() const
{
    // Without a child session the cascade ends at this table and there is nothing further to
    // check.
    if (Child)
        RegisterRows::checkOpened(*Child, QStringLiteral("TZatrudRokSession"), "DeleteDataByParent");
}

void TZatrudnienieSession::DeleteData(int key)
{
    RegisterRows::deleteRow(*this, ClassName, KeyColumn, key, RegisterRows::childDeleter(Child));
}

void TZatrudnienieSession::DeleteDataByParent(int parentKey)
{
    RegisterRows::deleteByParentWithChild(*this, ClassName, ParentColumn, KeyColumn, parentKey);
}

bool TZatrudnienieSession::WriteData(TZatrudnienie& record)
{
    if (!RegisterRows::startWrite(*this, ClassName, KeyColumn, record.Id_Zatr))
        return false;
    Table->FieldByName(QStringLiteral("Id_Rejestr"))->SetAsInteger(record.Id_Rejestr);
    Table->Post();
    // This must come before the years are written: they store this key in their Id_Zatr, and a new
    // record learns it only after Post.
    record.Id_Zatr = Table->FieldByName(KeyColumn)->AsInteger();
    // The answer is that of the years; the record's own row is already posted by then.
    return RegisterRows::writeChildren(Child, record.Lata, record.Id_Zatr, &TZatrudRok::Id_Zatr);
}

bool TZatrudnienieSession::GetData(TZatrudnienie& record)
{
    if (!RegisterRows::startRead(*this, ClassName, KeyColumn, record.Id_Zatr))
        return false;
    ReadRow(record);
    // ReadRow has already moved the table on, so from here the record, not the current row, tells
    // which years belong to it.
    RegisterRows::readChildren(Child, record, record.Lata);
    return true;
}

void TZatrudnienieSession::ReadRow(TZatrudnienie& record)
{
    record.Id_Zatr = Table->FieldByName(KeyColumn)->AsInteger();
    record.Id_Rejestr = Table->FieldByName(QStringLiteral("Id_Rejestr"))->AsInteger();
    Table->Next();
}

bool TZatrudnienieSession::WriteAllData(TTablica<TZatrudnienie>* records)
{
    return RegisterRows::writeAll(*this, ClassName, records);
}

TTablica<TZatrudnienie>* TZatrudnienieSession::GetAllData(const TRejestr& parent)
{
    return RegisterRows::getAllOfParent<TZatrudnienie>(*this, ClassName, ParentColumn, parent.Id_Rejestr);
}
