/*
 * Sets the window's state before showing it, then handles the events queued by showing, before the
 * caller starts timing.
 */
#include "bench/support/BenchMainWindow.h"

#include "data/RiskStore.h"
#include "shell/Main.h"

#include <QApplication>

void showMainWindowForTiming(TViewMain& main, TRiskStore& store, int firm)
{
    main.LoggedIn = true;
    main.NewInfoShown = true;
    store.AssistantShown = true;
    main.CurrentFirmId = firm;
    main.resize(1200, 800);
    main.show();
    QApplication::processEvents();
}
