#pragma once

// The path search's work arrays, kept between searches and reallocated only
// when the grid's width or height changes.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace calvix::detail {

struct HeapEntry {
    int32_t f;      // estimated total cost
    int32_t entry;  // the open entry: cells are numbered in the order they open
};

struct PathNode {
    int32_t cost;   // cost so far
    int32_t entry;  // once open: its open entry
};

// Per open entry, in the order the cells opened: the cell, and its place in
// the heap. Cells that open about the same time sit side by side here, so the
// heap's moves write their places into a small, warm part of memory.
struct OpenEntry {
    int32_t cell;
    int32_t position;
};

// Division of a cell index by the grid's width by a multiplication: exact
// for every index and width below 2^26, which a layer's cells stay under.
class Divider {
public:
    explicit Divider(int32_t divisor) : factor_((uint64_t{1} << 52) / static_cast<uint64_t>(divisor) + 1) {}
    int32_t operator()(int32_t n) const {
        return static_cast<int32_t>((static_cast<unsigned __int128>(static_cast<uint32_t>(n)) * factor_) >> 52);
    }

private:
    uint64_t factor_;
};

struct PathWork {
    int32_t width = 0, height = 0;
    std::vector<uint8_t> flags;  // per cell: search state, passability, step from the parent
    std::vector<PathNode> nodes;
    std::vector<HeapEntry> heap;  // positions 1 to the number of cells, and one more
    std::vector<OpenEntry> opened;  // a cell opens once per search

    void Fit(int32_t w, int32_t h) {
        if (w == width && h == height) return;
        const size_t cells = static_cast<size_t>(w) * static_cast<size_t>(h);
        flags.assign(cells, 0);
        nodes.assign(cells, PathNode{0, 0});
        heap.assign(cells + 2, HeapEntry{0, 0});
        opened.assign(cells, OpenEntry{0, 0});
        width = w;
        height = h;
    }
};

}  // namespace calvix::detail
