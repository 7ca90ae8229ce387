#pragma once

#include "data/MOPPzpProfSession.h"
#include "data/MopPzpProf.h"
#include "data/PzpProf.h"
#include "data/PzpProfSession.h"

// A work's share of a profile, stored in the company's links; the link comes back with its key.
inline TPzpProf storeProfileWork(int firm, int profile, int work, double share)
{
    TPzpProfSession links(firm);
    TPzpProf link;
    link.Id_profil = profile;
    link.Id_pzp = work;
    link.Udz_pzp = share;
    links.AddPzpProf(link);
    return link;
}

// The profile work's share at a place, stored in the company's links with its key.
inline TMopPzpProf storeWorkPlace(int firm, const TPzpProf& work, int place, double share)
{
    TMOPPzpProfSession links(firm);
    TMopPzpProf link;
    link.Id_pzpprofil = work.Id_pzpprofil;
    link.Id_pzp = work.Id_pzp;
    link.Id_mop = place;
    link.Id_profil = work.Id_profil;
    link.Udz_pzp = work.Udz_pzp;
    link.Udz_mop = share;
    links.AddMOPPzpProf(link);
    return link;
}
