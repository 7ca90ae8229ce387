#pragma once

#include "data/DBSession.h"

class TNazwaOpis;

// Session on the works and tasks Pzp_<firm>.db (Pzp_0.db: the global catalogue).
class TPzpSession : public TDBSession {
public:
    explicit TPzpSession(int firmId, bool readOnly = false);
    TPzpSession(const QString& directory, const QString& aliasPrefix, const QString& fileName);

    // Every work from the current row on; count is left alone when nothing is returned.
    TNazwaOpis** GetNazwaOpis(int* count);
    TNazwaOpis* GetNazwaOpis(int idPzp);
    void GetNazwaOpis(TNazwaOpis& work);
    // Deletes the work and, for a company, its profile links and its hazards.
    void DeletePzp(int idPzp);

    int FirmId = 0;
};
