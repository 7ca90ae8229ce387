#pragma once

#include "data/DBSession.h"

#include <QSet>

class TOptions;
class TZagrSession;

// Session on the company table Firma.db (or a company table of another data set). Most callers
// drive its Table themselves.
class TFirmSession : public TDBSession {
public:
    explicit TFirmSession(bool readOnly);
    TFirmSession(const QString& directory, const QString& aliasPrefix, const QString& fileName);

    // Stores the options' current method in Branza of the company.
    void SetBranza(int firmId, const TOptions& options);
    // Deletes the company's row, its neutral hazards with their cascade and its table files;
    // files that could not be deleted are named in the error raised at the end.
    void DeleteFirm(int firmId);
    // Writes a verifier of the new password (or the empty value) into Haslo of every company.
    void WriteHaslo(const QString& newPassword);

    // The file name bases of the per-company tables.
    static const QStringList& CompanyTableBases();
    // The companies (Id_firm above 0) whose tables folder holds.
    static QSet<int> CompanyTableIds(const QString& folder);
    // True when folder holds a table of some company.
    static bool CompanyTablesExist(const QString& folder);
    // The company whose table fileName is ("Mop_3.db" → 3); 0 for a shared table.
    static int CompanyOfTable(const QString& fileName);

private:
    void DeleteNeutralHazards(TZagrSession& catalogue, int firmId);
};
