/*
 * Fetches whole files for the upgrade of old states, from the game's own source or the editor's
 * folder, and copies templates into the project. The Find form reports a missing file as an empty
 * optional, the Read forms turn that into an error, and the copy gives up silently.
 */
#include "engine/formats/game_state_upgrades.h"

#include "engine/base/error.h"
#include "engine/base/settings.h"
#include "engine/io/game_files.h"
#include "engine/io/project_files.h"

#include <QDir>
#include <QFile>

namespace tk {

namespace {

std::optional<Bytes> ReadWholeFile(const QString& path) {
    if (path.isEmpty()) return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray data = file.readAll();
    // readAll returns what it got even when it stops on an error, so the error state has to be
    // asked for. An empty file passes and gives empty Bytes, not nullopt.
    if (file.error() != QFileDevice::NoError) return std::nullopt;
    return Bytes(data.begin(), data.end());
}

}  // namespace

std::optional<Bytes> FindGameFile(const QString& name) { return GameFiles().ReadFile(name); }

Bytes ReadGameFile(const QString& name) {
    std::optional<Bytes> bytes = FindGameFile(name);
    if (!bytes) Fail(QStringLiteral("File not found: \"%1\" is not among the game's files.").arg(name));
    return std::move(*bytes);
}

Bytes ReadEditorFile(const QString& name) {
    // The path stays empty without an editor folder, because a QDir built from an empty string
    // means the current directory.
    const QString path = EditorProgramFolder.isEmpty() ? QString() : QDir(EditorProgramFolder).filePath(name);
    std::optional<Bytes> bytes = ReadWholeFile(path);
    if (!bytes) Fail(QStringLiteral("File not found: \"%1\" cannot be read beside the editor.").arg(name));
    return std::move(*bytes);
}

void CopyEditorTemplate(const QString& source, const QString& target) {
    if (EditorProgramFolder.isEmpty() || GameFolder.isEmpty() || !IsPlainFileName(target)) return;
    const std::optional<Bytes> bytes = ReadWholeFile(QDir(EditorProgramFolder).filePath(source));
    if (!bytes) return;
    const QString existing = FindProjectFile(GameFolder, target);
    try {
        SaveFileAtomic(existing.isEmpty() ? QDir(GameFolder).filePath(target) : existing, *bytes);
    } catch (const Error&) {
        // A template that cannot be copied leaves the project as it was.
    }
}

}  // namespace tk
