#pragma once

// The end of a map's character pass: the actors marked for removal leave
// its list (declared with the character system's steps). An actor moved to
// another map waits while a waiting script of the map still refers to it;
// one a script deleted goes at once and takes its waiting scripts along.
// The timed changes of a removed actor go with it, and every stored actor
// index of the map is fixed in one pass.

#include "engine/world/character_system.h"

#include <cstdint>

namespace tk {

// Whether a waiting script holds a saved frame on the map that the actor
// owns or relates to.
bool IsWaitedOn(int32_t mapIndex, int32_t actor);

}  // namespace tk
