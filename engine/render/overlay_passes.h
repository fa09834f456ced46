#pragma once

// The last passes of DrawMap: the picking image of zones, then over the
// foreground picture the clouds, the rain, the tops (the interfaces actors
// carry, their popup numbers) and the view field's transition and flash.

#include "engine/render/map_drawing.h"

namespace tk {

// Zones with mouse triggers in their picking colours (PickingMode only).
void DrawPickingZonesPass(const MapView& view);
// "Drawing Clouds", "Drawing Rain", "Drawing Tops" and the view's overlays.
void DrawOverlayPasses(const MapView& view);

}  // namespace tk
