#pragma once

#include <QString>

class RiskApplication;
class TRiskStore;

// Readies the program folder of store before anything reads its data: a data-set swap that a
// crash cut short is finished or undone, a fresh folder gets the starter set of shippedDir, and
// the folders of killed exchanges go.
void prepareDataFolders(const TRiskStore& store, const QString& shippedDir);

// The whole start of Dududu on its program folder: the names, the store, the single-instance
// lock, the recovery of a cut-short data-set swap, the main window (its first-start steps) shown
// over the work area, and the message loop. Answers the program's exit code.
int runDududu(RiskApplication& application);
