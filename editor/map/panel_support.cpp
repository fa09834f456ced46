/*
 * Answers the map panel's questions about the pointer, the drag box and the field links. The
 * pointer tests read the shared mouse position and map extent and reduce them to two axes, x with
 * y or, in side view, x with z. Their tolerance is divided by the zoom, so it stays the same width
 * on screen. The box and link helpers work on what they are given, except that SideView picks the
 * axis the boxes ignore.
 */
#include "editor/map/panel_support.h"

#include "editor/map/map_view_state.h"
#include "engine/render/drawing_state.h"

#include <cmath>

namespace tk {

namespace {

// The border zone's width in map units: 4 view pixels.
float EdgeZone() { return 4.0f / ViewZoom; }

struct PointerAxes {
    float p, q;   // across and up the view
    float w, v;   // their extents
};

// In side view the vertical axis is measured from the top, so z is subtracted from the depth: at
// depth 96 a z of 96 becomes 0, the upper edge.
PointerAxes Axes() {
    if (SideView)
        return {MouseMapPos.x, float(MapExtent.depth) - MouseMapPos.z, float(MapExtent.width),
                float(MapExtent.depth)};
    return {MouseMapPos.x, MouseMapPos.y, float(MapExtent.width), float(MapExtent.height)};
}

// Moving 2 to 5 sends 2 to 5, lowers 3, 4 and 5 by one and leaves 6. Removing 2 gives -1 for it
// and lowers all above. The tests for -1 keep lower indexes, and links that are already -1,
// unchanged on removal.
int32_t MovedIndex(int32_t r, int32_t from, int32_t to) {
    if (r == from) return to;
    if (r > from && (r <= to || to == -1)) return r - 1;
    if (r < from && r >= to && to != -1) return r + 1;
    return r;
}

}  // namespace

int32_t GetBorderHandle() {
    const float t = EdgeZone();
    const PointerAxes a = Axes();
    const auto near = [t](float value, float at) { return std::fabs(value - at) <= t; };
    // Corners are tested before edges, since a pointer at a corner is near two edges as well.
    if (near(a.p, 0) && near(a.q, 0)) return 1;
    if (near(a.p, a.w) && near(a.q, a.v)) return 5;
    if (near(a.p, a.w) && near(a.q, 0)) return 3;
    if (near(a.p, 0) && near(a.q, a.v)) return 7;
    int32_t edge = NoDragEdge;
    // The pointer may lie slightly outside across an edge, but along it must be within the map. On
    // a map so small that several edges match, the later assignment wins.
    if (a.q >= 0 && a.q < a.v) {
        if (std::fabs(a.p) > t && near(a.p, a.w)) edge = 4;
        if (near(a.p, 0)) edge = 0;
    }
    if (a.p >= 0 && a.p < a.w) {
        if (std::fabs(a.q) > t && near(a.q, a.v)) edge = 6;
        if (near(a.q, 0)) edge = 2;
    }
    return edge;
}

bool PointerNearBorder() {
    const float t = EdgeZone();
    const float p = MouseMapPos.x;
    const float w = float(MapExtent.width);
    const float q = SideView ? MouseMapPos.z : MouseMapPos.y;
    const float v = float(SideView ? MapExtent.depth : MapExtent.height);
    // One-sided comparisons make every position outside the map count as near.
    return p <= t || p > w - t || q <= t || q > v - t;
}

CollisionBox ZoneBoxAtCursor(const CollisionBox& box) {
    CollisionBox seen = box;
    if (SideView) seen.y1 = seen.y2 = 0;
    else seen.z1 = seen.z2 = 0;
    return seen;
}

// Expects a box already flattened by ZoneBoxAtCursor; the selection's own extent along the hidden
// axis is not looked at.
bool DragBoxEquals(const CollisionBox& box, const CollisionBox& selection) {
    if (box.x1 != selection.x1 || box.x2 != selection.x2) return false;
    if (SideView) return box.y1 == 0 && box.y2 == 0 && box.z1 == selection.z1 && box.z2 == selection.z2;
    return box.y1 == selection.y1 && box.y2 == selection.y2 && box.z1 == 0 && box.z2 == 0;
}

void MoveFieldLinks(GameMap& map, int32_t from, int32_t to) {
    for (InterfaceField& field : map.Fields) field.Associated = MovedIndex(field.Associated, from, to);
    map.SelectorField = MovedIndex(map.SelectorField, from, to);
    map.CancelField = MovedIndex(map.CancelField, from, to);
}

}  // namespace tk
