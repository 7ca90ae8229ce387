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
    RegisterRows::deleteRow(*this, ClassName, KeyColumn, key, [this](int parentKey) {
        if (Zatrudnienie)
            Zatrudnienie->DeleteDataByParent(parentKey);
        if (Karty)
            Karty->DeleteDataByParent(parentKey);
    });
}

bool TRejestrSession::WriteData(TRejestr& record)
{
    if (!RegisterRows::startWrite(*this, ClassName, KeyColumn, record.Id_Rejestr))
        return false;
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
    if (!RegisterRows::startRead(*this, ClassName, KeyColumn, record.Id_Rejestr))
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
    RegisterRows::readChildren(Zatrudnienie, record, record.Zatrudnienia);
    RegisterRows::readChildren(Karty, record, record.Karty);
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
