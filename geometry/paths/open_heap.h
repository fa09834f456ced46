#pragma once

// The open list of the path search: a binary heap of (estimate, cell) used
// from position 1, with a heap position kept for every open cell so that an
// improved cell is found in a few steps.
//
// Removal moves entries up a level at a time, many per removal, and those
// moves leave the kept positions as they were: every other placement writes
// its position. So an open cell's entry lies at its kept position or at one
// of that position's ancestors, and the improved cell is found by walking up.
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
    OpenHeap(HeapEntry* entries, int32_t* positions) : entries_(entries), positions_(positions) {
        entries_[1] = Sentinel;
    }

    int32_t Size() const { return size_; }

    // The cell opens.
    void Push(int32_t f, int32_t cell) {
        ++size_;
        entries_[size_ + 1] = Sentinel;
        Rise<true>(size_, HeapEntry{f, cell});
    }

    // The open cell's estimate fell by `drop`.
    void Improve(int32_t cell, int32_t drop) {
        const int32_t position = Find(cell);
        Rise<false>(position, HeapEntry{entries_[position].f - drop, cell});
    }

    // The cell of the smallest estimate, which leaves the heap.
    int32_t Pop() {
        const int32_t cell = entries_[1].cell;
        const HeapEntry last = entries_[size_];
        entries_[size_] = Sentinel;
        --size_;
        if (size_ > 0) Sink(last);
        return cell;
    }

private:
    void Place(int32_t position, HeapEntry entry) {
        entries_[position] = entry;
        positions_[entry.cell] = position;
    }

    // Removal's move of an entry from a child of the position to the position.
    void MoveUp(int32_t position, HeapEntry entry) { entries_[position] = entry; }

    // The open cell's entry, at its kept position or above. Positions past
    // the heap hold sentinels of cell 0, which may be an open cell: skipped.
    int32_t Find(int32_t cell) const {
        int32_t p = positions_[cell];
        while (p > size_ || entries_[p].cell != cell) p >>= 1;
        return p;
    }

    // The entry moves up from p past larger estimates (and past equal ones
    // with PastEqual) and is placed where it stops. Positions are 1 or more:
    // halving is a shift.
    template <bool PastEqual>
    void Rise(int32_t p, HeapEntry moving) {
        HeapEntry* const entries = entries_;
        int32_t* const positions = positions_;
        while (p > 1) {
            const int32_t up = p >> 1;
            if (PastEqual ? moving.f > entries[up].f : moving.f >= entries[up].f) break;
            positions[entries[up].cell] = p;
            entries[p] = entries[up];
            p = up;
        }
        Place(p, moving);
    }

    // Removal's rule (descend while the entry is not below both children,
    // toward the right child unless the left one is smaller) picks the child
    // without looking at the entry, and along that way the estimates only
    // grow. So the children on the way move up into the gap down to a leaf
    // first, and the entry then rises from there to where the rule would
    // have stopped it: the same place, fewer branches, one pass.
    //
    // The descent takes two levels at a time while all four grandchildren are
    // in the heap or the sentinel: their estimates are read at once, so the
    // walk waits on memory half as often. Then single levels to the leaf.
    void Sink(HeapEntry moving) {
        int32_t p = 1;
        while (4 * p + 3 <= size_ + 1) {
            const int32_t left = 2 * p, grand = 4 * p;
            const int32_t right = entries_[left + 1].f <= entries_[left].f;
            const int32_t rightOfLeft = entries_[grand + 1].f <= entries_[grand].f;
            const int32_t rightOfRight = entries_[grand + 3].f <= entries_[grand + 2].f;
            const int32_t child = left + right;
            // Arithmetic rather than a choice: which way is as likely as not.
            const int32_t grandchild = grand + 2 * right + (rightOfLeft ^ ((rightOfLeft ^ rightOfRight) & right));
            MoveUp(p, entries_[child]);
            MoveUp(child, entries_[grandchild]);
            p = grandchild;
        }
        for (int32_t left = 2 * p; left <= size_; left = 2 * p) {
            const int32_t child = left + (entries_[left + 1].f <= entries_[left].f);
            MoveUp(p, entries_[child]);
            p = child;
        }
        // Equal estimates stay above: the rule moves the entry past them.
        while (p > 1 && entries_[p >> 1].f > moving.f) {
            Place(p, entries_[p >> 1]);
            p >>= 1;
        }
        Place(p, moving);
    }

    static constexpr HeapEntry Sentinel{INT32_MAX, 0};

    HeapEntry* entries_;
    int32_t* positions_;
    int32_t size_ = 0;
};

}  // namespace calvix::detail
