// Building the file of a large map: 256 x 256 x 8 cells and 5,000 actors
// without scripts, in a game of a few statistics, areas and sprite sets,
// against copying the same number of bytes into a fresh buffer, as a writer
// that only copied would: at most twice that.

#include "engine/language/symbol_table.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"
#include "engine/formats/map_file.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using namespace tk;

// A game of 6 statistics, 4 equipment areas, 10 sprite sets per category
// and 20 entries in every other list.
void FillGameLists() {
    auto fill = [](auto& records, size_t count, uint8_t list) {
        records.resize(count);
        for (size_t i = 0; i < count; ++i) {
            records[i].Id.bytes[0] = list;
            records[i].Id.bytes[2] = uint8_t(i);
        }
    };
    for (auto& sets : TileSets) fill(sets, 20, 0);
    for (auto& sets : SpriteSets) fill(sets, 10, 1);
    fill(Effects, 20, 2);
    fill(Sounds, 20, 3);
    fill(DoorSets, 20, 4);
    fill(Items, 20, 5);
    fill(Teams, 20, 7);
    fill(ActorTemplates, 20, 8);
    fill(Statistics, 6, 9);
    fill(EquipmentAreas, 4, 10);
}

GameMap LargeMap() {
    GameMap map;
    map.Name = "Large";
    map.DisplayName = "Large map";
    map.UpperX = 255;
    map.UpperY = 255;
    map.UpperZ = 7;
    const size_t cells = size_t(MapCellCount(map));
    for (size_t type = 0; type < map.TileLayers.size(); ++type) {
        TileLayer& layer = map.TileLayers[type];
        layer.SlotCount = 4;
        layer.Slots = {0, 1, 2, 3};
        layer.SlotIds.resize(4);
        layer.SlotGrid.resize(cells);
        layer.TileGrid.resize(cells);
        for (size_t i = 0; i < cells; ++i) {
            layer.SlotGrid[i] = uint8_t(i % 5);
            layer.TileGrid[i] = uint8_t(i % 64);
        }
    }
    map.Actors.resize(5000);
    for (size_t i = 0; i < map.Actors.size(); ++i) {
        Actor& actor = map.Actors[i];
        actor.Name = QStringLiteral("Character Guard %1").arg(i);
        actor.Title = QStringLiteral("Guard");
        actor.X = float(i % 256) * 32;
        actor.Y = float(i / 256) * 32;
        actor.SpritePartIndex[0] = 2;
        actor.TeamIndex = 1;
        actor.Inventory.resize(2);
        actor.Equipment.resize(4);
        actor.StatisticValues.assign(6, StatisticValue{10, 10});
        actor.Route = {65, 129, 257};
    }
    return map;
}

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
