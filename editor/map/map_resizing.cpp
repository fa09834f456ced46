#include "editor/map/map_resizing.h"

#include "editor/map/editor_hooks.h"
#include "editor/map/map_file_commands.h"
#include "editor/map/map_mouse_tools.h"
#include "editor/map/map_object_engine.h"
#include "editor/map/map_panel_port.h"
#include "editor/map/map_panel_state.h"
#include "editor/map/map_view_state.h"
#include "editor/map/object_references.h"
#include "editor/map/panel_support.h"
#include "editor/map/tool_cursor.h"
#include "editor/map/undo_ring.h"
#include "engine/base/globals_group.h"
#include "engine/base/long_arithmetic.h"
#include "engine/hooks/host_port.h"
#include "engine/model/game_map.h"
#include "engine/render/drawing_state.h"
#include "engine/world/collision_grid.h"

#include <cmath>
#include <utility>
#include <vector>

namespace tk {

#define TK_MAP_RESIZING_GLOBALS(X) X(DimensionRightDrag, false)
TK_MAP_RESIZING_GLOBALS(TK_DEFINE_GLOBAL)
void MapResizingGlobals::Reset() { TK_MAP_RESIZING_GLOBALS(TK_RESET_GLOBAL) }

namespace {

namespace kinds = object_kind;
namespace area = object_area;

constexpr int32_t Cell = 32;
constexpr int32_t DimensionTool = 3;
constexpr int32_t WholeMapKind = 0;

GameMap& EditedMap() { return Maps[EditedMapSlot]; }

// One axis of a resize: the cells inserted (removed when negative) and the
// band's bounds along it.
struct AxisChange {
    int32_t delta = 0;
    int32_t first = 0, last = 0;
};

std::array<AxisChange, 3> AxisChanges(const MapResize& r) {
    return {AxisChange{r.delta[0], r.band.x1, r.band.x2}, AxisChange{r.delta[1], r.band.y1, r.band.y2},
            AxisChange{r.delta[2], r.band.z1, r.band.z2}};
}

// The old index along the axis of new cell c: kept before the band, moved
// by the delta after its start; below 0 for a cell that is new and empty.
// Each axis maps on its own, so a corner drag inserts or removes at the
// edges it moved and nowhere else.
int32_t OldIndex(int32_t c, const AxisChange& a) {
    if (a.delta == 0 || c * Cell < a.first) return c;
    return c - a.delta;
}

// The per-cell grid (x fastest, then y, then z) remapped to the new cells.
Bytes RemappedGrid(const Bytes& old, const std::array<int32_t, 3>& oldCells, const std::array<int32_t, 3>& cells,
                   const std::array<std::vector<int32_t>, 3>& from) {
    Bytes grid(size_t(cells[0]) * size_t(cells[1]) * size_t(cells[2]), 0);
    // A grid not of the old size holds nothing to keep.
    if (old.size() != size_t(oldCells[0]) * size_t(oldCells[1]) * size_t(oldCells[2])) return grid;
    size_t to = 0;
    for (int32_t z = 0; z < cells[2]; ++z)
        for (int32_t y = 0; y < cells[1]; ++y)
            for (int32_t x = 0; x < cells[0]; ++x, ++to) {
                const int32_t ox = from[0][size_t(x)], oy = from[1][size_t(y)], oz = from[2][size_t(z)];
                if (ox < 0 || oy < 0 || oz < 0) continue;
                grid[to] = old[size_t(ox) + size_t(oldCells[0]) * (size_t(oy) + size_t(oldCells[1]) * size_t(oz))];
            }
    return grid;
}

void RemapTiles(GameMap& map, const std::array<int32_t, 3>& oldCells, const std::array<int32_t, 3>& cells,
                const std::array<AxisChange, 3>& axes) {
    std::array<std::vector<int32_t>, 3> from;
    for (size_t a = 0; a < 3; ++a) {
        from[a].resize(size_t(cells[a]));
        for (int32_t c = 0; c < cells[a]; ++c) {
            const int32_t old = OldIndex(c, axes[a]);
            from[a][size_t(c)] = old < oldCells[a] ? old : -1;
        }
    }
    for (TileLayer& layer : map.TileLayers) {
        layer.SlotGrid = RemappedGrid(layer.SlotGrid, oldCells, cells, from);
        layer.TileGrid = RemappedGrid(layer.TileGrid, oldCells, cells, from);
    }
}

// An object's extent along one axis, moved for the change; false when the
// object lies wholly in a removed band. A box's far edge is exclusive: a box
// that ends where the band ends lies in it.
bool MoveAlong(float& start, float& end, const AxisChange& a, bool box) {
    if (a.delta == 0 || end < float(a.first)) return true;
    const float shift = float(a.delta * Cell);
    const bool removed = a.delta < 0;
    if (start < float(a.first)) {
        // Across the band's start: the far end is cut back or stretched.
        end = removed && end < float(a.last) ? float(a.first) : end + shift;
        return true;
    }
    if (removed && start < float(a.last)) {
        if (end < float(a.last) || (box && end == float(a.last))) return false;
        start = float(a.last) + shift;
        end += shift;
        return true;
    }
    start += shift;
    end += shift;
    return true;
}

float Coordinate(int32_t kind, int32_t i, int32_t a) {
    return TransferMapObject(object_place::Value, -1, area::None, {}, EditedMapSlot, i, a, kind).asSingle();
}
void SetCoordinate(int32_t kind, int32_t i, int32_t a, float v) {
    TransferMapObject(EditedMapSlot, i, a, Variant(v), object_place::Value, -1, area::None, kind);
}

// Moves the object for the change; false when it is to be deleted. A zone
// or blocking box that is flat along an axis stays flat there.
bool MoveObject(int32_t kind, int32_t i, const std::array<AxisChange, 3>& axes) {
    const bool box = kind == kinds::Zone || kind == kinds::Blocking;
    for (size_t a = 0; a < 3; ++a) {
        const int32_t first = area::X + int32_t(a), second = area::X2 + int32_t(a);
        float start = Coordinate(kind, i, first);
        float end = box ? Coordinate(kind, i, second) : start;
        if (axes[a].delta == 0 || (box && start == end)) continue;
        if (!MoveAlong(start, end, axes[a], box)) return false;
        SetCoordinate(kind, i, first, start);
        if (box) SetCoordinate(kind, i, second, end);
    }
    return true;
}

void RemapObjects(const std::array<AxisChange, 3>& axes) {
    for (int32_t kind : {kinds::Field, kinds::Actor, kinds::SpawnPoint, kinds::Door, kinds::PickUp, kinds::Light,
                         kinds::Speaker, kinds::Zone, kinds::Blocking}) {
        const int32_t upper = ObjectUpperBound(kind);
        std::vector<bool> kept(size_t(upper + 1), true);
        for (int32_t i = upper; i >= 0; --i) kept[size_t(i)] = MoveObject(kind, i, axes);
        // The whole-map refresh that follows rebuilds the buckets and the
        // lights, so the references to deleted objects need no shifting.
        int32_t to = 0;
        for (int32_t i = 0; i <= upper; ++i) {
            if (!kept[size_t(i)]) continue;
            if (to != i)
                TransferMapObject(EditedMapSlot, to, area::Whole, {}, EditedMapSlot, i, area::Whole, kind);
            ++to;
        }
        if (to != upper + 1)
            TransferMapObject(EditedMapSlot, -1, area::None, Variant(to - 1), object_place::Value, -1, area::None,
                              kind);
    }
}

bool EmptiesAnAxis(const GameMap& map, const MapResize& r) {
    return map.UpperX + r.delta[0] < 0 || map.UpperY + r.delta[1] < 0 || map.UpperZ + r.delta[2] < 0;
}

// ---- the mouse

int32_t Round(float v) { return ClampedRoundedLong(v); }

void HideToolTip() {
    if (MapPanel.hideToolTip) MapPanel.hideToolTip();
}

// The map's cells along x, y and z.
std::array<int32_t, 3> MapCells() {
    const GameMap& map = EditedMap();
    return {map.UpperX + 1, map.UpperY + 1, map.UpperZ + 1};
}

CollisionBox BoxFromPress(const gfx::Vector3& to) {
    return MakeDragBox({PressPosition.x, PressPosition.y, PressPosition.z}, {to.x, to.y, to.z});
}

// The pointer's map position snapped down onto the cell grid, truncating
// toward 0 so that a position west of or above the origin snaps to it.
void SnapPointerToCells() {
    for (float* v : {&MouseMapPos.x, &MouseMapPos.y, &MouseMapPos.z}) *v = float(Round(*v) / Cell * Cell);
}

bool IsWest(int32_t h) { return h == 0 || h == 1 || h == 7; }
bool IsEast(int32_t h) { return h == 3 || h == 4 || h == 5; }
bool IsNorth(int32_t h) { return h == 1 || h == 2 || h == 3; }
bool IsSouth(int32_t h) { return h == 5 || h == 6 || h == 7; }

// The hover box across the whole map along the view's second axis (a band
// of columns) or along x (a band of rows), through the box b.
void ColumnBox(const CollisionBox& b, bool invert) {
    const int32_t t = SideView ? 0 : 1, s = 1 - t;
    const std::array<int32_t, 3> cells = MapCells();
    SetToolCursor({float(b.x1), float(b.y1 * s), float(b.z1 * t)}, b.x2 - b.x1, cells[1] * Cell * t,
                  cells[2] * Cell * s, -1, false, invert);
}
void RowBox(const CollisionBox& b, bool invert) {
    const int32_t t = SideView ? 0 : 1, s = 1 - t;
    SetToolCursor({0, float(b.y1), float(b.z1)}, MapCells()[0] * Cell, (b.y2 - b.y1) * t, (b.z2 - b.z1) * s, -1,
                  false, invert);
}

// What the chosen option does: the axis of the screen it works along (0
// columns, 1 rows, 2 layers) and whether it inserts.
struct BandOperation {
    int32_t screenAxis = 0;
    bool insert = true;
};
BandOperation OperationOf(DimensionOption option) {
    switch (option) {
        case DimensionOption::InsertColumns: return {0, true};
        case DimensionOption::InsertRows: return {1, true};
        case DimensionOption::InsertLayers: return {2, true};
        case DimensionOption::RemoveColumns: return {0, false};
        case DimensionOption::RemoveRows: return {1, false};
        case DimensionOption::RemoveLayers: return {2, false};
    }
    return {};
}

// The map axis of a screen axis: side on, the screen's rows are layers of z
// and its layers rows of y.
size_t MapAxis(int32_t screenAxis) {
    if (!SideView || screenAxis == 0) return size_t(screenAxis);
    return screenAxis == 1 ? 2 : 1;
}

void BandPreview() {
    const CollisionBox b = BoxFromPress(HoverPosition);
    const int32_t axis = OperationOf(MapDimensionOption).screenAxis;
    if (axis == 0) ColumnBox(b, DimensionRightDrag);
    else if (axis == 1) RowBox(b, DimensionRightDrag);
    HideToolTip();
}

void DimensionHover() {
    if (!ShowBorderHover()) BandPreview();
}

void DimensionPress(int32_t button) {
    if (button == LeftMouseButton) {
        DimensionRightDrag = false;
        if (!GrabMapBorder()) DragActive = 1;
    } else if (button == RightMouseButton) {
        DragActive = 1;
        DimensionRightDrag = true;
        HoverPosition = {-1, -1, -1};
        // The band shows at once, in the colour of what the release will do.
        MapMouseMove(RightMouseButton, 0, LastMouseX, LastMouseY);
    }
}

bool BandRelease(int32_t button) {
    BandOperation op = OperationOf(MapDimensionOption);
    if (button == RightMouseButton) op.insert = !op.insert;
    const size_t axis = MapAxis(op.screenAxis);
    const CollisionBox& b = DragBox;
    const std::array<int32_t, 3> sizes = {b.x2 - b.x1, b.y2 - b.y1, b.z2 - b.z1};
    MapResize r;
    r.band = b;
    r.delta[axis] = (op.insert ? 1 : -1) * (sizes[axis] / Cell);
    return ResizeEditedMap(r);
}

bool DimensionRelease(int32_t button) {
    DimensionRightDrag = false;
    if (button == LeftMouseButton && DimensionDragEdge != NoDragEdge) return ReleaseMapBorder();
    // Bands are the Map Dimensions tool's alone; the Draw tool passes only
    // its border here.
    if (MapTool != DimensionTool) return true;
    return BandRelease(button);
}

}  // namespace

bool ResizeEditedMap(const MapResize& resize) {
    GameMap& map = EditedMap();
    if (EmptiesAnAxis(map, resize)) {
        Host().ShowMessage(QString::fromLatin1(ClearMapRefusal), QStringLiteral("Error"), MessageIcon::Information);
        return false;
    }
    UndoRecord& r = PushUndoRecord();
    r.kind = WholeMapKind;
    r.map = map;

    const std::array<AxisChange, 3> axes = AxisChanges(resize);
    const std::array<int32_t, 3> oldCells = {map.UpperX + 1, map.UpperY + 1, map.UpperZ + 1};
    RemapObjects(axes);
    map.UpperX += resize.delta[0];
    map.UpperY += resize.delta[1];
    map.UpperZ += resize.delta[2];
    RemapTiles(map, oldCells, {map.UpperX + 1, map.UpperY + 1, map.UpperZ + 1}, axes);
    map.CollisionGrid.assign(CollisionExtents(map).Bytes(), 0);
    RefreshMapObject(3, -1);
    SetDirty(true);
    return true;
}

bool GrabMapBorder() {
    if (!PointerNearBorder()) return false;
    DimensionDragEdge = GetBorderHandle();
    if (DimensionDragEdge == NoDragEdge) return true;
    // The anchor is the opposite corner: a press in the lower half of an
    // axis holds its last cell, one in the upper half its first.
    const std::array<int32_t, 3> extents = {MapExtent.width, MapExtent.height, MapExtent.depth};
    float* press[3] = {&PressPosition.x, &PressPosition.y, &PressPosition.z};
    for (size_t a = 0; a < 3; ++a) {
        const double e = extents[a];
        *press[a] = e == 0 ? 0.0f : float(std::nearbyint(1.0 - double(*press[a]) / e) * (e - Cell));
    }
    DragActive = 1;
    return true;
}

bool ShowBorderHover() {
    if (!PointerNearBorder()) return false;
    ToolCursor.fill = 0;
    ToolCursor.border = 0;
    if (MapPanel.sizingPointer) MapPanel.sizingPointer(GetBorderHandle());
    HideToolTip();
    return true;
}

void PreviewMapBorder() {
    SnapPointerToCells();
    const CollisionBox b = BoxFromPress(MouseMapPos);
    const int32_t h = DimensionDragEdge;
    const int32_t t = SideView ? 0 : 1, s = 1 - t;
    if (h == 0 || h == 4) ColumnBox(b, false);
    else if (h == 2 || h == 6) RowBox(b, false);
    else SetToolCursor({float(b.x1), float(b.y1), float(b.z1)}, b.x2 - b.x1, (b.y2 - b.y1) * t, (b.z2 - b.z1) * s);
}

bool ReleaseMapBorder() {
    // Snapped here too: a press let go without a move would otherwise size
    // the map to the unsnapped pointer.
    SnapPointerToCells();
    const CollisionBox b = BoxFromPress(MouseMapPos);
    const int32_t h = DimensionDragEdge;
    const GameMap& map = EditedMap();
    const int32_t w = map.UpperX + 1, height = map.UpperY + 1, d = map.UpperZ + 1;
    MapResize r;
    std::array<int32_t, 3>& delta = r.delta;
    if (h != 2 && h != 6) delta[0] = (b.x2 - b.x1) / Cell - w;
    if (h != 0 && h != 4) {
        if (SideView) delta[2] = (b.z2 - b.z1) / Cell - d;
        else delta[1] = (b.y2 - b.y1) / Cell - height;
    }
    CollisionBox& band = r.band;
    band = b;
    int32_t scrollX = 0, scrollY = 0;
    if (IsWest(h)) {
        band.x1 = 0, band.x2 = -delta[0] * Cell;
        scrollX = delta[0] * Cell;
    }
    if (IsEast(h)) {
        band.x2 = w * Cell;
        band.x1 = band.x2 + delta[0] * Cell;
    }
    if (IsNorth(h)) {
        if (!SideView) {
            band.y1 = 0, band.y2 = -delta[1] * Cell;
            scrollY = delta[1] * Cell;
        } else {
            band.z1 = d * Cell;
            band.z2 = band.z1 + delta[2] * Cell;
        }
    }
    if (IsSouth(h)) {
        if (!SideView) {
            band.y1 = height * Cell;
            band.y2 = band.y1 + delta[1] * Cell;
        } else {
            band.z2 = 0, band.z1 = -delta[2] * Cell;
            scrollY = -delta[2] * Cell;
        }
    }
    for (auto [lo, hi] : {std::pair{&band.x1, &band.x2}, std::pair{&band.y1, &band.y2}, std::pair{&band.z1, &band.z2}})
        if (*hi < *lo) std::swap(*lo, *hi);
    if (!ResizeEditedMap(r)) return false;
    // The map keeps its place on the screen while it changes at its west or
    // north side. The scroll is in view units; shifted once the map has its
    // new size, so that neither a refused resize nor the old extent moves it.
    MapScrollX += Round(float(scrollX) * ViewZoom);
    MapScrollY += Round(float(scrollY) * ViewZoom);
    UpdateEditorCamera();
    return true;
}

void InstallMapResizingTools() {
    DragTools.borderPreview = PreviewMapBorder;
    DragTools.dimensionHover = DimensionHover;
    DragTools.dimensionPress = DimensionPress;
    DragTools.dimensionRelease = DimensionRelease;
}

}  // namespace tk
