#pragma once

class TViewMain;

// Times the company choice, the places tree and the measurement register over main on the
// large generated company and on the one of four times the hazards, and prints their ratios over
// raw SQLite; the store in use before is the one in use after.
void benchWorkWindows(TViewMain& main);
