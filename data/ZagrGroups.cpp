// The hazard operations that reach several rows or tables: placing a hazard at a pair,
// carrying a neutral hazard to its group, and the cascading deletions.
#include "data/ZagrSession.h"

#include "data/DorZagrSession.h"
#include "data/DzkorSession.h"
#include "data/SessionRows.h"
#include "data/Zagr.h"
#include "data/ZagrOpisZagrSession.h"

namespace {

QString number(int value)
{
    return QString::number(value);
}

} // namespace

// Places the hazard at the pair given by its Id_gzagr, Id_pzp and Id_mop. It is added as a new row
// when the pair has no hazard, or just one outside a neutral group; otherwise the rows that belong
// to a group are overwritten in place.
int TZagrSession::CopyZagr(TZagr& zagr)
{
    SessionRows::requireTable(*this, "CopyZagr", "kopiownia");
    SetHazardFilter("Id_gzagr = " + number(zagr.Id_gzagr) + " and Id_pzp = " + number(zagr.Id_pzp)
                    + " and Id_mop = " + number(zagr.Id_mop));
    const int rows = Table->RecordCount();
    const bool hasParent = HasField("Id_parent");
    Table->First();
    // Id_parent of 0 or less marks a hazard outside any group. Such a single row is kept and the
    // new hazard is added beside it.
    const bool singleOwn = rows == 1 && hasParent && Table->FieldByName("Id_parent")->AsInteger() <= 0;
    if (rows == 0 || singleOwn) {
        SetFilterOff();
        Table->First();
        AddZagr(zagr);
        return zagr.Id_zagr;
    }
    for (int i = 0; i < rows && !Table->Eof(); ++i) {
        const int rowParent = hasParent ? Table->FieldByName("Id_parent")->AsInteger() : 0;
        // Rows outside a group are stepped over, so they keep their values.
        if (hasParent && rowParent <= 0) {
            Table->Next();
            continue;
        }
        // Done once, before the first row is overwritten, while its old group id can still be
        // read. If that row has Id_parent 5 and the new hazard has 7, group 5 is removed from the
        // catalogue; with equal ids the group stays.
        if (i == 0) {
            TZagrSession catalogue(0, -1, false);
            if (catalogue.Opened && hasParent && rowParent != zagr.Id_parent)
                catalogue.DeleteAllZagrGroup(rowParent);
        }
        // A fresh deep copy takes the row's key, so the caller's hazard keeps its own Id_zagr.
        TZagr copy(zagr);
        copy.Id_zagr = Table->FieldByName("Id_zagr")->AsInteger();
        UpdateZagr(copy, false, true);
        Table->Next();
    }
    return Table->FieldByName("Id_zagr")->AsInteger();
}

// Carries an edited hazard to the other rows of its group in this table, then to the matching rows
// of the company's table. A hazard without a stored id is refused, while an inactive table or an
// empty group ends the call quietly.
void TZagrSession::UpdateZagrForMOP(const TZagr& zagr, int firmId)
{
    CheckOpened("UpdateZagrForMOP");
    if (zagr.Id_zagr <= 0)
        Fail("update rekordu", ReasonBadArguments());
    if (!TableActive())
        return;
    const bool hasParent = HasField("Id_parent");
    // A table without Id_parent has no groups, so there the rows are matched by place instead. The
    // same condition serves both tables.
    const QString groupCondition =
        hasParent ? " and Id_parent = " + number(zagr.Id_parent) : " and Id_mop = " + number(zagr.Id_mop);
    SetHazardFilter("Id_gzagr = " + number(zagr.Id_gzagr) + groupCondition);
    const int rows = Table->RecordCount();
    if (rows == 0)
        return;
    // The company's table is opened and checked before any row changes, so a failure
    // leaves the catalogue and the company as they were.
    TZagrSession company(firmId, -1, false);
    if (!SessionRows::ready(company))
        Fail("UpdateZagrForMOP", "Brak dostępu do bazy Zagr_" + number(firmId));
    // Description links and corrective actions keep their keys, so writing them for another
    // row would move them there: only the edited row takes them, every other row keeps its own.
    TZagr own(zagr);
    TZagr copy(zagr);
    delete copy.Opisy;
    copy.Opisy = nullptr;
    copy.DzialaniaKor.Clear();
    Table->First();
    for (int i = 0; i < rows && !Table->Eof(); ++i) {
        const int rowId = Table->FieldByName("Id_zagr")->AsInteger();
        TZagr& target = rowId == zagr.Id_zagr ? own : copy;
        target.Id_zagr = rowId;
        // Place and pair are read back from the row, so spreading the edit does not move the row
        // elsewhere. Id_gzagr stays the filtered value, which keeps the row in the view while the
        // loop walks it.
        target.Id_mop = Table->FieldByName("Id_mop")->AsInteger();
        target.Id_pzp = Table->FieldByName("Id_pzp")->AsInteger();
        UpdateZagr(target, false, false);
        Table->Next();
    }
    // The key shifts by one level between the tables: what this table holds in Id_pzp, the
    // company's rows hold in Id_gzagr. For a hazard with Id_pzp 12 the company is searched for
    // Id_gzagr = 12.
    company.SetHazardFilter("Id_gzagr = " + number(zagr.Id_pzp) + groupCondition);
    const int copies = company.Table->RecordCount();
    if (copies == 0)
        return;
    copy.Id_gzagr = copy.Id_pzp;
    company.Table->First();
    for (int i = 0; i < copies && !company.Table->Eof(); ++i) {
        copy.Id_zagr = company.Table->FieldByName("Id_zagr")->AsInteger();
        copy.Id_pzp = company.Table->FieldByName("Id_pzp")->AsInteger();
        copy.Id_mop = company.Table->FieldByName("Id_mop")->AsInteger();
        company.UpdateZagr(copy, false, false);
        company.Table->Next();
    }
}

// Deletes every row of the current view, collecting their ids; in the catalogue also their
// description links.
void TZagrSession::DeleteRowsOfView(QList<int>& deletedIds)
{
    // The count is taken before the loop because the deletions shrink the view. There is no Next:
    // the loop relies on Delete leaving the cursor on the following row.
    const int rows = Table->RecordCount();
    Table->First();
    for (int i = 0; i < rows && !Table->Eof(); ++i) {
        const int id = Table->FieldByName("Id_zagr")->AsInteger();
        deletedIds << id;
        if (FirmId == 0 && OpisZagrSession && OpisZagrSession->Opened)
            OpisZagrSession->DeleteDataByParent(id);
        Table->Delete();
    }
}

// Removes the action links and corrective actions of hazards whose rows may already be gone, which
// is why it works from collected ids. A table that is not ready is passed over without stopping
// the deletion.
void TZagrSession::DeleteDependents(const QList<int>& ids)
{
    if (ids.isEmpty())
        return;
    const QString filter = IdListFilter(ids);
    {
        TDorZagrSession links(FirmId, false);
        if (SessionRows::ready(links)) {
            // The fetch has to come first: the delete after it gets 0 instead of a hazard id and
            // relies on the rows selected here.
            links.FetchDorZagr(filter);
            links.DeleteByZagr(0, false);
        }
    }
    TDzkorSession actions(FirmId, false);
    if (SessionRows::ready(actions))
        actions.DeleteByZagr(filter);
}

// The current row with its links and corrective actions.
void TZagrSession::DeleteCurrentSingle(int idZagr)
{
    {
        TDorZagrSession links(FirmId, false);
        if (SessionRows::ready(links))
            links.DeleteByZagr(idZagr, true);
    }
    {
        TDzkorSession actions(FirmId, false);
        if (SessionRows::ready(actions))
            actions.DeleteByZagr(idZagr);
    }
}

// Deletes one hazard, or its whole neutral group in both the catalogue and the company. An id
// below 1 means the current row alone, with no group cascade.
void TZagrSession::DeleteZagr(int idZagr, bool locate)
{
    SessionRows::requireTable(*this, "DeleteZagr", "usuwania");
    if (idZagr < 1) {
        const int rowId = Table->FieldByName("Id_zagr")->AsInteger();
        // Dependents go first, by the id just read; this call leaves the hazard row itself for the
        // Delete below.
        DeleteCurrentSingle(rowId);
        Table->Delete();
        return;
    }
    if (locate) {
        if (!Table->Locate("Id_zagr", idZagr))
            Fail("DeleteZagr", ReasonNotFound("Id_zagr", idZagr));
    } else if (Table->Eof() || Table->FieldByName("Id_zagr")->AsInteger() != idZagr) {
        // Without the locate flag only the current row can be meant; any other id deletes nothing.
        Fail("DeleteZagr", ReasonNotFound("Id_zagr", idZagr));
    }
    // Decides how far the deletion reaches: with Id_parent 0 only this row goes, with 9 every row
    // whose Id_parent is 9.
    const int group = HasField("Id_parent") ? Table->FieldByName("Id_parent")->AsInteger() : 0;
    if (group <= 0) {
        DeleteCurrentSingle(idZagr);
        if (FirmId == 0 && OpisZagrSession && OpisZagrSession->Opened)
            OpisZagrSession->DeleteDataByParent(idZagr);
        Table->Delete();
        return;
    }
    // A member of a neutral group: the whole group goes, in the catalogue and in the company.
    const QString groupFilter = "Id_parent = " + number(group);
    Table->SetFiltered(false);
    SetHazardFilter(groupFilter);
    if (Table->RecordCount() == 0)
        return;
    Table->First();
    // Read before the rows are deleted. A catalogue row names its company in Id_gzagr, so a row
    // with 4 leads to company 4; from a company's table the other side is the catalogue, 0.
    const int otherFirm = FirmId == 0 ? Table->FieldByName("Id_gzagr")->AsInteger() : 0;
    QList<int> ids;
    DeleteRowsOfView(ids);
    DeleteDependents(ids);
    TZagrSession other(otherFirm, -1, false);
    if (!SessionRows::ready(other))
        return;
    other.SetHazardFilter(groupFilter);
    const int rows = other.Table->RecordCount();
    other.Table->First();
    // Id 0 selects the current-row branch. Passing the real id would find the group again and send
    // the deletion back to the first table.
    for (int i = 0; i < rows && !other.Table->Eof(); ++i)
        other.DeleteZagr(0, false);
}

void TZagrSession::DeleteByPZP(int idPzp)
{
    SessionRows::requireTable(*this, "DeleteByPZP", "usuwania");
    SetHazardFilter("Id_pzp = " + number(idPzp));
    if (Table->RecordCount() == 0)
        return;
    // The ids are collected while the rows exist, as the dependents are found by them afterwards.
    QList<int> ids;
    DeleteRowsOfView(ids);
    DeleteDependents(ids);
}

void TZagrSession::DeleteByMOP(int idMop, int firmId)
{
    SessionRows::requireTable(*this, "DeleteByMOP", "usuwania");
    QString filter = "Id_mop = " + number(idMop);
    // The catalogue holds hazards of several companies, so firmId narrows it: place 8 and company
    // 3 give "Id_mop = 8 and Id_gzagr = 3". In a company's own table firmId is ignored.
    if (FirmId == 0 && firmId != 0)
        filter += " and Id_gzagr = " + number(firmId);
    SetHazardFilter(filter);
    if (Table->RecordCount() == 0)
        return;
    QList<int> ids;
    DeleteRowsOfView(ids);
    DeleteDependents(ids);
}

// Deletes the group's rows from this table only. No filter is set, so just the rows in the current
// view are reached, each compared with groupId.
void TZagrSession::DeleteAllZagrGroup(int groupId)
{
    CheckOpened("DeleteAllZagrGroup");
    if (!TableActive() || !HasField("Id_parent"))
        return;
    const int rows = Table->RecordCount();
    if (rows == 0)
        return;
    TDzkorSession actions(FirmId, false);
    TDorZagrSession links(FirmId, false);
    Table->First();
    // Each pass either steps on or deletes, so the initial row count is enough to visit the whole
    // view.
    for (int i = 0; i < rows && !Table->Eof(); ++i) {
        if (Table->FieldByName("Id_parent")->AsInteger() != groupId) {
            Table->Next();
            continue;
        }
        const int id = Table->FieldByName("Id_zagr")->AsInteger();
        if (SessionRows::ready(actions))
            actions.DeleteByZagr(id);
        if (SessionRows::ready(links))
            links.DeleteByZagr(id, true);
        if (FirmId == 0 && OpisZagrSession && OpisZagrSession->Opened)
            OpisZagrSession->DeleteDataByParent(id);
        Table->Delete();
    }
}
