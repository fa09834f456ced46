/*
 * Starts the engine with a set of providers and resets the ports at the end. Start first ends a
 * running session, sets the global folders, fills the port table and then checks it; a gap resets
 * the table and is reported by name. OpenProjectFiles builds a new folder source at each call, so
 * it follows GameFolder without holding state.
 */
#include "editor/project/editor_session.h"

#include "editor/project/editor_paths.h"

#include "engine/base/settings.h"
#include "engine/formats/game_state_upgrades.h"
#include "engine/hooks/ports.h"
#include "engine/objects/start_engine.h"

#include <calvix/calvix.h>

namespace tk {

int32_t OpenProjectFiles::LastNumberedFile(const QString& pattern) {
    return FolderFileSource(GameFolder).LastNumberedFile(pattern);
}

QStringList OpenProjectFiles::FilesLike(const QString& pattern) {
    return FolderFileSource(GameFolder).FilesLike(pattern);
}

std::optional<Bytes> OpenProjectFiles::ReadFile(const QString& name, int32_t count) {
    return FolderFileSource(GameFolder).ReadFile(name, count);
}

EditorSession::EditorSession(const QString& projectFolder)
    : projectFolder_(projectFolder),
      graphics_{[](gfx::Device& device) { return calvix::GraphicsInit(&device); },
                [] { calvix::GraphicsTerminate(); }} {}

// The port table may point at this session's members, so it must be reset before they are
// destroyed.
EditorSession::~EditorSession() { End(); }

// The pointers lead into this object and are valid only while it lives.
EditorProviders EditorSession::OwnProviders() {
    EditorProviders providers;
    providers.host = &host_;
    providers.imageOperations = &images_;
    providers.gameFiles = &files_;
    providers.libraryGraphics = &graphics_;
    return providers;
}

std::vector<QString> EditorSession::Start(const EditorProviders& providers) {
    End();
    CurrentHost = HostProgram::Editor;
    GameFolder = projectFolder_;
    // The templates an old project takes missing files from lie in the
    // editor's install layout.
    EditorProgramFolder = EditorShareFolder();
    EnginePorts ports;
    ports.host = providers.host;
    ports.views = providers.views;
    ports.loop = providers.loop;
    ports.gameFiles = providers.gameFiles;
    ports.imageOperations = providers.imageOperations;
    ports.media = providers.media;
    ports.libraryGraphics = providers.libraryGraphics;
    StartEngine(ports);
    // The editor needs every port, not only those a game cannot run without.
    std::vector<QString> missing = MissingPorts();
    if (providers.gameFiles == nullptr) {
        // With "host" missing the new name goes to position 1, otherwise to 0, which keeps the
        // table's order.
        const bool hostMissing = !missing.empty() && missing.front() == QStringLiteral("host");
        missing.insert(missing.begin() + (hostMissing ? 1 : 0), QStringLiteral("game files"));
    }
    if (!missing.empty()) {
        // End() would do nothing here, because running_ is still false.
        PortGlobals::Reset();
        return missing;
    }
    running_ = true;
    return {};
}

void EditorSession::End() {
    if (!running_) return;
    running_ = false;
    PortGlobals::Reset();
}

}  // namespace tk
