#pragma once

#include "data/DataSetLoad.h"

#include <QString>

class QWidget;

// True, after the box with text over window, when the set in use is no longer the load the
// window read its ids from: a restore or a switch made them name other companies.
bool refuseStaleLoad(const DataSetLoad& load, const QString& text, QWidget* window);
