#pragma once

// A command picked from an insert list becomes a new node of the shown
// cluster: its arguments with their types' defaults, its exits, its place
// below the selected parents and the links from them, and for a container
// the cluster that holds its body.

#include "editor/script/object_model.h"
#include "engine/language/script_records.h"

#include <QPointF>
#include <QString>

#include <cstdint>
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

// Gives the node a new last cluster of the script, a copy of the
// template's cluster 0, and returns that cluster's index.
int32_t AddBodyCluster(EventScript& script, ScriptNode& node, const EventScript& templ);

}  // namespace tk
