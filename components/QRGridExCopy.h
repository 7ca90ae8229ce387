#pragma once

#include <memory>

class TCell;
namespace PDrawGridPro {
class TCellEx;
}

// One node of the decomposition of a screen grid into rectangles no merge crosses, made while the
// grid is copied into a report table: level 1 a band of rows, 2 a group of its columns, 3 a band
// of rows inside the group, 4 a group of columns inside that with its source cell. End is
// exclusive; Count counts the children.
struct TSmallCell {
    TSmallCell() = default;
    TSmallCell(const TSmallCell&) = delete;
    TSmallCell& operator=(const TSmallCell&) = delete;
    // The following siblings and the children go first, the siblings without deep recursion.
    ~TSmallCell();

    std::unique_ptr<TSmallCell> Next;
    TSmallCell* Prev = nullptr; // the parent for a first child
    std::unique_ptr<TSmallCell> Child;
    PDrawGridPro::TCellEx* SourcePro = nullptr;
    TCell* SourceEx = nullptr;
    int End = 0;
    int Start = 0;
    int Count = 0;
    int Level = 0;
};
