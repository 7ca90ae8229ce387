#include "components/ListGrid.h"

#include "components/DrawGridEx.h"

TDrawGridEx* listGrid(QWidget* parent, const QString& name, int columns)
{
    auto* grid = new TDrawGridEx(parent);
    grid->setObjectName(name);
    grid->FSetColCount(columns);
    grid->FSetFixedCols(0);
    grid->FSetFixedRows(1);
    grid->FSetAutoNumber(false);
    return grid;
}
