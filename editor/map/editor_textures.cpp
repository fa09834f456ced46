/*
 * Turns an image file or a picture built into the program into a texture along one shared path.
 * The loaders obtain a bitmap, TextureFromBitmap has its pixels copied into a DecodedPicture with
 * the colour key applied, and CreateTextureFromPicture makes the texture. The loader without a
 * type passes BitmapResourceType to the one with it. A std::exception thrown on the way becomes a
 * null texture in the loaders, while TextureFromBitmap lets it through to its caller.
 */
#include "editor/map/editor_textures.h"

#include "editor/imaging/picture_decoding.h"
#include "editor/resources/module/graphic_previews.h"
#include "editor/resources/module/picture_helpers.h"

#include "engine/render/direct3d.h"

#include "platform/gfx/texture_loader.h"

#include <QFile>

#include <cstring>
#include <exception>

namespace tk {

namespace {

// The picture's pixels as packed ARGB, top line first, the key made
// transparent black.
gfx::DecodedPicture PictureOf(FIBITMAP* bitmap, uint32_t colorKey) {
    gfx::DecodedPicture picture;
    const QImage image = BitmapToImage(bitmap);
    // The early return leaves decoded at its default; TextureFromBitmap reads that flag to tell a
    // failed conversion.
    if (image.isNull()) return picture;
    picture.width = static_cast<uint32_t>(image.width());
    picture.height = static_cast<uint32_t>(image.height());
    picture.pixels.resize(static_cast<size_t>(picture.width) * picture.height);
    // Copied line by line because QImage may pad its scan lines, while the target is tightly
    // packed. The copy counts 4 bytes a pixel, so BitmapToImage has to deliver a 32-bit format.
    for (uint32_t y = 0; y < picture.height; ++y)
        std::memcpy(picture.pixels.data() + static_cast<size_t>(y) * picture.width,
                    image.constScanLine(static_cast<int>(y)), static_cast<size_t>(picture.width) * 4);
    // The whole 32-bit value is compared: a key of 0xFFFF00FF clears that pixel but leaves
    // 0x80FF00FF as it is.
    if (colorKey != 0)
        for (uint32_t& pixel : picture.pixels)
            if (pixel == colorKey) pixel = 0;
    picture.colorKey = colorKey;
    // Asked of the source bitmap, so pixels cleared by the key do not count here; the key travels
    // beside it in colorKey.
    picture.alpha = FreeImage_IsTransparent(bitmap) != FALSE;
    picture.decoded = true;
    return picture;
}

}  // namespace

TextureRef TextureFromBitmap(FIBITMAP* bitmap, int32_t width, int32_t height, uint32_t colorKey, int32_t format,
                             int32_t filter, int32_t mipLevels) {
    if (bitmap == nullptr) return nullptr;
    gfx::DecodedPicture picture = PictureOf(bitmap, colorKey);
    if (!picture.decoded) return nullptr;
    return CreateTextureFromPicture(std::move(picture), width, height, format, filter, mipLevels);
}

TextureRef LoadTextureFile(const QString& fileName, int32_t width, int32_t height, uint32_t colorKey, int32_t format,
                           int32_t filter, int32_t mipLevels, int32_t) {
    try {
        QFile file(fileName);
        if (!file.open(QIODevice::ReadOnly)) return nullptr;
        const QByteArray bytes = file.readAll();
        const Bitmap bitmap = DecodePicture(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
        // The pixels are copied out before the bitmap leaves scope, so the texture does not depend
        // on it.
        return TextureFromBitmap(bitmap.get(), width, height, colorKey, format, filter, mipLevels);
    } catch (const std::exception&) {
        return nullptr;
    }
}

TextureRef LoadResourceTexture(const QString& name, int32_t width, int32_t height, uint32_t colorKey, int32_t format,
                               int32_t filter, int32_t mipLevels, int32_t mipFilter) {
    return LoadResourceTextureOfType(name, BitmapResourceType, width, height, colorKey, format, filter, mipLevels,
                                     mipFilter);
}

TextureRef LoadResourceTextureOfType(const QString& name, const QString& type, int32_t width, int32_t height,
                                     uint32_t colorKey, int32_t format, int32_t filter, int32_t mipLevels, int32_t) {
    try {
        // The program's pictures are named and typed in capitals, matched
        // regardless of case as resource names are.
        const Bitmap bitmap = LoadResourceBitmap(name.toUpper(), type.toUpper());
        return TextureFromBitmap(bitmap.get(), width, height, colorKey, format, filter, mipLevels);
    } catch (const std::exception&) {
        return nullptr;
    }
}

}  // namespace tk
