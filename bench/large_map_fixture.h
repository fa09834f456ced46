#pragma once

// The large map of the map benchmarks: 256 x 256 x 8 cells and 5,000 actors
// without scripts, in a game of a few statistics, areas and sprite sets.

#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"

#include <algorithm>
#include <cstddef>
#include <random>
#include <vector>

namespace tk::bench {

// A game of 6 statistics, 4 equipment areas, 10 sprite sets per category
// and 20 entries in every other list.
inline void FillGameLists() {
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

inline GameMap LargeMap() {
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

// Ground on layer 0 of the large map, low blocks of the given height on 2 %
// of its cells (drawn from random), and the layers above free.
inline void LayGroundAndLowBlocks(GameMap& map, int32_t blockHeight, std::mt19937& random) {
    const size_t perLayer = size_t(256) * 256;
    for (TileLayer& layer : map.TileLayers) {
        std::fill(layer.SlotGrid.begin() + ptrdiff_t(perLayer), layer.SlotGrid.end(), 0);
        std::fill(layer.SlotGrid.begin(), layer.SlotGrid.begin() + ptrdiff_t(perLayer), 1);
        std::fill(layer.TileGrid.begin(), layer.TileGrid.end(), 0);
    }
    map.TileLayers[UpperObjects].SlotGrid.assign(map.TileLayers[UpperObjects].SlotGrid.size(), 0);
    TileSets[LowerObjects][0].Tiles[1].Collision = {0, 0, 32, 32, 0, blockHeight, {}, 0, 0};
    for (size_t i = 0; i < perLayer; ++i) map.TileLayers[LowerObjects].TileGrid[i] = random() % 100 < 2 ? 1 : 0;
}

// A light grid of varied greys, the same in every run.
inline void FillTestLights(std::vector<int32_t>& grid, size_t size) {
    grid.resize(size);
    for (size_t i = 0; i < grid.size(); ++i) grid[i] = int32_t(0xFF808080u | uint32_t(i * 0x0B0D11u & 0x007F7F7Fu));
}

// Random tiles of a 64-tile sheet on the floor of the large map, a lower
// object on one cell in lowerOneIn and an upper object on one in upperOneIn
// (0: none), and its light grid lit.
inline void LayTiledLitMap(GameMap& map, std::mt19937& random, uint32_t lowerOneIn, uint32_t upperOneIn) {
    const size_t perLayer = size_t(256) * 256;
    for (size_t i = 0; i < perLayer; ++i) {
        map.TileLayers[FloorsAndWalls].TileGrid[i] = uint8_t(random() % 64);
        map.TileLayers[LowerObjects].SlotGrid[i] = random() % lowerOneIn == 0 ? 1 : 0;
        map.TileLayers[LowerObjects].TileGrid[i] = uint8_t(random() % 64);
        if (upperOneIn == 0) continue;
        map.TileLayers[UpperObjects].SlotGrid[i] = random() % upperOneIn == 0 ? 2 : 0;
        map.TileLayers[UpperObjects].TileGrid[i] = uint8_t(random() % 64);
    }
    FillTestLights(map.LightGrid, size_t(257) * 257 * 9);
}

// The game lists filled, every tile set drawn from the one picture, and the
// large map's ground and low blocks laid with its tiles and lights as
// LayTiledLitMap lays them.
inline GameMap TiledLargeMap(calvix::TextureHandle picture, std::mt19937& random, uint32_t lowerOneIn,
                             uint32_t upperOneIn) {
    FillGameLists();
    for (auto& sets : TileSets)
        for (TileSet& set : sets) set.Picture.tgTexture = picture;
    GameMap map = LargeMap();
    LayGroundAndLowBlocks(map, 16, random);
    LayTiledLitMap(map, random, lowerOneIn, upperOneIn);
    return map;
}

}  // namespace tk::bench
