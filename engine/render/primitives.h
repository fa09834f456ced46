#pragma once

// The immediate-mode primitives everything but the library's models is
// drawn with: quads in screen and world space, lit quads for the lighting
// shaders, lines, the box mesh, the depth layers, the texture factor and
// the vertex-shader declaration tokens. Each primitive fills a scratch
// array and hands it to RenderDevice; a failing device call is raised.

#include "platform/gfx/device.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace tk {

// Vertex format 452: transformed position, diffuse, specular, one texture set.
struct ScreenVertex {
    float x = 0, y = 0, z = 0, rhw = 0;
    uint32_t diffuse = 0, specular = 0;
    float u = 0, v = 0;
};
static_assert(sizeof(ScreenVertex) == 32);

// Vertex format 450: position, diffuse, specular, one texture set.
struct WorldVertex {
    float x = 0, y = 0, z = 0;
    uint32_t diffuse = 0, specular = 0;
    float u = 0, v = 0;
};
static_assert(sizeof(WorldVertex) == 28);

// Vertex format 274: position, normal, one texture set.
struct LitVertex {
    float x = 0, y = 0, z = 0, nx = 0, ny = 0, nz = 0, u = 0, v = 0;
};
static_assert(sizeof(LitVertex) == 32);

constexpr int32_t ScreenVertexFormat = 452;
constexpr int32_t WorldVertexFormat = 450;
constexpr int32_t LitVertexFormat = 274;

// Quads use entries 0 to 3 (0 bottom-left, 1 top-left, 2 bottom-right,
// 3 top-right, as a strip), lines 0 and 1.
extern std::array<ScreenVertex, 5> ScreenQuadVertices;
extern std::array<WorldVertex, 5> WorldQuadVertices;
extern std::array<LitVertex, 4> LitQuadVertices;

using TextureRef = std::shared_ptr<gfx::Texture>;

void DrawScreenQuad(const TextureRef& texture, float x, float y, float width, float height, float u1, float v1,
                    float u2, float v2, int32_t colour, int32_t specular);
// Corner colours: top left, top right, bottom left, bottom right.
void DrawScreenQuadCorners(const TextureRef& texture, float x, float y, float width, float height, float u1,
                           float v1, float u2, float v2, int32_t topLeft, int32_t topRight, int32_t bottomLeft,
                           int32_t bottomRight, int32_t specular);
void DrawScreenQuadRotated(const TextureRef& texture, float x, float y, float width, float height, float u1,
                           float v1, float u2, float v2, int32_t colour, int32_t specular, float qx, float qy,
                           float qz, float qw);
void DrawBoundScreenQuad(float x, float y, float width, float height, float u1, float v1, float u2, float v2,
                         int32_t colour, int32_t specular);
void DrawBoundScreenQuadCorners(float x, float y, float width, float height, float u1, float v1, float u2, float v2,
                                int32_t topLeft, int32_t topRight, int32_t bottomLeft, int32_t bottomRight,
                                int32_t specular);
void DrawBoundScreenQuadRotated(float x, float y, float width, float height, float u1, float v1, float u2, float v2,
                                int32_t colour, int32_t specular, float angle);
void DrawWorldQuad(const TextureRef& texture, float x, float y, float z, float width, float height, float depth,
                   float u1, float v1, float u2, float v2, int32_t colour, int32_t specular);
void DrawWorldQuadRotated(const TextureRef& texture, float x, float y, float z, float width, float height,
                          float depth, float u1, float v1, float u2, float v2, int32_t colour, int32_t specular,
                          float qx, float qy, float qz, float qw);
void DrawFloorQuadRotated(const TextureRef& texture, float x, float y, float z, float width, float height,
                          float depth, float u1, float v1, float u2, float v2, int32_t colour, int32_t specular,
                          float angle);
void DrawBoundWorldQuad(float x, float y, float z, float width, float height, float depth, float u1, float v1,
                        float u2, float v2, int32_t colour, int32_t specular);
void DrawBoundWorldQuadCorners(float x, float y, float z, float width, float height, float depth, float u1,
                               float v1, float u2, float v2, int32_t topLeft, int32_t topRight, int32_t bottomLeft,
                               int32_t bottomRight, int32_t specular);
void DrawBillboard(float x, float y, float z, float width, float height, const gfx::Matrix& view, float u1, float v1,
                   float u2, float v2, int32_t colour, int32_t specular, float angle, float scaleX, float scaleY,
                   float scaleZ);
void DrawLitQuad(float x, float y, float z, float width, float height, float depth, float u1, float v1, float u2,
                 float v2, float nx, float ny, float nz);
void DrawScreenLine(float x1, float y1, float x2, float y2, float u1, float v1, float u2, float v2, int32_t colour,
                    int32_t specular);
void DrawWorldLine(float x1, float y1, float z1, float x2, float y2, float z2, float u1, float v1, float u2, float v2,
                   int32_t colour, int32_t specular);

struct FaceColours {
    int32_t colour = 0, specular = 0;
};
// Faces in the order west, south, east, north, bottom, top of the pairs
// (the argument order); a new list of 36 vertices, 12 triangles.
std::vector<WorldVertex> BuildBoxMesh(float x, float y, float z, float width, float height, float depth,
                                      float uScale, float vScale, const std::array<FaceColours, 6>& faces);

void SetViewportDepth(int32_t layer);
void SetTextureFactor(const void* pickingSurface, int32_t format, int32_t colour);
int32_t ConvertColorForFormat(int32_t format, int32_t colour);

int32_t MakeShaderDeclToken(int32_t kind);
int32_t MakeShaderDeclStream(int32_t stream);
int32_t MakeShaderDeclRegister(int32_t reg, int32_t type);
int32_t MakeShaderDeclEnd();

}  // namespace tk
