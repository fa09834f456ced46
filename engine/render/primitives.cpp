/*
 * Draws quads and lines by overwriting vertex arrays shared with the rest of the program and
 * sending them to the device straight away; it also builds box vertices, depth layers and shader
 * declaration tokens. A quad gets its colours, then its corners and texture coordinates, then in
 * some functions a texture on stage 0, and last the draw call. The Bound functions, the billboard,
 * the lit quad and the lines use whatever stage 0 already holds, so the caller binds it first. No
 * vertex format or shader is chosen here, so the caller must have set one that matches the vertex
 * type. Because the arrays are shared, two threads must not draw at once.
 */
#include "engine/render/primitives.h"

#include "engine/base/shared.h"
#include "engine/render/direct3d.h"

#include "platform/gfx/math.h"

#include <cmath>

namespace tk {

namespace {

// Keeps the bits and changes only the type: -1 becomes 0xFFFFFFFF, opaque white.
uint32_t Colour(int32_t argb) { return static_cast<uint32_t>(argb); }

// Halves to even, as every rounding of the drawers.
float Round(float value) { return std::nearbyint(value); }

// Every device access here passes through this check, so a missing device raises an error instead
// of dereferencing null. The scratch arrays may already be overwritten by then.
gfx::Device& Device() {
    if (!RenderDevice) throw Error(ObjectNotSet, QStringLiteral("There is no device to draw with."));
    return *RenderDevice;
}

// The arguments follow the strip's vertex order, which differs from the order of the public
// Corners functions; those reorder their colours when calling this.
void SetScreenColours(uint32_t bottomLeft, uint32_t topLeft, uint32_t bottomRight, uint32_t topRight,
                      uint32_t specular) {
    auto& q = ScreenQuadVertices;
    q[0].diffuse = bottomLeft;
    q[1].diffuse = topLeft;
    q[2].diffuse = bottomRight;
    q[3].diffuse = topRight;
    for (int i = 0; i < 4; ++i) q[static_cast<size_t>(i)].specular = specular;
}

void SetWorldColours(uint32_t bottomLeft, uint32_t topLeft, uint32_t bottomRight, uint32_t topRight,
                     uint32_t specular) {
    auto& q = WorldQuadVertices;
    q[0].diffuse = bottomLeft;
    q[1].diffuse = topLeft;
    q[2].diffuse = bottomRight;
    q[3].diffuse = topRight;
    for (int i = 0; i < 4; ++i) q[static_cast<size_t>(i)].specular = specular;
}

// Leaves z and rhw alone. Nothing in these functions writes them, so every screen primitive is
// drawn with the values the shared array already holds.
void SetScreenCorner(size_t i, float x, float y, float u, float v) {
    ScreenQuadVertices[i].x = x;
    ScreenQuadVertices[i].y = y;
    ScreenQuadVertices[i].u = u;
    ScreenQuadVertices[i].v = v;
}

// Touches position and texture coordinates only, so colours set before it survive.
void SetWorldCorner(size_t i, float x, float y, float z, float u, float v) {
    WorldQuadVertices[i].x = x;
    WorldQuadVertices[i].y = y;
    WorldQuadVertices[i].z = z;
    WorldQuadVertices[i].u = u;
    WorldQuadVertices[i].v = v;
}

// Corners of a screen rectangle, in the order 1, 3, 2, 0.
void SetScreenRect(float left, float top, float right, float bottom, float u1, float v1, float u2, float v2) {
    SetScreenCorner(1, left, top, u1, v1);
    SetScreenCorner(3, right, top, u2, v1);
    SetScreenCorner(2, right, bottom, u2, v2);
    SetScreenCorner(0, left, bottom, u1, v2);
}

// A quad standing from the edge (y + height, z) up to the edge (y, z + depth).
void SetWorldRect(float x, float y, float z, float width, float height, float depth, float u1, float v1, float u2,
                  float v2) {
    // The upper edge lies at y and z + depth, the lower one at y + height and z. Height 0
    // therefore gives an upright quad, depth 0 a flat one, and both together a slope. With y 100,
    // height 0, z 0 and depth 32, the upper corners are at z 32 and the lower at z 0, all at y
    // 100.
    SetWorldCorner(1, x, y, z + depth, u1, v1);
    SetWorldCorner(3, x + width, y, z + depth, u2, v1);
    SetWorldCorner(2, x + width, y + height, z, u2, v2);
    SetWorldCorner(0, x, y + height, z, u1, v2);
}

// The texture stays bound after the draw, which is what lets a Bound function follow with the same
// picture.
void BindTexture(const TextureRef& texture) { CheckDevice(Device().SetTexture(0, texture), "SetTexture"); }

void DrawScreenStrip() {
    // Two triangles of a strip read four vertices, entries 0 to 3. The stride must be the size of
    // the vertex struct, or the device reads the later corners from the wrong place.
    CheckDevice(Device().DrawPrimitiveUP(gfx::TriangleStrip, 2, ScreenQuadVertices.data(), sizeof(ScreenVertex)),
                "DrawPrimitiveUP");
}

void DrawWorldStrip() {
    CheckDevice(Device().DrawPrimitiveUP(gfx::TriangleStrip, 2, WorldQuadVertices.data(), sizeof(WorldVertex)),
                "DrawPrimitiveUP");
}

// The first two rows of a rotation matrix for row vectors. The third is left out because a quad's
// offsets have no third component to multiply it by.
struct QuadMatrix {
    float m11, m12, m13, m21, m22, m23;
};

// Expects a unit quaternion and does not normalise it; another length would distort the quad. A
// quarter turn about z, with qz and qw about 0.7071, gives m11 = 0, m12 = 1, m21 = -1 and m22 = 0,
// so the offset (1, 0) becomes (0, 1).
QuadMatrix RotationOf(float qx, float qy, float qz, float qw) {
    return {1 - 2 * (qy * qy + qz * qz), 2 * (qx * qy + qz * qw), 2 * (qx * qz - qy * qw),
            2 * (qx * qy - qz * qw),     1 - 2 * (qx * qx + qz * qz), 2 * (qy * qz + qx * qw)};
}

// The offsets of a centred quad, each half size rounded for its own sign:
// left, right, top, bottom.
struct Offsets {
    float left, right, top, bottom;
};

// Rounding halves to even can change the drawn size of odd quads: width 5 gives -2 and 2, so 4
// across, while width 7 gives -4 and 4, so 8 across.
Offsets RoundedOffsets(float width, float height) {
    return {Round(-width / 2), Round(width / 2), Round(-height / 2), Round(height / 2)};
}

// Sets the world corners of a centred quad from a function of its offsets.
template <typename Place>
void SetCentredWorld(const Offsets& o, float u1, float v1, float u2, float v2, Place place) {
    // Both tables are indexed by strip vertex, so entry i of one must describe the same corner as
    // entry i of the other. Exchanging entries in one alone would mirror or twist the picture.
    const std::array<std::pair<float, float>, 4> offsets{
        {{o.left, o.bottom}, {o.left, o.top}, {o.right, o.bottom}, {o.right, o.top}}};
    const std::array<std::pair<float, float>, 4> uv{{{u1, v2}, {u1, v1}, {u2, v2}, {u2, v1}}};
    for (size_t i : {size_t(1), size_t(3), size_t(2), size_t(0)}) {
        const auto [x, y, z] = place(offsets[i].first, offsets[i].second);
        SetWorldCorner(i, x, y, z, uv[i].first, uv[i].second);
    }
}

}  // namespace

void DrawScreenQuad(const TextureRef& texture, float x, float y, float width, float height, float u1, float v1,
                    float u2, float v2, int32_t colour, int32_t specular) {
    SetScreenColours(Colour(colour), Colour(colour), Colour(colour), Colour(colour), Colour(specular));
    // Direct3D 8 and 9 put pixel centres on whole coordinates, so the shift by half a pixel lines
    // texels up with pixels. The left and top edges are first floored: x 10.3 puts the left edge
    // at 9.5.
    const float left = std::floor(x) - 0.5f, top = std::floor(y) - 0.5f;
    const float right = static_cast<float>(RoundUp(static_cast<double>(x + width))) - 0.5f;
    const float bottom = static_cast<float>(RoundUp(static_cast<double>(y + height))) - 0.5f;
    SetScreenRect(left, top, right, bottom, u1, v1, u2, v2);
    BindTexture(texture);
    DrawScreenStrip();
}

// Unlike DrawScreenQuad, this does not snap edges to whole pixels, so a fractional position or
// size reaches the device as given.
void DrawScreenQuadCorners(const TextureRef& texture, float x, float y, float width, float height, float u1,
                           float v1, float u2, float v2, int32_t topLeft, int32_t topRight, int32_t bottomLeft,
                           int32_t bottomRight, int32_t specular) {
    SetScreenColours(Colour(bottomLeft), Colour(topLeft), Colour(bottomRight), Colour(topRight), Colour(specular));
    SetScreenRect(x - 0.5f, y - 0.5f, x + width - 0.5f, y + height - 0.5f, u1, v1, u2, v2);
    BindTexture(texture);
    DrawScreenStrip();
}

// Turns the quad about its centre with unrounded half sizes. The rotated depth is dropped, so a
// turn about x or y only narrows the picture, without perspective.
void DrawScreenQuadRotated(const TextureRef& texture, float x, float y, float width, float height, float u1,
                           float v1, float u2, float v2, int32_t colour, int32_t specular, float qx, float qy,
                           float qz, float qw) {
    SetScreenColours(Colour(colour), Colour(colour), Colour(colour), Colour(colour), Colour(specular));
    const float cx = x + width / 2, cy = y + height / 2;
    const QuadMatrix m = RotationOf(qx, qy, qz, qw);
    auto corner = [&](size_t i, float ox, float oy, float u, float v) {
        // The half pixel is taken off after the rotation; inside it, the shift would turn with the
        // quad.
        SetScreenCorner(i, cx + ox * m.m11 + oy * m.m21 - 0.5f, cy + ox * m.m12 + oy * m.m22 - 0.5f, u, v);
    };
    corner(1, -width / 2, -height / 2, u1, v1);
    corner(3, width / 2, -height / 2, u2, v1);
    corner(2, width / 2, height / 2, u2, v2);
    corner(0, -width / 2, height / 2, u1, v2);
    BindTexture(texture);
    DrawScreenStrip();
}

void DrawBoundScreenQuad(float x, float y, float width, float height, float u1, float v1, float u2, float v2,
                         int32_t colour, int32_t specular) {
    SetScreenColours(Colour(colour), Colour(colour), Colour(colour), Colour(colour), Colour(specular));
    SetScreenRect(x - 0.5f, y - 0.5f, x + width - 0.5f, y + height - 0.5f, u1, v1, u2, v2);
    DrawScreenStrip();
}

void DrawBoundScreenQuadCorners(float x, float y, float width, float height, float u1, float v1, float u2, float v2,
                                int32_t topLeft, int32_t topRight, int32_t bottomLeft, int32_t bottomRight,
                                int32_t specular) {
    SetScreenColours(Colour(bottomLeft), Colour(topLeft), Colour(bottomRight), Colour(topRight), Colour(specular));
    SetScreenRect(x - 0.5f, y - 0.5f, x + width - 0.5f, y + height - 0.5f, u1, v1, u2, v2);
    DrawScreenStrip();
}

// The angle is in radians, and since screen y grows downwards a positive one turns the picture
// clockwise. Centre and half sizes are rounded but x and y are not: x 10, width 5 and angle 0 give
// a centre of 12 and edges at 9.5 and 13.5.
void DrawBoundScreenQuadRotated(float x, float y, float width, float height, float u1, float v1, float u2, float v2,
                                int32_t colour, int32_t specular, float angle) {
    SetScreenColours(Colour(colour), Colour(colour), Colour(colour), Colour(colour), Colour(specular));
    const Offsets o = RoundedOffsets(width, height);
    const float cx = x + Round(width / 2), cy = y + Round(height / 2);
    const float c = std::cos(angle), s = std::sin(angle);
    auto corner = [&](size_t i, float ox, float oy, float u, float v) {
        SetScreenCorner(i, cx + ox * c - oy * s - 0.5f, cy + ox * s + oy * c - 0.5f, u, v);
    };
    corner(1, o.left, o.top, u1, v1);
    corner(3, o.right, o.top, u2, v1);
    corner(2, o.right, o.bottom, u2, v2);
    corner(0, o.left, o.bottom, u1, v2);
    DrawScreenStrip();
}

// World corners get no half-pixel shift and no rounding, because they are not yet pixel positions.
void DrawWorldQuad(const TextureRef& texture, float x, float y, float z, float width, float height, float depth,
                   float u1, float v1, float u2, float v2, int32_t colour, int32_t specular) {
    SetWorldColours(Colour(colour), Colour(colour), Colour(colour), Colour(colour), Colour(specular));
    SetWorldRect(x, y, z, width, height, depth, u1, v1, u2, v2);
    BindTexture(texture);
    DrawWorldStrip();
}

void DrawWorldQuadRotated(const TextureRef& texture, float x, float y, float z, float width, float height,
                          float depth, float u1, float v1, float u2, float v2, int32_t colour, int32_t specular,
                          float qx, float qy, float qz, float qw) {
    SetWorldColours(Colour(colour), Colour(colour), Colour(colour), Colour(colour), Colour(specular));
    // A height other than 0 selects the flat case, in which depth is ignored and z is the height
    // of the centre. Only a height of exactly 0 uses depth.
    if (height != 0) {
        const Offsets o = RoundedOffsets(width, height);
        const float cx = x + Round(width / 2), cy = y + Round(height / 2);
        const QuadMatrix m = RotationOf(qx, qy, qz, qw);
        SetCentredWorld(o, u1, v1, u2, v2, [&](float ox, float oy) {
            return std::array<float, 3>{cx + ox * m.m11 + oy * m.m21, cy + ox * m.m12 + oy * m.m22,
                                        z + ox * m.m13 + oy * m.m23};
        });
    } else {
        // Standing: offsets in x and z, top up; the inverse rotation with its
        // second and third rows exchanged.
        const Offsets o{Round(-width / 2), Round(width / 2), Round(depth / 2), Round(-depth / 2)};
        // The centre lies half the depth below z, so with no turn z is the upper edge: z 100 and
        // depth 32 give a centre of 84 and a span from 68 to 100.
        const float cx = x + Round(width / 2), cz = z + Round(-depth / 2);
        // Negating the vector part of a unit quaternion inverts its rotation. The exchange below
        // then sends the second component to z and the third to y. A quarter turn about z that
        // moves a flat quad's right edge towards +y thus moves an upright quad's right edge
        // towards -z.
        const QuadMatrix m = RotationOf(-qx, -qy, -qz, qw);
        SetCentredWorld(o, u1, v1, u2, v2, [&](float ox, float oz) {
            return std::array<float, 3>{cx + ox * m.m11 + oz * m.m21, y + ox * m.m13 + oz * m.m23,
                                        cz + ox * m.m12 + oz * m.m22};
        });
    }
    BindTexture(texture);
    DrawWorldStrip();
}

// Turns within the quad's own plane: a flat quad keeps its z, an upright one its y. The angle is
// in radians, and a positive one moves the right edge towards +y when flat and towards +z when
// upright.
void DrawFloorQuadRotated(const TextureRef& texture, float x, float y, float z, float width, float height,
                          float depth, float u1, float v1, float u2, float v2, int32_t colour, int32_t specular,
                          float angle) {
    SetWorldColours(Colour(colour), Colour(colour), Colour(colour), Colour(colour), Colour(specular));
    const float c = std::cos(angle), s = std::sin(angle);
    if (height != 0) {
        const Offsets o = RoundedOffsets(width, height);
        const float cx = x + Round(width / 2), cy = y + Round(height / 2);
        SetCentredWorld(o, u1, v1, u2, v2, [&](float ox, float oy) {
            return std::array<float, 3>{cx + ox * c - oy * s, cy + ox * s + oy * c, z};
        });
    } else {
        const Offsets o{Round(-width / 2), Round(width / 2), Round(depth / 2), Round(-depth / 2)};
        const float cx = x + Round(width / 2), cz = z + Round(-depth / 2);
        SetCentredWorld(o, u1, v1, u2, v2, [&](float ox, float oz) {
            return std::array<float, 3>{cx + ox * c - oz * s, y, cz + ox * s + oz * c};
        });
    }
    BindTexture(texture);
    DrawWorldStrip();
}

void DrawBoundWorldQuad(float x, float y, float z, float width, float height, float depth, float u1, float v1,
                        float u2, float v2, int32_t colour, int32_t specular) {
    SetWorldColours(Colour(colour), Colour(colour), Colour(colour), Colour(colour), Colour(specular));
    SetWorldRect(x, y, z, width, height, depth, u1, v1, u2, v2);
    DrawWorldStrip();
}

void DrawBoundWorldQuadCorners(float x, float y, float z, float width, float height, float depth, float u1,
                               float v1, float u2, float v2, int32_t topLeft, int32_t topRight, int32_t bottomLeft,
                               int32_t bottomRight, int32_t specular) {
    SetWorldColours(Colour(bottomLeft), Colour(topLeft), Colour(bottomRight), Colour(topRight), Colour(specular));
    SetWorldRect(x, y, z, width, height, depth, u1, v1, u2, v2);
    DrawWorldStrip();
}

// Makes the quad face the camera by building its corners along the camera's own axes. The caller
// binds the texture and passes the view matrix in use.
void DrawBillboard(float x, float y, float z, float width, float height, const gfx::Matrix& view, float u1, float v1,
                   float u2, float v2, int32_t colour, int32_t specular, float angle, float scaleX, float scaleY,
                   float scaleZ) {
    SetWorldColours(Colour(colour), Colour(colour), Colour(colour), Colour(colour), Colour(specular));
    // Multiplying on the right turns the two axes within the view plane, so the quad spins but
    // still faces the camera. Angle 0 gives the view itself and skips the multiplication.
    const gfx::Matrix m = angle != 0 ? gfx::MatrixMultiply(view, gfx::MatrixRotationZ(angle)) : view;
    auto corner = [&](size_t i, float ox, float oy, float u, float v) {
        // In a Direct3D view matrix the first two columns are the camera's right and up directions
        // in world space. The oy term is subtracted because offsets grow downwards while the
        // second axis points up. Scaling comes last and along world axes, so unequal scales can
        // tilt the quad away from the camera.
        SetWorldCorner(i, x + scaleX * (ox * m(0, 0) - oy * m(0, 1)), y + scaleY * (ox * m(1, 0) - oy * m(1, 1)),
                       z + scaleZ * (ox * m(2, 0) - oy * m(2, 1)), u, v);
    };
    corner(1, -width / 2, -height / 2, u1, v1);
    corner(3, width / 2, -height / 2, u2, v1);
    corner(2, width / 2, height / 2, u2, v2);
    corner(0, -width / 2, height / 2, u1, v2);
    DrawWorldStrip();
}

// Has the same slope as SetWorldRect, but with one normal for all four corners and no vertex
// colours. The normal is passed on as given, without being normalised.
void DrawLitQuad(float x, float y, float z, float width, float height, float depth, float u1, float v1, float u2,
                 float v2, float nx, float ny, float nz) {
    auto corner = [&](size_t i, float cx, float cy, float cz, float u, float v) {
        LitQuadVertices[i] = {cx, cy, cz, nx, ny, nz, u, v};
    };
    corner(1, x, y, z + depth, u1, v1);
    corner(3, x + width, y, z + depth, u2, v1);
    corner(2, x + width, y + height, z, u2, v2);
    corner(0, x, y + height, z, u1, v2);
    CheckDevice(Device().DrawPrimitiveUP(gfx::TriangleStrip, 2, LitQuadVertices.data(), sizeof(LitVertex)),
                "DrawPrimitiveUP");
}

void DrawScreenLine(float x1, float y1, float x2, float y2, float u1, float v1, float u2, float v2, int32_t colour,
                    int32_t specular) {
    // A line reuses the first two entries of the quad array. That is harmless to later quads,
    // since each sets all four of its corners and colours again.
    for (size_t i = 0; i < 2; ++i) {
        ScreenQuadVertices[i].diffuse = Colour(colour);
        ScreenQuadVertices[i].specular = Colour(specular);
    }
    SetScreenCorner(0, x1 - 0.5f, y1 - 0.5f, u1, v1);
    SetScreenCorner(1, x2 - 0.5f, y2 - 0.5f, u2, v2);
    CheckDevice(Device().DrawPrimitiveUP(gfx::LineList, 1, ScreenQuadVertices.data(), sizeof(ScreenVertex)),
                "DrawPrimitiveUP");
}

void DrawWorldLine(float x1, float y1, float z1, float x2, float y2, float z2, float u1, float v1, float u2, float v2,
                   int32_t colour, int32_t specular) {
    for (size_t i = 0; i < 2; ++i) {
        WorldQuadVertices[i].diffuse = Colour(colour);
        WorldQuadVertices[i].specular = Colour(specular);
    }
    SetWorldCorner(0, x1, y1, z1, u1, v1);
    SetWorldCorner(1, x2, y2, z2, u2, v2);
    CheckDevice(Device().DrawPrimitiveUP(gfx::LineList, 1, WorldQuadVertices.data(), sizeof(WorldVertex)),
                "DrawPrimitiveUP");
}

// Returns its own list and touches neither the device nor the scratch arrays, so the caller can
// keep the result and draw it later.
std::vector<WorldVertex> BuildBoxMesh(float x, float y, float z, float width, float height, float depth,
                                      float uScale, float vScale, const std::array<FaceColours, 6>& faces) {
    struct Corner {
        float x, y, z;
    };
    // Corners 0 to 3 go round the rectangle at z, and 4 to 7 repeat it at z + depth, so adding 4
    // moves a corner straight up.
    const Corner c[8] = {{x, y, z},
                         {x, y + height, z},
                         {x + width, y + height, z},
                         {x + width, y, z},
                         {x, y, z + depth},
                         {x, y + height, z + depth},
                         {x + width, y + height, z + depth},
                         {x + width, y, z + depth}};
    // Per face: its six corners and the argument pair that colours it.
    const struct {
        // With positive sizes, the corners of every face run so that the cross product of a
        // triangle's edges points out of the box. Changing the order of one face would make
        // back-face culling treat it differently from the others.
        int corners[6];
        // The rows run bottom, west, top, east, south, north, which is not the order of the colour
        // pairs; this index links the two. The west face, for example, fills vertices 6 to 11 but
        // takes its colours from pair 0.
        int pair;
    } table[6] = {{{3, 0, 1, 1, 2, 3}, 4}, {{0, 4, 5, 5, 1, 0}, 0}, {{4, 7, 6, 6, 5, 4}, 5},
                  {{7, 3, 2, 2, 6, 7}, 2}, {{6, 2, 1, 1, 5, 6}, 1}, {{7, 4, 0, 0, 3, 7}, 3}};
    // Entry i belongs to corner i of a face. Entries 2 and 3 are equal, as are 0 and 5, because
    // the two triangles share those corners. Scales above 1 repeat the texture only if the sampler
    // wraps.
    const float uv[6][2] = {{uScale, vScale}, {0, vScale}, {0, 0}, {0, 0}, {uScale, 0}, {uScale, vScale}};
    std::vector<WorldVertex> vertices;
    vertices.reserve(36);
    for (const auto& face : table)
        for (int i = 0; i < 6; ++i) {
            const Corner& corner = c[face.corners[i]];
            const FaceColours& colours = faces[static_cast<size_t>(face.pair)];
            vertices.push_back({corner.x, corner.y, corner.z, Colour(colours.colour), Colour(colours.specular),
                                uv[i][0], uv[i][1]});
        }
    return vertices;
}

// Lowers the far end of the depth range so that a higher layer comes out nearer at the same
// projected depth. The setting stays in force for later draws until it is changed.
void SetViewportDepth(int32_t layer) {
    // Starts from the current viewport so that its position and size are kept.
    gfx::Viewport viewport = Device().GetViewport();
    const float step = 4.0f / 65535.0f;
    viewport.minZ = 0;
    // Layer 0 gives 1.0, and layer 10 gives 1 - 40/65535, about 0.9994. Nothing is clamped: a
    // negative layer exceeds 1, and layers from 16384 up fall below 0.
    viewport.maxZ = 1.0f - static_cast<float>(layer) * step;
    CheckDevice(Device().SetViewport(viewport), "SetViewport");
}

// A format the conversion does not know sets the factor to 0, which is transparent black, and
// raises no error.
void SetTextureFactor(const void*, int32_t format, int32_t colour) {
    CheckDevice(Device().SetRenderState(gfx::RsTextureFactor, Colour(ConvertColorForFormat(format, colour))),
                "SetRenderState");
}

// Alpha is forced to full, so 0x00123456 becomes 0xFF123456. Only the low 24 bits of the input
// survive, so a value encoded in the colour must fit in them.
int32_t ConvertColorForFormat(int32_t format, int32_t colour) {
    // R5G6B5 is given the 32-bit formats' answer: the texture factor is an ARGB colour whatever the surface.
    if (format == 20 || format == 21 || format == 22 || format == 23)
        return static_cast<int32_t>(static_cast<uint32_t>(colour) | 0xFF000000u);
    return 0;
}

// The kind sits in the top three bits of a Direct3D 8 declaration token: kind 2 shifted left by 29
// is 0x40000000. Kind 6 and anything outside 1 to 7 give 0.
int32_t MakeShaderDeclToken(int32_t kind) {
    switch (kind) {
        case 1: return 0x20000000;
        case 2: return 0x40000000;
        case 3: return 0x60000000;
        case 4: return static_cast<int32_t>(0x80000000u);
        case 5: return static_cast<int32_t>(0xA0000000u);
        case 7: return static_cast<int32_t>(0xE0000000u);
        default: return 0;
    }
}

// The stream number goes into the low bits unmasked, so a large or negative one would overwrite
// the kind.
int32_t MakeShaderDeclStream(int32_t stream) { return MakeShaderDeclToken(1) | stream; }

// The type starts at bit 16 above the register: register 5 with type 2 gives 0x40020005. Neither
// is masked, so a register of 65536 or more would spill into the type.
int32_t MakeShaderDeclRegister(int32_t reg, int32_t type) { return MakeShaderDeclToken(2) | (type * 65536) | reg; }

// All bits set is the end marker Direct3D 8 expects as the last token of a declaration; the bare
// kind 7 token, 0xE0000000, is a different value.
int32_t MakeShaderDeclEnd() { return -1; }

}  // namespace tk
