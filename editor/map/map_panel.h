#pragma once

// The map panel's procedures that need no widget: the zoom typed into the
// zoom box and turned with the wheel, the wheel's layer step, which side
// bars a tool shows, the object list's captions, the scroll bars' ranges,
// the start state of an activation, fitting the edited map's grids and
// objects to a new size, and the list's centring on an object.

#include "editor/map/map_panel_port.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

namespace tk {

// What the panel asks of the main window beyond the widgets' hooks.
struct MapWindowPort {
    // View > Camera Mode with that mode as index (mnuViewCameraMode_Click).
    std::function<void(int32_t mode)> applyCameraMode;
};
extern MapWindowPort MapWindow;

struct MapWindowGlobals {
    static void Reset();
};

inline constexpr float MinWheelZoom = 0.5f;
inline constexpr float MaxWheelZoom = 2.0f;

// A zoom text refused: the message for its "Zoom Error" box.
struct ZoomRefusal {
    QString text;
};
// The zoom a text gives ("50", "50%" give 0.5); nothing for an empty text;
// a refusal for a text that is no number or outside 5 to 500 per cent.
struct ZoomParse {
    std::optional<float> zoom;
    std::optional<ZoomRefusal> refusal;
};
ZoomParse ParseZoomText(const QString& text);
// The zoom as the zoom box shows it ("150%").
QString ZoomText(float zoom);

// Zooms the view to the zoom, the scroll positions scaled with it so the
// centre stays on the same map point.
void SetViewZoom(float zoom);
// The zoom box's text after a wheel turn of rotation (120 a notch: 5 %),
// held between 50 % and 200 %.
QString WheelZoomText(int32_t rotation);
// The view moved a tenth of the way from its centre towards the pointer
// (view pixels).
void ScrollTowardsPointer(double x, double y);
// The layer step of a Ctrl+wheel turn: one, whatever the distance.
int32_t WheelLayerStep(int32_t rotation);
// The zoom box's text applied (Enter or a list item): the zoom set and the
// text to show, or the refusal; nothing changes for an empty text.
ZoomParse ApplyZoomText(const QString& text);
// A wheel turn over a map's view (interfaces ignore it) with the pointer at
// (x, y) in view pixels: with Ctrl the layer moves one step, otherwise the
// view zooms and moves towards the pointer. The zoom box's new text, or
// nothing when the zoom was not touched.
std::optional<QString> PanelWheel(bool control, int32_t rotation, double x, double y);

// The side bars a tool shows.
struct SideBarSet {
    bool palette = false;     // 0: the tile palette
    bool objects = false;     // 1: the object list
    bool route = false;       // 2: the route panel
    bool dimensions = false;  // 3: the dimension options
    bool operator==(const SideBarSet&) const = default;
};
SideBarSet SideBarsForTool(int32_t tool);

// Whether the object list follows the tool (the tile, dimension and test
// tools keep the list as it stands).
bool ToolRefillsObjectList(int32_t tool);
// The captions of the objects of the tool's kind in the edited map, entry i
// object i; empty for a tool that lists nothing.
QStringList ObjectListCaptions(int32_t tool);

// The scroll bars' ranges for MapExtent at ViewZoom, and their steps for a
// view of that size (MapPanelScrollBars take the ranges).
struct ScrollRanges {
    int32_t verticalMinimum = 0, verticalMaximum = 0;
    int32_t horizontalMaximum = 0;
    int32_t singleStep = 0;
    int32_t verticalPage = 0, horizontalPage = 0;
};
ScrollRanges MapScrollRanges(int32_t viewWidth, int32_t viewHeight);

// What an activation leaves: no drawing or dimension option, no edge
// grabbed, 100 %, no route, no hover, a one-cell stamp.
void ResetPanelStartState();
// The tool buttons enabled by the project: "door" with a door set, "pickup"
// with an item.
bool DoorToolAvailable();
bool PickUpToolAvailable();

// The scroll position that centres the view on object index of the tool's
// kind: a zone's or blocking box's middle, else its position.
struct ScrollPoint {
    int32_t x = 0, y = 0;
};
ScrollPoint ObjectCentreScroll(int32_t tool, int32_t index);

// The edited map's grids, laid out for the cell bounds oldUpper, fitted to
// its cell bounds (UpperX, UpperY, UpperZ): the cells inside both kept, the objects beyond its east
// and south edges removed, its camera mode applied and its engine state
// rebuilt. No undo record is made.
void FitMapToSize(std::array<int32_t, 3> oldUpper);

}  // namespace tk
