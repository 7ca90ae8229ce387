#pragma once

#include "data/DBSession.h"

class TMopPzpProf;
class TPzpProf;
class TZagr;

// Session on the places of the profiles' works MopPzpProf_<firm>.db.
class TMOPPzpProfSession : public TDBSession {
public:
    explicit TMOPPzpProfSession(int firmId, bool readOnly = false);

    // Whether any profile links the place (and the work, when its id is 1 or more).
    bool IsProfil(int idPzp, int idMop);
    // Deletes one profile's links of a work to a place, and the inherited hazard copies of the
    // pair once no profile links it any more.
    void Delete(int idPzp, int idMop, int idProfil);
    void DeleteByMOP(int idMop);
    void DeleteByProf(int idProfil);
    void DeleteByPzp(int idPzp, int idProfil);
    void FetchProfPzpMOP(int idPzp, int idMop);
    void AddMOPPzpProf(TMopPzpProf& link);
    void UpdateMOPPzp_udz(const TPzpProf& link, double share);
    void UpdateMOPforMOP(const TZagr& neutral);
    void UpdateMOPPzpProf(const TMopPzpProf& link);

    int FirmId = 0;
};
