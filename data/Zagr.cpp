/*
 * Gives hazards deep copies over the raw pointers they own, and grows sets of them by one element
 * at a time. Copy construction and assignment both run through Assign, so a new owned member has
 * to be handled there and in the destructor.
 */
#include "data/Zagr.h"

#include <algorithm>

TZagr::~TZagr()
{
    delete DaneRS;
    delete DanePN;
    delete Opisy;
    delete[] ListaDor;
}

void TZagr::Assign(const TZagr& other)
{
    // Without this test a self-assignment would free ListaDor and Opisy before copying them.
    if (this == &other)
        return;
    Id_zagr = other.Id_zagr;
    Id_gzagr = other.Id_gzagr;
    Id_pzp = other.Id_pzp;
    Id_mop = other.Id_mop;
    Id_parent = other.Id_parent;
    Nazwa = other.Nazwa;
    Opis = other.Opis;
    // An existing DaneRS or DanePN is filled in place, so pointers to it survive; ListaDor and
    // Opisy are replaced.
    if (other.DaneRS) {
        if (!DaneRS)
            DaneRS = new TRiskScore();
        DaneRS->Copy(*other.DaneRS);
    }
    if (other.DanePN) {
        if (!DanePN)
            DanePN = new TPolskaNorma();
        DanePN->Assign(*other.DanePN);
    }
    LiczbaDor = other.LiczbaDor;
    delete[] ListaDor;
    ListaDor = nullptr;
    if (other.ListaDor && other.LiczbaDor > 0) {
        ListaDor = new int[other.LiczbaDor];
        std::copy(other.ListaDor, other.ListaDor + other.LiczbaDor, ListaDor);
    }
    DzialaniaKor.Assign(other.DzialaniaKor);
    delete Opisy;
    Opisy = other.Opisy ? new TZagrOpisZagr_Tab(*other.Opisy) : nullptr;
}

void TZagr::SetListaDor(const int* ids, int count)
{
    // The old array goes before the copy, so ids must not point into this hazard's own ListaDor.
    delete[] ListaDor;
    ListaDor = nullptr;
    LiczbaDor = 0;
    if (!ids || count <= 0)
        return;
    ListaDor = new int[count];
    std::copy(ids, ids + count, ListaDor);
    LiczbaDor = count;
}

TSetOfZagr::TSetOfZagr(int count)
{
    if (count <= 0)
        return;
    Items = new TZagr*[count];
    for (int i = 0; i < count; ++i)
        Items[i] = new TZagr();
    Count = count;
}

TSetOfZagr::~TSetOfZagr()
{
    for (int i = 0; i < Count; ++i)
        delete Items[i];
    delete[] Items;
}

int TSetOfZagr::Add()
{
    // Only the pointer array is reallocated: hazards keep their addresses, but a saved Items
    // pointer becomes invalid.
    TZagr** grown = new TZagr*[Count + 1];
    for (int i = 0; i < Count; ++i)
        grown[i] = Items[i];
    grown[Count] = new TZagr();
    delete[] Items;
    Items = grown;
    return Count++;
}
