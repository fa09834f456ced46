#pragma once

// The open list of the path search: a binary heap of (estimate, cell) used
// from position 1, with the position of every open cell kept beside the cell
// so that an improved cell is found at once.
//
// The tie rules decide which of equal routes is found, so they are fixed:
// a new entry rises past equal estimates (the newest of equals comes first),
// an improved one only past larger ones, and on removal equal values move
// down, the right child winning between equal children.

#include "paths/path_work.h"

#include <climits>
#include <cstdint>

namespace calvix::detail {

class OpenHeap {
public:
    // `entries` has room for one entry past the last: a sentinel that no
    // estimate reaches stands behind the heap so a missing right child loses.
    OpenHeap(HeapEntry* entries, PathNode* nodes) : entries_(entries), nodes_(nodes) { entries_[1] = Sentinel; }

    int32_t Size() const { return size_; }

    void Push(int32_t f, int32_t cell) {
        ++size_;
        entries_[size_ + 1] = Sentinel;
        Place(size_, HeapEntry{f, cell});
        if (size_ > 1) Rise<true>(size_);
    }

    // The cell's estimate fell by `drop`.
    void Improve(int32_t cell, int32_t drop) {
        const int32_t position = nodes_[cell].position;
        entries_[position].f -= drop;
        Rise<false>(position);
    }

    int32_t Pop() {
        const int32_t cell = entries_[1].cell;
        const HeapEntry last = entries_[size_];
        entries_[size_] = Sentinel;
        --size_;
        if (size_ > 0) {
            Place(1, last);
            Sink(1);
        }
        return cell;
    }

private:
    void Place(int32_t position, HeapEntry entry) {
        entries_[position] = entry;
        nodes_[entry.cell].position = position;
    }

    template <bool PastEqual>
    void Rise(int32_t p) {
        const HeapEntry moving = entries_[p];
        while (p > 1) {
            const HeapEntry parent = entries_[p / 2];
            if (PastEqual ? moving.f > parent.f : moving.f >= parent.f) break;
            Place(p, parent);
            p /= 2;
        }
        Place(p, moving);
    }

    // Removal's rule (descend while the entry is not below both children,
    // toward the right child unless the left one is smaller) picks the child
    // without looking at the entry, so the path to a leaf is walked first and
    // the entry's place found on the way back: the same place, fewer branches.
    void Sink(int32_t u) {
        const HeapEntry moving = entries_[u];
        int32_t p = u;
        for (int32_t left = 2 * p; left <= size_; left = 2 * p)
            p = entries_[left + 1].f <= entries_[left].f ? left + 1 : left;
        while (p > u && entries_[p].f > moving.f) p /= 2;
        HeapEntry carried = entries_[p];
        Place(p, moving);
        while (p > u) {
            p /= 2;
            const HeapEntry above = entries_[p];
            Place(p, carried);
            carried = above;
        }
    }

    static constexpr HeapEntry Sentinel{INT32_MAX, 0};

    HeapEntry* entries_;
    PathNode* nodes_;
    int32_t size_ = 0;
};

}  // namespace calvix::detail
