#pragma once

// The map whose objects are being read, for the conversions of old files
// that depend on it (a side-view map, an interface). The map's object-list
// description names it in the reader's form around its lists; readers of
// actors outside a map (templates, the party of a game state) see none.

#include "engine/formats/fields.h"
#include "engine/model/game_map.h"

namespace tk {

// Names the map in the form for as long as the scope lasts.
class MapBeingReadScope {
public:
    MapBeingReadScope(FieldForm& form, const GameMap* map) : form_(form), outer_(form.Map) { form.Map = map; }
    ~MapBeingReadScope() { form_.Map = outer_; }
    MapBeingReadScope(const MapBeingReadScope&) = delete;
    MapBeingReadScope& operator=(const MapBeingReadScope&) = delete;

private:
    FieldForm& form_;
    const GameMap* outer_;
};

// The side-view mode of a map's settings.
inline constexpr int32_t SideViewMode = 2;

inline bool ReadingSideViewMap(const FieldForm& form) {
    return form.Map != nullptr && form.Map->ViewMode == SideViewMode;
}

inline bool ReadingInterface(const FieldForm& form) { return form.Map != nullptr && form.Map->IsInterface; }

}  // namespace tk
