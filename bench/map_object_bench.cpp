// Deleting one light of 1,000 on a map of 256 x 256 x 8 cells as the map
// panel does it (the undo record, the references shifted, the later lights
// moved down one place, the upper bound lowered), beside a whole-map refresh
// in the same run. "ratio" is the delete's time over the refresh's. Before
// timing, the delete must leave the buckets, cell entries and light grid a
// whole-map refresh of the same lights gives.

#include "bench/large_map_fixture.h"
#include "bench/paired_timing.h"
#include "editor/map/map_object_engine.h"
#include "editor/map/object_references.h"
#include "engine/model/game_state.h"
#include "engine/world/globals.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>

namespace tk::bench {
namespace {

constexpr int32_t LightCount = 1000, Deleted = 500;

namespace place = object_place;
namespace area = object_area;

void BuildLitMap() {
    WorldGlobals::ResetAll();
    MapObjectGlobals::Reset();
    FillGameLists();
    GameMap map = LargeMap();
    map.Actors.clear();
    std::mt19937 random(63);
    for (int32_t i = 0; i < LightCount; ++i) {
        Light& l = map.Lights.emplace_back();
        l.Name = QStringLiteral("Light %1").arg(i);
        l.X = float(random() % (256 * 32)), l.Y = float(random() % (256 * 32)), l.Z = float(random() % 128);
        l.Radius = 64 + int32_t(random() % 128);
        l.On = 1, l.StartAngle = 0, l.EndAngle = 6.3f, l.Sharpness = 0.3f;
        l.Red = uint8_t(random()), l.Green = uint8_t(random()), l.Blue = uint8_t(random());
        l.LightingCache = {0, float(l.Radius) * float(l.Radius) + 1};
    }
    Maps = MapList();
    Maps.Append(std::move(map));
    if (UndoRing.empty()) UndoRing.resize(20);
    RefreshMapObject(0, 0);
}

void DeleteLight(int32_t index) {
    const int32_t kind = object_kind::Light;
    TransferMapObject(place::UndoRing, 0, area::Whole, Variant(), 0, index, area::None, kind);
    ShiftObjectReferences(index, -1, kind);
    const int32_t upper = ObjectUpperBound(kind);
    for (int32_t j = index; j < upper; ++j) TransferMapObject(0, j, area::Whole, Variant(), 0, j + 1, area::None, kind);
    TransferMapObject(0, -1, area::None, Variant(upper - 1), place::Value, -1, area::None, kind);
}

std::string Difference(const GameMap& want, const GameMap& got) {
    if (got.Lights.size() != want.Lights.size()) return "light count";
    const auto& a = want.BucketGrid.Buckets;
    const auto& b = got.BucketGrid.Buckets;
    if (a.size() != b.size()) return "bucket count";
    for (size_t i = 0; i < a.size(); ++i) {
        const BucketIndexList& x = a[i].Lights;
        const BucketIndexList& y = b[i].Lights;
        if (x.Count != y.Count || !std::equal(x.Entries.begin(), x.Entries.begin() + (x.Count + 1), y.Entries.begin()))
            return "lights of bucket " + std::to_string(i);
    }
    if (got.CellLights != want.CellLights) return "cell entries";
    if (got.LightGrid != want.LightGrid) return "light grid";
    return {};
}

// The delete against a whole-map refresh of the lights it leaves.
bool Checked(benchmark::State& state, const GameMap& lit) {
    DeleteLight(Deleted);
    const GameMap deleted = Maps[0];
    RefreshMapObject(0, 0);
    const std::string difference = Difference(Maps[0], deleted);
    Maps[0] = lit;
    if (deleted.Lights[size_t(Deleted)].Name != QStringLiteral("Light %1").arg(Deleted + 1)) {
        state.SkipWithError("the later lights did not move down");
        return false;
    }
    if (!difference.empty()) {
        state.SkipWithError(("the delete differs from a fresh build: " + difference).c_str());
        return false;
    }
    return true;
}

void BM_DeleteOneLightBesideWholeMapRefresh(benchmark::State& state) {
    BuildLitMap();
    const GameMap lit = Maps[0];
    if (!Checked(state, lit)) return;
    ::bench::PairedTiming timing;
    for (auto _ : state) {
        timing.Iterate(state, [] { DeleteLight(Deleted); }, [] { RefreshMapObject(0, 0); });
        state.PauseTiming();
        Maps[0] = lit;
        state.ResumeTiming();
    }
    timing.Report(state);
    state.counters["delete_ms"] = timing.Ours() / double(state.iterations()) * 1e3;
    state.counters["refresh_ms"] = timing.Reference() / double(state.iterations()) * 1e3;
    WorldGlobals::ResetAll();
    MapObjectGlobals::Reset();
}

BENCHMARK(BM_DeleteOneLightBesideWholeMapRefresh)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace tk::bench

BENCHMARK_MAIN();
