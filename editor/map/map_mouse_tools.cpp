/*
 * Turns mouse events on the map view into hovering, placing, route picking, menus and drags for
 * the tool in MapTool. MapMouseMove keeps HoverPosition in map units and runs the drag step while
 * DragActive is set; the hover follows when no button is held or the step asks for it.
 * MapMouseDown runs a move first and then the tool's press, and MapMouseUp fixes DragBox and ends
 * the drag. Tile, border and box work goes to the DragTools callbacks. A new object is built up in
 * the Current place and copied into the edited map once it is accepted.
 */
#include "editor/map/map_mouse_tools.h"

#include "editor/map/edit_commands.h"
#include "editor/map/editor_hooks.h"
#include "editor/map/map_file_commands.h"
#include "editor/map/map_object_engine.h"
#include "editor/map/map_panel_port.h"
#include "editor/map/map_panel_state.h"
#include "editor/map/map_view_state.h"
#include "editor/map/object_references.h"
#include "editor/map/screen_to_map.h"
#include "editor/map/tool_cursor.h"
#include "editor/map/undo_ring.h"
#include "editor/project/editor_options.h"
#include "editor/project/editor_state.h"
#include "engine/base/globals_group.h"
#include "engine/base/long_arithmetic.h"
#include "engine/base/variant.h"
#include "engine/script/value_ops.h"
#include "engine/formats/editor_map_helpers.h"
#include "engine/model/game_map.h"
#include "engine/session/audio_backend.h"
#include "engine/world/collision_grid.h"

#include <QLocale>
#include <QStringList>

#include <cmath>

namespace tk {

// The list feeds both the definitions and Reset, so a global added here is covered by both. The -1
// pair stands for no picked route cell.
#define TK_MAP_MOUSE_TOOL_GLOBALS(X) \
    X(DragTools)                     \
    X(MapTestAt)                     \
    X(RouteCursorX, -1)              \
    X(RouteCursorY, -1)

TK_MAP_MOUSE_TOOL_GLOBALS(TK_DEFINE_GLOBAL)

void MapMouseToolGlobals::Reset() { TK_MAP_MOUSE_TOOL_GLOBALS(TK_RESET_GLOBAL) }

namespace {

namespace kinds = object_kind;
namespace place = object_place;
namespace area = object_area;

constexpr int32_t DrawTilesTool = 2;
constexpr int32_t DimensionTool = 3;
constexpr int32_t TestMapTool = 14;
constexpr int32_t CellStep = 32;
// A collision value from which a cell counts as a large obstacle.
constexpr uint8_t ObstacleHeight = 8;

const QString LightInWallWarning =
    QStringLiteral("You are attempting to put a light within a large obstacle, such as a wall.");
const QString WhiteSunWarning = QStringLiteral(
    "In order to be able to see the effects of this light, you must change the lighting of the map to something "
    "other than pure white. This can be accomplished by altering the Sun attribute in the map properties within the "
    "Map menu.");

GameMap& EditedMap() { return Maps[EditedMapSlot]; }

int32_t Round(float v) { return ClampedRoundedLong(v); }

bool IsBoxTool(int32_t tool) { return tool == kinds::Zone || tool == kinds::Blocking; }

void ShowToolTip(const QString& text) {
    if (MapPanel.showToolTip) MapPanel.showToolTip(text);
}
void HideToolTip() {
    if (MapPanel.hideToolTip) MapPanel.hideToolTip();
}
// Without a hook the answer is false, which PlaceNewObject takes as a refusal.
bool Warn(const QString& text) { return MapPanel.warn && MapPanel.warn(text, QString()); }
void RefreshRoutePanel() {
    if (MapPanel.refreshRoutePanel) MapPanel.refreshRoutePanel();
}
void SetRoute(int32_t actor) {
    if (MapPanel.setRoute) MapPanel.setRoute(actor);
}

// The stored position of each object of a kind, read straight from its
// list: the hover scans them on every move.
template <typename R>
int32_t FirstAt(const std::vector<R>& list, const std::array<int32_t, 3>& p) {
    // Compared exactly, without tolerance: an object is found only where its stored position
    // equals the rounded cursor point, and the first in the list wins when several share it.
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].X == float(p[0]) && list[i].Y == float(p[1]) && list[i].Z == float(p[2])) return int32_t(i);
    return -1;
}
int32_t FirstObjectAt(int32_t kind, const std::array<int32_t, 3>& p) {
    const GameMap& map = EditedMap();
    switch (kind) {
        case kinds::Field: return FirstAt(map.Fields, p);
        case kinds::Actor: return FirstAt(map.Actors, p);
        case kinds::SpawnPoint: return FirstAt(map.SpawnPoints, p);
        case kinds::Door: return FirstAt(map.Doors, p);
        case kinds::PickUp: return FirstAt(map.PickUps, p);
        case kinds::Light: return FirstAt(map.Lights, p);
        case kinds::Speaker: return FirstAt(map.Speakers, p);
        default: return -1;
    }
}

void ObjectHover() {
    for (size_t c = 0; c < 3; ++c) CursorPoint[c] = Round((&HoverPosition.x)[c]);
    // Raised until the list selection has been updated, so that this change can be told from a
    // user's click. A return added in between would leave it raised.
    SuppressListClick = true;
    const int32_t kind = ResolveObjectKind(MapTool);
    ObjectListIndex = FirstObjectAt(kind, CursorPoint);
    if (ObjectListIndex >= 0)
        ShowToolTip(ValueText(
            TransferMapObject(place::Value, -1, area::None, {}, EditedMapSlot, ObjectListIndex, area::Caption, kind)));
    if (MapPanel.showListSelection) MapPanel.showListSelection();
    SuppressListClick = false;
    if (ObjectListIndex < 0) HideToolTip();
}

// A tool without a branch below, such as the map test, only moves the cursor.
void ToolHover() {
    SetToolCursor(HoverPosition);
    const auto run = [](const std::function<void()>& f) {
        if (f) f();
    };
    if (IsObjectTool(MapTool) || MapTool == kinds::ActorRoute) ObjectHover();
    else if (MapTool == DrawTilesTool) run(DragTools.tileHover);
    else if (MapTool == DimensionTool) run(DragTools.dimensionHover);
    else if (IsBoxTool(MapTool)) run(DragTools.boxHover);
}

// The drag step of a move with a button held; true when the hover runs next
// directly, false when the box step and the idle check follow. Sets end
// when the tool's preview ends the move.
bool DragStep(int32_t button, float x, float y, bool& end) {
    const bool tileOrDimension = MapTool == DrawTilesTool || MapTool == DimensionTool;
    switch (button) {
        case LeftMouseButton:
            // A grabbed border wins over tile painting, so the draw tool can resize the map as
            // well.
            if (tileOrDimension && DimensionDragEdge != NoDragEdge) {
                if (DragTools.borderPreview) DragTools.borderPreview();
                return false;
            }
            if (MapTool == DimensionTool) return true;
            break;
        case RightMouseButton:
            if (MapTool == DimensionTool) return true;
            break;
        case MiddleMouseButton:
            // The map follows the pointer: moving from x 100 to 90 adds 10 to the scroll. Both
            // ends are rounded before subtracting, so rounding errors do not build up over a long
            // pan.
            MapScrollX += Round(LastMouseX) - Round(x);
            MapScrollY += Round(LastMouseY) - Round(y);
            LastMouseX = x;
            LastMouseY = y;
            UpdateEditorCamera();
            return false;
        default: return false;
    }
    if (MapTool != DrawTilesTool) return false;
    // A false answer, or no callback, ends the move: MapMouseMove returns without hover or
    // location text.
    end = !(DragTools.tileDrag && DragTools.tileDrag(button));
    return !end;
}

// The collision value of the cell the position stands in, the layer above
// the grid's top counting as an obstacle; none while the grid is not made.
bool InObstacle(const gfx::Vector3& p) {
    const GameMap& map = EditedMap();
    const GridExtents e = CollisionExtents(map);
    // A grid whose size does not match its extents counts as not made; this keeps the index below
    // within the vector.
    if (e.Bytes() == 0 || map.CollisionGrid.size() != e.Bytes()) return false;
    // Columns and rows count sub-cells, layers whole cells. With GridSubCells() at 2 a sub-cell is
    // 16 units wide, so x 40 lies in column 2.
    const int32_t sub = CellStep / GridSubCells();
    const int64_t column = Round(p.x) / sub, row = Round(p.y) / sub, layer = Round(p.z) / CellStep;
    // The sides are checked before the top, so a point beside the map is no obstacle even above
    // the highest layer.
    if (column < 0 || row < 0 || layer < 0 || column >= e.Columns || row >= e.Rows) return false;
    if (layer >= e.Layers) return true;
    // Stored layer by layer, then row by row: with 40 columns and 40 rows, layer 1, row 2, column
    // 3 is (40 + 2) * 40 + 3 = 1683.
    return map.CollisionGrid[size_t((layer * e.Rows + row) * e.Columns + column)] >= ObstacleHeight;
}

void SetCurrentName(int32_t kind, const Variant& name) {
    TransferMapObject(place::Current, -1, area::Name, name, place::Value, -1, area::None, kind);
}
void MakeCurrentNameUnique(int32_t kind) {
    TransferMapObject(place::Current, -1, area::Name, {}, place::UniqueName, -1, area::None, kind);
}

// The map's list grows only after the last question, so each early return leaves it as it was.
void PlaceNewObject() {
    const int32_t kind = ResolveObjectKind(MapTool);
    DialogAccepted = false;
    TransferMapObject(place::Current, -1, area::Whole, {}, place::Default, -1, area::Whole, kind);
    const bool named = kind != kinds::PickUp;
    if (named) {
        // The name 0 is the seed for a unique one. Uniqueness is settled again below, because
        // picking an actor template can change the name in Current.
        SetCurrentName(kind, Variant(QStringLiteral("0")));
        MakeCurrentNameUnique(kind);
    }
    if (kind == kinds::Actor && !(MapPanel.pickActorTemplate && MapPanel.pickActorTemplate())) return;
    if (named) {
        MakeCurrentNameUnique(kind);
        // The alias takes the final name, so this has to follow the second pass.
        const Variant id = TransferMapObject(place::Value, -1, area::None, {}, place::Current, -1, area::Name, kind);
        TransferMapObject(place::Current, -1, area::Alias, id, place::Value, -1, area::None, kind);
    }
    // Relies on the X, Y and Z area codes being consecutive. Set after the template pick, so the
    // cursor's position is the one that stays.
    for (int32_t c = 0; c < 3; ++c)
        TransferMapObject(place::Current, -1, area::X + c, Variant(float(CursorPoint[size_t(c)])), place::Value, -1,
                          area::None, kind);
    if (kind == kinds::Light) {
        const Light& light = CurrentObject.light;
        if (InObstacle({light.X, light.Y, light.Z}) && !Warn(LightInWallWarning)) return;
    }
    if (kind == kinds::Speaker && IsToggleOn(DisplayToggle::Speaker)) StopAllSounds();
    // Set before the dialog opens; index -1 says that no object of the list is being edited.
    PlacingNewObject = !StaticObjectNames;
    EditedObjectIndex = -1;
    DialogAccepted = MapPanel.showObjectDialog && MapPanel.showObjectDialog(kind);
    if (!DialogAccepted) return;
    // Asked only for the map's first light, when it is not Dark and the sun is -1, which is white
    // with all bits set.
    if (kind == kinds::Light && CurrentObject.light.Dark == 0 && EditedMap().SunColor == -1 &&
        EditedMap().Lights.empty() && !Warn(WhiteSunWarning))
        return;
    // The bound is raised first so that slot n exists for the copy: with three objects it is 2,
    // and the new one becomes 3.
    const int32_t n = ObjectUpperBound(kind) + 1;
    TransferMapObject(EditedMapSlot, -1, area::None, Variant(n), place::Value, -1, area::None, kind);
    TransferMapObject(EditedMapSlot, n, area::Whole, {}, place::Current, -1, area::Whole, kind);
    RefreshMapObject(kind, n);
    // The record is pushed before CurrentUndoSlot is asked, so the object lands in the slot of
    // this record.
    UndoRecord& r = PushUndoRecord();
    r.action = UndoAdded;
    r.index = n;
    TransferMapObject(place::UndoRing, CurrentUndoSlot(), area::Whole, {}, place::Current, -1, area::Whole, kind);
    SetDirty(true);
}

// ObjectListIndex comes from the last hover with no button held, as the press itself does not run
// ObjectHover.
void ObjectPress() {
    if (ObjectListIndex >= 0) EditSelectedObject();
    else PlaceNewObject();
}

void ContextMenu() {
    ContextMenuOpen = true;
    if (MapPanel.popUpEditMenu) MapPanel.popUpEditMenu();
    ContextMenuOpen = false;
}

// Takes route node k on the pressed cell.
void PickRouteNode(int32_t k) {
    RouteCursorX = CursorPoint[0];
    RouteCursorY = CursorPoint[1];
    RouteCursor = k;
    RefreshRoutePanel();
}

// A node of the shown route on the pressed cell, stepping back from the
// route's end: first one before the current node or off the last picked
// cell, else the last one there. False when no node lies on the cell.
bool PressRouteNode() {
    const std::vector<Actor>& actors = EditedMap().Actors;
    // The shown route's index may be -1 or lie past the end of the actor list.
    if (RouteActor < 0 || size_t(RouteActor) >= actors.size()) return false;
    const Actor& actor = actors[size_t(RouteActor)];
    const int32_t last = int32_t(actor.Route.size()) - 1;
    int32_t endX = Round(actor.X), endY = Round(actor.Y);
    // Nodes are stored as steps, not positions, so the end is summed up first and the walk back
    // undoes one step at a time. An actor at x 32 with two steps of +32 ends at 96: node 1 is
    // tested at 96, node 0 at 64.
    for (int32_t k = 0; k <= last; ++k) OffsetByDirectionFlag(actor.Route[size_t(k)], endX, endY, CellStep);
    const auto onCell = [](int32_t x, int32_t y) { return x == CursorPoint[0] && y == CursorPoint[1]; };
    // The second pass lets repeated presses on a crossing go round. With nodes 2 and 7 on one cell
    // the first press takes 7, the next 2, and the third finds nothing lower and takes 7 again.
    for (int32_t pass = 0; pass < 2; ++pass) {
        int32_t px = endX, py = endY;
        for (int32_t k = last; k >= 0; --k) {
            const bool moved = RouteCursorX != px || RouteCursorY != py || k < RouteCursor;
            if (onCell(px, py) && (pass == 1 || moved)) {
                PickRouteNode(k);
                return true;
            }
            OffsetByDirectionFlag(actor.Route[size_t(k)], px, py, -CellStep);
        }
    }
    return false;
}

// Nodes go before actors, so a node lying on an actor's cell is picked. A cell with neither takes
// the route away.
void RoutePress() {
    if (PressRouteNode()) return;
    std::vector<Actor>& actors = EditedMap().Actors;
    const int32_t i = FirstAt(actors, CursorPoint);
    if (i < 0) {
        SetRoute(-1);
        return;
    }
    // Pressing the routed actor again puts the cursor before its first node; another actor starts
    // at its last node, or at -1 when its route is empty.
    if (i == RouteActor) {
        RouteCursor = -1;
    } else {
        // Called before RouteCursor is assigned, so that the value set here is the one that
        // remains.
        SetRoute(i);
        RouteCursor = int32_t(actors[size_t(i)].Route.size()) - 1;
    }
    RefreshRoutePanel();
}

// Only the box tools raise DragActive here. For the tile and dimension tools it stays at the 0 set
// by MapMouseDown unless their callback raises it.
void LeftPress() {
    if (IsObjectTool(MapTool)) ObjectPress();
    else if (MapTool == DrawTilesTool && DragTools.tilePress) DragTools.tilePress(LeftMouseButton);
    else if (MapTool == DimensionTool && DragTools.dimensionPress) DragTools.dimensionPress(LeftMouseButton);
    else if (MapTool == kinds::ActorRoute) RoutePress();
    else if (IsBoxTool(MapTool)) DragActive = 1;
    else if (MapTool == TestMapTool && MapTestAt) MapTestAt(HoverPosition);
}

void RightPress() {
    if (IsObjectTool(MapTool)) ContextMenu();
    else if (MapTool == DrawTilesTool && DragTools.tilePress) DragTools.tilePress(RightMouseButton);
    else if (MapTool == DimensionTool && DragTools.dimensionPress) DragTools.dimensionPress(RightMouseButton);
    else if (IsBoxTool(MapTool)) DragActive = 1;
}

// The two decimals of a value in its shortest form.
QString Decimal(double v) {
    // A small negative such as -0.001 rounds to -0, which the test below turns into plain 0 for
    // the text.
    const double rounded = std::nearbyint(v * 100) / 100;
    return QLocale::c().toString(rounded == 0 ? 0.0 : rounded, 'f', QLocale::FloatingPointShortest);
}

}  // namespace

// The position in units, then in cells: 48, 32, 0 reads "48,32,0 (1.5, 1, 0)".
QString MapPositionText(const gfx::Vector3& p) {
    const double axes[3] = {p.x, p.y, p.z};
    QStringList units, cells;
    for (double v : axes) {
        units << Decimal(v);
        cells << Decimal(v / CellStep);
    }
    return units.join(QLatin1Char(',')) + QStringLiteral(" (") + cells.join(QStringLiteral(", ")) +
           QLatin1Char(')');
}

void MapMouseMove(int32_t button, int32_t, float x, float y) {
    const gfx::Vector3 p = ScreenToMap(Round(x), Round(y), 0, 0);
    const bool panning = button == MiddleMouseButton && DragActive != 0;
    // Repeated events at one map position are dropped. A pan has to go on regardless, because it
    // works from screen positions, and the tile and dimension tools get each move too.
    if (!panning && MapTool != DrawTilesTool && MapTool != DimensionTool && p == HoverPosition) return;
    HoverPosition = p;
    bool hoverNext = false, textSet = false;
    if (DragActive != 0) {
        bool end = false;
        hoverNext = DragStep(button, x, y, end);
        if (end) return;
    }
    if (!hoverNext) {
        // When the box preview has written its own text, the plain position must not replace it
        // below.
        if (IsBoxTool(MapTool) && DragTools.boxPreview) textSet = DragTools.boxPreview();
        const bool editPending = MapPanel.editPending && MapPanel.editPending();
        if (button == 0 && PanelKind != -1 && !editPending) {
            if (MapPanel.defaultPointer) MapPanel.defaultPointer();
            // While no button is held the press position follows the pointer.
            PressPosition = HoverPosition;
            hoverNext = true;
        }
    }
    if (hoverNext) ToolHover();
    if (!textSet && MapPanel.setLocationText) MapPanel.setLocationText(MapPositionText(HoverPosition));
    if (MapPanel.focusView) MapPanel.focusView();
}

void MapMouseDown(int32_t button, int32_t shift, float x, float y) {
    // Brings HoverPosition to the pressed spot, which PressPosition then keeps as the fixed corner
    // of the drag box.
    MapMouseMove(button, shift, x, y);
    HideToolTip();
    LastMouseX = x;
    LastMouseY = y;
    PressPosition = HoverPosition;
    // Cleared before the press handlers run, since they are what raises it again.
    DragActive = 0;
    switch (button) {
        case LeftMouseButton: LeftPress(); break;
        case RightMouseButton: RightPress(); break;
        case MiddleMouseButton: DragActive = 1; break;
        default: break;
    }
}

void MapMouseUp(int32_t button, int32_t, float x, float y) {
    // Built before the release callbacks run and before HoverPosition is reset further down.
    DragBox = MakeDragBox({PressPosition.x, PressPosition.y, PressPosition.z},
                          {HoverPosition.x, HoverPosition.y, HoverPosition.z});
    bool complete = true;
    if (DragActive != 0 && (button == LeftMouseButton || button == RightMouseButton)) {
        // A callback that is not installed counts as completed, so the drag still ends.
        const auto release = [button](const std::function<bool(int32_t)>& f) { return !f || f(button); };
        if (MapTool == DrawTilesTool) complete = release(DragTools.tileRelease);
        else if (MapTool == DimensionTool) complete = release(DragTools.dimensionRelease);
        else if (IsBoxTool(MapTool)) complete = release(DragTools.boxRelease);
    }
    // A release that is not complete leaves DragActive and the grabbed edge as they are, so the
    // drag goes on with the button up.
    if (!complete) return;
    DragActive = 0;
    DimensionDragEdge = NoDragEdge;
    // An impossible position keeps the move below from being dropped as unchanged. That move runs
    // without a button, so the hover finds the object under the pointer again after SetDirty
    // cleared the index.
    HoverPosition = {-1, -1, -1};
    if (MapPanel.panelActive && MapPanel.panelActive()) MapMouseMove(0, 0, x, y);
}

}  // namespace tk
