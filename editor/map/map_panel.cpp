/*
 * Keeps the view's zoom and scroll, the tool-dependent side bars and list, and the edited map's
 * size in step with what the user does. Wheel turns and typed zooms share one path: the wheel
 * produces a text, which is parsed like typed input and then applied by SetViewZoom. Scroll
 * positions are held in zoomed pixels, so whatever changes ViewZoom or centres on an object has to
 * scale them too. Object data is read by kind number from the map in EditedMapSlot, which is also
 * the map that FitMapToSize rebuilds.
 */
#include "editor/map/map_panel.h"

#include "editor/map/editor_hooks.h"
#include "editor/map/editor_layers.h"
#include "editor/map/map_object_engine.h"
#include "editor/map/map_panel_state.h"
#include "editor/map/map_view_state.h"
#include "editor/map/object_references.h"
#include "editor/project/editor_state.h"
#include "editor/project/panel_kinds.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"
#include "engine/render/direct3d.h"
#include "engine/render/drawing_state.h"
#include "engine/world/collision_grid.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace tk {

// The hook may be empty, so FitMapToSize tests it before calling.
MapWindowPort MapWindow;

void MapWindowGlobals::Reset() { MapWindow = {}; }

namespace {

// In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int32_t Rounded(double v) { return static_cast<int32_t>(std::nearbyint(v)); }

constexpr int32_t CellUnits32 = 32;

}  // namespace

ZoomParse ParseZoomText(const QString& typed) {
    QString text = typed.trimmed();
    // Only one per cent sign is dropped, so "50%%" is refused as no number, while a lone "%"
    // counts as empty.
    if (text.endsWith(u'%')) text.chop(1);
    if (text.isEmpty()) return {};
    bool number = false;
    const double value = text.trimmed().toDouble(&number);
    if (!number || !std::isfinite(value)) return {{}, ZoomRefusal{QStringLiteral("Non-numerical value.")}};
    if (value < 5 || value > 500) return {{}, ZoomRefusal{QStringLiteral("The value must be between 5 and 500.")}};
    return {float(value / 100), {}};
}

QString ZoomText(float zoom) { return QString::number(double(zoom * 100), 'g', 7) + u'%'; }

void SetViewZoom(float zoom) {
    // The scroll position is in zoomed pixels: it scales with the zoom, so
    // the same map point stays at the centre.
    const double ratio = double(zoom) / double(ViewZoom);
    // The ratio needs the old zoom, so this assignment comes after it. Going from 1 to 1.5 moves a
    // scroll of 200 to 300.
    ViewZoom = zoom;
    MapScrollX = Rounded(MapScrollX * ratio);
    MapScrollY = Rounded(MapScrollY * ratio);
    UpdateEditorCamera();
}

QString WheelZoomText(int32_t rotation) {
    // One notch of 120 adds 0.05, so 100 % becomes 105 %. The clamp also catches a zoom typed
    // outside the wheel's range: from 500 %, a turn either way lands on 200 %.
    const float z = std::clamp(ViewZoom + float(rotation) / 2400.0f, MinWheelZoom, MaxWheelZoom);
    // Rounding to a tenth of a per cent keeps float noise from building up in the text that is
    // parsed back.
    return QString::number(std::nearbyint(double(z) * 1000) / 10, 'g', 7) + u'%';
}

void ScrollTowardsPointer(double x, double y) {
    // In a view 800 wide, a pointer at x 600 is 200 right of the centre and scrolls by 20. The
    // camera is not updated here; the caller does that.
    MapScrollX = Rounded((x - ScreenWidth / 2.0) * 0.1 + MapScrollX);
    MapScrollY = Rounded((y - ScreenHeight / 2.0) * 0.1 + MapScrollY);
}

int32_t WheelLayerStep(int32_t rotation) { return (rotation > 0) - (rotation < 0); }

ZoomParse ApplyZoomText(const QString& text) {
    const ZoomParse parse = ParseZoomText(text);
    if (parse.zoom) SetViewZoom(*parse.zoom);
    return parse;
}

std::optional<QString> PanelWheel(bool control, int32_t rotation, double x, double y) {
    if (PanelKind != MapPanelKind) return std::nullopt;
    if (control) {
        MoveEditorLayer(WheelLayerStep(rotation));
        return std::nullopt;
    }
    // The text lies between 50 and 200 per cent, inside the parser's limits.
    const QString text = WheelZoomText(rotation);
    const ZoomParse parse = ApplyZoomText(text);
    ScrollTowardsPointer(x, y);
    // SetViewZoom updated the camera before the scroll moved towards the pointer, so it has to be
    // updated again.
    UpdateEditorCamera();
    return parse.zoom ? ZoomText(*parse.zoom) : text;
}

SideBarSet SideBarsForTool(int32_t tool) {
    // Tool 3 shows the object list and the dimension options together; tools 14 and 15 show no
    // bar.
    return {tool == 2, tool != 2 && tool != 5 && tool != 14 && tool != 15, tool == 5, tool == 3};
}

// Differs from the list's visibility on purpose of use: tool 3 shows the list without refilling
// it, and tool 5 refills it while it is hidden.
bool ToolRefillsObjectList(int32_t tool) { return tool != 2 && tool != 3 && tool != 14 && tool != 15; }

QStringList ObjectListCaptions(int32_t tool) {
    QStringList captions;
    if (!ToolRefillsObjectList(tool) || !Maps.Contains(EditedMapSlot)) return captions;
    // The bound is inclusive, so a bound of -1 gives no captions.
    const int32_t upper = ObjectUpperBound(tool);
    for (int32_t i = 0; i <= upper; ++i)
        captions.push_back(TransferMapObject(object_place::Value, -1, object_area::None, {}, EditedMapSlot, i,
                                             object_area::Caption, tool)
                               .asText());
    return captions;
}

ScrollRanges MapScrollRanges(int32_t viewWidth, int32_t viewHeight) {
    ScrollRanges r;
    // Height above the ground scrolls into negative values. With height 480, depth 96 and zoom 2
    // the range is -192 to 960, or -192 to 0 in side view.
    r.verticalMinimum = Rounded(-MapExtent.depth * double(ViewZoom));
    r.verticalMaximum = SideView ? 0 : Rounded(MapExtent.height * double(ViewZoom));
    r.horizontalMaximum = Rounded(MapExtent.width * double(ViewZoom));
    r.singleStep = Rounded(CellUnits32 * double(ViewZoom));
    r.verticalPage = viewHeight;
    r.horizontalPage = viewWidth;
    return r;
}

void ResetPanelStartState() {
    DrawTool = 0;
    MapDimensionOption = DimensionOption::InsertColumns;
    DimensionDragEdge = NoDragEdge;
    PressPosition = {-1, -1, -1};
    CursorPoint = {-1, -1, -1};
    // Set directly, not through SetViewZoom, so the scroll positions and the camera stay as they
    // are.
    ViewZoom = 1.0f;
    RouteActor = -1;
    RouteCursor = -1;
    if (MapPanel.setRoute) MapPanel.setRoute(-1);
    TileStamp = {1, 1, 1, {TileStampCell{}}};
    LightWarningShown = false;
    ViewReady = true;
}

bool DoorToolAvailable() { return !DoorSets.empty(); }
bool PickUpToolAvailable() { return !Items.empty(); }

namespace {

float ObjectValue(int32_t tool, int32_t index, int32_t area) {
    return TransferMapObject(object_place::Value, -1, object_area::None, {}, EditedMapSlot, index, area, tool)
        .asSingle();
}

}  // namespace

ScrollPoint ObjectCentreScroll(int32_t tool, int32_t index) {
    // Only these two kinds have a second corner; for the others the second area is never read. A
    // box from X 10 to 25 has its middle at 17.5, cut to 17, which scrolls to 34 at zoom 2.
    const bool box = tool == object_kind::Zone || tool == object_kind::Blocking;
    const auto centre = [&](int32_t first, int32_t second) {
        if (!box) return double(ObjectValue(tool, index, first));
        // The box's middle, truncated.
        return std::trunc((double(ObjectValue(tool, index, first)) + ObjectValue(tool, index, second)) / 2);
    };
    const double cx = centre(object_area::X, object_area::X2);
    const double cy = centre(object_area::Y, object_area::Y2);
    const double cz = centre(object_area::Z, object_area::Z2);
    // Side view negates Z to match the negative vertical range of MapScrollRanges.
    return {Rounded(ViewZoom * cx), Rounded(ViewZoom * (IsSideView() ? -cz : cy))};
}

namespace {

// The index must be valid. Later entries move down by one.
template <typename T>
void EraseAt(std::vector<T>& list, int32_t index) {
    list.erase(list.begin() + index);
}

void EraseObject(GameMap& map, int32_t kind, int32_t index) {
    switch (kind) {
        case object_kind::Field: EraseAt(map.Fields, index); break;
        case object_kind::Actor: EraseAt(map.Actors, index); break;
        case object_kind::SpawnPoint: EraseAt(map.SpawnPoints, index); break;
        case object_kind::Door: EraseAt(map.Doors, index); break;
        case object_kind::PickUp: EraseAt(map.PickUps, index); break;
        case object_kind::Light: EraseAt(map.Lights, index); break;
        case object_kind::Speaker: EraseAt(map.Speakers, index); break;
        case object_kind::Zone: EraseAt(map.Zones, index); break;
        case object_kind::Blocking: EraseAt(map.BlockingBoxes, index); break;
        default: break;
    }
}

// The cells of the old grid inside both sizes copied to a grid of the new.
Bytes FittedGrid(const Bytes& old, std::array<int32_t, 3> oldCells, std::array<int32_t, 3> copyUpper,
                 std::array<int32_t, 3> cells) {
    Bytes grid(size_t(cells[0]) * size_t(cells[1]) * size_t(cells[2]), 0);
    // The upper bounds are inclusive, so -1 copies nothing and leaves the grid all zero.
    for (int32_t z = 0; z <= copyUpper[2]; ++z)
        for (int32_t y = 0; y <= copyUpper[1]; ++y)
            for (int32_t x = 0; x <= copyUpper[0]; ++x) {
                // X runs fastest, then Y, then Z, so a cell's index changes with the width: cell
                // (1, 2, 0) moves from 9 to 13 when 4 columns become 6.
                const size_t from = size_t(x) + size_t(oldCells[0]) * (size_t(y) + size_t(oldCells[1]) * size_t(z));
                const size_t to = size_t(x) + size_t(cells[0]) * (size_t(y) + size_t(cells[1]) * size_t(z));
                if (from < old.size()) grid[to] = old[from];
            }
    return grid;
}

}  // namespace

// The map must already hold its new bounds when this is called; oldUpper is the only record of the
// old layout.
void FitMapToSize(std::array<int32_t, 3> oldUpper) {
    GameMap& map = Maps[EditedMapSlot];
    const std::array<int32_t, 3> upper = {map.UpperX, map.UpperY, map.UpperZ};
    // The integer sub-cell count the engine's grid uses; a cell size the
    // grid cannot have is a fault of the game state.
    assert(GameSettings.GridCellSize > 0 && GameSettings.GridCellSize <= CellUnits32);
    // Collision data is cleared, not carried over like the tile grids.
    map.CollisionGrid.assign(CollisionExtents(map).Bytes(), 0);

    std::array<int32_t, 3> oldCells{}, cells{}, copyUpper{};
    for (size_t a = 0; a < 3; ++a) {
        oldCells[a] = std::max(0, oldUpper[a] + 1);
        cells[a] = std::max(0, upper[a] + 1);
        copyUpper[a] = std::min(oldUpper[a], upper[a]);
    }
    const size_t oldBytes = size_t(oldCells[0]) * size_t(oldCells[1]) * size_t(oldCells[2]);
    for (TileLayer& layer : map.TileLayers)
        for (Bytes* grid : {&layer.SlotGrid, &layer.TileGrid}) {
            // A grid not of the old size holds nothing to keep.
            const Bytes old = grid->size() == oldBytes ? std::move(*grid) : Bytes();
            *grid = FittedGrid(old, oldCells, old.empty() ? std::array<int32_t, 3>{-1, -1, -1} : copyUpper, cells);
        }

    // With an upper X of 9 the edge is at 320: an object at 319 stays, one at 320 goes. Only X and
    // Y are tested, and for a box only its first corner.
    const float east = float(upper[0]) * 32 + 32, south = float(upper[1]) * 32 + 32;
    for (int32_t kind : {object_kind::Field, object_kind::Actor, object_kind::SpawnPoint, object_kind::Door,
                         object_kind::PickUp, object_kind::Light, object_kind::Speaker, object_kind::Zone,
                         object_kind::Blocking}) {
        // Counting down keeps the indexes still to be visited valid, as an erase only moves the
        // objects behind it.
        for (int32_t i = ObjectUpperBound(kind); i >= 0; --i) {
            if (ObjectValue(kind, i, object_area::X) < east && ObjectValue(kind, i, object_area::Y) < south) continue;
            // Objects behind index i get numbers one lower, hence the shift of -1 with each erase.
            ShiftObjectReferences(i, -1, kind);
            EraseObject(map, kind, i);
        }
    }
    if (map.ViewMode != -1 && MapWindow.applyCameraMode) MapWindow.applyCameraMode(map.ViewMode);
    // Comes last, when grids and object lists have their final sizes.
    RefreshMapObject(0, -1);
}

}  // namespace tk
