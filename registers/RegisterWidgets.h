#pragma once

#include "components/ListGrid.h"
#include "platform/gui/Controls.h"

#include <QString>

#include <initializer_list>
#include <vector>

class QHBoxLayout;
class QPushButton;
class QWidget;
class TDrawGridEx;

// The controls the windows of the measurement register share.

// The look of the register's list grids (makeGrid): whole rows, row height 18, bold titles on
// money green, sky-blue selection.
GridLook registerLook(std::vector<int> widths);
// Clears the record pointers of the grid's data rows, before the records go.
void forgetRowRecords(TDrawGridEx* grid);
// The buttons of a window's bottom row, left to right, and the suggestion button at the right.
QHBoxLayout* makeButtonRow(std::initializer_list<QPushButton*> buttons, QPushButton* suggestion);
