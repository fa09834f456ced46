#pragma once

// The library's process-wide state: the settings of MathInit and the path
// search's work arrays.

#include "paths/path_work.h"

#include <cstdint>

namespace calvix::detail {

struct LibraryState {
    int32_t cellSize = 32;   // units per grid cell; a positive divisor of 32
    int32_t cellShift = 5;   // log2(cellSize)
    int32_t heightLimit = 256;
    PathWork path;
};

LibraryState& State();

}  // namespace calvix::detail
