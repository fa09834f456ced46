#pragma once

// The path search's work arrays, kept between searches and reallocated only
// when the grid's width or height changes.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace calvix::detail {

struct HeapEntry {
    int32_t f;     // estimated total cost
    int32_t cell;  // y * width + x
};

struct PathNode {
    int32_t cost;      // cost so far
    int32_t position;  // while open: its place in the heap
};

struct PathWork {
    int32_t width = 0, height = 0;
    std::vector<uint8_t> flags;  // per cell: search state, passability, step from the parent
    std::vector<PathNode> nodes;
    std::vector<HeapEntry> heap;  // positions 1 to the number of cells, and one more

    void Fit(int32_t w, int32_t h) {
        if (w == width && h == height) return;
        const size_t cells = static_cast<size_t>(w) * static_cast<size_t>(h);
        flags.assign(cells, 0);
        nodes.assign(cells, PathNode{0, 0});
        heap.assign(cells + 2, HeapEntry{0, 0});
        width = w;
        height = h;
    }
};

}  // namespace calvix::detail
