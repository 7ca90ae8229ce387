/*
 * Keeps remarks in an owning vector and passes Items and Count together to the OwnedItems helpers
 * for each change or lookup.
 */
#include "data/UserSugestion.h"

#include "data/OwnedItems.h"

TSetOfUserSugestion::TSetOfUserSugestion(int count)
{
    for (int i = 0; i < count; ++i)
        Add();
}

int TSetOfUserSugestion::Add()
{
    return OwnedItems::add(Items, Count);
}

void TSetOfUserSugestion::Delete(int index)
{
    OwnedItems::remove(Items, Count, index);
}

TUserSugestion* TSetOfUserSugestion::Get(int index) const
{
    return OwnedItems::get(Items, Count, index);
}
