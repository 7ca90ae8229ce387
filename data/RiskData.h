#pragma once

// The records of the data layer: hazards with their Risk Score and PN-N-18002 values,
// corrective actions, limit values, options and the owning arrays.
#include "data/Dzkor.h"
#include "data/Nds.h"
#include "data/Options.h"
#include "data/PolskaNorma.h"
#include "data/RiskScore.h"
#include "data/Tablica.h"
#include "data/Zagr.h"
