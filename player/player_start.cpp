/*
 * Prepares the process and hands the engine its providers. UsageExit can end the run before
 * anything starts, GameProgram then sets up Qt, and StartPlayerEngine passes the ports from
 * PlayerEnginePorts to StartEngine. The host and media are function-level statics, so every caller
 * shares the same two objects.
 */
#include "player/player_start.h"

#include "engine/base/settings.h"
#include "engine/hooks/ports.h"
#include "engine/io/game_files.h"
#include "engine/io/image_operations.h"
#include "engine/objects/start_engine.h"
#include "engine/render/device_setup.h"
#include "engine/render/direct3d.h"
#include "engine/world/editor_views.h"
#include "player/player_host.h"
#include "player/player_logo.h"
#include "player/sdl_media.h"

#include <calvix/calvix.h>

#include <QStringList>

#include <SDL.h>

#include <cstdio>
#include <string_view>

namespace tk {

namespace {

// Starts at 1 to leave out the program's name: "player", "My", "Game" becomes "My Game".
QString JoinedArguments(int argc, char** argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    return arguments.join(QLatin1Char(' '));
}

}  // namespace

// The members are initialised in their declared order, so the command line is taken before Qt sees
// argv. QApplication keeps a reference to its argument count, which is why qtArgc is a member
// declared ahead of it.
GameProgram::GameProgram(int argc, char** argv)
    : commandLine(JoinedArguments(argc, argv)), qtArgc(argc > 0 ? 1 : 0), application(qtArgc, argv) {
    QApplication::setQuitOnLastWindowClosed(false);
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
}

std::optional<int> UsageExit(int argc, char** argv, const char* program, const char* usage) {
    // An empty first argument has NUL as its first character, so it passes as part of the command
    // line.
    if (argc < 2 || argv[1][0] != '-') return std::nullopt;
    const std::string_view first = argv[1];
    if (first == "-h" || first == "--help") {
        std::fputs(usage, stdout);
        return 0;
    }
    std::fprintf(stderr, "%s: unknown option %s\n%s", program, argv[1], usage);
    return 2;
}

bool StartSdl(QString& error) {
    constexpr uint32_t systems = SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_JOYSTICK;
    // All three must be running for the early return. SDL counts the starts of each subsystem, so
    // repeating them would raise the counts.
    if (SDL_WasInit(systems) == systems) return true;
    if (SDL_InitSubSystem(systems) == 0) return true;
    error = QString::fromUtf8(SDL_GetError());
    return false;
}

PlayerHost& ThePlayerHost() {
    static PlayerHost host;
    return host;
}

SdlMedia& ThePlayerMedia() {
    static SdlMedia media;
    return media;
}

EnginePorts PlayerEnginePorts() {
    // The ports hold plain pointers, so what they point to is static and outlives the returned
    // struct.
    static PackageFileSource package;
    // The player draws no editing aids.
    static NullEditorViews views;
    // The player's readers rebuild no old pictures (ReaderImageOperations
    // answers none for it); should one ask, it is told so rather than
    // passed over.
    static EditorOnlyImageOperations images;
    static const LibraryGraphics library{
        [](gfx::Device& device) { return calvix::GraphicsInit(&device); },
        [] { calvix::GraphicsTerminate(); },
    };
    ThePlayerHost().SetMedia(&ThePlayerMedia());
    EnginePorts ports;
    ports.host = &ThePlayerHost();
    ports.views = &views;
    ports.gameFiles = &package;
    ports.imageOperations = &images;
    ports.media = &ThePlayerMedia().Platform();
    ports.libraryGraphics = &library;
    return ports;
}

std::vector<QString> StartPlayerEngine() {
    // Both globals are set before StartEngine, so that they are in place for whatever it runs.
    CurrentHost = HostProgram::Player;
    LogoPicture = PlayerLogoPicture();
    return StartEngine(PlayerEnginePorts());
}

}  // namespace tk
