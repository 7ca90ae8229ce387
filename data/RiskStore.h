#pragma once

#include "data/DataSetLoad.h"
#include "data/Nds.h"
#include "data/Options.h"
#include "data/Tablica.h"

#include <QFont>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>

class InstanceLock;
class QModelIndex;
class QStandardItem;
class QStandardItemModel;
class TSetTreeData;
class TTreeData;
class TKatZagr;
class TZagrOpis;
class TRiskClipBoard;
class TView_Fennix;
class TZagr;

// The one application-wide store: program number, data version, the data folders and the one
// in use, the alias, the settings key, options, limit values, the program clipboard, caches.
// Built in main before the first window (tests build one on a temporary program folder);
// its constructor sets RiskStore and its destructor clears it.
class TRiskStore {
public:
    // programFolder: the folder beside the program; empty means platform programFolder().
    explicit TRiskStore(const QString& programFolder = QString());
    ~TRiskStore();
    TRiskStore(const TRiskStore&) = delete;
    TRiskStore& operator=(const TRiskStore&) = delete;

    // Single instance (Dududu only): takes the lock named MutexName, the user's and the program
    // folder's, so a copy of another user on the same folder is a second copy too; a second copy
    // gets the box "Nie można uruchomić drugiej kopii programu!" and false, and must end.
    bool TakeSingleInstanceLock();

    std::unique_ptr<InstanceLock> MutexHandle;
    std::unique_ptr<InstanceLock> ProgramFolderLock;
    QString MutexName;
    bool ReportOk = true;
    QString HelpFile;
    // Sorted texts with attached texts that the data structure report keeps during its run.
    QMap<QString, QString>* ReportTexts = nullptr;
    TTablica<TKatZagr>* KatZagrCache = nullptr;
    TTablica<TZagrOpis>* ZagrOpisCache = nullptr;
    TRiskClipBoard* ClipBoard = nullptr;
    // Written by a check on the conversion program's worker thread while its window reads them.
    std::atomic<int> ProgressCount{0};
    std::atomic<int> ProgressTotal{0};
    int ProgramNumber = 6100;
    int DataVersion = 61;
    double Threshold = 70.0;
    TOptions* Options = nullptr;
    TSetNds* NdsList = nullptr;
    QString CurrentDir;
    QString AliasName;
    QString RegistryKey;
    QString ClipBoardDir;
    QString DataDir;
    int DataMode = 2;
    bool AssistantShown = false;
    TView_Fennix* Assistant = nullptr;
    QString ProgramDir; // the program folder, "/" separators, no trailing "/"
    // Renewed whenever other data take the place of the set in use (a switch, a restore, a
    // conversion): ids read before may name other records now.
    quint64 LoadNumber = 0;

    // 1 the clipboard data set, 2 the main data; drops the caches and renews the clipboard.
    void SetDataMode(int mode);
    // Fills model with the tree of places and areas of work of company firmId, one item per
    // node carrying its record (appended to nodes) under TreeDataRole. Returns the root
    // "Poza terenem przedsiębiorstwa" (with or without Polish letters) that the view expands
    // with the first root, or null. firmId < 1 throws Exception; a place table that cannot
    // be opened raises PlainError("LoadMopTree: Brak dostępu do bazy Mop").
    QStandardItem* LoadMopTree(QStandardItemModel* model, TSetTreeData* nodes, int firmId);
    static constexpr int TreeDataRole = 0x0100 + 1; // Qt::UserRole + 1
    static TTreeData* TreeDataOf(const QModelIndex& index);
    static TTreeData* TreeDataOf(const QStandardItem* item); // null for a null item

    // Fills ZagrOpisCache once from ZagrOpis.db of CurrentDir.
    void LoadZagrOpis();
    // Opens the help pages: command 1 the contents, 15 the topic of context; fileName names
    // another help book ("KOMENTARZE.HLP"), empty the program's own.
    void ShowHelp(int command, int context, const QString& fileName = QString());

    // Risk Score arithmetic and texts.
    void CalcRiskScore(TZagr* zagr, const double* threshold, int variant) const;
    void GetSkutkiLudzText(const int* score, QString& text) const;
    void GetSkutkiMatText(const int* score, QString& text) const;
    void GetPrawdopText(const double* probability, QString& text) const;
    double GetEkspozycjaValue(const double* sharePercent) const;
    void GetEkspozycjaText(const double* sharePercent, QString& text) const;
    int GetDoruzaText(const double* risk, QString& level, QString& recommendation) const;
    // Height in pixels of the memo lines word-wrapped at width in font, as drawn on a 200 px
    // high surface; an empty memo measures as an empty text.
    int GetMemoHeight(const QFont& font, int width, const QStringList& lines) const;

    // --- Operations added by the maintenance developers (mail, system information, company
    // copy and duplication, integrity checks, structure report, table repair) go below. ---

    // Mail to technical support and the system information text (Dududu only).
    void SendMail(const QString& body, const QString& subject, const QString& address, const QString& attachment);
    QString& GetSystemInfo(QString& text);
    QString GetFileInfoText(const QString& path);
    QString GetFileSizeText(double value);

    // One company of the main data as the whole clipboard data set (Dududu only).
    void CopyFirmToClipBoard(int firmId);
    // A copy of a company under a new name in CurrentDir: the new Id_firm, or -1.
    int DuplicateFirm(const int& firmId, const QString& newName);

    // Removes lost records of every company and writes raportL.txt; raises PlainError.
    void CheckLogicalIntegrity();
    void GetZagr0List(QSet<int>* list);
    void GetProfList(QSet<int>* list, const int& firmId);
    void GetPzpList(QSet<int>* list, const int& firmId);
    void GetMopList(QSet<int>* list, const int& firmId);
    void GetDorList(QSet<int>* list);
    void GetPzpProfList(QHash<int, double>* shares, const int& firmId);
    void QuickGetZagrList(QStringList* report, const QSet<int>* catalogue, const int& firmId, const QSet<int>* places,
                          const QSet<int>* works);
    void CleanDorZagrList(QStringList* report, const QSet<int>* hazards, const int& firmId, const QSet<int>* actions);
    void CleanPzpProfList(QStringList* report, const QSet<int>* profiles, const int& firmId, const QSet<int>* works);
    void CleanMopPzpProfList(QStringList* report, const QHash<int, double>* shares, const int& firmId,
                             const QSet<int>* places, const QSet<int>* works, const QSet<int>* profiles);

    // Writes raport_struktury.txt (Konwersja_raport_struktury.txt when !mainWindow); ReportOk.
    bool ReportDataStructure(bool mainWindow);

    // Verifies and repairs the tables of CurrentDir and writes raportF.txt; true when usable.
    bool CheckPhysicalIntegrity(bool& repair);

    // Drops both caches; whoever replaces the data of a data set in place calls it.
    void FreeCaches();
    // The data of the set in use were replaced in place: the caches go and the load is renewed.
    void DataSetReplaced();
    DataSetLoad CurrentLoad() const { return {CurrentDir, LoadNumber}; }
    bool IsCurrentLoad(const DataSetLoad& load) const;

private:
    void RenewClipBoard();
};

extern TRiskStore* RiskStore;
