#pragma once

// How the runner and the executor agree on the levels of a waiting script
// being resumed: the saved frames are re-entered one call level at a time,
// counted from the frame on which the resume began.

#include "engine/model/script_state.h"

#include <cstdint>

namespace tk {

// A resume is under way and its saved frames reach above the level of the
// frame at this index of the call stack: that frame's waiting token is not
// evaluated, the next saved level is re-entered instead.
bool ResumeReachesAbove(int32_t frameIndex);

// The saved frame of the level above that frame (ResumeReachesAbove true).
const CallFrame& SavedFrameAbove(int32_t frameIndex);

}  // namespace tk
