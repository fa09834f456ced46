#pragma once

// What is fixed to a character's sprites: the graphic of an equipped item
// held at an attachment point of the body's frame (a picture of four
// orientations, or a model), the overlay graphic of a sprite set (turning,
// spinning or facing with the actor), and the clothing an item puts on a
// body.

#include "engine/model/resource_records.h"
#include "engine/render/characters_pass.h"

#include <cstdint>

namespace tk {

// The sprite the item puts on the part of a body of that sprite set; -1
// none.
int32_t ClothingSprite(const Item& item, int32_t bodySprite, int32_t part);

// The item of the equipment area, when the point it is held at lies on the
// depth of part `part` (-1: before the body). A dead actor drops it once
// its death animation is over.
void DrawHeldItem(ActorDrawing& drawing, int32_t area, int32_t part);

// The overlay of the source's sprite set at the overlay point of its
// frame, in the part's unaffected colour and glow. A spinning overlay
// speeds up while the actor has a driver (or always spins) and slows down
// otherwise, every time it is drawn by a drawing that moves the frame on.
void DrawSpriteOverlay(ActorDrawing& drawing, const PartSprite& source);

}  // namespace tk
