#pragma once

// The script canvas's edit commands on the graph of an EventScript: the
// undo ring of whole-script snapshots, copy and paste through one clipboard
// shared by every canvas, deleting nodes together with the nested clusters
// they own, and the Edit menu's states and keys. Every command works on the
// cluster the canvas shows (ScriptCanvasState::ClusterIndex).

#include "editor/map/edit_commands.h"
#include "editor/script_editor/script_canvas_state.h"
#include "engine/language/script_records.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace tk {

// Copied nodes in cluster 0, renumbered from 0; clusters 1 and up hold the
// nested clusters they own, their SubCluster numbers pointing into this
// script; a link to a node that was not copied is -1.
extern EventScript ScriptClipboard;
// Set by the first copy, never cleared.
extern bool ScriptClipboardFilled;

struct ScriptClipboardGlobals {
    static void Reset();
};

// Position p of the ring lives in slot p mod the ring's size. Nothing is
// recorded while Last is -1.
struct ScriptCanvasHistory {
    std::vector<EventScript> Ring;
    int32_t First = 0;
    int32_t Last = -1;
    int32_t Position = -1;
};

// The ring size in force: the editor's undo count, at least 1.
int32_t CanvasHistorySize();

// Records the script as the newest position, dropping every redo step;
// sets Changed.
void AddHistory(ScriptCanvasHistory& history, const EventScript& script, ScriptCanvasState& state);
// Steps back or forth and puts that snapshot into the script; false (and
// nothing changed) at either end.
bool Undo(ScriptCanvasHistory& history, EventScript& script);
bool Redo(ScriptCanvasHistory& history, EventScript& script);

// The shown cluster, or null when the script has no such cluster.
NodeCluster* ShownCluster(EventScript& script, const ScriptCanvasState& state);

// Empty when every SubCluster names a cluster of the script other than the
// first, no cluster is owned twice and no cluster holds itself, however
// deep; else what is wrong. The clipboard and delete walks rely on it.
QString ClusterTreeFault(const EventScript& script);

// The selected nodes of the shown cluster (never its first node) and every
// cluster they own into the clipboard.
void CopySelection(EventScript& script, const ScriptCanvasState& state);
// Appends a copy of the cluster and, depth first in node order, of every
// cluster it owns to the clipboard's clusters; answers the clipboard index
// of the copy.
int32_t CopyClusterToClipboard(const EventScript& script, int32_t cluster);
// Adds the clipboard's nodes to the shown cluster, selected, their smallest
// centre coordinates at the target, and its nested clusters after the
// script's last one. Records nothing.
void PasteClipboard(EventScript& script, const ScriptCanvasState& state, float targetX, float targetY);
// Deletes the selected nodes (never the first) and what they own; the nodes
// that linked to one of them end selected. Sets Changed when a node went.
// Records nothing.
void DeleteSelection(EventScript& script, ScriptCanvasState& state);
// Removes one node of the shown cluster with the clusters it owns; links to
// it become -1, links to later nodes move down.
void DeleteNode(EventScript& script, const ScriptCanvasState& state, int32_t node);
// Removes the cluster and every cluster below it; the SubCluster numbers of
// the others follow.
void DeleteCluster(EventScript& script, int32_t cluster);

// The Edit menu's items as the shown cluster, the clipboard and the ring
// allow them (the first node counts as a selected node); Move stays off.
EditMenuState CanvasEditMenu(EventScript& script, const ScriptCanvasState& state, const ScriptCanvasHistory& history);

// The command a key asks of the canvas; shift is 1 Shift, 2 Ctrl, 4 Alt.
enum class CanvasKeyCommand { None, Cut, Copy, Paste, Delete, Undo, Redo };
CanvasKeyCommand KeyCommand(int32_t keyCode, int32_t shift);
// Whether the menu state offers the command.
bool CommandEnabled(const EditMenuState& menu, CanvasKeyCommand command);

}  // namespace tk
