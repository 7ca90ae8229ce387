#pragma once

#include "data/DBSession.h"

class TDor;
class TZagr;

// Session on the action-to-hazard links DorZagr_<n>.db.
class TDorZagrSession : public TDBSession {
public:
    TDorZagrSession(int firmId, bool readOnly);
    TDorZagrSession(const QString& directory, const QString& aliasPrefix, const QString& fileName);

    void DeleteByDOR(const TDor& dor);
    // Deletes the links of one hazard (filterFirst) or every row of the filter set before.
    void DeleteByZagr(int idZagr, bool filterFirst);
    void FetchDorZagr(const TZagr& zagr);
    void FetchDorZagr(const QString& filterText);
    // The actions linked to the listed hazards (ended by an id of 0 or less), texts from the
    // catalogue; a new array of count new records, or null. The caller owns them.
    TDor** GetAllForAll(const int* idList, int& count);
    void ZagrListFilterRecord(TTable* dataSet, bool& accept) const;

    int FirmId = 0;
    const int* ZagrList = nullptr;
};
