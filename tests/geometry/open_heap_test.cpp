// The path search's open list against a literal indexed heap that keeps
// every entry's place exact, under the same tie rules: random runs of
// pushes, improvements and removals must remove the same cells in the same
// order. Cell 0 is pushed first and deep in most runs: the heap's places
// past its end hold sentinels of cell 0, which an improvement must not take
// for the cell's entry.

#include "paths/open_heap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

using calvix::detail::HeapEntry;
using calvix::detail::OpenHeap;

// A new entry rises past equal estimates, an improved one only past larger
// ones; removal moves the last entry down from the root while the smaller
// child (the right one between equals) is not above it.
class LiteralHeap {
public:
    explicit LiteralHeap(int32_t cells) : heap_(1), place_(size_t(cells), 0) {}

    int32_t Size() const { return int32_t(heap_.size()) - 1; }

    void Push(int32_t f, int32_t cell) {
        heap_.push_back({f, cell});
        RiseFrom(Size(), true);
    }

    void Improve(int32_t cell, int32_t drop) {
        const int32_t p = place_[size_t(cell)];
        heap_[size_t(p)].f -= drop;
        RiseFrom(p, false);
    }

    int32_t Pop() {
        const int32_t top = heap_[1].cell;
        const HeapEntry moving = heap_.back();
        heap_.pop_back();
        if (Size() == 0) return top;
        int32_t p = 1;
        for (;;) {
            const int32_t left = 2 * p, right = left + 1;
            if (left > Size()) break;
            const int32_t child = right <= Size() && At(right).f <= At(left).f ? right : left;
            if (At(child).f > moving.f) break;
            Put(p, At(child));
            p = child;
        }
        Put(p, moving);
        return top;
    }

private:
    const HeapEntry& At(int32_t p) const { return heap_[size_t(p)]; }
    void Put(int32_t p, HeapEntry entry) {
        heap_[size_t(p)] = entry;
        place_[size_t(entry.cell)] = p;
    }
    void RiseFrom(int32_t p, bool pastEqual) {
        const HeapEntry moving = At(p);
        while (p > 1 && (pastEqual ? moving.f <= At(p / 2).f : moving.f < At(p / 2).f)) {
            Put(p, At(p / 2));
            p /= 2;
        }
        Put(p, moving);
    }

    std::vector<HeapEntry> heap_;
    std::vector<int32_t> place_;
};

struct HeapRun {
    uint32_t seed;
    int32_t cells;
    int32_t estimates;  // estimates are drawn from 0 to this, so that many tie
};

TEST(OpenHeap, RemovesWhatALiteralHeapRemovesInTheSameOrder) {
    for (const HeapRun run : {HeapRun{1, 64, 8}, HeapRun{2, 300, 40}, HeapRun{3, 1000, 400}, HeapRun{4, 40, 3}}) {
        for (uint32_t round = 0; round < 200; ++round) {
            std::mt19937 random(run.seed * 1000 + round);
            std::vector<HeapEntry> entries(size_t(run.cells) + 2);
            std::vector<int32_t> places(size_t(run.cells), 0);
            OpenHeap open(entries.data(), places.data());
            LiteralHeap literal(run.cells);
            std::vector<int32_t> estimate(size_t(run.cells), 0);
            std::vector<bool> isOpen(size_t(run.cells), false);
            int32_t nextCell = 0;
            const auto push = [&](int32_t f) {
                open.Push(f, nextCell);
                literal.Push(f, nextCell);
                estimate[size_t(nextCell)] = f;
                isOpen[size_t(nextCell)] = true;
                ++nextCell;
            };
            // Cell 0 deep in the heap in three runs of four.
            if (round % 4 != 0) push(run.estimates);
            for (int32_t step = 0; open.Size() > 0 || nextCell < run.cells; ++step) {
                SCOPED_TRACE(::testing::Message() << "seed " << run.seed << " round " << round << " step " << step);
                const uint32_t choice = random() % 8;
                if (nextCell < run.cells && (choice < 4 || open.Size() == 0)) {
                    push(int32_t(random() % uint32_t(run.estimates + 1)));
                } else if (choice < 6) {
                    // An open cell; cell 0 half the time while it is open.
                    const int32_t cell = isOpen[0] && random() % 2 == 0 ? 0 : int32_t(random() % uint32_t(nextCell));
                    if (!isOpen[size_t(cell)] || estimate[size_t(cell)] == 0) continue;
                    const int32_t drop = 1 + int32_t(random() % uint32_t(estimate[size_t(cell)]));
                    open.Improve(cell, drop);
                    literal.Improve(cell, drop);
                    estimate[size_t(cell)] -= drop;
                } else {
                    const int32_t cell = open.Pop();
                    ASSERT_EQ(cell, literal.Pop());
                    isOpen[size_t(cell)] = false;
                }
                ASSERT_EQ(open.Size(), literal.Size());
            }
        }
    }
}

}  // namespace
