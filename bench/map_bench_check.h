#pragma once

// What the map benchmarks check before they report a time: that the map a
// file holds is the map it was built from (the large map's grids and the
// fields its actors set), so that a faster writer or reader that loses
// fields fails instead of winning.

#include "engine/model/game_map.h"
#include "engine/model/resources.h"

#include <benchmark/benchmark.h>

#include <string>

namespace tk::bench {

inline std::string MapDifference(const GameMap& want, const GameMap& got) {
    if (got.UpperX != want.UpperX || got.UpperY != want.UpperY || got.UpperZ != want.UpperZ) return "map size";
    for (size_t type = 0; type < want.TileLayers.size(); ++type) {
        const TileLayer& a = want.TileLayers[type];
        const TileLayer& b = got.TileLayers[type];
        if (a.SlotCount != b.SlotCount || a.SlotGrid != b.SlotGrid || a.TileGrid != b.TileGrid)
            return "tile layer " + std::to_string(type);
    }
    if (got.Actors.size() != want.Actors.size()) return "actor count";
    for (size_t i = 0; i < want.Actors.size(); ++i) {
        const Actor& a = want.Actors[i];
        const Actor& b = got.Actors[i];
        const std::string actor = "actor " + std::to_string(i) + ": ";
        if (a.Name != b.Name || a.Title != b.Title) return actor + "names";
        if (a.X != b.X || a.Y != b.Y) return actor + "position";
        if (a.Route != b.Route) return actor + "route";
        // A reference read back is linked only later: its identifier is kept.
        const UniqueId& part = b.SpritePartIndex[0] >= 0 ? SpriteSets[0][size_t(b.SpritePartIndex[0])].Id : b.SpritePartId[0];
        if (a.SpritePartIndex[0] < 0 || part != SpriteSets[0][size_t(a.SpritePartIndex[0])].Id)
            return actor + "sprite part";
        if (a.Inventory.size() != b.Inventory.size() || a.Equipment.size() != b.Equipment.size())
            return actor + "inventory";
        if (a.StatisticValues.size() != b.StatisticValues.size()) return actor + "statistics";
        for (size_t s = 0; s < a.StatisticValues.size(); ++s)
            if (a.StatisticValues[s].Maximum != b.StatisticValues[s].Maximum ||
                a.StatisticValues[s].Current != b.StatisticValues[s].Current)
                return actor + "statistics";
    }
    return {};
}

// Marks the run failed when the maps differ; true when they do not.
inline bool CheckSameMap(benchmark::State& state, const GameMap& want, const GameMap& got) {
    const std::string difference = MapDifference(want, got);
    if (difference.empty()) return true;
    state.SkipWithError(("the map read back differs: " + difference).c_str());
    return false;
}

}  // namespace tk::bench
