#pragma once

// A command picked from an insert list becomes a new node of the shown
// cluster: its arguments with their types' defaults, its exits, its place
// below the selected parents and the links from them, and for a container
// the cluster that holds its body.

#include "editor/script/object_model.h"
#include "editor/script_editor/script_canvas_state.h"
#include "engine/language/script_records.h"

#include <QPointF>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace tk {

// The caution shown before a command marked with a warning; also the key
// under which the designer may silence it.
QString InsertWarningText(const clsObjectModelNode& command);

// The node's path: the command's path without "SYSTEM.".
QString InsertedNodePath(const clsObjectModelNode& command);

// The number of exits a new node of the command gets.
int32_t InsertedSuccessorCount(const clsObjectModelNode& command);

// A new node of the command, unplaced and unconnected: one argument per
// slot (the command's own and the indexed objects' in its path) with its
// type's default, and its exits all free. The model gives the argument
// types of the indexed object the path names.
ScriptNode NewInsertedNode(const colObjectModel& model, const clsObjectModelNode& command, int32_t panelKind);

// Appends the node to the cluster and links the first free exit of every
// selected node to it; it goes to the point when one is given, else 32
// units below the lowest parent at their mean X. Returns its index.
int32_t AppendBelowParents(NodeCluster& cluster, ScriptNode node, const std::optional<QPointF>& point);

// Gives node `node` of cluster `cluster` a new last cluster of the script,
// a copy of the template's cluster 0, and returns that cluster's index.
int32_t AddBodyCluster(EventScript& script, int32_t cluster, int32_t node, const EventScript& templ);

// What the window does for an insertion: the caution (true goes on), and
// the node-edit handling of a node, as a double-click or not, answering
// whether the dialog it may open was accepted (true when none opened).
struct NodeInsertHooks {
    std::function<bool(const QString& text)> confirmWarning;
    std::function<bool(int32_t node, bool asDoubleClick)> editNode;
};

struct NodeInsertResult {
    bool Inserted = false;  // the node stays; the window marks itself modified
    bool NoParent = false;  // refused: the window shows NoParentText
    int32_t Node = -1;      // its index in the shown cluster, -1 when none
};

// Inserts the command into the shown cluster below its selected nodes (with
// none selected, below the only node with a free exit), has it edited,
// and for an accepted container adds its body cluster and opens it; a
// declined caution changes nothing, a cancelled edit removes the node.
NodeInsertResult InsertCommand(EventScript& script, const ScriptCanvasState& state, const colObjectModel& model,
                               const clsObjectModelNode& command, int32_t panelKind,
                               const std::optional<QPointF>& point, const EventScript& templ,
                               const NodeInsertHooks& hooks);

}  // namespace tk
