/*
 * Maintains the rows that tie a profile's work to a place, and keeps the hazards inherited from
 * the catalogue in step with them. Adding a link copies the company's neutral hazards of that
 * place into the company's own table; deleting the last link of a work and place removes those
 * copies again. Most methods narrow the session's one table with a filter and leave it set, so a
 * caller must not assume that it sees the whole table afterwards.
 */
#include "data/MOPPzpProfSession.h"

#include "data/MopPzpProf.h"
#include "data/ProfSession.h"
#include "data/PzpProf.h"
#include "data/RiskStore.h"
#include "data/SessionRows.h"
#include "data/Zagr.h"
#include "data/ZagrSession.h"

#include <memory>

using SessionRows::equals;

namespace {

QString pairFilter(int idPzp, int idMop)
{
    return equals(QStringLiteral("Id_pzp"), idPzp) + QStringLiteral(" and ") + equals(QStringLiteral("Id_mop"), idMop);
}

// Writes every column of the link but its key Id_mpprofil, which AddMOPPzpProf reads back after
// the post and UpdateMOPPzpProf uses to find the row. The table must already be in append or edit
// state.
void setLinkColumns(TTable* table, const TMopPzpProf& link)
{
    table->FieldByName(QStringLiteral("Id_pzpprofil"))->SetAsInteger(link.Id_pzpprofil);
    table->FieldByName(QStringLiteral("Id_pzp"))->SetAsInteger(link.Id_pzp);
    table->FieldByName(QStringLiteral("Id_mop"))->SetAsInteger(link.Id_mop);
    table->FieldByName(QStringLiteral("Id_profil"))->SetAsInteger(link.Id_profil);
    table->FieldByName(QStringLiteral("Udz_pzp"))->SetAsFloat(link.Udz_pzp);
    table->FieldByName(QStringLiteral("Udz_mop"))->SetAsFloat(link.Udz_mop);
}

} // namespace

TMOPPzpProfSession::TMOPPzpProfSession(int firmId, bool readOnly)
    : TDBSession(RiskStore->CurrentDir, QString()), FirmId(firmId)
{
    OpenSessionTable(QStringLiteral("MopPzpProf_%1.db").arg(firmId), 8, 0, readOnly);
}

// Counts the matching rows under a temporary filter, then puts back the caller's filter text and
// state, so it can be called in the middle of other filtered work. A place id below 1 or a closed
// table gives false.
bool TMOPPzpProfSession::IsProfil(int idPzp, int idMop)
{
    CheckOpened(QStringLiteral("IsProfil"));
    if (idMop < 1 || !TableActive())
        return false;
    const QString keptText = Table->Filter();
    const bool keptOn = Table->Filtered();
    SetFilterOn(idPzp < 1 ? equals(QStringLiteral("Id_mop"), idMop) : pairFilter(idPzp, idMop));
    const int count = Table->RecordCount();
    Table->SetFilter(keptText);
    Table->SetFiltered(keptOn);
    return count > 0;
}

void TMOPPzpProfSession::Delete(int idPzp, int idMop, int idProfil)
{
    const QString op = QStringLiteral("Delete");
    CheckOpened(op);
    if (idPzp <= 0 || idMop <= 0 || idProfil <= 0)
        Fail(op, ReasonBadArguments());
    if (!TableActive())
        Fail(op, ReasonTableClosed(QStringLiteral("usuwania")));
    // The filter names all three ids, so deleting the view removes this profile's links and leaves
    // those of other profiles alone.
    SetFilterOn(pairFilter(idPzp, idMop) + QStringLiteral(" and ") + equals(QStringLiteral("Id_profil"), idProfil));
    SessionRows::deleteView(Table);
    // The inherited copies belong to the pair, not to one profile: they stay while any other
    // profile still does this work at this place.
    if (IsProfil(idPzp, idMop))
        return;
    TZagrSession hazards(FirmId, -1, false);
    if (!hazards.Opened || !hazards.Table->FindField(QStringLiteral("Id_parent")))
        return;
    // A positive Id_parent marks the inherited copies; hazards entered directly for the same work
    // and place have none and stay.
    hazards.Table->SetFilter(pairFilter(idPzp, idMop) + QStringLiteral(" and Id_parent > 0"));
    hazards.Table->SetFiltered(true);
    // The count is fixed before the loop, which has no Next: each deletion shrinks the filtered
    // view and the following row takes the place of the deleted one.
    const int n = hazards.Table->RecordCount();
    hazards.Table->First();
    for (int i = 0; i < n; ++i)
        hazards.DeleteZagr(0, false);
}

// Removes link rows only. The hazards of the place are left to the caller, as
// TMOPSession::DeleteMOP does with its own hazard sessions.
void TMOPPzpProfSession::DeleteByMOP(int idMop)
{
    SessionRows::requireKeyAndTable(*this, QStringLiteral("DeleteByMOP"), idMop, QStringLiteral("usuwania"));
    if (SessionRows::wholeTableHasRows(Table))
        SessionRows::deleteEveryMatch(Table, QStringLiteral("Id_mop"), idMop);
}

void TMOPPzpProfSession::DeleteByProf(int idProfil)
{
    SessionRows::requireKeyAndTable(*this, QStringLiteral("DeleteByProf"), idProfil, QStringLiteral("usuwania"));
    if (SessionRows::wholeTableHasRows(Table))
        SessionRows::deleteEveryMatch(Table, QStringLiteral("Id_profil"), idProfil);
}

// Deletes the links of a work for one profile, or for all profiles when idProfil is 0 or less.
void TMOPPzpProfSession::DeleteByPzp(int idPzp, int idProfil)
{
    SessionRows::requireKeyAndTable(*this, QStringLiteral("DeleteByPzp"), idPzp, QStringLiteral("usuwania"));
    // A filter left by an earlier call would make the count cover only part of the table.
    SetFilterOff();
    if (Table->RecordCount() <= 0)
        return;
    Table->First();
    QString filter = equals(QStringLiteral("Id_pzp"), idPzp);
    if (idProfil > 0)
        filter += QStringLiteral(" and ") + equals(QStringLiteral("Id_profil"), idProfil);
    SetFilterOn(filter);
    SessionRows::deleteView(Table);
}

// Deletes and returns nothing: it leaves the table filtered to the pair for the caller to walk.
void TMOPPzpProfSession::FetchProfPzpMOP(int idPzp, int idMop)
{
    const QString op = QStringLiteral("FetchProfPzpMOP");
    CheckOpened(op);
    if (idPzp <= 0 || idMop <= 0)
        Fail(op, ReasonBadArguments());
    if (!Table)
        Fail(op, ReasonTableClosed(QStringLiteral("filtrowania")));
    SetFilterOn(pairFilter(idPzp, idMop));
}

void TMOPPzpProfSession::AddMOPPzpProf(TMopPzpProf& link)
{
    const QString op = QStringLiteral("AddMOPPzpProf");
    SessionRows::requireTable(*this, op, QStringLiteral("dodania rekordu"));
    Table->Append();
    setLinkColumns(Table, link);
    Table->Post();
    // The key is known only after the post, and the caller gets it through the reference.
    link.Id_mpprofil = Table->FieldByName(QStringLiteral("Id_mpprofil"))->AsInteger();
    {
        TProfSession profiles(FirmId, false);
        profiles.SetFieldZmieniony(link.Id_profil, true, QStringLiteral("Dodano nowy MOP do profilu."));
    }
    TZagrSession target(FirmId, -1, false);
    TZagrSession source(0, -1, true);
    // The link is already posted here, so a hazard table that is not ready only skips the copying.
    if (!SessionRows::ready(target) || !SessionRows::ready(source))
        return;
    source.Table->SetFilter(equals(QStringLiteral("Id_mop"), link.Id_mop) + QStringLiteral(" and ")
                            + equals(QStringLiteral("Id_gzagr"), FirmId));
    source.Table->SetFiltered(true);
    const int n = source.Table->RecordCount();
    source.Table->First();
    for (int i = 0; i < n; ++i) {
        TZagr hazard;
        source.GetZagr(hazard, false, true, true);
        // The order of these assignments matters. A neutral row keeps its company in Id_gzagr and
        // its template in Id_pzp, so the template must move before Id_pzp takes the work. With
        // template 120 and a link to work 15, the copy gets Id_gzagr 120 and Id_pzp 15.
        hazard.Id_gzagr = hazard.Id_pzp;
        hazard.Id_pzp = link.Id_pzp;
        hazard.Id_mop = link.Id_mop;
        target.CopyZagr(hazard);
    }
}

// The link only selects the rows by Id_pzpprofil; the value written comes from the separate share
// argument.
void TMOPPzpProfSession::UpdateMOPPzp_udz(const TPzpProf& link, double share)
{
    SessionRows::requireKeyAndTable(*this, QStringLiteral("UpdateMOPPzp_udz"), link.Id_pzpprofil,
                                    QStringLiteral("dodania rekordu"));
    SetFilterOn(equals(QStringLiteral("Id_pzpprofil"), link.Id_pzpprofil));
    SessionRows::editView(Table, [&] { Table->FieldByName(QStringLiteral("Udz_pzp"))->SetAsFloat(share); });
}

// Passes a neutral hazard on to every work linked to its place, one copy per link row.
void TMOPPzpProfSession::UpdateMOPforMOP(const TZagr& neutral)
{
    SessionRows::requireKeyAndTable(*this, QStringLiteral("UpdateMOPforMOP"), neutral.Id_mop,
                                    QStringLiteral("dodania rekordu"));
    SetFilterOn(equals(QStringLiteral("Id_mop"), neutral.Id_mop));
    TZagrSession hazards(FirmId, -1, false);
    if (!hazards.Opened)
        return;
    const int n = Table->RecordCount();
    TZagr copy(neutral);
    // Done once before the loop, because the loop overwrites Id_pzp, which until then holds the
    // template id.
    if (n > 0)
        copy.Id_gzagr = copy.Id_pzp;
    Table->First();
    for (int i = 0; i < n; ++i) {
        copy.Id_pzp = Table->FieldByName(QStringLiteral("Id_pzp"))->AsInteger();
        hazards.CopyZagr(copy);
        Table->Next();
    }
}

void TMOPPzpProfSession::UpdateMOPPzpProf(const TMopPzpProf& link)
{
    const QString op = QStringLiteral("UpdateMOPPzpProf");
    SessionRows::requireKeyAndTable(*this, op, link.Id_mpprofil, QStringLiteral("dodania rekordu"));
    SessionRows::locateOrFail(Table, op, QStringLiteral("Id_mpprofil"), link.Id_mpprofil);
    Table->Edit();
    setLinkColumns(Table, link);
    Table->Post();
}
