#pragma once

// The records of the data layer: hazards with their Risk Score and PN-N-18002 values,
// corrective actions, limit values, options, the owning arrays and the records of the
// other catalogues, companies, profiles, employees and registers.
#include "data/Dor.h"
#include "data/Dzkor.h"
#include "data/KatDor.h"
#include "data/KatZagr.h"
#include "data/MopPzpProf.h"
#include "data/NazwaOpis.h"
#include "data/Nds.h"
#include "data/Ocena.h"
#include "data/Options.h"
#include "data/PolskaNorma.h"
#include "data/Pracownik.h"
#include "data/ProfOpis.h"
#include "data/PzpProf.h"
#include "data/Rejestr.h"
#include "data/RiskScore.h"
#include "data/Tablica.h"
#include "data/TreeData.h"
#include "data/UserSugestion.h"
#include "data/Zagr.h"
#include "data/ZagrOpis.h"
