#include "data/MapId.h"

TSetOfMapId::TSetOfMapId(int count)
{
    for (int i = 0; i < count; ++i)
        Add();
}

int TSetOfMapId::Add()
{
    Items.push_back(std::make_unique<TMapId>());
    Count = int(Items.size());
    return Count - 1;
}

TMapId* TSetOfMapId::Get(int index) const
{
    return index >= 0 && index < Count ? Items[index].get() : nullptr;
}
