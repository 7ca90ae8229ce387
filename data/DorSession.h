/*
 * Declares the session that reads, writes and deletes actions by id; FirmId also picks the link
 * table that DeleteDor cleans.
 */
#pragma once

#include "data/DBSession.h"

class TDor;
class TKatDor;

// Session on the action table Dor_<n>.db (the catalogue is Dor_0.db).
class TDorSession : public TDBSession {
public:
    TDorSession(int firmId, bool readOnly);
    TDorSession(const QString& directory, const QString& aliasPrefix, const QString& fileName);
    explicit TDorSession(bool readOnly);

    bool WriteDor(TDor& dor);
    bool GetDor(TDor& dor);
    void DeleteDor(const TDor& dor);
    // Deletes no action: those of the category get category 0.
    void DeleteByKat(const TKatDor& category);

    int FirmId = 0;

private:
    void SetColumns(const TDor& dor);
    void ReadColumns(TDor& dor);
};
