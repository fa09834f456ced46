#pragma once

// The editor's image operations, on FreeImage: pictures are decoded from
// the bytes a Graphic holds (any format FreeImage knows) and encoded as PNG.

#include "editor/imaging/picture_decoding.h"
#include "engine/io/image_operations.h"

namespace tk {

class FreeImageImageOperations final : public ImageOperations {
public:
    // The largest image made, in pixels a side and in all.
    static constexpr int32_t MaxSide = MaxPictureSide;
    static constexpr int64_t MaxPixels = MaxPicturePixels;

    // Null for no graphic, for bytes that are no picture FreeImage reads,
    // and for a model (there is no renderer here to draw it off-screen).
    // Raises for a picture larger than MaxSide or MaxPixels.
    ImagePtr GraphicToBitmap(const Graphic& graphic) override;
    void GetBitmapSize(const Image& image, int32_t& width, int32_t& height) override;
    // 24 or 32 bits per pixel; raises for another depth and for a size
    // that is not positive or beyond MaxSide and MaxPixels.
    ImagePtr NewBitmap(int32_t width, int32_t height, int32_t bitsPerPixel, int32_t color) override;
    void PasteBitmapRect(Image& destination, const Image& source, int32_t x, int32_t y, int32_t sourceX,
                         int32_t sourceY, int32_t width, int32_t height) override;
    Graphic EncodeGraphicPicture(const Image& image) override;
    // Scaled with a bilinear filter; raises for a size NewBitmap refuses.
    ImagePtr FitBitmap(const Image& image, int32_t width, int32_t height) override;
};

}  // namespace tk
