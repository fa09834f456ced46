#pragma once

// What the position and path tables of actors share: the facing of a
// direction code and its name as scripts read it.

#include <QString>

#include <cstdint>

namespace tk {

// Direction d (0 west, clockwise) as an angle: west -pi, north -pi/2.
float DirectionAngle(int32_t direction);
// "Left", "LeftUp", ... "LeftDown" for 0 to 7; "" for anything else.
QString DirectionName(int32_t direction);

}  // namespace tk
