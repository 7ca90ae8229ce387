#pragma once

#include "data/DBSession.h"
#include "data/ProfOpis.h"
#include "data/SessionRows.h"

// Session on the profile descriptions ProfOpis_<firm>.db, driven by TProfSession.
class TProfOpisSession : public TDBSession {
public:
    TProfOpisSession(int firmId, bool readOnly);

    void SetFields(TProfOpis* description);
    void ReadFields(TProfOpis* description);
    bool WriteData(TProfOpis* description);
    bool GetData(TProfOpis* description);
    bool WriteAllData(TSetOfProfOpis* descriptions);
    // The descriptions of one profile, an empty array when it has none.
    TSetOfProfOpis* GetAllData(int idProfil);
    // The descriptions of every profile, read in one pass; GetAllData of a profile is its group.
    SessionRows::GroupedRows<TProfOpis> GetAllByProfile();
    void DeleteDataByParent(int idProfil);

    int FirmId = 0;
};
