/*
 * Builds grids for list windows. The plain grid gets its columns and a single title row; makeGrid
 * adds the options, row height, colours, fonts and sort icons of the look, calls Loaded() and only
 * then sets the column widths.
 */
#include "components/ListGrid.h"

#include "components/DrawGridEx.h"
#include "platform/system/Fonts.h"

TDrawGridEx* listGrid(QWidget* parent, const QString& name, int columns)
{
    // The parent widget owns the grid and deletes it.
    auto* grid = new TDrawGridEx(parent);
    grid->setObjectName(name);
    grid->FSetColCount(columns);
    grid->FSetFixedCols(0);
    grid->FSetFixedRows(1);
    grid->FSetAutoNumber(false);
    return grid;
}

namespace {

void setTitleLook(TDrawGridEx* grid, const GridLook& look)
{
    if (look.arialTitles) {
        TFont title = grid->DefaultFixedFont();
        // A font sized in pixels has no positive point size, and 8 points are taken then.
        const qreal size = title.Font.pointSizeF() > 0 ? title.Font.pointSizeF() : 8;
        title.Font = mappedFont(QStringLiteral("Arial"), size);
        title.Font.setBold(true);
        grid->FSetFixedFont(title);
    }
    if (look.titleColor.isValid())
        grid->FSetFixedColor(look.titleColor);
}

void setSortIcons(TDrawGridEx* grid, ImageList* icons)
{
    // The icon numbers set below refer to this list.
    grid->FSetImageList(icons);
    grid->FSetColSort(true);
    grid->FSetColSortIcon(true);
    grid->FSetColIconDown(2);
    grid->FSetColIconUp(3);
}

} // namespace

TDrawGridEx* makeGrid(QWidget* parent, const QString& name, const GridLook& look)
{
    // Widths, when given, decide the number of columns: three widths make three columns whatever
    // look.columns says.
    const int columns = look.widths.empty() ? look.columns : int(look.widths.size());
    TDrawGridEx* grid = listGrid(parent, name, columns);
    // One row for the titles and one empty data row.
    grid->FSetRowCount(2);
    if (look.linesOnly)
        grid->setOptions(goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRowSelect);
    else
        grid->setOptions(grid->options() | goRowSelect);
    if (look.rowHeight > 0)
        grid->setDefaultRowHeight(look.rowHeight);
    setTitleLook(grid, look);
    if (look.selectedColor.isValid())
        grid->FSetSelectedColor(look.selectedColor);
    if (look.sortIcons)
        setSortIcons(grid, look.sortIcons);
    grid->Loaded();
    for (int col = 0; col < int(look.widths.size()); ++col)
        grid->setColWidth(col, look.widths[col]);
    return grid;
}
