// A* over the cells of the mover's layer of a path grid: eight neighbours,
// step costs 10 and 14, a Manhattan estimate and a binary heap, every cell
// checked against the mover's whole collision box.

#include "library_state.h"
#include "numeric.h"
#include "paths/open_heap.h"
#include "paths/path_work.h"

#include <calvix/calvix.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <type_traits>

namespace calvix {

namespace {

using detail::PathWork;

// Per-cell flag bits: the search state is kept as bits of its own.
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

// The eight neighbours of a cell as bits, in the order they are considered.
constexpr unsigned BitNW = 1, BitN = 2, BitNE = 4, BitW = 8, BitE = 16, BitSW = 32, BitS = 64, BitSE = 128;
constexpr unsigned DiagonalBits = BitNW | BitNE | BitSW | BitSE;
constexpr int NeighbourX[8] = {-1, 0, 1, -1, 1, -1, 0, 1};
constexpr int NeighbourY[8] = {-1, -1, -1, 0, 0, 1, 1, 1};
constexpr uint8_t NeighbourCode[8] = {DirectionNorthWest, DirectionNorth,     DirectionNorthEast, DirectionWest,
                                      DirectionEast,      DirectionSouthWest, DirectionSouth,     DirectionSouthEast};

// Of the free neighbours, those a step may reach: a diagonal needs both
// sides beside it free as well.
constexpr std::array<uint8_t, 256> MakeReachable() {
    std::array<uint8_t, 256> reachable{};
    for (unsigned free = 0; free < 256; ++free) {
        unsigned r = free & ~DiagonalBits;
        const auto all = [&](unsigned bits) { return (free & bits) == bits; };
        if (all(BitNW | BitN | BitW)) r |= BitNW;
        if (all(BitNE | BitN | BitE)) r |= BitNE;
        if (all(BitSW | BitS | BitW)) r |= BitSW;
        if (all(BitSE | BitS | BitE)) r |= BitSE;
        reachable[free] = static_cast<uint8_t>(r);
    }
    return reachable;
}
constexpr std::array<uint8_t, 256> Reachable = MakeReachable();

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

// Kind free: nothing in the mover's box blocks and, for a walker two layers
// up or more, something supports it. Answers are kept per cell for the search.
class Passability {
public:
    Passability(const ConstGridView& grid, uint8_t* flags, const CellBox& box, int64_t layer, bool flying)
        : grid_(grid), flags_(flags), box_(box), layer_(layer), flying_(flying) {}

    bool operator()(int32_t x, int32_t y, int32_t cell) const {
        uint8_t& flags = flags_[cell];
        if (!(flags & PassKnown)) flags |= CellBoxPassable(x, y) ? (PassKnown | PassYes) : PassKnown;
        return flags & PassYes;
    }

    // The cells of the mover's layer when the mover is one cell that needs no
    // support, so that a cell's own byte decides; else null.
    const uint8_t* OneCellLayer() const {
        const bool oneCell =
            box_.x1 == 0 && box_.x2 == 0 && box_.y1 == 0 && box_.y2 == 0 && box_.z1 == 0 && box_.z2 == 0;
        if (!oneCell || NeedsSupport() || layer_ < 0 || layer_ >= grid_.layers) return nullptr;
        return grid_.data + layer_ * grid_.rows * grid_.columns;
    }

private:
    bool NeedsSupport() const { return !flying_ && layer_ + box_.z1 >= 2; }

    bool CellBoxPassable(int64_t x, int64_t y) const {
        if (BoxHolds(x, y, layer_, [](int v) { return v > 0; })) return false;
        if (NeedsSupport()) {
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

    const ConstGridView& grid_;
    uint8_t* flags_;
    CellBox box_;
    int64_t layer_;
    bool flying_;
};

struct OneCellPassability {
    const uint8_t* cells;
    bool operator()(int32_t, int32_t, int32_t cell) const { return static_cast<int8_t>(cells[cell]) <= 0; }
};

static_assert(std::endian::native == std::endian::little, "cell bytes are read several at a time");

// Of the cell bytes at[0], at[1] and at[2], those free (a signed value of 0
// or less) as bits 0 to 2. Reads at[3] as well.
unsigned FreeThree(const uint8_t* at) {
    uint32_t word;
    std::memcpy(&word, at, sizeof word);
    // The top bit of each byte of 1 to 127, the blocking values.
    const uint32_t blocked = ((word & 0x7F7F7F7Fu) + 0x7F7F7F7Fu) & ~word & 0x80808080u;
    // The free bytes' bits 0, 8 and 16 meet at bits 14 to 16; the product's
    // other terms fall on other bits and carry nothing.
    const uint32_t free = (~blocked >> 7) & 0x00010101u;
    return ((free * 0x4081u) >> 14) & 7u;
}

// The bits of the eight neighbours of a cell away from the edges, in the
// order of the neighbour bits.
unsigned Around(detail::BitSpan bits, int32_t cell, int32_t width) {
    const unsigned row = bits.Three(cell - 1);
    return bits.Three(cell - width - 1) | (row & 1u) << 3 | (row >> 2) << 4 | bits.Three(cell + width - 1) << 5;
}

struct Goal {
    int32_t x, y, cell;
};

// The first open cell of the goal's box area, or -1.
template <typename Free>
int32_t OpenCellNearGoal(const ConstGridView& grid, const PathWork& work, const Free& passable, const CellBox& box,
                         Goal goal) {
    const IndexRange is = Within(goal.x, -box.x2, -box.x1, grid.columns);
    const IndexRange js = Within(goal.y, -box.y2, -box.y1, grid.rows);
    for (int64_t i = -is.last; i <= -is.first; ++i)
        for (int64_t j = -js.last; j <= -js.first; ++j) {
            const int32_t x = static_cast<int32_t>(goal.x - i), y = static_cast<int32_t>(goal.y - j);
            const int32_t cell = y * grid.columns + x;
            if (work.seen.Test(cell) && !work.closed.Test(cell) && passable(x, y, cell)) return cell;
        }
    return -1;
}

// The cell the path leads to, or -1 when there is none. Whether the cell
// nearest the goal is kept is fixed when compiled: the plain search then
// keeps nothing for it in the registers its loop needs.
template <bool Nearest, typename Free>
int32_t Search(const ConstGridView& grid, PathWork& work, const Free& passable, const CellBox& box, int32_t start,
               Goal goal, Mode mode) {
    uint8_t* const flags = work.flags.data();
    int32_t* const cost = work.cost.data();
    const detail::BitSpan seen = work.seen.Span();
    const detail::BitSpan closedBits = work.closed.Span();
    detail::OpenHeap open(work.heap.data(), work.position.data());
    const int32_t width = grid.columns, height = grid.rows;
    const int32_t sx = start % width, sy = start / width;
    // Neighbours must leave room for the mover's box.
    const int64_t xFirst = std::abs(box.x1), xEnd = width - std::abs(box.x2);
    const int64_t yFirst = std::abs(box.y1), yEnd = height - std::abs(box.y2);

    cost[start] = 0;
    open.Push(0, start);
    int64_t best = int64_t{goal.x - sx} * (goal.x - sx) + int64_t{goal.y - sy} * (goal.y - sy);
    int32_t bestCell = -1, nearCell = -1;

    const int32_t offsets[8] = {-width - 1, -width, -width + 1, -1, 1, width - 1, width, width + 1};
    const detail::Divider byWidth(width);
    const int64_t cellCount = int64_t{width} * height;
    int32_t currentCost = 0;
    // A one-cell mover keeps no passability in the flags: the step is stored
    // without reading the byte first.
    const auto setStep = [flags](int32_t cell, int step) {
        if constexpr (std::is_same_v<Free, OneCellPassability>)
            flags[cell] = static_cast<uint8_t>(step);
        else
            flags[cell] = static_cast<uint8_t>((flags[cell] & 0x0F) | step);
    };
    // A passable neighbour, not closed, that the step from the current cell may reach.
    auto consider = [&](int32_t next, int32_t nx, int32_t ny, bool diagonal, uint8_t code, bool isOpen)
                        __attribute__((always_inline)) {
        const int32_t g = currentCost + (diagonal ? 14 : 10);
        const int step = code << StepShift;
        if (isOpen) {
            if (g < cost[next]) {
                open.Improve(next, cost[next] - g);
                cost[next] = g;
                setStep(next, step);
            }
            return;
        }
        cost[next] = g;
        open.Push(g + 10 * (std::abs(nx - goal.x) + std::abs(ny - goal.y)), next);
        setStep(next, step);
        seen.Set(next);
        if constexpr (Nearest) {
            const int64_t distance = int64_t{goal.x - nx} * (goal.x - nx) + int64_t{goal.y - ny} * (goal.y - ny);
            if (distance < best) {
                best = distance;
                bestCell = next;
            }
        }
    };

    for (;;) {
        // The current cell's closed bit is written once its neighbours are
        // found: a wider read of the bits around it just after a one-byte
        // write of the same bytes would wait for the write to reach the cache.
        const int32_t current = open.Pop();
        const int32_t cy = byWidth(current), cx = current - cy * width;
        currentCost = cost[current];
        // Away from the edges every neighbour exists, and the four bytes read
        // from each neighbour row lie inside the layer.
        if (cx - 1 >= xFirst && cx + 1 < xEnd && cy - 1 >= yFirst && cy + 1 < yEnd && current + width + 2 < cellCount) {
            // The neighbours free to step on, then those the step may reach
            // (no corner cutting), then those not closed, are found as masks,
            // and those left are considered in the order of their bits.
            const int32_t up = current - width, down = current + width;
            unsigned free;
            if constexpr (std::is_same_v<Free, OneCellPassability>) {
                const uint8_t* const c = passable.cells;
                const unsigned row = FreeThree(c + current - 1);
                free = FreeThree(c + up - 1) | (row & 1u) << 3 | (row >> 2) << 4 | FreeThree(c + down - 1) << 5;
            } else {
                // Each side is read once; a diagonal only when both sides beside it are free.
                const bool n = passable(cx, cy - 1, up), s = passable(cx, cy + 1, down);
                const bool w = passable(cx - 1, cy, current - 1), e = passable(cx + 1, cy, current + 1);
                free = (n ? BitN : 0u) | (s ? BitS : 0u) | (w ? BitW : 0u) | (e ? BitE : 0u);
                if (n && w && passable(cx - 1, cy - 1, up - 1)) free |= BitNW;
                if (n && e && passable(cx + 1, cy - 1, up + 1)) free |= BitNE;
                if (s && w && passable(cx - 1, cy + 1, down - 1)) free |= BitSW;
                if (s && e && passable(cx + 1, cy + 1, down + 1)) free |= BitSE;
            }
            const unsigned closed = Around(closedBits, current, width);
            // Each neighbour is considered once, so which are open is known before the first.
            const unsigned opened = Around(seen, current, width);
            for (unsigned todo = Reachable[free] & ~closed; todo != 0; todo &= todo - 1) {
                const int k = __builtin_ctz(todo);
                consider(current + offsets[k], cx + NeighbourX[k], cy + NeighbourY[k], (DiagonalBits >> k) & 1,
                         NeighbourCode[k], (opened >> k) & 1);
            }
        } else {
            for (int32_t dy = -1; dy <= 1; ++dy) {
                const int32_t ny = cy + dy;
                if (ny < yFirst || ny >= yEnd) continue;
                for (int32_t dx = -1; dx <= 1; ++dx) {
                    const int32_t nx = cx + dx;
                    if (nx < xFirst || nx >= xEnd || (dx == 0 && dy == 0)) continue;
                    const int32_t next = current + dy * width + dx;
                    if (closedBits.Test(next) || !passable(nx, ny, next)) continue;
                    const bool diagonal = dx != 0 && dy != 0;
                    if (diagonal && !(passable(nx, cy, current + dx) && passable(cx, ny, current + dy * width)))
                        continue;
                    consider(next, nx, ny, diagonal, StepCode[(dy + 1) * 3 + (dx + 1)], seen.Test(next));
                }
            }
        }
        closedBits.Set(current);
        // The search ends as soon as the goal opens, so it is open once seen.
        if (seen.Test(goal.cell)) return goal.cell;
        if (nearCell >= 0) return nearCell;
        // Next-step mode settles for an open cell of the goal's box area, after one more expansion.
        if (mode == Mode::NextStep) nearCell = OpenCellNearGoal(grid, work, passable, box, goal);
        if (open.Size() == 0) return nearCell >= 0 ? nearCell : bestCell;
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
    work.seen.Clear();
    work.closed.Clear();
    const int32_t start = static_cast<int32_t>(sy * width + sx);
    const Goal goal{static_cast<int32_t>(gx), static_cast<int32_t>(gy), static_cast<int32_t>(gy * width + gx)};
    const auto run = [&](const auto& passable) -> SearchResult {
        if (mode == Mode::Path && !nearest && !passable(goal.x, goal.y, goal.cell)) return {};
        if (!passable(static_cast<int32_t>(sx), static_cast<int32_t>(sy), start)) return {};
        const int32_t found = nearest ? Search<true>(grid, work, passable, box, start, goal, mode)
                                      : Search<false>(grid, work, passable, box, start, goal, mode);
        return {start, found};
    };
    const Passability passable(grid, work.flags.data(), box, sz, flying);
    // A one-cell mover reads its cell's byte and keeps no answers in the
    // flags, whose steps are written before they are read: nothing to clear.
    if (const uint8_t* cells = passable.OneCellLayer()) return run(OneCellPassability{cells});
    // Clearing the flags forgets the passability of the last search.
    std::memset(work.flags.data(), 0, work.flags.size());
    return run(passable);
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
