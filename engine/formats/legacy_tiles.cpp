/*
 * Renumbers map cells that show tiles moved between or within tile sets. ReplaceMovedLegacyTiles
 * runs the table of moves in order, each one a full pass of ReplaceLegacyTiles over the
 * upper-objects layer. That pass turns both identifiers into indices in the global TileSets, then
 * into slots of the layer, and rewrites matching cells in place. The tile sets must therefore be
 * loaded before a map is converted.
 */
#include "engine/formats/legacy_tiles.h"

#include "engine/base/error.h"
#include "engine/model/resources.h"

#include <algorithm>
#include <cstring>

namespace tk {

namespace {

int32_t FirstTileSet(int layer, const UniqueId& id) {
    const std::vector<TileSet>& sets = TileSets[size_t(layer)];
    for (size_t i = 0; i < sets.size(); ++i)
        if (sets[i].Id == id) return int32_t(i);
    return -1;
}

// The 1-based slot of the tile set in the layer, 0 when it has none.
uint8_t SlotOf(const TileLayer& layer, int32_t tileSet) {
    // The smaller of the two sizes bounds the search, so a SlotCount larger than the stored list
    // reads nothing past its end.
    const size_t count = std::min<size_t>(layer.SlotCount, layer.Slots.size());
    for (size_t i = 0; i < count; ++i)
        if (layer.Slots[i] == tileSet) return uint8_t(i + 1);
    return 0;
}

struct MovedTile {
    uint8_t OldTile;
    uint8_t NewTile;
    bool ToTarget;
};

// Tile 41 of the source moves to the target before tile 35 becomes 41.
constexpr MovedTile MovedTiles[] = {
    {25, 0, true}, {26, 1, true}, {27, 2, true}, {32, 3, true},
    {33, 8, true}, {41, 16, true}, {34, 40, false}, {35, 41, false},
};

}  // namespace

void ReplaceLegacyTiles(GameMap& map, int layerIndex, uint8_t oldTile, uint8_t newTile, const UniqueId& source,
                        const UniqueId& target) {
    if (layerIndex < 0 || layerIndex >= TileSetTypeCount) return;
    const int32_t sourceSet = FirstTileSet(layerIndex, source);
    const int32_t targetSet = FirstTileSet(layerIndex, target);
    if (sourceSet < 0 || targetSet < 0) return;
    TileLayer& layer = map.TileLayers[size_t(layerIndex)];
    const uint8_t sourceSlot = SlotOf(layer, sourceSet);
    if (sourceSlot == 0) return;
    uint8_t targetSlot = SlotOf(layer, targetSet);
    const size_t cells = std::min(layer.SlotGrid.size(), layer.TileGrid.size());
    for (size_t cell = 0; cell < cells; ++cell) {
        if (layer.SlotGrid[cell] != sourceSlot || (layer.TileGrid[cell] & 63) != oldTile) continue;
        // The target joins at the first matching cell, so a layer that shows none of the moved
        // tiles gains no slot.
        if (targetSlot == 0) {
            if (layer.SlotCount == 255)
                Fail(QStringLiteral("A moved tile needs a tile set the layer cannot hold: it already uses 255."));
            // Cutting both lists to SlotCount makes the new entry land at index SlotCount, which
            // is slot SlotCount + 1 when counted from 1.
            layer.Slots.resize(layer.SlotCount);
            layer.SlotIds.resize(layer.SlotCount);
            layer.Slots.push_back(targetSet);
            layer.SlotIds.push_back(TileSets[size_t(layerIndex)][size_t(targetSet)].Id);
            layer.SlotCount = uint8_t(layer.SlotCount + 1);
            targetSlot = layer.SlotCount;
        }
        layer.SlotGrid[cell] = targetSlot;
        // The low six bits are the tile: 0x99 is tile 25 with mirror bits 0x80, and a move to tile
        // 0 leaves 0x80.
        layer.TileGrid[cell] = uint8_t((layer.TileGrid[cell] & 0xC0) | (newTile & 63));
    }
}

void ReplaceLegacyTiles(int32_t mapIndex, int layer, uint8_t oldTile, uint8_t newTile,
                        const std::array<uint8_t, 32>& ids) {
    UniqueId source, target;
    // The first 16 bytes name the source, the last 16 the target.
    std::memcpy(source.bytes.data(), ids.data(), 16);
    std::memcpy(target.bytes.data(), ids.data() + 16, 16);
    ReplaceLegacyTiles(Maps[mapIndex], layer, oldTile, newTile, source, target);
}

void ReplaceMovedLegacyTiles(GameMap& map) {
    // Without the target, the moves inside the source alone would make two
    // different tiles one: nothing moves unless both sets are loaded.
    if (FirstTileSet(UpperObjects, MovedTilesSource) < 0 || FirstTileSet(UpperObjects, MovedTilesTarget) < 0) return;
    for (const MovedTile& move : MovedTiles)
        ReplaceLegacyTiles(map, UpperObjects, move.OldTile, move.NewTile, MovedTilesSource,
                           move.ToTarget ? MovedTilesTarget : MovedTilesSource);
}

}  // namespace tk
