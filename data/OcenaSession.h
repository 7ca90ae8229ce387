#pragma once

#include "data/DBSession.h"

class TOcena;
class TOcenaLabelSession;

// Session on the register of assessments made Ocena_<firm>.db; owns the caption session.
class TOcenaSession : public TDBSession {
public:
    explicit TOcenaSession(int firmId);
    ~TOcenaSession() override;

    // Appends or updates the assessment and then its captions; false when the row was not
    // written (nothing of the captions is written then).
    bool WriteOcena(TOcena& assessment);
    bool GetOcena(TOcena& assessment);
    void DeleteOcena(const TOcena& assessment);
    void DeleteOcenaFromProfil(int idProfil);
    // Raises the not-opened text of operation when the caption table is not open.
    void CheckCascade(const QString& operation) const;

    int FirmId = 0;
    TOcenaLabelSession* Labels = nullptr;

private:
    void SetColumns(const TOcena& assessment);
    void ReadColumns(TOcena& assessment);
};
