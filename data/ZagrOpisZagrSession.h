#pragma once

#include "data/DBSession.h"
#include "data/ZagrOpis.h"

// Session on the links of description documents to template hazards ZagrOpisZagr.db.
class TZagrOpisZagrSession : public TDBSession {
public:
    explicit TZagrOpisZagrSession(bool readOnly);
    TZagrOpisZagrSession(const QString& directory, const QString& aliasPrefix, const QString& fileName);

    void SetFields(TZagrOpisZagr* link);
    void ReadFields(TZagrOpisZagr* link);
    void GetData(TZagrOpisZagr* link);
    // The links of one hazard; the table is left unfiltered.
    TZagrOpisZagr_Tab* GetAllData(int idZagr);
    // A link to a document not stored before takes the document's key first.
    void WriteData(TZagrOpisZagr* link);
    void WriteAllData(TZagrOpisZagr_Tab* links);
    void DeleteData(const TZagrOpisZagr* link);
    void DeleteDataByParent(int idZagr);
};
