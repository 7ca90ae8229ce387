#pragma once

#include "data/Nds.h"

#include <memory>
#include <vector>

// One row of the limit-value window: its own copy of an entry, until a save hands the copy to
// the list.
struct NdsRow {
    std::unique_ptr<TNds> Copy;
    TNds* Listed = nullptr; // the list's entry the copy became; owned by the list
    TNds* Entry() const { return Copy ? Copy.get() : Listed; }
};

// Applies the mark (edit state) of every row to the list once and unmarks the row: a new row's
// entry joins the list with the next id, a changed one is copied onto the entry of its id and
// made active (or joins the list when there is none), a deleted one makes that entry inactive.
void ApplyNdsMarks(TSetNds& list, std::vector<NdsRow>& rows);

// Applies the marks and writes the list's file; a failed write leaves nothing to apply twice.
void SaveNdsList(TSetNds& list, std::vector<NdsRow>& rows);
