#pragma once

#include <QString>

// The table master password: one setting of the installation, read from the INI file below
// (group "Tables", key "MasterPassword"), "mulvak" when not set. It protects and opens every
// table; no other code holds it. Tables are checked against it, not encrypted with it.
QString tableMasterPassword();

// The INI file in the user's config folder that holds the setting.
QString masterPasswordSettingsFile();
