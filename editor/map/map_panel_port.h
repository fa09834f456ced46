#pragma once

// What the map panel's procedures ask of the panel's widgets and of the
// windows around it: the object list, the dialogs and questions over the
// main window, the tool tip, the pop-up Edit menu, the position text and the
// pointer. The open panel installs its answers; with no panel open every
// hook is empty and the procedures do without (a question then counts as
// declined, a dialog as cancelled).

#include <QString>

#include <cstdint>
#include <functional>

namespace tk {

struct MapPanelPort {
    // The panel lays itself out again for the tool (Form_Resize).
    std::function<void()> layout;
    // The route panel shows that actor's route (SetCharRoute), -1 none.
    std::function<void(int32_t actor)> setRoute;
    // The route panel shows the route cursor and status again.
    std::function<void()> refreshRoutePanel;
    // The music player goes on with its song.
    std::function<void()> playJukeSong;

    // The object list is filled again from the captions of MapTool's kind
    // (RefreshObjectList) and shows ObjectListIndex as its selection.
    std::function<void()> refreshObjectList;
    // The list shows ObjectListIndex as its selection, without its click.
    std::function<void()> showListSelection;

    // The property dialog of the kind (GetObjectDialog) on CurrentObject,
    // modal over the main window, with the panel detached meanwhile; true
    // when it was accepted (DialogAccepted).
    std::function<bool(int32_t kind)> showObjectDialog;
    // The map properties dialog (frmMap) on CurrentMap, modal over the main
    // window; the Scripting ID is typed freely when nameEditAllowed. True
    // when it was accepted (DialogAccepted).
    std::function<bool(bool nameEditAllowed)> showMapDialog;
    // frmWarning.Display over the main window: true to go on.
    std::function<bool(const QString& text, const QString& key)> warn;
    // The actor template picker over the main window for CurrentObject's
    // actor (PickActorTemplate with a number added): false when cancelled.
    std::function<bool()> pickActorTemplate;
    // The main window's Edit menu as a pop-up at the pointer, "&Edit" bold;
    // returns once it has closed.
    std::function<void()> popUpEditMenu;

    // The tool-tip window next to the pointer with the text, or out of sight.
    std::function<void(const QString& text)> showToolTip;
    std::function<void()> hideToolTip;
    // txtLocation's text (SyncLocationText).
    std::function<void(const QString& text)> setLocationText;
    // The view's pointer back to the arrow, and the keyboard focus to the view.
    std::function<void()> defaultPointer;
    std::function<void()> focusView;
    // The view's pointer as the sizing arrow of the map's edge or corner
    // (0 west, then clockwise to 7 south-west).
    std::function<void(int32_t edge)> sizingPointer;
    // The main window's deferred Edit command is pending (its timer runs).
    std::function<bool()> editPending;
    // The panel is the application's active window.
    std::function<bool()> panelActive;
    // The project tree's shown node takes the caption (after a rename or an
    // undone map change).
    std::function<void(const QString& caption)> setShownNodeText;
};
extern MapPanelPort MapPanel;

}  // namespace tk
