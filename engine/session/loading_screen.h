#pragma once

// The loading screen: each loading step's status text goes to the run log
// and becomes LoadingStatus, its step adds to LoadingProgress, and the
// screen shows one frame of the game's loading interface or the plain
// screen (black, the logo, the status text at the bottom left). The screen
// is shown at most once a frame (1/30 s); a step that falls within the frame
// of the last one shown is owed to the next.

#include <QString>

namespace tk {

// text empty: no new status; step 0: the progress does not move.
void ShowLoadingProgress(const QString& text, double step);

// The end of a load: shows the screen once more when a step since it was
// last shown was not, so that the last step's text is seen.
void FinishLoadingProgress();

// The start of a session's loading: no status text, no progress, and the
// first step shown at once.
void ResetLoadingProgress();

}  // namespace tk
