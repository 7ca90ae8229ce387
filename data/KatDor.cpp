#include "data/KatDor.h"

TSetOfKatDor::TSetOfKatDor(int count)
{
    for (int i = 0; i < count; ++i)
        Add();
}

int TSetOfKatDor::Add()
{
    Items.push_back(std::make_unique<TKatDor>());
    Count = int(Items.size());
    return Count - 1;
}

void TSetOfKatDor::Delete(int index)
{
    if (index < 0 || index >= Count)
        return;
    Items.erase(Items.begin() + index);
    Count = int(Items.size());
}

TKatDor* TSetOfKatDor::Get(int index) const
{
    return index >= 0 && index < Count ? Items[index].get() : nullptr;
}
