#pragma once

// The last passes of DrawMap: the picking image of zones, then over the
// foreground picture the clouds, the rain, the tops (the interfaces actors
// carry, their popup numbers) and the view field's transition and flash.

#include "engine/render/map_drawing.h"

#include <optional>

namespace tk {

// The test-play engine's "AI Collision View" cheat: the collision and path
// grids drawn over its maps between the rain and the tops. No window sets
// it yet; the player and the editor never draw the view.
extern bool CheatAiCollisionView;

// Zones with mouse triggers in their picking colours (PickingMode only).
void DrawPickingZonesPass(const MapView& view);
// "Drawing Clouds", "Drawing Rain", "Drawing Tops" and the view's overlays.
void DrawOverlayPasses(const MapView& view);

// A rain drop's turn: the wind's tilt added to the drop's own angle.
float RainDropAngle(float wind, float dropAngle);
// How much of the view a transition of that mode covers; nothing while it
// shows none (mode 0, a show of no duration). A hide of no duration covers
// the view fully.
std::optional<float> TransitionAmount(int32_t mode, int32_t elapsed, int32_t duration);
// The flash's strength: `count` pulses rising from 0 to 1 and back over
// `duration` ms; nothing without a duration or without pulses.
std::optional<float> FlashAmount(int32_t elapsed, int32_t duration, int32_t count);

}  // namespace tk
