#pragma once

// The editor's engine: started through StartEngine as the editor, with the
// editor's host, FreeImage's image operations and the open project's
// loose files, and put back when the session ends so that another session
// can start in the same process. One session runs at a time.

#include "editor/imaging/freeimage_image_operations.h"
#include "editor/project/editor_host.h"
#include "engine/io/game_files.h"
#include "engine/render/device_setup.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace tk {

class EditorViews;
class LoopPort;
struct MediaPlatform;

// What the editor hands to StartEngine besides what the engine provides
// itself; a null entry is a provider left out.
struct EditorProviders {
    HostPort* host = nullptr;
    ImageOperations* imageOperations = nullptr;
    // The editor reads the open project's loose files and never a loaded
    // data package: required, though the engine has a default.
    GameFileSource* gameFiles = nullptr;
    // The editor's views give these; the core has no windows of its own.
    EditorViews* views = nullptr;
    // Null: the engine's own loop provider.
    LoopPort* loop = nullptr;
    const MediaPlatform* media = nullptr;
    const LibraryGraphics* libraryGraphics = nullptr;
};

// The loose files of the project open in the editor: the folder is
// GameFolder at each call, so that a project opened after the start is read
// from its own folder.
class OpenProjectFiles final : public GameFileSource {
public:
    int32_t LastNumberedFile(const QString& pattern) override;
    QStringList FilesLike(const QString& pattern) override;
    std::optional<Bytes> ReadFile(const QString& name, int32_t count = WholeFile) override;
};

class EditorSession {
public:
    explicit EditorSession(const QString& projectFolder);
    // Ends the session when it is running.
    ~EditorSession();
    EditorSession(const EditorSession&) = delete;
    EditorSession& operator=(const EditorSession&) = delete;

    const QString& ProjectFolder() const { return projectFolder_; }
    EditorHost& OwnHost() { return host_; }

    // The session's own: its host, FreeImage, the files of the open
    // project and the library's graphics start and end. No views and no
    // media platform.
    EditorProviders OwnProviders();

    // CurrentHost the editor and GameFolder the project folder, then
    // StartEngine with the providers (a running session is ended first). Answers what the start lacks, in the
    // table's order ("game files" after "host"): empty when the session
    // runs; otherwise the editor refuses to start (StartRefusal gives its
    // message) and the port table is put back.
    std::vector<QString> Start(const EditorProviders& providers);
    bool Running() const { return running_; }
    // Every port back at its null form; nothing when the session is not
    // running.
    void End();

private:
    QString projectFolder_;
    EditorHost host_;
    FreeImageImageOperations images_;
    OpenProjectFiles files_;
    LibraryGraphics graphics_;
    bool running_ = false;
};

}  // namespace tk
