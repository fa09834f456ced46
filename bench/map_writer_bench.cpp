// Building the file of a large map: 256 x 256 x 8 cells and 5,000 actors
// without scripts, in a game of a few statistics, areas and sprite sets.

#include "engine/language/symbol_table.h"
#include "engine/model/game_map.h"
#include "engine/formats/map_file.h"

#include <benchmark/benchmark.h>

namespace {

using namespace tk;

class BenchDirectory : public ReferenceDirectory {
public:
    int32_t UpperBound(ResourceList list, int32_t) const override {
        switch (list) {
            case ResourceList::Statistics: return 5;
            case ResourceList::EquipmentAreas: return 3;
            case ResourceList::SpriteSets: return 9;
            default: return 19;
        }
    }
    UniqueId IdOf(ResourceList list, int32_t category, int32_t index) const override {
        UniqueId id;
        id.bytes[0] = uint8_t(list);
        id.bytes[1] = uint8_t(category);
        id.bytes[2] = uint8_t(index);
        return id;
    }
};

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
    BenchDirectory directory;
    SetDirectory(&directory);
    GameMap map = LargeMap();
    size_t bytes = 0;
    for (auto _ : state) {
        Bytes file = BuildMapFile(map);
        bytes = file.size();
        benchmark::DoNotOptimize(file.data());
    }
    state.counters["file_MB"] = double(bytes) / 1e6;
    SetDirectory(nullptr);
}
BENCHMARK(BM_BuildMapFile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
