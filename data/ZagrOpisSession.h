#pragma once

#include "data/DBSession.h"
#include "data/ZagrOpis.h"

// Session on the hazard description documents ZagrOpis.db.
class TZagrOpisSession : public TDBSession {
public:
    explicit TZagrOpisSession(bool readOnly);
    TZagrOpisSession(const QString& directory, const QString& aliasPrefix, const QString& fileName);

    void SetFields(TZagrOpis* document);
    void ReadFields(TZagrOpis* document);
    void GetData(TZagrOpis* document);
    TZagrOpis_Tab* GetAllData();
    void WriteData(TZagrOpis* document);
    // Leaves the document's links in place.
    void DeleteData(const TZagrOpis* document);
};
