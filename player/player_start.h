#pragma once

// The player's start-up: SDL started once for the run, and the engine
// started with the player's providers.

#include "engine/hooks/ports.h"

#include <QApplication>
#include <QString>

#include <optional>
#include <vector>

namespace tk {

class PlayerHost;
class SdlMedia;

// What the game programs' main makes first. The arguments are a path or a
// command line split at its blanks: they are joined again with single
// blanks, and Qt is given none of them, so that a token such as "-reverse"
// or "-style" stays part of it. The application keeps running while no
// window is visible (the menu is hidden while a session runs), and SDL does
// not turn a termination signal into its quit event, which the menu, pumping
// no SDL events between sessions, would never see.
struct GameProgram {
    GameProgram(int argc, char** argv);

    QString commandLine;
    int qtArgc;
    QApplication application;
};

// What a game program does with its arguments before anything starts: "-h"
// or "--help" as the first argument prints the usage to standard output
// (answer 0); any other first argument beginning with "-" is an option the
// program does not have, so the usage goes to standard error (answer 2).
// Otherwise std::nullopt: the program goes on. A "-" later on is part of
// the path or command line.
std::optional<int> UsageExit(int argc, char** argv, const char* program, const char* usage);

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
