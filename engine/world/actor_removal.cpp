/*
 * Settles which marked actors of a map may leave now, clears what hangs on each of them, and
 * compacts the list once at the end. While the loop decides, nothing is moved, so the helpers here
 * compare against the old indices throughout. An actor held back by a waiting script keeps its
 * mark and is judged again on the next call.
 */
#include "engine/world/actor_removal.h"

#include "engine/model/game_map.h"
#include "engine/model/script_state.h"
#include "engine/world/actor_indices.h"
#include "engine/world/game_loop.h"

#include <algorithm>
#include <vector>

namespace tk {

namespace {

// The index alone would not do: a zone, or an actor of another map, can have the same number.
bool OwnedBy(const CallFrame& frame, int32_t mapIndex, int32_t actor) {
    return frame.MapIndex == mapIndex && frame.OwnerKind == int32_t(ScriptOwnerKind::Actor) &&
           frame.OwnerIndex == actor;
}

// A timed change of the actor goes; a team's loses it, and goes once it
// has no member left.
void DropTimedChanges(int32_t mapIndex, int32_t actor) {
    std::erase_if(Lerps, [&](Lerp& lerp) {
        ScriptValue& target = lerp.LerpObject;
        if (target.Container != mapIndex) return false;
        if (IsActorObject(target.ObjectType)) return target.Value.asLong() == actor;
        if (target.ObjectType != ObjectType::Team) return false;
        std::vector<int32_t>& members = target.Value.asLongs();
        // The member is erased while the predicate decides. A team {4, 7} losing 7 stays as {4}; a
        // team that did not hold the actor stays as it is, even an empty one.
        if (std::erase(members, actor) == 0) return false;
        return members.empty();
    });
}

void DropWaitingScripts(int32_t mapIndex, int32_t actor) {
    std::erase_if(CallBacks, [&](const CallBack& callBack) {
        // One owned frame anywhere in the stack drops the whole waiting script; a frame that
        // merely relates to the actor does not.
        return std::any_of(callBack.SavedFrames.begin(), callBack.SavedFrames.end(),
                           [&](const CallFrame& frame) { return OwnedBy(frame, mapIndex, actor); });
    });
}

}  // namespace

bool IsWaitedOn(int32_t mapIndex, int32_t actor) {
    for (const CallBack& callBack : CallBacks)
        for (const CallFrame& frame : callBack.SavedFrames)
            if (OwnedBy(frame, mapIndex, actor) ||
                (frame.MapIndex == mapIndex && frame.Related[RelatedActor] == actor))
                return true;
    return false;
}

void RemoveMarkedActors(int32_t mapIndex) {
    if (mapIndex < 0 || !Maps.Contains(mapIndex)) return;
    LoopStep = 0;
    const std::vector<Actor>& actors = Maps[mapIndex].Actors;
    std::vector<bool> leaving(actors.size(), false);
    bool any = false;
    // From the last down, as one removal after another would go: the
    // waiting scripts a forced removal takes may free an actor below it.
    for (size_t i = actors.size(); i-- > 0;) {
        const int32_t mark = actors[i].RemovalRequest;
        if (mark < 0) continue;
        const auto actor = int32_t(i);
        if (mark != RemovedByScript && IsWaitedOn(mapIndex, actor)) continue;
        DropTimedChanges(mapIndex, actor);
        if (mark == RemovedByScript) DropWaitingScripts(mapIndex, actor);
        leaving[i] = true;
        any = true;
    }
    if (any) CompactActors(mapIndex, leaving);
}

}  // namespace tk
