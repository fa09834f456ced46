#pragma once

// The genre templates of the editor's install layout ("Template" under the
// share folder), written by the engine's writers from the demo game's art.
// Two builds give the same bytes.
//
// Every tag folder (Base, General, Action, Pro, Indie, Platformer, Blank)
// has a Copy/ folder of starter files that a new project of a genre with
// that tag is made from, later tags replacing earlier ones; beside Copy/ lie
// the tag's resources (each with its own identifier), which the resource
// updater adds to a project of the genre. Base/Copy/ holds the state file,
// DATA.INI, the fonts 0.qfo and 1.qfo, the start map and every interface an
// older project may lack; the last tag of each genre replaces the state
// file by one of the genre's key.

#include "engine/base/types.h"

#include <QString>

#include <vector>

namespace tk::templates {

struct TemplateFile {
    QString path;  // relative to the template folder, "/"-separated
    Bytes bytes;
};

// The interfaces of Base/Copy/, by name (the file is the name + ".qui").
extern const char* const BaseInterfaces[21];

// Every file of the tree, in a fixed order. The writers work on the
// game-data globals: they are reset before and after, and the playing flag
// is put back. Raises tk::Error when a script does not compile or a record
// cannot be written.
std::vector<TemplateFile> BuildTemplateTree();

// Writes the files under the folder, each through a temporary file renamed
// over the old one, and removes every other file and folder left there by an
// earlier build. Raises tk::Error on any failure.
void WriteTemplateTree(const QString& folder, const std::vector<TemplateFile>& files);

}  // namespace tk::templates
