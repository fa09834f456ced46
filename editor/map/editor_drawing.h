#pragma once

// The editor's own drawing primitives over RenderDevice: the sprite panel's
// turned sprite frame, the map's turned markers, lines, curves, outlines,
// the script canvas's bordered boxes, and the effect panel's off-screen
// picking surface. Each call fills a scratch array and draws it from user
// memory at once. None sets a vertex format or a render state: the caller
// sets ScreenVertexFormat before a screen-space call and WorldVertexFormat
// before a world-space one. Only the calls that take a texture bind one
// (stage 0); the others draw with the texture bound. A failing device call
// is raised.

#include "engine/render/primitives.h"

#include "platform/gfx/device.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace tk {

// The last curve drawn, one vertex more than its segments.
extern std::vector<WorldVertex> CurveVertices;

struct EditorDrawingGlobals {
    static void Reset();
};

// A screen quad of width x height at (x, y) turned by angle (radians) about
// its centre; the half sizes are whole (halves to even) and the corners lie
// half a pixel up and left, as the renderer's screen quads do.
void DrawPreviewSprite(const TextureRef& texture, float x, float y, float width, float height, float u1, float v1,
                       float u2, float v2, int32_t colour, int32_t specular, float angle);
// A world quad turned about its centre: flat at height z when height is not
// 0, else standing at y over width along x and depth along z, the given z
// its top edge.
void DrawBoundWorldQuadRotated(float x, float y, float z, float width, float height, float depth, float u1, float v1,
                               float u2, float v2, int32_t colour, int32_t specular, float angle);
// One world line, each end with its own colours.
void DrawLine(float x1, float y1, float z1, float x2, float y2, float z2, float u1, float v1, float u2, float v2,
              int32_t colour1, int32_t specular1, int32_t colour2, int32_t specular2);

struct CurvePoint {
    float x = 0, y = 0, z = 0;
};
// The cubic curve through the four control points as a strip of segments
// lines; fewer than one segment draws nothing.
void DrawBezierCurve(const CurvePoint& p0, const CurvePoint& p1, const CurvePoint& p2, const CurvePoint& p3,
                     int32_t segments, float u1, float v1, float u2, float v2, int32_t colour, int32_t specular);
// Closed outlines, specular 0 and texture coordinates 0: a screen rectangle,
// and a world one from (x, y, z) to (x + width, y + height, z + depth).
void DrawRectOutline(float x, float y, float width, float height, int32_t colour);
void DrawWorldQuadOutline(float x, float y, float z, float width, float height, float depth, int32_t colour);

// A bordered box from a texture cut in thirds: corners of cornerWidth x
// cornerHeight keep their size, the edges and the middle stretch. In
// screen space, or lying flat at height 0 in world space (y downwards).
void DrawNineSliceBox(const TextureRef& texture, float x, float y, float width, float height, float cornerWidth,
                      float cornerHeight, int32_t colour, int32_t specular);
void DrawNineSliceBoxInWorld(const TextureRef& texture, float x, float y, float width, float height, float cornerWidth,
                             float cornerHeight, int32_t colour, int32_t specular);

// A lockable render target of the first format the adapter accepts on the
// desktop's format, of R8G8B8, X8R8G8B8 and A8R8G8B8; nothing and format 0
// when it accepts none.
std::shared_ptr<gfx::Surface> CreateRenderTargetSurface(int32_t width, int32_t height, int32_t& format);
// The pixel's colour as red << 16 | green << 8 | blue; 0 for a format other
// than those three and for a point outside the surface.
int32_t ReadSurfacePixel(gfx::Surface& surface, int32_t format, int32_t x, int32_t y);

}  // namespace tk
