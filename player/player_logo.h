#pragma once

// The player's own 512 x 256 logo, which the loading screen shows: PNG bytes
// drawn at build time by the program under player/logo/.

#include "engine/base/types.h"

namespace tk {

Bytes PlayerLogoPicture();

}  // namespace tk
