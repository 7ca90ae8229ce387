#pragma once

#include "data/DBSession.h"
#include "data/Rejestr.h"

// Session on the measurements of the cards Pomiar_<firm>.db.
class TPomiarSession : public TDBSession {
public:
    explicit TPomiarSession(int firmId);

    void DeleteDataByParent(int parentKey);
    bool WriteData(TPomiar& record);
    bool GetData(TPomiar& record);
    // False when the array is missing or any single write failed.
    bool WriteAllData(TTablica<TPomiar>* records);
    TTablica<TPomiar>* GetAllData(const TKarta& parent);

    int FirmId = 0;
};
