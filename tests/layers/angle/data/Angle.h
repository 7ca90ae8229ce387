#pragma once

// An angle-bracket include of the main window from the data layer: refused as a quoted one is.
#include <QString>
#include <shell/Main.h>
