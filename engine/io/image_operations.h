#pragma once

// The image operations the readers of old resource files call when they
// rebuild pictures stored in an old layout. The editor installs its own
// (on FreeImage) as a port; the test-play engine has them only as a form that raises
// "Internal command only available in editor."; the player's readers make
// no such call at all.

#include <calvix/records.h>

#include <cstdint>
#include <memory>

namespace tk {

using calvix::Graphic;

// An image made by one set of operations; destroying it releases it.
class Image {
public:
    virtual ~Image() = default;
};
using ImagePtr = std::unique_ptr<Image>;

class ImageOperations {
public:
    virtual ~ImageOperations() = default;

    // The graphic's picture decoded (or its model drawn); null when it
    // gives no image.
    virtual ImagePtr GraphicToBitmap(const Graphic& graphic) = 0;
    virtual void GetBitmapSize(const Image& image, int32_t& width, int32_t& height) = 0;
    // An image of the size filled with the colour (ARGB, blue in the low byte).
    virtual ImagePtr NewBitmap(int32_t width, int32_t height, int32_t bitsPerPixel, int32_t color) = 0;
    // Copies the source rectangle (sourceX, sourceY, width, height) to
    // (x, y) of the destination; what falls outside either image is left out.
    virtual void PasteBitmapRect(Image& destination, const Image& source, int32_t x, int32_t y, int32_t sourceX,
                                 int32_t sourceY, int32_t width, int32_t height) = 0;
    // A Graphic of kind picture holding the image encoded as PNG.
    virtual Graphic EncodeGraphicPicture(const Image& image) = 0;
    // A transparent 32-bit image of exactly the size holding the image
    // scaled down to fit (its aspect kept, never enlarged), centred.
    virtual ImagePtr FitBitmap(const Image& image, int32_t width, int32_t height) = 0;
};

// Made of the operations above, so that every set of them gives the same
// geometry. A transparent 32-bit image of the size holding the image at its
// top-left corner: cropped, or enlarged with transparent pixels.
ImagePtr SetBitmapCanvas(ImageOperations& images, const Image& image, int32_t width, int32_t height);
// A 32-bit image enlarged by the four margins, which hold the colour (ARGB).
ImagePtr PadBitmap(ImageOperations& images, const Image& image, int32_t left, int32_t top, int32_t right,
                   int32_t bottom, int32_t color);

// The test-play engine's form: every operation raises error -1
// "Internal command only available in editor." and does nothing else.
class EditorOnlyImageOperations final : public ImageOperations {
public:
    ImagePtr GraphicToBitmap(const Graphic& graphic) override;
    void GetBitmapSize(const Image& image, int32_t& width, int32_t& height) override;
    ImagePtr NewBitmap(int32_t width, int32_t height, int32_t bitsPerPixel, int32_t color) override;
    void PasteBitmapRect(Image& destination, const Image& source, int32_t x, int32_t y, int32_t sourceX,
                         int32_t sourceY, int32_t width, int32_t height) override;
    Graphic EncodeGraphicPicture(const Image& image) override;
    ImagePtr FitBitmap(const Image& image, int32_t width, int32_t height) override;
};

// What a reader of an old file rebuilds its pictures with: none in the
// player (CurrentHost), whose readers keep old pictures as they are; the
// installed operations otherwise, and the raising form when none are.
ImageOperations* ReaderImageOperations();

}  // namespace tk
