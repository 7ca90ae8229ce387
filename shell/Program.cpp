#include "shell/Program.h"

#include "companies/ImExBase.h"
#include "data/DataSetSwap.h"
#include "data/RiskStore.h"
#include "platform/gui/Application.h"
#include "platform/system/Paths.h"
#include "shell/Main.h"

#include <QScreen>

#include <memory>

int runDududu(RiskApplication& application)
{
    setApplicationTitle("Rovir iravid ozuzudaver");
    QApplication::setApplicationName("Dududu");
    int result = 0;
    runGuarded([&] {
        TRiskStore store(programFolder());
        if (!store.TakeSingleInstanceLock())
            return;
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
