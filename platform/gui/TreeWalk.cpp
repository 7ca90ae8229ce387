/*
 * Walks a standard-item tree by recursion through the first column, rereading the row count after
 * each visit.
 */
#include "platform/gui/TreeWalk.h"

#include <QStandardItem>

void forEachTreeItem(QStandardItem* parent, const std::function<void(QStandardItem*)>& visit)
{
    for (int row = 0; row < parent->rowCount(); ++row) {
        QStandardItem* item = parent->child(row);
        visit(item);
        forEachTreeItem(item, visit);
    }
}
