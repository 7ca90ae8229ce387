#pragma once

#include "data/DBSession.h"

class TNazwaOpis;

// Session on the places and areas of work Mop_<firm>.db; a new table gets the two roots.
class TMOPSession : public TDBSession {
public:
    TMOPSession(int firmId, bool readOnly);

    // The place and all its descendants: entry 0 the next free index, entry 1 the place, then
    // the descendants. A new array the caller frees with delete[], or null.
    int* GetMopBranch(int idMop);
    TNazwaOpis** GetNazwaOpis(int* count);
    // Id 0 or less: the current row, and the table moves on.
    TNazwaOpis* GetNazwaOpis(int idMop);
    // Deletes the place row (not its child places), its links, hazards and neutral hazards.
    void DeleteMOP(int idMop);

    int FirmId = 0;

private:
    void SeedRoots();
};
