#include "data/RiskStore.h"

#include "data/KatZagr.h"
#include "data/ZagrOpis.h"
#include "platform/system/MessageSink.h"
#include "platform/system/Paths.h"

#include <QDir>
#include <QLockFile>

TRiskStore* RiskStore = nullptr;

TRiskStore::TRiskStore(const QString& programDir)
{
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
    HelpFile = ProgramDir + "/Dududu.chm";
}

TRiskStore::~TRiskStore()
{
    FreeCaches();
    delete NdsList;
    NdsList = nullptr;
    delete Options;
    Options = nullptr;
    delete ReportTexts;
    ReportTexts = nullptr;
    MutexHandle.reset();
    if (RiskStore == this)
        RiskStore = nullptr;
}

bool TRiskStore::TakeSingleInstanceLock()
{
    MutexName = "RISK_" + QString::number(ProgramNumber);
    QString runtimeDir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (runtimeDir.isEmpty())
        runtimeDir = QDir::tempPath();
    auto lock = std::make_unique<QLockFile>(runtimeDir + "/" + MutexName + ".lock");
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) {
        showMessage("Nie można uruchomić drugiej kopii programu!", "Błąd", MsgButtons::Ok, MsgIcon::Error);
        return false;
    }
    MutexHandle = std::move(lock);
    return true;
}

void TRiskStore::FreeCaches()
{
    delete KatZagrCache;
    KatZagrCache = nullptr;
    delete ZagrOpisCache;
    ZagrOpisCache = nullptr;
}

void TRiskStore::SetDataMode(int mode)
{
    if (mode == 1)
        CurrentDir = ClipBoardDir;
    else if (mode == 2)
        CurrentDir = DataDir;
    DataMode = mode;
    FreeCaches();
    RenewClipBoard();
}

void TRiskStore::RenewClipBoard()
{
    // The program clipboard is made anew here once its class joins the data layer.
}
