#pragma once

// The demo's figures and things: the walking hero and the villager (one
// figure in two sets of colours), the door set, the pick-up's icon and the
// sparkle effect.

#include "examples/demo/art_canvas.h"

#include "engine/model/resource_records.h"

#include <cstdint>

namespace tk::demo {

// The colours a figure is drawn in.
struct FigureLook {
    uint32_t skin, hair, shirt, trousers, shoes;
};

// A body sprite set of the figure: the 14 standard poses, walking and idle
// drawn in all eight directions, the others showing the idle frames.
SpriteSet DrawFigure(const FigureLook& look, const UniqueId& id, const QString& name);

DoorSet DrawDoorSet();
// A red crystal filling a square of that side.
Canvas DrawCrystal(int side);
Effect DrawSparkle();

}  // namespace tk::demo
