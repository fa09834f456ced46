/*
 * Keeps stored actor indices right when actors leave a map's list. WalkActorReferences hands each
 * stored index it visits to a fix function. FixActorIndices uses it for one removed actor, with or
 * without closing the gap; CompactActors uses it for many at once, then renumbers the buckets and
 * closes the gaps in the list itself. ShiftActorIndexInValue treats a single script value by the
 * same rule.
 */
#include "engine/world/actor_indices.h"

#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/script_state.h"

#include <algorithm>

namespace tk {

// With 3 removed and shift set, 3 becomes -1, 5 becomes 4 and 2 stays; without shift 5 stays too.
// An index of -1 is left alone for any removed index from 0 up.
void ShiftActorIndex(int32_t& index, int32_t removed, bool shift) {
    if (index == removed) index = -1;
    else if (shift && index > removed) --index;
}

bool IsActorObject(ObjectType type) {
    switch (type) {
        case ObjectType::Actor:
        case ObjectType::Character:
        case ObjectType::Vehicle:
        case ObjectType::Turret:
        case ObjectType::DynamicObject: return true;
        default: return false;
    }
}

namespace {

// Fixes the actor indices a value holds when it refers to the map.
template <typename Fix>
void FixValue(ScriptValue& value, int32_t mapIndex, Fix& fix) {
    // The same index on another map means another actor, so only values that name this map are
    // touched.
    if (value.Container != mapIndex) return;
    if (IsActorObject(value.ObjectType)) {
        int32_t index = value.Value.asLong();
        fix(index);
        value.Value.setLong(index);
    } else if (value.ObjectType == ObjectType::Team && value.Value.isArray()) {
        for (int32_t& index : value.Value.asLongs()) fix(index);
    }
}

// Every stored reference to an actor of the map, handed to fix. The lists
// outside the map are fixed only when shifting: a plain removal is followed
// by the move that retargets them. Without shift, the leader of an actor of
// the same player as the one removed (leaderPlayer) is left for the move.
template <typename Fix>
void WalkActorReferences(int32_t mapIndex, bool shift, int32_t leaderPlayer, Fix&& fix) {
    // Each field must be handed to fix only once: with actor 1 removed from three, index 2 becomes
    // 1, and a second visit would turn that into -1.
    if (shift) {
        for (Lerp& lerp : Lerps) {
            FixValue(lerp.LerpObject, mapIndex, fix);
            for (ScriptValue& argument : lerp.LerpArguments) FixValue(argument, mapIndex, fix);
        }
        for (Player& player : Players) {
            if (player.MapIndex != mapIndex) continue;
            for (PartyMemberRecord& member : player.Party) fix(member.ActorIndex);
        }
        for (int32_t m = 0; m <= Maps.UpperBound(); ++m) {
            if (!Maps[m].IsInterface) continue;
            for (InterfaceField& field : Maps[m].Fields)
                if (field.FocusMap == mapIndex) fix(field.FocusActor);
        }
    }
    for (size_t c = CallBacks.size(); c-- > 0;) {
        CallBack& callBack = CallBacks[c];
        if (callBack.WaitMap == mapIndex) fix(callBack.WaitActor);
        for (CallFrame& frame : callBack.SavedFrames) {
            if (frame.MapIndex != mapIndex) continue;
            fix(frame.ThisActor);
            fix(frame.Related[RelatedActor]);
            if (shift && frame.OwnerKind == int32_t(ScriptOwnerKind::Actor)) fix(frame.OwnerIndex);
        }
    }
    GameMap& map = Maps[mapIndex];
    for (Actor& actor : map.Actors) {
        fix(actor.AIFocusActor);
        fix(actor.StepPartner);
        fix(actor.Child);
        fix(actor.LastTouchedActor);
        fix(actor.InVehicle);
        fix(actor.InTurret);
        if (shift || actor.PlayerIndex < 0 || actor.PlayerIndex != leaderPlayer) fix(actor.FollowActor);
    }
    for (Door& door : map.Doors) fix(door.OpenedBy);
    for (Bullet& bullet : map.Bullets) fix(bullet.Owner);
    if (MessageBoxReference.MapIndex == mapIndex && MessageBoxReference.Kind == MessageBoxActorKind)
        fix(MessageBoxReference.Index);
}

}  // namespace

void ShiftActorIndexInValue(ScriptValue& value, int32_t mapIndex, int32_t removed, bool shift) {
    auto fix = [&](int32_t& index) { ShiftActorIndex(index, removed, shift); };
    FixValue(value, mapIndex, fix);
}

void FixActorIndices(int32_t mapIndex, int32_t removed, bool shift) {
    // The removed actor must still be in its place in the list, as its PlayerIndex is read here.
    // For an index outside the list the player is -1, and then no actor's leader is held back.
    const std::vector<Actor>& actors = Maps[mapIndex].Actors;
    const int32_t player =
        removed >= 0 && size_t(removed) < actors.size() ? actors[size_t(removed)].PlayerIndex : -1;
    WalkActorReferences(mapIndex, shift, player,
                        [removed, shift](int32_t& index) { ShiftActorIndex(index, removed, shift); });
}

void CompactActors(int32_t mapIndex, const std::vector<bool>& leaving) {
    LookupListsChanged();
    std::vector<Actor>& actors = Maps[mapIndex].Actors;
    // Each old index's new one, -1 for the removed.
    std::vector<int32_t> moved(actors.size(), -1);
    int32_t kept = 0;
    // Actors past the end of `leaving` stay. With four actors and `leaving` {false, true}, moved
    // becomes {0, -1, 1, 2} and kept 3.
    for (size_t i = 0; i < actors.size(); ++i)
        if (i >= leaving.size() || !leaving[i]) moved[i] = kept++;
    if (size_t(kept) == actors.size()) return;
    // The references are changed while the list still has its old order. Indices that are -1 or
    // outside the list are left as they are.
    WalkActorReferences(mapIndex, true, -1, [&moved](int32_t& index) {
        if (index >= 0 && size_t(index) < moved.size()) index = moved[size_t(index)];
    });
    // The buckets list actors by index too: renumbered in place, in their
    // order, the removed dropped.
    for (MapBucket& bucket : Maps[mapIndex].BucketGrid.Buckets) {
        BucketIndexList& list = bucket.Actors;
        int32_t last = -1;
        // Count is the position of the last entry, not the number of entries, hence the <= here
        // and -1 for an empty list.
        for (int32_t k = 0; k <= list.Count && size_t(k) < list.Entries.size(); ++k) {
            const int32_t i = list.Entries[size_t(k)];
            const int32_t to = i >= 0 && size_t(i) < moved.size() ? moved[size_t(i)] : -1;
            // last never runs ahead of k, so no unread entry is overwritten. With moved {0, -1, 1,
            // 2}, entries 0, 1, 3 become 0, 2 and Count becomes 1.
            if (to >= 0) list.Entries[size_t(++last)] = to;
        }
        list.Count = last;
    }
    size_t next = 0;
    for (size_t i = 0; i < actors.size(); ++i)
        if (moved[i] >= 0) {
            // next is never greater than i, so an actor only lands on a place whose own actor has
            // been dropped or moved on, and the order is kept. The test spares an actor already in
            // place a move onto itself.
            if (next != i) actors[next] = std::move(actors[i]);
            ++next;
        }
    actors.resize(next);
}

}  // namespace tk
