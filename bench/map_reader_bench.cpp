// Reading the file of a large map (256 x 256 x 8 cells and 5,000 actors)
// through ReadMap in the editor's mode, beside building the same file: the
// read should take at most twice the write. A map read back that is not
// the map written fails the run before a time is reported.

#include "engine/formats/map_file.h"
#include "engine/formats/map_reader.h"
#include "engine/load/map_loading.h"
#include "engine/language/symbol_table.h"
#include "large_map_fixture.h"
#include "map_bench_check.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <utility>

namespace {

using namespace tk;
using tk::bench::FillGameLists;
using tk::bench::LargeMap;

void Prepare() {
    InitializeSymbols();
    FillGameLists();
    Maps.Resize(-1);
    Maps.Append();
}

void BM_ReadMap(benchmark::State& state) {
    Prepare();
    const GameMap map = LargeMap();
    const Bytes file = BuildMapFile(map);
    for (auto _ : state) {
        ReadMap(file, QStringLiteral("Large"), 0, false);
        benchmark::DoNotOptimize(Maps[0].Actors.data());
    }
    if (!tk::bench::CheckSameMap(state, map, Maps[0])) return;
    state.counters["file_MB"] = double(file.size()) / 1e6;
}
BENCHMARK(BM_ReadMap)->Unit(benchmark::kMillisecond);

// Both in one loop, so that the ratio compares runs under the same conditions.
void BM_ReadToWriteRatio(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    Prepare();
    const GameMap map = LargeMap();
    Clock::duration read{}, write{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        Bytes file = BuildMapFile(map);
        benchmark::DoNotOptimize(file.data());
        const auto t1 = Clock::now();
        // The bytes are handed on, as a loader hands on the file it read.
        ReadMap(std::move(file), QStringLiteral("Large"), 0, false);
        benchmark::DoNotOptimize(Maps[0].Actors.data());
        const auto t2 = Clock::now();
        write += t1 - t0;
        read += t2 - t1;
    }
    if (!tk::bench::CheckSameMap(state, map, Maps[0])) return;
    state.counters["write_ms"] = benchmark::Counter(
        std::chrono::duration<double, std::milli>(write).count(), benchmark::Counter::kAvgIterations);
    state.counters["read_ms"] = benchmark::Counter(std::chrono::duration<double, std::milli>(read).count(),
                                                   benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = double(read.count()) / double(write.count());
}
BENCHMARK(BM_ReadToWriteRatio)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
