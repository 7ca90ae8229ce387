#include "data/RejestrSession.h"

#include "data/KartaSession.h"
#include "data/RegisterRows.h"
#include "data/RiskStore.h"
#include "data/SessionRows.h"
#include "data/ZatrudnienieSession.h"

namespace {

const QString ClassName = QStringLiteral("TRejestrSession");
const QString KeyColumn = QStringLiteral("Id_Rejestr");

} // namespace

TRejestrSession::TRejestrSession(int firmId, bool withChildren)
    : TDBSession(RiskStore->CurrentDir, QString())
    , FirmId(firmId)
{
    OpenSessionTable(QStringLiteral("Rejestr_%1.db").arg(firmId), 19, 0, false);
    if (withChildren) {
        Zatrudnienie = new TZatrudnienieSession(firmId, true);
        Karty = new TKartaSession(firmId, true);
    }
}

TRejestrSession::~TRejestrSession()
{
    delete Zatrudnienie;
    delete Karty;
}

void TRejestrSession::CheckCascade() const
{
    if (Zatrudnienie) {
        RegisterRows::checkOpened(*Zatrudnienie, QStringLiteral("TZatrudnienieSession"),
                                  "DeleteDataByParent");
        Zatrudnienie->CheckCascade();
    }
    if (Karty) {
        RegisterRows::checkOpened(*Karty, QStringLiteral("TKartaSession"), "DeleteDataByParent");
        Karty->CheckCascade();
    }
}

void TRejestrSession::DeleteData(int key)
{
    RegisterRows::checkOpened(*this, ClassName, "DeleteData");
    if (key <= 0)
        return;
    RegisterRows::checkActiveForDelete(*this, ClassName, "DeleteData");
    if (!SessionRows::locateFromFirst(Table, KeyColumn, key))
        return;
    CheckCascade();
    if (Zatrudnienie)
        Zatrudnienie->DeleteDataByParent(key);
    if (Karty)
        Karty->DeleteDataByParent(key);
    Table->Delete();
}

bool TRejestrSession::WriteData(TRejestr& record)
{
    RegisterRows::checkOpened(*this, ClassName, "WriteData");
    if (!TableActive())
        return false;
    if (record.Id_Rejestr <= 0) {
        Table->Append();
    } else {
        if (!SessionRows::locateFromFirst(Table, KeyColumn, record.Id_Rejestr))
            return false;
        Table->Edit();
    }
    Table->FieldByName(QStringLiteral("Id_profil"))->SetAsInteger(record.Id_profil);
    Table->FieldByName(QStringLiteral("Stanowisko"))->SetAsString(record.Stanowisko);
    Table->FieldByName(QStringLiteral("Nr_Karty"))->SetAsString(record.Nr_Karty);
    Table->FieldByName(QStringLiteral("Regon"))->SetAsString(record.Regon);
    Table->FieldByName(QStringLiteral("Lokalizacja"))->SetAsString(record.Lokalizacja);
    Table->FieldByName(QStringLiteral("Charakterystyka"))->SetAsString(record.Charakterystyka);
    Table->FieldByName(QStringLiteral("Data_Zaloz"))->SetAsFloat(record.Data_Zaloz);
    Table->Post();
    record.Id_Rejestr = Table->FieldByName(KeyColumn)->AsInteger();
    const bool employment = RegisterRows::writeChildren(
        Zatrudnienie, record.Zatrudnienia, record.Id_Rejestr, &TZatrudnienie::Id_Rejestr);
    const bool cards =
        RegisterRows::writeChildren(Karty, record.Karty, record.Id_Rejestr, &TKarta::Id_Rejestr);
    return employment && cards;
}

bool TRejestrSession::GetData(TRejestr& record)
{
    RegisterRows::checkOpened(*this, ClassName, "GetData");
    if (!TableActive())
        return false;
    if (record.Id_Rejestr > 0
        && !SessionRows::locateFromFirst(Table, KeyColumn, record.Id_Rejestr))
        return false;
    record.Id_Rejestr = Table->FieldByName(KeyColumn)->AsInteger();
    record.Id_profil = Table->FieldByName(QStringLiteral("Id_profil"))->AsInteger();
    record.Stanowisko = Table->FieldByName(QStringLiteral("Stanowisko"))->AsString();
    record.Nr_Karty = Table->FieldByName(QStringLiteral("Nr_Karty"))->AsString();
    record.Regon = Table->FieldByName(QStringLiteral("Regon"))->AsString();
    record.Lokalizacja = Table->FieldByName(QStringLiteral("Lokalizacja"))->AsString();
    record.Charakterystyka = Table->FieldByName(QStringLiteral("Charakterystyka"))->AsString();
    record.Data_Zaloz = Table->FieldByName(QStringLiteral("Data_Zaloz"))->AsFloat();
    Table->Next();
    if (Zatrudnienie) {
        delete record.Zatrudnienia;
        record.Zatrudnienia = nullptr;
        record.Zatrudnienia = Zatrudnienie->GetAllData(record);
    }
    if (Karty) {
        delete record.Karty;
        record.Karty = nullptr;
        record.Karty = Karty->GetAllData(record);
    }
    return true;
}

bool TRejestrSession::WriteAllData(TSetOfRejestr* records)
{
    return RegisterRows::writeAll(*this, ClassName, records);
}

TSetOfRejestr* TRejestrSession::GetAllData(int idProfil)
{
    RegisterRows::checkOpened(*this, ClassName, "GetAllData");
    if (!TableActive())
        return nullptr;
    const bool filtered = idProfil > 0;
    if (filtered) {
        SetFilterOff();
        SetFilterOn(SessionRows::equals(QStringLiteral("Id_profil"), idProfil));
    }
    Table->First();
    auto* all = new TSetOfRejestr(Table->RecordCount());
    for (int i = 0; i < all->Count; ++i)
        GetData(*all->Items[i]);
    if (filtered)
        Table->SetFiltered(false);
    return all;
}
