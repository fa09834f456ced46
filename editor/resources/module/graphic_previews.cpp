/*
 * Converts between a stored Graphic, FreeImage bitmaps and QImages. GraphicToBitmap is the common
 * entry for display: PaintGraphic fits its result over a checkerboard, and GraphicToPicture
 * converts it unscaled. BitmapToImage and ImageToBitmap are the bridge between the two pixel
 * libraries and turn the line order over on the way. Missing input gives an empty result, while
 * failed allocations and conversions mostly raise an error through Fail.
 */
#include "editor/resources/module/graphic_previews.h"

#include "editor/imaging/picture_decoding.h"
#include "editor/resources/module/capture_render.h"
#include "editor/resources/module/picture_helpers.h"
#include "engine/base/error.h"
#include "engine/load/resource_release.h"

#include <calvix/calvix.h>

#include <QPainter>
#include <QString>

#include <cstring>

namespace tk {

namespace {

constexpr int32_t CheckerboardSquare = 16;

}  // namespace

Bitmap GraphicToBitmap(const Graphic& graphic) {
    if (graphic.tgKind == calvix::GraphicPicture)
        return DecodePicture(graphic.tgPicture.data(), graphic.tgPicture.size());
    if (graphic.tgKind == calvix::GraphicModel) return RenderModelPreview(graphic);
    return {};
}

QImage PaintGraphic(const Graphic& graphic, int32_t boxWidth, int32_t boxHeight, bool keepAspect) {
    if (boxWidth <= 0 || boxHeight <= 0) return {};
    Bitmap bitmap = GraphicToBitmap(graphic);
    if (!bitmap) return {};
    const Bitmap fitted = FitBitmap(std::move(bitmap), boxWidth, boxHeight, keepAspect, 0);
    QImage box(boxWidth, boxHeight, QImage::Format_ARGB32);
    if (box.isNull())
        Fail(QStringLiteral("Not enough memory for an image of %1 x %2 pixels.").arg(boxWidth).arg(boxHeight));
    DrawCheckerboard(box);
    // FreeImage_Composite accepts only a 24-bit background of the same size as the foreground, so
    // the checkerboard is converted down and the Graphic must already be fitted to exactly the
    // box's size.
    const Bitmap checkerboard(FreeImage_ConvertTo24Bits(ImageToBitmap(box).get()));
    // Transparent and half-transparent pixels let the checkerboard show through.
    const Bitmap composite(FreeImage_Composite(fitted.get(), FALSE, nullptr, checkerboard.get()));
    if (!checkerboard || !composite) Fail(QStringLiteral("Could not draw an image over the checkerboard."));
    return BitmapToImage(composite.get());
}

void DrawCheckerboard(QImage& box) {
    if (box.isNull()) return;
    QPainter painter(&box);
    for (int32_t x = 0; x < box.width(); x += CheckerboardSquare)
        for (int32_t y = 0; y < box.height(); y += CheckerboardSquare) {
            // The square at x 16, y 0 has parities 1 and 0 and takes the first colour; the one at
            // 16, 16 has 1 and 1 and takes the second.
            const bool differ = (x / CheckerboardSquare) % 2 != (y / CheckerboardSquare) % 2;
            painter.fillRect(x, y, CheckerboardSquare, CheckerboardSquare,
                             QColor::fromRgba(differ ? CheckerboardColor1 : CheckerboardColor2));
        }
}

QImage GraphicToPicture(const Graphic& graphic) {
    if (graphic.tgKind == calvix::GraphicNone) return {};
    Bitmap bitmap = GraphicToBitmap(graphic);
    return bitmap ? BitmapToImage(bitmap.get()) : QImage();
}

void GetGraphicSize(const QImage& picture, int32_t& width, int32_t& height) {
    width = picture.isNull() ? 0 : picture.width();
    height = picture.isNull() ? 0 : picture.height();
}

Graphic EncodeGraphicPicture(Bitmap bitmap) { return EncodeGraphicPicture(bitmap.get()); }

Graphic EncodeGraphicPicture(FIBITMAP* bitmap) {
    Graphic graphic;
    if (bitmap == nullptr) return graphic;
    graphic.tgPicture = EncodePicture(bitmap, FIF_PNG, PNG_Z_BEST_COMPRESSION);
    graphic.tgKind = calvix::GraphicPicture;
    return graphic;
}

Graphic PictureToGraphic(const QImage& picture, bool keyTransparent) {
    Graphic graphic;
    if (picture.isNull()) return graphic;
    // Going to 24 bits drops the picture's own alpha, so the colour key alone decides what becomes
    // transparent. The replacement has to come after this step, or its transparency would be lost
    // again.
    Bitmap bitmap(FreeImage_ConvertTo24Bits(ImageToBitmap(picture).get()));
    if (!bitmap) Fail(QStringLiteral("Could not convert an image to 24 bits per pixel."));
    if (keyTransparent) ReplaceBitmapColor(bitmap, ColorKey, 0);
    graphic.tgPicture = EncodePicture(bitmap.get(), FIF_PNG, PNG_DEFAULT);
    graphic.tgKind = calvix::GraphicPicture;
    return graphic;
}

// The run-time objects are released while the Graphic still holds its data, and the kind is reset
// last. The library is called only when a mesh exists.
void ClearGraphic(Graphic& graphic) {
    // What the library and the renderer made for the Graphic goes with it.
    if (graphic.tgMesh != 0) calvix::ModelUnload(graphic);
    UnloadGraphic(graphic);
    graphic.tgPicture.clear();
    graphic.tgModelTextures.clear();
    graphic.tgModel.clear();
    graphic.tgKind = calvix::GraphicNone;
}

QImage BitmapToImage(FIBITMAP* bitmap) {
    if (bitmap == nullptr) return {};
    const Bitmap converted = ConvertTo32Bits(bitmap);
    if (!converted) return {};
    const int32_t width = converted.Width(), height = converted.Height();
    QImage image(width, height, QImage::Format_ARGB32);
    if (image.isNull()) return {};
    // FreeImage keeps the bottom line first; both keep B, G, R, A in memory.
    for (int32_t y = 0; y < height; ++y)
        std::memcpy(image.scanLine(y), FreeImage_GetScanLine(converted.get(), height - 1 - y), size_t(width) * 4);
    return image;
}

Bitmap ImageToBitmap(const QImage& image) {
    if (image.isNull()) return {};
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    const int32_t width = argb.width(), height = argb.height();
    // Stands before the allocation, so that the size is checked before memory is requested for it.
    CheckPictureSize(width, height);
    Bitmap bitmap(FreeImage_Allocate(width, height, 32, FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK));
    if (!bitmap) Fail(QStringLiteral("Not enough memory for an image of %1 x %2 pixels.").arg(width).arg(height));
    for (int32_t y = 0; y < height; ++y)
        std::memcpy(FreeImage_GetScanLine(bitmap.get(), height - 1 - y), argb.constScanLine(y), size_t(width) * 4);
    return bitmap;
}

}  // namespace tk
