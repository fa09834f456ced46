#pragma once

// The command libraries of this layer, each registering its commands with
// the global command dispatcher (InitializeGlobalCommands calls them).

namespace tk {

// Exit, Quit, Return and the reference constructors (Actor, Char, Map ...).
void RegisterFlowAndReferenceCommands();
void RegisterMathCommands();
void RegisterColorCommands();
void RegisterCollectionCommands();
void RegisterTextCommands();

}  // namespace tk
