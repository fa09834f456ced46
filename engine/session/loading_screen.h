#pragma once

// The loading screen: each loading step's status text goes to the run log
// and becomes LoadingStatus, its step adds to LoadingProgress, and the
// screen shows one frame of the game's loading interface or the plain
// screen (black, the logo, the status text at the bottom left).

#include <QString>

namespace tk {

// text empty: no new status; step 0: the progress does not move.
void ShowLoadingProgress(const QString& text, double step);

// The start of a session's loading: no status text, no progress.
void ResetLoadingProgress();

}  // namespace tk
