#pragma once

#include "companies/ImExBase.h"
#include "data/MapId.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>

class ReadOnlyFolderGuard;
class TDBSession;
class TNds;
class TTable;

// Where the import reports its phase and progress (the progress window does).
class ImportProgress {
public:
    virtual ~ImportProgress() = default;
    virtual void SetPhase(int phase) = 0;
    virtual void SetMax(double maximum) = 0;
    virtual void SetPosition(double position) = 0;
};

// Whether two limit values stand for the same thing: they share at least one of name,
// description and unit, and every one of those present in both is equal.
bool ndsMatches(const TNds& imported, const TNds& local);
// The first entry of map whose old id is oldId, or null.
const TMapId* findEntry(const TSetOfMapId* map, int oldId);
// The first entry of map whose old id is oldId: its new id; oldId itself when there is none.
int mappedId(const TSetOfMapId* map, int oldId);
// The new name of a company table member ("Zagr_12.DB" of company 12 for company 37:
// "Zagr_37.db"), in the table definitions' spelling; empty for a shared table or a name
// that is no table of the old company.
QString importedCompanyFileName(const QString& name, int oldId, int newId);

// Turns a company exchange file into a new company of the data set in use. Every phase runs
// on a copy of the data set in a staging folder beside it, swapped in only after all of them
// succeeded: a failure leaves the data set as it was.
class TImportFirma : public TImExBase {
public:
    TImportFirma();
    ~TImportFirma();

    void ReadHeader(const QString& fileName);
    void ReadPassword(const QString& fileName, QString& password);
    // 1 when the file was refused; else 0 with NewFirmId set (-1 when nothing was imported).
    int Import(const QString& fileName);

    // The phases, in the order MergeGlobalBases and Import run them.
    void CreateFirmRecord();
    void MergePzp();
    void MergePzpFile(TTable* local, const QString& member);
    int CopyFirmFiles();
    void MergeGlobalBases();
    void MergeNds();
    void MergeKatDor();
    void MergeDor();
    void MergeKatZagr();
    void MergeZagrOpis();
    void MergeZagr();
    void RelinkFirmData();
    void MergeDorZagr();
    void MergeKatZagrZagr();
    void MergeZagrOpisZagr();

    ImportProgress* Progress = nullptr; // not owned
    QStringList Names;
    QString ImportFileName;
    std::unique_ptr<TSetOfMapId> NdsMap, DorMap, KatDorMap, ZagrMap, KatZagrMap, ZagrOpisMap;
    unsigned char RiskScoreUpdate = 1;
    unsigned char PolskaNormaUpdate = 1;
    double ExportDate = 0.0;
    QString Description;
    int NewFirmId = -1;
    QString ImportName;
    QString Password;
    QString UserName;
    QString FirstName;
    QString Surname;

private:
    void RunPhases();
    bool Staged(QString& reason);
    void SetPhase(int phase);
    void SetMax(double maximum);
    void SetPosition(double position);
    QString ExportedFile(const QString& name) const;
    void MergeCatalogue(TDBSession& exported, TDBSession& local, const QString& key, const QString& name,
                        std::unique_ptr<TSetOfMapId>& map, bool identity);
    void MergeLinks(TDBSession& exported, TDBSession& local, const QString& hazard, const QString& other,
                    const TSetOfMapId* otherMap);

    // Every exported Zagr_0 row read and the local row it became.
    QHash<int, int> m_rowIds;
    QList<int> m_neutralRows;
    std::unique_ptr<ReadOnlyFolderGuard> m_readOnly;
};
