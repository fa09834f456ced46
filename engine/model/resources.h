#pragma once

// The global arrays of the resource sets, one element per resource file of
// the project (element n is file n of the kind), and the lookups by
// identifier that readers and linkers share.

#include "engine/model/resource_records.h"
#include "engine/model/game_state.h"
#include "engine/model/map_records.h"
#include "engine/base/types.h"

#include <array>
#include <cstdint>
#include <vector>

namespace tk {

// Fonts run from index -10: the ten below 0 are the program's own (the
// script canvas's fonts in the editor) and survive every reload of the
// project's fonts, which start at 0.
class FontList {
public:
    static constexpr int32_t LowerBound = -10;

    FontList() : fonts_(static_cast<size_t>(-LowerBound)) {}

    Font& operator[](int32_t index) { return fonts_.at(Offset(index)); }
    const Font& operator[](int32_t index) const { return fonts_.at(Offset(index)); }

    // The highest index in use; -1 when the project has no fonts.
    int32_t UpperBound() const { return static_cast<int32_t>(fonts_.size()) + LowerBound - 1; }
    // Keeps the fonts up to the new bound (the program's own always stay);
    // new entries are default fonts.
    void SetUpperBound(int32_t upperBound);
    // Default fonts from -10 to upperBound.
    void Reset(int32_t upperBound = -1);

private:
    static size_t Offset(int32_t index) { return static_cast<size_t>(static_cast<int64_t>(index) - LowerBound); }

    std::vector<Font> fonts_;
};

extern std::array<std::vector<TileSet>, TileSetTypeCount> TileSets;
extern std::array<std::vector<SpriteSet>, SpriteCategoryCount> SpriteSets;
extern std::vector<DoorSet> DoorSets;
extern std::vector<Effect> Effects;
extern std::vector<Item> Items;
extern FontList Fonts;
extern std::vector<Sound> Sounds;
extern std::vector<InputSet> InputSets;
extern std::vector<CustomEvent> CustomEvents;
extern std::vector<ActorTemplate> ActorTemplates;
// The legacy kinds; empty except while the editor converts an old project.
extern std::vector<VehicleSet> VehicleSets;
extern std::vector<EnvironmentObject> EnvironmentObjects;
extern std::vector<TurretSet> TurretSets;

// The actor that new actors start from, set by the data defaults; the
// template reader copies it as the base actor of files before 100615.
extern Actor ActorDefaults;
// The collision of an actor without a body sprite set, set by the data
// defaults: the box (-12, -8)-(12, 16), height 0 to 64, no polygon, not
// turning with the actor.
extern CollisionShape DefaultCollisionShape;
// The zone, the interface field and the player that new ones start from,
// set by the data defaults.
extern Zone ZoneDefaults;
extern InterfaceField FieldDefaults;
extern Player PlayerDefaults;

// The largest tile graphic read since the load order set both to 32, and the
// largest sprite frame read since the program started (never lowered): the
// map drawer's margins.
extern int32_t MaxTileWidth;
extern int32_t MaxTileHeight;
extern int32_t MaxSpriteFrameWidth;
extern int32_t MaxSpriteFrameHeight;

// The linking rule: the first record, from index 0 up, whose identifier
// equals id; -1 for UniqueIdNone; -2 when no record has it.
template <typename Record>
int32_t FindRecordById(const std::vector<Record>& records, const UniqueId& id) {
    if (id == UniqueIdNone) return -1;
    for (size_t i = 0; i < records.size(); ++i) {
        if (records[i].Id == id) return static_cast<int32_t>(i);
    }
    return -2;
}

int32_t FindTileSetById(int32_t tileSetType, const UniqueId& id);
int32_t FindEffectById(const UniqueId& id);

// The identifier a file stores for a reference into records: the target's
// own identifier when the index is in range, the kept one when it is -2, and
// UniqueIdNone for -1 and for any other index, so that a reference always
// takes its 16 bytes.
template <typename Record>
UniqueId StoredId(int32_t index, const UniqueId& keptId, const std::vector<Record>& records) {
    return StoredReferenceId(index, keptId, UpperBoundOf(records),
                             [&](int32_t i) { return records[static_cast<size_t>(i)].Id; });
}

template <typename Record>
UniqueId StoredId(const Reference& reference, const std::vector<Record>& records) {
    return StoredId(reference.Index, reference.Id, records);
}

// The game's lists that stored records name by identifier, by ResourceList
// (category: the tile-set type or the sprite category): the highest index
// (-1 for an empty list or a category that does not exist), the identifier
// of an entry (UniqueIdNone outside the list) and the linking rule.
int32_t ListUpperBound(ResourceList list, int32_t category = 0);
UniqueId ListIdOf(ResourceList list, int32_t category, int32_t index);
int32_t FindInList(ResourceList list, int32_t category, const UniqueId& id);
// The first entry after position after whose identifier equals id; -2 when
// there is none (-1 for the none identifier). Entries matched one by one to
// a list walk past those already taken, so that two records sharing an
// identifier each get their own.
int32_t FindInListAfter(ResourceList list, int32_t category, const UniqueId& id, int32_t after);

// The identifier a file stores for a reference into one of those lists.
UniqueId StoredReferenceId(ResourceList list, int32_t category, int32_t index, const UniqueId& keptId,
                           InheritRule inherit = InheritRule::NoInherit);

}  // namespace tk
