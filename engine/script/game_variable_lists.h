#pragma once

// The game state's variables, switches, collections and tables as the
// linker binds identifiers to them.

namespace tk {

// Installs the lists of the running game state for the linker.
void InstallGameStateVariableLists();

}  // namespace tk
