#pragma once

#include "data/DBSession.h"

class TNazwaOpis;
class TOcenaPlan;
class TOcenyPlan_4;
class TSetOfOcenyPlan;

// Session on the planned assessment dates OcenyPlan_<firm>.db.
class TOcenyPlanSession : public TDBSession {
public:
    explicit TOcenyPlanSession(int firmId);

    bool WriteOcenyPlan(TOcenaPlan& value);
    bool GetOcenyPlan(TOcenaPlan& value);
    // Fills the group's values from the profile's rows in table order; values beyond the
    // profile's rows keep their preset.
    void GetOcenyPlan_4(TOcenyPlan_4* group);
    void WriteOcenyPlan_4(TOcenyPlan_4* group);
    TSetOfOcenyPlan* GetOcenyPlanAll(TNazwaOpis** profiles, int count);
    void WriteOcenyPlanAll(TSetOfOcenyPlan* plans);

    int FirmId = 0;
};
