// A* over the cells of the mover's layer of a path grid: eight neighbours,
// step costs 10 and 14, a Manhattan estimate and a binary heap, every cell
// checked against the mover's whole collision box.

#include "library_state.h"
#include "numeric.h"
#include "paths/path_work.h"

#include <calvix/calvix.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace calvix {

namespace {

using detail::HeapEntry;
using detail::PathWork;

// Per-cell flag bits.
constexpr uint8_t StateMask = 0x03, Open = 0x01, Closed = 0x02;
constexpr uint8_t PassKnown = 0x04, PassYes = 0x08;
constexpr int StepShift = 4;

// Beyond this many cells in a layer the 32-bit costs could overflow.
constexpr int64_t MaxLayerCells = int64_t{1} << 26;

constexpr int StepX[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
constexpr int StepY[8] = {0, -1, -1, -1, 0, 1, 1, 1};

// The DirectionCode of the step (dx, dy), each -1..1, indexed (dy + 1) * 3 + dx + 1.
constexpr uint8_t StepCode[9] = {DirectionNorthWest, DirectionNorth,     DirectionNorthEast,
                                 DirectionWest,      DirectionNone,      DirectionEast,
                                 DirectionSouthWest, DirectionSouth,     DirectionSouthEast};

enum class Mode { Path, NextStep };

// The cells the mover's box covers, as offsets from the mover's cell.
struct CellBox {
    int64_t x1 = 0, y1 = 0, z1 = 0, x2 = 0, y2 = 0, z2 = 0;
};

int64_t FloorQuotient(int64_t numerator, int32_t size) {
    return detail::TruncClamped(std::floor(static_cast<float>(static_cast<double>(numerator) / size)));
}

int64_t CeilQuotient(int64_t numerator, int32_t size) {
    return detail::TruncClamped(std::ceil(static_cast<float>(static_cast<double>(numerator) / size)));
}

CellBox MoverCells(const CollisionBox& box, int32_t x0, int32_t y0, int32_t z0, int32_t c) {
    const int32_t d = 2 * c;
    // The remainders carry the sign of the position, as the integer division does.
    const int64_t rx = x0 % c, ry = y0 % c, rz = z0 % d;
    CellBox b;
    b.x1 = FloorQuotient(int64_t{box.x1} - x0 + rx, c);
    b.y1 = FloorQuotient(int64_t{box.y1} - y0 + ry, c);
    b.x2 = CeilQuotient(int64_t{box.x2} - c - x0 + rx, c);
    b.y2 = CeilQuotient(int64_t{box.y2} - c - y0 + ry, c);
    b.z1 = FloorQuotient(int64_t{box.z1} - z0 + rz, d);
    b.z2 = CeilQuotient(int64_t{box.z2} - d - z0 + rz, d);
    return b;
}

struct IndexRange {
    int64_t first, last;  // inclusive
};

// The offsets from first to last whose cell base + offset lies in 0..extent - 1.
IndexRange Within(int64_t base, int64_t first, int64_t last, int64_t extent) {
    return {std::max(first, -base), std::min(last, extent - 1 - base)};
}

class GridSearch {
public:
    GridSearch(const ConstGridView& grid, PathWork& work, const CellBox& box, int64_t layer, bool flying)
        : grid_(grid), work_(work), box_(box), layer_(layer), flying_(flying), width_(grid.columns) {}

    // Kind free: nothing in the box blocks and, for a walker two layers up or
    // more, something supports it.
    bool Passable(int64_t x, int64_t y) {
        uint8_t& flags = work_.flags[static_cast<size_t>(y * width_ + x)];
        if (!(flags & PassKnown)) flags |= CellBoxPassable(x, y) ? (PassKnown | PassYes) : PassKnown;
        return flags & PassYes;
    }

    // The cell the path leads to, or -1 when there is none.
    int64_t Run(int64_t start, int64_t goal, int64_t gx, int64_t gy, Mode mode, bool nearest);

private:
    bool CellBoxPassable(int64_t x, int64_t y) const {
        if (BoxHolds(x, y, layer_, [](int v) { return v > 0; })) return false;
        if (!flying_ && layer_ + box_.z1 >= 2) {
            const bool surface = BoxHolds(x, y, layer_, [](int v) { return v == -1; });
            if (!surface && !BoxHolds(x, y, layer_ - 1, [](int v) { return v > 0; })) return false;
        }
        return true;
    }

    // Cells outside the grid read as 0, which no test looks for.
    template <typename Test>
    bool BoxHolds(int64_t x, int64_t y, int64_t z, Test test) const {
        const IndexRange is = Within(x, box_.x1, box_.x2, grid_.columns);
        const IndexRange js = Within(y, box_.y1, box_.y2, grid_.rows);
        const IndexRange ks = Within(z, box_.z1, box_.z2, grid_.layers);
        for (int64_t i = is.first; i <= is.last; ++i)
            for (int64_t j = js.first; j <= js.last; ++j)
                for (int64_t k = ks.first; k <= ks.last; ++k) {
                    const int64_t at = ((z + k) * grid_.rows + (y + j)) * grid_.columns + (x + i);
                    if (test(static_cast<int8_t>(grid_.data[at]))) return true;
                }
        return false;
    }

    uint8_t& StateOf(int64_t cell) { return work_.flags[static_cast<size_t>(cell)]; }

    void Place(int32_t position, HeapEntry entry) {
        work_.heap[static_cast<size_t>(position)] = entry;
        work_.heapIndex[static_cast<size_t>(entry.cell)] = position;
    }

    // Equal values move down; between equal children the right one wins.
    void SiftDown(int32_t u) {
        std::vector<HeapEntry>& heap = work_.heap;
        const HeapEntry moving = heap[static_cast<size_t>(u)];
        for (;;) {
            const int32_t left = 2 * u;
            if (left > open_) break;
            int32_t candidate = u;
            int32_t candidateF = moving.f;
            if (candidateF >= heap[static_cast<size_t>(left)].f) {
                candidate = left;
                candidateF = heap[static_cast<size_t>(left)].f;
            }
            if (left + 1 <= open_ && candidateF >= heap[static_cast<size_t>(left + 1)].f) candidate = left + 1;
            if (candidate == u) break;
            Place(u, heap[static_cast<size_t>(candidate)]);
            u = candidate;
        }
        Place(u, moving);
    }

    // A new entry rises past equal values (the newest of equals comes first);
    // an improved one only past larger values.
    template <bool PastEqual>
    void SiftUp(int32_t p) {
        std::vector<HeapEntry>& heap = work_.heap;
        const HeapEntry moving = heap[static_cast<size_t>(p)];
        while (p > 1) {
            const HeapEntry parent = heap[static_cast<size_t>(p / 2)];
            if (PastEqual ? moving.f > parent.f : moving.f >= parent.f) break;
            Place(p, parent);
            p /= 2;
        }
        Place(p, moving);
    }

    int64_t Pop() {
        const int64_t cell = work_.heap[1].cell;
        const HeapEntry last = work_.heap[static_cast<size_t>(open_)];
        --open_;
        if (open_ > 0) {
            Place(1, last);
            SiftDown(1);
        }
        return cell;
    }

    const ConstGridView& grid_;
    PathWork& work_;
    CellBox box_;
    int64_t layer_;
    bool flying_;
    int64_t width_;
    int32_t open_ = 0;
};

int64_t GridSearch::Run(int64_t start, int64_t goal, int64_t gx, int64_t gy, Mode mode, bool nearest) {
    std::vector<int32_t>& cost = work_.cost;
    const int64_t height = grid_.rows;
    const int64_t sx = start % width_, sy = start / width_;
    // Neighbours must leave room for the mover's box.
    const int64_t xFirst = std::abs(box_.x1), xEnd = width_ - std::abs(box_.x2);
    const int64_t yFirst = std::abs(box_.y1), yEnd = height - std::abs(box_.y2);

    cost[static_cast<size_t>(start)] = 0;
    work_.heap[1] = HeapEntry{0, static_cast<int32_t>(start)};
    open_ = 1;
    int64_t best = (gx - sx) * (gx - sx) + (gy - sy) * (gy - sy);
    int64_t bestCell = -1, nearCell = -1;

    for (;;) {
        const int64_t current = Pop();
        StateOf(current) = static_cast<uint8_t>((StateOf(current) & ~StateMask) | Closed);
        const int64_t cx = current % width_, cy = current / width_;
        const int32_t currentCost = cost[static_cast<size_t>(current)];
        for (int64_t ny = cy - 1; ny <= cy + 1; ++ny) {
            if (ny < yFirst || ny >= yEnd) continue;
            for (int64_t nx = cx - 1; nx <= cx + 1; ++nx) {
                if (nx < xFirst || nx >= xEnd) continue;
                const int64_t next = ny * width_ + nx;
                const uint8_t state = StateOf(next) & StateMask;
                if (state == Closed || !Passable(nx, ny)) continue;
                const bool diagonal = nx != cx && ny != cy;
                // No corner cutting: both cells the diagonal passes must be free.
                if (diagonal && !(Passable(nx, cy) && Passable(cx, ny))) continue;
                const int32_t g = currentCost + (diagonal ? 14 : 10);
                const uint8_t step = StepCode[(ny - cy + 1) * 3 + (nx - cx + 1)];
                uint8_t& flags = StateOf(next);
                if (state == Open) {
                    int32_t& known = cost[static_cast<size_t>(next)];
                    if (g < known) {
                        const int32_t position = work_.heapIndex[static_cast<size_t>(next)];
                        work_.heap[static_cast<size_t>(position)].f += g - known;
                        known = g;
                        flags = static_cast<uint8_t>((flags & 0x0F) | (step << StepShift));
                        SiftUp<false>(position);
                    }
                    continue;
                }
                cost[static_cast<size_t>(next)] = g;
                const int32_t h = static_cast<int32_t>(10 * (std::abs(nx - gx) + std::abs(ny - gy)));
                ++open_;
                Place(open_, HeapEntry{g + h, static_cast<int32_t>(next)});
                if (open_ > 1) SiftUp<true>(open_);
                flags = static_cast<uint8_t>((flags & 0x0C) | Open | (step << StepShift));
                if (nearest) {
                    const int64_t distance = (gx - nx) * (gx - nx) + (gy - ny) * (gy - ny);
                    if (distance < best) {
                        best = distance;
                        bestCell = next;
                    }
                }
            }
        }
        if ((StateOf(goal) & StateMask) == Open) return goal;
        if (nearCell >= 0) return nearCell;
        if (mode == Mode::NextStep) {
            // An open cell of the goal's box area, built after one more expansion.
            const IndexRange is = Within(gx, -box_.x2, -box_.x1, width_);
            const IndexRange js = Within(gy, -box_.y2, -box_.y1, height);
            for (int64_t i = -is.last; i <= -is.first && nearCell < 0; ++i)
                for (int64_t j = -js.last; j <= -js.first; ++j) {
                    const int64_t x = gx - i, y = gy - j;
                    if ((StateOf(y * width_ + x) & StateMask) == Open && Passable(x, y)) {
                        nearCell = y * width_ + x;
                        break;
                    }
                }
        }
        if (open_ == 0) return nearCell >= 0 ? nearCell : bestCell;
    }
}

struct SearchResult {
    int64_t start = -1, target = -1;
};

SearchResult FindGridPath(const ConstGridView& grid, int32_t x0, int32_t y0, int32_t z0, int32_t x1, int32_t y1,
                          const CollisionBox& mover, bool flying, Mode mode, bool nearest) {
    if (grid.data == nullptr || grid.columns <= 0 || grid.rows <= 0 || grid.layers <= 0) return {};
    const int64_t width = grid.columns, height = grid.rows;
    if (width * height > MaxLayerCells) return {};
    const int32_t c = detail::State().cellSize;
    CellBox box = MoverCells(mover, x0, y0, z0, c);
    const int64_t sx = x0 / c, sy = y0 / c, sz = z0 / (2 * c);
    const int64_t gx = x1 / c, gy = y1 / c;
    if (sx == gx && sy == gy) return {};
    auto inArea = [&](int64_t x, int64_t y) {
        return !(x < -box.x1 || y < -box.y1 || x >= width - box.x2 || y >= height - box.y2);
    };
    auto inGrid = [&](int64_t x, int64_t y) { return x >= 0 && y >= 0 && x < width && y < height; };
    // The start and the goal must also lie on the grid: their cells are looked up.
    if (!inArea(sx, sy) || !inGrid(sx, sy) || !inGrid(gx, gy)) return {};
    if (mode == Mode::Path && !inArea(gx, gy)) return {};
    if (sz + box.z1 < 0) {
        box.z2 -= box.z1 + sz;
        box.z1 = -sz;
    }
    PathWork& work = detail::State().path;
    work.Fit(static_cast<int32_t>(width), static_cast<int32_t>(height));
    // Clearing the flags also forgets the passability of the last search.
    std::memset(work.flags.data(), 0, work.flags.size());
    GridSearch search(grid, work, box, sz, flying);
    if (mode == Mode::Path && !nearest && !search.Passable(gx, gy)) return {};
    if (!search.Passable(sx, sy)) return {};
    const int64_t start = sy * width + sx;
    return {start, search.Run(start, gy * width + gx, gx, gy, mode, nearest)};
}

uint8_t StepInto(const PathWork& work, int64_t cell) {
    return static_cast<uint8_t>(work.flags[static_cast<size_t>(cell)] >> StepShift);
}

int64_t ParentOf(const PathWork& work, int64_t cell) {
    const uint8_t step = StepInto(work, cell);
    return cell - StepX[step] - int64_t{StepY[step]} * work.width;
}

}  // namespace

std::vector<uint8_t> AIFindPath(const ConstGridView& grid, int32_t x0, int32_t y0, int32_t z0, int32_t x1,
                                int32_t y1, int32_t /*z1*/, const CollisionBox& mover, uint8_t flying,
                                bool nearest) {
    const SearchResult found = FindGridPath(grid, x0, y0, z0, x1, y1, mover, flying != 0, Mode::Path, nearest);
    if (found.target < 0) return {};
    const PathWork& work = detail::State().path;
    size_t steps = 0;
    for (int64_t cell = found.target; cell != found.start; cell = ParentOf(work, cell)) ++steps;
    std::vector<uint8_t> path(steps);
    int64_t cell = found.target;
    for (size_t i = steps; i-- > 0; cell = ParentOf(work, cell)) path[i] = StepInto(work, cell);
    return path;
}

uint8_t AIFindNext(const ConstGridView& grid, int32_t x0, int32_t y0, int32_t z0, int32_t x1, int32_t y1,
                   int32_t /*z1*/, const CollisionBox& mover, uint8_t flying) {
    const SearchResult found = FindGridPath(grid, x0, y0, z0, x1, y1, mover, flying != 0, Mode::NextStep, true);
    if (found.target < 0) return DirectionNone;
    const PathWork& work = detail::State().path;
    int64_t cell = found.target;
    for (int64_t parent = ParentOf(work, cell); parent != found.start; parent = ParentOf(work, cell)) cell = parent;
    return StepInto(work, cell);
}

}  // namespace calvix
