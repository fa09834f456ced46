// The map table's names for a map's appearance (ambient colour, fog,
// weather, backgrounds, music), its size, and the queries over its actors,
// its path grid, its light and its lines of sight. An interface shares the
// record but none of these: for one every name here does nothing, except
// Color, which is the interface's colour.

#include "engine/base/error.h"
#include "engine/base/name_key.h"
#include "engine/model/actor.h"
#include "engine/model/game_map.h"
#include "engine/model/resources.h"
#include "engine/objects/object_properties.h"
#include "engine/script/actor_resolvers.h"
#include "engine/script/data_resolvers.h"
#include "engine/script/resolver_rules.h"
#include "engine/script/value_ops.h"
#include "engine/world/active_maps.h"
#include "engine/world/collision_grid.h"
#include "engine/world/collision_queries.h"
#include "engine/world/lighting.h"
#include "engine/world/path_grid.h"
#include "engine/world/targets.h"
#include "engine/world/weather.h"

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace tk {
namespace {

// The handler runs for map records only; an interface's get stays empty.
template <PropertyHandler handler>
void OnMaps(PropertyCall& call) {
    if (call.TargetMap().IsInterface) return;
    handler(call);
}

// ---------------------------------------------------------------- actor queries

// The template argument: the empty text for any (-1), else the template,
// errors raised.
int32_t TemplateArgument(const PropertyCall& call, int32_t i) {
    const QString name = call.TextArgument(i);
    return name.isEmpty() ? -1 : ValueToLong(ResolveActorTemplateId(name, true).Value);
}

QString FullId(const GameMap& map, const Actor& actor) { return FullScriptingId(map.Name, actor.Name); }

// Names are compared as the resolvers compare them: trimmed of blanks only.
bool IsCharacter(const Actor& actor) { return NameKey(actor.Name).startsWith(u"character "); }

void Actors(PropertyCall& call) {
    const int32_t ancestor = TemplateArgument(call, 0);
    const GameMap& map = call.TargetMap();
    std::vector<Variant> ids;
    for (const Actor& actor : map.Actors)
        if (actor.NonExistent == 0 && InheritsTemplate(actor.TemplateIndex, ancestor))
            ids.emplace_back(FullId(map, actor));
    call.Get = Variant(std::move(ids));
}

// The first of the present actors nearest the point that the test takes,
// -1 none.
template <typename Takes>
int32_t Nearest(const GameMap& map, const std::array<float, 3>& point, Takes takes) {
    float best = 3.4028230607370965E+38f;
    int32_t winner = -1;
    for (size_t i = 0; i < map.Actors.size(); ++i) {
        const Actor& a = map.Actors[i];
        if (a.NonExistent != 0 || !takes(a)) continue;
        const float dx = a.X - point[0], dy = a.Y - point[1], dz = a.Z - point[2];
        const float distance = dx * dx + dy * dy + dz * dz;
        if (distance < best) best = distance, winner = int32_t(i);
    }
    return winner;
}

std::array<float, 3> PointArgument(const PropertyCall& call) {
    return {call.SingleArgument(0), call.SingleArgument(1), call.SingleArgument(2)};
}

void ClosestChar(PropertyCall& call) {
    const GameMap& map = call.TargetMap();
    const int32_t winner = Nearest(map, PointArgument(call), IsCharacter);
    if (winner < 0) {
        call.Get = Variant(QString());
        return;
    }
    call.Get = Variant(StripActorIdPrefix(map.Actors[size_t(winner)].Name, ObjectType::Character));
}

void ClosestActor(PropertyCall& call) {
    const std::array<float, 3> point = PointArgument(call);
    const int32_t ancestor = TemplateArgument(call, 3);
    const GameMap& map = call.TargetMap();
    const int32_t winner =
        Nearest(map, point, [ancestor](const Actor& a) { return InheritsTemplate(a.TemplateIndex, ancestor); });
    call.Get = Variant(winner < 0 ? QString() : FullId(map, map.Actors[size_t(winner)]));
}

// ---------------------------------------------------------------- path grid and lines

// A coordinate in units as the cell that holds it: the script language's
// whole-number division, which truncates toward zero.
int32_t CellArgument(const PropertyCall& call, int32_t i) { return call.LongArgument(i) / CellUnits; }

// Whether a sub-cell of the cell holds solid matter in the path grid. The
// grid has no entries past the map's last cell, and may not be made yet:
// what it does not hold is free.
bool PathGridBlocks(const GameMap& map, const std::array<int32_t, 3>& cell) {
    const GridExtents e = CollisionExtents(map);
    if (map.PathGrid.size() != e.Bytes()) return false;
    const int64_t k = GridSubCells();
    for (int64_t j = 0; j < k; ++j) {
        for (int64_t i = 0; i < k; ++i) {
            const int64_t x = cell[0] * k + i, y = cell[1] * k + j, z = cell[2];
            if (x >= e.Columns || y >= e.Rows || z >= e.Layers) continue;
            const uint8_t entry = map.PathGrid[size_t((z * e.Rows + y) * e.Columns + x)];
            if (entry >= 1 && entry <= 254) return true;
        }
    }
    return false;
}

void AICollision(PropertyCall& call) {
    const std::array<int32_t, 3> cell{CellArgument(call, 0), CellArgument(call, 1), CellArgument(call, 2)};
    const GameMap& map = call.TargetMap();
    // One cell past the last is still the map's edge.
    const std::array<int32_t, 3> size{map.UpperX + 1, map.UpperY + 1, map.UpperZ + 1};
    bool blocked = false;
    for (size_t a = 0; a < 3; ++a)
        if (cell[a] < 0 || cell[a] > size[a]) blocked = true;
    if (!blocked) blocked = PathGridBlocks(map, cell);
    call.Get = Variant(int32_t(blocked ? 1 : 0));
}

void AIScan(PropertyCall& call) { PreparePathGrid(call.MapIndex, -1, -1, false); }

// An actor of the map to leave out of a line test; the empty text for none.
// "main", "this" and "relate" may name an actor of another map, whose index
// would leave out this map's actor of that index: none is left out then.
int32_t ExcludedActor(const PropertyCall& call, int32_t i) {
    const ScriptValue found = ResolveActorId(call.TextArgument(i), call.MapIndex, true, true);
    if (found.Value.isEmpty() || found.Container != call.MapIndex) return -1;
    return ValueToLong(found.Value);
}

void LineCollisionProperty(PropertyCall& call) {
    const float height = call.SingleArgument(2);
    if (height != call.SingleArgument(5))
        Fail(QStringLiteral("Line testing with different Z-values is currently not possible."));
    const CollisionRect segment{call.LongArgument(0), call.LongArgument(1), call.LongArgument(3), call.LongArgument(4)};
    const std::array<int32_t, 3> actors{ExcludedActor(call, 8), ExcludedActor(call, 9), -1};
    const std::array<int32_t, 2> teams{FindTeamIndex(call.TextArgument(6), true, true),
                                       FindTeamIndex(call.TextArgument(7), true, true)};
    LineCollision line;
    TestLineCollision(call.MapIndex, segment, height, actors, teams, -1, -1, line);
    call.Get = Variant(int32_t(line.Hit ? 1 : 0));
}

void LightAtPos(PropertyCall& call) {
    if (call.IsSet) return;
    const std::array<float, 3> point = PointArgument(call);
    call.Get = Variant(LightAtPoint(call.MapIndex, point[0], point[1], point[2], -1));
}

// ---------------------------------------------------------------- appearance

void Alarm(PropertyCall& call) { call.Binding = FieldBinding::OfBoolean(call.TargetMap().Alarm); }
void BackgroundColor1(PropertyCall& call) { call.Binding = FieldBinding::Of(call.TargetMap().BackgroundColor1); }
void BackgroundColor2(PropertyCall& call) { call.Binding = FieldBinding::Of(call.TargetMap().BackgroundColor2); }
void Free(PropertyCall& call) { call.Binding = FieldBinding::OfBoolean(call.TargetMap().FreeCamera); }
void Fog(PropertyCall& call) { call.Binding = FieldBinding::OfBoolean(call.TargetMap().FogOn); }
void FogColor(PropertyCall& call) { call.Binding = FieldBinding::Of(call.TargetMap().FogColor); }
void FogEnd(PropertyCall& call) { call.Binding = FieldBinding::Of(call.TargetMap().FogEnd); }
void FogStart(PropertyCall& call) { call.Binding = FieldBinding::Of(call.TargetMap().FogStart); }

// A weather density: the particles are scattered anew for the new one.
void Weather(PropertyCall& call, float GameMap::*density) {
    GameMap& map = call.TargetMap();
    if (!call.IsSet) {
        call.Get = Variant(map.*density);
        return;
    }
    map.*density = ValueToSingle(call.NewValue);
    CreateWeather(call.MapIndex);
}

void Clouds(PropertyCall& call) { Weather(call, &GameMap::Clouds); }
void Rain(PropertyCall& call) { Weather(call, &GameMap::Rain); }

void Music(PropertyCall& call) {
    GameMap& map = call.TargetMap();
    if (!call.IsSet) {
        if (map.Music < 0) {
            call.Get = Variant(QString());
            return;
        }
        if (size_t(map.Music) >= Sounds.size()) call.RaiseIndexOutOfRange();
        call.Get = Variant(Sounds[size_t(map.Music)].Name);
        return;
    }
    const QString name = ValueText(call.NewValue);
    const int32_t sound = name.isEmpty() ? -1 : FindSoundIndex(name, true);
    map.Music = sound;
    map.MusicId = sound >= 0 ? Sounds[size_t(sound)].Id : UniqueIdNone;
    RefreshActiveMaps(0);
}

// A map's ambient colour, whose blue, green and red parts the drawers take
// as fractions; an interface's colour is a plain field.
void Color(PropertyCall& call) {
    GameMap& map = call.TargetMap();
    if (map.IsInterface) {
        call.Binding = FieldBinding::Of(map.SunColor);
        return;
    }
    if (!call.IsSet) {
        call.Get = Variant(map.SunColor);
        return;
    }
    const int32_t color = ValueToLong(call.NewValue);
    map.SunColor = color;
    for (size_t channel = 0; channel < 3; ++channel)
        map.SunComponents[channel] = float((uint32_t(color) >> (8 * channel)) & 0xFF) / 255.0f;
    BuildLighting(call.MapIndex, -1, true);
}

// ---------------------------------------------------------------- size

void Size(PropertyCall& call, int32_t upper) {
    if (call.IsSet) Fail(QStringLiteral("You cannot change the dimensions of a map."));
    call.Get = Variant(int32_t((int64_t(upper) + 1) * CellUnits));
}

void SizeX(PropertyCall& call) { Size(call, call.TargetMap().UpperX); }
void SizeY(PropertyCall& call) { Size(call, call.TargetMap().UpperY); }
void SizeZ(PropertyCall& call) { Size(call, call.TargetMap().UpperZ); }

}  // namespace

void RegisterMapProperties() {
    const struct {
        const char* name;
        PropertyHandler handler;
    } table[] = {
        {"Actors", OnMaps<Actors>},
        {"AICollision", OnMaps<AICollision>},
        {"AIScan", OnMaps<AIScan>},
        {"Alarm", OnMaps<Alarm>},
        {"BackgroundColor1", OnMaps<BackgroundColor1>},
        {"BackgroundColor2", OnMaps<BackgroundColor2>},
        {"ClosestChar", OnMaps<ClosestChar>},
        {"ClosestActor", OnMaps<ClosestActor>},
        {"Clouds", OnMaps<Clouds>},
        {"Free", OnMaps<Free>},
        {"Fog", OnMaps<Fog>},
        {"FogColor", OnMaps<FogColor>},
        {"FogEnd", OnMaps<FogEnd>},
        {"FogStart", OnMaps<FogStart>},
        {"LightAtPos", OnMaps<LightAtPos>},
        {"LineCollision", OnMaps<LineCollisionProperty>},
        {"Music", OnMaps<Music>},
        {"Rain", OnMaps<Rain>},
        {"Color", Color},
        {"SizeX", OnMaps<SizeX>},
        {"SizeY", OnMaps<SizeY>},
        {"SizeZ", OnMaps<SizeZ>},
    };
    for (const auto& entry : table) RegisterProperty(ObjectType::Map, entry.name, entry.handler);
}

}  // namespace tk
