/*
 * Fills and empties the shared array of overlay textures, loading one picture for each Marker
 * value.
 */
#include "editor/map/marker_textures.h"

#include "editor/map/editor_textures.h"
#include "editor/resources/module/picture_helpers.h"
#include "engine/base/globals_group.h"
#include "platform/gfx/types.h"

namespace tk {

#define TK_MARKER_TEXTURE_GLOBALS(X) X(MarkerTextures, )

TK_MARKER_TEXTURE_GLOBALS(TK_DEFINE_GLOBAL)

void MarkerTextureGlobals::Reset() { TK_MARKER_TEXTURE_GLOBALS(TK_RESET_GLOBAL) }

void LoadMarkerTextures() {
    // The names stand in the order of the Marker values, since one index picks both the picture
    // and its slot. The loop runs to the array's size, so a new marker needs a name here too.
    static const char* const names[] = {"ARROW", "LIGHT", "SOUND", "SPAWN"};
    // The picture's own size, one level, A8R8G8B8, point filtering.
    constexpr int32_t PointFilter = 2;
    for (size_t i = 0; i < MarkerTextures.size(); ++i)
        MarkerTextures[i] = LoadResourceTexture(QString::fromLatin1(names[i]), 0, 0, ColorKey, gfx::FormatA8R8G8B8,
                                                PointFilter, 1, PointFilter);
}

void ReleaseMarkerTextures() { MarkerTextures = {}; }

}  // namespace tk
