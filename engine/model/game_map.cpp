#include "engine/model/game_map.h"

#include "engine/base/error.h"
#include "engine/hooks/host_hooks.h"
#include "engine/model/resources.h"

#include <algorithm>
#include <limits>

namespace tk {

int64_t MapCellCount(const GameMap& map) {
    if (map.UpperX < 0 || map.UpperY < 0 || map.UpperZ < 0) return 0;
    constexpr int64_t most = std::numeric_limits<int64_t>::max();
    const int64_t x = int64_t(map.UpperX) + 1, y = int64_t(map.UpperY) + 1, z = int64_t(map.UpperZ) + 1;
    const int64_t xy = x * y;  // at most 2^62
    return xy > most / z ? most : xy * z;
}

uint8_t GetMapTileSetSlot(GameMap& map, int type, int32_t tileSet, bool add) {
    if (tileSet < 0 || type < 0 || type >= TileSetTypeCount) return 0;
    TileLayer& layer = map.TileLayers[size_t(type)];
    const size_t used = std::min(size_t(layer.SlotCount), layer.Slots.size());
    for (size_t slot = 0; slot < used; ++slot)
        if (layer.Slots[slot] == tileSet) return uint8_t(slot + 1);
    if (!add) return 0;
    if (layer.SlotCount == 255) {
        static bool told = false;
        if (!told) {
            told = true;
            Hooks().ShowMessage(
                QStringLiteral("You have reached the limit on the number of tile-sets of a specific type for this map."),
                QStringLiteral("Tile-Set Error"), MessageIcon::Error);
        }
        return 0;
    }
    // The lists follow the count, so that the new slot stands at its number.
    layer.Slots.resize(layer.SlotCount, -1);
    layer.SlotIds.resize(layer.SlotCount, UniqueIdNone);
    layer.Slots.push_back(tileSet);
    const std::vector<TileSet>& sets = TileSets[size_t(type)];
    layer.SlotIds.push_back(size_t(tileSet) < sets.size() ? sets[size_t(tileSet)].Id : UniqueIdNone);
    return ++layer.SlotCount;
}

GameMap& MapList::operator[](int32_t index) {
    if (!Contains(index)) Fail(QStringLiteral("Map index out of range."));
    return elements[static_cast<size_t>(index) + 1];
}

const GameMap& MapList::operator[](int32_t index) const {
    if (!Contains(index)) Fail(QStringLiteral("Map index out of range."));
    return elements[static_cast<size_t>(index) + 1];
}

int32_t MapList::Append(GameMap map) {
    elements.push_back(std::move(map));
    return UpperBound();
}

void MapList::Remove(int32_t index) {
    if (index < 0 || index > UpperBound()) Fail(QStringLiteral("Map index out of range."));
    elements.erase(elements.begin() + (static_cast<ptrdiff_t>(index) + 1));
}

void MapList::Resize(int32_t upperBound) {
    elements.resize(static_cast<size_t>(std::max(upperBound, -1) + 2));
}

QString StoredMapName(int32_t index, const QString& keptName) {
    if (index >= 0) return Maps.Contains(index) ? Maps[index].Name : keptName;
    if (index == -2) return keptName;
    if (index == -3) return QStringLiteral("*");
    return {};
}

QString StoredMapName(const MapReference& reference) { return StoredMapName(reference.Kind, reference.Name); }

}  // namespace tk
