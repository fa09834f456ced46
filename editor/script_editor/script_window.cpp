/*
 * Makes the script window's decisions without touching a widget: each function works on plain
 * records, sizes or key data and returns a value or changes the script or node it was handed. A
 * script passes through PrepareScriptForOpening first, its text then goes through TextViewText for
 * display and back through StoredText. A node edit is routed by RouteNodeEdit, with
 * NodeEditRefusal supplying the box for a refusal. Afterwards EditedSuccessorCount works out the
 * exits from the edited arguments, and SetSuccessorCount can apply that count to the node's links.
 * No state is kept between calls.
 */
#include "editor/script_editor/script_window.h"

#include "editor/script/choice_grid.h"
#include "editor/script/node_types.h"
#include "engine/base/conversions.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tk {

namespace {

const QString SystemPrefix = QStringLiteral("SYSTEM.");

// An argument past the end, an empty one and one holding just a pair of quotes all count as
// unused, so callers may probe any index.
bool InUse(const ScriptNode& node, size_t k) {
    return k < node.Arguments.size() && !node.Arguments[k].isEmpty() && node.Arguments[k] != u"\"\"";
}

// The shared empty string keeps the returned reference valid for an index past the end. A
// reference into the node lasts only while its Arguments stay unchanged.
const QString& Argument(const ScriptNode& node, size_t k) {
    static const QString none;
    return k < node.Arguments.size() ? node.Arguments[k] : none;
}

// One exit per list entry plus one more: a list split into 3 entries gives 4 exits.
int32_t ListedExits(const ScriptNode& node, size_t k) {
    return static_cast<int32_t>(SplitList(Argument(node, k)).size()) + 1;
}

// The exits a built-in type's arguments decide; -1 when they do not.
int32_t BuiltInExits(const ScriptNode& node) {
    const QString& path = node.Path;
    if (path == u"_MsgBox") {
        // Counts from argument 1 and stops at the first unused one: with arguments 1 and 2 used, 3
        // empty and 4 used, the result is 2. No used argument still leaves one exit.
        int32_t n = 0;
        while (InUse(node, size_t(n) + 1)) ++n;
        return std::max(n, 1);
    }
    if (path == u"_MsgBox2" || path == u"_MsgBox3") {
        const ChoiceGridSize grid = MeasureChoiceGrid(node);
        return grid.Columns * grid.Rows;
    }
    if (path == u"_GateRandom") return GateRandomExitCount(Argument(node, 0));
    if (path == u"_GateRandomWeights") {
        // The first empty or "0" weight ends the count, so "5", "3", "0", "2" gives 2. The loop
        // ends at the last argument because Argument returns an empty string beyond it.
        int32_t n = 0;
        while (!Argument(node, size_t(n)).isEmpty() && Argument(node, size_t(n)) != u"0") ++n;
        return n;
    }
    if (path == u"_IfCase") {
        // Unlike the message box count, gaps are kept: the last used argument decides, so with 1
        // and 3 used and 2 empty there are 4 exits. Closing the gap would shift the later cases
        // onto other exits.
        int32_t last = 0;
        for (size_t k = 1; k < node.Arguments.size(); ++k)
            if (InUse(node, k)) last = static_cast<int32_t>(k);
        return last >= 1 ? 1 + last : 1;
    }
    if (path == u"_IfActorTemplate") return ListedExits(node, 1);
    if (path == u"_IfMultiControl") return ListedExits(node, 0);
    return -1;
}

// A custom event's fixed number of exits, else the one its "GATES:"
// argument asks for within 1 to 25; an event the list lacks has one.
int32_t CustomEventExits(const ScriptNode& node, int32_t index, const std::vector<CustomEvent>& customEvents) {
    if (index < 0 || size_t(index) >= customEvents.size()) return 1;
    const CustomEvent& event = customEvents[size_t(index)];
    if (event.Possibilities > 0) return event.Possibilities;
    for (size_t i = 0; i < event.Parameters.size(); ++i) {
        // The first parameter of this type decides and later ones are not looked at. Parameter i
        // of the event is matched with argument i of the node.
        if (!event.Parameters[i].Type.startsWith(QLatin1String("GATES:"), Qt::CaseInsensitive)) continue;
        const Variant value(Argument(node, i));
        if (!IsStrictNumber(value)) return 1;
        // Rounded before it is clamped, so 3.7 gives 4, 0 gives 1 and 40 gives 25. Clamping as a
        // double keeps a huge number from overflowing the cast.
        const double n = std::nearbyint(ToNumber(value));
        return static_cast<int32_t>(std::clamp(n, 1.0, double(CustomEventMostExits)));
    }
    return 1;
}

}  // namespace

QString ScriptKindCaption(int32_t kind) {
    // The kind is the index into this table, so the order of the captions must not change.
    static const std::array<const char*, 14> captions = {
        "Zone Script",  "Actor Script",  "Vehicle Script", "Object Script", "Door Script",
        "Item Script",  "Test Script",   "System Script",  "Turret Script", "Spawn Script",
        "Map Script",   "Input Script",  "Custom Event Script", "Field Script"};
    if (kind < 0 || size_t(kind) >= captions.size()) return {};
    return QString::fromLatin1(captions[size_t(kind)]);
}

QString ScriptEditorCaption(int32_t kind, int32_t cluster, const QString& current) {
    if (cluster != 0) return QString::fromLatin1(SubScriptCaption);
    const QString caption = ScriptKindCaption(kind);
    return caption.isEmpty() ? current : caption;
}

ScriptView PrepareScriptForOpening(EventScript& script, int32_t cluster, const EventScript& templ) {
    // Text of nothing but white space counts as no text, so such a script can still receive the
    // template.
    const bool heldText = !script.Text.trimmed().isEmpty();
    if (cluster < 0 || size_t(cluster) >= script.NodeClusters.size()) {
        // A sub window shares the script with its parent: it must not
        // replace the parent's clusters.
        if (cluster != 0) return ScriptView::Graph;
        // Reached only for cluster 0 of a script with no clusters. The new empty cluster also
        // gives the reference taken below something to refer to.
        script.NodeClusters.assign(1, NodeCluster{});
        script.HasClusterList = true;
    }
    NodeCluster& shown = script.NodeClusters[size_t(cluster)];
    // The mark is tested before the node count, so a cluster marked as text opens as text however
    // many nodes it has.
    if (shown.ShownAsText) return ScriptView::Text;
    if (cluster != 0 || shown.Nodes.size() > 1) return ScriptView::Graph;
    // Text without a graph to show: the template would replace it at the
    // next Save.
    if (heldText) {
        shown.ShownAsText = true;
        return ScriptView::Text;
    }
    // The parameters are moved out first because the assignment replaces the whole script. It also
    // replaces the cluster list, so the reference to the shown cluster must not be used after it.
    std::vector<ScriptVariable> parameters = std::move(script.Parameters);
    script = templ;
    script.Parameters = std::move(parameters);
    return ScriptView::Graph;
}

QString TextViewText(const QString& stored) {
    QString shown = stored;
    // Line ends are unified before the chop, so removing one character removes a whole break.
    // "a\r\n\r\n" becomes "a\n": only one final break goes and blank lines before it stay.
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    if (shown.endsWith(u'\n')) shown.chop(1);
    return shown;
}

QString StoredText(const QString& shown) {
    QString stored = shown;
    // Separators must become "\n" first, or the next step would leave them without their "\r". The
    // text is expected to hold no "\r\n" yet, since each "\n" gains a "\r" here.
    stored.replace(QChar(QChar::ParagraphSeparator), u'\n');
    stored.replace(QLatin1String("\n"), QLatin1String("\r\n"));
    return stored;
}

ScriptKeyAction DecideScriptWindowKey(const ScriptWindowKey& key, bool textShown, bool expanded) {
    if (textShown) return ScriptKeyAction::Pass;
    // Backspace counts as typed although it is not printable, so it reaches the search too. Ctrl
    // and Alt combinations do not count.
    const bool typed = key.text.size() == 1 && !key.ctrl && !key.alt &&
                       (key.text[0].isPrint() || key.text[0] == u'\b');
    if (expanded) {
        switch (key.key) {
            case Qt::Key_Escape:
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_Space: return ScriptKeyAction::ToExpandedList;
            default: return typed ? ScriptKeyAction::ToExpandedList : ScriptKeyAction::Pass;
        }
    }
    if (key.key == Qt::Key_PageUp) return ScriptKeyAction::ZoomIn;
    if (key.key == Qt::Key_PageDown) return ScriptKeyAction::ZoomOut;
    // Space is left to the focused control while the list is collapsed, but goes to the list once
    // it is expanded.
    if (typed && key.text[0] != u' ') return ScriptKeyAction::ExpandAndSearch;
    return ScriptKeyAction::Pass;
}

ScriptWindowLayout LayOutScriptWindow(QSize inside, QSize okButton, QSize cancelButton, QSize localButton,
                                      int32_t checkHeight, bool expanded) {
    const int w = inside.width();
    const int h = inside.height();
    // A tiny window gets empty controls rather than negative sizes.
    const auto box = [](int x, int y, int width, int height) {
        return QRect(x, y, std::max(0, width), std::max(0, height));
    };
    ScriptWindowLayout layout;
    // At a width of 800 the canvas covers 4 to 636 and the side list starts at 636, 160 wide,
    // leaving a margin of 4. The height ends 28 above the bottom edge, clear of the button row
    // that starts at 25.
    layout.canvas = box(4, 4, w - 168, h - 32);
    layout.insertList = expanded ? box(4, 4, w - 8, h - 32) : box(w - 164, 4, 160, h - 32);
    layout.text = box(4, 4, w - 8, h - 32);
    layout.cancel = box(w - 73, h - 25, cancelButton.width(), cancelButton.height());
    layout.ok = box(w - 146, h - 25, okButton.width(), okButton.height());
    layout.local = box(4, h - localButton.height() - 4, localButton.width(), localButton.height());
    const int checkLeft = 4 + localButton.width() + 4;
    // The check box fills what is left between the local button and OK. With all buttons 69 wide
    // and a width of 800 it runs from 77 to 650, and OK starts at 654.
    layout.checkInsert =
        box(checkLeft, h - 25, w - checkLeft - okButton.width() - cancelButton.width() - 12, checkHeight);
    return layout;
}

NodeEditRoute RouteNodeEdit(const ScriptNode& node, bool fromDoubleClick, bool fromEditMenu,
                            const colObjectModel* model) {
    // Tested before the model, so a double-clicked container opens even without an object model.
    // From the edit menu the same node goes through the checks below.
    if (node.SubCluster >= 0 && fromDoubleClick) return NodeEditRoute::SubWindow;
    // The unknown command is refused before the argument count is looked at, so a double-click on
    // such a node shows the box even when it has no arguments.
    if (model == nullptr || !model->Exsist(SystemPrefix + node.Path)) return NodeEditRoute::Refused;
    if (node.Arguments.empty() && !fromEditMenu) return NodeEditRoute::Nothing;
    return NodeEditRoute::NodeEditor;
}

ScriptRefusal NodeEditRefusal(const colObjectModel* model) {
    if (model != nullptr && model->count() > 0)
        return {QStringLiteral("Depricated Feature"),
                QStringLiteral("This node is no longer supported. It is best that you remove it, as it may cause "
                               "problems later down the road.")};
    return {QStringLiteral("Missing Object Model"),
            QStringLiteral("You cannot edit nodes while not having object model.")};
}

int32_t EditedSuccessorCount(const ScriptNode& node, const clsObjectModelNode* command,
                             const std::vector<CustomEvent>& customEvents) {
    // A custom event's entry takes precedence over the built-in types. Custom is the index into
    // customEvents, and a negative value marks a command that is not one.
    if (command != nullptr && command->Custom >= 0) return CustomEventExits(node, command->Custom, customEvents);
    const int32_t exits = BuiltInExits(node);
    return exits >= 0 ? exits : static_cast<int32_t>(node.Outputs.size());
}

// Shrinking drops links from the end, and -1 marks an exit without a target. A negative count is
// raised to 0 because as a size_t it would ask for an enormous list.
void SetSuccessorCount(ScriptNode& node, int32_t count) { node.Outputs.resize(size_t(std::max(count, 0)), -1); }

}  // namespace tk
