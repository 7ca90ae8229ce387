// A folder the layers table does not know.
#include "shell/Main.h"
