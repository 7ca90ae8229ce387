/*
 * Tests an estimate's method flags and walks an item tree recursively, parents before their
 * children.
 */
#include "hazards/PairRows.h"

#include "data/PolskaNorma.h"

#include <QStandardItem>

bool EstimatedFromLimits(const TPolskaNorma* norma)
{
    if (!norma)
        return false;
    // Of the low three bits, 2, 4 and 6 pass; 0 and odd values fail.
    const unsigned bits = norma->IdsPN.FlagiMetody & 0x7u;
    return (bits & 1u) == 0 && (bits & 6u) != 0;
}

void ForEachTreeItem(QStandardItem* parent, const std::function<void(QStandardItem*)>& visit)
{
    for (int r = 0; r < parent->rowCount(); ++r) {
        QStandardItem* item = parent->child(r);
        visit(item);
        ForEachTreeItem(item, visit);
    }
}
