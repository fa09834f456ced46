#pragma once

// The loading screen's state that the rest of the session reads:
// IsLoadingFrame, set while the loading screen runs one pass of the game's
// own frame, in which sounds may not be loaded yet. It is script state
// (model/script_state.h), since scripts ask it too.

#include "engine/model/script_state.h"

#include <QString>

namespace tk {

// The text of the current loading step and the progress of the loading so
// far, 0 to 1 ("Loading.Task" and "Loading.Progress" to scripts).
extern QString LoadingStatus;
extern double LoadingProgress;

}  // namespace tk
