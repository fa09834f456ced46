/*
 * Builds the canvas helpers from the virtual operations and picks the set of operations a reader
 * gets. SetBitmapCanvas and PadBitmap work out a size and an offset, and Framed allocates,
 * measures and pastes through the set it is handed. With the raising set the first such call
 * fails, so neither helper returns.
 */
#include "engine/io/image_operations.h"

#include "engine/base/error.h"
#include "engine/base/long_arithmetic.h"
#include "engine/base/settings.h"
#include "engine/hooks/ports.h"

namespace tk {

namespace {

[[noreturn]] void EditorOnly() { Fail(QStringLiteral("Internal command only available in editor.")); }

// A new 32-bit image of the size filled with the colour, the whole image
// copied to (x, y) of it.
ImagePtr Framed(ImageOperations& images, const Image& image, int32_t x, int32_t y, int32_t width, int32_t height,
                int32_t color) {
    ImagePtr framed = images.NewBitmap(width, height, 32, color);
    int32_t imageWidth = 0, imageHeight = 0;
    images.GetBitmapSize(image, imageWidth, imageHeight);
    // A frame smaller than the image crops it here; parts the paste does not reach keep the fill.
    images.PasteBitmapRect(*framed, image, x, y, 0, 0, imageWidth, imageHeight);
    return framed;
}

}  // namespace

ImagePtr EditorOnlyImageOperations::GraphicToBitmap(const Graphic&) { EditorOnly(); }

void EditorOnlyImageOperations::GetBitmapSize(const Image&, int32_t&, int32_t&) { EditorOnly(); }

ImagePtr EditorOnlyImageOperations::NewBitmap(int32_t, int32_t, int32_t, int32_t) { EditorOnly(); }

void EditorOnlyImageOperations::PasteBitmapRect(Image&, const Image&, int32_t, int32_t, int32_t, int32_t, int32_t,
                                                int32_t) {
    EditorOnly();
}

Graphic EditorOnlyImageOperations::EncodeGraphicPicture(const Image&) { EditorOnly(); }

ImagePtr EditorOnlyImageOperations::FitBitmap(const Image&, int32_t, int32_t) { EditorOnly(); }

ImagePtr SetBitmapCanvas(ImageOperations& images, const Image& image, int32_t width, int32_t height) {
    return Framed(images, image, 0, 0, width, height, 0);
}

ImagePtr PadBitmap(ImageOperations& images, const Image& image, int32_t left, int32_t top, int32_t right,
                   int32_t bottom, int32_t color) {
    int32_t width = 0, height = 0;
    images.GetBitmapSize(image, width, height);
    // Margins 2, 3, 4, 5 around a 10 x 20 image give 16 x 28 with the image at (2, 3). The sums
    // run in 64 bits because large margins could overflow 32.
    return Framed(images, image, left, top, ClampedLong(int64_t(left) + width + right),
                  ClampedLong(int64_t(top) + height + bottom), color);
}

ImageOperations* ReaderImageOperations() {
    static EditorOnlyImageOperations editorOnly;
    // Tested before the ports, so the player gets null even with a set installed. Callers do not
    // own the pointer.
    if (CurrentHost == HostProgram::Player) return nullptr;
    ImageOperations* installed = InstalledPorts().imageOperations;
    return installed != nullptr ? installed : &editorOnly;
}

}  // namespace tk
