#include "data/KartaSession.h"

#include "data/PomiarSession.h"
#include "data/RegisterRows.h"
#include "data/RiskStore.h"
#include "data/SessionRows.h"

namespace {

const QString ClassName = QStringLiteral("TKartaSession");
const QString KeyColumn = QStringLiteral("Id_Karta");
const QString ParentColumn = QStringLiteral("Id_Rejestr");

} // namespace

TKartaSession::TKartaSession(int firmId, bool withChildren)
    : TDBSession(RiskStore->CurrentDir, QString())
    , FirmId(firmId)
{
    OpenSessionTable(QStringLiteral("Karta_%1.db").arg(firmId), 22, 0, false);
    if (withChildren)
        Child = new TPomiarSession(firmId);
}

TKartaSession::~TKartaSession()
{
    delete Child;
}

void TKartaSession::CheckCascade() const
{
    if (Child)
        RegisterRows::checkOpened(*Child, QStringLiteral("TPomiarSession"), "DeleteDataByParent");
}

void TKartaSession::DeleteData(int key)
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

void TKartaSession::DeleteDataByParent(int parentKey)
{
    if (Opened && parentKey > 0)
        CheckCascade();
    RegisterRows::deleteByParent(*this, ClassName, ParentColumn, KeyColumn, parentKey,
                                 [this](int key) {
                                     if (Child)
                                         Child->DeleteDataByParent(key);
                                 });
}

bool TKartaSession::WriteData(TKarta& record)
{
    RegisterRows::checkOpened(*this, ClassName, "WriteData");
    if (!TableActive())
        return false;
    if (record.Id_Karta <= 0) {
        Table->Append();
    } else {
        if (!SessionRows::locateFromFirst(Table, KeyColumn, record.Id_Karta))
            return false;
        Table->Edit();
    }
    Table->FieldByName(QStringLiteral("Id_Rejestr"))->SetAsInteger(record.Id_Rejestr);
    Table->FieldByName(QStringLiteral("KartaTyp"))->SetAsInteger(record.KartaTyp);
    Table->FieldByName(QStringLiteral("Kod"))->SetAsString(record.Kod);
    Table->Post();
    record.Id_Karta = Table->FieldByName(KeyColumn)->AsInteger();
    return RegisterRows::writeChildren(Child, record.Pomiary, record.Id_Karta, &TPomiar::Id_Karta);
}

bool TKartaSession::GetData(TKarta& record)
{
    RegisterRows::checkOpened(*this, ClassName, "GetData");
    if (!TableActive())
        return false;
    if (record.Id_Karta > 0 && !SessionRows::locateFromFirst(Table, KeyColumn, record.Id_Karta))
        return false;
    record.Id_Karta = Table->FieldByName(KeyColumn)->AsInteger();
    record.Id_Rejestr = Table->FieldByName(QStringLiteral("Id_Rejestr"))->AsInteger();
    record.KartaTyp = Table->FieldByName(QStringLiteral("KartaTyp"))->AsInteger();
    record.Kod = Table->FieldByName(QStringLiteral("Kod"))->AsString();
    Table->Next();
    if (Child) {
        delete record.Pomiary;
        record.Pomiary = nullptr;
        record.Pomiary = Child->GetAllData(record);
    }
    return true;
}

bool TKartaSession::WriteAllData(TTablica<TKarta>* records)
{
    return RegisterRows::writeAll(*this, ClassName, records);
}

TTablica<TKarta>* TKartaSession::GetAllData(const TRejestr& parent)
{
    RegisterRows::checkOpened(*this, ClassName, "GetAllData");
    if (parent.Id_Rejestr <= 0 || !TableActive())
        return nullptr;
    return RegisterRows::getAllByParent<TKarta>(*this, ParentColumn, parent.Id_Rejestr);
}
