/*
 * Counts the frame number up, skipping 0 when the counter wraps.
 */
#include "engine/world/frame_stamp.h"

namespace tk {

void NextFrameStamp() {
    if (++FrameStamp == 0) FrameStamp = 1;
}

}  // namespace tk
