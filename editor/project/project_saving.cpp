/*
 * Both saves follow one path: the old .BAK is deleted, the current file is copied to it, and only
 * then do the new bytes go over the target through WriteProjectFile. They differ in how they fail.
 * The map save asks the user through the host at a failed backup step and turns a tk::Error into a
 * message and a false result; the state save passes over backup trouble and lets a write error
 * reach its caller. Each prepares the global data it saves before building the bytes.
 */
#include "editor/project/project_saving.h"

#include "engine/base/error.h"
#include "engine/base/globals_group.h"
#include "engine/base/settings.h"
#include "engine/formats/game_state_file.h"
#include "engine/formats/map_file.h"
#include "engine/hooks/host_port.h"
#include "engine/io/byte_stream.h"
#include "engine/io/project_files.h"
#include "engine/load/read_context.h"
#include "engine/model/game_map.h"

#include <QFile>
#include <QFileInfo>

namespace tk {

#define TK_PROJECT_SAVING_GLOBALS(X) X(InstalledProjectFileWriter, )

TK_PROJECT_SAVING_GLOBALS(TK_DEFINE_GLOBAL)

namespace {

void WriteProjectFile(const QString& path, std::span<const uint8_t> bytes) {
    if (InstalledProjectFileWriter)
        InstalledProjectFileWriter(path, bytes);
    else
        SaveFileAtomic(path, bytes);
}

const QString BackupExtension = QStringLiteral(".BAK");
const QString LineBreak = QStringLiteral("\r\n");

QString Failure(const QString& opening, int32_t number, const QString& description) {
    return opening + QString::number(number) + QStringLiteral(" occured:") + LineBreak + description;
}

// The save goes on only when the user says so.
bool ContinueAnyway(const QString& opening, int32_t number, const QString& description) {
    return Host().AskYesNo(Failure(opening, number, description) + LineBreak + LineBreak +
                           QStringLiteral("Continue saving anyway?"));
}

bool Exists(const QString& path) { return QFileInfo(path).isFile(); }
// A backup is in the way whatever it is (a folder of that name cannot be
// deleted as a file).
bool BackupExists(const QString& path) { return QFileInfo::exists(path); }

}  // namespace

void ProjectSavingGlobals::Reset() { TK_PROJECT_SAVING_GLOBALS(TK_RESET_GLOBAL) }

void SetProjectFileWriter(ProjectFileWriter writer) { InstalledProjectFileWriter = std::move(writer); }

bool SaveMapWithBackup(const QString& path) {
    const QString backup = path + BackupExtension;
    if (BackupExists(backup)) {
        QFile old(backup);
        // QFile::copy does not overwrite, so a user who continues past a backup that could not be
        // deleted is asked again at the copy below, and the older backup stays.
        if (!old.remove() &&
            !ContinueAnyway(QStringLiteral("Could not destroy back-up file.  Error "), int32_t(old.error()),
                            old.errorString()))
            return false;
    }
    if (Exists(path)) {
        QFile current(path);
        if (!current.copy(backup) &&
            !ContinueAnyway(QStringLiteral("Could not create back-up file.  Error "), int32_t(current.error()),
                            current.errorString()))
            return false;
    }
    // Preparing and building the map are inside the try as well, so a tk::Error from them ends in
    // the same message as a failed write, before the target is touched.
    try {
        GameMap& map = Maps[0];
        PrepareMapForSave(map, SessionReadContext());
        WriteProjectFile(path, BuildMapFile(map));
    } catch (const Error& error) {
        Host().ShowMessage(Failure(QStringLiteral("Could not save file.  Error "), error.number, error.text),
                           QStringLiteral("Error"), MessageIcon::Error);
        return false;
    }
    return true;
}

void SaveProjectState() {
    const QString path = ProjectFilePath(GameFolder, GameStateFile);
    const QString backup = path + BackupExtension;
    // Backup failures are silent: one that cannot be deleted stays as it was.
    if (BackupExists(backup)) QFile::remove(backup);
    // The second look at the backup matters: if the removal failed, the copy is not tried. A first
    // save has no file to copy and goes straight on.
    if (!BackupExists(backup) && Exists(path)) QFile::copy(path, backup);
    const ReadContext context = SessionReadContext();
    PrepareGameStateForSave(context);
    ByteStream stream;
    WriteGameState(stream, false, context);
    stream.Trim();
    WriteProjectFile(path, stream.buffer);
}

}  // namespace tk
