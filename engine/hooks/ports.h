#pragma once

// The one table of the engine's ports: what a lower layer asks of a higher
// one or of the program, each port declared in the lowest layer that calls it
// and implemented by its provider. A null entry is the port's null form.
// Only InstallPorts writes the table: StartEngine, the composition root in the
// top engine layer, calls it for the programs; tests call either with their
// fakes.

#include <QString>

#include <vector>

namespace tk {

class HostPort;           // hooks/: the program
class EditorViews;        // world/: the program's map views
class GameFileSource;     // io/: the program (the data package or a folder)
class ImageOperations;    // io/: the editor
class MusicChannels;      // model/: the session's audio back-end
class GameVariableLists;  // language/: the script layer
class MapLinker;          // load/: the load layer
class ScriptPort;         // load/: the script layer
class WorldPort;          // load/: the world layer
class RenderPort;         // formats/: the render layer
class SessionPort;        // load/: the session layer
class ResourceReleaser;   // load/: the render layer and the audio back-end
class EventAliases;       // formats/: the editor's object model
class ScriptLibrary;      // script/: the objects layer
struct MediaPlatform;     // render/: the program's windowing
struct LibraryGraphics;   // render/: the program's start and end of the library's graphics
class LoopPort;           // world/: the renderer, the audio back-end and the session
class ShellPort;          // world/: the session's player shell

struct EnginePorts {
    HostPort* host = nullptr;
    EditorViews* views = nullptr;
    // Null: the data package when one is loaded, the files of GameFolder
    // otherwise (a working default, not a null form).
    GameFileSource* gameFiles = nullptr;
    ImageOperations* imageOperations = nullptr;
    MusicChannels* musicChannels = nullptr;
    const GameVariableLists* variableLists = nullptr;
    MapLinker* mapLinker = nullptr;
    ScriptPort* script = nullptr;
    WorldPort* world = nullptr;
    RenderPort* render = nullptr;
    SessionPort* session = nullptr;
    ResourceReleaser* releaser = nullptr;
    // Null: every event under its own name (the engine's programs).
    const EventAliases* eventAliases = nullptr;
    ScriptLibrary* library = nullptr;
    const MediaPlatform* media = nullptr;
    const LibraryGraphics* libraryGraphics = nullptr;
    LoopPort* loop = nullptr;
    ShellPort* shell = nullptr;
};

namespace detail {
extern EnginePorts installedPorts;
}  // namespace detail

// The ports in force (inline: the executor asks for the library per command).
inline const EnginePorts& InstalledPorts() { return detail::installedPorts; }
// Puts this table in force, entry by entry; a null entry restores that port's
// null form. The caller keeps every object alive while it is installed.
void InstallPorts(const EnginePorts& ports);

// The names of the ports still at their null form, in the table's order
// ("host", "editor views", "image operations", "music channels",
// "game variable lists", "map linker", "script", "world", "render",
// "session", "resource releaser", "script library", "media platform",
// "library graphics", "game loop", "shell").
std::vector<QString> MissingPorts();

// The table as the program starts: every port at its null form. The other
// groups' ResetAll leave the ports alone: a fixture installs its fakes and
// puts the table back with InstallPorts({}) or this.
struct PortGlobals {
    static void Reset();
    static void ResetAll();
};

}  // namespace tk
