#pragma once

// Moving actors between maps. A moved actor is copied to the end of the
// target map's list and its old record stays behind as a husk, so that no
// other index of the source map shifts while scripts run; the husks are
// compacted at the end of the frame.

#include <cstdint>

namespace tk {

// Prepares an actor to leave its place: it gets out of its vehicle or
// turret (or its riders and gunner get out of it), the zones it stands in
// see it leave, and every reference to it becomes -1.
void DetachActor(int32_t mapIndex, int32_t actorIndex);
// The record becomes a husk: no name, NonExistent, no player.
void RetireActorRecord(int32_t mapIndex, int32_t actorIndex);
// Moves the actor to the target map and returns its index there (the same
// index on its own map). Its driver comes along and is seated again; unless
// asFollower is set, a party on the source map holding it follows, and for
// the local player the target's entering script runs unless noEvent is set.
int32_t MoveActorToMap(int32_t actorIndex, int32_t sourceMap, int32_t targetMap, bool asFollower, bool noEvent);

}  // namespace tk
