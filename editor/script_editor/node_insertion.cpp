/*
 * Turns a picked command into a linked node of the cluster on show. InsertCommand drives it: it
 * makes sure there is a parent, asks about a caution, builds the node, appends it and has it
 * edited, and takes it out again when the edit is cancelled. Building joins the model's argument
 * types with their defaults and works out the exits from the path or the custom event. Nodes and
 * clusters are linked by index, with -1 for a free exit or no body, so the order of linking,
 * appending and growing the lists matters.
 */
#include "editor/script_editor/node_insertion.h"

#include "editor/script/argument_types.h"
#include "editor/script_editor/insert_list.h"
#include "editor/script_editor/script_canvas_commands.h"
#include "engine/model/resources.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>

namespace tk {

namespace {

const QString SystemPrefix = QStringLiteral("SYSTEM.");
const QString IndexMark = QStringLiteral("(*)");
const QString EmptyScriptString = QStringLiteral("\"\"");

bool PathIn(const QString& path, std::initializer_list<const char16_t*> paths) {
    return std::any_of(paths.begin(), paths.end(), [&](const char16_t* p) { return path == QStringView(p); });
}

// An index past the custom events, or an event without possibilities, still gets one exit. The
// index must not be negative, which InsertedSuccessorCount checks.
int32_t CustomEventExits(int32_t custom) {
    if (custom >= static_cast<int32_t>(CustomEvents.size())) return 1;
    const int32_t possibilities = CustomEvents[static_cast<size_t>(custom)].Possibilities;
    return possibilities > 0 ? possibilities : 1;
}

// The indexed objects in the path give slotCount before the command's own.
int32_t IndexSlots(const QString& path) {
    // A mark that ends the path belongs to the command itself: "A(*).B(*)" gives 1, as "A(*).B"
    // does, and "A(*)" gives 0.
    int32_t slotCount = static_cast<int32_t>(path.count(u'*'));
    if (path.endsWith(IndexMark)) --slotCount;
    return slotCount;
}

QStringList SlotTypeList(const colObjectModel& model, const clsObjectModelNode& command) {
    QString list = command.Arguments;
    const qsizetype mark = command.Path.indexOf(IndexMark);
    if (mark >= 0) {
        // The object is looked up by the command's path up to its first mark, with "SYSTEM." left
        // on. Its types go before the command's own, in the order of the slots.
        const clsObjectModelNode* object = model.Item(command.Path.left(mark + IndexMark.size()));
        list = (object ? object->Arguments : QString()) + u' ' + command.Arguments;
    }
    return list.split(u' ');
}

QString SlotType(const QStringList& list, int32_t slot) {
    // Slot 0 has its type at index 1, slot 1 at index 3. A slot outside the list, such as -1,
    // gives an empty type.
    const qsizetype at = 2 * static_cast<qsizetype>(slot) + 1;
    return slot >= 0 && at < list.size() ? list[at] : QString();
}

// The built-in types' own arguments; the arrays grow to the indices written
// whatever the model's slot count.
void OverrideArguments(const QString& path, std::vector<QString>& arguments) {
    if (path == u"_If") {
        if (arguments.size() < 3) arguments.resize(3);
        arguments[0] = QStringLiteral("1");
        arguments[1] = QStringLiteral("=");
        arguments[2] = QStringLiteral("1");
    } else if (path == u"_IfCase") {
        if (arguments.size() < 11) arguments.resize(11);
        std::fill(arguments.begin() + 1, arguments.begin() + 11, EmptyScriptString);
    }
}

}  // namespace

QString InsertWarningText(const clsObjectModelNode& command) {
    return u'"' + command.MAlias() + u'"' +
           QStringLiteral(" is a useful command, but much care should be taken when using it on large maps.");
}

QString InsertedNodePath(const clsObjectModelNode& command) {
    return command.Path.startsWith(SystemPrefix, Qt::CaseInsensitive) ? command.Path.mid(SystemPrefix.size())
                                                                       : command.Path;
}

int32_t InsertedSuccessorCount(const clsObjectModelNode& command) {
    if (command.Custom >= 0) return CustomEventExits(command.Custom);
    const QString path = InsertedNodePath(command);
    if (PathIn(path, {u"Quit", u"Return", u"Main.Restart", u"_ExitLoop", u"Error"})) return 0;
    if (PathIn(path, {u"_If", u"_IfBool", u"_IfSwitch", u"_IfItem", u"_IfItemUsage", u"_IfMagicUsage",
                      u"_IfCollection", u"_IfCollectionCount", u"_IfEquip", u"_IfActorEquip", u"_GateOnce",
                      u"_GateTimes", u"_GateRandom", u"_GateRandomWeights", u"_GateChance", u"_Shop", u"_Shop2",
                      u"_Inn", u"_CharGoto2", u"_ActorGoto", u"_IfDirection", u"_IfSaveExists",
                      u"_IfActorTemplate", u"_IfActorCollision", u"_IfLineCollision", u"_IfControl",
                      u"_IfMultiControl", u"_IfDifference", u"_IfCase"})) {
        return 2;
    }
    if (path == u"_IfRange") return 3;
    return command.Branch.isEmpty() ? 1 : 2;
}

ScriptNode NewInsertedNode(const colObjectModel& model, const clsObjectModelNode& command, int32_t panelKind) {
    ScriptNode node;
    node.Path = InsertedNodePath(command);
    const int32_t slotCount = command.ArgumentCount + IndexSlots(node.Path);
    if (slotCount > 0) node.Arguments.resize(static_cast<size_t>(slotCount));
    const QStringList types = SlotTypeList(model, command);
    for (int32_t slot = 0; slot < slotCount; ++slot) {
        const QString type = SlotType(types, slot);
        // An operator's default depends on the type of the slot before it; in slot 0 there is
        // none, and the type passed is empty.
        node.Arguments[static_cast<size_t>(slot)] = type == u"OPERATOR" ? DefaultOperatorValue(SlotType(types, slot - 1))
                                                                         : DefaultArgumentValue(type, panelKind);
    }
    // Comes after the loop, which would otherwise write the defaults over these values.
    OverrideArguments(node.Path, node.Arguments);
    node.Outputs.assign(static_cast<size_t>(InsertedSuccessorCount(command)), -1);
    return node;
}

int32_t AppendBelowParents(NodeCluster& cluster, ScriptNode node, const std::optional<QPointF>& point) {
    const int32_t index = static_cast<int32_t>(cluster.Nodes.size());
    double lowest = -std::numeric_limits<int32_t>::max();
    double mean = 0.0;
    int32_t count = 0;
    for (ScriptNode& parent : cluster.Nodes) {
        if (!parent.Selected) continue;
        const auto free = std::find(parent.Outputs.begin(), parent.Outputs.end(), -1);
        if (free == parent.Outputs.end()) continue;
        *free = index;
        const double bottom = static_cast<double>(parent.Y) + parent.Height;
        if (bottom > lowest) lowest = std::nearbyint(bottom);
        // A running mean, rounded at each step: parents at X 100 and 201 give 100, then 150.5
        // rounded to 150. A selected node without a free exit counts neither here nor for the
        // bottom.
        mean = std::nearbyint((mean * count + parent.X) / (count + 1));
        ++count;
    }
    node.SubCluster = -1;
    if (point) {
        node.X = static_cast<float>(point->x());
        node.Y = static_cast<float>(point->y());
    } else {
        node.X = static_cast<float>(mean);
        node.Y = static_cast<float>(lowest + 32);
    }
    cluster.Nodes.push_back(std::move(node));
    return index;
}

int32_t AddBodyCluster(EventScript& script, int32_t cluster, int32_t node, const EventScript& templ) {
    // Growing the list moves the clusters: the node is found again after it.
    script.NodeClusters.push_back(templ.NodeClusters.empty() ? NodeCluster{} : templ.NodeClusters.front());
    const int32_t body = static_cast<int32_t>(script.NodeClusters.size()) - 1;
    script.NodeClusters[static_cast<size_t>(cluster)].Nodes[static_cast<size_t>(node)].SubCluster = body;
    return body;
}

NodeInsertResult InsertCommand(EventScript& script, const ScriptCanvasState& state, const colObjectModel& model,
                               const clsObjectModelNode& command, int32_t panelKind,
                               const std::optional<QPointF>& point, const EventScript& templ,
                               const NodeInsertHooks& hooks) {
    NodeCluster* shown = ShownCluster(script, state);
    if (shown == nullptr) return {};
    if (!EnsureParentSelected(*shown)) return {false, true, -1};
    if (command.Warning && !hooks.confirmWarning(InsertWarningText(command))) return {};
    const int32_t k = AppendBelowParents(*shown, NewInsertedNode(model, command, panelKind), point);
    // The node is already in the cluster, as the hook is given its index; a cancelled edit
    // therefore has to delete it again.
    if (!hooks.editNode(k, false)) {
        DeleteNode(script, state, k);
        return {};
    }
    if (command.Container) {
        // Added after the edit is accepted, so a cancelled container leaves no body cluster
        // behind. Growing the list can move the clusters, so shown must not be used from here on.
        AddBodyCluster(script, state.ClusterIndex, k, templ);
        hooks.editNode(k, true);
    }
    return {true, false, k};
}

}  // namespace tk
