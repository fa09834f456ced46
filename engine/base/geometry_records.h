#pragma once

// The geometry library's public records (collision shapes and boxes,
// graphics) are the engine's own definitions: every layer names them
// without the library's namespace.

#include <calvix/records.h>

namespace tk {

using calvix::CollisionBox;
using calvix::CollisionRect;
using calvix::CollisionShape;
using calvix::Graphic;
using calvix::ModelTexture;
using calvix::ShapePoint;

}  // namespace tk
