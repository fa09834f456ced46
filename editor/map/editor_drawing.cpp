/*
 * Builds small vertex lists for quads, lines, curves and outlines and hands them straight to the
 * device from memory. The quads and outlines reuse the shared arrays WorldQuadVertices and
 * ScreenQuadVertices, so each call overwrites what the last one left there; curves have their own
 * CurveVertices. Device calls go through Device, which raises an error when there is no device,
 * and CheckDevice, which receives their results. The last two functions belong together: the
 * surface created by one is lockable so that the other can read single pixels from it, given the
 * format the first reported.
 */
#include "editor/map/editor_drawing.h"

#include "engine/base/error.h"
#include "engine/base/globals_group.h"
#include "engine/render/direct3d.h"

#include "platform/gfx/types.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace tk {

// One list feeds both the definitions and Reset, so a variable added here is defined and reset
// together.
#define TK_EDITOR_DRAWING_GLOBALS(X) X(CurveVertices)

TK_EDITOR_DRAWING_GLOBALS(TK_DEFINE_GLOBAL)

void EditorDrawingGlobals::Reset() { TK_EDITOR_DRAWING_GLOBALS(TK_RESET_GLOBAL) }

namespace {

gfx::Device& Device() {
    if (!RenderDevice) throw Error(ObjectNotSet, QStringLiteral("There is no device to draw with."));
    return *RenderDevice;
}

void BindTexture(const TextureRef& texture) { CheckDevice(Device().SetTexture(0, texture), "SetTexture"); }

// count is the number of primitives, not vertices: a triangle strip of 2 reads 4 vertices, a line
// strip of 4 reads 5 and a line list of 1 reads 2. The array must hold at least that many, and the
// stride is taken from the vertex type.
template <typename Vertex>
void Draw(uint32_t primitive, uint32_t count, const Vertex* vertices) {
    CheckDevice(Device().DrawPrimitiveUP(primitive, count, vertices, sizeof(Vertex)), "DrawPrimitiveUP");
}

// The corner offsets of a centred quad in strip order, with the texture
// coordinates each takes.
struct Corner {
    float dx, dy, u, v;
};

// The order is bottom left, top left, bottom right, top right with y downwards, which a strip
// turns into two triangles sharing the diagonal. A negative halfHeight swaps the rows while the
// texture coordinates stay with their entries; the standing quad relies on this.
std::array<Corner, 4> CentredCorners(float halfWidth, float halfHeight, float u1, float v1, float u2, float v2) {
    return {{{-halfWidth, halfHeight, u1, v2},
             {-halfWidth, -halfHeight, u1, v1},
             {halfWidth, halfHeight, u2, v2},
             {halfWidth, -halfHeight, u2, v1}}};
}

// Four vertices make a quad, five a closed outline; count must not exceed the array's five. The
// casts keep the bits of the signed colours, so an alpha of 128 or more, which makes the number
// negative, survives.
template <typename Vertex>
void SetColours(std::array<Vertex, 5>& vertices, size_t count, int32_t colour, int32_t specular) {
    for (size_t i = 0; i < count; ++i) {
        vertices[i].diffuse = static_cast<uint32_t>(colour);
        vertices[i].specular = static_cast<uint32_t>(specular);
    }
}

void SetWorld(size_t i, float x, float y, float z, float u, float v) {
    WorldVertex& vertex = WorldQuadVertices[i];
    vertex.x = x, vertex.y = y, vertex.z = z, vertex.u = u, vertex.v = v;
}

struct NineSlicePiece {
    float x, y, width, height, u1, v1, u2, v2;
};

// The nine pieces, row by row from the top left.
std::array<NineSlicePiece, 9> NineSlicePieces(float x, float y, float width, float height, float cornerWidth,
                                              float cornerHeight) {
    const std::array<float, 4> third{0.0f / 3, 1.0f / 3, 2.0f / 3, 3.0f / 3};
    // The last column and row are measured back from the far edge. With width 100 and cornerWidth
    // 16 the columns start at x, x + 16 and x + 84 and are 16, 68 and 16 wide. The width must be
    // at least twice cornerWidth, or the middle column gets a negative width; the same holds for
    // the height.
    const std::array<float, 3> left{x, x + cornerWidth, x + width - cornerWidth};
    const std::array<float, 3> top{y, y + cornerHeight, y + height - cornerHeight};
    const std::array<float, 3> across{cornerWidth, width - 2 * cornerWidth, cornerWidth};
    const std::array<float, 3> down{cornerHeight, height - 2 * cornerHeight, cornerHeight};
    std::array<NineSlicePiece, 9> pieces{};
    for (size_t row = 0; row < 3; ++row)
        for (size_t column = 0; column < 3; ++column)
            pieces[row * 3 + column] = {left[column],  top[row],   across[column],    down[row],
                                        third[column], third[row], third[column + 1], third[row + 1]};
    return pieces;
}

}  // namespace

void DrawPreviewSprite(const TextureRef& texture, float x, float y, float width, float height, float u1, float v1,
                       float u2, float v2, int32_t colour, int32_t specular, float angle) {
    BindTexture(texture);
    DrawBoundScreenQuadRotated(x, y, width, height, u1, v1, u2, v2, colour, specular, angle);
}

void DrawBoundWorldQuadRotated(float x, float y, float z, float width, float height, float depth, float u1, float v1,
                               float u2, float v2, int32_t colour, int32_t specular, float angle) {
    SetColours(WorldQuadVertices, 4, colour, specular);
    // In the default rounding mode halves go to the even number, so an odd size changes by one:
    // width 5 gives a half of 2 and a quad 4 wide, width 7 a half of 4 and a quad 8 wide.
    const float halfWidth = std::nearbyint(width / 2);
    if (height != 0) {
        const float c = std::cos(angle), s = std::sin(angle);
        const float halfHeight = std::nearbyint(height / 2);
        const float cx = x + halfWidth, cy = y + halfHeight;
        const auto corners = CentredCorners(halfWidth, halfHeight, u1, v1, u2, v2);
        for (size_t i = 0; i < 4; ++i) {
            const Corner& k = corners[i];
            // The offset is turned about the origin and then moved to the centre, so the centre
            // stays put at any angle. With y downwards a positive angle turns the quad clockwise
            // on screen.
            SetWorld(i, cx + k.dx * c - k.dy * s, cy + k.dx * s + k.dy * c, z, k.u, k.v);
        }
    } else {
        // Standing: the offsets run along x and z, the top (v1) at the higher z.
        const float c = std::cos(-angle), s = std::sin(-angle);
        const float halfDepth = std::nearbyint(depth / 2);
        // z is the top edge, so the centre lies half a depth below it. With z = 40 and depth = 20,
        // unturned, the centre is at 30, the v2 row at 20 and the v1 row at 40.
        const float cx = x + halfWidth, cz = z - halfDepth;
        const auto corners = CentredCorners(halfWidth, -halfDepth, u1, v1, u2, v2);
        for (size_t i = 0; i < 4; ++i) {
            const Corner& k = corners[i];
            SetWorld(i, cx + k.dx * c - k.dy * s, y, cz + k.dx * s + k.dy * c, k.u, k.v);
        }
    }
    Draw(gfx::TriangleStrip, 2, WorldQuadVertices.data());
}

void DrawLine(float x1, float y1, float z1, float x2, float y2, float z2, float u1, float v1, float u2, float v2,
              int32_t colour1, int32_t specular1, int32_t colour2, int32_t specular2) {
    // Fills just the first two entries of the shared array; the rest keep the values of an earlier
    // call, which the single line does not read.
    WorldQuadVertices[0] = {x1, y1, z1, static_cast<uint32_t>(colour1), static_cast<uint32_t>(specular1), u1, v1};
    WorldQuadVertices[1] = {x2, y2, z2, static_cast<uint32_t>(colour2), static_cast<uint32_t>(specular2), u2, v2};
    Draw(gfx::LineList, 1, WorldQuadVertices.data());
}

void DrawBezierCurve(const CurvePoint& p0, const CurvePoint& p1, const CurvePoint& p2, const CurvePoint& p3,
                     int32_t segments, float u1, float v1, float u2, float v2, int32_t colour, int32_t specular) {
    // No segment would divide by zero: there is no curve to draw.
    if (segments < 1) {
        CurveVertices.clear();
        return;
    }
    // Both ends of the curve need a vertex, hence one more than the segments: 8 segments take 9.
    CurveVertices.assign(static_cast<size_t>(segments) + 1, WorldVertex{});
    for (int32_t i = 0; i <= segments; ++i) {
        // Dividing by segments makes the first t exactly 0 and the last exactly 1, so the strip
        // starts on p0 and ends on p3 without a gap.
        const float t = static_cast<float>(static_cast<double>(i) / segments);
        const float s = 1 - t;
        // The four weights add up to 1. At t = 0.5 they are 0.125, 0.375, 0.375 and 0.125, so p1
        // and p2 pull the curve without it generally passing through them.
        const float a = s * s * s, b = 3 * t * s * s, c = 3 * t * t * s, d = t * t * t;
        auto axis = [&](float CurvePoint::*coordinate) {
            return a * (p0.*coordinate) + b * (p1.*coordinate) + c * (p2.*coordinate) + d * (p3.*coordinate);
        };
        // The texture coordinates run evenly with t, not with the length along the curve, so a
        // texture stretches where the points lie further apart.
        CurveVertices[static_cast<size_t>(i)] = {axis(&CurvePoint::x),
                                                 axis(&CurvePoint::y),
                                                 axis(&CurvePoint::z),
                                                 static_cast<uint32_t>(colour),
                                                 static_cast<uint32_t>(specular),
                                                 u1 * s + u2 * t,
                                                 v1 * s + v2 * t};
    }
    Draw(gfx::LineStrip, static_cast<uint32_t>(segments), CurveVertices.data());
}

void DrawRectOutline(float x, float y, float width, float height, int32_t colour) {
    SetColours(ScreenQuadVertices, 5, colour, 0);
    // A line strip does not close itself, so the first corner is repeated as the fifth point.
    const std::array<std::pair<float, float>, 5> points{
        {{x, y}, {x + width, y}, {x + width, y + height}, {x, y + height}, {x, y}}};
    for (size_t i = 0; i < points.size(); ++i) {
        ScreenVertex& vertex = ScreenQuadVertices[i];
        vertex.x = points[i].first, vertex.y = points[i].second, vertex.u = 0, vertex.v = 0;
    }
    Draw(gfx::LineStrip, 4, ScreenQuadVertices.data());
}

void DrawWorldQuadOutline(float x, float y, float z, float width, float height, float depth, int32_t colour) {
    SetColours(WorldQuadVertices, 5, colour, 0);
    SetWorld(0, x, y, z, 0, 0);
    SetWorld(1, x + width, y, z, 0, 0);
    // Height and depth both change on the far edge: depth 0 gives a flat rectangle, height 0 an
    // upright one, and both together a sloping one.
    SetWorld(2, x + width, y + height, z + depth, 0, 0);
    SetWorld(3, x, y + height, z + depth, 0, 0);
    SetWorld(4, x, y, z, 0, 0);
    Draw(gfx::LineStrip, 4, WorldQuadVertices.data());
}

void DrawNineSliceBox(const TextureRef& texture, float x, float y, float width, float height, float cornerWidth,
                      float cornerHeight, int32_t colour, int32_t specular) {
    BindTexture(texture);
    for (const NineSlicePiece& p : NineSlicePieces(x, y, width, height, cornerWidth, cornerHeight))
        DrawBoundScreenQuad(p.x, p.y, p.width, p.height, p.u1, p.v1, p.u2, p.v2, colour, specular);
}

void DrawNineSliceBoxInWorld(const TextureRef& texture, float x, float y, float width, float height, float cornerWidth,
                             float cornerHeight, int32_t colour, int32_t specular) {
    BindTexture(texture);
    for (const NineSlicePiece& p : NineSlicePieces(x, y, width, height, cornerWidth, cornerHeight))
        DrawBoundWorldQuad(p.x, p.y, 0, p.width, p.height, 0, p.u1, p.v1, p.u2, p.v2, colour, specular);
}

std::shared_ptr<gfx::Surface> CreateRenderTargetSurface(int32_t width, int32_t height, int32_t& format) {
    // Cleared before anything can fail, so a caller never sees an old format next to a missing
    // surface.
    format = 0;
    if (!Direct3D) throw Error(ObjectNotSet, QStringLiteral("There is no Direct3D object to ask for a surface."));
    // The order is the preference: the first format accepted wins and the rest are not asked
    // about.
    for (uint32_t candidate : {gfx::FormatR8G8B8, gfx::FormatX8R8G8B8, gfx::FormatA8R8G8B8}) {
        if (Direct3D->CheckDeviceFormat(static_cast<uint32_t>(AdapterIndex), static_cast<uint32_t>(DeviceKind),
                                        DesktopMode.format, gfx::UsageRenderTarget, gfx::ResourceSurface,
                                        candidate) == gfx::Ok) {
            format = static_cast<int32_t>(candidate);
            break;
        }
    }
    if (format == 0) return nullptr;
    std::shared_ptr<gfx::Surface> surface;
    // Negative sizes become 0, since the cast would otherwise turn -1 into 4294967295. The true
    // asks for a lockable surface, without which ReadSurfacePixel could not lock it.
    CheckDevice(Device().CreateRenderTarget(static_cast<uint32_t>(std::max(width, 0)),
                                            static_cast<uint32_t>(std::max(height, 0)), static_cast<uint32_t>(format),
                                            true, surface),
                "CreateRenderTarget");
    return surface;
}

int32_t ReadSurfacePixel(gfx::Surface& surface, int32_t format, int32_t x, int32_t y) {
    const uint32_t own = static_cast<uint32_t>(format);
    size_t bytesPerPixel = 0;
    if (own == gfx::FormatR8G8B8) bytesPerPixel = 3;
    if (own == gfx::FormatX8R8G8B8 || own == gfx::FormatA8R8G8B8) bytesPerPixel = 4;
    if (bytesPerPixel == 0) return 0;
    // A point off the surface would be read from outside its pixels.
    if (x < 0 || y < 0 || static_cast<uint32_t>(x) >= surface.Width() || static_cast<uint32_t>(y) >= surface.Height())
        return 0;
    gfx::LockedRect locked;
    CheckDevice(surface.LockRect(locked), "LockRect");
    uint32_t pixel = 0;
    // Rows are stepped by the pitch, which may be longer than the pixels of a row. Copying into a
    // zeroed integer lets three-byte pixels leave the top byte 0: bytes 30 20 10 (hex) in memory
    // become 0x102030, red 10.
    std::memcpy(&pixel,
                locked.bits + static_cast<size_t>(x) * bytesPerPixel +
                    static_cast<size_t>(y) * static_cast<size_t>(locked.pitch),
                bytesPerPixel);
    surface.UnlockRect();
    // The mask drops the fourth byte, alpha or unused, so the same colour compares equal in all
    // three formats.
    return static_cast<int32_t>(pixel & 0x00FFFFFFu);
}

}  // namespace tk
