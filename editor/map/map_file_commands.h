#pragma once

// The map panel's file commands on the edited map (Maps slot 0): a new map
// or interface or a copy of the open one, opening the file of the tree's
// selected node, saving it (moving its file and backup when it was
// renamed), the properties dialog on it and its unsaved flag. The main
// window and the panel answer through the port.

#include "engine/model/game_map.h"

#include <QString>

#include <cstdint>
#include <functional>

namespace tk {

struct MapFileWindowPort {
    // The main window's CloseSafeLoaded with the action text: false when the
    // user cancelled saving the shown panel.
    std::function<bool(const QString& action)> closeSafeLoaded;
    // The shown node's key (file name with extension) and tag ("map",
    // "interface" or a folder's), and its key set after a rename.
    std::function<QString()> shownNodeKey;
    std::function<QString()> shownNodeTag;
    std::function<void(const QString& key)> setShownNodeKey;
    // The tree's selected node's key: the file MapOpen reads.
    std::function<QString()> selectedNodeKey;
    // A node under the shown node, selected in the tree; then taken out
    // again (the new map's save failed) or opened (SelectNode).
    std::function<void(const QString& key, const QString& caption, const QString& tag)> addNode;
    std::function<void()> removeAddedNode;
    std::function<void()> openAddedNode;
    // The "Map Error" box; with offerReport a Yes/No question, true for Yes.
    std::function<bool(const QString& text, bool offerReport)> showMapError;
    // The bug report with the map preselected.
    std::function<void(const QString& mapName)> showBugReport;
    // The panel closed without saving and the start page shown again
    // (CloseLoaded, no shown node, the side panel laid out).
    std::function<void()> closeAfterFailedOpen;
    // The main window's pointer back to the arrow.
    std::function<void()> defaultPointer;
    // The tool bars for the open kind, its first tool chosen.
    std::function<void()> showToolsForKind;
    // The undo ring emptied; a whole-map record of the map as it was.
    std::function<void()> emptyUndoRing;
    std::function<void(const GameMap& before)> recordMapUndo;
    // The panel stops and takes again the main window's events around a
    // modal dialog.
    std::function<void()> detachPanel;
    std::function<void()> attachPanel;
    // The record was saved under a new name (not only in other letter
    // case): the maps that name it by its old name may follow.
    std::function<void(const QString& oldName, const QString& newName)> mapRenamed;
};
extern MapFileWindowPort MapFileWindow;

struct MapFileCommandGlobals {
    static void Reset();
};

// A new map or interface (fresh) or a copy of the record in current, saved
// and then opened. False when nothing was made.
bool MapNew(bool fresh, GameMap& current);
// Reads the selected node's file into the edited map; on a failure (or a
// declined version question) the panel is closed. False then.
bool MapOpen();
// Writes the edited map under Name, moving its old file and backup when
// the name changed; false when the save failed (Dirty stays set).
bool MapSave();
// The properties dialog on a copy of the edited map in current; true when
// it was accepted and the map took it.
bool MapProperties(GameMap& current);

bool Dirty();
// True also refills the object list, with nothing selected.
void SetDirty(bool dirty);

// The file name of the edited map's record ("Cave.qmp"), and its path in the
// project folder as it stands there in any letter case; empty for a name
// that cannot name a file there (a separator, a control character, a
// leading "-").
QString MapFileName(const GameMap& map, int32_t panelKind);
QString MapFilePath(const QString& fileName);

}  // namespace tk
