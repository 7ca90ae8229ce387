#pragma once

// The company exchange: the exchange file and its engine, export and import, their wizards
// and the import's progress window.
#include "companies/ExportFirma.h"
#include "companies/ImExBase.h"
#include "companies/ImportFirma.h"
