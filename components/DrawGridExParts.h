#pragma once

#include "components/DrawGridEx.h"

// What the source files of TDrawGridEx share: the widest title merge, the sort kinds and the
// guard that keeps the grid from repainting while it changes.
namespace drawGridExParts {

inline constexpr int largestSpan = 5;

inline bool sortingKind(int kind)
{
    return kind >= cstTextUp && kind < cstNone;
}

inline TSortTyp reversed(TSortTyp kind)
{
    if (!sortingKind(kind))
        return kind;
    return static_cast<TSortTyp>(kind % 2 == 0 ? kind + 1 : kind - 1);
}

// Raises the flag for as long as the guard lives, also when an exception leaves the scope.
class BusyGuard {
public:
    explicit BusyGuard(bool& flag) : m_flag(flag), m_previous(flag) { m_flag = true; }
    ~BusyGuard() { m_flag = m_previous; }
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;

private:
    bool& m_flag;
    bool m_previous;
};

} // namespace drawGridExParts
