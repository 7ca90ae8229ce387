/*
 * Grows and reads an owning list of key translations; the OwnedItems helpers do both.
 */
#include "data/MapId.h"

#include "data/OwnedItems.h"

TSetOfMapId::TSetOfMapId(int count)
{
    for (int i = 0; i < count; ++i)
        Add();
}

int TSetOfMapId::Add()
{
    return OwnedItems::add(Items, Count);
}

TMapId* TSetOfMapId::Get(int index) const
{
    return OwnedItems::get(Items, Count, index);
}
