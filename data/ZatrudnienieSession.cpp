#include "data/ZatrudnienieSession.h"

#include "data/ZatrudRokSession.h"
#include "data/RegisterRows.h"
#include "data/RiskStore.h"
#include "data/SessionRows.h"

namespace {

const QString ClassName = QStringLiteral("TZatrudnienieSession");
const QString KeyColumn = QStringLiteral("Id_Zatr");
const QString ParentColumn = QStringLiteral("Id_Rejestr");

} // namespace

TZatrudnienieSession::TZatrudnienieSession(int firmId, bool withChildren)
    : TDBSession(RiskStore->CurrentDir, QString())
    , FirmId(firmId)
{
    OpenSessionTable(QStringLiteral("Zatrudnienie_%1.db").arg(firmId), 20, 0, false);
    if (withChildren)
        Child = new TZatrudRokSession(firmId);
}

TZatrudnienieSession::~TZatrudnienieSession()
{
    delete Child;
}

void TZatrudnienieSession::CheckCascade() const
{
    if (Child)
        RegisterRows::checkOpened(*Child, QStringLiteral("TZatrudRokSession"), "DeleteDataByParent");
}

void TZatrudnienieSession::DeleteData(int key)
{
    RegisterRows::checkOpened(*this, ClassName, "DeleteData");
    if (key <= 0)
        return;
    RegisterRows::checkActiveForDelete(*this, ClassName, "DeleteData");
    if (!SessionRows::locateFromFirst(Table, KeyColumn, key))
        return;
    CheckCascade();
    if (Child)
        Child->DeleteDataByParent(key);
    Table->Delete();
}

void TZatrudnienieSession::DeleteDataByParent(int parentKey)
{
    if (Opened && parentKey > 0)
        CheckCascade();
    RegisterRows::deleteByParent(*this, ClassName, ParentColumn, KeyColumn, parentKey,
                                 [this](int key) {
                                     if (Child)
                                         Child->DeleteDataByParent(key);
                                 });
}

bool TZatrudnienieSession::WriteData(TZatrudnienie& record)
{
    RegisterRows::checkOpened(*this, ClassName, "WriteData");
    if (!TableActive())
        return false;
    if (record.Id_Zatr <= 0) {
        Table->Append();
    } else {
        if (!SessionRows::locateFromFirst(Table, KeyColumn, record.Id_Zatr))
            return false;
        Table->Edit();
    }
    Table->FieldByName(QStringLiteral("Id_Rejestr"))->SetAsInteger(record.Id_Rejestr);
    Table->Post();
    record.Id_Zatr = Table->FieldByName(KeyColumn)->AsInteger();
    return RegisterRows::writeChildren(Child, record.Lata, record.Id_Zatr, &TZatrudRok::Id_Zatr);
}

bool TZatrudnienieSession::GetData(TZatrudnienie& record)
{
    RegisterRows::checkOpened(*this, ClassName, "GetData");
    if (!TableActive())
        return false;
    if (record.Id_Zatr > 0 && !SessionRows::locateFromFirst(Table, KeyColumn, record.Id_Zatr))
        return false;
    record.Id_Zatr = Table->FieldByName(KeyColumn)->AsInteger();
    record.Id_Rejestr = Table->FieldByName(QStringLiteral("Id_Rejestr"))->AsInteger();
    Table->Next();
    if (Child) {
        delete record.Lata;
        record.Lata = nullptr;
        record.Lata = Child->GetAllData(record);
    }
    return true;
}

bool TZatrudnienieSession::WriteAllData(TTablica<TZatrudnienie>* records)
{
    return RegisterRows::writeAll(*this, ClassName, records);
}

TTablica<TZatrudnienie>* TZatrudnienieSession::GetAllData(const TRejestr& parent)
{
    RegisterRows::checkOpened(*this, ClassName, "GetAllData");
    if (parent.Id_Rejestr <= 0 || !TableActive())
        return nullptr;
    return RegisterRows::getAllByParent<TZatrudnienie>(*this, ParentColumn, parent.Id_Rejestr);
}
