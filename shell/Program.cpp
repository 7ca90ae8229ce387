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

namespace {

// A fresh program folder gets the shipped catalogues and the example company.
void seedFreshFolder(const TRiskStore& store)
{
    QString reason;
    if (!StarterData::Seed(store.ProgramDir, store.DataDir, shippedFolder(), &reason))
        messageBox("Nie udało się zapisać danych startowych w folderze programu.\n" + reason, "Informacja",
                   MsgButtons::Ok, MsgIcon::Warning);
}

} // namespace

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
        seedFreshFolder(store);
        // A data-set swap that a crash cut short is finished or undone before anything reads the data.
        DataSetSwap::recover(store.DataDir);
        DataSetSwap::recover(store.ClipBoardDir);
        removeStaleExchangeFolders(store.ProgramDir);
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
