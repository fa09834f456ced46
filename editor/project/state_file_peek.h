#pragma once

// The version a project's state file begins with, read before the state
// itself decides what the load does.

#include <cstdint>
#include <span>

namespace tk {

// The first Long of the bytes; raises tk::Error when they are fewer than
// four (an empty or cut state file).
int32_t PeekStateVersion(std::span<const uint8_t> bytes);

}  // namespace tk
