#pragma once

#include "data/DataSetLoad.h"

class QWidget;

// The windows that act on ids read from one load, each with its own refusal text.
enum class StaleLoadWindow { CompanyChoice, CompanyEditor, ExportWizard, ImportWizard };

// True, after the box of that window's text over window, when the set in use is no longer the
// load the window read its ids from: a restore or a switch made them name other companies.
bool refuseStaleLoad(const DataSetLoad& load, StaleLoadWindow kind, QWidget* window);
