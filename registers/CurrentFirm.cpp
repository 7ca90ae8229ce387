/*
 * Reads the firm id from ViewMain, or gives -1 while ViewMain is null.
 */
#include "registers/CurrentFirm.h"

#include "shell/Main.h"

int currentFirmId()
{
    return ViewMain ? ViewMain->CurrentFirmId : -1;
}
