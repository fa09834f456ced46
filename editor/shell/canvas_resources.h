#pragma once

// The script canvas's fonts and textures: the fonts -2 (node text) and -3
// (node comments) read from the install layout, and the textures of the
// program's own pictures, made at start-up and released when the editor
// ends.

#include "engine/render/primitives.h"

#include <QString>

#include <cstdint>
#include <map>

namespace tk {

inline const QString NodeFontFile = QStringLiteral("Node.qfo");
inline const QString NodeCommentFontFile = QStringLiteral("NodeComment.qfo");
constexpr int32_t NodeFontIndex = -2;
constexpr int32_t NodeCommentFontIndex = -3;

// The canvas's textures, each at its picture's size with magenta keyed out:
// the node box ("NODE"), the connector tick ("TICK"), the background
// ("SCRIPTBG") and the border ("SCRIPTBORDER").
extern TextureRef NodeBoxTexture;
extern TextureRef ConnectorTickTexture;
extern TextureRef CanvasBackTexture;
extern TextureRef CanvasBorderTexture;

struct CanvasResourceGlobals {
    static void Reset();
};

// A texture of the program's bitmap picture of that name; width and height
// 0 take the picture's own, pixels of exactly the transparent colour become
// transparent. Nothing when the program holds no such bitmap or no device
// is there to make it.
TextureRef LoadResourceTexture(const QString& name, int32_t width, int32_t height, uint32_t transparent,
                               int32_t format, int32_t filter);
// The same for a picture of the given type (letter case ignored).
TextureRef LoadResourceTextureOfType(const QString& name, const QString& type, int32_t width, int32_t height,
                                     uint32_t transparent, int32_t format, int32_t filter);

// Fonts as the editor starts, -10 to -1, with -2 and -3 read from Node.qfo
// and NodeComment.qfo of the install layout, each with its texture made from
// its picture. A missing or unreadable file raises tk::Error naming it.
void LoadCanvasFonts();

// The four canvas textures from the program's pictures.
void LoadCanvasTextures();

// The icon textures and the four canvas textures, then the texture of every
// font from -10 to -1. Releasing what was never made is harmless.
void ReleaseCanvasResources();

}  // namespace tk
