#pragma once

// The two global systems of the local player's controlled character: the
// boxes in front of it that an action reaches, with the action icon of what
// lies there, and the held item of a turret it mans. Both do nothing unless
// the local player controls a member of a non-empty party.

#include "engine/model/actor.h"

namespace tk {

// The controlled actor's ActionBox one box length ahead along its facing,
// its ReachBox 32 units further when a low obstacle stands in the way, and,
// with action icons shown, the player's ActionEffect: the icon of the last
// actor in reach that answers an action (its dead icon when it is dead),
// restarted when it changes.
void RunActionRectsSystem();

// A manned turret fires the item of its first area when its gunner holds
// the trigger; a gunner who cannot act (held, dying, dead, gone, or a
// built-in message box open) stops its walking clock instead. Nothing
// while the actor still walks a path.
void RunHeldItemsSystem();

// other lies in the reach of actor's action: it meets actor's ActionBox or
// actor's own shape, or, over a low obstacle, its ReachBox.
bool InActionReach(const Actor& actor, const Actor& other);

}  // namespace tk
