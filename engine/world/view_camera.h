#pragma once

// The camera of a map-view field (an InterfaceField of kind CameraView):
// the map it shows and the point it looks at, with its pan applied. The
// camera's timers are the field's own (PanTime and PanDuration, ShakeTime
// and ShakePeriod, FadeTime and FadeDuration, FlashTime and FlashPeriod),
// which the field system advances.

#include "engine/model/interface_field.h"

#include <cstdint>

namespace tk {

// PanToX and PanToY both this value: the pan goes back to the followed target.
inline constexpr int32_t PanToFollowedTarget = -2147483647;

// The map the field shows: FocusMap when 0 or more, else the current map of
// its followed player; -1 none.
int32_t GetViewFieldMap(const InterfaceField& field);

// The point the field looks at, pan applied; nothing written when it shows
// no map, and z not written when it follows no actor. A pan back to the
// followed target that has reached its end is over (Panning cleared).
void GetViewTarget(InterfaceField& field, float& x, float& y, float& z);

}  // namespace tk
