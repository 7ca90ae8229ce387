#pragma once

#include "data/DBSession.h"

class TSetOfUserSugestion;
class TUserSugestion;

// Session on the user's suggestions Sugest.db.
class TSugestSession : public TDBSession {
public:
    TSugestSession();

    TSetOfUserSugestion* GetSugestAll();
    void WriteSugest(TUserSugestion* remark);
    // Writes every remark; a remark whose row is gone is skipped.
    void WriteSugestAll(TSetOfUserSugestion* remarks);
    void DeleteSugest(const TUserSugestion* remark);

private:
    void WriteRemark(TUserSugestion& remark);
};
