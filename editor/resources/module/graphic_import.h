#pragma once

// Turning a source into the stored form of a Graphic: a picture or 3-D
// model file (chosen in the Replace dialog, or the file an outside editor
// has just saved) or a pasted bitmap. The size rules of the calling box are
// checked first; the caller's Graphic is replaced whole only when every
// check and conversion has passed, and is otherwise left untouched.

#include "editor/imaging/bitmap.h"
#include "editor/resources/module/resource_action_windows.h"
#include "engine/base/types.h"

#include <calvix/records.h>

#include <QString>

#include <cstdint>
#include <optional>

namespace tk {

using calvix::Graphic;

// The Replace dialog's filters; the model filter is offered where the
// box takes models (flag 4) and the option "Model Import" is on.
inline const QString ImageImportFilter =
    QStringLiteral("Image (*.bmp;*.png;*.jpg;*.gif;*.tif;*.tga)|*.bmp;*.png;*.jpg;*.gif;*.tif;*.tga");
inline const QString ModelImportPattern = QStringLiteral("*.fbx;*.dxf;*.3ds;*.obj;*.dae;*.x");
inline const QString ModelImportFilter = QStringLiteral("3D Model (") + ModelImportPattern + QStringLiteral(")|") +
                                         ModelImportPattern;

// The name the messages give a pasted bitmap or an edited file.
inline const QString ImportedImageName = QStringLiteral("Image");

// A picture file larger than this is not read: no picture a box shows
// comes near it.
inline constexpr int64_t MaxImportFileSize = int64_t(256) << 20;

// True when the name ends, letter case ignored, in a model file's extension.
bool IsModelFileName(const QString& path);

// The Replace dialog, then the import of the file chosen; false when the
// dialog was cancelled or the import changed nothing.
bool ReplaceGraphic(ResourceActionWindows& windows, Graphic& graphic, int32_t requiredWidth, int32_t requiredHeight,
                    int32_t flags);

// Imports the file, named sourceName in the messages; a model when its
// extension is a model's or modelFilter is set. True when the Graphic was
// replaced.
bool ImportGraphicFile(ResourceActionWindows& windows, const QString& path, const QString& sourceName,
                       bool modelFilter, Graphic& graphic, int32_t requiredWidth, int32_t requiredHeight,
                       int32_t flags);

// Imports a pasted bitmap (null: nothing to paste, the read error), stored
// as PNG. True when the Graphic was replaced.
bool ImportPastedBitmap(ResourceActionWindows& windows, Bitmap bitmap, Graphic& graphic, int32_t requiredWidth,
                        int32_t requiredHeight, int32_t flags);

// The bitmap saved into memory as the format with FreeImage's flags; none
// when FreeImage cannot save it so.
std::optional<Bytes> EncodeBitmap(FIBITMAP* bitmap, FREE_IMAGE_FORMAT format, int flags = 0);

}  // namespace tk
