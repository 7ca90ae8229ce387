#pragma once

class TRiskStore;
class TViewMain;

// Shows the main window logged in on the store's company firm, 1200 by 800, with nothing else
// opening over it (no news, no assistant), so that windows are timed in its work area.
void showMainWindowForTiming(TViewMain& main, TRiskStore& store, int firm);
