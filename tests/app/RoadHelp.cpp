/*
 * Reads a grid cell's text, empty when the grid has no such cell.
 */
#include "tests/app/RoadHelp.h"

#include "components/DrawGridEx.h"

namespace road_help {

QString cellText(TDrawGridEx* grid, int col, int row)
{
    const TCell* cell = grid->FGetCell(col, row);
    return cell ? cell->Text : QString();
}

} // namespace road_help
