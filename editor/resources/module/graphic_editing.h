#pragma once

// Editing a Graphic in the designer's own program: the Graphic is written
// to an edit file of its own in the user folder, the program is run on it
// and waited for, and the file is read back through the import. When the
// read-back changed nothing the designer may go back into the program. The
// edit file is removed at the end, whatever happened.

#include "editor/resources/module/resource_action_windows.h"
#include "engine/base/types.h"

#include <calvix/records.h>

#include <QString>

#include <cstdint>
#include <optional>

namespace tk {

using calvix::Graphic;

// What the edit file holds: its extension (".bmp") and its bytes.
struct EditFileContent {
    QString extension;
    Bytes bytes;
};

// The edit file of the Graphic: a picture by its stored type (withAlpha: a
// 32-bit PNG), a model as its .x data, an empty Graphic a new picture of
// the required size (256 x 256 when none is given); none when the Graphic
// cannot be handed over.
std::optional<EditFileContent> EditFileFor(const Graphic& graphic, bool withAlpha, int32_t requiredWidth,
                                           int32_t requiredHeight);

// The whole round trip; true when the Graphic was read back.
bool EditGraphic(ResourceActionWindows& windows, bool withAlpha, Graphic& graphic, int32_t requiredWidth,
                 int32_t requiredHeight, int32_t flags);

}  // namespace tk
