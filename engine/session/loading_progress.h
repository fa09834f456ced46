#pragma once

// The loading screen's state that the rest of the session reads:
// IsLoadingFrame, set while the loading screen runs one pass of the game's
// own frame, in which sounds may not be loaded yet. It is kept with the
// script state, which resets it.

#include "engine/model/script_state.h"
