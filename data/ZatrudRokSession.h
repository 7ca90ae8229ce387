#pragma once

#include "data/DBSession.h"
#include "data/Rejestr.h"

// Session on the yearly employment figures ZatrudRok_<firm>.db.
class TZatrudRokSession : public TDBSession {
public:
    explicit TZatrudRokSession(int firmId);

    void DeleteDataByParent(int parentKey);
    bool WriteData(TZatrudRok& record);
    bool GetData(TZatrudRok& record);
    // False when the array is missing or any single write failed.
    bool WriteAllData(TTablica<TZatrudRok>* records);
    TTablica<TZatrudRok>* GetAllData(const TZatrudnienie& parent);

    int FirmId = 0;
};
