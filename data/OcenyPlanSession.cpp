/*
 * Reads and writes the planned assessment values of a firm's profiles, one table row per value.
 * The work goes down from a list of profiles to one profile's group and then to a single value,
 * and each level checks the table itself, so it can also be called alone. Loading leaves each
 * row's key in its value object, and saving relies on these keys to reach the same rows again.
 */
#include "data/OcenyPlanSession.h"

#include "data/NazwaOpis.h"
#include "data/Ocena.h"
#include "data/RiskStore.h"
#include "data/SessionRows.h"

#include <algorithm>

namespace {

const QString KeyColumn = QStringLiteral("Id_OcenyPlan");

void readColumns(TTable* table, TOcenaPlan& value)
{
    value.Id_OcenyPlan = table->FieldByName(KeyColumn)->AsInteger();
    value.Id_profil = table->FieldByName(QStringLiteral("Id_profil"))->AsInteger();
    value.Value = table->FieldByName(QStringLiteral("Value"))->AsFloat();
    value.Type = table->FieldByName(QStringLiteral("Type"))->AsInteger();
}

void setColumns(TTable* table, const TOcenaPlan& value)
{
    // The key column is left out here; writeAtKey gets the key separately.
    table->FieldByName(QStringLiteral("Id_profil"))->SetAsInteger(value.Id_profil);
    table->FieldByName(QStringLiteral("Value"))->SetAsFloat(value.Value);
    table->FieldByName(QStringLiteral("Type"))->SetAsInteger(value.Type);
}

} // namespace

TOcenyPlanSession::TOcenyPlanSession(int firmId) : TDBSession(RiskStore->CurrentDir, QString()), FirmId(firmId)
{
    OpenSessionTable(QStringLiteral("OcenyPlan_%1.db").arg(firmId), 17, 0, false);
}

bool TOcenyPlanSession::WriteOcenyPlan(TOcenaPlan& value)
{
    CheckOpened(QStringLiteral("WriteOcenyPlan"));
    if (!TableActive())
        return false;
    return SessionRows::writeAtKey(Table, KeyColumn, value.Id_OcenyPlan, [&] { setColumns(Table, value); });
}

bool TOcenyPlanSession::GetOcenyPlan(TOcenaPlan& value)
{
    CheckOpened(QStringLiteral("GetOcenyPlan"));
    // With no rows in view there is nothing to read, and the value keeps what it held.
    if (!TableActive() || Table->RecordCount() <= 0)
        return false;
    return SessionRows::readAtKey(Table, KeyColumn, value.Id_OcenyPlan,
                                  [&] { return SessionRows::succeeds([&] { readColumns(Table, value); }); });
}

void TOcenyPlanSession::GetOcenyPlan_4(TOcenyPlan_4* group)
{
    if (!group || group->Values.empty())
        return;
    CheckOpened(QStringLiteral("GetOcenyPlan_4"));
    if (!TableActive())
        return;
    Table->SetFiltered(false);
    SetFilterOn(SessionRows::equals(QStringLiteral("Id_profil"), group->Id_profil));
    // Only as many values as the profile has rows: reading on past the last row would give
    // the last row's key to several values, and saving would then overwrite one row.
    const int rows = std::min(Table->RecordCount(), int(group->Values.size()));
    if (rows > 0) {
        Table->First();
        // Rows are taken in the order the table gives them, not matched by Type; readColumns then
        // replaces the value's Type with the stored one.
        for (int i = 0; i < rows; ++i)
            GetOcenyPlan(*group->Values[i]);
    }
    // Takes the profile's filter off again, so that later calls on this session see the rows of
    // other profiles too.
    Table->SetFiltered(false);
}

void TOcenyPlanSession::WriteOcenyPlan_4(TOcenyPlan_4* group)
{
    if (!group || group->Values.empty())
        return;
    CheckOpened(QStringLiteral("WriteOcenyPlan_4"));
    if (!TableActive())
        return;
    // Values that are not set are passed on as well, so a group from GetOcenyPlanAll is written as
    // four values even when only one was filled in.
    for (const auto& value : group->Values)
        WriteOcenyPlan(*value);
}

TSetOfOcenyPlan* TOcenyPlanSession::GetOcenyPlanAll(TNazwaOpis** profiles, int count)
{
    if (!profiles || count <= 0)
        return nullptr;
    CheckOpened(QStringLiteral("GetOcenyPlanAll"));
    if (!TableActive())
        return nullptr;
    // The session keeps no pointer to the set, so the caller owns it and has to delete it.
    auto* plans = new TSetOfOcenyPlan(count);
    for (int i = 0; i < plans->Count; ++i) {
        const TNazwaOpis* profile = profiles[i];
        // A null profile still keeps its place as an untouched group, so the group at index i
        // belongs to profiles[i].
        if (!profile)
            continue;
        TOcenyPlan_4* group = plans->Items[i].get();
        group->Nazwa = profile->Nazwa;
        group->Id_profil = profile->Id;
        for (int k = 0; k < int(group->Values.size()); ++k) {
            // Set beforehand for the values that have no row yet. When a profile has two rows, the
            // third and fourth values keep this profile id and Types 3 and 4, and carry them when
            // the group is saved.
            group->Values[k]->Id_profil = profile->Id;
            group->Values[k]->Type = k + 1;
        }
        GetOcenyPlan_4(group);
    }
    return plans;
}

void TOcenyPlanSession::WriteOcenyPlanAll(TSetOfOcenyPlan* plans)
{
    if (!plans || plans->Items.empty())
        return;
    CheckOpened(QStringLiteral("WriteOcenyPlanAll"));
    if (!TableActive())
        return;
    for (const auto& group : plans->Items)
        WriteOcenyPlan_4(group.get());
}
