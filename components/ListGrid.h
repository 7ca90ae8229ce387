#pragma once

#include <QColor>

#include <vector>

class ImageList;
class QString;
class QWidget;
class TDrawGridEx;

// A grid of a list window, named after its member: the columns under one fixed title row, no
// fixed column and no row numbers. The caller adds its own look and calls Loaded().
TDrawGridEx* listGrid(QWidget* parent, const QString& name, int columns);

// What a list window's grid changes beside the plain list grid, all defaults keeping the grid's own.
struct GridLook {
    int columns = 1;              // when no widths are given
    std::vector<int> widths = {}; // one per column, left to right
    // Lines round every cell and whole rows selected; false keeps the grid's own options (ranges,
    // sizing, moving, editing) and adds whole rows.
    bool linesOnly = true;
    int rowHeight = 0;        // 0 keeps 18
    bool arialTitles = false; // bold Arial titles of the grid's own size
    QColor titleColor = {};
    QColor selectedColor = {};
    ImageList* sortIcons = nullptr; // titles sort on a click and show the icons 2 (down) and 3 (up)
};

// A list grid with one empty data row under the titles, in the given look, loaded.
TDrawGridEx* makeGrid(QWidget* parent, const QString& name, const GridLook& look = {});
