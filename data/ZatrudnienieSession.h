#pragma once

#include "data/DBSession.h"
#include "data/Rejestr.h"

class TZatrudRokSession;

// Session on the employment records Zatrudnienie_<firm>.db; with children it owns the yearly figures' session.
class TZatrudnienieSession : public TDBSession {
public:
    TZatrudnienieSession(int firmId, bool withChildren);
    ~TZatrudnienieSession() override;

    void DeleteData(int key);
    void DeleteDataByParent(int parentKey);
    bool WriteData(TZatrudnienie& record);
    bool GetData(TZatrudnienie& record);
    // Reads the current row's columns into record and moves to the next row; the record's
    // years are left as they are.
    void ReadRow(TZatrudnienie& record);
    // False when the array is missing or any single write failed.
    bool WriteAllData(TTablica<TZatrudnienie>* records);
    TTablica<TZatrudnienie>* GetAllData(const TRejestr& parent);
    // Raises the not-opened text of the first session of the cascade that is not open.
    void CheckCascade() const;

    int FirmId = 0;
    TZatrudRokSession* Child = nullptr;
};
