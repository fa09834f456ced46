#pragma once

// Project files by name. Projects come from a case-insensitive file system,
// so a name is found in its folder whatever its letter case; a name that
// comes from outside (a script, a package, a file) never leaves the folder.
// User files are saved through a temporary file renamed over the old one.

#include "engine/io/atomic_file.h"

#include <QString>

#include <cstdint>
#include <span>

namespace tk {

// True for a bare file name: not empty, not "." or "..", and without "/",
// "\" or NUL, so it cannot name anything outside the folder it is used in.
bool IsPlainFileName(const QString& name);

// The path of the file in the folder whose name equals the given one
// regardless of case (an exact match first); empty when there is none or the
// name is not a plain file name. Folders are not matched.
QString FindProjectFile(const QString& folder, const QString& name);

// The path to write the named file to: the existing file of that name in any
// case, else the folder followed by the name. Raises for a name that is not
// a plain file name.
QString ProjectFilePath(const QString& folder, const QString& name);

// Writes the bytes to a temporary file beside the path and renames it over
// the path (see AtomicFile); on any failure the old file is untouched and
// tk::Error is raised with the system's reason.
void SaveFileAtomic(const QString& path, std::span<const uint8_t> bytes, AtomicLinks links = AtomicLinks::Follow);

}  // namespace tk
