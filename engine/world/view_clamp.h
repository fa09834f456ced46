#pragma once

// The camera a map-view field takes from its map's view mode, and the view
// kept inside the map: ViewOrigin, the world position of the view's
// top-left corner (x, y) and its top z, for the view drawn last.

#include "engine/base/conversions.h"
#include "engine/model/interface_field.h"
#include "engine/world/editor_views.h"

#include <array>
#include <cstdint>

namespace tk {

extern Vector3 ViewOrigin;
extern std::array<int32_t, 3> ViewOriginRounded;

// The camera kind of a view mode (3 is taken as 0): 0 tilted, 1 from above,
// 2 from the side; the views are told the mode for the field's view.
void SetViewFieldCamera(int32_t interfaceMap, int32_t fieldIndex, int32_t viewMode);
void SetViewFieldCamera(const ViewIdentity& view, InterfaceField& field, int32_t viewMode);

// Sets ViewOrigin for the field's view of the map (width and height -1: the
// screen), following its target while playing, held inside the map unless
// the map's view is unbounded, shaken; then places the audio listener at the
// view's centre facing the camera's angle. The views may place the camera
// themselves, which leaves ViewOrigin as it is.
void ClampViewToMap(const ViewIdentity& view, InterfaceField& field, int32_t mapIndex, int32_t width,
                    int32_t height);

}  // namespace tk
