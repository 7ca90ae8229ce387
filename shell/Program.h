#pragma once

class RiskApplication;

// The whole start of Dududu on its program folder: the names, the store, the single-instance
// lock, the recovery of a cut-short data-set swap, the main window (its first-start steps) shown
// over the work area, and the message loop. Answers the program's exit code.
int runDududu(RiskApplication& application);
