#pragma once

// The map whose objects are being read, for the conversions of old files
// that depend on it (a side-view map, an interface). The map reader sets it
// around its object lists; readers of actors outside a map (templates, the
// party of a game state) see none.

#include "engine/model/game_map.h"

namespace tk {

const GameMap* MapBeingRead();

class MapBeingReadScope {
public:
    explicit MapBeingReadScope(const GameMap* map);
    ~MapBeingReadScope();
    MapBeingReadScope(const MapBeingReadScope&) = delete;
    MapBeingReadScope& operator=(const MapBeingReadScope&) = delete;

private:
    const GameMap* outer_;
};

// The side-view mode of a map's settings.
inline constexpr int32_t SideViewMode = 2;

inline bool ReadingSideViewMap() {
    const GameMap* map = MapBeingRead();
    return map != nullptr && map->ViewMode == SideViewMode;
}

inline bool ReadingInterface() {
    const GameMap* map = MapBeingRead();
    return map != nullptr && map->IsInterface;
}

}  // namespace tk
