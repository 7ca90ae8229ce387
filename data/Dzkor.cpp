/*
 * Cuts the texts of records to their widths and keeps corrective actions in one array that grows
 * by ten. Block owns the array and Items mirrors it, so a change of Block must be followed by
 * Items; a pointer to a record is lost when Add grows the array.
 */
#include "data/Dzkor.h"

#include <algorithm>

void TDzkor::CutTexts()
{
    Tekst.truncate(TekstWidth);
    Przyczyna.truncate(PrzyczynaWidth);
    OpisDzialania.truncate(OpisDzialaniaWidth);
    Osoba1.truncate(OsobaWidth);
    Osoba2.truncate(OsobaWidth);
    Osoba3.truncate(OsobaWidth);
}

void TDzInfo::CutTexts()
{
    NazwaZagrozenia.truncate(NazwaZagrozeniaWidth);
    NazwaMop.truncate(NazwaMopWidth);
    OpisPzp.truncate(OpisPzpWidth);
    NazwaProfilu.truncate(NazwaProfiluWidth);
}

TSetOfDzkor::TSetOfDzkor(int count)
{
    Capacity = count < 0 ? 10 : count + 10;
    Block = new TDzkor[Capacity];
    Items = Block;
}

TSetOfDzkor::~TSetOfDzkor()
{
    delete[] Block;
}

bool TSetOfDzkor::Add(const TDzkor* record)
{
    if (!record)
        return false;
    // A default-made set has no array and a Capacity of 0, so its first Add allocates ten here.
    if (Count >= Capacity) {
        TDzkor* grown = new TDzkor[Capacity + 10];
        std::copy(Block, Block + Count, grown);
        delete[] Block;
        Block = grown;
        Items = Block;
        Capacity += 10;
    }
    Block[Count] = *record;
    Block[Count].CutTexts();
    ++Count;
    return true;
}

void TSetOfDzkor::Clear()
{
    // Empties the used records but keeps the array and its Capacity.
    std::fill(Block, Block + Count, TDzkor());
    Count = 0;
}

void TSetOfDzkor::Assign(const TSetOfDzkor& other)
{
    if (this == &other)
        return;
    delete[] Block;
    Block = nullptr;
    Items = nullptr;
    Capacity = other.Capacity;
    Count = other.Count;
    if (other.Block) {
        Block = new TDzkor[Capacity];
        std::copy(other.Block, other.Block + Capacity, Block);
        Items = Block;
    } else {
        Capacity = 0;
        Count = 0;
    }
}
