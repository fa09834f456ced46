#pragma once

// The loading screen's state that the rest of the session reads.

namespace tk {

// Set while the loading screen runs one pass of the game's own frame, in
// which sounds may not be loaded yet.
extern bool IsLoadingFrame;

}  // namespace tk
