/*
 * Gives each category its own copy of the link list, which its destructor frees.
 */
#include "data/KatZagr.h"

TKatZagr::~TKatZagr()
{
    delete Zagrozenia;
}

void TKatZagr::Assign(const TKatZagr& other)
{
    // Self-assignment would otherwise free the list before copying from it.
    if (this == &other)
        return;
    Id_KatZagr = other.Id_KatZagr;
    Nazwa = other.Nazwa;
    delete Zagrozenia;
    Zagrozenia = other.Zagrozenia ? new TSetOfKatZagrZagr(*other.Zagrozenia) : nullptr;
}
