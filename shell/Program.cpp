#include "shell/Program.h"

#include "companies/ImExBase.h"
#include "data/DataSetSwap.h"
#include "data/RiskStore.h"
#include "data/StarterData.h"
#include "platform/gui/Application.h"
#include "platform/gui/MessageBoxes.h"
#include "platform/system/Paths.h"
#include "shell/Main.h"

#include <QScreen>

#include <memory>

void prepareDataFolders(const TRiskStore& store, const QString& shippedDir)
{
    // A swap cut short must be settled first: its folders are the user's data, and a fresh
    // seed over them would be kept in their place.
    DataSetSwap::recover(store.DataDir);
    DataSetSwap::recover(store.ClipBoardDir);
    QString reason;
    if (!StarterData::Seed(store.ProgramDir, store.DataDir, shippedDir, &reason))
        messageBox("Nie udało się zapisać danych startowych w folderze programu.\n" + reason, "Informacja",
                   MsgButtons::Ok, MsgIcon::Warning);
    removeStaleExchangeFolders(store.ProgramDir);
}

int runDududu(RiskApplication& application)
{
    setApplicationTitle("Rovir iravid ozuzudaver");
    QApplication::setApplicationName("Dududu");
    int result = 0;
    runGuarded([&] {
        const QString folder = programFolder();
        if (!acceptProgramFolder(folder, networkFileSystem(folder)))
            return;
        TRiskStore store(folder);
        if (!store.TakeSingleInstanceLock())
            return;
        prepareDataFolders(store, shippedFolder());
        store.NdsList->LoadFromFile();
        auto window = std::make_unique<TViewMain>();
        if (window->TerminationRequested())
            return;
        // Without a window manager a maximised window keeps its own size: give it the work area.
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            window->setGeometry(screen->availableGeometry());
        window->showMaximized();
        if (window->TerminationRequested())
            return;
        result = application.exec();
    });
    return result;
}
