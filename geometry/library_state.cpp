#include "library_state.h"

#include <calvix/calvix.h>

#include <bit>

namespace calvix {

namespace detail {

LibraryState& State() {
    static LibraryState state;
    return state;
}

}  // namespace detail

void MathInit(int32_t cellSize, int32_t heightLimit) {
    detail::LibraryState& state = detail::State();
    state.heightLimit = heightLimit;
    // The grid extents use the quotient 32 / cellSize, so only the divisors of 32 work.
    if (cellSize <= 0 || 32 % cellSize != 0) return;
    state.cellSize = cellSize;
    state.cellShift = std::countr_zero(static_cast<uint32_t>(cellSize));
}

}  // namespace calvix
