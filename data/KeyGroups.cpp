/*
 * Groups the positions of equal keys once, so that a lookup returns a ready slice without scanning
 * the list. Non-negative keys in a moderate range get a direct index; other lists are sorted and
 * searched by bisection. Both ways keep the positions of a group in ascending order. The returned
 * span points into this object's storage and must not outlive it.
 */
#include "data/KeyGroups.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace {

// A direct index may take a few slots per key and some more, never memory out of proportion.
constexpr long long DenseSlack = 4096;
constexpr long long DenseSlotsPerKey = 4;

} // namespace

KeyGroups::KeyGroups(const std::vector<int>& keys)
{
    if (keys.empty())
        return;
    const auto [smallest, largest] = std::minmax_element(keys.begin(), keys.end());
    // With 3 keys the limit is 4 * 3 + 4096 = 4108, so a largest key of 4107 is still indexed
    // directly. The product is computed in long long to avoid int overflow.
    if (*smallest >= 0 && *largest < DenseSlotsPerKey * (long long)(keys.size()) + DenseSlack)
        groupDense(keys, *largest);
    else
        groupSorted(keys);
}

void KeyGroups::groupDense(const std::vector<int>& keys, int largest)
{
    m_dense = true;
    // One slot per key value from 0 to largest, plus one that closes the last group.
    m_starts.assign(std::size_t(largest) + 2, 0);
    for (int key : keys)
        ++m_starts[std::size_t(key) + 1];
    // Turns counts into start offsets. Keys {2, 0, 2} give counts {0, 1, 0, 2}, starts {0, 1, 1,
    // 3} and positions {1, 0, 2}, so key 2 owns positions 0 and 2.
    std::partial_sum(m_starts.begin(), m_starts.end(), m_starts.begin());
    // A working copy moves forward as groups fill, leaving m_starts intact for lookups.
    std::vector<int> next(m_starts.begin(), m_starts.end() - 1);
    m_positions.resize(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i)
        m_positions[std::size_t(next[std::size_t(keys[i])]++)] = int(i);
}

void KeyGroups::groupSorted(const std::vector<int>& keys)
{
    std::vector<std::pair<int, int>> keyed(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i)
        keyed[i] = {keys[i], int(i)};
    std::sort(keyed.begin(), keyed.end()); // the position breaks ties, so each group keeps list order
    m_keys.reserve(keys.size());
    m_positions.reserve(keys.size());
    for (const auto& [key, position] : keyed) {
        m_keys.push_back(key);
        m_positions.push_back(position);
    }
}

std::span<const int> KeyGroups::positions(int key) const
{
    if (m_dense) {
        if (key < 0 || std::size_t(key) + 1 >= m_starts.size())
            return {};
        const int first = m_starts[std::size_t(key)];
        return {m_positions.data() + first, std::size_t(m_starts[std::size_t(key) + 1] - first)};
    }
    // m_keys and m_positions run in parallel, so an offset found in one is valid in the other; an
    // absent key gives an empty range.
    const auto [from, to] = std::equal_range(m_keys.begin(), m_keys.end(), key);
    return {m_positions.data() + (from - m_keys.begin()), std::size_t(to - from)};
}
