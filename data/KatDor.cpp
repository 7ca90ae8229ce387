/*
 * Keeps the list of categories and its separate Count in step by handing both to the shared
 * OwnedItems helpers.
 */
#include "data/KatDor.h"

#include "data/OwnedItems.h"

TSetOfKatDor::TSetOfKatDor(int count)
{
    for (int i = 0; i < count; ++i)
        Add();
}

int TSetOfKatDor::Add()
{
    return OwnedItems::add(Items, Count);
}

void TSetOfKatDor::Delete(int index)
{
    OwnedItems::remove(Items, Count, index);
}

TKatDor* TSetOfKatDor::Get(int index) const
{
    return OwnedItems::get(Items, Count, index);
}
