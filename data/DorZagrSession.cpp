/*
 * Keeps the links between actions and hazards: deletes them from either side, filters them for one
 * hazard, and gathers the actions linked to a list of hazards. GetAllForAll walks the links once
 * and fetches texts from the catalogue through a TDorSession, while ZagrListFilterRecord makes the
 * same choice row by row from ZagrList. A filter set by FetchDorZagr stays on after the call, and
 * DeleteByZagr can work on it.
 */
#include "data/DorZagrSession.h"

#include "data/Dor.h"
#include "data/DorSession.h"
#include "data/KeyGroups.h"
#include "data/RiskStore.h"
#include "data/SessionRows.h"
#include "data/Zagr.h"

#include <QHash>

#include <algorithm>
#include <memory>
#include <vector>

using SessionRows::locateFromFirst;

TDorZagrSession::TDorZagrSession(int firmId, bool readOnly)
    : TDBSession(RiskStore->CurrentDir, QString()), FirmId(firmId)
{
    OpenSessionTable(QStringLiteral("DorZagr_%1.db").arg(firmId), 2, 0, readOnly);
}

TDorZagrSession::TDorZagrSession(const QString& directory, const QString& aliasPrefix, const QString& fileName)
    : TDBSession(directory, aliasPrefix)
{
    OpenSessionTable(fileName, 2, 0, false);
}

void TDorZagrSession::DeleteByDOR(const TDor& dor)
{
    const QString op = QStringLiteral("DeleteByDOR");
    SessionRows::requireKeyAndTable(*this, op, dor.Id_dor, QStringLiteral("usuwania"));
    SetFilterOff();
    Table->First();
    if (Table->RecordCount() <= 0)
        return;
    // Each round removes one match and searches again from the top, until no link of the action is
    // left.
    while (locateFromFirst(Table, QStringLiteral("Id_dor"), dor.Id_dor))
        Table->Delete();
}

void TDorZagrSession::DeleteByZagr(int idZagr, bool filterFirst)
{
    const QString op = QStringLiteral("DeleteByZagr");
    CheckOpened(op);
    if (idZagr < 0)
        Fail(op, ReasonBadArguments());
    if (!TableActive())
        Fail(op, ReasonTableClosed(QStringLiteral("usuwania")));
    // With filterFirst false idZagr is only checked, and the rows to delete come from the filter
    // in force.
    if (filterFirst)
        SetFilterOn(SessionRows::equals(QStringLiteral("Id_zagr"), idZagr));
    SessionRows::deleteView(Table);
}

void TDorZagrSession::FetchDorZagr(const TZagr& zagr)
{
    const QString op = QStringLiteral("FetchDorZagr");
    CheckOpened(op);
    if (zagr.Id_zagr <= 0)
        Fail(op, ReasonBadArguments());
    const QString text = SessionRows::equals(QStringLiteral("Id_zagr"), zagr.Id_zagr);
    if (!Table)
        Fail(op, ReasonTableClosed(QStringLiteral("filtrowania")));
    SetFilterOn(text);
}

void TDorZagrSession::FetchDorZagr(const QString& filterText)
{
    const QString op = QStringLiteral("FetchDorZagr");
    SessionRows::requireTable(*this, op, QStringLiteral("filtrowania"));
    SetFilterOn(filterText);
}

void TDorZagrSession::ZagrListFilterRecord(TTable* dataSet, bool& accept) const
{
    if (!dataSet)
        return;
    // Rejected unless listed: with the list 4, 9, 0 a row of hazard 9 passes and one of hazard 5
    // does not. A null list passes nothing.
    accept = false;
    const int idZagr = dataSet->FieldByName(QStringLiteral("Id_zagr"))->AsInteger();
    for (const int* id = ZagrList; id && *id > 0; ++id) {
        if (*id == idZagr) {
            accept = true;
            return;
        }
    }
}

TDor** TDorZagrSession::GetAllForAll(const int* idList, int& count)
{
    const QString op = QStringLiteral("GetAllForAll");
    if (!idList)
        Fail(op, QStringLiteral("Błędny parametr wejściowy"));
    SessionRows::requireTable(*this, op, QStringLiteral("usuwania"));
    ZagrList = idList;
    // The same rows as ZagrListFilterRecord lets through, in the table's order, each row's
    // hazard looked up by its id rather than in the list and read once.
    std::vector<int> listed;
    for (const int* id = idList; *id > 0; ++id)
        listed.push_back(*id);
    const KeyGroups wanted(listed);
    TField* hazard = Table->FieldByName(QStringLiteral("Id_zagr"));
    // One pass over the links; the catalogue is opened at the first link found.
    std::unique_ptr<TDorSession> catalogue;
    QHash<int, const TDor*> readBefore; // an action linked to many hazards is read once
    TField* action = Table->FieldByName(QStringLiteral("Id_dor"));
    std::vector<TDor*> found;
    for (Table->First(); !Table->Eof(); Table->Next()) {
        const int hazardId = hazard->AsInteger();
        if (!wanted.contains(hazardId))
            continue;
        if (!catalogue)
            catalogue = std::make_unique<TDorSession>(0, true);
        // The records are allocated one by one, so the pointers kept in readBefore hold while
        // found grows.
        TDor& dor = *found.emplace_back(new TDor());
        // Without the catalogue the record still counts, with its ids at 0 and its texts empty.
        if (!catalogue->Opened)
            continue;
        dor.Id_dor = action->AsInteger();
        dor.Id_zagr = hazardId;
        // Links of action 7 to hazards 3 and 5 give two records but one catalogue read. An id of 0
        // or less is not looked up in readBefore.
        if (const TDor* same = dor.Id_dor > 0 ? readBefore.value(dor.Id_dor) : nullptr) {
            dor.Opis = same->Opis;
            dor.Opis_2 = same->Opis_2;
            dor.Id_katDor = same->Id_katDor;
        } else {
            catalogue->GetDor(dor);
            readBefore.insert(dor.Id_dor, &dor);
        }
    }
    count = int(found.size());
    TDor** result = nullptr;
    if (count > 0) {
        result = new TDor*[found.size()];
        std::copy(found.begin(), found.end(), result);
    }
    // The list belongs to the caller and may be gone after the return.
    ZagrList = nullptr;
    return result;
}
