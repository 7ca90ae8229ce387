/*
 * Builds and serves the lists of assessments and of plan values. The assessment list grows and
 * shrinks through the OwnedItems helpers, while the plan list gets its size at construction, each
 * group already holding its four values.
 */
#include "data/Ocena.h"

#include "data/OwnedItems.h"

TOcenyPlan_4::TOcenyPlan_4()
{
    for (int i = 0; i < ValueCount; ++i)
        Values.push_back(std::make_unique<TOcenaPlan>());
}

TSetOfOcena::TSetOfOcena(int count)
{
    for (int i = 0; i < count; ++i)
        Add();
}

int TSetOfOcena::Add()
{
    return OwnedItems::add(Items, Count);
}

void TSetOfOcena::Delete(int index)
{
    OwnedItems::remove(Items, Count, index);
}

TOcena* TSetOfOcena::Get(int index) const
{
    return OwnedItems::get(Items, Count, index);
}

TSetOfOcenyPlan::TSetOfOcenyPlan(int count)
{
    for (int i = 0; i < count; ++i)
        Items.push_back(std::make_unique<TOcenyPlan_4>());
    Count = int(Items.size());
}

TOcenyPlan_4* TSetOfOcenyPlan::Get(int index) const
{
    // An index out of range gives null.
    return index >= 0 && index < Count ? Items[index].get() : nullptr;
}
