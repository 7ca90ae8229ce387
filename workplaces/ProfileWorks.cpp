/*
 * Reads a job profile's works, and the places of one such work, out of two link tables into plain
 * value lists. Both functions open their own session for the call, have linksOf narrow its table
 * to one id and walk the rows in table order. The linkId of a ProfileWork is the id that
 * workPlaceShares takes.
 */
#include "workplaces/ProfileWorks.h"

#include "data/MOPPzpProfSession.h"
#include "data/NazwaOpis.h"
#include "data/PzpProfSession.h"
#include "data/PzpSession.h"
#include "platform/db/Table.h"

#include <memory>

namespace {

// The session's rows whose column holds id; null when the links do not open.
TTable* linksOf(TDBSession& links, const QString& column, int id)
{
    if (!links.Opened)
        return nullptr;
    // The filter is put on the session's own table, so a caller must keep its session alive while
    // it walks the returned pointer.
    links.Table->SetFilter(column + " = " + QString::number(id));
    links.Table->SetFiltered(true);
    return links.Table;
}

} // namespace

QList<ProfileWork> profileWorks(int firmId, int profileId)
{
    QList<ProfileWork> result;
    TPzpProfSession links(firmId, true);
    TTable* table = linksOf(links, "Id_profil", profileId);
    if (!table || table->RecordCount() <= 0)
        return result;
    // Opened only once there are links to resolve, so a profile without works never touches this
    // table.
    TPzpSession works(firmId, true);
    for (table->First(); !table->Eof(); table->Next()) {
        ProfileWork work;
        work.linkId = table->FieldByName("Id_pzpprofil")->AsInteger();
        work.workId = table->FieldByName("Id_pzp")->AsInteger();
        work.share = table->FieldByName("Udz_pzp")->AsFloat();
        // Each row's description object is owned here and freed at the end of the pass. A null
        // one, from a closed table or a lookup that finds nothing, gives "?" and the row is still
        // listed.
        const std::unique_ptr<TNazwaOpis> stored(works.Opened ? works.GetNazwaOpis(work.workId) : nullptr);
        work.name = stored ? stored->Opis : QStringLiteral("?");
        result.append(work);
    }
    return result;
}

QList<PlaceShare> workPlaceShares(int firmId, int profileWorkId)
{
    QList<PlaceShare> result;
    TMOPPzpProfSession links(firmId, true);
    TTable* table = linksOf(links, "Id_pzpprofil", profileWorkId);
    if (!table)
        return result;
    for (table->First(); !table->Eof(); table->Next())
        result.append({table->FieldByName("Id_mpprofil")->AsInteger(), table->FieldByName("Id_mop")->AsInteger(),
                       table->FieldByName("Udz_mop")->AsFloat()});
    return result;
}
