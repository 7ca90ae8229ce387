#include "data/KatZagr.h"

void TKatZagrZagr::Assign(const TKatZagrZagr& other)
{
    Id_KatZagrZagr = other.Id_KatZagrZagr;
    Id_Zagr = other.Id_Zagr;
    Id_KatZagr = other.Id_KatZagr;
}

TKatZagr::~TKatZagr()
{
    delete Zagrozenia;
}

void TKatZagr::Assign(const TKatZagr& other)
{
    if (this == &other)
        return;
    Id_KatZagr = other.Id_KatZagr;
    Nazwa = other.Nazwa;
    delete Zagrozenia;
    Zagrozenia = other.Zagrozenia ? new TSetOfKatZagrZagr(*other.Zagrozenia) : nullptr;
}
