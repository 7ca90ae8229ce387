#pragma once

#include "converter/CatalogueList.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <QHash>
#include <QList>
#include <QSet>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct ColumnRule;
class DataSetSwap;
class TableStagingFolder;
class TTable;
class NewTable;
class OldTable;
class TDBSession;
class TZagrSession;
class TDor;
class TFirmSession;
class TKatDor;
class TNds;
class TZagr;

// What the conversion shows while it runs; the window implements it, tests may leave it out.
class ConversionView {
public:
    virtual ~ConversionView() = default;
    virtual void ShowStatusStrip() {}
    virtual void SetStatus(const QString& text) { (void)text; }
    virtual void SetProgress(int position, int maximum) { (void)position, (void)maximum; }
    // Paints the status at once; the flow handles no other window events meanwhile.
    virtual void Repaint() {}
    virtual void Close() {}
};

// The conversion of an earlier edition's data folder: the lists, maps and converters of the
// conversion window and the flow that runs them. Holds no widget; the window shows what the
// flow reports through its ConversionView.
class TKonwersja {
public:
    explicit TKonwersja(ConversionView* view = nullptr);
    ~TKonwersja();
    TKonwersja(const TKonwersja&) = delete;
    TKonwersja& operator=(const TKonwersja&) = delete;

    std::unique_ptr<QStringList> ErrorList;
    int ArgCount = 0;
    int CheckTotal = 0;
    unsigned char CloseAction = 0;
    // ";<name>;<unit>;" (case folded) to a limit record of the store's set.
    QMap<QString, TNds*> NdsLookup;
    std::unique_ptr<CatalogueList<TKatDor>> DorCategoryList;
    std::unique_ptr<CatalogueList<TDor>> DorList;
    std::unique_ptr<CatalogueList<TZagr>> HazardCatalogue;
    std::unique_ptr<TIdMap> CatalogueHazardMap;
    std::unique_ptr<TIdMap> HazardMap;
    std::unique_ptr<TIdMap> ProfileMap;
    std::unique_ptr<TIdMap> ProfileWorkMap;
    std::unique_ptr<TIdMap> PlaceMap;
    std::unique_ptr<TIdMap> WorkMap;
    std::unique_ptr<TIdMap> EmployeeMap;
    QString SourceDir;
    QString TargetDir;
    // Where the converters write: a fresh folder beside TargetDir, swapped in after success.
    QString StagingDir;

    // Called after every converted table is written; a test uses it to stop a run midway.
    std::function<void(const QString& table)> OnTableWritten;
    // Called right before the converted data are swapped in (false) and right after (true);
    // a test kills the run there.
    std::function<void(bool swapped)> OnSwap;
    // The logical check the worker runs; the store's when empty.
    std::function<void()> IntegrityCheck;

    // A line goes into the error list; a message is shown under "Błąd" and ends the run.
    void ReportError(const QString& message, const QString& line);
    // Writes ZivuzivedIzedev.txt beside the program with every line of the run so far, or
    // removes an earlier one when the run left no line. Written before the swap and again at
    // the end, so a run killed in between leaves its lines on record.
    void WriteErrorList();
    static QString ErrorListFile();

    void BuildNdsLookup();
    static QString NdsKey(const TNds& record);

    // Catalogue converters.
    void ReadDorCatalogue(TFirmSession* firms);
    void KatDorKonwert();
    void DorKonwert();
    void ReadHazardCatalogue(TFirmSession* firms);
    void ReadHazardDors(int firmId, TZagr* zagr);
    void Zagr0Konwert();
    void MergeBuiltInNds();
    static void SplitNds(const QString& text, TNds& first, TNds& second);
    void ZagrOpisKonwert();

    // Company converters: the old company id names the tables read, the new one those written;
    // PzpKonwert with 0 and 0 merges the catalogue of works.
    void PzpKonwert(int& oldId, int& newId);
    void MopKonwert(int& oldId, int& newId);
    void ProfKonwert(int& oldId, int& newId);
    void PzpProfKonwert(int& oldId, int& newId);
    void MopPzpProfKonwert(int& oldId, int& newId);
    void ZagrKonwert(int& oldId, int& newId);
    void PracownikKonwert(int& oldId, int& newId);
    void OcenaKonwert(int& oldId, int& newId);
    void DzKorKonwert(int& oldId, int& newId);
    void ZadaniaKonwert(int& oldId, int& newId);
    void RejestrKonwert(int& oldId, int& newId);
    void KartaKonwert(int oldId, int newId, const TIdMap* registers);
    void KartaPomiarKonwert(int oldId, int newId, const TIdMap* cards);
    void ZatrudnienieKonwert(int oldId, int newId, const TIdMap* registers);
    void ZatrudRokKonwert(int oldId, int newId, const TIdMap* employment);
    void ProfOpisKonwert(int& oldId, int& newId);
    // The company's neutral-activity rows of the catalogue, after its places; their
    // nonconformities (Dzkor_0) after its employees and profiles.
    void NeutralKonwert(int oldId, int newId);
    void NeutralDzkorKonwert();
    // Hazard categories with their links and the user's suggestions, once for the data set.
    void KatZagrKonwert();
    void SugestKonwert();
    // The assistant's file of the company under its new id.
    void AsystentKonwert(int oldId, int newId);

    static QString CompanyTable(const QString& base, int id);

    // Every old id of the old company table in its order, with its Wersja (0 without the column).
    struct OldCompany {
        int id = 0;
        int version = 0;
    };
    std::vector<OldCompany> OldCompanies(TFirmSession* firms) const;

    void TableWritten(const QString& table);

    // The flow behind OK; arguments are the program's command-line arguments. True when the
    // converted data were swapped in; every way ends the run.
    bool OKClick(const QStringList& arguments);
    // Copies the tables of the named folder (TargetDir) into SourceDir by the lists of the
    // tables an earlier edition kept; false when a required one is missing.
    bool MoveOldTables();
    // The closing information for the lowest program number of the converted companies.
    static QString FinalText(int lowestVersion);
    // tmp_61 beside the program: the copies of old data the conversions worked on.
    static QString WorkFolder();

private:
    void AddLoggedLine(const QString& line);
    // The flow's steps.
    void RemoveLeftovers();
    QString FindOldFolder(QString& lastTried) const;
    bool PrepareCopy(const QStringList& arguments);
    static bool CopyWholeFolder(const QString& from, const QString& to);
    bool CheckOldData();
    bool RunLogicalCheck();
    void ConvertProper();
    void ConvertCatalogues(TFirmSession& oldFirms);
    void CopyCompany(TTable& from, TTable& to, QString& name);
    void ConvertCompany(int oldId, int newId, const QString& name);
    void CarryOtherFiles();
    bool ConvertAndSwap(const QStringList& arguments);
    bool SwapIn();
    // After the swap: the limits the converted hazards name, into a list that lives elsewhere.
    void SaveLimitsBeside();
    // Writes the store's limit values into the staging folder when they are the target's own.
    void StageLimitValues();
    bool LimitsLiveInTarget() const;
    void Discard();
    void Fail(const QString& line);
    void Finish();
    void Status(const QString& text);
    void Step();
    void SetBar(int position, int maximum);
    void LoadOldLinks(int firmId);
    void ReadCatalogueRows();
    void ReadCompanyHazardsIntoCatalogue(int firmId);
    int LinkLimit(TNds& limit);
    void AppendHazard(TZagrSession& session, TZagr& zagr);
    TIdMap MapOldDocuments();
    void WriteActionLinks(NewTable& actions, const TZagr& zagr);
    void WriteActionLinks(NewTable& actions, int hazardId, const QList<int>& dors);
    void CopyCompanyHazards(OldTable& old, int oldId, NewTable& rows, NewTable& actions);
    int NewTemplateId(QHash<int, const TZagr*>& templates, int oldTemplateId);
    // The new action ids of an old hazard's links in its company's table (0 the catalogue).
    QList<int> HazardDorIds(int firmId, int oldHazardId);
    // Opens the new catalogue with its two link tables for write, then commits all three.
    void WriteCatalogueRows(const std::function<void(TZagrSession&, NewTable&, NewTable&, NewTable&)>& write);
    void WriteNeutralRow(TZagrSession& session, NewTable& rows, TZagr& zagr, int newId);
    QList<ColumnRule> DzkorRules(const TIdMap* hazards) const;
    void WriteHazardLinks(NewTable& descriptions, NewTable& actions, const TZagr& zagr);

    ConversionView* m_view = nullptr;
    bool m_ended = false;
    int m_position = 0;
    int m_maximum = 100;
    int m_lowestVersion = 9999;
    QString m_copyFolder;
    std::unique_ptr<DataSetSwap> m_swap;
    // Written without a sync per commit; synced whole just before the swap.
    std::unique_ptr<TableStagingFolder> m_staging;
    // The old action links of one company (0 the catalogue), read once per table, and the texts
    // of the old actions they name: the company's own table (m_actionsFirm) or the catalogue's.
    int m_linksFirm = -1;
    QHash<int, QList<int>> m_oldLinks;
    int m_actionsFirm = -1;
    QHash<int, std::optional<QString>> m_oldActionTexts;
    // The old companies whose edition kept actions of their own (Dor_<n>).
    QSet<int> m_ownActionFirms;
    // Every old catalogue row's name by its Id_zagr, as a company hazard is named.
    QHash<int, QString> m_oldZagr0Names;
    // The old catalogue ids with the names under which they joined the catalogue.
    std::vector<std::pair<int, QString>> m_oldCatalogueIds;
    // Neutral-activity rows of the old catalogue, converted with their company.
    std::vector<std::unique_ptr<TZagr>> m_neutralRows;
    // Old document ids of the description links to the documents of the converted data.
    TIdMap m_documentMap;
    // Per company: old assessment keys, old group heads and old neutral rows to new keys.
    TIdMap m_assessmentMap;
    TIdMap m_groupHeads;
    TIdMap m_neutralMap;
};

// The id of old text in map, or 0 and the line missingText + old text.
int MapLink(TKonwersja& conversion, const TIdMap* map, const QString& oldText, const QString& missingText);
