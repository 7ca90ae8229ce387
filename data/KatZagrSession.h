/*
 * Declares access to hazard categories in which reading, writing or deleting a single category
 * also reaches its links, provided Links is set.
 */
#pragma once

#include "data/DBSession.h"
#include "data/KatZagr.h"

class TKatZagrZagrSession;

// Session on the hazard categories KatZagr.db; the first constructor owns a link session.
class TKatZagrSession : public TDBSession {
public:
    explicit TKatZagrSession(bool readOnly);
    TKatZagrSession(const QString& directory, const QString& aliasPrefix, const QString& fileName);
    ~TKatZagrSession() override;

    void SetFields(TKatZagr* category);
    void ReadFields(TKatZagr* category);
    void GetData(TKatZagr* category);
    TSetOfKatZagr* GetAllData();
    void WriteData(TKatZagr* category);
    void WriteAllData(TSetOfKatZagr* categories);
    void DeleteData(int idKatZagr);

    // Null after the three-argument constructor; otherwise owned and freed by the destructor.
    TKatZagrZagrSession* Links = nullptr;
};
