#pragma once

#include "data/DBSession.h"
#include "data/Rejestr.h"

class TPomiarSession;

// Session on the measurement cards Karta_<firm>.db; with children it owns the measurement session.
class TKartaSession : public TDBSession {
public:
    TKartaSession(int firmId, bool withChildren);
    ~TKartaSession() override;

    void DeleteData(int key);
    void DeleteDataByParent(int parentKey);
    bool WriteData(TKarta& record);
    bool GetData(TKarta& record);
    // Reads the current row's columns into record and moves to the next row; the record's
    // measurements are left as they are.
    void ReadRow(TKarta& record);
    // False when the array is missing or any single write failed.
    bool WriteAllData(TTablica<TKarta>* records);
    TTablica<TKarta>* GetAllData(const TRejestr& parent);
    // Raises the not-opened text of the first session of the cascade that is not open.
    void CheckCascade() const;

    int FirmId = 0;
    TPomiarSession* Child = nullptr;
};
