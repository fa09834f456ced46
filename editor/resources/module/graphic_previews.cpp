#include "editor/resources/module/graphic_previews.h"

#include "editor/imaging/picture_decoding.h"
#include "editor/resources/module/capture_render.h"
#include "engine/base/error.h"

#include <QString>

#include <cstring>

namespace tk {

namespace {

struct MemoryHolder {
    FIMEMORY* memory = nullptr;
    ~MemoryHolder() {
        if (memory != nullptr) FreeImage_CloseMemory(memory);
    }
};

}  // namespace

Bitmap GraphicToBitmap(const Graphic& graphic) {
    if (graphic.tgKind == calvix::GraphicPicture)
        return DecodePicture(graphic.tgPicture.data(), graphic.tgPicture.size());
    if (graphic.tgKind == calvix::GraphicModel) return RenderModelPreview(graphic);
    return {};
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
    MemoryHolder memory{FreeImage_OpenMemory()};
    if (memory.memory == nullptr || !FreeImage_SaveToMemory(FIF_PNG, bitmap, memory.memory, PNG_Z_BEST_COMPRESSION))
        Fail(QStringLiteral("Could not encode an image as PNG."));
    BYTE* data = nullptr;
    DWORD size = 0;
    if (!FreeImage_AcquireMemory(memory.memory, &data, &size))
        Fail(QStringLiteral("Could not encode an image as PNG."));
    graphic.tgKind = calvix::GraphicPicture;
    graphic.tgPicture.assign(data, data + size);
    return graphic;
}

void ClearGraphic(Graphic& graphic) {
    graphic.tgPicture.clear();
    graphic.tgModelTextures.clear();
    graphic.tgModel.clear();
    graphic.tgKind = calvix::GraphicNone;
}

QImage BitmapToImage(FIBITMAP* bitmap) {
    if (bitmap == nullptr) return {};
    Bitmap converted(FreeImage_ConvertTo32Bits(bitmap));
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
    CheckPictureSize(width, height);
    Bitmap bitmap(FreeImage_Allocate(width, height, 32, FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK));
    if (!bitmap) Fail(QStringLiteral("Not enough memory for an image of %1 x %2 pixels.").arg(width).arg(height));
    for (int32_t y = 0; y < height; ++y)
        std::memcpy(FreeImage_GetScanLine(bitmap.get(), height - 1 - y), argb.constScanLine(y), size_t(width) * 4);
    return bitmap;
}

}  // namespace tk
