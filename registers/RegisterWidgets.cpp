/*
 * Builds the grid look shared by the register's lists and nulls the record pointers held in column
 * 0, so none is left dangling once the records are freed.
 */
#include "registers/RegisterWidgets.h"

#include "components/DrawGridEx.h"
#include "components/ListGrid.h"


#include <utility>

GridLook registerLook(std::vector<int> widths)
{
    return {.widths = std::move(widths),
            .rowHeight = 18,
            .arialTitles = true,
            .titleColor = colours::moneyGreen,
            .selectedColor = colours::skyBlue};
}

void forgetRowRecords(TDrawGridEx* grid)
{
    for (int row = grid->FixedRows(); row < grid->RowCount(); ++row)
        grid->FGetCell(0, row)->Data = nullptr;
}
