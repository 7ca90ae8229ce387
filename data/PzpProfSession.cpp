/*
 * Keeps the rows that tie works to job profiles, and carries changes on to their neighbours.
 * Deletions remove the link rows first and then the matching rows of TMOPPzpProfSession, whose
 * table must open before the first row goes. Adding or updating a link writes its row and then
 * marks the profile as changed through a TProfSession, when FirmId is above 0.
 */
#include "data/PzpProfSession.h"

#include "data/MOPPzpProfSession.h"
#include "data/ProfSession.h"
#include "data/PzpProf.h"
#include "data/RiskStore.h"
#include "data/SessionRows.h"

#include <memory>

namespace {

void setLinkColumns(TTable* table, const TPzpProf& link)
{
    table->FieldByName(QStringLiteral("Id_profil"))->SetAsInteger(link.Id_profil);
    table->FieldByName(QStringLiteral("Id_pzp"))->SetAsInteger(link.Id_pzp);
    table->FieldByName(QStringLiteral("Udz_pzp"))->SetAsFloat(link.Udz_pzp);
}

} // namespace

TPzpProfSession::TPzpProfSession(int firmId, bool readOnly)
    : TDBSession(RiskStore->CurrentDir, QString()), FirmId(firmId)
{
    OpenSessionTable(QStringLiteral("PzpProf_%1.db").arg(firmId), 7, 0, readOnly);
}

// Opens the dependent table for a moment without changing it, so that DeleteProf can stop before
// its first deletion.
void TPzpProfSession::CheckCascade(const QString& operation) const
{
    TMOPPzpProfSession places(FirmId);
    SessionRows::requireOpened(&places, operation);
}

// False means a table without rows, and the callers then leave the dependent rows alone. True does
// not promise that a row matched.
bool TPzpProfSession::DeleteMatching(const QStringList& columns, const QVariantList& values)
{
    if (!SessionRows::wholeTableHasRows(Table))
        return false;
    SessionRows::deleteEveryMatch(Table, columns, values);
    return true;
}

void TPzpProfSession::Delete(int idProfil, int idPzp)
{
    CheckOpened(QStringLiteral("DTPzpProfSession::Delete"));
    if (idProfil <= 0 || idPzp <= 0)
        Fail(QStringLiteral("TPzpProfSession::Delete"), ReasonBadArguments());
    if (!TableActive())
        Fail(QStringLiteral("Delete"), ReasonTableClosed(QStringLiteral("usuwania")));
    TMOPPzpProfSession places(FirmId);
    SessionRows::requireOpened(&places, QStringLiteral("DeleteByPzp"));
    // Columns and values pair up by position, Id_profil with idProfil; the call below takes the
    // two ids the other way round.
    if (DeleteMatching({QStringLiteral("Id_profil"), QStringLiteral("Id_pzp")}, {idProfil, idPzp}))
        places.DeleteByPzp(idPzp, idProfil);
}

void TPzpProfSession::DeleteByPzp(int idPzp)
{
    const QString op = QStringLiteral("DeleteByPzp");
    SessionRows::requireKeyAndTable(*this, op, idPzp, QStringLiteral("usuwania"));
    TMOPPzpProfSession places(FirmId);
    SessionRows::requireOpened(&places, op);
    if (DeleteMatching({QStringLiteral("Id_pzp")}, {idPzp}))
        places.DeleteByPzp(idPzp, 0);
}

void TPzpProfSession::DeleteByProf(int idProfil)
{
    const QString op = QStringLiteral("DeleteByProf");
    SessionRows::requireKeyAndTable(*this, op, idProfil, QStringLiteral("usuwania"));
    TMOPPzpProfSession places(FirmId);
    SessionRows::requireOpened(&places, op);
    if (DeleteMatching({QStringLiteral("Id_profil")}, {idProfil}))
        places.DeleteByProf(idProfil);
}

void TPzpProfSession::AddPzpProf(TPzpProf& link)
{
    const QString op = QStringLiteral("AddPzpProf");
    SessionRows::requireTable(*this, op, QStringLiteral("dodania rekordów"));
    Table->Append();
    setLinkColumns(Table, link);
    Table->Post();
    // The key is read back only once the row is posted.
    link.Id_pzpprofil = Table->FieldByName(QStringLiteral("Id_pzpprofil"))->AsInteger();
    if (FirmId > 0) {
        TProfSession profiles(FirmId, false);
        profiles.SetFieldZmieniony(link.Id_profil, true, QStringLiteral("Dodano nowy PZP."));
    }
}

// A link without a key above 0 fails, as does a key missing from a filled table; a closed or empty
// table ends the call without a change.
void TPzpProfSession::UpdatePzpProf(TPzpProf& link)
{
    const QString op = QStringLiteral("UpdatePzpProf");
    CheckOpened(op);
    if (link.Id_pzpprofil <= 0)
        Fail(op, ReasonBadArguments());
    if (!TableActive())
        return;
    // A filter left on could hide the row and make the search fail.
    SetFilterOff();
    if (Table->RecordCount() < 1)
        return;
    SessionRows::locateOrFail(Table, op, QStringLiteral("Id_pzpprofil"), link.Id_pzpprofil);
    Table->Edit();
    setLinkColumns(Table, link);
    Table->Post();
    {
        TMOPPzpProfSession places(FirmId);
        // Passes the new share on to the dependent rows.
        places.UpdateMOPPzp_udz(link, link.Udz_pzp);
    }
    if (FirmId > 0) {
        TProfSession profiles(FirmId, false);
        profiles.SetFieldZmieniony(link.Id_profil, true, QStringLiteral("Aktualizacja PZP."));
    }
}
