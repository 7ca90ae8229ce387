/*
 * Reads, writes and deletes register entries as whole trees: an entry, its employment records with
 * their years, and its cards with their measurements. RegisterRows supplies the common steps; this
 * class adds the columns and passes each branch on to a child session. Writing goes from the top
 * down, since children need the parent's key, while deleting starts with the children. A read of
 * every entry gathers the lower tables in one pass each if they are ready.
 */
#include "data/RejestrSession.h"

#include "data/KartaSession.h"
#include "data/PomiarSession.h"
#include "data/RegisterRows.h"
#include "data/RiskStore.h"
#include "data/SessionRows.h"
#include "data/ZatrudRokSession.h"
#include "data/ZatrudnienieSession.h"

namespace {

const QString ClassName = QStringLiteral("TRejestrSession");
const QString KeyColumn = QStringLiteral("Id_Rejestr");

} // namespace

// Without children both session pointers stay null, and the later calls then handle the entry's
// own row alone.
TRejestrSession::TRejestrSession(int firmId, bool withChildren)
    : TDBSession(RiskStore->CurrentDir, QString()), FirmId(firmId)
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

// deleteRow calls this before any row goes, so a branch that is not open stops the delete while
// the tree is still complete.
void TRejestrSession::CheckCascade() const
{
    if (Zatrudnienie) {
        RegisterRows::checkOpened(*Zatrudnienie, QStringLiteral("TZatrudnienieSession"), "DeleteDataByParent");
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
    // A new entry has its key only after Post, so it is read back here. The children below are
    // stamped with it, and writing the same record again edits this row instead of appending
    // another.
    record.Id_Rejestr = Table->FieldByName(KeyColumn)->AsInteger();
    // Both branches are written before the results are joined, so a failure among the employment
    // records does not keep the cards from being written. The entry's own row is already posted by
    // then.
    const bool employment =
        RegisterRows::writeChildren(Zatrudnienie, record.Zatrudnienia, record.Id_Rejestr, &TZatrudnienie::Id_Rejestr);
    const bool cards = RegisterRows::writeChildren(Karty, record.Karty, record.Id_Rejestr, &TKarta::Id_Rejestr);
    return employment && cards;
}

bool TRejestrSession::GetData(TRejestr& record)
{
    if (!RegisterRows::startRead(*this, ClassName, KeyColumn, record.Id_Rejestr))
        return false;
    // ReadRow moves the table on to the next row, so the children are looked up by the key now
    // held in record, not by the current row.
    ReadRow(record);
    RegisterRows::readChildren(Zatrudnienie, record, record.Zatrudnienia);
    RegisterRows::readChildren(Karty, record, record.Karty);
    return true;
}

void TRejestrSession::ReadRow(TRejestr& record)
{
    record.Id_Rejestr = Table->FieldByName(KeyColumn)->AsInteger();
    record.Id_profil = Table->FieldByName(QStringLiteral("Id_profil"))->AsInteger();
    record.Stanowisko = Table->FieldByName(QStringLiteral("Stanowisko"))->AsString();
    record.Nr_Karty = Table->FieldByName(QStringLiteral("Nr_Karty"))->AsString();
    record.Regon = Table->FieldByName(QStringLiteral("Regon"))->AsString();
    record.Lokalizacja = Table->FieldByName(QStringLiteral("Lokalizacja"))->AsString();
    record.Charakterystyka = Table->FieldByName(QStringLiteral("Charakterystyka"))->AsString();
    record.Data_Zaloz = Table->FieldByName(QStringLiteral("Data_Zaloz"))->AsFloat();
    Table->Next();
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
    // Only a read of every entry can take the grouped path; a profile's entries, or a register
    // whose lower tables are not all ready, are read one tree at a time through GetData.
    if (!filtered && childrenReadable())
        return readWholeRegister();
    if (filtered) {
        SetFilterOff();
        SetFilterOn(SessionRows::equals(QStringLiteral("Id_profil"), idProfil));
    }
    Table->First();
    auto* all = new TSetOfRejestr(Table->RecordCount());
    // A fresh record has a key of 0, so GetData reads the current row and steps on instead of
    // locating one.
    for (int i = 0; i < all->Count; ++i)
        GetData(*all->Items[i]);
    if (filtered)
        Table->SetFiltered(false);
    return all;
}

// The pointer tests come first because the ready calls dereference them.
bool TRejestrSession::childrenReadable() const
{
    using SessionRows::ready;
    return Zatrudnienie && Karty && Zatrudnienie->Child && Karty->Child && ready(*Zatrudnienie) && ready(*Karty)
        && ready(*Zatrudnienie->Child) && ready(*Karty->Child);
}

namespace {

// A parent's rows as a read of them gives: none without a key.
template <typename Record>
TTablica<Record>* childrenOf(SessionRows::GroupedRows<Record>& grouped, int parentKey)
{
    return parentKey > 0 ? grouped.take(parentKey) : nullptr;
}

} // namespace

// The lower tables are read whole, once each, and their rows handed to their parents.
TSetOfRejestr* TRejestrSession::readWholeRegister()
{
    using SessionRows::readGrouped;
    TZatrudRokSession& yearRows = *Zatrudnienie->Child;
    TPomiarSession& measurementRows = *Karty->Child;
    // Rows are grouped under their parent's key and joined from the bottom up. A year with Id_Zatr
    // 12 lands in group 12 and goes into Lata of employment record 12; if that record has
    // Id_Rejestr 7, it is handed to entry 7.
    auto years = readGrouped(yearRows.Table, &TZatrudRok::Id_Zatr, [&](TZatrudRok& year) { yearRows.GetData(year); });
    auto employment = readGrouped(Zatrudnienie->Table, &TZatrudnienie::Id_Rejestr,
                                  [this](TZatrudnienie& record) { Zatrudnienie->ReadRow(record); });
    auto measurements = readGrouped(measurementRows.Table, &TPomiar::Id_Karta,
                                    [&](TPomiar& measurement) { measurementRows.GetData(measurement); });
    auto cards = readGrouped(Karty->Table, &TKarta::Id_Rejestr, [this](TKarta& card) { Karty->ReadRow(card); });
    // The years are attached while the employment records are still in their groups, before the
    // entries take them below.
    for (auto& [parent, rows] : employment) {
        for (auto& record : rows)
            SessionRows::replaceList(record->Lata, [&] { return childrenOf(years, record->Id_Zatr); });
    }
    for (auto& [parent, rows] : cards) {
        for (auto& card : rows)
            SessionRows::replaceList(card->Pomiary, [&] { return childrenOf(measurements, card->Id_Karta); });
    }
    Table->First();
    auto* all = new TSetOfRejestr(Table->RecordCount());
    for (int i = 0; i < all->Count; ++i) {
        TRejestr& entry = *all->Items[i];
        // ReadRow is used because GetData would also fetch each entry's children through the child
        // sessions, which the groups already hold.
        ReadRow(entry);
        SessionRows::replaceList(entry.Zatrudnienia, [&] { return childrenOf(employment, entry.Id_Rejestr); });
        SessionRows::replaceList(entry.Karty, [&] { return childrenOf(cards, entry.Id_Rejestr); });
    }
    return all;
}
