#pragma once

// Where the editor keeps its own files: the user folder with the editor
// settings file, and the folder of the designer's projects; and the
// editor's version text.

#include "engine/base/user_folders.h"

#include <QString>

#include <cstdint>

namespace tk {

// The project list's current sub-folder below the projects folder: empty at
// the top level, else a relative path beginning with "/".
extern QString ProjectListFolder;

// The editor's install layout: "../share/tessark" from the program's folder
// (the fonts of the script canvas, "Languages", "Dictionary", "dyk.txt",
// "Template"). Tests point it at a fixture layout; empty puts the default back.
QString EditorShareFolder();
void SetEditorShareFolder(const QString& folder);

// "SETTINGS.INI" in the user folder: the editor's own preferences.
QString EditorSettingsFile();

// The folder the project list shows: the "Project Folder" setting (default
// "My Qel Games" in the documents folder, which is created on every call,
// else the program's folder) followed by the project list's sub-folder.
QString GetProjectsFolder();

// major "." minor "." revision, the last two with at least three digits.
QString VersionText(int32_t major, int32_t minor, int32_t revision);
// The version text of this editor.
QString EditorVersionText();

}  // namespace tk
