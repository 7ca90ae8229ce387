#include "workplaces/ProfileWorks.h"

#include "data/MOPPzpProfSession.h"
#include "data/NazwaOpis.h"
#include "data/PzpProfSession.h"
#include "data/PzpSession.h"
#include "platform/db/Table.h"

#include <memory>

QList<ProfileWork> profileWorks(int firmId, int profileId)
{
    QList<ProfileWork> result;
    TPzpProfSession links(firmId, true);
    if (!links.Opened)
        return result;
    TTable* table = links.Table;
    table->SetFilter("Id_profil = " + QString::number(profileId));
    table->SetFiltered(true);
    if (table->RecordCount() <= 0)
        return result;
    TPzpSession works(firmId, true);
    for (table->First(); !table->Eof(); table->Next()) {
        ProfileWork work;
        work.linkId = table->FieldByName("Id_pzpprofil")->AsInteger();
        work.workId = table->FieldByName("Id_pzp")->AsInteger();
        work.share = table->FieldByName("Udz_pzp")->AsFloat();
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
    if (!links.Opened)
        return result;
    TTable* table = links.Table;
    table->SetFilter("Id_pzpprofil = " + QString::number(profileWorkId));
    table->SetFiltered(true);
    for (table->First(); !table->Eof(); table->Next())
        result.append({table->FieldByName("Id_mpprofil")->AsInteger(), table->FieldByName("Id_mop")->AsInteger(),
                       table->FieldByName("Udz_mop")->AsFloat()});
    return result;
}
