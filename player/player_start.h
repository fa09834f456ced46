#pragma once

// The player's start-up: SDL started once for the run, and the engine
// started with the player's providers.

#include "engine/hooks/ports.h"

#include <QString>

#include <vector>

namespace tk {

class PlayerHost;
class SdlMedia;

// SDL's video, events and joystick, started once and kept across sessions;
// false with SDL's reason when they cannot start.
bool StartSdl(QString& error);

// The player as the host program, and StartEngine with its providers: the
// host port, the media platform over SDL, the library's graphics on the
// session's device, the data package as the game files, and the logo. The
// required ports still missing: empty when the engine started; the program
// refuses to start otherwise (StartRefusal).
std::vector<QString> StartPlayerEngine();

// The providers StartPlayerEngine hands to StartEngine (the host told of its
// media first); the test-play engine takes them with its own host and game
// files.
EnginePorts PlayerEnginePorts();

// The providers StartPlayerEngine installs; they live for the whole run.
PlayerHost& ThePlayerHost();
SdlMedia& ThePlayerMedia();

}  // namespace tk
