#pragma once

#include "data/DBSession.h"

class TOcenaLabel;

// Session on the captions of the assessments OcenaLabel_<firm>.db.
class TOcenaLabelSession : public TDBSession {
public:
    TOcenaLabelSession(int firmId, bool readOnly);

    void SetFields(const TOcenaLabel& label);
    void ReadFields(TOcenaLabel& label);
    bool WriteData(TOcenaLabel& label);
    // The captions of the assessment Id_oceny (or of the current row); a missing row leaves
    // the defaults.
    bool GetData(TOcenaLabel& label);
    void DeleteOcenaFromParent(int idOceny);

    int FirmId = 0;
};
