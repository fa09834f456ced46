#pragma once

// The command libraries of this layer, each registering its commands with
// the global command dispatcher (InitializeGlobalCommands calls them).

#include <cstdint>

namespace tk {

// Structure.CallByName adds a name that names nothing yet to the symbol
// table, which never shrinks, only while the table holds fewer names than
// this: a script that builds names in a loop cannot grow it without end.
inline constexpr int32_t MaxSymbolsForInventedNames = 1 << 18;

// Exit, Quit, Return and the reference constructors (Actor, Char, Map ...).
void RegisterFlowAndReferenceCommands();
void RegisterMathCommands();
void RegisterColorCommands();
void RegisterCollectionCommands();
void RegisterTextCommands();

}  // namespace tk
