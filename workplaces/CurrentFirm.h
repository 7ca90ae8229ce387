#pragma once

// The company chosen in the main window, -1 without one.
int CurrentFirmId();
