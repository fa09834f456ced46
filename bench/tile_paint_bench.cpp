// A pencil stroke of 200 cells painted one cell at a time on the large map
// (256 x 256 x 8 cells, 500 lights), against RefreshTileCollision of each
// painted cell's box widened by one cell, side by side in one run
// ("ratio": the painting / the reference). The light display is off in the
// first benchmark (painting then refreshes auto-tiling and collision), on in
// the second, whose strokes paint and erase in turn (the lights around cells
// whose collision changed are rebuilt too). Before the timing one stroke is checked: every cell holds the
// painted tile, the collision grid equals a whole-map refresh and, with the
// lights on, the light grid equals a whole-map rebuild.

#include "bench/large_map_fixture.h"
#include "bench/paired_timing.h"

#include "editor/map/editor_hooks.h"
#include "editor/map/map_view_state.h"
#include "editor/map/tile_painting.h"
#include "editor/project/editor_state.h"
#include "editor/project/panel_kinds.h"

#include "engine/formats/map_buckets.h"
#include "engine/hooks/ports.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"
#include "engine/world/collision_grid.h"
#include "engine/world/lighting.h"

#include <calvix/calvix.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <numbers>
#include <random>
#include <string>

namespace {

using namespace tk;

constexpr int32_t StrokeCells = 200;
constexpr int32_t LightCount = 500;
constexpr int32_t StrokeRow = 100;
constexpr int32_t StrokeStart = 20;

EditorHooks Views;

void AddLights(GameMap& map, std::mt19937& random) {
    for (int32_t i = 0; i < LightCount; ++i) {
        Light& l = map.Lights.emplace_back();
        l.X = float(random() % (256 * 32)), l.Y = float(random() % (256 * 32)), l.Z = 16;
        l.Radius = 96 + int32_t(random() % 64);
        l.On = 1;
        l.EndAngle = float(2 * std::numbers::pi);
        l.Red = l.Green = l.Blue = 160;
        l.Sharpness = 1;
        l.LightingCache = {0, float(l.Radius * l.Radius + 1)};
    }
    PrepareMapBuckets(map);
    for (int32_t i = 0; i < LightCount; ++i) BucketLight(map, i, false);
}

// The large map in the editor's slot with its collision and lights made.
void MakeScene(bool lights) {
    tk::bench::FillGameLists();
    GameSettings.GridCellSize = 16;
    calvix::MathInit(16, 256);
    for (TileSet& set : TileSets[FloorsAndWalls]) set.Flags = 0;
    Maps.Resize(0);
    Maps[EditedMapSlot] = tk::bench::LargeMap();
    GameMap& map = Maps[EditedMapSlot];
    map.Actors.clear();
    std::mt19937 random(65);
    AddLights(map, random);
    map.SunColor = int32_t(0xFF303030u);
    MapExtent = {256 * 32, 256 * 32, 8 * 32};
    EnginePorts ports;
    ports.views = &Views;
    InstallPorts(ports);
    PanelKind = MapPanelKind;
    DisplayToggles[size_t(DisplayToggle::Light)] = lights;
    RefreshTileCollision(map, -1, -1, -1, -1);
    BuildLighting(EditedMapSlot, -1, true);
    TileStampType = FloorsAndWalls;
}

void UseStamp(int32_t set, int32_t tile) { TileStamp = {1, 1, 1, {TileStampCell{set, tile}}}; }

float CellUnitsOf(int32_t cell) { return float(cell * 32); }

// RefreshTileCollision of the cell's box widened by one cell.
void RefreshAround(GameMap& map, int32_t x, int32_t y) {
    for (int32_t z = 0; z <= 1; ++z)
        for (int32_t j = y - 1; j <= y + 1; ++j)
            for (int32_t i = x - 1; i <= x + 1; ++i) RefreshTileCollision(map, i, j, z, -1);
}

std::string CheckStroke(bool lights) {
    GameMap& map = Maps[EditedMapSlot];
    UseStamp(7, 9);
    for (int32_t c = 0; c < StrokeCells; ++c)
        if (!PlaceTiles({CellUnitsOf(StrokeStart + c), CellUnitsOf(StrokeRow), 0}, 0, 0, 0, 0, 0, 0, false))
            return "a cell was refused";
    const TileLayer& layer = map.TileLayers[FloorsAndWalls];
    for (int32_t c = 0; c < StrokeCells; ++c) {
        const size_t i = size_t(StrokeRow) * 256 + size_t(StrokeStart + c);
        if (layer.SlotGrid[i] == 0 || layer.Slots[size_t(layer.SlotGrid[i] - 1)] != 7 || layer.TileGrid[i] != 9)
            return "cell " + std::to_string(c) + " was not painted";
    }
    const Bytes painted = map.CollisionGrid;
    const std::vector<int32_t> lit = map.LightGrid;
    RefreshTileCollision(map, -1, -1, -1, -1);
    if (map.CollisionGrid != painted) return "the collision grid differs from a whole refresh";
    if (lights) {
        BuildLighting(EditedMapSlot, -1, true);
        if (map.LightGrid != lit) return "the light grid differs from a whole rebuild";
    }
    return {};
}

void Stroke(benchmark::State& state, bool lights) {
    MakeScene(lights);
    if (const std::string fault = CheckStroke(lights); !fault.empty()) {
        state.SkipWithError(fault.c_str());
        return;
    }
    GameMap& map = Maps[EditedMapSlot];
    ::bench::PairedTiming timing;
    int32_t round = 0;
    for (auto _ : state) {
        // Two floor sets in turn, so that every cell changes each stroke;
        // with the lights on every other stroke erases, so that the
        // collision changes and the lights around are rebuilt.
        UseStamp(round % 2 == 0 ? 8 : 7, round % 64);
        const bool erase = lights && round % 2 == 1;
        ++round;
        timing.Iterate(
            state,
            [erase] {
                for (int32_t c = 0; c < StrokeCells; ++c)
                    PlaceTiles({CellUnitsOf(StrokeStart + c), CellUnitsOf(StrokeRow), 0}, 0, 0, 0, 0, 0, 0, erase);
            },
            [&map] {
                for (int32_t c = 0; c < StrokeCells; ++c) RefreshAround(map, StrokeStart + c, StrokeRow);
            });
    }
    timing.Report(state);
    state.counters["per_cell_us"] = benchmark::Counter(timing.Ours() * 1e6 / (double(round) * StrokeCells));
}

void BM_PencilStrokeAgainstTheBoxRefresh(benchmark::State& state) { Stroke(state, false); }
void BM_PencilStrokeWithLightsAgainstTheBoxRefresh(benchmark::State& state) { Stroke(state, true); }

}  // namespace

BENCHMARK(BM_PencilStrokeAgainstTheBoxRefresh)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_PencilStrokeWithLightsAgainstTheBoxRefresh)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(1.0);

BENCHMARK_MAIN();
