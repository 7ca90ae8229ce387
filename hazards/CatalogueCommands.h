#pragma once

#include "components/DrawGridEx.h"
#include "platform/gui/MessageBoxes.h"

#include <QString>

#include <functional>

class QWidget;

// Runs the step on a writable session of the table; one that does not open shows
// writeErrorBox and answers false, the window keeping what is stored.
template <class Session, class Step>
bool writeThrough(QWidget* window, Step step)
{
    Session session(false);
    if (!session.Opened) {
        writeErrorBox(window);
        return false;
    }
    step(session);
    return true;
}

// The close question of the catalogue editors: unsaved changes ask "Czy zapisać zmienione dane?";
// Yes closes only when save succeeds, No closes, Cancel stays.
bool closeWithSaveQuestion(bool saved, QWidget* window, const std::function<bool()>& save);

// The catalogues' name search on one column: from the row after the current one (the first data
// row after the last), trimmed and upper-cased, once more from the first data row when nothing
// matched; a match becomes the current row.
bool findFromNextRow(TDrawGridEx* grid, int column, const QString& text, TPosFind position);

// Where the item stands in the catalogue's set; -1 for none.
template <class Set, class Item>
int indexInSet(Set& set, const Item* item)
{
    for (int i = 0; item && i < set.Count; ++i)
        if (set.Get(i) == item)
            return i;
    return -1;
}

// Takes the current row out of a one-column catalogue grid; the only data row is blanked instead,
// the grid keeping one. Answers whether data rows remain.
bool dropCurrentRow(TDrawGridEx* grid);

// Shows the record in the grid's last row, adding one unless that row is still blank.
void appendRecordRow(TDrawGridEx* grid, void* record, const QString& text);
