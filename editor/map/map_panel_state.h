#pragma once

// The map panel's own state that its mouse tools, Edit commands, file
// commands, route panel and test run share with the panel's widgets: the
// pointer on the map and the press and drag under way, the object list's
// selection, the dialog under way and the panel's one-time hints. The panel
// sets it; its procedures and tests read and set it directly.

#include "engine/base/geometry_records.h"
#include "platform/gfx/types.h"

#include <array>
#include <cstdint>

namespace tk {

// The map position under the pointer, snapped for the tool (also the start
// of a map test); (-1, -1, -1) after a release and while the pointer is off
// the view.
extern gfx::Vector3 HoverPosition;
// Where the last press was; follows HoverPosition while no button is held.
extern gfx::Vector3 PressPosition;
// HoverPosition rounded (halves to even): where objects are placed and pasted.
extern std::array<int32_t, 3> CursorPoint;
// A drag began with the press (0 none).
extern int32_t DragActive;
// The box between PressPosition and HoverPosition at the last release.
extern CollisionBox DragBox;
// The pointer at the last press or pan step, in view pixels.
extern float LastMouseX;
extern float LastMouseY;

// The selected entry of the object list (listObjects), -1 none; entry i is
// object i of MapTool's kind.
extern int32_t ObjectListIndex;
// While set, the object list's click does nothing (the view selects the
// entry itself).
extern bool SuppressListClick;
// The Edit menu is open as the view's context menu.
extern bool ContextMenuOpen;

// The object whose property dialog is open (-1: a newly placed one), and
// whether the dialog places a new object.
extern int32_t EditedObjectIndex;
extern bool PlacingNewObject;
// Set by the object dialogs: OK closed the dialog.
extern bool DialogAccepted;

// The tile tools' drawing form: 0 pencil, 1 filled rectangle, 2 rectangle,
// 3 fill.
extern int32_t DrawTool;

// The panel was activated: resizing the view retargets the renderer.
extern bool ViewReady;
// The hint about walls with lighting on was shown once.
extern bool LightWarningShown;
// The open map or interface has unsaved changes (the panel's Dirty).
extern bool MapDirty;

struct MapPanelGlobals {
    static void Reset();
};

}  // namespace tk
