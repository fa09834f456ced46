/*
 * Keeps the edited map's derived data in step with its object lists. An edit has two halves:
 * ShiftObjectReferences takes the old door or light out of the buckets and the lighting while its
 * record still exists, and RefreshMapObject enters the written record again. A change of the whole
 * map instead rebuilds the buckets, tile collision, lighting and weather in one pass. The panel is
 * reached through the callbacks in MapPanel, which are tested before each call because they may be
 * unset. The drag box, the dialog names and the speaker preview stand beside this and depend on
 * MapTool or the display toggles.
 */
#include "editor/map/object_references.h"

#include "editor/map/map_object_engine.h"
#include "editor/map/map_view_state.h"
#include "editor/project/editor_state.h"
#include "engine/base/error.h"
#include "engine/base/globals_group.h"
#include "engine/formats/editor_map_helpers.h"
#include "engine/formats/map_buckets.h"
#include "engine/model/game_map.h"
#include "engine/model/resources.h"
#include "engine/script/value_ops.h"
#include "engine/session/audio_backend.h"
#include "engine/session/sound_resources.h"
#include "engine/world/collision_grid.h"
#include "engine/world/lighting.h"
#include "engine/world/terraformation.h"
#include "engine/world/weather.h"

#include <algorithm>
#include <cmath>

namespace tk {

#define TK_OBJECT_REFERENCE_GLOBALS(X) X(MapPanel)
TK_OBJECT_REFERENCE_GLOBALS(TK_DEFINE_GLOBAL)
void ObjectReferenceGlobals::Reset() { TK_OBJECT_REFERENCE_GLOBALS(TK_RESET_GLOBAL) }

namespace {

int32_t KindOrTool(int32_t kind) { return kind == object_kind::Current ? MapTool : kind; }

GameMap& EditedMap() { return Maps[EditedMapSlot]; }

template <typename R>
R& Element(std::vector<R>& list, int32_t index) {
    // The negative test comes first because the cast to size_t would turn -1 into a huge number.
    // The check also covers an empty list, where no index passes.
    if (index < 0 || size_t(index) >= list.size()) RaiseRuntimeError(ErrorSubscriptOutOfRange);
    return list[size_t(index)];
}

void SetRoute(int32_t actor) {
    if (MapPanel.setRoute) MapPanel.setRoute(actor);
}

// Relights, with their cell lights, the lights listed in the door's bucket.
void RelightAroundDoor(GameMap& map, const Door& door) {
    const MapBucket* bucket = DoorBucket(map, door);
    // A door outside the grid has no bucket, and so no listed lights to rebuild.
    if (bucket == nullptr) return;
    // Works on a copy, so the loop does not depend on the bucket staying unchanged while
    // BuildLighting runs. Count is the last used position, not a length: 0 means one light and -1
    // none.
    const BucketIndexList lights = bucket->Lights;
    for (int32_t k = 0; k <= lights.Count && size_t(k) < lights.Entries.size(); ++k)
        BuildLighting(EditedMapSlot, lights.Entries[size_t(k)], true);
}

void ShiftBucketLists(GameMap& map, BucketIndexList MapBucket::*lists, int32_t index, int32_t delta) {
    for (MapBucket& bucket : map.BucketGrid.Buckets) {
        BucketIndexList& list = bucket.*lists;
        ShiftIndexesFrom(list.Entries, list.Count, index, delta);
    }
}

// Renumbers the up to four light indexes that each cell holds, with -1 for a free place. Deleting
// light 5 turns 2, 5, 7, -1 into 2, 6, -1, -1; inserting at 5 turns the same entry into 2, 6, 8,
// -1.
void ShiftCellLights(GameMap& map, int32_t index, int32_t delta) {
    for (std::array<int32_t, 4>& entry : map.CellLights) {
        // Most cells hold no light at or above the index: they are only read.
        if (std::max({entry[0], entry[1], entry[2], entry[3]}) < index) continue;
        if (delta < 0) {
            size_t kept = 0;
            // The deleted index is dropped before the others are lowered. In the other order light
            // 6 would become 5 and be taken for the deleted one.
            for (int32_t light : entry)
                if (light != index) entry[kept++] = light;
            for (; kept < entry.size(); ++kept) entry[kept] = -1;
            for (int32_t& light : entry)
                if (light > index) --light;
        } else {
            for (int32_t& light : entry)
                if (light >= index) ++light;
        }
    }
}

// Delta 0 and -1 need the old record still at index, while +1 only renumbers and does not check
// the index against the list.
void ShiftDoor(GameMap& map, int32_t index, int32_t delta) {
    if (delta == 0 || delta == -1) {
        Door& door = Element(map.Doors, index);
        door.NoRect = 1;
        // A door outside the grid is in no bucket to leave.
        if (DoorBucket(map, door) != nullptr) BucketDoor(map, index, true);
    }
    if (delta != 0) ShiftBucketLists(map, &MapBucket::Doors, index, delta);
    if (delta == 0 || delta == -1) RelightAroundDoor(map, map.Doors[size_t(index)]);
}

void ShiftLight(GameMap& map, int32_t index, int32_t delta) {
    if (delta == 0 || delta == -1) {
        // The light is switched off so that the rebuild below clears what it lit. Nothing here
        // switches it on again, so the record the caller writes afterwards has to carry its own On
        // value.
        Element(map.Lights, index).On = 0;
        BucketLight(map, index, true);
        // Relit while the buckets still number the lights as the list does:
        // after the shift below they name the records the caller has yet to
        // move down. A deleted light's cells are found again too, so that a
        // light it kept out of a full entry takes its place.
        BuildLighting(EditedMapSlot, index, delta == -1);
    }
    if (delta != 0) {
        ShiftCellLights(map, index, delta);
        ShiftBucketLists(map, &MapBucket::Lights, index, delta);
    }
}

// The order matters: the extent is set before the panel lays itself out from it, and the buckets
// are filled with all doors and lights before the lighting is built. An interface keeps the extent
// it already has.
void RefreshWholeMap() {
    GameMap& map = EditedMap();
    if (!map.IsInterface)
        MapExtent = {(map.UpperX + 1) * 32, (map.UpperY + 1) * 32, (map.UpperZ + 1) * 32};
    if (MapPanel.layout) MapPanel.layout();
    map.BucketGridMade = false;
    TerraformMap(EditedMapSlot, false);
    PrepareMapBuckets(map);
    for (size_t d = 0; d < map.Doors.size(); ++d) BucketDoor(map, int32_t(d), false);
    for (size_t l = 0; l < map.Lights.size(); ++l) BucketLight(map, int32_t(l), false);
    RefreshTileCollision(map, -1, -1, -1, -1);
    BuildLighting(EditedMapSlot, -1, true);
    CreateWeather(EditedMapSlot);
    SetRoute(-1);
}

}  // namespace

QString GetObjectDialog(int32_t kind) {
    switch (KindOrTool(kind)) {
        case object_kind::Field: return QStringLiteral("frmField");
        case object_kind::Actor: return QStringLiteral("frmChar");
        case object_kind::SpawnPoint: return QStringLiteral("frmSpawn");
        case object_kind::Door: return QStringLiteral("frmDoor");
        case object_kind::PickUp: return QStringLiteral("frmPickup");
        case object_kind::Light: return QStringLiteral("frmLight");
        case object_kind::Speaker: return QStringLiteral("frmSpeaker");
        case object_kind::Zone: return QStringLiteral("frmZone");
        // Blocking boxes fail loudly instead of returning the empty name that the default case
        // gives.
        case object_kind::Blocking: Fail(QStringLiteral("No form for blocking."));
        default: return {};
    }
}

CollisionBox MakeDragBox(std::array<float, 3> start, std::array<float, 3> finish) {
    const int32_t step = MapTool == object_kind::Zone || MapTool == object_kind::Blocking ? 16 : 32;
    // The clamp keeps the cast to int32_t in range and leaves room for adding or subtracting a
    // step afterwards.
    const auto round = [](float v) { return int32_t(std::nearbyint(std::clamp(v, -2.0e9f, 2.0e9f))); };
    std::array<int32_t, 3> first{}, second{};
    for (size_t axis = 0; axis < 3; ++axis) {
        first[axis] = round(start[axis]);
        second[axis] = round(finish[axis] + float(step));
        // A drag towards lower values has its ends swapped, each moved by a step so that both end
        // cells stay covered. With step 32, dragging from 64 to 0 gives 64 and 32 here, then 0 and
        // 96, the same as dragging from 0 to 64. Equal ends, as from 64 to 32, must swap too or
        // the box would have no size.
        if (first[axis] >= second[axis]) {
            const int32_t oldFirst = first[axis];
            first[axis] = second[axis] - step;
            second[axis] = oldFirst + step;
        }
    }
    return CollisionBox{first[0], first[1], second[0], second[1], first[2], second[2]};
}

void ShiftObjectReferences(int32_t index, int32_t delta, int32_t kind) {
    kind = KindOrTool(kind);
    if (kind == object_kind::Door) ShiftDoor(EditedMap(), index, delta);
    else if (kind == object_kind::Light) ShiftLight(EditedMap(), index, delta);
}

void RefreshMapObject(int32_t kind, int32_t index) {
    kind = KindOrTool(kind);
    switch (kind) {
        case 0:
        case 3: RefreshWholeMap(); break;
        case object_kind::ActorRoute: SetRoute(-1); break;
        case object_kind::Door: {
            GameMap& map = EditedMap();
            // Called for its range check alone, before any bucket is touched; the plain indexing
            // further down relies on it.
            Element(map.Doors, index);
            PrepareMapBuckets(map);
            BucketDoor(map, index, false);
            RelightAroundDoor(map, map.Doors[size_t(index)]);
            break;
        }
        case object_kind::Light: {
            GameMap& map = EditedMap();
            Light& light = Element(map.Lights, index);
            // As the map reader leaves a light: every point tested against
            // the walls until it is built.
            light.LightingCache[1] = float(double(light.Radius) * double(light.Radius) + 1);
            light.LightingCache[0] = 0;
            PrepareMapBuckets(map);
            BucketLight(map, index, false);
            BuildLighting(EditedMapSlot, index, true);
            break;
        }
        case object_kind::Speaker: RefreshSpeakers(); break;
        default: break;
    }
}

void RefreshSpeakers() {
    GameMap& map = EditedMap();
    if (!IsToggleOn(DisplayToggle::Speaker)) {
        // With the preview off, a running music player gets its song started again through the
        // panel; only JukeMode 0 leads to silence.
        if (JukeMode == 0) StopAllSounds();
        else if (MapPanel.playJukeSong) MapPanel.playJukeSong();
        return;
    }
    // Everything is stopped first, so that refreshing twice does not lay a second copy of the
    // music over the first.
    StopAllSounds();
    if (map.ChangeMusic != 0 && map.Music >= 0 && size_t(map.Music) < Sounds.size()) {
        LoadSoundResource(map.Music, true);
        PlayChannel(Sounds[size_t(map.Music)].Handle, false);
    }
    for (size_t s = 0; s < map.Speakers.size(); ++s) RefreshSpeaker(EditedMapSlot, int32_t(s), false);
}

}  // namespace tk
