/*
 * Stores and reads the yearly rows of an employment record in one company's table. A write runs
 * startWrite, the column setters and Post; a read runs startRead, the column getters and Next. The
 * bulk methods and the deletion by parent hand this session, with its class and column names, to
 * RegisterRows. All of it works on the one Table and its current row, so the calls affect each
 * other's position.
 */
#include "data/ZatrudRokSession.h"

#include "data/RegisterRows.h"
#include "data/RiskStore.h"

namespace {

const QString ClassName = QStringLiteral("TZatrudRokSession");
const QString KeyColumn = QStringLiteral("Id_ZatrudRok");
// Ties a year to its employment record. WriteData fills this column from the record, and the
// by-parent calls pass it on as the column to select by.
const QString ParentColumn = QStringLiteral("Id_Zatr");

} // namespace

// Firm 3 works on ZatrudRok_3.db in the store's current directory, so RiskStore must already be
// set when the session is made.
TZatrudRokSession::TZatrudRokSession(int firmId) : TDBSession(RiskStore->CurrentDir, QString()), FirmId(firmId)
{
    OpenSessionTable(QStringLiteral("ZatrudRok_%1.db").arg(firmId), 21, 0, false);
}

void TZatrudRokSession::DeleteDataByParent(int parentKey)
{
    // The callback for a deleted key does nothing, because this session holds no child session
    // whose rows would have to go as well.
    RegisterRows::deleteByParent(*this, ClassName, ParentColumn, KeyColumn, parentKey, [](int) {});
}

bool TZatrudRokSession::WriteData(TZatrudRok& record)
{
    if (!RegisterRows::startWrite(*this, ClassName, KeyColumn, record.Id_ZatrudRok))
        return false;
    Table->FieldByName(QStringLiteral("Id_Zatr"))->SetAsInteger(record.Id_Zatr);
    Table->FieldByName(QStringLiteral("Rok"))->SetAsInteger(record.Rok);
    Table->FieldByName(QStringLiteral("Zatr_Ogol"))->SetAsInteger(record.Zatr_Ogol);
    Table->FieldByName(QStringLiteral("Zatr_Kobiet"))->SetAsInteger(record.Zatr_Kobiet);
    Table->FieldByName(QStringLiteral("Zatr_Mlodych"))->SetAsInteger(record.Zatr_Mlodych);
    Table->FieldByName(QStringLiteral("Zatr_Nocna"))->SetAsInteger(record.Zatr_Nocna);
    Table->FieldByName(QStringLiteral("Liczba_Narazonych"))->SetAsInteger(record.Liczba_Narazonych);
    Table->FieldByName(QStringLiteral("Liczba_Uciazliwa"))->SetAsInteger(record.Liczba_Uciazliwa);
    Table->Post();
    // Read back after Post, so the record names the row just stored, also when that row is new.
    record.Id_ZatrudRok = Table->FieldByName(KeyColumn)->AsInteger();
    return true;
}

bool TZatrudRokSession::GetData(TZatrudRok& record)
{
    if (!RegisterRows::startRead(*this, ClassName, KeyColumn, record.Id_ZatrudRok))
        return false;
    record.Id_ZatrudRok = Table->FieldByName(KeyColumn)->AsInteger();
    record.Id_Zatr = Table->FieldByName(QStringLiteral("Id_Zatr"))->AsInteger();
    record.Rok = Table->FieldByName(QStringLiteral("Rok"))->AsInteger();
    record.Zatr_Ogol = Table->FieldByName(QStringLiteral("Zatr_Ogol"))->AsInteger();
    record.Zatr_Kobiet = Table->FieldByName(QStringLiteral("Zatr_Kobiet"))->AsInteger();
    record.Zatr_Mlodych = Table->FieldByName(QStringLiteral("Zatr_Mlodych"))->AsInteger();
    record.Zatr_Nocna = Table->FieldByName(QStringLiteral("Zatr_Nocna"))->AsInteger();
    record.Liczba_Narazonych = Table->FieldByName(QStringLiteral("Liczba_Narazonych"))->AsInteger();
    record.Liczba_Uciazliwa = Table->FieldByName(QStringLiteral("Liczba_Uciazliwa"))->AsInteger();
    // Moving on lets repeated calls walk the table; the row just read is no longer the current one
    // afterwards.
    Table->Next();
    return true;
}

bool TZatrudRokSession::WriteAllData(TTablica<TZatrudRok>* records)
{
    return RegisterRows::writeAll(*this, ClassName, records);
}

TTablica<TZatrudRok>* TZatrudRokSession::GetAllData(const TZatrudnienie& parent)
{
    // Only the parent's Id_Zatr is used, so the parent must already carry the key of its stored
    // row.
    return RegisterRows::getAllOfParent<TZatrudRok>(*this, ClassName, ParentColumn, parent.Id_Zatr);
}
