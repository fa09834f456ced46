/*
 * Handles the mouse for the tile tool: painting with the pencil or as a rectangle, and picking
 * tiles from the map into TileStamp, which later painting uses. A press records undo and starts
 * the drag; the pencil places tiles on the press and on every drag, while a rectangle or a pick
 * only shows its box until the release. The steps share PressPosition, HoverPosition, DragBox and
 * DragActive. Near the map's border the press and hover go to the dimension handlers instead, and
 * so does the release of a resize.
 */
#include "editor/map/tile_drawing.h"

#include "editor/map/editor_layers.h"
#include "editor/map/editor_matrices.h"
#include "editor/map/map_mouse_tools.h"
#include "editor/map/map_panel_port.h"
#include "editor/map/map_panel_state.h"
#include "editor/map/map_view_state.h"
#include "editor/map/object_references.h"
#include "editor/map/panel_support.h"
#include "editor/map/tile_painting.h"
#include "editor/map/tool_cursor.h"
#include "editor/map/undo_ring.h"
#include "editor/project/editor_options.h"
#include "engine/base/globals_group.h"
#include "engine/base/long_arithmetic.h"
#include "engine/model/resources.h"

#include <QString>

#include <algorithm>

namespace tk {

#define TK_TILE_DRAWING_GLOBALS(X) X(TileDrawing)

TK_TILE_DRAWING_GLOBALS(TK_DEFINE_GLOBAL)

void TileDrawingGlobals::Reset() { TK_TILE_DRAWING_GLOBALS(TK_RESET_GLOBAL) }

namespace {

constexpr int32_t CellStep = 32;
constexpr int32_t Pencil = 0;
constexpr int32_t FilledRectangle = 1;
constexpr int32_t OutlineRectangle = 2;

GameMap& EditedMap() { return Maps[EditedMapSlot]; }
// Rounds to a whole unit first and then drops the remainder: 95 is cell 2, 96 is cell 3.
int32_t Cell(float units) { return ClampedRoundedLong(units) / CellStep; }
// Cells a wall rises above the painted one, in units.
int32_t WallRise() { return (MaxWallsHeight + 1 - WallsHeightValue()) * CellStep; }

bool PaintsWith(int32_t button) {
    // Without RightClickDelete the right button picks tiles instead of erasing them.
    return button == LeftMouseButton || (button == RightMouseButton && RightClickDelete);
}
bool IsRectangle() { return DrawTool == FilledRectangle || DrawTool == OutlineRectangle; }

void HideSelectionSquare() {
    if (TileDrawing.hideSelectionSquare) TileDrawing.hideSelectionSquare();
}

// ChangeTilePoint, through the palette when one is open.
void ChangeStamp(int32_t set, int32_t tile, int32_t w, int32_t h, int32_t d, int32_t x, int32_t y, int32_t z) {
    // An open palette takes over the whole change; the rest of this function serves only when
    // there is none.
    if (TileDrawing.changeStamp) return TileDrawing.changeStamp(set, tile, w, h, d, x, y, z);
    const size_t cells = size_t(w) * size_t(h) * size_t(d);
    // The stamp is made anew only when its size differs, so filling it cell by cell keeps the
    // cells already written.
    if (TileStamp.sizeX != w || TileStamp.sizeY != h || TileStamp.sizeZ != d || TileStamp.cells.size() != cells)
        TileStamp = {w, h, d, std::vector<TileStampCell>(cells)};
    // x runs fastest, then y, then z: in a stamp 2 wide, cell (1, 2, 0) has index 1 + 2 x 2 = 5.
    TileStampCell& cell = TileStamp.cells[size_t(x) + size_t(w) * (size_t(y) + size_t(h) * size_t(z))];
    cell.tileSet = set;
    // A negative tile leaves the cell's tile as it was.
    if (tile >= 0) cell.tile = tile % TilesPerSet;
}

void RecordPaintUndo() {
    UndoRecord& r = PushUndoRecord();
    const GameMap& map = EditedMap();
    r.index = PaintedTileType();
    // Only the painted layer and the collision and light grids are saved; a change to anything
    // else on the map would not be covered by this record.
    r.map.TileLayers[size_t(r.index)] = map.TileLayers[size_t(r.index)];
    r.map.CollisionGrid = map.CollisionGrid;
    r.map.LightGrid = map.LightGrid;
}

// The walls hint; false when the designer cancelled it.
bool PassWallsHint(int32_t button) {
    if (LightWarningShown || !WallsTabShown || EditedMap().Lights.empty() || button != LeftMouseButton ||
        !IsToggleOn(DisplayToggle::Light))
        return true;
    // The flag is set only after the hint was accepted, so a cancelled hint comes up again at the
    // next press.
    if (!(MapPanel.warn && MapPanel.warn(QString::fromLatin1(WallsLightingWarning), QString()))) return false;
    LightWarningShown = true;
    return true;
}

void PaintPress(int32_t button) {
    // Must come before the first tile is placed. Drag and release record nothing themselves, so a
    // whole stroke or rectangle is one undo step.
    RecordPaintUndo();
    if (IsRectangle()) {
        DragActive = 1;
        return;
    }
    if (DrawTool != Pencil || !PassWallsHint(button)) return;
    if (PlaceTiles(PressPosition, 0, 0, 0, 0, 0, 0, button == RightMouseButton)) DragActive = 1;
}

void PickPress() {
    DragActive = 1;
    // While the pick is dragged the stamp is a single cell without a tile set; PickRelease gives
    // it its real size.
    ChangeStamp(-1, -1, 1, 1, 1, 0, 0, 0);
    HideSelectionSquare();
    if (!TileStamp.cells.empty()) TileStamp.cells[0].tileSet = -1;
    SetToolCursor(HoverPosition, CellStep, CellStep, CellStep);
}

void TilePress(int32_t button) {
    if (PointerNearBorder()) {
        // The border is grabbed for a resize; the right button does nothing there.
        if (button == LeftMouseButton && DragTools.dimensionPress) DragTools.dimensionPress(button);
        return;
    }
    if (PaintsWith(button))
        PaintPress(button);
    else if (button == RightMouseButton)
        PickPress();
}

void BoxPreview() {
    const CollisionBox b = MakeDragBox({PressPosition.x, PressPosition.y, PressPosition.z},
                                       {HoverPosition.x, HoverPosition.y, HoverPosition.z});
    // In side view the box's second measure on screen is its depth along z.
    const int32_t across = IsSideView() ? b.z2 - b.z1 : b.y2 - b.y1;
    if (MapPanel.setLocationText) MapPanel.setLocationText(QStringLiteral("%1x%2").arg(b.x2 - b.x1).arg(across));
    // The box starts higher by the rise and is taller by the same amount, so its lower edge stays
    // put. The rise is one cell at MaxWallsHeight and one more for each step the slider is below
    // it.
    const int32_t rise = WallsTabShown ? WallRise() : 0;
    SetToolCursor(MakeVector(float(b.x1), float(b.y1 - rise), float(b.z1)), b.x2 - b.x1, b.y2 - b.y1 + rise,
                  b.z2 - b.z1);
}

bool TileDrag(int32_t button) {
    if (DrawTool == Pencil && PaintsWith(button)) {
        // The distance from the press in whole cells: from 64 to 160 is 5 - 2 = 3.
        const int32_t ox = Cell(HoverPosition.x) - Cell(PressPosition.x);
        const int32_t oy = Cell(HoverPosition.y) - Cell(PressPosition.y);
        const int32_t oz = Cell(HoverPosition.z) - Cell(PressPosition.z);
        // When placing is refused the drag ends here, so the stroke does not go on.
        if (!PlaceTiles(HoverPosition, ox, oy, oz, 0, 0, 0, button == RightMouseButton)) DragActive = 0;
        return true;
    }
    if (IsRectangle() || button == RightMouseButton) BoxPreview();
    return false;
}

void TileHover() {
    if (PointerNearBorder()) {
        ToolCursor.fill = 0;
        ToolCursor.border = 0;
        if (DragTools.dimensionHover) DragTools.dimensionHover();
    } else {
        // The cursor covers the stamp's area, 64 by 96 units for 2 by 3 cells. The axis the view
        // looks along gets 0: y in side view, z otherwise.
        const int32_t w = TileStamp.sizeX * CellStep, h = TileStamp.sizeY * CellStep, d = TileStamp.sizeZ * CellStep;
        const gfx::Vector3& p = HoverPosition;
        if (IsSideView())
            SetToolCursor(MakeVector(p.x, WallsTabShown ? p.y + CellStep : p.y, p.z), w, 0, d);
        else if (WallsTabShown)
            SetToolCursor(MakeVector(p.x, p.y - float(WallRise()), p.z), w, h + WallRise(), 0);
        else
            SetToolCursor(p, w, h, 0);
    }
    if (MapPanel.hideToolTip) MapPanel.hideToolTip();
}

// Stamps the rectangle of the drag box; false when a warning was cancelled.
bool PaintRectangle(bool erase) {
    // A coordinate of -1 means there is no press to paint from; that is not a cancel, so the
    // result is still true.
    if (PressPosition.x == -1 || PressPosition.y == -1 || PressPosition.z == -1) return true;
    const CollisionBox& b = DragBox;
    const int32_t sw = TileStamp.sizeX * CellStep, sh = TileStamp.sizeY * CellStep, sd = TileStamp.sizeZ * CellStep;
    // A stamp without size would give the loops below a step of 0 and they would never end.
    if (sw <= 0 || sh <= 0 || sd <= 0) return true;
    const auto trim = [](int32_t v, int32_t far, int32_t size) {
        // Counts the stamp's cells that reach past the far edge: in a box from 0 to 160, a stamp
        // of 96 units placed at 96 passes 64 by 32, so one cell is cut.
        return v > far - size ? (v - (far - size)) / CellStep : 0;
    };
    const bool side = IsSideView();
    for (int32_t x = b.x1; x <= b.x2 - CellStep; x += sw)
        for (int32_t y = b.y1; y <= b.y2 - CellStep; y += sh)
            for (int32_t z = b.z1; z <= b.z2 - CellStep; z += sd) {
                // The outline lies in x and z in side view and in x and y otherwise; the third
                // axis is filled throughout.
                const bool outline = x == b.x1 || x == b.x2 - CellStep ||
                                     (side ? z == b.z1 || z == b.z2 - CellStep : y == b.y1 || y == b.y2 - CellStep);
                if (DrawTool == OutlineRectangle && !outline) continue;
                if (!PlaceTiles(MakeVector(float(x), float(y), float(z)), 0, 0, 0, trim(x, b.x2, sw), trim(y, b.y2, sh),
                                trim(z, b.z2, sd), erase))
                    return false;
            }
    return true;
}

struct PickedCell {
    int32_t set = -1;
    uint8_t tile = 0;
};

// The tile set and byte of a map cell as the pick takes it: set -1 for a
// cell that counts as empty on the shown tab.
PickedCell PickedAt(int32_t x, int32_t y, int32_t z) {
    const GameMap& map = EditedMap();
    const int32_t k = PaintedTileType();
    const TileLayer& layer = map.TileLayers[size_t(k)];
    // Upper bounds are inclusive. Testing each axis matters, since an x past the edge would
    // otherwise give the index of a cell in the next row.
    if (x < 0 || y < 0 || z < 0 || x > map.UpperX || y > map.UpperY || z > map.UpperZ) return {};
    // Rows follow each other within a level: on a map of 10 by 10 cells, (1, 2, 0) is (0 x 10 + 2)
    // x 10 + 1 = 21.
    const size_t i = (size_t(z) * size_t(map.UpperY + 1) + size_t(y)) * size_t(map.UpperX + 1) + size_t(x);
    if (i >= layer.SlotGrid.size() || i >= layer.TileGrid.size()) return {};
    const int32_t slot = layer.SlotGrid[i];
    if (!IsSlotInUse(layer, slot)) return {};
    // Slot numbers in the grid count from 1, so slot 1 reads Slots[0]; the test above has to come
    // first.
    const int32_t set = layer.Slots[size_t(slot - 1)];
    if (k == FloorsAndWalls) {
        const std::vector<TileSet>& sets = TileSets[size_t(k)];
        // A negative set turns into a huge number here and is refused as well.
        if (size_t(set) >= sets.size()) return {};
        // Floors and walls share this layer, so a floor counts as empty on the walls tab and a
        // wall on the floors tab.
        if (sets[size_t(set)].WallSet() != WallsTabShown) return {};
    }
    return {set, layer.TileGrid[i]};
}

bool IsWallSet(int32_t set) {
    const std::vector<TileSet>& sets = TileSets[FloorsAndWalls];
    return set >= 0 && size_t(set) < sets.size() && sets[size_t(set)].WallSet();
}

// The slider follows the stack of identical wall cells on the picked one,
// held within its range.
void PickWallHeight(int32_t x, int32_t y, int32_t z, const PickedCell& picked) {
    // The greatest slider value stands for a wall one cell high, and each identical cell found
    // lowers it by one. Two more cells give MaxWallsHeight - 2, which WallRise turns into three
    // cells.
    WallsHeight = MaxWallsHeight;
    const GameMap& map = EditedMap();
    const auto same = [&picked](const PickedCell& c) { return c.set == picked.set && c.tile == picked.tile; };
    const int32_t layer = GetEditorLayer();
    if (IsSideView()) {
        // In side view the editor layer is the row along y, and the stack rises towards smaller y;
        // in the other view it rises through the z levels.
        for (int32_t r = layer - 1; r >= 0 && WallsHeight > MinWallsHeight && same(PickedAt(x, r, z)); --r)
            --WallsHeight;
    } else {
        for (int32_t l = layer + 1; l <= map.UpperZ && WallsHeight > MinWallsHeight && same(PickedAt(x, y, l)); ++l)
            --WallsHeight;
    }
}

void PickRelease() {
    if (PressPosition.x == -1 || PressPosition.y == -1) return;
    // Cleared for every pick; only a single empty cell sets it again below.
    TilesErase = false;
    const CollisionBox& b = DragBox;
    // The box's far edges are exclusive: from 64 to 160 is 5 - 2 = 3 cells.
    const int32_t w = b.x2 / CellStep - b.x1 / CellStep, h = b.y2 / CellStep - b.y1 / CellStep,
                  d = b.z2 / CellStep - b.z1 / CellStep;
    if (w <= 0 || h <= 0 || d <= 0) return;
    // Gives the stamp its new size once; the calls in the loop pass the same size and so fill it.
    ChangeStamp(-1, -1, w, h, d, 0, 0, 0);
    bool sawEmpty = false;
    PickedCell first;
    for (int32_t z = 0; z < d; ++z)
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) {
                const PickedCell c = PickedAt(b.x1 / CellStep + x, b.y1 / CellStep + y, b.z1 / CellStep + z);
                if (x == 0 && y == 0 && z == 0) first = c;
                if (c.set < 0) {
                    sawEmpty = true;
                    ChangeStamp(-1, 0, w, h, d, x, y, z);
                    const size_t at = size_t(x) + size_t(w) * (size_t(y) + size_t(h) * size_t(z));
                    // Set directly after ChangeStamp, in the same index order, so the hole in the
                    // stamp has no tile set.
                    if (at < TileStamp.cells.size()) TileStamp.cells[at].tileSet = -1;
                } else {
                    ChangeStamp(c.set, c.tile, w, h, d, x, y, z);
                }
            }
    const bool single = w == 1 && h == 1 && d == 1;
    // Picking one empty cell switches to erasing; in a larger pick, empty cells simply stay holes
    // in the stamp.
    if (single && sawEmpty) {
        TilesErase = true;
        HideSelectionSquare();
    }
    // The slider is adjusted for a single wall only, as a larger pick has no one stack to measure.
    if (single && PaintedTileType() == FloorsAndWalls && IsWallSet(first.set))
        PickWallHeight(b.x1 / CellStep, b.y1 / CellStep, b.z1 / CellStep, first);
    if (!single) HideSelectionSquare();
    if (TileDrawing.showStampChoice) TileDrawing.showStampChoice();
}

bool TileRelease(int32_t button) {
    // A resize under way is finished first, wherever the pointer is by now and whichever button
    // paints.
    if (DimensionDragEdge != NoDragEdge) return !DragTools.dimensionRelease || DragTools.dimensionRelease(button);
    // The pencil has already placed its tiles during the drag, so only a rectangle has work left
    // here.
    if (PaintsWith(button)) return !IsRectangle() || PaintRectangle(button == RightMouseButton);
    if (button == RightMouseButton) PickRelease();
    return true;
}

}  // namespace

// Sets the four tile handlers only; the dimension handlers they call are left alone and tested
// before each use.
void InstallTileDrawingTools() {
    DragTools.tilePress = TilePress;
    DragTools.tileDrag = TileDrag;
    DragTools.tileHover = TileHover;
    DragTools.tileRelease = TileRelease;
}

}  // namespace tk
