#pragma once

#include "data/DBSession.h"
#include "data/Rejestr.h"

class TKartaSession;
class TZatrudnienieSession;

// Session on the register of harmful-factor measurements Rejestr_<firm>.db; with children it
// owns the sessions of the whole tree below the entries.
class TRejestrSession : public TDBSession {
public:
    TRejestrSession(int firmId, bool withChildren);
    ~TRejestrSession() override;

    // Deletes the entry with its employment records, yearly figures, cards and measurements.
    void DeleteData(int key);
    bool WriteData(TRejestr& record);
    bool GetData(TRejestr& record);
    // False when the array is missing or any single write of the tree failed.
    bool WriteAllData(TSetOfRejestr* records);
    // The entries of a profile (id above 0) or every entry, each with its tree.
    TSetOfRejestr* GetAllData(int idProfil);
    void CheckCascade() const;

    int FirmId = 0;
    TZatrudnienieSession* Zatrudnienie = nullptr;
    TKartaSession* Karty = nullptr;
};
