/*
 * Sends each quad down one of two paths, asking TileQuadsShaderLit anew on every call. The answer
 * must therefore not change between a caller's choice of vertex shader and its quads.
 */
#include "engine/render/tile_quad.h"

#include "engine/model/game_state.h"
#include "engine/render/device_setup.h"
#include "engine/render/primitives.h"

namespace tk {

bool TileQuadsShaderLit() { return ShadersInUse && GameSettings.LegacyStableLighting == 0; }

// The lit path ignores specular; the other ignores the normal.
void DrawTileQuad(float x, float y, float z, float width, float height, float depth, float u1, float v1, float u2,
                  float v2, int32_t topLeft, int32_t topRight, int32_t bottomLeft, int32_t bottomRight,
                  int32_t specular, float nx, float ny, float nz) {
    if (TileQuadsShaderLit())
        DrawLitQuad(x, y, z, width, height, depth, u1, v1, u2, v2, nx, ny, nz);
    else
        DrawBoundWorldQuadCorners(x, y, z, width, height, depth, u1, v1, u2, v2, topLeft, topRight, bottomLeft,
                                  bottomRight, specular);
}

}  // namespace tk
