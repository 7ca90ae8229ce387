/*
 * Reads the texts of the works in one table as TNazwaOpis objects and deletes a work together with
 * what hangs on it. The calls that take a key pass through requireKeyAndTable, return quietly on
 * an empty table and locate the row before they touch it. FirmId decides how far a delete reaches:
 * 0 stops at the work's own row, another value goes on to that company's profile links and
 * hazards.
 */
#include "data/PzpSession.h"

#include "data/NazwaOpis.h"
#include "data/PzpProfSession.h"
#include "data/RiskStore.h"
#include "data/SessionRows.h"
#include "data/ZagrSession.h"

#include <memory>

namespace {

const QString KeyColumn = QStringLiteral("Id_pzp");

} // namespace

TPzpSession::TPzpSession(int firmId, bool readOnly) : TDBSession(RiskStore->CurrentDir, QString()), FirmId(firmId)
{
    OpenSessionTable(QStringLiteral("Pzp_%1.db").arg(firmId), 4, 0, readOnly);
}

// FirmId keeps its default of 0 here, so DeletePzp on such a session removes the work's row alone.
TPzpSession::TPzpSession(const QString& directory, const QString& aliasPrefix, const QString& fileName)
    : TDBSession(directory, aliasPrefix)
{
    OpenSessionTable(fileName, 4, 0, false);
}

TNazwaOpis** TPzpSession::GetNazwaOpis(int* count)
{
    CheckOpened(QStringLiteral("GetNazwaOpis"));
    if (!TableActive())
        return nullptr;
    if (Table->Filtered())
        SetFilterOff();
    const int n = Table->RecordCount();
    if (n <= 0)
        return nullptr;
    if (count)
        *count = n;
    // The caller takes over both the array and its n objects. No null marks the end, so a caller
    // needs count to know the length.
    auto** all = new TNazwaOpis*[n];
    bool ok = true;
    bool boxShown = false;
    for (int i = 0; i < n; ++i) {
        all[i] = new TNazwaOpis();
        all[i]->Id = Table->FieldByName(KeyColumn)->AsInteger();
        all[i]->Opis = ReadTextGuarded(QStringLiteral("Opis"), ok, &boxShown);
        Table->Next();
    }
    return all;
}

TNazwaOpis* TPzpSession::GetNazwaOpis(int idPzp)
{
    // The unique_ptr frees the object if a check or the lookup fails or the table is empty;
    // release hands it to the caller.
    auto work = std::make_unique<TNazwaOpis>();
    work->Id = idPzp;
    SessionRows::requireKeyAndTable(*this, QStringLiteral("GetNazwaOpis"), idPzp, QStringLiteral("odczytu"));
    if (!SessionRows::wholeTableHasRows(Table))
        return nullptr;
    GetNazwaOpis(*work);
    return work.release();
}

void TPzpSession::GetNazwaOpis(TNazwaOpis& work)
{
    const QString op = QStringLiteral("GetNazwaOpis");
    SessionRows::requireKeyAndTable(*this, op, work.Id, QStringLiteral("odczytu"));
    if (!SessionRows::wholeTableHasRows(Table))
        return;
    SessionRows::locateOrFail(Table, op, KeyColumn, work.Id);
    bool ok = true;
    work.Opis = ReadTextGuarded(QStringLiteral("Opis"), ok);
}

void TPzpSession::DeletePzp(int idPzp)
{
    const QString op = QStringLiteral("DeletePzp");
    SessionRows::requireKeyAndTable(*this, op, idPzp, QStringLiteral("usuwania"));
    if (!SessionRows::wholeTableHasRows(Table))
        return;
    SessionRows::locateOrFail(Table, op, KeyColumn, idPzp);
    if (FirmId == 0) {
        Table->Delete();
        return;
    }
    // Every table the work reaches must be open before it goes, so nothing is left behind.
    auto links = std::make_unique<TPzpProfSession>(FirmId);
    SessionRows::requireOpened(links.get(), QStringLiteral("DeleteByPzp"));
    links->CheckCascade(QStringLiteral("DeleteByPzp"));
    auto hazards = std::make_unique<TZagrSession>(FirmId, -1, false);
    SessionRows::requireOpened(hazards.get(), QStringLiteral("DeleteByPZP"));
    // Both sessions stay open from the checks to the end, so the deletes run on the very tables
    // that were just tested.
    Table->Delete();
    links->DeleteByPzp(idPzp);
    hazards->DeleteByPZP(idPzp);
}
