#include "engine/model/game_map.h"

#include "engine/base/error.h"

#include <algorithm>
#include <limits>

namespace tk {

MapList Maps;

int64_t MapCellCount(const GameMap& map) {
    if (map.UpperX < 0 || map.UpperY < 0 || map.UpperZ < 0) return 0;
    constexpr int64_t most = std::numeric_limits<int64_t>::max();
    const int64_t x = int64_t(map.UpperX) + 1, y = int64_t(map.UpperY) + 1, z = int64_t(map.UpperZ) + 1;
    const int64_t xy = x * y;  // at most 2^62
    return xy > most / z ? most : xy * z;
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
