/*
 * Carries the edit marks of the rows over to the list in row order, then writes the file. Each
 * mark handled is set back to 0, so a second run changes nothing.
 */
#include "hazards/NdsListApply.h"

namespace {

TNds* entryWithId(const TSetNds& list, int id)
{
    for (int i = 0; id > 0 && i < list.Count; ++i)
        if (list.Items[i]->Id == id)
            return list.Items[i];
    return nullptr;
}

void passToList(TSetNds& list, NdsRow& row)
{
    if (!row.Copy)
        return;
    // The row keeps its copy, still marked, until the list has taken it: Add throws when every
    // id is taken.
    list.Add(row.Copy.get());
    row.Listed = row.Copy.release();
}

void applyMark(TSetNds& list, NdsRow& row, TNds& entry)
{
    // A new row is added without a lookup, whatever its Id holds.
    TNds* listed = entry.Stan == 2 ? nullptr : entryWithId(list, entry.Id);
    switch (entry.Stan) {
    case 2: passToList(list, row); break;
    case 3:
        if (!listed) {
            passToList(list, row);
        } else {
            // A row already handed over is the list's own entry and needs no copying onto itself.
            if (listed != &entry)
                listed->Assign(entry);
            listed->Flaga = 1;
        }
        break;
    case 4:
        if (listed)
            listed->Flaga = 0;
        break;
    default: return;
    }
    // Not reached when Add throws, so the mark survives for another try.
    entry.Stan = 0;
}

} // namespace

void ApplyNdsMarks(TSetNds& list, std::vector<NdsRow>& rows)
{
    for (NdsRow& row : rows)
        if (TNds* entry = row.Entry())
            applyMark(list, row, *entry);
}

void SaveNdsList(TSetNds& list, std::vector<NdsRow>& rows)
{
    ApplyNdsMarks(list, rows);
    list.SaveToFile();
}
