/*
 * Sets up and takes down the state the whole program shares: folders, options, limit values, the
 * clipboard, caches and the instance locks. The constructor publishes the object through the
 * global RiskStore, so one store is meant to exist at a time. A change of data set goes through
 * DataSetReplaced, which drops the caches and raises LoadNumber; data loaded earlier then fails
 * IsCurrentLoad.
 */
#include "data/RiskStore.h"

#include "data/KatZagr.h"
#include "data/RiskClipBoard.h"
#include "data/ZagrOpis.h"
#include "data/ZagrOpisSession.h"
#include "platform/system/Help.h"
#include "platform/system/InstanceLock.h"
#include "platform/system/MessageSink.h"
#include "platform/system/Paths.h"

#include <QDir>
#include <QFileInfo>

TRiskStore* RiskStore = nullptr;

TRiskStore::TRiskStore(const QString& programDir)
{
    // The other folders are built from this path, so it is set first; an empty argument means the
    // program's own folder.
    ProgramDir = QDir::cleanPath(toNativeSeparators(programDir.isEmpty() ? programFolder() : programDir));
    Options = new TOptions();
    RegistryKey = "Software\\QUELTOR\\ORBEX_Doruza\\ver_" + QString::number(DataVersion);
    DataDir = ProgramDir + "/data_" + QString::number(DataVersion);
    ClipBoardDir = ProgramDir + "/ClipBoard_" + QString::number(DataVersion);
    CurrentDir = DataDir;
    DataMode = 2;
    QDir().mkpath(ClipBoardDir);
    AliasName = "RiskScore" + QString::number(ProgramNumber);
    // The limit-value list and the sessions read CurrentDir through the global pointer.
    RiskStore = this;
    NdsList = new TSetNds();
    ClipBoard = new TRiskClipBoard();
    HelpFile = helpFolder();
}

TRiskStore::~TRiskStore()
{
    // The global pointer still refers to this object while its parts are deleted, and each member
    // is set to null after its deletion.
    FreeCaches();
    delete ClipBoard;
    ClipBoard = nullptr;
    delete NdsList;
    NdsList = nullptr;
    delete Options;
    Options = nullptr;
    delete ReportTexts;
    ReportTexts = nullptr;
    ProgramFolderLock.reset();
    MutexHandle.reset();
    // A store that has since been replaced in the global pointer must not clear its successor.
    if (RiskStore == this)
        RiskStore = nullptr;
}

bool TRiskStore::TakeSingleInstanceLock()
{
    MutexName = "RISK_" + QString::number(ProgramNumber);
    // The locks stay in local variables until both are held. If the second fails, returning
    // destroys the first too, and the members remain untouched.
    auto lock = std::make_unique<InstanceLock>(MutexName);
    auto folderLock = std::make_unique<InstanceLock>(MutexName, ProgramDir);
    if (!lock->tryLock()) {
        showMessage("Nie można uruchomić drugiej kopii programu!", "Błąd", MsgButtons::Ok, MsgIcon::Error);
        return false;
    }
    if (!folderLock->tryLock()) {
        // Two causes need different messages: another copy holds the folder lock, or the lock file
        // could not be created.
        showMessage(folderLock->heldElsewhere()
                        ? QStringLiteral("Nie można uruchomić drugiej kopii programu!")
                        : "Nie można utworzyć pliku blokady " + folderLock->filePath() + " w folderze programu.",
                    "Błąd", MsgButtons::Ok, MsgIcon::Error);
        return false;
    }
    MutexHandle = std::move(lock);
    ProgramFolderLock = std::move(folderLock);
    return true;
}

void TRiskStore::ShowHelp(int command, int context, const QString& fileName)
{
    // Commands other than 1 and 15 are ignored without a message. Command 1 opens the book with
    // context 0, and 15 passes the given context on.
    if (command != 1 && command != 15)
        return;
    const QString book = fileName.isEmpty() ? QString() : QFileInfo(fileName).completeBaseName();
    if (!showHelp(book, command == 1 ? 0 : context))
        showMessage("Uruchomienie systemu pomocy nie powiodło się.\nSkontaktuj się z producentem oprogramowania.",
                    "Informacja", MsgButtons::Ok, MsgIcon::Information);
}

void TRiskStore::FreeCaches()
{
    // The null pointers matter: LoadZagrOpis loads again only when it finds one. Pointers taken
    // from the caches earlier are invalid after this.
    delete KatZagrCache;
    KatZagrCache = nullptr;
    delete ZagrOpisCache;
    ZagrOpisCache = nullptr;
}

void TRiskStore::DataSetReplaced()
{
    FreeCaches();
    ++LoadNumber;
}

bool TRiskStore::IsCurrentLoad(const DataSetLoad& load) const
{
    // Both parts must match, so a different CurrentDir makes a load stale even under the same
    // number. Cleaning the paths lets "data/" equal "data".
    return load.number == LoadNumber && QDir::cleanPath(load.folder) == QDir::cleanPath(CurrentDir);
}

void TRiskStore::LoadZagrOpis()
{
    // Repeated calls cost nothing until FreeCaches has run. The store owns the loaded list, which
    // outlives the local session.
    if (ZagrOpisCache)
        return;
    TZagrOpisSession documents(true);
    ZagrOpisCache = documents.GetAllData();
}

void TRiskStore::SetDataMode(int mode)
{
    // Mode 1 works in the clipboard folder and mode 2 in the data folder. Any other mode keeps the
    // folder but is still recorded, and it drops the caches and the clipboard all the same.
    if (mode == 1)
        CurrentDir = ClipBoardDir;
    else if (mode == 2)
        CurrentDir = DataDir;
    DataMode = mode;
    DataSetReplaced();
    RenewClipBoard();
}

void TRiskStore::RenewClipBoard()
{
    // Everything copied so far is lost, and the object is a new one, so callers must read
    // ClipBoard again instead of keeping the old pointer.
    delete ClipBoard;
    ClipBoard = new TRiskClipBoard();
}
