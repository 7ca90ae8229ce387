#pragma once

#include "components/ListGrid.h"
#include "platform/gui/Controls.h"

#include <QString>

#include <vector>

class QWidget;
class TDrawGridEx;

// The controls the windows of the measurement register share.

// The look of the register's list grids (makeGrid): whole rows, row height 18, bold titles on
// money green, sky-blue selection.
GridLook registerLook(std::vector<int> widths);
// Clears the record pointers of the grid's data rows, before the records go.
void forgetRowRecords(TDrawGridEx* grid);
