// AIFindPath against textbook A* searches on 512 x 512 grids with 30 % random
// obstacles, each pair timed side by side ("ratio": ours / reference).
//
// Corner to corner (grids 0 to 3): the estimate is Manhattan, which can
// overestimate a diagonal step, so the search is not exact and the route it
// finds depends on the tie order. The reference there is a textbook indexed
// binary heap with the same estimate, neighbour order and tie rules, so both
// must return the same path; the benchmark checks it step by step.
//
// The full search (grid 4, the goal walled in): every reachable cell is
// opened and closed and nothing is found, so the estimate and the tie order
// do not matter and the reference is the plain lazy-deletion A* over a
// std::priority_queue. This pairing measures the heap and neighbour work;
// AIFindPath should take at most half the reference's time. Before it times,
// the benchmark checks that the reference closed every cell that a flood
// fill reaches from the start, and that AIFindPath reaches the same cells:
// its nearest-cell search ends on the reached cell nearest the goal, it
// finds the reached cells farthest from the start, and it finds none of the
// free cells outside them; and that a search that may not give up early
// does not: round a wall that the reference passes only after closing
// nearly every cell of the full search, AIFindPath finds the reference's
// path. (The library does not tell how many cells it closed.)

#include "bench/paired_timing.h"

#include <calvix/calvix.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <queue>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int32_t Side = 512;
constexpr int32_t CellSize = 32;
using Path = std::vector<uint8_t>;

struct Grid {
    std::vector<uint8_t> cells;
    int32_t sx, sy, gx, gy;  // start and goal cells
};

bool Free(const Grid& grid, int32_t x, int32_t y) {
    return x >= 0 && y >= 0 && x < Side && y < Side && grid.cells[size_t(y * Side + x)] == 0;
}

// The DirectionCode of a step, indexed [dy + 1][dx + 1].
constexpr uint8_t Codes[3][3] = {{1, 2, 3}, {0, 8, 4}, {7, 6, 5}};

// A* with an indexed binary heap: a new entry rises past equal estimates, an
// improved one only past larger ones, and on removal the smaller child (the
// right one between equals) rises while it is not above the entry. The goal
// ends the search as soon as it is opened.
class TieMatchedAStar {
public:
    Path Find(const Grid& grid) {
        const size_t n = grid.cells.size();
        g_.assign(n, 0);
        parent_.assign(n, -1);
        state_.assign(n, 0);
        where_.assign(n, 0);
        heap_.assign(1, 0);
        f_.assign(n, 0);
        const int32_t start = grid.sy * Side + grid.sx, goal = grid.gy * Side + grid.gx;
        Push(start, Estimate(grid, grid.sx, grid.sy));
        while (heap_.size() > 1) {
            const int32_t current = Pop();
            state_[size_t(current)] = 2;
            const int32_t cx = current % Side, cy = current / Side;
            for (int32_t ny = cy - 1; ny <= cy + 1; ++ny)
                for (int32_t nx = cx - 1; nx <= cx + 1; ++nx) Consider(grid, current, cx, cy, nx, ny);
            if (state_[size_t(goal)] == 1) return PathTo(goal, start);
        }
        return {};
    }

private:
    static int32_t Estimate(const Grid& grid, int32_t x, int32_t y) {
        return 10 * (std::abs(x - grid.gx) + std::abs(y - grid.gy));
    }

    void Consider(const Grid& grid, int32_t current, int32_t cx, int32_t cy, int32_t nx, int32_t ny) {
        if (nx < 0 || ny < 0 || nx >= Side || ny >= Side) return;
        const int32_t next = ny * Side + nx;
        if (next == current || state_[size_t(next)] == 2 || !Free(grid, nx, ny)) return;
        const bool diagonal = nx != cx && ny != cy;
        if (diagonal && !(Free(grid, nx, cy) && Free(grid, cx, ny))) return;
        const int32_t cost = g_[size_t(current)] + (diagonal ? 14 : 10);
        if (state_[size_t(next)] == 1) {
            if (cost >= g_[size_t(next)]) return;
            f_[size_t(next)] -= g_[size_t(next)] - cost;
            g_[size_t(next)] = cost;
            parent_[size_t(next)] = current;
            Rise(where_[size_t(next)], false);
            return;
        }
        g_[size_t(next)] = cost;
        parent_[size_t(next)] = current;
        Push(next, cost + Estimate(grid, nx, ny));
    }

    void Push(int32_t cell, int32_t f) {
        state_[size_t(cell)] = 1;
        f_[size_t(cell)] = f;
        heap_.push_back(cell);
        Rise(heap_.size() - 1, true);
    }

    int32_t Pop() {
        const int32_t top = heap_[1];
        heap_[1] = heap_.back();
        heap_.pop_back();
        if (heap_.size() > 1) Sink(1);
        return top;
    }

    void Swap(size_t a, size_t b) {
        std::swap(heap_[a], heap_[b]);
        where_[size_t(heap_[a])] = a;
        where_[size_t(heap_[b])] = b;
    }

    void Rise(size_t p, bool pastEqual) {
        where_[size_t(heap_[p])] = p;
        while (p > 1) {
            const int32_t mine = f_[size_t(heap_[p])], above = f_[size_t(heap_[p / 2])];
            if (pastEqual ? mine > above : mine >= above) return;
            Swap(p, p / 2);
            p /= 2;
        }
    }

    void Sink(size_t p) {
        where_[size_t(heap_[p])] = p;
        const size_t size = heap_.size() - 1;
        for (;;) {
            size_t candidate = p;
            if (2 * p <= size) {
                if (f_[size_t(heap_[p])] >= f_[size_t(heap_[2 * p])]) candidate = 2 * p;
                if (2 * p + 1 <= size && f_[size_t(heap_[candidate])] >= f_[size_t(heap_[2 * p + 1])])
                    candidate = 2 * p + 1;
            }
            if (candidate == p) return;
            Swap(p, candidate);
            p = candidate;
        }
    }

    Path PathTo(int32_t goal, int32_t start) const {
        Path reversed;
        for (int32_t c = goal; c != start; c = parent_[size_t(c)]) {
            const int32_t p = parent_[size_t(c)];
            reversed.push_back(Codes[c / Side - p / Side + 1][c % Side - p % Side + 1]);
        }
        return Path(reversed.rbegin(), reversed.rend());
    }

    std::vector<int32_t> g_, parent_, f_, heap_;
    std::vector<size_t> where_;
    std::vector<uint8_t> state_;  // 0 new, 1 open, 2 closed
};

// A* with a std::priority_queue and lazy deletion; the number of cells it
// closed (the goal walled in: every cell it reaches).
class LazyAStar {
public:
    // The cells the last search closed, the goal's among them when found.
    size_t Closed() const { return closed; }

    size_t Find(const Grid& grid) {
        const size_t n = grid.cells.size();
        g_.assign(n, INT_MAX);
        closed_.assign(n, 0);
        open_ = {};
        const int32_t start = grid.sy * Side + grid.sx, goal = grid.gy * Side + grid.gx;
        auto h = [&](int32_t x, int32_t y) { return 10 * (std::abs(x - grid.gx) + std::abs(y - grid.gy)); };
        g_[size_t(start)] = 0;
        open_.push({h(grid.sx, grid.sy), start});
        size_t closedCount = 0;
        while (!open_.empty()) {
            const int32_t current = open_.top().second;
            open_.pop();
            if (closed_[size_t(current)]) continue;
            closed_[size_t(current)] = 1;
            ++closedCount;
            if (current == goal) break;
            const int32_t cx = current % Side, cy = current / Side;
            for (int32_t dy = -1; dy <= 1; ++dy)
                for (int32_t dx = -1; dx <= 1; ++dx) {
                    const int32_t nx = cx + dx, ny = cy + dy;
                    if ((dx == 0 && dy == 0) || !Free(grid, nx, ny))
                        continue;
                    const bool diagonal = dx != 0 && dy != 0;
                    if (diagonal && !(Free(grid, nx, cy) && Free(grid, cx, ny))) continue;
                    const int32_t next = ny * Side + nx;
                    if (closed_[size_t(next)]) continue;
                    const int32_t cost = g_[size_t(current)] + (diagonal ? 14 : 10);
                    if (cost < g_[size_t(next)]) {
                        g_[size_t(next)] = cost;
                        open_.push({cost + h(nx, ny), next});
                    }
                }
        }
        closed = closedCount;
        return closed_[size_t(goal)] ? 0 : closedCount;
    }

private:
    using Entry = std::pair<int32_t, int32_t>;
    std::vector<int32_t> g_;
    std::vector<uint8_t> closed_;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open_;
    size_t closed = 0;
};

// The cell a path of DirectionCodes ends on, or -1 when it leaves the free
// cells or cuts a corner.
int32_t PathEnd(const Grid& grid, const Path& path) {
    static constexpr int StepX[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
    static constexpr int StepY[8] = {0, -1, -1, -1, 0, 1, 1, 1};
    int32_t x = grid.sx, y = grid.sy;
    for (const uint8_t code : path) {
        if (code > 7) return -1;
        const int32_t nx = x + StepX[code], ny = y + StepY[code];
        const bool diagonal = nx != x && ny != y;
        if (!Free(grid, nx, ny) || (diagonal && !(Free(grid, nx, y) && Free(grid, x, ny)))) return -1;
        x = nx;
        y = ny;
    }
    return y * Side + x;
}

// Per cell, the fewest steps from the start under the searches' moves (no
// corner cutting); -1 for a cell the start does not reach.
std::vector<int32_t> StepsFromStart(const Grid& grid) {
    std::vector<int32_t> steps(grid.cells.size(), -1);
    std::vector<int32_t> queue{grid.sy * Side + grid.sx};
    steps[size_t(queue[0])] = 0;
    for (size_t head = 0; head < queue.size(); ++head) {
        const int32_t current = queue[head], cx = current % Side, cy = current / Side;
        for (int32_t ny = cy - 1; ny <= cy + 1; ++ny)
            for (int32_t nx = cx - 1; nx <= cx + 1; ++nx) {
                const int32_t next = ny * Side + nx;
                if (!Free(grid, nx, ny) || steps[size_t(next)] >= 0) continue;
                if (nx != cx && ny != cy && !(Free(grid, nx, cy) && Free(grid, cx, ny))) continue;
                steps[size_t(next)] = steps[size_t(current)] + 1;
                queue.push_back(next);
            }
    }
    return steps;
}

// The cost of a path of DirectionCodes, or -1 when it leaves the free cells,
// cuts a corner or does not end at the goal.
int64_t CheckedCost(const Grid& grid, const Path& path) {
    if (PathEnd(grid, path) != grid.gy * Side + grid.gx) return -1;
    int64_t cost = 0;
    // The odd codes are the diagonal steps.
    for (const uint8_t code : path) cost += code % 2 != 0 ? 14 : 10;
    return cost;
}

// Four grids whose corners are joined; start and goal in opposite corners.
const std::vector<Grid>& Grids() {
    static const std::vector<Grid> grids = [] {
        std::vector<Grid> out;
        TieMatchedAStar check;
        for (uint32_t seed = 1; out.size() < 4; ++seed) {
            std::mt19937 random(seed);
            Grid grid{std::vector<uint8_t>(size_t(Side) * Side), 2, 2, Side - 3, Side - 3};
            for (uint8_t& cell : grid.cells) cell = random() % 100 < 30 ? 1 : 0;
            grid.cells[size_t(grid.sy * Side + grid.sx)] = 0;
            grid.cells[size_t(grid.gy * Side + grid.gx)] = 0;
            if (!check.Find(grid).empty()) out.push_back(std::move(grid));
        }
        return out;
    }();
    return grids;
}

// Grid range(0), or for 4 the first grid with the cells around its goal filled.
Grid GridFor(int64_t index) {
    if (index < 4) return Grids()[size_t(index)];
    Grid grid = Grids()[0];
    for (int32_t dy = -1; dy <= 1; ++dy)
        for (int32_t dx = -1; dx <= 1; ++dx)
            if (dx != 0 || dy != 0) grid.cells[size_t((grid.gy + dy) * Side + grid.gx + dx)] = 1;
    return grid;
}

// Grid 0 with a wall down column Side - 40 but for a clearing at its top:
// the way to the goal goes round the wall's end, far from the goal.
Grid DetourGrid() {
    Grid grid = Grids()[0];
    constexpr int32_t WallX = Side - 40, GapY = 16;
    for (int32_t y = 0; y < Side; ++y) grid.cells[size_t(y * Side + WallX)] = 1;
    for (int32_t y = GapY - 3; y <= GapY + 3; ++y)
        for (int32_t x = WallX - 3; x <= WallX + 3; ++x) grid.cells[size_t(y * Side + x)] = 0;
    return grid;
}

Path LibraryPathTo(const Grid& grid, int32_t cell, bool nearest) {
    const calvix::ConstGridView view{grid.cells.data(), Side, Side, 1};
    const int32_t x0 = grid.sx * CellSize + 16, y0 = grid.sy * CellSize + 16;
    const calvix::CollisionBox mover{x0 - 12, y0 - 12, x0 + 12, y0 + 12, 0, 64};
    return calvix::AIFindPath(view, x0, y0, 0, (cell % Side) * CellSize + 16, (cell / Side) * CellSize + 16, 0, mover,
                              0, nearest);
}

Path LibraryPath(const Grid& grid) { return LibraryPathTo(grid, grid.gy * Side + grid.gx, false); }

int64_t SquaredDistance(int32_t cell, int32_t x, int32_t y) {
    const int64_t dx = cell % Side - x, dy = cell / Side - y;
    return dx * dx + dy * dy;
}

// Whether AIFindPath's nearest-cell search toward the goal ends on a
// reached cell nearest it.
bool EndsNearest(const Grid& grid, const std::vector<int32_t>& steps) {
    const int32_t start = grid.sy * Side + grid.sx;
    int64_t nearest = INT64_MAX;
    for (int32_t cell = 0; cell < int32_t(steps.size()); ++cell)
        if (steps[size_t(cell)] >= 0 && cell != start) nearest = std::min(nearest, SquaredDistance(cell, grid.gx, grid.gy));
    const int32_t end = PathEnd(grid, LibraryPathTo(grid, grid.gy * Side + grid.gx, true));
    if (end < 0 || steps[size_t(end)] < 0) return false;
    return SquaredDistance(end, grid.gx, grid.gy) == nearest;
}

// Why AIFindPath does not reach what the flood fill reaches; empty when it does.
std::string ReachProblem(const Grid& grid, const std::vector<int32_t>& steps) {
    if (!EndsNearest(grid, steps)) return "its nearest-cell search did not end on the reached cell nearest the goal";
    std::vector<int32_t> reached, outside;
    for (int32_t cell = 0; cell < int32_t(steps.size()); ++cell) {
        if (steps[size_t(cell)] >= 0)
            reached.push_back(cell);
        else if (grid.cells[size_t(cell)] == 0)
            outside.push_back(cell);
    }
    // The reached cells farthest from the start, and the free cells outside
    // nearest to it: the ones an incomplete or too wide a search misses.
    std::sort(reached.begin(), reached.end(), [&](int32_t a, int32_t b) { return steps[size_t(a)] > steps[size_t(b)]; });
    for (size_t i = 0; i < 8 && i < reached.size(); ++i)
        if (PathEnd(grid, LibraryPathTo(grid, reached[i], false)) != reached[i])
            return "it did not find a cell " + std::to_string(steps[size_t(reached[i])]) + " steps away";
    const int32_t sx = grid.sx, sy = grid.sy;
    std::sort(outside.begin(), outside.end(), [&](int32_t a, int32_t b) {
        return SquaredDistance(a, sx, sy) < SquaredDistance(b, sx, sy);
    });
    if (outside.size() < 8) return "too few free cells outside the reached ones";
    for (size_t i = 0; i < 8; ++i)
        if (!LibraryPathTo(grid, outside[i], false).empty()) return "it found a path to a cell the start does not reach";
    return {};
}

void BM_PathCornerToCorner(benchmark::State& state) {
    calvix::MathInit(CellSize, 256);
    const Grid grid = GridFor(state.range(0));
    TieMatchedAStar reference;
    const Path expected = reference.Find(grid);
    const Path found = LibraryPath(grid);
    if (expected.empty() || CheckedCost(grid, expected) < 0 || found != expected) {
        state.SkipWithError(("AIFindPath's path (cost " + std::to_string(CheckedCost(grid, found)) +
                             ") is not the reference's (cost " + std::to_string(CheckedCost(grid, expected)) + ")")
                                .c_str());
        return;
    }
    bench::PairedTiming timing;
    Path ours, theirs;
    for (auto _ : state) {
        timing.Iterate(
            state, [&] { ours = LibraryPath(grid); }, [&] { theirs = reference.Find(grid); });
        benchmark::DoNotOptimize(ours.data());
        benchmark::DoNotOptimize(theirs.data());
    }
    if (ours != expected || theirs != expected) state.SkipWithError("a timed search found another path");
    state.counters["steps"] = double(expected.size());
    state.counters["cost"] = double(CheckedCost(grid, expected));
    timing.Report(state);
}

void BM_PathFullSearch(benchmark::State& state) {
    calvix::MathInit(CellSize, 256);
    const Grid grid = GridFor(4);
    LazyAStar reference;
    // The walled-in goal: both search all they reach and find nothing.
    const size_t reached = reference.Find(grid);
    if (reached < 1000 || !LibraryPath(grid).empty() || !TieMatchedAStar().Find(grid).empty()) {
        state.SkipWithError("the walled-in goal was found, or the search reached too little");
        return;
    }
    const std::vector<int32_t> steps = StepsFromStart(grid);
    const auto flooded = size_t(std::count_if(steps.begin(), steps.end(), [](int32_t n) { return n >= 0; }));
    if (reached != flooded) {
        state.SkipWithError(("the reference closed " + std::to_string(reached) + " cells, the flood fill reaches " +
                             std::to_string(flooded))
                                .c_str());
        return;
    }
    if (const std::string problem = ReachProblem(grid, steps); !problem.empty()) {
        state.SkipWithError(("AIFindPath does not reach the reference's cells: " + problem).c_str());
        return;
    }
    const Grid detour = DetourGrid();
    LazyAStar counting;
    const bool detourFound = counting.Find(detour) == 0;
    const Path detourPath = TieMatchedAStar().Find(detour);
    if (!detourFound || detourPath.empty() || counting.Closed() < reached * 95 / 100) {
        state.SkipWithError("the wall's way round is found too soon to show a search that gives up early");
        return;
    }
    if (LibraryPath(detour) != detourPath) {
        state.SkipWithError(("AIFindPath did not find the way round the wall that the reference finds after closing " +
                             std::to_string(counting.Closed()) + " cells")
                                .c_str());
        return;
    }
    bench::PairedTiming timing;
    size_t theirs = 0;
    Path ours;
    for (auto _ : state) {
        timing.Iterate(
            state, [&] { ours = LibraryPath(grid); }, [&] { theirs = reference.Find(grid); });
        benchmark::DoNotOptimize(ours.data());
        benchmark::DoNotOptimize(theirs);
    }
    if (!ours.empty() || theirs != reached) state.SkipWithError("a timed search found the walled-in goal");
    state.counters["cells"] = double(reached);
    timing.Report(state);
}

BENCHMARK(BM_PathCornerToCorner)->DenseRange(0, 3)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PathFullSearch)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
