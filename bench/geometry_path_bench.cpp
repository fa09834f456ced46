// AIFindPath against a plain textbook A* (binary heap with lazy deletion,
// the same step costs, Manhattan estimate and corner rule) on 512 x 512
// grids with 30 % random obstacles: four searches corner to corner, and one
// that searches all it can reach because the goal is walled in. Both reuse
// their work arrays. AIFindPath should take at most half the time.

#include <calvix/calvix.h>

#include <benchmark/benchmark.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <queue>
#include <random>
#include <vector>

namespace {

constexpr int32_t Side = 512;

struct Grid {
    std::vector<uint8_t> cells;
    int32_t sx, sy, gx, gy;  // start and goal cells
};

class TextbookAStar {
public:
    // The number of steps of the path, 0 when there is none.
    size_t Find(const Grid& grid) {
        const size_t n = grid.cells.size();
        g_.assign(n, INT_MAX);
        closed_.assign(n, 0);
        parent_.assign(n, -1);
        open_ = {};
        const int32_t start = grid.sy * Side + grid.sx, goal = grid.gy * Side + grid.gx;
        auto free = [&](int32_t x, int32_t y) {
            return x >= 0 && y >= 0 && x < Side && y < Side && grid.cells[size_t(y * Side + x)] == 0;
        };
        auto h = [&](int32_t x, int32_t y) { return 10 * (std::abs(x - grid.gx) + std::abs(y - grid.gy)); };
        g_[size_t(start)] = 0;
        open_.push({h(grid.sx, grid.sy), start});
        while (!open_.empty()) {
            const int32_t current = open_.top().second;
            open_.pop();
            if (closed_[size_t(current)]) continue;
            closed_[size_t(current)] = 1;
            if (current == goal) break;
            const int32_t cx = current % Side, cy = current / Side;
            for (int32_t dy = -1; dy <= 1; ++dy)
                for (int32_t dx = -1; dx <= 1; ++dx) {
                    const int32_t nx = cx + dx, ny = cy + dy;
                    if ((dx == 0 && dy == 0) || !free(nx, ny)) continue;
                    const bool diagonal = dx != 0 && dy != 0;
                    if (diagonal && !(free(nx, cy) && free(cx, ny))) continue;
                    const int32_t next = ny * Side + nx;
                    if (closed_[size_t(next)]) continue;
                    const int32_t cost = g_[size_t(current)] + (diagonal ? 14 : 10);
                    if (cost < g_[size_t(next)]) {
                        g_[size_t(next)] = cost;
                        parent_[size_t(next)] = current;
                        open_.push({cost + h(nx, ny), next});
                    }
                }
        }
        if (!closed_[size_t(goal)]) return 0;
        size_t steps = 0;
        for (int32_t c = goal; c != start; c = parent_[size_t(c)]) ++steps;
        return steps;
    }

private:
    using Entry = std::pair<int32_t, int32_t>;
    std::vector<int32_t> g_, parent_;
    std::vector<uint8_t> closed_;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open_;
};

// Four grids whose corners are joined; start and goal in opposite corners.
const std::vector<Grid>& Grids() {
    static const std::vector<Grid> grids = [] {
        std::vector<Grid> out;
        TextbookAStar check;
        for (uint32_t seed = 1; out.size() < 4; ++seed) {
            std::mt19937 random(seed);
            Grid grid{std::vector<uint8_t>(size_t(Side) * Side), 2, 2, Side - 3, Side - 3};
            for (uint8_t& cell : grid.cells) cell = random() % 100 < 30 ? 1 : 0;
            grid.cells[size_t(grid.sy * Side + grid.sx)] = 0;
            grid.cells[size_t(grid.gy * Side + grid.gx)] = 0;
            if (check.Find(grid) > 0) out.push_back(std::move(grid));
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

void BM_AIFindPath(benchmark::State& state) {
    calvix::MathInit(32, 256);
    Grid grid = GridFor(state.range(0));
    const calvix::ConstGridView view{grid.cells.data(), Side, Side, 1};
    const int32_t x0 = grid.sx * 32 + 16, y0 = grid.sy * 32 + 16;
    const calvix::CollisionBox mover{x0 - 12, y0 - 12, x0 + 12, y0 + 12, 0, 64};
    size_t steps = 0;
    for (auto _ : state) {
        const std::vector<uint8_t> path =
            calvix::AIFindPath(view, x0, y0, 0, grid.gx * 32 + 16, grid.gy * 32 + 16, 0, mover, 0, false);
        steps = path.size();
        benchmark::DoNotOptimize(path.data());
    }
    state.counters["steps"] = double(steps);
}

void BM_TextbookAStar(benchmark::State& state) {
    const Grid grid = GridFor(state.range(0));
    TextbookAStar search;
    size_t steps = 0;
    for (auto _ : state) {
        steps = search.Find(grid);
        benchmark::DoNotOptimize(steps);
    }
    state.counters["steps"] = double(steps);
}

// 0 to 3 corner to corner; 4 the walled-in goal.
BENCHMARK(BM_AIFindPath)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TextbookAStar)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
