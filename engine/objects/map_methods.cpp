// The map table's methods that change the world: effects played by scripts,
// pick-ups and actors spawned, and tiles replaced or read. Every argument is
// read before a list grows, so that a bad one leaves no half-filled entry.

#include "engine/base/error.h"
#include "engine/formats/effect_timeline.h"
#include "engine/language/keyword_parsers.h"
#include "engine/language/symbol_table.h"
#include "engine/load/actor_linking.h"
#include "engine/model/actor.h"
#include "engine/model/bullet.h"
#include "engine/model/game_map.h"
#include "engine/model/resources.h"
#include "engine/objects/object_properties.h"
#include "engine/script/actor_resolvers.h"
#include "engine/script/data_resolvers.h"
#include "engine/script/trigger_runner.h"
#include "engine/script/value_ops.h"
#include "engine/world/map_moves.h"
#include "engine/world/pickups_doors.h"
#include "engine/world/tile_changes.h"

#include <QString>

#include <cstdint>
#include <utility>

namespace tk {
namespace {

// The bullet of an effect a script plays: it moves through everything.
constexpr uint8_t ScriptEffectMode = 99;
constexpr uint8_t PiercesAll = 3;
constexpr uint8_t TileNumberBits = 0x3F;
constexpr int32_t CellSize = 32;

// The names other than the spawns' second half work on map records only.
bool IsMapRecord(const PropertyCall& call) { return !call.TargetMap().IsInterface; }

// ---------------------------------------------------------------- effects

int32_t EffectArgument(const PropertyCall& call, int32_t i, bool allowEmpty) {
    return ValueToLong(ResolveEffectId(call.TextArgument(i), true, allowEmpty).Value);
}

// What both forms share: the effect at the point, never hitting anything,
// no item, follow-up effect or sound.
Bullet ScriptEffect(const PropertyCall& call) {
    Bullet bullet;
    bullet.EffectIndex = EffectArgument(call, 0, false);
    bullet.X = call.SingleArgument(1);
    bullet.Y = call.SingleArgument(2);
    bullet.Z = call.SingleArgument(3);
    bullet.Mode = ScriptEffectMode;
    bullet.WallBehavior = PiercesAll;
    bullet.Range = 1.0f;
    bullet.ItemIndex = bullet.ItemValue1 = bullet.ItemValue2 = -1;
    bullet.Owner = bullet.LastHitActor = bullet.FireValue = -1;
    return bullet;
}

void AppendEffect(PropertyCall& call, Bullet bullet) {
    ResetEffectPlayback(bullet.EffectPlayback, bullet.EffectIndex);
    call.TargetMap().Bullets.push_back(std::move(bullet));
}

void PlayEffectProperty(PropertyCall& call) {
    if (!IsMapRecord(call)) return;
    Bullet bullet = ScriptEffect(call);
    bullet.ScaleX = call.SingleArgument(4);
    bullet.ScaleY = call.SingleArgument(5);
    bullet.ScaleZ = call.SingleArgument(6);
    bullet.Speed = call.SingleArgument(7);
    bullet.Direction = call.SingleArgument(8);
    bullet.Damage = call.LongArgument(9);
    bullet.ItemValue3 = tk::Effects[size_t(bullet.EffectIndex)].SequenceFrameDuration;
    bullet.Marker = -1;
    bullet.HoldEffect = call.BooleanArgument(10) ? 1 : 0;
    AppendEffect(call, std::move(bullet));
}

void PlayEffect2Property(PropertyCall& call) {
    if (!IsMapRecord(call)) return;
    Bullet bullet = ScriptEffect(call);
    bullet.ScaleX = bullet.ScaleY = bullet.ScaleZ = call.SingleArgument(4);
    bullet.Marker = call.LongArgument(5);
    bullet.Speed = call.SingleArgument(6);
    bullet.Direction = call.SingleArgument(7);
    bullet.HoldEffect = call.BooleanArgument(8) ? 1 : 0;
    AppendEffect(call, std::move(bullet));
}

// ---------------------------------------------------------------- pick-ups

void SpawnItemProperty(PropertyCall& call) {
    if (!IsMapRecord(call)) return;
    const int32_t item = ValueToLong(ResolveItemId(call.TextArgument(0), true, false).Value);
    const int32_t count = call.LongArgument(1);
    const int32_t ammunition = call.LongArgument(2);
    const int32_t experience = call.LongArgument(3);
    const int64_t cash = ValueToCurrency(call.Argument(4));
    const int32_t points = call.LongArgument(5);
    const int32_t effect = EffectArgument(call, 6, true);
    const float x = call.SingleArgument(7), y = call.SingleArgument(8), z = call.SingleArgument(9);
    AddPickUp(call.MapIndex, x, y, z, item, count, ammunition, experience, cash, points, effect);
}

// ---------------------------------------------------------------- actors

// A copy keeps nothing that points into its source's surroundings: the
// actors it rides, carries, follows, targets, touches or steps with, its
// spawn point, its party place, a pending removal, the zones it stands in
// and its path. Its triggers are not running, whatever the source's are.
void ClearLinks(Actor& copy) {
    for (int32_t* link : {&copy.InVehicle, &copy.InTurret, &copy.Child, &copy.FollowActor, &copy.AIFocusActor,
                          &copy.LastTouchedActor, &copy.StepPartner, &copy.SpawnPointIndex, &copy.PlayerIndex,
                          &copy.PartySlot, &copy.RemovalRequest})
        *link = -1;
    copy.Zones.clear();
    copy.Path.clear();
    for (EventTrigger& trigger : copy.Triggers) trigger.Script.IsRunning = 0;
}

// The name and the place of a new actor, arguments 1 to 5.
void Place(const PropertyCall& call, Actor& actor) {
    actor.Name = call.TextArgument(1);
    actor.X = call.SingleArgument(2);
    actor.Y = call.SingleArgument(3);
    actor.Z = call.SingleArgument(4);
    actor.Direction = call.SingleArgument(5);
}

// The new actor, the last of the list, is put on its map and told it was
// loaded and came into existence. An interface makes no new actor, so
// nothing is placed there: its last actor is not told twice.
void PlaceNewActor(PropertyCall& call) {
    call.Later = [](PropertyCall& later) {
        const auto actor = static_cast<int32_t>(later.TargetMap().Actors.size()) - 1;
        if (actor < 0) return;
        MoveActorToMap(actor, later.MapIndex, later.MapIndex, false, false);
        FireEntityEvent(ScriptOwnerKind::Actor, actor, BuiltInSymbols.TriggerActorLoaded, later.MapIndex, NoRelated);
        FireEntityEvent(ScriptOwnerKind::Actor, actor, BuiltInSymbols.TriggerActorExistenceChanged, later.MapIndex,
                        NoRelated);
    };
}

// A copy of the actor argument 0 names, on any loaded map (a plain name is
// looked for on every map).
Actor SourceActor(const PropertyCall& call) {
    const ScriptValue source = ResolveActorId(call.TextArgument(0), -1, true, false);
    const int32_t index = ValueToLong(source.Value);
    if (!Maps.Contains(source.Container) || index < 0 || size_t(index) >= Maps[source.Container].Actors.size())
        call.RaiseIndexOutOfRange();
    return Maps[source.Container].Actors[size_t(index)];
}

void SpawnActorProperty(PropertyCall& call) {
    if (!IsMapRecord(call)) return;
    Actor copy = SourceActor(call);
    ClearLinks(copy);
    Place(call, copy);
    copy.NonExistent = 0;
    call.TargetMap().Actors.push_back(std::move(copy));
    LookupListsChanged();
    PlaceNewActor(call);
}

void CreateActorProperty(PropertyCall& call) {
    if (!IsMapRecord(call)) return;
    const int32_t from = ValueToLong(ResolveActorTemplateId(call.TextArgument(0), true).Value);
    Actor actor;
    ActorFromTemplate(actor, from, false);
    LinkActor(actor, false, false);
    Place(call, actor);
    call.TargetMap().Actors.push_back(std::move(actor));
    LookupListsChanged();
    PlaceNewActor(call);
}

// ---------------------------------------------------------------- tiles

int32_t LayerArgument(const PropertyCall& call) {
    const int32_t layer = ParseTileSetLayer(call.TextArgument(0), true);
    if (layer < 0 || layer >= TileSetTypeCount) call.RaiseIndexOutOfRange();
    return layer;
}

int32_t TileSetArgument(const PropertyCall& call, int32_t i, int32_t layer, bool allowEmpty) {
    return FindTileSetIndex(call.TextArgument(i), layer, allowEmpty, true);
}

struct Cell {
    int32_t X, Y, Z;
    size_t At;  // in the layer's grids
};

// The cell of the units given from argument `first` on; one outside the
// map or its layer's grids raises the call's index error.
Cell CellArgument(const PropertyCall& call, int32_t first, const TileLayer& layer) {
    const Cell cell{call.LongArgument(first) / CellSize, call.LongArgument(first + 1) / CellSize,
                    call.LongArgument(first + 2) / CellSize, 0};
    const GameMap& map = call.TargetMap();
    if (cell.X < 0 || cell.Y < 0 || cell.Z < 0 || cell.X > map.UpperX || cell.Y > map.UpperY || cell.Z > map.UpperZ)
        call.RaiseIndexOutOfRange();
    const size_t at =
        size_t(cell.X) + size_t(map.UpperX + 1) * (size_t(cell.Y) + size_t(map.UpperY + 1) * size_t(cell.Z));
    if (at >= layer.SlotGrid.size() || at >= layer.TileGrid.size()) call.RaiseIndexOutOfRange();
    return {cell.X, cell.Y, cell.Z, at};
}

void SwitchTileSetProperty(PropertyCall& call) {
    if (!IsMapRecord(call)) return;
    const int32_t layer = LayerArgument(call);
    const int32_t from = TileSetArgument(call, 1, layer, false);
    const int32_t to = TileSetArgument(call, 2, layer, true);
    ReplaceTileSet(call.MapIndex, layer, from, to);
}

void SwitchTileProperty(PropertyCall& call) {
    if (!IsMapRecord(call)) return;
    const int32_t layer = LayerArgument(call);
    const int32_t fromSet = TileSetArgument(call, 1, layer, false);
    const uint8_t fromTile = ValueToByte(call.Argument(2));
    const int32_t toSet = TileSetArgument(call, 3, layer, true);
    const uint8_t toTile = ValueToByte(call.Argument(4));
    ReplaceTile(call.MapIndex, layer, fromSet, fromTile, toSet, toTile);
}

void ChangeTileProperty(PropertyCall& call) {
    if (!IsMapRecord(call)) return;
    const int32_t layer = LayerArgument(call);
    const int32_t set = TileSetArgument(call, 1, layer, true);
    const uint8_t tile = ValueToByte(call.Argument(2));
    const Cell cell = CellArgument(call, 3, call.TargetMap().TileLayers[size_t(layer)]);
    SetTile(call.MapIndex, layer, set, tile, cell.X, cell.Y, cell.Z);
}

void GetTileSetProperty(PropertyCall& call) {
    if (!IsMapRecord(call)) return;
    const int32_t layer = LayerArgument(call);
    const TileLayer& tiles = call.TargetMap().TileLayers[size_t(layer)];
    const uint8_t slot = tiles.SlotGrid[CellArgument(call, 1, tiles).At];
    if (slot == 0) {
        call.Get = Variant(QString());
        return;
    }
    if (slot > tiles.Slots.size()) call.RaiseIndexOutOfRange();
    const int32_t set = tiles.Slots[size_t(slot) - 1];
    if (set < 0) {
        call.Get = Variant(QString());
        return;
    }
    const std::vector<TileSet>& sets = TileSets[size_t(layer)];
    if (size_t(set) >= sets.size()) call.RaiseIndexOutOfRange();
    call.Get = Variant(sets[size_t(set)].Name);
}

void GetTileProperty(PropertyCall& call) {
    if (!IsMapRecord(call)) return;
    const int32_t layer = LayerArgument(call);
    const TileLayer& tiles = call.TargetMap().TileLayers[size_t(layer)];
    call.Get = Variant(int32_t(tiles.TileGrid[CellArgument(call, 1, tiles).At] & TileNumberBits));
}

}  // namespace

void RegisterMapMethodProperties() {
    const struct {
        const char* name;
        PropertyHandler handler;
    } table[] = {
        {"PlayEffect", PlayEffectProperty},
        {"PlayEffect2", PlayEffect2Property},
        {"SpawnItem", SpawnItemProperty},
        {"SpawnActor", SpawnActorProperty},
        {"CreateActor", CreateActorProperty},
        {"SwitchTileSet", SwitchTileSetProperty},
        {"SwitchTile", SwitchTileProperty},
        {"ChangeTile", ChangeTileProperty},
        {"GetTileSet", GetTileSetProperty},
        {"GetTile", GetTileProperty},
    };
    for (const auto& entry : table) RegisterProperty(ObjectType::Map, entry.name, entry.handler);
}

}  // namespace tk
