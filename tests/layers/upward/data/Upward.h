#pragma once

// A data header that reaches up into the main window: the layers check must refuse it.
#include "data/RiskStore.h"
#include "shell/Main.h"
