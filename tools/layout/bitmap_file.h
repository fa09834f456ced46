#pragma once

// Pictures the editor decodes at every start are written as uncompressed
// 32-bit bitmap files (rows bottom first; blue, green, red, alpha), which
// take a fraction of a PNG's decoding time and keep the alpha.

#include "engine/base/types.h"

#include <QImage>

namespace tk::layout {

Bytes BitmapBytes(const QImage& image);

}  // namespace tk::layout
