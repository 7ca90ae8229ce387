#pragma once

#include <span>
#include <vector>

// The positions of a list of integer keys grouped by key, each group in list order. The keys a
// table's ids give are dense, so a key's group is found by direct index, without hashing every
// row into a table too large for the cache; keys spread far apart are found in a sorted copy.
class KeyGroups {
public:
    explicit KeyGroups(const std::vector<int>& keys);

    // The positions of key in the list, in order; empty when the list does not hold it.
    std::span<const int> positions(int key) const;
    bool contains(int key) const { return !positions(key).empty(); }

private:
    void groupDense(const std::vector<int>& keys, int largest);
    void groupSorted(const std::vector<int>& keys);

    bool m_dense = false;
    std::vector<int> m_starts; // dense: the first of key k's positions at k, its end at k + 1
    std::vector<int> m_keys;   // sorted: the keys in order, beside their positions
    std::vector<int> m_positions;
};
