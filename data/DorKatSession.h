#pragma once

#include "data/DBSession.h"

class TKatDor;

// Session on the categories of risk-reducing actions KatDor_0.db.
class TDorKatSession : public TDBSession {
public:
    TDorKatSession(const QString& directory, const QString& aliasPrefix, const QString& fileName);
    explicit TDorKatSession(bool readOnly);
    // The conversion program's form.
    TDorKatSession(int firmId, bool readOnly);

    bool WriteKatDor(TKatDor& category);
    bool GetKatDor(TKatDor& category);
    void DeleteKatDor(const TKatDor& category);

    int FirmId = 0;
};
