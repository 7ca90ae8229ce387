/*
 * Moves measurement cards between TKarta records and the company's card table, and carries each
 * operation on to the measurements when a child session exists. The shared RegisterRows helpers do
 * the checks and the walking, while this class supplies the column names and the row mapping. A
 * card is written before its measurements because they need its key.
 */
#include "data/KartaSession.h"

#include "data/PomiarSession.h"
#include "data/RegisterRows.h"
#include "data/RiskStore.h"

namespace {

const QString ClassName = QStringLiteral("TKartaSession");
const QString KeyColumn = QStringLiteral("Id_Karta");
const QString ParentColumn = QStringLiteral("Id_Rejestr");

} // namespace

TKartaSession::TKartaSession(int firmId, bool withChildren)
    : TDBSession(RiskStore->CurrentDir, QString()), FirmId(firmId)
{
    OpenSessionTable(QStringLiteral("Karta_%1.db").arg(firmId), 22, 0, false);
    // Without children Child stays null, and the methods below pass that null on to the helpers.
    if (withChildren)
        Child = new TPomiarSession(firmId);
}

TKartaSession::~TKartaSession()
{
    delete Child;
}

void TKartaSession::CheckCascade() const
{
    // A session made without children has nothing further to check.
    if (Child)
        RegisterRows::checkOpened(*Child, QStringLiteral("TPomiarSession"), "DeleteDataByParent");
}

void TKartaSession::DeleteData(int key)
{
    RegisterRows::deleteRow(*this, ClassName, KeyColumn, key, RegisterRows::childDeleter(Child));
}

void TKartaSession::DeleteDataByParent(int parentKey)
{
    RegisterRows::deleteByParentWithChild(*this, ClassName, ParentColumn, KeyColumn, parentKey);
}

bool TKartaSession::WriteData(TKarta& record)
{
    if (!RegisterRows::startWrite(*this, ClassName, KeyColumn, record.Id_Karta))
        return false;
    Table->FieldByName(QStringLiteral("Id_Rejestr"))->SetAsInteger(record.Id_Rejestr);
    Table->FieldByName(QStringLiteral("KartaTyp"))->SetAsInteger(record.KartaTyp);
    Table->FieldByName(QStringLiteral("Kod"))->SetAsString(record.Kod);
    Table->Post();
    // Read back after Post, so that a key given to a new row reaches the record; the next line
    // hands it to the measurements as their Id_Karta.
    record.Id_Karta = Table->FieldByName(KeyColumn)->AsInteger();
    return RegisterRows::writeChildren(Child, record.Pomiary, record.Id_Karta, &TPomiar::Id_Karta);
}

bool TKartaSession::GetData(TKarta& record)
{
    if (!RegisterRows::startRead(*this, ClassName, KeyColumn, record.Id_Karta))
        return false;
    ReadRow(record);
    // ReadRow has already moved the table to the next row, so the record, not the current row,
    // supplies the key for the measurements.
    RegisterRows::readChildren(Child, record, record.Pomiary);
    return true;
}

void TKartaSession::ReadRow(TKarta& record)
{
    record.Id_Karta = Table->FieldByName(KeyColumn)->AsInteger();
    record.Id_Rejestr = Table->FieldByName(QStringLiteral("Id_Rejestr"))->AsInteger();
    record.KartaTyp = Table->FieldByName(QStringLiteral("KartaTyp"))->AsInteger();
    record.Kod = Table->FieldByName(QStringLiteral("Kod"))->AsString();
    // Moving on here lets a caller read consecutive rows by repeated calls; columns read after
    // this line would belong to the next card.
    Table->Next();
}

bool TKartaSession::WriteAllData(TTablica<TKarta>* records)
{
    return RegisterRows::writeAll(*this, ClassName, records);
}

TTablica<TKarta>* TKartaSession::GetAllData(const TRejestr& parent)
{
    return RegisterRows::getAllOfParent<TKarta>(*this, ClassName, ParentColumn, parent.Id_Rejestr);
}
