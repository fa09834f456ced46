#pragma once

// Which maps the map views show, worked out again whenever that may have
// changed: a map coming into view is prepared, its views get its camera and
// its speakers start; one leaving every view falls silent; every shown map's
// weather is made anew and the music follows the shown maps.

#include <cstdint>

namespace tk {

// layout: how the message boxes are laid out again (-1 texts and layout,
// 0 the layout only); the boxes' re-layout is the session's.
void RefreshActiveMaps(int32_t layout);

}  // namespace tk
