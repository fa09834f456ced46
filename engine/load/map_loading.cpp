/*
 * Turns the bytes of a map or interface file into a finished record of Maps. The version first
 * decides whether the file is read at all; then the record is filled, indexed and linked, and
 * prepared for drawing unless it is only inspected. During play the spawn, clip, light and event
 * steps follow. The steps pass the map's index rather than a reference, because linking and events
 * may change Maps. Once a record has been appended or its lists set aside, a failure undoes that
 * before the error passes on.
 */
#include "engine/load/map_loading.h"

#include "engine/base/clock.h"
#include "engine/base/error.h"
#include "engine/base/settings.h"
#include "engine/formats/map_file.h"
#include "engine/formats/map_reader.h"
#include "engine/hooks/host_port.h"
#include "engine/language/builtin_symbols.h"
#include "engine/load/map_linking.h"
#include "engine/load/map_name_index.h"
#include "engine/load/read_context.h"
#include "engine/load/script_port.h"
#include "engine/load/session_port.h"
#include "engine/load/world_port.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"
#include "engine/model/script_state.h"

#include <cmath>
#include <optional>
#include <utility>

namespace tk {

namespace {

// What the start hook changed is undone however the read ends.
class LoadScope {
public:
    explicit LoadScope(const QString& name) {
        LoadingMapName = name;
        Host().ShowBusyMousePointer();
    }
    ~LoadScope() {
        LoadingMapName.clear();
        Host().RestoreMousePointer();
    }
    LoadScope(const LoadScope&) = delete;
    LoadScope& operator=(const LoadScope&) = delete;
};

QString Current() { return QString::number(FormatVersion); }

// A file of another version: reported while playing, asked about in the
// editor. True when it is to be read anyway.
bool AcceptOtherVersion(bool newer, int32_t version, const ReadContext& context) {
    // A newer file names its own version as the one required, an older one the last version of the
    // older range: a 100720 file shows 100720, a 100150 file shows 100299.
    const QString required = newer ? QString::number(version) : QStringLiteral("100299");
    if (context.Playing) {
        Session().ReportError(QStringLiteral("%1 version of Drovane required to play this map.\u00B6  Current: %2"
                                           "\u00B6  Required: %3")
                                .arg(newer ? QStringLiteral("Newer") : QStringLiteral("Older"), Current(), required));
        // ReadMap then returns before it touches Maps, so a caller can tell a declined file by the
        // unchanged upper bound.
        return false;
    }
    const QString text =
        QStringLiteral("%1 version of Tessark required to view and edit this map.\r\n  Current: %2\r\n  Required: %3"
                       "\r\n\r\nWould you like Tessark to try to open the map anyway?  This could cause this "
                       "program to stop responding.")
            .arg(newer ? QStringLiteral("Newer") : QStringLiteral("Older"), Current(), required);
    if (Host().AskYesNo(text)) return true;
    QuitRequest = true;
    Host().ResetPanelKind();
    return false;
}

// Halves go to the even neighbour in the default rounding mode: 2.5 gives 2, 3.5 gives 4. NaN
// counts as 0 and large values are clamped, because converting either to int64_t unchecked would
// be undefined.
int64_t RoundEven(float value) {
    const double clamped = std::isnan(value) ? 0.0 : std::fmax(-1e15, std::fmin(1e15, double(value)));
    return int64_t(std::nearbyint(clamped));
}

// The lists a read always replaces (and the bucket grid it makes anew).
template <typename Each>
void ForEachReplacedList(GameMap& a, GameMap& b, Each each) {
    // Each call gets the same member of both records, so one enumeration serves both moving the
    // lists out and moving them back. List only members whose old content the read does not need,
    // as it finds them empty.
    each(a.BlockingBoxes, b.BlockingBoxes);
    each(a.Doors, b.Doors);
    each(a.Actors, b.Actors);
    each(a.Lights, b.Lights);
    each(a.Speakers, b.Speakers);
    each(a.Zones, b.Zones);
    each(a.PickUps, b.PickUps);
    each(a.SpawnPoints, b.SpawnPoints);
    each(a.Fields, b.Fields);
    each(a.Bullets, b.Bullets);
    each(a.BucketGrid, b.BucketGrid);
    // The grids too: a header that stores a size replaces them, and one that
    // stores none leaves a map without cells, whose grids nothing reads.
    for (size_t type = 0; type < a.TileLayers.size(); ++type) {
        each(a.TileLayers[type].SlotGrid, b.TileLayers[type].SlotGrid);
        each(a.TileLayers[type].TileGrid, b.TileLayers[type].TileGrid);
        each(a.TileLayers[type].AutoTilePieces, b.TileLayers[type].AutoTilePieces);
    }
    each(a.CollisionGrid, b.CollisionGrid);
    each(a.PathGrid, b.PathGrid);
    each(a.HeightGrid, b.HeightGrid);
}

// The record as it was, to put back if the read fails: what the read
// replaces whole is moved aside rather than copied, the rest is copied (an
// old file keeps some of the values the record held).
GameMap KeepForRestore(GameMap& map) {
    GameMap lists;
    // The swap leaves the record's big lists empty, so the copy on the next line duplicates only
    // the remaining values; the lists are then moved into that copy.
    ForEachReplacedList(lists, map, [](auto& kept, auto& held) { std::swap(kept, held); });
    GameMap kept = map;
    ForEachReplacedList(kept, lists, [](auto& into, auto& from) { into = std::move(from); });
    return kept;
}

}  // namespace

// With equal y, an actor at x 10.4, z 63 matches a spawn point at x 10, z 0; at z 64 it does not.
// A spawn point without a match keeps SpawnActor at -1.
void MatchSpawnPoints(int32_t mapIndex) {
    GameMap& map = Maps[mapIndex];
    for (size_t s = 0; s < map.SpawnPoints.size(); ++s) {
        SpawnPoint& spawn = map.SpawnPoints[s];
        spawn.SpawnActor = -1;
        for (size_t a = 0; a < map.Actors.size(); ++a) {
            Actor& actor = map.Actors[a];
            if (RoundEven(actor.X) != RoundEven(spawn.X) || RoundEven(actor.Y) != RoundEven(spawn.Y)) continue;
            // Written as a negated less-than so that a NaN height fails the match; a plain "64 or
            // more" test would let it through.
            if (!(std::fabs(double(actor.Z) - double(spawn.Z)) < 64)) continue;
            spawn.SpawnActor = int32_t(a);
            actor.SpawnPointIndex = int32_t(s);
            actor.NonExistent = 1;
            break;
        }
    }
}

// An empty slot, an item index outside Items or an item without a clip size keeps the ammunition
// it was read with. A ClipSize of 12 sets LoadedAmmo to 12, whatever the file held.
void FillClips(int32_t mapIndex) {
    GameMap& map = Maps[mapIndex];
    const size_t areas = EquipmentAreas.size();
    for (Actor& actor : map.Actors) {
        for (size_t area = 0; area < areas && area < actor.Equipment.size(); ++area) {
            EquipmentSlot& slot = actor.Equipment[area];
            if (slot.ItemIndex < 0 || size_t(slot.ItemIndex) >= Items.size()) continue;
            const int32_t clip = Items[size_t(slot.ItemIndex)].ClipSize;
            if (clip > 0) slot.LoadedAmmo = clip;
        }
    }
}

void StartLights(int32_t mapIndex) {
    for (Light& light : Maps[mapIndex].Lights)
        if (light.On != 0) light.LightingCache[0] = light.LightingCache[1];
}

void FireActorStartEvents(int32_t mapIndex) {
    // Taken once before any event runs, so actors that events append beyond it get no start events
    // here; the checks in the loop cover a list that shrinks.
    const int32_t upper = int32_t(Maps[mapIndex].Actors.size()) - 1;
    for (int32_t i = 0; i <= upper; ++i) {
        // An event may change the map's lists: look again each time.
        if (!Maps.Contains(mapIndex) || size_t(i) >= Maps[mapIndex].Actors.size()) break;
        Scripts().FireEntityEvent({ScriptOwnerKind::Actor, i, BuiltInSymbols.TriggerActorLoaded, mapIndex});
        if (!Maps.Contains(mapIndex) || size_t(i) >= Maps[mapIndex].Actors.size()) break;
        // Read after the loaded event, so a change that event made to the actor's existence
        // counts.
        if (Maps[mapIndex].Actors[size_t(i)].NonExistent == 0)
            Scripts().FireEntityEvent(
                {ScriptOwnerKind::Actor, i, BuiltInSymbols.TriggerActorExistenceChanged, mapIndex});
    }
}

// The linker may add records to Maps: every step looks the map up again.
void ResolveParentMap(int32_t mapIndex, const ReadContext& context) {
    if (context.Playing) return;
    // A copy is resolved and stored back, since a placeholder appended to Maps could move the
    // record under a reference.
    MapReference parent = Maps[mapIndex].ParentMap;
    const bool interface = Maps[mapIndex].IsInterface;
    Linker().ResolveMapReference(parent, interface, false);
    Maps[mapIndex].ParentMap = std::move(parent);
}

void FinishMapObjects(int32_t mapIndex, bool full) {
    for (size_t i = 0; i < Maps[mapIndex].Doors.size(); ++i) {
        const Door& door = Maps[mapIndex].Doors[i];
        // The corners go in as x1, y1, x2, y2 with both heights last; the unpacking below must
        // keep this order.
        std::array<int32_t, 6> box = {door.Box.x1, door.Box.y1, door.Box.x2, door.Box.y2, door.Box.z1, door.Box.z2};
        World().GetDoorBox(mapIndex, int32_t(i), door.OpenAmount, box);
        Maps[mapIndex].Doors[i].Box = {box[0], box[1], box[2], box[3], box[4], box[5]};
    }
    for (int32_t actor = 0; Maps.Contains(mapIndex) && size_t(actor) < Maps[mapIndex].Actors.size(); ++actor)
        Linker().LinkActor(mapIndex, actor, full);
    if (!full && Maps.Contains(mapIndex)) Linker().LinkMapReferences(mapIndex);
}

void ReadMap(Bytes buffer, const QString& name, int32_t index, bool showProgress) {
    ReadMap(std::move(buffer), name, index, showProgress, SessionReadContext());
}

void ReadMapSkippingPreparation(Bytes buffer, const QString& name, int32_t index) {
    ReadContext context = SessionReadContext();
    // With Playing off the parent map is resolved and the spawn, clip, light and event steps are
    // left out, even during a play session.
    context.Playing = false;
    context.InspectOnly = true;
    ReadMap(std::move(buffer), name, index, false, context);
}

void ReadMap(Bytes buffer, const QString& name, int32_t index, bool showProgress, const ReadContext& context) {
    if (index == -1) Session().WriteLog(QStringLiteral("Loading map: %1.").arg(name));
    // Opened before the version is read, so that the error for a corrupt file is also raised while
    // LoadingMapName is set.
    const LoadScope scope(name);
    const int32_t version = MapFileVersion(buffer, name);
    switch (ClassifyMapVersion(version)) {
        case MapVersionClass::Readable: break;
        case MapVersionClass::Older:
            if (!AcceptOtherVersion(false, version, context)) return;
            break;
        case MapVersionClass::Newer:
            if (!AcceptOtherVersion(true, version, context)) return;
            break;
        case MapVersionClass::Corrupt: Fail(QStringLiteral("Corrupt/empty map."));
    }

    // A record that fails half-way is put back as it was.
    const bool appended = index == -1;
    // Filled only when an existing record is read over; an appended one has no former state and is
    // removed instead.
    std::optional<GameMap> before;
    if (appended) {
        index = Maps.Append();
    } else {
        // From here the record's lists are empty, so whatever can fail belongs inside the try
        // block, whose handler puts them back.
        before = KeepForRestore(Maps[index]);
    }
    try {
        // The record is read whole, then each step looks it up again.
        ReadMapRecord(std::move(buffer), name, Maps[index], context);
        // Must come before the linking, which finds maps by name and identifier through this
        // index: a door leading to its own map then finds this record instead of entering a
        // placeholder.
        RefreshMapIndex(index);
        ResolveParentMap(index, context);
        World().CreateWeather(index);
        FinishMapObjects(index, false);
        if (!context.InspectOnly) {
            if (context.Playing && !Players.empty() && Players[0].MapIndex == index)
                World().RefreshActiveMaps(0);
            World().PrepareMap(index, showProgress);
        }
        if (context.Playing) {
            // Matching comes before the events because it marks the matched actors nonexistent,
            // and those must not get the existence event at the start.
            MatchSpawnPoints(index);
            FillClips(index);
            StartLights(index);
            FireActorStartEvents(index);
        }
    } catch (...) {
        if (appended) {
            // Checked first because a start event may already have removed the map.
            if (Maps.Contains(index)) Maps.Remove(index);
        } else if (Maps.Contains(index)) {
            Maps[index] = std::move(*before);
            // The failed read may have entered the record under a new name or identifier, so the
            // index has to take in the restored ones.
            RefreshMapIndex(index);
        }
        throw;
    }
    // Reached only after a completed read: a declined version has returned earlier and a failure
    // has been rethrown.
    GuardStartTick = TickCount();
}

}  // namespace tk
