/*
 * Serves the catalogue windows with the close question, the name search and the upkeep of a grid
 * whose cells point to their records. The grid keeps at least one data row, and null Data marks
 * that row as free.
 */
#include "hazards/CatalogueCommands.h"

#include "platform/gui/MessageBoxes.h"

bool closeWithSaveQuestion(bool saved, QWidget* window, const std::function<bool()>& save)
{
    if (saved)
        return true;
    switch (askYesNoCancel("Czy zapisać zmienione dane?", "Zapis danych", MsgIcon::Question, window)) {
    case MsgAnswer::Yes: return save();
    case MsgAnswer::No: return true;
    default: return false;
    }
}

bool findFromNextRow(TDrawGridEx* grid, int column, const QString& text, TPosFind position)
{
    const int first = grid->FixedRows();
    const int start = grid->row() >= grid->RowCount() - 1 ? first : grid->row() + 1;
    if (grid->FindValue(column, text, true, true, position, start, true))
        return true;
    // A second pass makes sense only when the first did not already begin at the top.
    return start != first && grid->FindValue(column, text, true, true, position, first, true);
}

bool dropCurrentRow(TDrawGridEx* grid)
{
    if (grid->RowCount() - grid->FixedRows() == 1) {
        TCell* cell = grid->FGetCell(0, 1);
        cell->FSetText(QString());
        // Data is cleared along with the text, because appendRecordRow fills a last row without
        // Data instead of adding another.
        cell->Data = nullptr;
        return false;
    }
    grid->DelRow(grid->row());
    return true;
}

void appendRecordRow(TDrawGridEx* grid, void* record, const QString& text)
{
    if (grid->FGetCell(0, grid->RowCount() - 1)->Data)
        grid->AddRow();
    TCell* cell = grid->FGetCell(0, grid->RowCount() - 1);
    cell->Data = record;
    cell->FSetText(text);
}
