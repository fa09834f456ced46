#pragma once

// The game state's variables, switches, collections and tables as the
// linker binds identifiers to them.

#include "engine/language/script_linking.h"

namespace tk {

// The lists of the running game state, as StartEngine installs them for the
// linker.
const GameVariableLists& GameStateVariableLists();

}  // namespace tk
