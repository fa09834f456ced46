/*
 * Assembles the engine's table of providers and brings the engine up in a fixed order. StartEngine
 * copies the caller's ports, fills the null entries with its own static providers, installs the
 * table and then the systems, and finally builds the symbols and the two tables that depend on
 * them. What it returns is the overlap of the ports still missing and the names the caller
 * requires, which StartRefusal turns into a message.
 */
#include "engine/objects/start_engine.h"

#include "engine/language/symbol_table.h"
#include "engine/load/map_linker.h"
#include "engine/objects/object_properties.h"
#include "engine/objects/session_commands.h"
#include "engine/render/texture_table.h"
#include "engine/script/game_variable_lists.h"
#include "engine/script/script_provider.h"
#include "engine/session/audio_backend.h"
#include "engine/session/frame_drawing.h"
#include "engine/session/game_loop_provider.h"
#include "engine/session/interface_runtime.h"
#include "engine/session/message_box_system.h"
#include "engine/session/message_log.h"
#include "engine/session/resource_loading.h"
#include "engine/session/session_provider.h"
#include "engine/world/interface_systems.h"
#include "engine/world/text_layout.h"
#include "engine/world/update_systems.h"
#include "engine/world/world_provider.h"

#include <QStringList>

#include <algorithm>

namespace tk {

namespace {

// Both parameters deduce Port, so a provider of a derived class has to be cast to its port type at
// the call. An entry the caller has set is left alone.
template <class Port>
void Fill(Port*& entry, Port* own) {
    if (entry == nullptr) entry = own;
}

}  // namespace

// The names are compared as text with those from MissingPorts, so the spelling must match exactly.
const std::vector<QString>& RequiredPorts() {
    static const std::vector<QString> names = {
        QStringLiteral("host"),           QStringLiteral("editor views"), QStringLiteral("music channels"),
        QStringLiteral("game variable lists"), QStringLiteral("map linker"), QStringLiteral("script"),
        QStringLiteral("session"),        QStringLiteral("script library"), QStringLiteral("game loop"),
        QStringLiteral("render"),         QStringLiteral("shell"),
    };
    return names;
}

std::vector<QString> StartEngine(const EnginePorts& given, const std::vector<QString>& required) {
    // Static, because the installed table keeps pointers to these objects after the function
    // returns; a second call reuses the same ones.
    static ScriptProvider script;
    static SessionProvider session;
    static LoadMapLinker linker;
    static ObjectLibrary library;
    static WorldProvider world;
    static GameLoopProvider loop;
    static SessionResourceReleaser releaser;
    static FontTextLayout textLayout;
    static InterfaceShell interfaceShell;
    // The host and the editor views get no fallback below, so they stay null unless the caller
    // gives them.
    EnginePorts ports = given;
    Fill(ports.script, static_cast<ScriptPort*>(&script));
    Fill(ports.session, static_cast<SessionPort*>(&session));
    Fill(ports.mapLinker, static_cast<MapLinker*>(&linker));
    Fill(ports.musicChannels, &DeviceMusicChannels());
    Fill(ports.variableLists, &GameStateVariableLists());
    Fill(ports.library, static_cast<ScriptLibrary*>(&library));
    Fill(ports.world, static_cast<WorldPort*>(&world));
    Fill(ports.loop, static_cast<LoopPort*>(&loop));
    Fill(ports.releaser, static_cast<ResourceReleaser*>(&releaser));
    Fill(ports.render, static_cast<RenderPort*>(&textLayout));
    Fill(ports.shell, static_cast<ShellPort*>(&interfaceShell));
    InstallPorts(ports);
    InstallWorldSystems();
    InstallInputAndInterfaceSystems();
    InstallSystem(SystemSlot::MessageBox, [](int32_t) { RunMessageBoxSystem(); });
    InstallMessageLogSink();
    InstallFrameDrawing();
    // Both tables are looked up by symbol, so the symbols come first.
    InitializeSymbols();
    InitializeCommandLibraries();
    InitializeObjectProperties();
    std::vector<QString> missing;
    // A missing port that the caller did not require is dropped here and does not stop the start.
    for (const QString& name : MissingPorts())
        if (std::find(required.begin(), required.end(), name) != required.end()) missing.push_back(name);
    return missing;
}

QString StartRefusal(const std::vector<QString>& missing) {
    QStringList names(missing.begin(), missing.end());
    return QStringLiteral("The engine cannot start: no provider for %1.").arg(names.join(QStringLiteral(", ")));
}

}  // namespace tk
