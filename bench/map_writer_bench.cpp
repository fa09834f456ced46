// Building the file of a large map: 256 x 256 x 8 cells and 5,000 actors
// without scripts, in a game of a few statistics, areas and sprite sets,
// against copying the same number of bytes into a fresh buffer, as a writer
// that only copied would: at most twice that.

#include "engine/language/symbol_table.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"
#include "engine/formats/map_file.h"
#include "large_map_fixture.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using namespace tk;
using tk::bench::FillGameLists;
using tk::bench::LargeMap;

void BM_BuildMapFile(benchmark::State& state) {
    InitializeSymbols();
    FillGameLists();
    GameMap map = LargeMap();
    size_t bytes = 0;
    for (auto _ : state) {
        Bytes file = BuildMapFile(map);
        bytes = file.size();
        benchmark::DoNotOptimize(file.data());
    }
    state.counters["file_MB"] = double(bytes) / 1e6;
}
BENCHMARK(BM_BuildMapFile)->Unit(benchmark::kMillisecond);

void BM_CopySameBytes(benchmark::State& state) {
    InitializeSymbols();
    FillGameLists();
    const Bytes file = BuildMapFile(LargeMap());
    for (auto _ : state) {
        Bytes copy(file.begin(), file.end());
        benchmark::DoNotOptimize(copy.data());
    }
    state.counters["file_MB"] = double(file.size()) / 1e6;
}
BENCHMARK(BM_CopySameBytes)->Unit(benchmark::kMillisecond);

// Both in one loop, so that the ratio compares runs under the same conditions.
void BM_BuildToCopyRatio(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    InitializeSymbols();
    FillGameLists();
    const GameMap map = LargeMap();
    const Bytes reference = BuildMapFile(map);
    Clock::duration build{}, copy{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        {
            Bytes file = BuildMapFile(map);
            benchmark::DoNotOptimize(file.data());
        }
        const auto t1 = Clock::now();
        {
            Bytes same(reference.begin(), reference.end());
            benchmark::DoNotOptimize(same.data());
        }
        const auto t2 = Clock::now();
        build += t1 - t0;
        copy += t2 - t1;
    }
    state.counters["ratio"] = double(build.count()) / double(copy.count());
}
BENCHMARK(BM_BuildToCopyRatio)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
