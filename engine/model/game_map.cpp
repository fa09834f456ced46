/*
 * Sizes a map's grids, hands out tile-set slots, keeps the list of maps and works out the name a
 * map reference is stored under. The list owns each record through its own pointer, the global map
 * first, so map index i is element i + 1. Changes to the list move the lookup generation on; those
 * that drop or renumber records also take a new stamp, which tells holders of an index to look
 * again.
 */
#include "engine/model/game_map.h"

#include "engine/base/error.h"
#include "engine/hooks/host_port.h"
#include "engine/model/resources.h"

#include <algorithm>
#include <limits>

namespace tk {

int64_t MapCellCount(const GameMap& map) {
    if (map.UpperX < 0 || map.UpperY < 0 || map.UpperZ < 0) return 0;
    constexpr int64_t most = std::numeric_limits<int64_t>::max();
    const int64_t x = int64_t(map.UpperX) + 1, y = int64_t(map.UpperY) + 1, z = int64_t(map.UpperZ) + 1;
    const int64_t xy = x * y;  // at most 2^62
    // Dividing the limit by z, which is at least 1, finds an overflow before the product is made.
    // Bounds (9, 4, 1) give 10 * 5 * 2 = 100.
    return xy > most / z ? most : xy * z;
}

uint8_t GetMapTileSetSlot(GameMap& map, int type, int32_t tileSet, bool add) {
    if (tileSet < 0 || type < 0 || type >= TileSetTypeCount) return 0;
    TileLayer& layer = map.TileLayers[size_t(type)];
    const size_t used = std::min(size_t(layer.SlotCount), layer.Slots.size());
    for (size_t slot = 0; slot < used; ++slot)
        if (layer.Slots[slot] == tileSet) return uint8_t(slot + 1);
    if (!add) return 0;
    // One more would wrap the 8-bit count to 0, which in the slot grid means no tile.
    if (layer.SlotCount == 255) {
        static bool told = false;
        if (!told) {
            told = true;
            Host().ShowMessage(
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
    // With two slots in use the new one is element 2, and the raised count, 3, is its 1-based
    // number.
    return ++layer.SlotCount;
}

MapList::MapList(std::vector<GameMap> records) {
    LookupListsChanged();
    if (records.empty()) records.emplace_back();
    elements_.reserve(records.size());
    for (GameMap& map : records) elements_.push_back(std::make_unique<GameMap>(std::move(map)));
}

MapList::MapList(const MapList& other) {
    LookupListsChanged();
    elements_.reserve(other.elements_.size());
    for (const auto& map : other.elements_) elements_.push_back(std::make_unique<GameMap>(*map));
}

MapList& MapList::operator=(const MapList& other) {
    // The copy is finished before the move replaces anything, so a failed copy leaves this list's
    // records in place.
    if (this != &other) *this = MapList(other);
    return *this;
}

MapList::MapList(MapList&& other) noexcept : elements_(std::move(other.elements_)) {
    // The source is left without even a global map, so its old stamp must not vouch for indices
    // any more.
    other.stamp_ = NextStamp();
    LookupListsChanged();
}

MapList& MapList::operator=(MapList&& other) noexcept {
    if (this != &other) {
        elements_ = std::move(other.elements_);
        other.stamp_ = NextStamp();
        stamp_ = NextStamp();
        LookupListsChanged();
    }
    return *this;
}

uint64_t MapList::NextStamp() {
    static uint64_t last = 0;
    return ++last;
}

void MapList::FailIndex() { Fail(QStringLiteral("Map index out of range.")); }

int32_t MapList::Append(GameMap map) {
    elements_.push_back(std::make_unique<GameMap>(std::move(map)));
    LookupListsChanged();
    return UpperBound();
}

void MapList::Remove(int32_t index) {
    if (index < 0 || index > UpperBound()) FailIndex();
    // Remove(0) erases element 1; the maps after it drop one index, hence the new stamp.
    elements_.erase(elements_.begin() + (static_cast<ptrdiff_t>(index) + 1));
    stamp_ = NextStamp();
    LookupListsChanged();
}

void MapList::Resize(int32_t upperBound) {
    // An upper bound of 3 means five elements; anything below -1 counts as -1, which keeps the
    // global map.
    const size_t size = static_cast<size_t>(std::max(upperBound, -1) + 2);
    LookupListsChanged();
    if (size < elements_.size()) {
        elements_.resize(size);
        stamp_ = NextStamp();
        return;
    }
    elements_.reserve(size);
    while (elements_.size() < size) elements_.push_back(std::make_unique<GameMap>());
}

QString StoredMapName(int32_t index, const QString& keptName) {
    // An index beyond the list falls back to the kept name, where Maps[index] would fail.
    if (index >= 0) return Maps.Contains(index) ? Maps[index].Name : keptName;
    if (index == -2) return keptName;
    if (index == -3) return QStringLiteral("*");
    return {};
}

QString StoredMapName(const MapReference& reference) { return StoredMapName(reference.Kind, reference.Name); }

}  // namespace tk
