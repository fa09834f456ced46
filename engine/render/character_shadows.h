#pragma once

// What belongs to a drawn actor besides its sprites: the shadow each sprite
// part casts on the ground, and the effects the actor carries (attached and
// appearance effects, with their ground copies). Both are drawn right after
// the actor's parts, in its light and the view's layer tint.

#include "engine/render/characters_pass.h"

namespace tk {

// The part's shadow on the ground at height 0, shrinking as the actor rises;
// through the stencil, so that no pixel takes two shadows in a frame. Only
// with the game's object shadows on, never while picking, and not for a
// dead actor lying without a death pose.
void DrawPartShadow(ActorDrawing& drawing, const PartSprite& part);

// The actor's attached effects, then its appearance effects, each followed
// by its ground copy when it asks for one.
void DrawActorEffects(const ActorDrawing& drawing);

}  // namespace tk
