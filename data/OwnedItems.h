#pragma once

#include <memory>
#include <vector>

// The steps of the record sets that own their elements and keep Count beside them.
namespace OwnedItems {

// Appends a default element; answers its index.
template <typename T>
int add(std::vector<std::unique_ptr<T>>& items, int& count)
{
    items.push_back(std::make_unique<T>());
    count = int(items.size());
    return count - 1;
}

// Removes the element at index; an index outside the set changes nothing.
template <typename T>
void remove(std::vector<std::unique_ptr<T>>& items, int& count, int index)
{
    if (index < 0 || index >= count)
        return;
    items.erase(items.begin() + index);
    count = int(items.size());
}

// The element at index, or nullptr outside the set.
template <typename T>
T* get(const std::vector<std::unique_ptr<T>>& items, int count, int index)
{
    return index >= 0 && index < count ? items[index].get() : nullptr;
}

} // namespace OwnedItems
