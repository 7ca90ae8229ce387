#include "data/UserSugestion.h"

TSetOfUserSugestion::TSetOfUserSugestion(int count)
{
    for (int i = 0; i < count; ++i)
        Add();
}

int TSetOfUserSugestion::Add()
{
    Items.push_back(std::make_unique<TUserSugestion>());
    Count = int(Items.size());
    return Count - 1;
}

void TSetOfUserSugestion::Delete(int index)
{
    if (index < 0 || index >= Count)
        return;
    Items.erase(Items.begin() + index);
    Count = int(Items.size());
}

TUserSugestion* TSetOfUserSugestion::Get(int index) const
{
    return index >= 0 && index < Count ? Items[index].get() : nullptr;
}
