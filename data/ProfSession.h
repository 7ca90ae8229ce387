#pragma once

#include "data/DBSession.h"

class TNazwaOpis;
class TProfOpisSession;
class TSetOfDzkor;

// Session on the job profiles Prof_<firm>.db; owns the profile description session.
class TProfSession : public TDBSession {
public:
    TProfSession(int firmId, bool readOnly);
    ~TProfSession() override;

    void LoadDzkorProfil(TSetOfDzkor* actions);
    void SetFieldZmieniony(int idProfil, bool flag, const QString& note);
    void FastGetNazwaOpis(TNazwaOpis& profile);
    void GetNazwaOpis(TNazwaOpis& profile);
    TNazwaOpis* GetNazwaOpis(int idProfil);
    // Every profile of the current view: a new array of count new records, or null.
    TNazwaOpis** GetNazwaOpis(int* count);
    // Appends (id -1) or rewrites the profile; true when it counts as changed.
    bool SetNazwaOpis(TNazwaOpis& profile);
    void DeleteProf(int idProfil);

    int FirmId = 0;
    TProfOpisSession* Opisy = nullptr;
};
