#pragma once

// A map is made ready the first time it is shown or touched: its auto-tiles
// and heights, its tile collision, its actors' collision and its light.

#include <cstdint>

namespace tk {

// Nothing for an index below 0, an interface or a map already prepared.
// With showProgress the loading screen names the steps; while playing the
// audio library keeps its own update thread meanwhile, so that music goes
// on. Whatever a step raises, the thread is taken back and the scripts'
// loop guard counts from the end of the preparation.
void PrepareMap(int32_t mapIndex, bool showProgress);

}  // namespace tk
