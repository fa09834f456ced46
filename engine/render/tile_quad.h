#pragma once

// The quad every tile and floor piece is drawn with: through the lighting
// shaders when they are in use and the game's stable lighting is off (the
// shaders light it from its normal, the corner colours are not used), else
// as a world quad in its four corner colours. Either way the texture bound
// to stage 0 is drawn and the caller has set the matching vertex shader.

#include <cstdint>

namespace tk {

// True when tile quads go through the lighting shaders.
bool TileQuadsShaderLit();

// Corner colours: top left, top right, bottom left, bottom right, where top
// is the first texture row (v1).
void DrawTileQuad(float x, float y, float z, float width, float height, float depth, float u1, float v1, float u2,
                  float v2, int32_t topLeft, int32_t topRight, int32_t bottomLeft, int32_t bottomRight,
                  int32_t specular, float nx, float ny, float nz);

}  // namespace tk
