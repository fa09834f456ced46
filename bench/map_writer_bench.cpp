// Building the file of a large map: 256 x 256 x 8 cells and 5,000 actors
// without scripts, in a game of a few statistics, areas and sprite sets,
// against copying the same number of bytes into a fresh buffer, as a writer
// that only copied would: at most twice that. A file that does not read
// back as the map, or whose bytes change from build to build, fails the
// run before a time is reported.

#include "engine/language/symbol_table.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"
#include "engine/formats/map_file.h"
#include "large_map_fixture.h"
#include "map_bench_check.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using namespace tk;
using tk::bench::FillGameLists;
using tk::bench::LargeMap;

// The reference every timed build is compared with, once checked to hold the map.
bool BuildReference(benchmark::State& state, const GameMap& map, Bytes& reference) {
    reference = BuildMapFile(map);
    return tk::bench::CheckSameMap(state, map, ReadMapFile(reference, QStringLiteral("Large")));
}

bool CheckSameBytes(benchmark::State& state, const Bytes& reference, const Bytes& built) {
    if (built == reference) return true;
    state.SkipWithError("a build wrote other bytes than the reference");
    return false;
}

void BM_BuildMapFile(benchmark::State& state) {
    InitializeSymbols();
    FillGameLists();
    GameMap map = LargeMap();
    Bytes reference, file;
    if (!BuildReference(state, map, reference)) return;
    for (auto _ : state) {
        file = BuildMapFile(map);
        benchmark::DoNotOptimize(file.data());
    }
    if (!CheckSameBytes(state, reference, file)) return;
    state.counters["file_MB"] = double(file.size()) / 1e6;
}
BENCHMARK(BM_BuildMapFile)->Unit(benchmark::kMillisecond);

void BM_CopySameBytes(benchmark::State& state) {
    InitializeSymbols();
    FillGameLists();
    const Bytes file = BuildMapFile(LargeMap());
    Bytes copy;
    for (auto _ : state) {
        copy = Bytes(file.begin(), file.end());
        benchmark::DoNotOptimize(copy.data());
    }
    if (!CheckSameBytes(state, file, copy)) return;
    state.counters["file_MB"] = double(file.size()) / 1e6;
}
BENCHMARK(BM_CopySameBytes)->Unit(benchmark::kMillisecond);

// Both in one loop, so that the ratio compares runs under the same conditions.
void BM_BuildToCopyRatio(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    InitializeSymbols();
    FillGameLists();
    const GameMap map = LargeMap();
    Bytes reference, file, same;
    if (!BuildReference(state, map, reference)) return;
    Clock::duration build{}, copy{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        file = BuildMapFile(map);
        benchmark::DoNotOptimize(file.data());
        const auto t1 = Clock::now();
        same = Bytes(reference.begin(), reference.end());
        benchmark::DoNotOptimize(same.data());
        const auto t2 = Clock::now();
        build += t1 - t0;
        copy += t2 - t1;
    }
    if (!CheckSameBytes(state, reference, file) || !CheckSameBytes(state, reference, same)) return;
    state.counters["ratio"] = double(build.count()) / double(copy.count());
}
BENCHMARK(BM_BuildToCopyRatio)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
