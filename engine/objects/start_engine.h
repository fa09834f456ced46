#pragma once

// The one composition root of the engine: the player, the test-play engine,
// the editor and the tests hand their providers to StartEngine, which fills
// the ports the engine provides itself and installs the whole table.

#include "engine/hooks/ports.h"

#include <QString>

#include <vector>

namespace tk {

// The ports a program cannot start without: the host and its views, and
// every port whose provider the engine has.
const std::vector<QString>& RequiredPorts();

// Installs the given ports, each null entry that the engine provides itself
// (the script runner, the session, the map linker, the game state's variable
// lists, the audio back-end's music channels, the script library of global
// commands and object properties, the text layout from the font records, the
// player shell of the interface run time) taking the engine's own.
// Answers the required ports still at their null form; a program refuses to
// start while it names one.
std::vector<QString> StartEngine(const EnginePorts& given, const std::vector<QString>& required = RequiredPorts());

// What a program says when it refuses to start: "The engine cannot start: no
// provider for " and the names joined by ", ", then ".".
QString StartRefusal(const std::vector<QString>& missing);

}  // namespace tk
