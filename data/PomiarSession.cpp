/*
 * Moves measurement records between TPomiar objects and the table of one firm. Finding rows,
 * deleting by parent and handling whole sets are left to the RegisterRows helpers, which receive
 * this session and its column names; the column-by-column copying is done here. A new column has
 * to be added to both WriteData and GetData.
 */
#include "data/PomiarSession.h"

#include "data/RegisterRows.h"
#include "data/RiskStore.h"

namespace {

const QString ClassName = QStringLiteral("TPomiarSession");
const QString KeyColumn = QStringLiteral("Id_Pomiar");
const QString ParentColumn = QStringLiteral("Id_Karta");

} // namespace

// RiskStore must already exist, since its CurrentDir is read before the table is opened. Firm 7
// gets Pomiar_7.db.
TPomiarSession::TPomiarSession(int firmId) : TDBSession(RiskStore->CurrentDir, QString()), FirmId(firmId)
{
    OpenSessionTable(QStringLiteral("Pomiar_%1.db").arg(firmId), 23, 0, false);
}

void TPomiarSession::DeleteDataByParent(int parentKey)
{
    // The callback is empty because nothing more is done here for a deleted measurement.
    RegisterRows::deleteByParent(*this, ClassName, ParentColumn, KeyColumn, parentKey, [](int) {});
}

bool TPomiarSession::WriteData(TPomiar& record)
{
    // On false no field has been touched and nothing is posted.
    if (!RegisterRows::startWrite(*this, ClassName, KeyColumn, record.Id_Pomiar))
        return false;
    Table->FieldByName(QStringLiteral("Id_Karta"))->SetAsInteger(record.Id_Karta);
    Table->FieldByName(QStringLiteral("Data_Pom"))->SetAsString(record.Data_Pom);
    Table->FieldByName(QStringLiteral("Miejsce"))->SetAsString(record.Miejsce);
    Table->FieldByName(QStringLiteral("Kto_wykonal"))->SetAsString(record.Kto_wykonal);
    Table->FieldByName(QStringLiteral("Metoda_Pom_PN"))->SetAsString(record.Metoda_Pom_PN);
    Table->FieldByName(QStringLiteral("Wynik_Pom"))->SetAsString(record.Wynik_Pom);
    Table->FieldByName(QStringLiteral("Inter_wyniku"))->SetAsString(record.Inter_wyniku);
    Table->Post();
    // Read back only after Post, so that the caller's record carries the key under which the table
    // holds the row.
    record.Id_Pomiar = Table->FieldByName(KeyColumn)->AsInteger();
    return true;
}

bool TPomiarSession::GetData(TPomiar& record)
{
    if (!RegisterRows::startRead(*this, ClassName, KeyColumn, record.Id_Pomiar))
        return false;
    record.Id_Pomiar = Table->FieldByName(KeyColumn)->AsInteger();
    record.Id_Karta = Table->FieldByName(QStringLiteral("Id_Karta"))->AsInteger();
    record.Data_Pom = Table->FieldByName(QStringLiteral("Data_Pom"))->AsString();
    record.Miejsce = Table->FieldByName(QStringLiteral("Miejsce"))->AsString();
    record.Kto_wykonal = Table->FieldByName(QStringLiteral("Kto_wykonal"))->AsString();
    record.Metoda_Pom_PN = Table->FieldByName(QStringLiteral("Metoda_Pom_PN"))->AsString();
    record.Wynik_Pom = Table->FieldByName(QStringLiteral("Wynik_Pom"))->AsString();
    record.Inter_wyniku = Table->FieldByName(QStringLiteral("Inter_wyniku"))->AsString();
    // Moves on only after the last field is read, as the fields belong to the current row; the
    // table is then left on the following one.
    Table->Next();
    return true;
}

bool TPomiarSession::WriteAllData(TTablica<TPomiar>* records)
{
    return RegisterRows::writeAll(*this, ClassName, records);
}

TTablica<TPomiar>* TPomiarSession::GetAllData(const TKarta& parent)
{
    // Only the Id_Karta of the parent is used, so its other members need not be filled.
    return RegisterRows::getAllOfParent<TPomiar>(*this, ClassName, ParentColumn, parent.Id_Karta);
}
