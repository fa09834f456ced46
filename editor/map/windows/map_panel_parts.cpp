/*
 * Connects the map panel's callback tables to the editing commands, mouse tools, route bar, test
 * run and dialogs. InstallMapPanelParts fills MapPanelParts, MapPanel, TileDrawing, TilePainting
 * and the main window's hooks; the entries act when the panel, a tool or a menu calls them. Many
 * entries keep a reference to the main window, so it must outlive them or they must be replaced
 * first. Entries that need a map panel ask for the active one at call time, because panels come
 * and go.
 */
#include "editor/map/windows/map_panel_parts.h"

#include "editor/map/edit_commands.h"
#include "editor/map/box_tools.h"
#include "editor/map/map_file_commands.h"
#include "editor/map/map_mouse_tools.h"
#include "editor/map/map_panel_port.h"
#include "editor/map/map_properties.h"
#include "editor/map/map_resizing.h"
#include "editor/map/map_test_run.h"
#include "editor/map/map_view_state.h"
#include "editor/map/route_panel.h"
#include "editor/map/tile_drawing.h"
#include "editor/map/tile_painting.h"
#include "editor/map/tile_palette.h"
#include "editor/map/undo_ring.h"
#include "editor/map/windows/frm_map.h"
#include "editor/map/windows/frm_mini_map.h"
#include "editor/map/windows/map_test_windows.h"
#include "editor/map/windows/object_dialogs.h"
#include "editor/map/windows/route_panel_bar.h"
#include "editor/map/windows/tile_palette_bar.h"
#include "editor/project/editor_services.h"
#include "editor/resources/frm_pick_resource.h"
#include "editor/shell/controls/control_events.h"
#include "editor/shell/mdi_main.h"
#include "engine/model/game_map.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>

namespace tk {

namespace {

constexpr int32_t RouteTool = 5;

void ApplyEditMenu(mdiMain& main, const EditMenuState& s) {
    main.mnuEditEdit->setEnabled(s.edit);
    main.mnuEditUndo->setEnabled(s.undo);
    main.mnuEditRedo->setEnabled(s.redo);
    main.mnuEditCut->setEnabled(s.cut);
    main.mnuEditCopy->setEnabled(s.copy);
    main.mnuEditPaste->setEnabled(s.paste);
    main.mnuEditDelete->setEnabled(s.remove);
    main.mnuEditMove->setEnabled(s.move);
    // Menu items and states are paired by index, so mnuEditMoveAction needs at least as many items
    // as moveActions.
    for (size_t i = 0; i < s.moveActions.size(); ++i) main.mnuEditMoveAction[i]->setEnabled(s.moveActions[i]);
}

// Undo and Redo also show the route as it now is.
void AfterUndo() {
    if (MapTool == RouteTool) RefreshRoutePanel();
}

void InstallEditCommands(mdiMain& main) {
    MapPanelPieces& parts = MapPanelParts;
    parts.editMenu = [&main] { ApplyEditMenu(main, EditMenuStates()); };
    parts.editEdit = [] { EditSelectedObject(); };
    // The comma runs Undo to its end before AfterUndo reads the result; Redo is built the same.
    parts.editUndo = [] { Undo(), AfterUndo(); };
    parts.editRedo = [] { Redo(), AfterUndo(); };
    parts.editCopy = [] { CopySelectedObject(); };
    parts.editPaste = [] { PasteObject(); };
    parts.editDelete = [] { DeleteSelectedObject(); };
    parts.editMove = [](int16_t index) {
        // Checked before the cast: 0 to 3 are the FieldMove values accepted here, and another
        // index does nothing.
        if (index >= 0 && index <= 3) MoveSelectedField(FieldMove(index));
    };
    parts.emptyUndoRing = [] { EmptyUndoRing(); };
    parts.recordMapUndo = [](const GameMap& before) {
        UndoRecord& record = PushUndoRecord();
        record.kind = 0;
        record.map = before;
    };
}

void InstallMouseTools() {
    MapPanelPieces& parts = MapPanelParts;
    const auto at = [](QMouseEvent* e) { return e->position(); };
    parts.mousePress = [at](QMouseEvent* e) {
        MapMouseDown(ButtonCode(e->button()), ShiftCode(e->modifiers()), float(at(e).x()), float(at(e).y()));
    };
    // A second press in quick succession is a press as the first was.
    parts.doubleClick = parts.mousePress;
    // A move names no single button, so the held ones are passed, where press and release pass the
    // button that changed.
    parts.mouseMove = [at](QMouseEvent* e) {
        MapMouseMove(ButtonCode(e->buttons()), ShiftCode(e->modifiers()), float(at(e).x()), float(at(e).y()));
    };
    parts.mouseRelease = [at](QMouseEvent* e) {
        MapMouseUp(ButtonCode(e->button()), ShiftCode(e->modifiers()), float(at(e).x()), float(at(e).y()));
    };
    // Replays the pointer's place as a move with no button and no modifier, so it reads as plain
    // hovering.
    parts.refreshHover = [](double x, double y) { MapMouseMove(0, 0, float(x), float(y)); };
}

void InstallRouteAndTest(mdiMain& main) {
    MapPanelPieces& parts = MapPanelParts;
    parts.routeKey = [](QKeyEvent* key) { return RouteKeyDown(KeyCodeOf(key)); };
    parts.makeRouteBar = [](QWidget* parent) -> QWidget* { return new RoutePanelBar(parent); };
    parts.testInterface = [] { RunMapTest(); };
    // The map test starts where the mouse tools put HoverPosition.
    MapTestAt = [](gfx::Vector3) { RunMapTest(); };
    MapPanel.setRoute = [](int32_t actor) { SetCharRoute(actor); };
    MapPanel.refreshRoutePanel = [] { RefreshRoutePanel(); };
    // The main window stands in for the panel too, so raising the panel after a test raises the
    // main window.
    InstallMapTestWindows(&main, &main);
}

// The tools that drag over the view.
void InstallDragTools(mdiMain& main) {
    InstallTileDrawingTools();
    MapPanelParts.makePaletteBar = [](QWidget* parent) { return MakeTilePaletteBar(parent); };
    TileDrawing.changeStamp = [](int32_t set, int32_t tile, int32_t width, int32_t height, int32_t depth, int32_t x,
                                 int32_t y, int32_t z) { ChangeTilePoint(set, tile, width, height, depth, x, y, z); };
    TileDrawing.showStampChoice = [] { ShowTilePalette(); };
    TileDrawing.hideSelectionSquare = [] {
        TilePalette.rectangleVisible = false;
        ShowTilePalette();
    };
    InstallMapResizingTools();
    InstallBoxTools();
    TilePainting.cameraMode = [&main] {
        // Read from the menu on each call, so a change counts at once; mode 0 is also the answer
        // when no item is checked.
        for (int32_t mode = 0; mode < 4; ++mode)
            if (main.mnuViewCameraMode[mode]->isChecked()) return mode;
        return 0;
    };
}

void InstallMapMenus(mdiMain& main) {
    // An object's dialog runs with the panel detached from the main window's
    // Edit menu and wheel.
    MapPanel.showObjectDialog = [&main](int32_t kind) {
        // The dialog runs its own event loop, in which the panel may be deleted; QPointer then
        // turns null and AttachPanel is skipped. With another kind of panel active the dialog
        // still opens, with nothing to detach.
        QPointer<frmMiniMap> panel = qobject_cast<frmMiniMap*>(main.ActivePanel());
        if (panel) panel->DetachPanel();
        const bool accepted = ShowObjectDialog(kind, &main);
        if (panel) panel->AttachPanel();
        return accepted;
    };
    MapPanel.showMapDialog = [&main](bool nameEditAllowed) { return ShowMapProperties(nameEditAllowed, &main); };
    MainWindowHooks& hooks = main.Hooks();
    hooks.mapNew = [](bool fresh) { MapNew(fresh, CurrentMap); };
    hooks.mapDuplicate = [] {
        // The edited slot goes into CurrentMap first, since MapNew is handed CurrentMap.
        CurrentMap = Maps[EditedMapSlot];
        MapNew(false, CurrentMap);
    };
    hooks.mapProperties = [] { MapProperties(CurrentMap); };
    hooks.showCameraMode = [&main](int32_t mode) {
        auto* panel = qobject_cast<frmMiniMap*>(main.ActivePanel());
        if (!panel) return;
        QAction* layers = panel->DisplayButton(QStringLiteral("layers"));
        // setChecked emits toggled but not triggered, so the stored toggle is written here as
        // well; modes 1 and 2 turn layers on, 0 and 3 off.
        if (layers) layers->setChecked(mode == 1 || mode == 2);
        DisplayToggles[size_t(DisplayToggle::Layers)] = mode == 1 || mode == 2;
    };
}

}  // namespace

void InstallMapPanelParts(mdiMain& main, const ImageList* templateIcons) {
    MapPanel.pickActorTemplate = [&main, templateIcons] {
        // Reads CurrentObject.actor when called, not when installed. templateIcons is kept as a
        // bare pointer and must stay valid as long as this entry does.
        return PickActorTemplate(CurrentObject.actor, true,
                                 [&main, templateIcons] { return PickActorTemplateWithDialog(&main, templateIcons); });
    };
    InstallEditCommands(main);
    InstallMouseTools();
    InstallRouteAndTest(main);
    InstallDragTools(main);
    InstallMapMenus(main);
}

}  // namespace tk
