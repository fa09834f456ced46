/*
 * Makes, measures, composes and encodes images over FreeImage handles. Each Image made here is a
 * FreeImageImage that owns its handle, and the other methods get that handle back through
 * BitmapOf, so they accept only images made by this class. FitBitmap gets its canvas from
 * NewBitmap and thereby its size check. Undecodable bytes give null in GraphicToBitmap, while
 * failed allocations, copies and scalings raise through Fail.
 */
#include "editor/imaging/freeimage_image_operations.h"

#include "editor/imaging/picture_decoding.h"
#include "engine/base/error.h"

#include <FreeImage.h>

#include <algorithm>

namespace tk {

namespace {

class FreeImageImage final : public Image {
public:
    explicit FreeImageImage(FIBITMAP* bitmap) : bitmap(bitmap) {}
    ~FreeImageImage() override { FreeImage_Unload(bitmap); }
    // The destructor unloads the handle, so a copy would unload it a second time.
    FreeImageImage(const FreeImageImage&) = delete;
    FreeImageImage& operator=(const FreeImageImage&) = delete;

    FIBITMAP* bitmap;
};

// The cast is unchecked, and the handle comes back non-const even from a const Image: callers must
// keep from writing to a source image themselves.
FIBITMAP* BitmapOf(const Image& image) { return static_cast<const FreeImageImage&>(image).bitmap; }

void CheckSize(int64_t width, int64_t height) { CheckPictureSize(width, height); }

// The same pixels at another depth (24 or 32 bits).
FIBITMAP* ConvertedTo(FIBITMAP* bitmap, unsigned bitsPerPixel) {
    return bitsPerPixel == 32 ? FreeImage_ConvertTo32Bits(bitmap) : FreeImage_ConvertTo24Bits(bitmap);
}

}  // namespace

ImagePtr FreeImageImageOperations::GraphicToBitmap(const Graphic& graphic) {
    if (graphic.tgKind != calvix::GraphicPicture || graphic.tgPicture.empty()) return nullptr;
    Bitmap bitmap = DecodePicture(graphic.tgPicture.data(), graphic.tgPicture.size());
    if (!bitmap) return nullptr;
    // release() hands the handle over, so that only the new image unloads it.
    return std::make_unique<FreeImageImage>(bitmap.release());
}

void FreeImageImageOperations::GetBitmapSize(const Image& image, int32_t& width, int32_t& height) {
    width = int32_t(FreeImage_GetWidth(BitmapOf(image)));
    height = int32_t(FreeImage_GetHeight(BitmapOf(image)));
}

ImagePtr FreeImageImageOperations::NewBitmap(int32_t width, int32_t height, int32_t bitsPerPixel, int32_t color) {
    if (bitsPerPixel != 24 && bitsPerPixel != 32)
        Fail(QStringLiteral("Images of %1 bits per pixel cannot be made.").arg(bitsPerPixel));
    CheckSize(width, height);
    FIBITMAP* bitmap = FreeImage_Allocate(width, height, bitsPerPixel);
    if (bitmap == nullptr)
        Fail(QStringLiteral("Not enough memory for an image of %1 x %2 pixels.").arg(width).arg(height));
    auto image = std::make_unique<FreeImageImage>(bitmap);
    // The colour is read as 0xAARRGGBB: 0x80FF0000 gives alpha 128, red 255, green 0 and blue 0.
    // The unsigned copy keeps the sign of a colour with high alpha out of the shifts.
    const uint32_t argb = uint32_t(color);
    RGBQUAD fill;
    fill.rgbBlue = BYTE(argb);
    fill.rgbGreen = BYTE(argb >> 8);
    fill.rgbRed = BYTE(argb >> 16);
    fill.rgbReserved = BYTE(argb >> 24);
    if (bitsPerPixel == 24) {
        FreeImage_FillBackground(bitmap, &fill, 0);
        return image;
    }
    // FreeImage's fill makes a 32-bit image opaque or blends the colour:
    // the alpha is set pixel by pixel.
    for (unsigned y = 0; y < unsigned(height); ++y) {
        auto* line = reinterpret_cast<RGBQUAD*>(FreeImage_GetScanLine(bitmap, int(y)));
        std::fill(line, line + width, fill);
    }
    return image;
}

void FreeImageImageOperations::PasteBitmapRect(Image& destination, const Image& source, int32_t x, int32_t y,
                                               int32_t sourceX, int32_t sourceY, int32_t width, int32_t height) {
    FIBITMAP* target = BitmapOf(destination);
    FIBITMAP* from = BitmapOf(source);
    // The rectangle as it falls inside both images, in 64 bits so that no
    // sum of stored numbers overflows.
    int64_t left = sourceX, top = sourceY, right = int64_t(sourceX) + width, bottom = int64_t(sourceY) + height;
    int64_t toX = x, toY = y;
    // Clips one axis. What is cut from the low end of one image moves the start in the other by as
    // much, so the pixels stay aligned. With source 0 to 10 pasted at -3 into a target 5 wide, low
    // becomes 3, to becomes 0 and high becomes min(10, 10, 3 + 5) = 8: five pixels land at 0.
    const auto clip = [&](int64_t& low, int64_t& high, int64_t& to, int64_t limit, int64_t targetLimit) {
        if (low < 0) {
            to -= low;
            low = 0;
        }
        if (to < 0) {
            low -= to;
            to = 0;
        }
        high = std::min({high, limit, low + (targetLimit - to)});
    };
    clip(left, right, toX, FreeImage_GetWidth(from), FreeImage_GetWidth(target));
    clip(top, bottom, toY, FreeImage_GetHeight(from), FreeImage_GetHeight(target));
    // A rectangle wholly outside either image, or with no positive size, pastes nothing and is no
    // error.
    if (left >= right || top >= bottom) return;
    // The right and bottom edges are exclusive. The piece is a separate bitmap, so source and
    // destination may be the same image.
    Bitmap piece(FreeImage_Copy(from, int(left), int(top), int(right), int(bottom)));
    if (!piece) Fail(QStringLiteral("Could not copy a part of an image."));
    const unsigned depth = FreeImage_GetBPP(target);
    if (FreeImage_GetBPP(piece.get()) != depth) piece = Bitmap(ConvertedTo(piece.get(), depth));
    // An alpha above 255 makes FreeImage replace the target's pixels instead of blending them.
    if (!piece || !FreeImage_Paste(target, piece.get(), int(toX), int(toY), 256))
        Fail(QStringLiteral("Could not copy a part of an image."));
}

Graphic FreeImageImageOperations::EncodeGraphicPicture(const Image& image) {
    Graphic graphic;
    graphic.tgPicture = EncodePicture(BitmapOf(image), FIF_PNG, PNG_DEFAULT);
    graphic.tgKind = calvix::GraphicPicture;
    return graphic;
}

// The result always has the asked size, with the picture centred on a transparent canvas. A
// picture that already fits is not enlarged.
ImagePtr FreeImageImageOperations::FitBitmap(const Image& image, int32_t width, int32_t height) {
    ImagePtr canvas = NewBitmap(width, height, 32, 0);
    FIBITMAP* source = BitmapOf(image);
    const int64_t sourceWidth = FreeImage_GetWidth(source), sourceHeight = FreeImage_GetHeight(source);
    if (sourceWidth <= 0 || sourceHeight <= 0) return canvas;
    // The larger of the two ratios decides; each side rounded to the nearest
    // pixel and at least one.
    int64_t fitWidth = sourceWidth, fitHeight = sourceHeight;
    if (sourceWidth > width || sourceHeight > height) {
        // Compares the ratios by cross-multiplying, without fractions. For 300 x 200 into 100 x
        // 100 the width decides: 30000 >= 20000, and the height is (40000 + 300) / 600 = 67. For
        // 1000 x 2 the division gives 0, which is raised to 1.
        if (sourceWidth * height >= sourceHeight * width) {
            fitWidth = width;
            fitHeight = std::max<int64_t>(1, (2 * sourceHeight * width + sourceWidth) / (2 * sourceWidth));
        } else {
            fitHeight = height;
            fitWidth = std::max<int64_t>(1, (2 * sourceWidth * height + sourceHeight) / (2 * sourceHeight));
        }
    }
    Bitmap converted(FreeImage_ConvertTo32Bits(source));
    if (!converted) Fail(QStringLiteral("Could not scale an image."));
    if (fitWidth != sourceWidth || fitHeight != sourceHeight)
        converted = Bitmap(FreeImage_Rescale(converted.get(), int(fitWidth), int(fitHeight), FILTER_BILINEAR));
    // An odd spare pixel goes to the right or bottom: a height of 67 in 100 leaves 16 rows above
    // and 17 below.
    const int left = int((width - fitWidth) / 2), top = int((height - fitHeight) / 2);
    if (!converted || !FreeImage_Paste(BitmapOf(*canvas), converted.get(), left, top, 256))
        Fail(QStringLiteral("Could not scale an image."));
    return canvas;
}

}  // namespace tk
