#pragma once

#include <functional>

class QStandardItem;
class TPolskaNorma;

// Variant A of a PN-N-18002 estimate made from exposure limit values: the matrix bit clear and
// an indicator bit set; false without an estimate.
bool EstimatedFromLimits(const TPolskaNorma* norma);

// Visits every item below parent, depth first.
void ForEachTreeItem(QStandardItem* parent, const std::function<void(QStandardItem*)>& visit);
