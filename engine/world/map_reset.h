#pragma once

// Reading a map again to reset it to its stored state: its waiting scripts
// and timed changes go, the parties on it wait on the global map while it
// is read and come back after.

#include <cstdint>

namespace tk {

// Resets the map in its own slot of Maps. noEnterEvent: the returning
// parties arrive without its entering script; fromEndOfFrame: the end of
// the frame asked for it (LegacyImmediateResetMap then keeps the newest
// waiting script); showProgress: the preparation texts show. When the read fails, the
// map is left as it was before the read, the parties are back on it and the
// error is raised again.
void ResetMap(int32_t mapIndex, bool noEnterEvent, bool fromEndOfFrame, bool showProgress);

// ResetRequest bits: 1 a reset at the end of the frame, 2 the parties come
// back without the entering script, 4 the preparation texts show.
inline constexpr uint8_t ResetWanted = 1, ResetWithoutEnterEvent = 2, ResetShowsProgress = 4;

// The end of the frame's step: the reset the map's ResetRequest asks for.
void RunMapResetRequest(int32_t mapIndex);

}  // namespace tk
