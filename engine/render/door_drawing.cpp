/*
 * Shapes a door placement into one or two upright quads and draws them as triangle strips with the
 * pictures of its door set. DrawDoor settles the style and the opening, BuildQuads moves the
 * corners and the texture edges together, and DrawPicture binds one picture and sends the quads.
 * The affected and unaffected pictures get the same quads, so they cover exactly the same area. No
 * state is kept here between calls, and device failures are raised through CheckDevice.
 */
#include "engine/render/door_drawing.h"

#include "engine/base/conversions.h"
#include "engine/base/settings.h"
#include "engine/model/resources.h"
#include "engine/render/direct3d.h"
#include "engine/render/texture_table.h"
#include "engine/world/game_loop.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace tk {

namespace {

constexpr float Pi = std::numbers::pi_v<float>;

// The door set's pictures, in record order.
enum DoorPicture : size_t { FullPicture = 0, AffectedPicture = 1, UnaffectedPicture = 2 };

// One upright quad: its two vertical edges (x, y), bottom and top, and the
// texture coordinates of its left, right, top and bottom edges.
struct DoorQuad {
    float leftX, leftY, rightX, rightY, bottom, top;
    float uLeft, uRight, vTop, vBottom;
};

struct DoorQuads {
    std::array<DoorQuad, 2> quads{};
    size_t count = 0;
};

float DrawnOpening(int32_t style, float opening) {
    if (PlayingFlag || opening != 0 || LastFrameTick == 0) return opening;
    const float c = float(AnimationClock(LastFrameTick) % 1000) / 1000;
    switch (style) {
        case DoorRotateLeft:
        case DoorRotateRight: return c * 2 - 1;
        case DoorRotateLeftUp:
        case DoorRotateRightUp: return -c;
        default: return c;
    }
}

// The flattened form draws the sliding styles as their hiding counterparts.
int32_t FlattenedStyle(int32_t style) {
    switch (style) {
        case DoorSlideLeft: return DoorHideLeft;
        case DoorSlideUp: return DoorHideUp;
        case DoorSlideRight: return DoorHideRight;
        case DoorSlideSplitHorizontal: return DoorHideSplitHorizontal;
        default: return style;
    }
}

// The upper and lower halves of the cell part from the middle, each
// hiding its inner edge.
DoorQuads SplitVertically(const DoorQuad& q, float z, float h, float t, float sv) {
    // A cell is 1/4 of the sheet high, so t / 8 uses up half a cell exactly at t = 1. With z = 0,
    // h = 64 and t = 0.5 the upper half spans 48 to 64 and the lower 0 to 16; the rows next to the
    // middle stay on the moving edges and the outer rows drop out.
    const float vMiddle = (q.vTop + q.vBottom) / 2;
    DoorQuad upper = q, lower = q;
    upper.bottom = z + h / 2 + t * h / 2, upper.vTop += sv * t / 8, upper.vBottom = vMiddle;
    lower.top = z + h / 2 - t * h / 2, lower.vTop = vMiddle, lower.vBottom -= sv * t / 8;
    return {{upper, lower}, 2};
}

// The left and right halves part from the middle: hiding, each shrinks
// toward its outer edge; sliding, each moves whole.
DoorQuads SplitHorizontally(const DoorQuad& q, float x, float w, float t, float su, bool hide) {
    const float uMiddle = (q.uLeft + q.uRight) / 2;
    DoorQuad left = q, right = q;
    // With x = 0, w = 32 and t = 0.5 the left half spans 0 to 8 when hiding and -8 to 8 when
    // sliding, the right half 24 to 32 or 24 to 40.
    left.leftX = hide ? x : x - t * w / 2, left.rightX = x + w / 2 - t * w / 2, left.uRight = uMiddle;
    right.leftX = x + w / 2 + t * w / 2, right.rightX = hide ? x + w : x + w + t * w / 2, right.uLeft = uMiddle;
    // Half a cell is 1/16 of the sheet wide, so the texture is cut at the rate the half shrinks
    // and the picture keeps its proportions.
    if (hide) left.uLeft += su * t / 16, right.uRight -= su * t / 16;
    return {{left, right}, 2};
}

DoorQuads BuildQuads(const DoorPlacement& door, int32_t style, float t) {
    const float x = door.X, y = door.Y, z = door.Z, w = float(door.Width), h = door.Height;
    // Texture shifts are given for an unflipped cell; a flip reverses them.
    const float su = door.FlipU ? -1.0f : 1.0f, sv = door.FlipV ? -1.0f : 1.0f;
    DoorQuad q{x, y, x + w, y, z, z + h, door.U1, door.U2, door.V1, door.V2};
    // The flips must come before the style: the cases below shift the edge that is drawn on the
    // left or at the top, whichever side of the cell it now shows.
    if (door.FlipU) std::swap(q.uLeft, q.uRight);
    if (door.FlipV) std::swap(q.vTop, q.vBottom);
    switch (style) {
        case DoorNone: break;
        case DoorRotateLeft:
        case DoorRotateLeftUp:
        case DoorRotateLeftDown:
            // The left edge is the hinge. At t = 1 the right edge has swung a quarter turn to (x,
            // y + w), at t = -1 to (x, y - w).
            q.rightX = x + w * std::cos(t * Pi / 2), q.rightY = y + w * std::sin(t * Pi / 2);
            break;
        case DoorRotateRight:
        case DoorRotateRightUp:
        case DoorRotateRightDown:
            // The hinge is the right edge, so the angle starts at Pi: t = 0 gives the closed left
            // edge x, t = 1 gives (x + w, y + w).
            q.leftX = x + w + w * std::cos(Pi - t * Pi / 2), q.leftY = y + w * std::sin(Pi - t * Pi / 2);
            break;
        // The squeezing styles move an edge but leave the texture whole, so the picture is
        // compressed.
        case DoorSqueezeLeft: q.rightX = x + w - t * w; break;
        case DoorSqueezeUp: q.bottom = z + t * h; break;
        case DoorSqueezeRight: q.leftX = x + t * w; break;
        case DoorSqueezeDown: q.top = z + h - t * h; break;
        // The hiding styles also cut the texture on the far side, by the cell's 1/8 width or 1/4
        // height times t, so the picture seems to slide away behind the fixed edge at its full
        // scale.
        case DoorHideLeft: q.rightX = x + w - t * w, q.uLeft += su * t / 8; break;
        case DoorHideUp: q.bottom = z + t * h, q.vTop += sv * t / 4; break;
        case DoorHideRight: q.leftX = x + t * w, q.uRight -= su * t / 8; break;
        case DoorHideDown: q.top = z + h - t * h, q.vBottom -= sv * t / 4; break;
        case DoorSlideLeft: q.leftX = x - t * w, q.rightX = x + w - t * w; break;
        case DoorSlideUp: q.bottom = z + t * h, q.top = z + h + t * h; break;
        case DoorSlideRight: q.leftX = x + t * w, q.rightX = x + w + t * w; break;
        case DoorHideSplitVertical: return SplitVertically(q, z, h, t, sv);
        case DoorHideSplitHorizontal: return SplitHorizontally(q, x, w, t, su, true);
        case DoorSlideSplitHorizontal: return SplitHorizontally(q, x, w, t, su, false);
        // A style outside the list gives no quads, which DrawDoor takes as nothing to draw.
        default: return {};
    }
    return {{q}, 1};
}

// The quad's vertices in strip order; flattened, each height is laid onto
// the ground south of it at the door's bottom.
std::array<WorldVertex, 4> Vertices(const DoorQuad& q, bool flattened, float groundZ, uint32_t colour,
                                    uint32_t specular) {
    std::array<WorldVertex, 4> v{{{q.leftX, q.leftY, q.bottom, colour, specular, q.uLeft, q.vBottom},
                                  {q.leftX, q.leftY, q.top, colour, specular, q.uLeft, q.vTop},
                                  {q.rightX, q.rightY, q.bottom, colour, specular, q.uRight, q.vBottom},
                                  {q.rightX, q.rightY, q.top, colour, specular, q.uRight, q.vTop}}};
    // The height must be added to y before z is overwritten. With y = 100, z = 0 and h = 64, the
    // bottom edge stays at 100 and the top edge lands at 164.
    if (flattened)
        for (WorldVertex& vertex : v) vertex.y += vertex.z, vertex.z = groundZ;
    return v;
}

gfx::Device& Device() {
    if (!RenderDevice) throw Error(ObjectNotSet, QStringLiteral("There is no device to draw with."));
    return *RenderDevice;
}

void DrawPicture(const TextureRef& texture, const DoorQuads& quads, const DoorPlacement& door, int32_t colour) {
    CheckDevice(Device().SetTexture(0, texture), "SetTexture");
    for (size_t i = 0; i < quads.count; ++i) {
        const auto v = Vertices(quads.quads[i], door.Flattened, door.Z, uint32_t(colour), uint32_t(door.Specular));
        CheckDevice(Device().DrawPrimitiveUP(gfx::TriangleStrip, 2, v.data(), sizeof(WorldVertex)),
                    "DrawPrimitiveUP");
    }
}

}  // namespace

void DrawDoor(int32_t doorSet, const DoorPlacement& door) {
    // The sign is tested first, because a negative index cast to size_t would turn into a huge
    // one.
    if (doorSet < 0 || size_t(doorSet) >= DoorSets.size()) return;
    const auto& pictures = DoorSets[size_t(doorSet)].Pictures;
    const int32_t style = door.Flattened ? FlattenedStyle(door.Style) : door.Style;
    // The opening follows the door's own style. Flattening only turns sliding styles into hiding
    // ones, and both take the same default sweep, so the shadow keeps step with the door.
    const DoorQuads quads = BuildQuads(door, style, DrawnOpening(door.Style, door.Opening));
    if (quads.count == 0) return;
    if (door.Flattened) {
        if (const TextureRef& full = FindTexture(pictures[FullPicture].tgTexture))
            DrawPicture(full, quads, door, door.Color);
        return;
    }
    if (const TextureRef& affected = FindTexture(pictures[AffectedPicture].tgTexture))
        DrawPicture(affected, quads, door, door.Color);
    if (const TextureRef& unaffected = FindTexture(pictures[UnaffectedPicture].tgTexture))
        DrawPicture(unaffected, quads, door, door.SecondColor);
}

}  // namespace tk
