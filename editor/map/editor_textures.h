#pragma once

// Textures of the editor's own pictures: an image file, or a picture built
// into the program by name (as a bitmap) or by name and type. Width and
// height 0 take the picture's size, format 0 its own (A8R8G8B8 with alpha or
// a colour key), mip levels 0 the whole chain; pixels of exactly the colour
// key, alpha included, become transparent black (key 0: none). Each answers
// nothing on any failure (no such file or picture, bytes that are no
// picture, no device). The textures belong to the caller.

#include "editor/imaging/bitmap.h"
#include "engine/render/primitives.h"

#include <QString>

#include <cstdint>

namespace tk {

// The type of the program's pictures looked up by name alone.
inline const QString BitmapResourceType = QStringLiteral("BITMAP");

// The mip filter is the platform's own: it is accepted for the callers'
// sake and not used.
TextureRef LoadTextureFile(const QString& fileName, int32_t width, int32_t height, uint32_t colorKey, int32_t format,
                           int32_t filter, int32_t mipLevels, int32_t mipFilter);
TextureRef LoadResourceTexture(const QString& name, int32_t width, int32_t height, uint32_t colorKey, int32_t format,
                               int32_t filter, int32_t mipLevels, int32_t mipFilter);
TextureRef LoadResourceTextureOfType(const QString& name, const QString& type, int32_t width, int32_t height,
                                     uint32_t colorKey, int32_t format, int32_t filter, int32_t mipLevels,
                                     int32_t mipFilter);

// The texture of a decoded picture, as the loaders make it; nothing for a
// null bitmap.
TextureRef TextureFromBitmap(FIBITMAP* bitmap, int32_t width, int32_t height, uint32_t colorKey, int32_t format,
                             int32_t filter, int32_t mipLevels);

}  // namespace tk
