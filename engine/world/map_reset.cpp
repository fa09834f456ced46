#include "engine/world/map_reset.h"

#include "engine/load/map_file_loading.h"
#include "engine/load/session_port.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/script_state.h"
#include "engine/world/actor_indices.h"
#include "engine/world/character_ai.h"
#include "engine/world/map_moves.h"
#include "engine/world/update_systems.h"

namespace tk {
namespace {

bool BelongsTo(const CallBack& callBack, int32_t mapIndex) {
    if (callBack.WaitMap == mapIndex) return true;
    for (const CallFrame& frame : callBack.SavedFrames)
        if (frame.MapIndex == mapIndex) return true;
    return false;
}

bool TargetsActorOf(const Lerp& lerp, int32_t mapIndex) {
    const ObjectType type = lerp.LerpObject.ObjectType;
    return lerp.LerpObject.Container == mapIndex && (IsActorObject(type) || type == ObjectType::Team);
}

// keepNewest: the newest waiting script survives (the one a map's own
// script left waiting for its reset at the end of the frame).
void DropScriptStateOf(int32_t mapIndex, bool keepNewest) {
    size_t c = CallBacks.size();
    if (keepNewest && c > 0) --c;
    while (c-- > 0)
        if (BelongsTo(CallBacks[c], mapIndex)) CallBacks.erase(CallBacks.begin() + ptrdiff_t(c));
    for (size_t l = Lerps.size(); l-- > 0;)
        if (TargetsActorOf(Lerps[l], mapIndex)) Lerps.erase(Lerps.begin() + ptrdiff_t(l));
}

// The actor that leads the player's party: its controlled member, else the
// first; -1 without a party.
int32_t PartyLead(const Player& player) {
    if (player.Party.empty()) return -1;
    const auto member = player.ControlledMember >= 0 && size_t(player.ControlledMember) < player.Party.size()
                            ? size_t(player.ControlledMember)
                            : 0;
    return player.Party[member].ActorIndex;
}

void ParkParties(int32_t mapIndex) {
    for (size_t p = 0; p < Players.size(); ++p) {
        if (Players[p].MapIndex != mapIndex) {
            Players[p].ResetMapIndex = -1;
            continue;
        }
        Players[p].ResetMapIndex = mapIndex;
        MoveActorToMap(PartyLead(Players[p]), mapIndex, -1, false, true);
        Players[p].MapIndex = -1;
    }
}

void ReturnParties(int32_t mapIndex, bool noEnterEvent) {
    for (size_t p = 0; p < Players.size(); ++p) {
        if (Players[p].ResetMapIndex != mapIndex) continue;
        Players[p].ResetMapIndex = -1;
        MoveActorToMap(PartyLead(Players[p]), -1, mapIndex, false, noEnterEvent);
        Players[p].MapIndex = mapIndex;
    }
}

void ForgetReferencesInto(int32_t mapIndex) {
    Session().ForgetMessageBoxFaceOn(mapIndex);
    if (MessageBoxReference.MapIndex == mapIndex) MessageBoxReference = {};
    for (int32_t m = 0; m <= Maps.UpperBound(); ++m)
        for (InterfaceField& field : Maps[m].Fields)
            if (field.FocusMap == mapIndex) field.FocusActor = -1;
}

}  // namespace

void ResetMap(int32_t mapIndex, bool noEnterEvent, bool fromEndOfFrame, bool showProgress) {
    Maps[mapIndex].FieldsRefresh = 1;
    Maps[mapIndex].ResetRequest = 0;
    LookupListsChanged();
    // The actors read again may ride other vehicles than the walk knows.
    ForgetLookOutRiders();
    DropScriptStateOf(mapIndex, fromEndOfFrame && GameSettings.LegacyImmediateResetMap != 0);
    ParkParties(mapIndex);
    ForgetReferencesInto(mapIndex);
    // Kept so that a failed read leaves the map as it was; the record is
    // assigned in place, never replaced.
    const GameMap before = Maps[mapIndex];
    try {
        LoadMapFile(before.Name, before.IsInterface, mapIndex, showProgress);
    } catch (...) {
        Maps[mapIndex] = before;
        ReturnParties(mapIndex, true);
        throw;
    }
    Maps[mapIndex].Shown = before.Shown;
    ReturnParties(mapIndex, noEnterEvent);
    UpdateMapSystems(mapIndex, -1, -1, false);
}

void RunMapResetRequest(int32_t mapIndex) {
    if (!Maps.Contains(mapIndex)) return;
    const uint8_t request = Maps[mapIndex].ResetRequest;
    if ((request & ResetWanted) == 0) return;
    ResetMap(mapIndex, (request & ResetWithoutEnterEvent) != 0, true, (request & ResetShowsProgress) != 0);
}

}  // namespace tk
