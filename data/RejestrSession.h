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
    // Reads the current row's columns into record and moves to the next row; the record's
    // employment records and cards are left as they are.
    void ReadRow(TRejestr& record);
    // False when the array is missing or any single write of the tree failed.
    bool WriteAllData(TSetOfRejestr* records);
    // The entries of a profile (id above 0) or every entry, each with its tree; every entry is
    // read with each lower table passed once.
    TSetOfRejestr* GetAllData(int idProfil);
    void CheckCascade() const;

    int FirmId = 0;
    TZatrudnienieSession* Zatrudnienie = nullptr;
    TKartaSession* Karty = nullptr;

private:
    bool childrenReadable() const;
    TSetOfRejestr* readWholeRegister();
};
