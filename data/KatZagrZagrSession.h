#pragma once

#include "data/DBSession.h"
#include "data/KatZagr.h"

// Session on the links of template hazards to categories KatZagrZagr.db.
class TKatZagrZagrSession : public TDBSession {
public:
    explicit TKatZagrZagrSession(bool readOnly);
    TKatZagrZagrSession(const QString& directory, const QString& aliasPrefix, const QString& fileName);

    void SetFields(TKatZagrZagr* link);
    void ReadFields(TKatZagrZagr* link);
    void GetData(TKatZagrZagr* link);
    // The links of one category; the table is left unfiltered.
    TSetOfKatZagrZagr* GetAllData(int idKatZagr);
    void WriteData(TKatZagrZagr* link);
    void WriteAllData(TSetOfKatZagrZagr* links);
    void DeleteData(int idKatZagrZagr);
    void DeleteDataByKat(int idKatZagr);
};
