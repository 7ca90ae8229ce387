#pragma once

#include <functional>

class QStandardItem;

// Visits every item below parent, depth first, each item before its children.
void forEachTreeItem(QStandardItem* parent, const std::function<void(QStandardItem*)>& visit);
