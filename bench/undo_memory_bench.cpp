// The memory the map panel's undo ring holds after 20 edits of single
// objects of the large map (256 x 256 x 8 cells, 5,000 actors): 20 actors
// edited through the Edit command with a dialog that moves each one, so
// that the ring holds 20 records. The heap in use (glibc's allocator, which
// Qt's texts use too) is read before and after the map is made and before
// and after the edits; the counter "ratio" is the ring's bytes over the
// map's, at most 2. The iteration time is that of the 20 edits.

#include "bench/large_map_fixture.h"

#include "editor/map/edit_commands.h"
#include "editor/map/map_editor_globals.h"
#include "editor/map/map_object_engine.h"
#include "editor/map/map_panel_port.h"
#include "editor/map/map_panel_state.h"
#include "editor/map/map_view_state.h"
#include "editor/map/undo_ring.h"
#include "engine/model/globals.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

namespace {

using namespace tk;

constexpr int32_t Edits = 20;
constexpr double MaxRatio = 2.0;

int64_t HeapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return int64_t(info.uordblks + info.hblkhd);
}

void BM_UndoRecordsOfSingleObjectEdits(benchmark::State& state) {
    GameDataGlobals::ResetAll();
    MapEditorGlobals::ResetAll();
    bench::FillGameLists();
    Maps.Resize(1);
    const int64_t beforeMap = HeapInUse();
    Maps[0] = bench::LargeMap();
    const int64_t mapBytes = HeapInUse() - beforeMap;
    MapExtent = {256 * 32, 256 * 32, 8 * 32};
    MapTool = object_kind::Actor;
    MapPanel.showObjectDialog = [](int32_t) {
        CurrentObject.actor.X += 1;
        return true;
    };

    int64_t ringBytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        EmptyUndoRing();
        const int64_t before = HeapInUse();
        state.ResumeTiming();
        for (int32_t i = 0; i < Edits; ++i) {
            ObjectListIndex = i * 250;
            EditSelectedObject();
        }
        state.PauseTiming();
        ringBytes = HeapInUse() - before;
        state.ResumeTiming();
    }
    if (UndoPosition != Edits - 1) state.SkipWithError("the edits were not all recorded");
    const double ratio = double(ringBytes) / double(mapBytes);
    state.counters["map_bytes"] = double(mapBytes);
    state.counters["ring_bytes"] = double(ringBytes);
    state.counters["ratio"] = ratio;
    if (ratio > MaxRatio) state.SkipWithError("the undo records hold more than twice the map");
    MapEditorGlobals::ResetAll();
    GameDataGlobals::ResetAll();
}
BENCHMARK(BM_UndoRecordsOfSingleObjectEdits)->Unit(benchmark::kMicrosecond)->MinTime(0.5);

}  // namespace

BENCHMARK_MAIN();
