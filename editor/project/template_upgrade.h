#pragma once

// The template folder beside the editor, and what an older project gains
// from it while its state file is read.

#include <QString>

#include <cstdint>

namespace tk {

// EditorShareFolder() + "/Template".
QString TemplateFolder();

// Copies what came with each later version into GameFolder; sets
// StateNeedsSaving for the rows that ask it.
void UpgradeProjectFromTemplate(int32_t version);

}  // namespace tk
