#pragma once

#include "data/DBSession.h"

class TPzpProf;

// Session on the works of the job profiles PzpProf_<firm>.db.
class TPzpProfSession : public TDBSession {
public:
    explicit TPzpProfSession(int firmId, bool readOnly = false);

    void Delete(int idProfil, int idPzp);
    void DeleteByPzp(int idPzp);
    void DeleteByProf(int idProfil);
    void AddPzpProf(TPzpProf& link);
    void UpdatePzpProf(TPzpProf& link);
    // Raises the not-opened text of operation when the place links cannot be opened.
    void CheckCascade(const QString& operation) const;

    int FirmId = 0;

private:
    // Deletes every row matching the columns; false when the table was empty.
    bool DeleteMatching(const QStringList& columns, const QVariantList& values);
};
