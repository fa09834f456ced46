/*
 * Moves an actor to the end of another map's list and points what referred to it at the new place.
 * MoveActorToMap detaches the actor, copies it, retires the old record, then brings over its
 * driver, focused fields, lerps and party. MoveParty calls back into MoveActorToMap for the other
 * members, as followers. Detaching must come before the copy, while the source index still works,
 * and references can change only once the new index is known.
 */
#include "engine/world/map_moves.h"

#include "engine/formats/map_buckets.h"
#include "engine/language/builtin_symbols.h"
#include "engine/load/map_file_loading.h"
#include "engine/load/world_port.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/script_state.h"
#include "engine/script/trigger_runner.h"
#include "engine/world/actor_indices.h"
#include "engine/world/placement.h"
#include "engine/world/vehicles.h"

#include <cmath>
#include <vector>

namespace tk {
namespace {

// Scripts run by these steps may grow any actor list: records are looked up
// by index after each of them, never held.
Actor* ActorAt(int32_t mapIndex, int32_t actorIndex) {
    if (!Maps.Contains(mapIndex)) return nullptr;
    std::vector<Actor>& actors = Maps[mapIndex].Actors;
    return actorIndex >= 0 && size_t(actorIndex) < actors.size() ? &actors[size_t(actorIndex)] : nullptr;
}

// The nearest point of the navigation grid on one axis, halves to even.
int32_t GridPoint(float v) {
    // With a cell of 16 and an offset of 8, v 45 gives 40. Halves go to the even step, so 32 and
    // 48 both give 40 too. A size of 0 or less counts as 16.
    const float cell = float(GameSettings.GridCellSize > 0 ? GameSettings.GridCellSize : 16);
    const float offset = float(GameSettings.GridOffset);
    return int32_t(std::nearbyint((v - offset) / cell) * cell + offset);
}

// Drops the path, the unfinished step and the requested action, so that none of them goes on after
// the move. The navigation cell is taken from the X and Y the actor has now.
void ResetForMove(Actor& actor) {
    actor.NavCellX = GridPoint(actor.X);
    actor.NavCellY = GridPoint(actor.Y);
    actor.Path.clear();
    actor.StepRemaining = 0;
    if (actor.LifeState == 1) actor.LifeState = 0;
    actor.ActionRequest = 0;
}

bool IsActorValueAt(const ScriptValue& value, int32_t mapIndex, int32_t actorIndex) {
    return IsActorObject(value.ObjectType) && value.Container == mapIndex && value.Value.asLong() == actorIndex;
}

// The party of a player on the source map holding the actor moves along.
void MoveParty(int32_t player, int32_t actorIndex, int32_t movedIndex, int32_t sourceMap, int32_t targetMap,
               bool noEvent) {
    Players[size_t(player)].MapIndex = targetMap;
    const size_t count = Players[size_t(player)].Party.size();
    // The party list keeps its old indices until all members have moved; these two lists pair old
    // with new. The actor that started the move is already across and is not moved again.
    std::vector<int32_t> oldIndex(count), newIndex(count);
    for (size_t k = 0; k < count; ++k) {
        oldIndex[k] = Players[size_t(player)].Party[k].ActorIndex;
        newIndex[k] = oldIndex[k] == actorIndex ? movedIndex
                                                 : MoveActorToMap(oldIndex[k], sourceMap, targetMap, true, false);
    }
    const Actor* lead = ActorAt(targetMap, movedIndex);
    const float x = lead ? lead->X : 0, y = lead ? lead->Y : 0, z = lead ? lead->Z : 0;
    for (size_t k = 0; k < count; ++k) {
        Actor* member = ActorAt(targetMap, newIndex[k]);
        if (!member) continue;
        if (member->FollowActor >= 0) {
            for (size_t j = 0; j < count; ++j)
                if (oldIndex[j] == member->FollowActor) member->FollowActor = newIndex[j];
            // Only members that follow someone are put where the moved actor stands; the others
            // keep their own coordinates.
            member->X = x, member->Y = y, member->Z = z;
        }
    }
    // Fetched again and bounded by both sizes, since scripts run during the moves may have changed
    // the party.
    std::vector<PartyMemberRecord>& party = Players[size_t(player)].Party;
    for (size_t k = 0; k < count && k < party.size(); ++k) party[k].ActorIndex = newIndex[k];
    // Registered once more because followers got their position after MoveActorToMap had
    // registered them.
    for (size_t k = 0; k < count; ++k) RegisterActorCollision(targetMap, newIndex[k]);
    if (player != LocalPlayer) return;
    World().RefreshActiveMaps(0);
    if (noEvent) return;
    const std::vector<PartyMemberRecord>& members = Players[size_t(player)].Party;
    const int32_t controlled = Players[size_t(player)].ControlledMember;
    RelatedValues related = NoRelated;
    // Read after the party holds its new indices, so the script gets the controlled member's index
    // on the target map.
    if (controlled >= 0 && size_t(controlled) < members.size()) related[RelatedActor] = members[size_t(controlled)].ActorIndex;
    RunEventScript(ScriptOwnerKind::Map, 0, 0, -1, targetMap, related, true, true);
}

}  // namespace

void DetachActor(int32_t mapIndex, int32_t actorIndex) {
    Actor* actor = ActorAt(mapIndex, actorIndex);
    if (!actor) return;
    // A Child of -1 means that nobody sits in this actor, so it is treated as a possible rider;
    // otherwise it is the vehicle or turret, and the others get out of it.
    if (actor->Child < 0) {
        ExitVehicle(mapIndex, actorIndex, -1, true, false);
        ExitTurret(mapIndex, actorIndex, -1);
    } else {
        const int32_t vehicle = actorIndex;
        // The size is read on each pass, because leaving a vehicle may run scripts that add
        // actors.
        for (int32_t r = 0; r < int32_t(Maps[mapIndex].Actors.size()); ++r)
            if (Maps[mapIndex].Actors[size_t(r)].InVehicle == vehicle) ExitVehicle(mapIndex, r, vehicle, true, true);
        ExitTurret(mapIndex, -1, vehicle);
    }
    // A copy, since a zone script may change the actor's own list or move its record while the
    // loop runs.
    const std::vector<int32_t> zones = ActorAt(mapIndex, actorIndex)->Zones;
    for (const int32_t zone : zones) {
        if (zone < 0) continue;
        RelatedValues related = NoRelated;
        related[RelatedActor] = actorIndex;
        FireEntityEvent(ScriptOwnerKind::Zone, zone, BuiltInSymbols.TriggerZoneLeftActor, mapIndex, related);
    }
    FixActorIndices(mapIndex, actorIndex, false);
    if ((actor = ActorAt(mapIndex, actorIndex))) {
        // These are indices into the lists of the map being left and would mean something else on
        // another map.
        actor->AIFocusActor = actor->LastTouchedActor = actor->StepPartner = actor->SpawnPointIndex = -1;
        actor->Zones.clear();
    }
}

void RetireActorRecord(int32_t mapIndex, int32_t actorIndex) {
    if (Actor* actor = ActorAt(mapIndex, actorIndex)) {
        actor->Name.clear();
        actor->NonExistent = 1;
        actor->PlayerIndex = -1;
    }
}

int32_t MoveActorToMap(int32_t actorIndex, int32_t sourceMap, int32_t targetMap, bool asFollower, bool noEvent) {
    Actor* actor = ActorAt(sourceMap, actorIndex);
    if (!actor || !Maps.Contains(targetMap)) return -1;
    ResetForMove(*actor);
    if (sourceMap == targetMap) {
        RegisterActorCollision(sourceMap, actorIndex);
        return actorIndex;
    }
    // Must be read before DetachActor empties the seat. A Child that sits in this actor's turret
    // is a gunner, not a driver, and is not brought along.
    int32_t driver = actor->Child;
    if (const Actor* child = ActorAt(sourceMap, driver); !child || child->InTurret == actorIndex) driver = -1;
    DetachActor(sourceMap, actorIndex);
    if (Maps[targetMap].NotLoaded) LoadMapFile(Maps[targetMap].Name, Maps[targetMap].IsInterface, targetMap, true);
    World().PrepareMap(targetMap, true);
    // Leaving zones and vehicles may have run scripts, so the earlier pointer may be stale.
    actor = ActorAt(sourceMap, actorIndex);
    if (!actor) return -1;
    std::vector<Actor>& targetActors = Maps[targetMap].Actors;
    targetActors.push_back(*actor);
    LookupListsChanged();
    // Adding at the end leaves the target's other indices alone: a list of 12 actors gives the new
    // one index 12.
    const auto moved = int32_t(targetActors.size()) - 1;
    Actor& copy = targetActors.back();
    if (copy.Z < copy.Floor) copy.Z = copy.Floor;
    // The running flags were copied with the record and are cleared for the copy.
    for (EventTrigger& trigger : copy.Triggers) trigger.Script.IsRunning = 0;
    RegisterActorCollision(targetMap, moved);
    RetireActorRecord(sourceMap, actorIndex);
    // The old record carries the new index in RemovalRequest.
    ActorAt(sourceMap, actorIndex)->RemovalRequest = moved;
    if (driver >= 0) {
        if (Actor* seated = ActorAt(sourceMap, driver)) seated->X = seated->Y = 0;
        // The driver is not moved as a follower, so a party that holds the driver comes along too.
        const int32_t driverMoved = MoveActorToMap(driver, sourceMap, targetMap, false, false);
        EnterVehicle(targetMap, driverMoved, moved, true);
    }
    // Fields of all maps are searched, as any of them may have its focus on this actor.
    for (int32_t m = 0; m <= Maps.UpperBound(); ++m)
        for (InterfaceField& field : Maps[m].Fields)
            if (field.FocusMap == sourceMap && field.FocusActor == actorIndex)
                field.FocusMap = targetMap, field.FocusActor = moved;
    for (Lerp& lerp : Lerps)
        if (IsActorValueAt(lerp.LerpObject, sourceMap, actorIndex)) {
            lerp.LerpObject.Container = targetMap;
            lerp.LerpObject.Value.setLong(moved);
        }
    // Followers skip this, because MoveParty is already moving their party.
    if (!asFollower)
        for (int32_t p = 0; p < int32_t(Players.size()); ++p) {
            if (Players[size_t(p)].MapIndex != sourceMap) continue;
            bool holds = false;
            for (const PartyMemberRecord& member : Players[size_t(p)].Party) holds |= member.ActorIndex == actorIndex;
            if (holds) MoveParty(p, actorIndex, moved, sourceMap, targetMap, noEvent);
        }
    PrepareMapBuckets(targetMap);
    return moved;
}

}  // namespace tk
