/*
 * Compares the grouping of list positions by key with a plain walk that collects the same
 * positions in a map. The lists include repeated, negative and widely spread keys as well as an
 * empty list, and keys that do not occur must give no positions.
 */
#include "data/KeyGroups.h"

#include <gtest/gtest.h>

#include <map>

namespace {

std::vector<int> positionsOf(const KeyGroups& groups, int key)
{
    // Copied into a vector because std::span has no equality operator.
    const std::span<const int> found = groups.positions(key);
    return {found.begin(), found.end()};
}

} // namespace

TEST(KeyGroupsTest, EachKeyFindsItsPositionsInListOrderAsAPlainWalkDoes)
{
    // In the first list key 7 stands at positions 0, 2 and 5 and key 3 at 1 and 4; they must come
    // back in that rising order.
    const struct {
        const char* name;
        std::vector<int> keys;
        std::vector<int> absent;
    } cases[] = {
        {"dense ids", {7, 3, 7, 0, 3, 7, 12}, {1, 13, -1, 1000000}},
        {"one far id", {5, 2000000000, 5, 9}, {6, 2000000001, -5}},
        {"negative ids", {-3, 4, -3, 4, 1}, {-2, 0, 5}},
        {"one key", {42}, {41, 43}},
        {"none", {}, {0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const KeyGroups groups(c.keys);
        std::map<int, std::vector<int>> walked;
        for (std::size_t i = 0; i < c.keys.size(); ++i)
            walked[c.keys[i]].push_back(int(i));
        for (const auto& [key, positions] : walked) {
            SCOPED_TRACE(key);
            EXPECT_EQ(positionsOf(groups, key), positions);
            EXPECT_TRUE(groups.contains(key));
        }
        for (int key : c.absent) {
            SCOPED_TRACE(key);
            EXPECT_TRUE(positionsOf(groups, key).empty());
            EXPECT_FALSE(groups.contains(key));
        }
    }
}
