#pragma once
// A header of a kind the build does not glob and the check would not read.
#include "shell/Main.h"
