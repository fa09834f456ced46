// The tables of what a map holds besides its actors: doors, lights, zones,
// spawn points and speakers. Most names bind a field; the rest recompute
// what hangs on it (a door's box, the map's light, a speaker's channel) or
// move the object through the world.

#include "engine/base/error.h"
#include "engine/language/keyword_parsers.h"
#include "engine/model/game_map.h"
#include "engine/model/map_objects.h"
#include "engine/model/resources.h"
#include "engine/objects/object_properties.h"
#include "engine/script/actor_resolvers.h"
#include "engine/script/data_resolvers.h"
#include "engine/script/map_resolvers.h"
#include "engine/script/resolver_rules.h"
#include "engine/script/value_ops.h"
#include "engine/world/collision_grid.h"
#include "engine/world/lighting.h"
#include "engine/world/object_moves.h"
#include "engine/world/shape_geometry.h"
#include "engine/world/weather.h"

#include <QString>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace tk {
namespace {

// A light's colour changes only by at least this much (the squared distance
// of the two colours), so that small steps do not relight the map.
constexpr int32_t LeastColorChange = 25;

// The record the target names in its map's list of that kind, looked up
// afresh on every call; an index the list does not hold raises the
// subscript error.
template <typename Record>
Record& TargetRecord(const PropertyCall& call, std::vector<Record> GameMap::*list) {
    std::vector<Record>& records = call.TargetMap().*list;
    if (call.Index < 0 || size_t(call.Index) >= records.size()) RaiseRuntimeError(ErrorSubscriptOutOfRange);
    return records[size_t(call.Index)];
}

Door& TargetDoor(const PropertyCall& call) { return TargetRecord(call, &GameMap::Doors); }
Light& TargetLight(const PropertyCall& call) { return TargetRecord(call, &GameMap::Lights); }
Zone& TargetZone(const PropertyCall& call) { return TargetRecord(call, &GameMap::Zones); }
SpawnPoint& TargetSpawn(const PropertyCall& call) { return TargetRecord(call, &GameMap::SpawnPoints); }
Speaker& TargetSpeaker(const PropertyCall& call) { return TargetRecord(call, &GameMap::Speakers); }

QString FullNameOf(const PropertyCall& call, const QString& name) {
    return FullScriptingId(call.TargetMap().Name, name);
}

void FullNameProperty(PropertyCall& call, const QString& name) {
    if (call.IsSet) Fail(QStringLiteral("You cannot change the full name of something."));
    call.Get = Variant(FullNameOf(call, name));
}

// A map a script names, read when it is not yet; errors raised.
int32_t MapArgument(const PropertyCall& call, int32_t i) {
    return ValueToLong(ResolveMapId(call.TextArgument(i), true, true).Value);
}

// The on byte of a light or speaker: a get reads it, a set stores the value
// as a byte; true when a set changed it.
bool OnByteChanged(PropertyCall& call, uint8_t& on) {
    if (!call.IsSet) {
        call.Get = Variant(on);
        return false;
    }
    const uint8_t value = ValueToByte(call.NewValue);
    if (value == on) return false;
    on = value;
    return true;
}

using MoveObject = int32_t (*)(int32_t index, int32_t sourceMap, int32_t targetMap, float x, float y, float z);

// Position of a light or speaker: in the second stage, with the record
// released, the world moves it to the named map (argument 0) at x, y, z.
template <typename Record>
void MoveLater(PropertyCall& call, std::vector<Record> GameMap::*list, MoveObject move) {
    call.Later = [list, move](PropertyCall& later) {
        const int32_t target = MapArgument(later, 0);
        const float x = later.SingleArgument(1), y = later.SingleArgument(2), z = later.SingleArgument(3);
        TargetRecord(later, list);
        move(later.Index, later.MapIndex, target, x, y, z);
    };
}

// ---------------------------------------------------------------- doors

void RebuildDoorBox(Door& door) { door.Box = GetDoorBox(door, door.OpenAmount); }

void DoorColor(PropertyCall& call) { call.Binding = FieldBinding::Of(TargetDoor(call).Color); }
void DoorFace(PropertyCall& call) { call.Binding = FieldBinding::OfBoolean(TargetDoor(call).DisableLighting); }
void DoorName(PropertyCall& call) { call.Binding = FieldBinding::Of(TargetDoor(call).Name); }
void DoorFullName(PropertyCall& call) { FullNameProperty(call, TargetDoor(call).Name); }
void DoorNoDraw(PropertyCall& call) { call.Binding = FieldBinding::OfBoolean(TargetDoor(call).NoDraw); }
void DoorNoRect(PropertyCall& call) { call.Binding = FieldBinding::OfBoolean(TargetDoor(call).NoRect); }

void DoorOpenAmount(PropertyCall& call) {
    Door& door = TargetDoor(call);
    if (!call.IsSet) {
        call.Get = Variant(door.OpenAmount);
        return;
    }
    door.OpenAmount = std::clamp(ValueToSingle(call.NewValue), -1.0f, 1.0f);
    RebuildDoorBox(door);
}

void DoorOpenFuture(PropertyCall& call) {
    call.Binding = FieldBinding::Of(TargetDoor(call).OpenTarget).Between(Variant(-1.0f), Variant(1.0f));
}

void DoorOpenStyle(PropertyCall& call) {
    Door& door = TargetDoor(call);
    if (!call.IsSet) {
        call.Get = Variant(door.OpenStyle);
        return;
    }
    door.OpenStyle = uint8_t(ParseDoorOpenStyle(ValueText(call.NewValue), true));
    // A door that cannot open stands closed at once.
    if (door.OpenStyle == 0) door.OpenAmount = door.OpenTarget = 0;
    RebuildDoorBox(door);
}

void DoorShadow(PropertyCall& call) { call.Binding = FieldBinding::OfBoolean(TargetDoor(call).Shadow); }
void DoorShadowColor(PropertyCall& call) { call.Binding = FieldBinding::Of(TargetDoor(call).ShadowColor); }
void DoorSpecular(PropertyCall& call) { call.Binding = FieldBinding::Of(TargetDoor(call).Specular); }

// The door-set picture's column and row.
void DoorTileX(PropertyCall& call) {
    call.Binding = FieldBinding::OfByte(TargetDoor(call).TileX).Between(Variant(uint8_t(0)), Variant(uint8_t(7)));
}
void DoorTileY(PropertyCall& call) {
    call.Binding = FieldBinding::OfByte(TargetDoor(call).TileY).Between(Variant(uint8_t(0)), Variant(uint8_t(7)));
}

void DoorX(PropertyCall& call) { call.Binding = FieldBinding::Of(TargetDoor(call).X); }
void DoorY(PropertyCall& call) { call.Binding = FieldBinding::Of(TargetDoor(call).Y); }
void DoorZ(PropertyCall& call) { call.Binding = FieldBinding::Of(TargetDoor(call).Z); }

// ---------------------------------------------------------------- lights

int32_t Squared(int32_t v) { return v * v; }

void LightColor(PropertyCall& call) {
    Light& light = TargetLight(call);
    if (!call.IsSet) {
        call.Get = Variant(int32_t(0xFF000000u | uint32_t(light.Red) << 16 | uint32_t(light.Green) << 8 |
                                   uint32_t(light.Blue)));
        return;
    }
    const auto packed = uint32_t(ValueToLong(call.NewValue));
    const auto red = uint8_t(packed >> 16), green = uint8_t(packed >> 8), blue = uint8_t(packed);
    const int32_t change =
        Squared(red - light.Red) + Squared(green - light.Green) + Squared(blue - light.Blue);
    if (change < LeastColorChange) return;
    light.Red = red, light.Green = green, light.Blue = blue;
    if (light.On != 0) BuildLighting(call.MapIndex, call.Index, true);
}

void LightOn(PropertyCall& call) {
    if (!OnByteChanged(call, TargetLight(call).On)) return;
    BuildLighting(call.MapIndex, call.Index, true);
    // Looked up again after the relight; points nearer than the first
    // blocked one need no line test from now on.
    Light& lit = TargetLight(call);
    if (lit.On != 0) lit.LightingCache[0] = lit.LightingCache[1];
}

void LightPosition(PropertyCall& call) { MoveLater(call, &GameMap::Lights, MoveLight); }

// ---------------------------------------------------------------- zones

void ZoneBlock(PropertyCall& call) { call.Binding = FieldBinding::OfBoolean(TargetZone(call).Block); }
void ZoneName(PropertyCall& call) { call.Binding = FieldBinding::Of(TargetZone(call).Name); }
void ZoneFullName(PropertyCall& call) { FullNameProperty(call, TargetZone(call).Name); }
void ZoneNoRect(PropertyCall& call) { call.Binding = FieldBinding::OfBoolean(TargetZone(call).NoRect); }

void ZonePosition(PropertyCall& call) {
    // Every argument is read before anything is stored.
    const int32_t left = call.LongArgument(0), top = call.LongArgument(1);
    const int32_t right = call.LongArgument(2), bottom = call.LongArgument(3);
    const bool heights = call.LastArgument >= 4;
    const int32_t floor = heights ? call.LongArgument(4) : 0, ceiling = heights ? call.LongArgument(5) : 0;
    Zone& zone = TargetZone(call);
    GameMap& map = call.TargetMap();
    // The queries find zones through the buckets: the entries move with it.
    BucketZone(map, call.Index, true);
    zone.Left = left, zone.Top = top, zone.Right = right, zone.Bottom = bottom;
    if (heights) zone.Floor = floor, zone.Ceiling = ceiling;
    BucketZone(map, call.Index, false);
}

// An edge set moves the zone's bucket entries with it; the value is
// converted first, so a refused one leaves the entries where they were.
void ZoneEdge(PropertyCall& call, int32_t Zone::*edge) {
    Zone& zone = TargetZone(call);
    if (!call.IsSet) {
        call.Binding = FieldBinding::Of(zone.*edge);
        return;
    }
    int32_t value = zone.*edge;
    WriteBinding(FieldBinding::Of(value), call.NewValue);
    GameMap& map = call.TargetMap();
    BucketZone(map, call.Index, true);
    zone.*edge = value;
    BucketZone(map, call.Index, false);
}

void ZoneLeft(PropertyCall& call) { ZoneEdge(call, &Zone::Left); }
void ZoneTop(PropertyCall& call) { ZoneEdge(call, &Zone::Top); }
void ZoneRight(PropertyCall& call) { ZoneEdge(call, &Zone::Right); }
void ZoneBottom(PropertyCall& call) { ZoneEdge(call, &Zone::Bottom); }
void ZoneFloor(PropertyCall& call) { ZoneEdge(call, &Zone::Floor); }
void ZoneCeiling(PropertyCall& call) { ZoneEdge(call, &Zone::Ceiling); }

// ---------------------------------------------------------------- spawn points

// A counter or setting that a script may not make negative.
FieldBinding NotNegative(int32_t& field) {
    FieldBinding binding = FieldBinding::Of(field);
    binding.HasLower = true;
    binding.Lower = 0;
    return binding;
}

void SpawnBorn(PropertyCall& call) { call.Binding = NotNegative(TargetSpawn(call).TickCount); }

// The actor the spawn point copies, "" for none; through name(actor).
template <typename Name>
void SpawnChildProperty(PropertyCall& call, Name name) {
    const SpawnPoint& spawn = TargetSpawn(call);
    if (call.IsSet) {
        Fail(QStringLiteral("You cannot change the child of the spawn. This was attempted on spawn \"%1\".")
                 .arg(spawn.Name));
    }
    if (spawn.SpawnActor < 0) {
        call.Get = Variant(QString());
        return;
    }
    const std::vector<Actor>& actors = call.TargetMap().Actors;
    if (size_t(spawn.SpawnActor) >= actors.size()) call.RaiseIndexOutOfRange();
    call.Get = Variant(name(call, actors[size_t(spawn.SpawnActor)]));
}

void SpawnChild(PropertyCall& call) {
    SpawnChildProperty(call, [](const PropertyCall&, const Actor& actor) {
        return StripActorIdPrefix(actor.Name, ObjectType::Character);
    });
}

void SpawnChildActor(PropertyCall& call) {
    SpawnChildProperty(call, [](const PropertyCall& c, const Actor& actor) { return FullNameOf(c, actor.Name); });
}

void SpawnCount(PropertyCall& call) { call.Binding = NotNegative(TargetSpawn(call).TickLimit); }
void SpawnDelay(PropertyCall& call) { call.Binding = NotNegative(TargetSpawn(call).InitialDelay); }
void SpawnDied(PropertyCall& call) { call.Binding = NotNegative(TargetSpawn(call).KilledCount); }
void SpawnInterval(PropertyCall& call) { call.Binding = NotNegative(TargetSpawn(call).Interval); }
void SpawnPaused(PropertyCall& call) { call.Binding = FieldBinding::OfBoolean(TargetSpawn(call).Paused); }

void SpawnReset(PropertyCall& call) {
    SpawnPoint& spawn = TargetSpawn(call);
    spawn.Elapsed = spawn.TickCount = spawn.KilledCount = 0;
}

void SpawnSimultaneous(PropertyCall& call) { call.Binding = NotNegative(TargetSpawn(call).MaxSimultaneous); }
void SpawnTime(PropertyCall& call) { call.Binding = NotNegative(TargetSpawn(call).Elapsed); }
void SpawnX(PropertyCall& call) { call.Binding = FieldBinding::Of(TargetSpawn(call).X); }
void SpawnY(PropertyCall& call) { call.Binding = FieldBinding::Of(TargetSpawn(call).Y); }
void SpawnZ(PropertyCall& call) { call.Binding = FieldBinding::Of(TargetSpawn(call).Z); }

// ---------------------------------------------------------------- speakers

void SpeakerOn(PropertyCall& call) {
    if (OnByteChanged(call, TargetSpeaker(call).On)) RefreshSpeaker(call.MapIndex, call.Index, false);
}

void SpeakerSound(PropertyCall& call) {
    Speaker& speaker = TargetSpeaker(call);
    if (!call.IsSet) {
        if (speaker.SoundIndex < 0) {
            call.Get = Variant(QString());
            return;
        }
        if (size_t(speaker.SoundIndex) >= Sounds.size()) call.RaiseIndexOutOfRange();
        call.Get = Variant(Sounds[size_t(speaker.SoundIndex)].Name);
        return;
    }
    const int32_t sound = FindSoundIndex(ValueText(call.NewValue), true);
    speaker.SoundIndex = sound;
    speaker.SoundId = Sounds[size_t(sound)].Id;
    RefreshSpeaker(call.MapIndex, call.Index, false);
}

void SpeakerPosition(PropertyCall& call) { MoveLater(call, &GameMap::Speakers, MoveSpeaker); }

struct Entry {
    const char* name;
    PropertyHandler handler;
};

template <size_t N>
void RegisterTable(ObjectType type, const Entry (&table)[N]) {
    for (const Entry& entry : table) RegisterProperty(type, entry.name, entry.handler);
}

}  // namespace

void RegisterMapObjectProperties() {
    const Entry doors[] = {
        {"Color", DoorColor},
        {"Face", DoorFace},
        {"Name", DoorName},
        {"FullName", DoorFullName},
        {"NoDraw", DoorNoDraw},
        {"NoRect", DoorNoRect},
        {"OpenAmount", DoorOpenAmount},
        {"OpenFuture", DoorOpenFuture},
        {"OpenStyle", DoorOpenStyle},
        {"Shadow", DoorShadow},
        {"ShadowColor", DoorShadowColor},
        {"Specular", DoorSpecular},
        {"TileX", DoorTileX},
        {"TileY", DoorTileY},
        {"X", DoorX},
        {"Y", DoorY},
        {"Z", DoorZ},
    };
    const Entry lights[] = {
        {"Color", LightColor},
        {"On", LightOn},
        {"Position", LightPosition},
    };
    const Entry zones[] = {
        {"Block", ZoneBlock},
        {"Name", ZoneName},
        {"FullName", ZoneFullName},
        {"NoRect", ZoneNoRect},
        {"Position", ZonePosition},
        {"Left", ZoneLeft},
        {"Top", ZoneTop},
        {"Right", ZoneRight},
        {"Bottom", ZoneBottom},
        {"Floor", ZoneFloor},
        {"Ceiling", ZoneCeiling},
    };
    const Entry spawns[] = {
        {"Born", SpawnBorn},
        {"Child", SpawnChild},
        {"ChildActor", SpawnChildActor},
        {"Count", SpawnCount},
        {"Delay", SpawnDelay},
        {"Died", SpawnDied},
        {"Interval", SpawnInterval},
        {"Paused", SpawnPaused},
        {"Reset", SpawnReset},
        {"Simultaneous", SpawnSimultaneous},
        {"Time", SpawnTime},
        {"X", SpawnX},
        {"Y", SpawnY},
        {"Z", SpawnZ},
    };
    const Entry speakers[] = {
        {"On", SpeakerOn},
        {"Sound", SpeakerSound},
        {"Position", SpeakerPosition},
    };
    RegisterTable(ObjectType::Door, doors);
    RegisterTable(ObjectType::Light, lights);
    RegisterTable(ObjectType::Zone, zones);
    RegisterTable(ObjectType::Spawn, spawns);
    RegisterTable(ObjectType::Speaker, speakers);
}

}  // namespace tk
