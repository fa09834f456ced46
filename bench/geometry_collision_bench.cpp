// A moving actor's collision-shape test against a map's collision grid: a
// 32 x 32 shape, 64 units high, on a map of 256 x 256 cells and 8 layers.
// The walking actor moves on by a step every call, as it does from frame to
// frame; the jumping one lands somewhere else on the map every call, with the
// grid around it mostly out of the cache. Then a turned box against a turned
// polygon prism of 16 to 64 points: beside it, and off its rim inside its
// bounds. "ratio" is the time per call over the target (300 ns for a shape
// against the grid, 600 ns for a box against a prism): at most 1. Each case
// first checks that its test finds what it must and stands clear where it
// must, and its calls must all answer as the case is built (no hit). The
// counter "allocs" counts allocations per call and must stay 0.

#include <calvix/calvix.h>

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <random>
#include <vector>

namespace {
std::atomic<long> allocations{0};
}  // namespace

// Counts every allocation of the process, the library's included.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

namespace {

constexpr int32_t Cells = 256, Layers = 8;

struct Map {
    std::vector<uint8_t> grid;
    calvix::MapHead head;
    std::vector<float> xs, ys;  // scattered positions for the jumping actor
};

// Low walls (8 units) in 2 % of the ground cells: the shape stands clear of
// them, so every edge is marched at every level.
Map MakeMap(int32_t cellSize) {
    const int32_t side = Cells * (32 / cellSize);
    Map map;
    map.grid.assign(size_t(side) * side * Layers, 0);
    std::mt19937 random(7);
    for (int32_t y = 0; y < side; ++y)
        for (int32_t x = 0; x < side; ++x)
            if (random() % 100 < 2) map.grid[size_t(y) * side + x] = 8;
    map.head.UpperX = Cells - 1;
    map.head.UpperY = Cells - 1;
    map.head.UpperZ = Layers - 1;
    map.head.CollisionGrid = {map.grid.data(), side, side, Layers};
    map.head.Boundaries = {1, 1, 1, 1, 0, 1};
    for (int i = 0; i < 1024; ++i) {
        map.xs.push_back(100.0f + float(random() % (Cells * 32 - 200)) + 0.25f);
        map.ys.push_back(100.0f + float(random() % (Cells * 32 - 200)) + 0.5f);
    }
    return map;
}

// Standing on a low wall's top (z 8) the shape clears every wall below it, so
// nothing ends a test early: three levels of four 32-sample edges each.
constexpr float StandingZ = 8;

constexpr double GridTargetNs = 300, PrismTargetNs = 600;

using Clock = std::chrono::steady_clock;

// The calls must all have missed (the cases are built so).
void Report(benchmark::State& state, long allocationsBefore, long hits, Clock::time_point start, double targetNs) {
    const double ns = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
    if (hits != 0) state.SkipWithError("a call met something the case keeps clear of");
    state.counters["allocs"] =
        benchmark::Counter(double(allocations - allocationsBefore), benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = ns / double(state.iterations()) / targetNs;
}

// A shape standing on a low wall meets it at the wall's foot and clears it
// on its top.
bool GridAnswers(benchmark::State& state, const Map& map, const calvix::CollisionShape& shape, int32_t cellSize) {
    const int32_t side = map.head.CollisionGrid.columns;
    for (int32_t at = side * 4 + 4;; ++at) {
        if (map.grid[size_t(at)] == 0) continue;
        const float x = float((at % side) * cellSize) + 0.5f, y = float((at / side) * cellSize) + 0.5f;
        const bool foot = calvix::IntersectArrayCollision(map.head, shape, 0.2f, 0, x + 16, y + 16, 1, 1, 1) != 0;
        const bool top = calvix::IntersectArrayCollision(map.head, shape, 0.2f, StandingZ, x + 16, y + 16, 1, 1, 1) != 0;
        if (foot && !top) return true;
        state.SkipWithError("the grid test does not answer as the walls stand");
        return false;
    }
}

// range(0): cell size; range(1): 1 for a shape that turns with the actor.
void BM_WalkingActor(benchmark::State& state) {
    const int32_t cellSize = int32_t(state.range(0));
    calvix::MathInit(cellSize, 256);
    const Map map = MakeMap(cellSize);
    const calvix::CollisionShape shape{-16, -16, 16, 16, 0, 64, {}, 0, uint8_t(state.range(1))};
    if (!GridAnswers(state, map, shape, cellSize)) return;
    float x = 300, y = 300, dx = 1.5f, dy = 0.7f, angle = 0;
    long hits = 0;
    const long before = allocations;
    const auto start = Clock::now();
    for (auto _ : state) {
        hits -= calvix::IntersectArrayCollision(map.head, shape, angle, StandingZ, x, y, 1, 1, 1);
        x += dx, y += dy, angle += 0.01f;
        if (x < 100 || x > Cells * 32 - 100) dx = -dx;
        if (y < 100 || y > Cells * 32 - 100) dy = -dy;
    }
    Report(state, before, hits, start, GridTargetNs);
    calvix::MathInit(32, 256);
}

void BM_JumpingActor(benchmark::State& state) {
    const int32_t cellSize = int32_t(state.range(0));
    calvix::MathInit(cellSize, 256);
    const Map map = MakeMap(cellSize);
    const calvix::CollisionShape shape{-16, -16, 16, 16, 0, 64, {}, 0, uint8_t(state.range(1))};
    if (!GridAnswers(state, map, shape, cellSize)) return;
    size_t i = 0;
    long hits = 0;
    const long before = allocations;
    const auto start = Clock::now();
    for (auto _ : state) {
        const size_t k = i++ & 1023;
        hits -= calvix::IntersectArrayCollision(map.head, shape, 0.001f * float(k), StandingZ, map.xs[k], map.ys[k],
                                                1, 1, 1);
    }
    Report(state, before, hits, start, GridTargetNs);
    calvix::MathInit(32, 256);
}

// A box across the prism's rim meets it, one wholly inside its ring meets it
// (its corners lie inside), one above its height does not.
bool PrismAnswers(benchmark::State& state, const calvix::CollisionShape& prism) {
    const bool across = calvix::IntersectCollisionRect(prism, 0, 0, 0, 0.7f, 1, 1, 1, {30, -5, 50, 5, 0, 40}, 0.3f);
    const bool inside = calvix::IntersectCollisionRect(prism, 0, 0, 0, 0.7f, 1, 1, 1, {-5, -5, 5, 5, 0, 40}, 0.3f);
    const bool above = calvix::IntersectCollisionRect(prism, 0, 0, 0, 0.7f, 1, 1, 1, {30, -5, 50, 5, 70, 90}, 0.3f);
    if (across && inside && !above) return true;
    state.SkipWithError("the prism test does not answer as the boxes stand");
    return false;
}

// range(0): the prism's points (a ring, closed by its first point again). The
// box stands beside the prism within its height and width, so every corner is
// tested against every edge and no test ends early.
void BM_BoxBesidePrism(benchmark::State& state) {
    const int32_t n = int32_t(state.range(0));
    calvix::CollisionShape prism{0, 0, 0, 0, 0, 0, {}, 64, 1};
    for (int32_t i = 0; i <= n; ++i) {
        const double a = 6.283185307179586 * (i % n) / n;
        prism.points.push_back({int32_t(std::lround(40 * std::cos(a))), int32_t(std::lround(40 * std::sin(a)))});
    }
    const calvix::CollisionBox box{50, -12, 90, 12, 0, 40};
    if (!PrismAnswers(state, prism)) return;
    float angle = 0.7f;
    long hits = 0;
    const long before = allocations;
    const auto start = Clock::now();
    for (auto _ : state) {
        hits -= calvix::IntersectCollisionRect(prism, 0, 0, 0, angle, 1, 1, 1, box, 0.3f);
        angle += 1e-6f;
    }
    Report(state, before, hits, start, PrismTargetNs);
}

BENCHMARK(BM_WalkingActor)->ArgsProduct({{32, 16}, {0, 1}});
BENCHMARK(BM_JumpingActor)->ArgsProduct({{32, 16}, {0, 1}});
// A small box off the prism's rim, inside the prism's bounds: every corner
// and edge is worked out against every edge of the ring.
void BM_BoxNearPrismRim(benchmark::State& state) {
    const int32_t n = int32_t(state.range(0));
    calvix::CollisionShape prism{0, 0, 0, 0, 0, 0, {}, 64, 1};
    for (int32_t i = 0; i <= n; ++i) {
        const double a = 6.283185307179586 * (i % n) / n;
        prism.points.push_back({int32_t(std::lround(40 * std::cos(a))), int32_t(std::lround(40 * std::sin(a)))});
    }
    const calvix::CollisionBox box{29, 29, 37, 37, 0, 40};
    if (!PrismAnswers(state, prism)) return;
    float angle = 0.7f;
    long hits = 0;
    const long before = allocations;
    const auto start = Clock::now();
    for (auto _ : state) {
        hits -= calvix::IntersectCollisionRect(prism, 0, 0, 0, angle, 1, 1, 1, box, 0.3f);
        angle += 1e-6f;
    }
    Report(state, before, hits, start, PrismTargetNs);
}

BENCHMARK(BM_BoxBesidePrism)->Arg(16)->Arg(32)->Arg(64);
BENCHMARK(BM_BoxNearPrismRim)->Arg(64);

}  // namespace

BENCHMARK_MAIN();
