#pragma once

// The two project files the editor rewrites in place, each keeping its
// previous content beside it as "<name>.BAK" (one generation). The new
// content goes to a temporary file renamed over the target, so a failure at
// any point leaves the old file or the new one.

#include <QString>

#include <cstdint>
#include <functional>
#include <span>

namespace tk {

// Writes the map or interface being edited (Maps entry 0) to the path. The
// backup questions and the failure message go through the host. False when
// the user declined at a backup question or the write failed.
bool SaveMapWithBackup(const QString& path);

// Writes the game state of the open project to GameFolder's INTRO.qst.
// Backup failures are silent; a failure to write raises tk::Error.
void SaveProjectState();

// How both saves put the new bytes in place (SaveFileAtomic unless set);
// raises tk::Error on failure. Tests install one that fails; an empty one
// puts SaveFileAtomic back.
using ProjectFileWriter = std::function<void(const QString& path, std::span<const uint8_t> bytes)>;
void SetProjectFileWriter(ProjectFileWriter writer);
// Written only by SetProjectFileWriter (declared here for the group's list).
extern ProjectFileWriter InstalledProjectFileWriter;

struct ProjectSavingGlobals {
    static void Reset();
};

}  // namespace tk
