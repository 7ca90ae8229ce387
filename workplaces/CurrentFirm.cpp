/*
 * Reads the company id from the main window on each call, keeping no copy.
 */
#include "workplaces/CurrentFirm.h"

#include "shell/Main.h"

int CurrentFirmId()
{
    return ViewMain ? ViewMain->CurrentFirmId : -1;
}
