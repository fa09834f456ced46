// The light of a map of 256 x 256 cells and 2 layers with walls on 5 % of
// its cells and 100 lights: a full BuildLighting beside the relight of one
// light, in turns in one run. "share" is the relight's time over its square's
// share of the full build (the square's grid points over all points): at
// most 2. Before timing, the relight of a changed light must give the grid a
// full build gives, and some point must be shadowed by a wall.

#include "engine/base/settings.h"
#include "engine/formats/map_buckets.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"
#include "engine/world/collision_grid.h"
#include "engine/world/globals.h"
#include "engine/world/lighting.h"

#include <calvix/calvix.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <random>

namespace tk::bench {
namespace {

constexpr int32_t Side = 256, LightCount = 100, Relit = 42;

void MakeMap() {
    WorldGlobals::ResetAll();
    PlayingFlag = true;
    TileSets[FloorsAndWalls].resize(2);
    TileSets[FloorsAndWalls][1].Flags = 1;  // walls
    GameSettings.GridCellSize = 16;
    calvix::MathInit(16, 256);
    GameMap map;
    map.UpperX = Side - 1, map.UpperY = Side - 1, map.UpperZ = 1;
    map.SunColor = int32_t(0xFF303030u);
    const size_t cells = size_t(MapCellCount(map));
    for (TileLayer& layer : map.TileLayers) {
        layer.Slots = {0, 1};
        layer.SlotCount = 2;
        layer.SlotGrid.assign(cells, 0);
        layer.TileGrid.assign(cells, 0);
    }
    std::mt19937 random(5);
    for (size_t i = 0; i < size_t(Side) * Side; ++i)
        if (random() % 100 < 5) map.TileLayers[FloorsAndWalls].SlotGrid[i] = 2;
    for (int32_t i = 0; i < LightCount; ++i) {
        Light& l = map.Lights.emplace_back();
        l.X = float(random() % (Side * 32)), l.Y = float(random() % (Side * 32)), l.Z = 16;
        l.Radius = 120 + int32_t(random() % 200);
        l.On = 1, l.StartAngle = 0, l.EndAngle = 6.3f, l.Sharpness = 0.3f;
        l.Red = uint8_t(random()), l.Green = uint8_t(random()), l.Blue = uint8_t(random());
        l.LightingCache = {0, float(l.Radius) * float(l.Radius) + 1};
    }
    Maps = MapList();
    Maps.Append(std::move(map));
    RefreshTileCollision(0, -1, -1, -1, -1);
    PrepareMapBuckets(0);
    for (int32_t i = 0; i < LightCount; ++i) BucketLight(0, i, false);
}

// The map as prepared: the full build, then each light sees without a line
// test what it saw unblocked.
void Prepare() {
    BuildLighting(0, -1, false);
    for (Light& l : Maps[0].Lights) l.LightingCache[0] = l.LightingCache[1];
}

bool Checked(benchmark::State& state) {
    Prepare();
    GameMap& m = Maps[0];
    bool shadowed = false;
    for (const Light& l : m.Lights)
        for (float dx = -l.Radius * 0.9f; dx < l.Radius * 0.9f && !shadowed; dx += 8)
            shadowed = LightAtPoint(0, l.X + dx, l.Y, l.Z, -1) == m.SunColor && l.X + dx > 0 &&
                       l.X + dx < Side * 32;
    m.Lights[Relit].Amplitude = 0.5f;
    BuildLighting(0, Relit, false);
    const std::vector<int32_t> relit = m.LightGrid;
    BuildLighting(0, -1, false);
    m.Lights[Relit].Amplitude = 1;
    if (!shadowed || relit != m.LightGrid) {
        state.SkipWithError(shadowed ? "the relight differs from a full build" : "no wall shadows any light");
        return false;
    }
    return true;
}

void BM_FullBuildBesideOneRelight(benchmark::State& state) {
    MakeMap();
    if (!Checked(state)) return;
    using Clock = std::chrono::steady_clock;
    GameMap& m = Maps[0];
    double full = 0, relight = 0;
    float amplitude = 1;
    for (auto _ : state) {
        auto t0 = Clock::now();
        BuildLighting(0, -1, false);
        full += std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
        amplitude = amplitude == 1 ? 0.5f : 1;
        m.Lights[Relit].Amplitude = amplitude;
        t0 = Clock::now();
        BuildLighting(0, Relit, false);
        relight += std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
        benchmark::DoNotOptimize(m.LightGrid.data());
    }
    // The relit light's square of grid points, as BuildLighting takes it.
    const Light& l = m.Lights[Relit];
    const double span = 2.0 * l.Radius / 32 + 2;
    const double points = double(Side + 1) * (Side + 1) * 3;
    const double squarePoints = std::min(span, Side + 1.0) * std::min(span, Side + 1.0) * 3;
    const double n = double(state.iterations());
    state.counters["full_ms"] = full / n / 1e6;
    state.counters["relight_us"] = relight / n / 1e3;
    state.counters["share"] = (relight / n) / ((full / n) * squarePoints / points);
    WorldGlobals::ResetAll();
    PlayingFlag = false;
    calvix::MathInit(32, 256);
}

BENCHMARK(BM_FullBuildBesideOneRelight)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tk::bench

BENCHMARK_MAIN();
