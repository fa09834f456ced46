#pragma once

// The form of a read as the running program stands: its host, whether a
// play session runs, whether the editor only looks into maps, the game's
// design screen size, and its error report for what a reader warns of.

#include "engine/formats/fields.h"

namespace tk {

ReadContext SessionReadContext();

}  // namespace tk
