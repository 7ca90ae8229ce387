#pragma once

#include "data/DBSession.h"

#include <QStringList>

// Session on the employees' tasks Zadania_<firm>.db.
class TZadaniaSession : public TDBSession {
public:
    explicit TZadaniaSession(int firmId);

    // The distinct task codes, sorted ignoring letter case. The caller owns the list.
    QStringList* GetKodList();
    // Every task of an employee (employee id above 0, filter left on), or one task.
    void DeleteZadania(int idZad, int idPrac);
};
