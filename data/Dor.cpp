/*
 * Holds actions as separately allocated records and copies a set record by record, so two sets
 * share no memory. Adding, removing and fetching pass both Items and Count to OwnedItems; copying
 * sets Count itself.
 */
#include "data/Dor.h"

#include "data/OwnedItems.h"

#include <algorithm>

TSetOfDor::TSetOfDor(int count)
{
    for (int i = 0; i < count; ++i)
        Add();
}

TSetOfDor::TSetOfDor(const TSetOfDor& other)
{
    *this = other;
}

TSetOfDor& TSetOfDor::operator=(const TSetOfDor& other)
{
    // Without this test the clear below would empty the source as well.
    if (this == &other)
        return *this;
    Items.clear();
    for (const auto& item : other.Items) {
        auto copy = std::make_unique<TDor>();
        copy->Id_dor = item->Id_dor;
        copy->Id_zagr = item->Id_zagr;
        copy->Id_katDor = item->Id_katDor;
        copy->Opis = item->Opis;
        copy->Opis_2 = item->Opis_2;
        copy->LinkCount = item->LinkCount;
        // A null LinkList stays null in the copy even when LinkCount is positive.
        if (item->LinkList && item->LinkCount > 0) {
            copy->LinkList = std::make_unique<int[]>(item->LinkCount);
            std::copy_n(item->LinkList.get(), item->LinkCount, copy->LinkList.get());
        }
        Items.push_back(std::move(copy));
    }
    Count = int(Items.size());
    return *this;
}

int TSetOfDor::Add()
{
    return OwnedItems::add(Items, Count);
}

void TSetOfDor::Delete(int index)
{
    OwnedItems::remove(Items, Count, index);
}

TDor* TSetOfDor::Get(int index) const
{
    return OwnedItems::get(Items, Count, index);
}
