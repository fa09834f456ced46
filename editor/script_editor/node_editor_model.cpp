/*
 * Turns a script node into a column of editable rows and, on acceptance, writes the edited values
 * back to CurrentNode. Load copies CurrentNode, takes caption and type words from the object model
 * and builds the rows from top to bottom, with loop_ carrying the layout position from one row to
 * the next. Rows count from 1, so row r keeps its value in ArgumentValues[r - 1]. Afterwards
 * SetArgumentReference swaps a row between its own widgets and a text box holding a reference,
 * moving whatever lies below. Accept stores nothing until RowRefusal returns an empty string.
 */
#include "editor/script_editor/node_editor_model.h"

#include "editor/map/map_panel_state.h"
#include "editor/map/map_view_state.h"
#include "editor/project/editor_state.h"
#include "editor/script/argument_types.h"
#include "editor/script/object_model.h"
#include "engine/base/error.h"

#include <algorithm>
#include <exception>

namespace tk {

namespace {

const QString LoadFailureMessage = QStringLiteral(
    "Failed to read an argument correctly.  It may be in your best interest to remove the node altogether.");
const QString ConstantExpressionRefusal = QStringLiteral(
    "You cannot specify a constant value for the \"Expression\" parameter in a \"Multi-Comparison Branch\". "
    "Use the \"Use Value\" boxes to refer to a variable, rather than text.");
const QString ConstantComparisonRefusal = QStringLiteral(
    "You cannot specify constant values for both parameters in a \"Comparison Branch\". "
    "Use the \"Use Value\" boxes to refer to a variable, rather than text.");

// The commands whose rows OK checks for typed constants.
const QString MultiComparisonCommand = QStringLiteral("_IfCase");
const QString ComparisonCommand = QStringLiteral("_If");

// The widest text a row's box may make the window; the inner width is this
// plus the room left and right of the boxes.
constexpr int32_t NarrowestText = 137;
// Caps the text width after TextMargin is added. Short text gives 137 + 32 = 169 and an inner
// width of 192 + 169 = 361; text measuring 700 is cut to 592, giving 784.
constexpr int32_t WidestText = 592;
constexpr int32_t TextMargin = 32;
constexpr int32_t BoxRoom = 192;

// The space owed to a preview that spans the location rows below it, and
// the height of each such row.
constexpr int32_t LocationRowHeight = 22;

// The rows a position picker spans: what the rows below move when it gives
// way to separate coordinate rows.
constexpr int32_t ThreeAxisShift = 58;
// Larger than ThreeAxisShift by one LocationRowHeight (58 + 22 = 80): a two-coordinate group shows
// one row fewer as text, so the rows below move up further.
constexpr int32_t TwoAxisShift = 80;

// The widget rows that hand a reference to their text box: the widgets
// hidden meanwhile and how far the rows below move when they swap.
struct ReferenceFallback {
    QStringList keywords;
    int32_t shift;
    // The pointers returned point into the given row, so they are of no use once the rows have
    // been rebuilt.
    std::vector<NodeWidget*> (*widgets)(NodeRow& row);
};

std::vector<NodeWidget*> TimeWidgets(NodeRow& row) { return {&row.time}; }
// The list box belongs to the row itself and not to its enums family, so it has to be added by
// hand to be hidden and shown with the rest.
std::vector<NodeWidget*> EnumWidgets(NodeRow& row) {
    std::vector<NodeWidget*> widgets = row.enums.ReferenceWidgets();
    widgets.insert(widgets.begin(), &row.enumList);
    return widgets;
}
std::vector<NodeWidget*> TileWidgets(NodeRow& row) { return row.tile.ReferenceWidgets(); }
std::vector<NodeWidget*> ColourWidgets(NodeRow& row) { return row.colour.ReferenceWidgets(); }
std::vector<NodeWidget*> RangeWidgets(NodeRow& row) { return row.range.ReferenceWidgets(); }
std::vector<NodeWidget*> AngleWidgets(NodeRow& row) { return row.angle.ReferenceWidgets(); }

// Each shift is applied in both directions: an ENUM row moves the rows below up by 73 when a
// reference replaces its widgets, and down by 73 when they return. The boolean keywords share
// AngleWidgets with the angle rows but have a shift of their own.
const std::vector<ReferenceFallback>& ReferenceFallbacks() {
    static const std::vector<ReferenceFallback> fallbacks = {
        {{QStringLiteral("TILE")}, 18, TileWidgets},
        {{QStringLiteral("TIME"), QStringLiteral("LERP")}, 0, TimeWidgets},
        {{QStringLiteral("COLOR")}, 2, ColourWidgets},
        {{QStringLiteral("RANGE")}, 10, RangeWidgets},
        {{QStringLiteral("DIRECTION"), QStringLiteral("ROTATION")}, 48, AngleWidgets},
        {{QStringLiteral("BOOL"), QStringLiteral("BOOR"), QStringLiteral("BOOLR")}, 2, AngleWidgets},
        {{QStringLiteral("ENUM")}, 73, EnumWidgets},
    };
    return fallbacks;
}

// Null means that the keyword has no widgets to swap out; SetArgumentReference then treats the row
// as multi-text or as a plain text box.
const ReferenceFallback* FallbackOf(const QString& keyword) {
    for (const ReferenceFallback& fallback : ReferenceFallbacks())
        if (fallback.keywords.contains(keyword)) return &fallback;
    return nullptr;
}

// Decides which rows SetArgumentReference may edit directly as text. BuildRow has a similar list
// of its own, without MULTICHOICES because that keyword has a separate builder, so a new text
// keyword needs adding in both places.
bool IsTextBoxKeyword(const QString& keyword) {
    static const QStringList keywords = {
        QStringLiteral("TEXT"),  QStringLiteral("MULTICHOICES"), QStringLiteral("NUMBER"), QStringLiteral("VARIANTA"),
        QStringLiteral("VARIANT"), QStringLiteral("LOCATION"),   QStringLiteral("RECTL"),  QStringLiteral("RECTT"),
        QStringLiteral("RECTR"), QStringLiteral("RECTB"),        QStringLiteral("RECTF"),  QStringLiteral("RECTC"),
    };
    return keywords.contains(keyword);
}

// The other coordinate rows of a location row's group, as offsets.
std::vector<int32_t> LocationGroup(const QString& type) {
    if (type == QLatin1String("LOCATION:X")) return {1, 2};
    if (type == QLatin1String("LOCATION:X2") || type == QLatin1String("LOCATION:Y")) return {-1, 1};
    if (type == QLatin1String("LOCATION:Y2")) return {-1};
    if (type == QLatin1String("LOCATION:Z")) return {-2, -1};
    return {};
}

// These two types start a coordinate group and carry the position picker, so a reference entered
// in them also has to turn the picker into text rows.
bool IsPickerRowType(const QString& type) {
    return type == QLatin1String("LOCATION:X") || type == QLatin1String("LOCATION:X2");
}

void SetWidth(NodeWidget& widget, int32_t width) {
    // A window narrower than the widget's offset keeps its last width.
    if (width >= 0) widget.width = width;
}

}  // namespace

// ShiftRowsBelow and SetRowEnabled reach a row's widgets only through this list. A widget missing
// from it would stay behind when rows move and stay enabled when its row is unticked.
std::vector<NodeWidget*> NodeRow::Widgets() {
    std::vector<NodeWidget*> all = {&label, &parameter, &text,  &useValue, &edit, &list,     &operators,
                                    &comparison, &switchValue, &time, &delay, &map, &enumList, &complexFlag};
    for (const std::vector<NodeWidget*>& family :
         {enums.Widgets(), tile.Widgets(), colour.Widgets(), range.Widgets(), angle.Widgets(), choices.Widgets(),
          multiText.Widgets()})
        all.insert(all.end(), family.begin(), family.end());
    return all;
}

// The comment box has no width yet and the buttons no top: Resize and PlaceButtons supply those
// during Load.
NodeEditorModel::NodeEditorModel() {
    comment = {true, true, true, node_layout::LabelLeft, node_layout::CommentTop, 0, node_layout::CommentHeight};
    commentText = CommentPlaceholder;
    ok = {true, true, true, node_layout::OkLeft, 0, node_layout::ButtonWidth, node_layout::ButtonHeight};
    cancel = {true, true, true, node_layout::CancelLeft, 0, node_layout::ButtonWidth, node_layout::ButtonHeight};
}

// Index 0 is an unused slot, so it gives an empty type just like an index past the end.
QString NodeEditorModel::RowType(int32_t row) const {
    if (row < 1 || row >= int32_t(rows.size())) return {};
    return rows[row].type;
}

// Cuts the caption at its first colon, which StartRow appended for display, so that messages can
// quote the bare name: "Target:" gives "Target".
QString NodeEditorModel::RowLabel(int32_t row) const {
    if (row < 1 || row >= int32_t(rows.size())) return {};
    const QString& caption = rows[row].caption;
    const qsizetype colon = caption.indexOf(QLatin1Char(':'));
    return colon < 0 ? caption : caption.left(colon);
}

// Clears whatever the previous load found. The row indexes use 0 for "no such row", which works
// because real rows start at 1. OK is enabled again here since a failed load leaves it disabled.
void NodeEditorModel::ResetForLoad() {
    rows.assign(1, NodeRow{});
    VariantBType.clear();
    LocationRow = 0;
    PreviewStarted = false;
    MapVariableRow = 0;
    ActorVariableRow = 0;
    MapRow = 0;
    ActorRow = 0;
    CharTextureRow = 0;
    CharTextureTypeRow = 0;
    TileSetTypeRow = 0;
    TileSetRows.clear();
    TileRows.clear();
    EquipmentRow = 0;
    EquipmentTypeRow = 0;
    LastNumericRow = 0;
    LastLerpableRow = 0;
    LoadError.clear();
    loadFailed_ = false;
    loop_ = ArgumentLoop{};
    ok.enabled = true;
    if (!rebuilding_) {
        // A fresh opening starts from the placeholder; a rebuild keeps what
        // the user typed into the comment.
        commentText = CommentPlaceholder;
        commentPlaceholder = true;
    }
}

bool NodeEditorModel::Load() {
    Node = CurrentNode;
    ResetForLoad();
    DelayRow = Node.Tag;
    // Holds off handlers such as ParameterClicked while rows are half built. It is cleared only at
    // the successful end of Load, so after a failure it stays set.
    Loading = true;
    // Lets ShowReference notice that the typing rules rebuilt the rows while it was running.
    ++generation;

    const clsObjectModelNode* entry = ObjectModel ? ObjectModel->Item(Node.Path) : nullptr;
    Caption = entry ? entry->MAlias() : Node.Path;
    IconKey = Node.Path;

    if (MemberArgumentsMode || TriggerArgumentMode) {
        comment.visible = false;
        // With the comment box hidden the rows can start near the top edge, at 4; otherwise they
        // start at 28, beneath it.
        loop_.NextTop = 4;
    } else {
        comment.visible = true;
        if (!Node.SecondText.isEmpty()) {
            commentText = Node.SecondText;
            commentPlaceholder = false;
        }
        loop_.NextTop = 28;
    }

    // Every load starts from the node's own texts: nothing of a node shown
    // before can reach this one.
    ArgumentValues = Node.Arguments;

    try {
        // Raised inside the try so that an unknown command ends as a failed load with a message
        // instead of an exception leaving Load. The entry is dereferenced right after this check.
        if (!entry) Fail(QStringLiteral("The command ") + Node.Path + QStringLiteral(" is not in the object model."));
        BuildRows(*entry);
    } catch (const std::exception&) {
        LoadError = LoadFailureMessage;
        loadFailed_ = true;
    }

    // StartRow normally pays off the height still owed to a preview when the next unrelated row
    // begins. If the location rows come last there is no such row, and without this the buttons
    // would overlap the preview.
    if (loop_.PendingHeight != 0) loop_.NextTop += loop_.PendingHeight;
    loop_.PendingHeight = 0;
    PlaceButtons();
    FitFormWidth();
    // The new rows take the window's width even when it did not change.
    Resize(innerWidth);
    // PlaceButtons has already added the button height to NextTop, so this leaves a margin of 4
    // beneath the buttons.
    innerHeight = loop_.NextTop + 4;
    if (loadFailed_) {
        // The rows built so far are shown with Cancel only: nothing half
        // read is ever written back, and the handlers stay inactive.
        ok.enabled = false;
        return false;
    }
    Loading = false;
    return true;
}

// Makes one word list for the whole command and then builds row after row from it. A RowCount
// below 1 simply gives no rows.
void NodeEditorModel::BuildRows(const clsObjectModelNode& entry) {
    QString arguments = entry.Arguments;
    loop_.ExtraArguments = 0;
    const qsizetype pattern = Node.Path.indexOf(QStringLiteral("(*)"));
    if (pattern >= 0) {
        // The 3 keeps the "(*)" itself: "Thing(*).Size" looks up "Thing(*)". That object's
        // argument comes first, so it becomes row 1 and the command's own arguments start at row
        // 2.
        const QString objectPath = Node.Path.left(pattern + 3);
        const clsObjectModelNode* object = ObjectModel->Item(objectPath);
        if (!object) Fail(QStringLiteral("The object ") + objectPath + QStringLiteral(" is not in the object model."));
        arguments = object->Arguments + QLatin1Char(' ') + entry.Arguments;
        loop_.ExtraArguments = 1;
    }
    // The words alternate between caption and type. Splitting keeps empty parts, so a doubled
    // space would yield an empty word and shift the pairs after it.
    loop_.ArgumentWords = arguments.split(QLatin1Char(' '));
    if ((MemberArgumentsMode || TriggerArgumentMode) && entry.Style == ObjectModelStyle::Property)
        loop_.ExtraArguments -= 3;

    // The reduction for properties drops rows from the end: 5 arguments plus 1 for the object
    // minus 3 gives 3 rows. Values without a row remain in ArgumentValues as copied from the node,
    // and Accept writes them back too.
    loop_.RowCount = entry.ArgumentCount + loop_.ExtraArguments;
    for (loop_.Row = 1; loop_.Row <= loop_.RowCount; ++loop_.Row) {
        // One more than the row number, because slot 0 is never used for an argument.
        rows.resize(loop_.Row + 1);
        BuildRow();
        FinishRow();
    }
}

// Guards against an argument count larger than the word list provides; the failure ends the load
// through the catch in Load.
QString NodeEditorModel::ArgumentWord(int32_t index) const {
    if (index < 0 || index >= loop_.ArgumentWords.size())
        Fail(QStringLiteral("The command's argument list ends before argument ") + QString::number(loop_.Row) +
             QLatin1Char('.'));
    return loop_.ArgumentWords[index];
}

// Does the part common to all row types: splits the type, settles the starting value, creates the
// label and moves NextTop below it. The builders rely on the loop_ fields set here. BuildRow may
// call it twice for one row, so it overwrites values rather than appending them.
void NodeEditorModel::StartRow(const QString& type) {
    const int32_t row = loop_.Row;
    loop_.ArgumentType = type;
    loop_.TypeKeyword = ArgumentKind(type);
    const qsizetype colon = type.indexOf(QLatin1Char(':'));
    loop_.TypeParameter = colon < 0 ? QString() : type.mid(colon + 1);

    // Coordinate rows sit beside the preview, so each one uses up part of the height owed instead
    // of adding to it: with 80 pending, one Y row leaves 58. Any other type must start below the
    // preview and therefore skips the whole remainder.
    if (loop_.PendingHeight != 0) {
        if (type != QLatin1String("LOCATION:Y") && type != QLatin1String("LOCATION:Y2") &&
            type != QLatin1String("LOCATION:Z")) {
            loop_.NextTop += loop_.PendingHeight;
            loop_.PendingHeight = 0;
        } else {
            loop_.PendingHeight -= LocationRowHeight;
        }
    }

    // A node may store fewer arguments than the command now has rows. The missing ones get the
    // default for their type, and ArgumentValues grows to make room for them.
    if (row > int32_t(Node.Arguments.size())) {
        loop_.ArgumentValue = DefaultArgumentValue(type, PanelKind);
        if (int32_t(ArgumentValues.size()) < row) ArgumentValues.resize(row);
    } else {
        // In picker mode the stored values are ignored, so even a node that has arguments opens
        // with defaults.
        loop_.ArgumentValue = PickerMode ? DefaultArgumentValue(type, PanelKind) : Node.Arguments[row - 1];
    }
    ArgumentValues[row - 1] = loop_.ArgumentValue;

    NodeRow& current = rows[row];
    current.type = type;
    // Row r takes words 2r - 2 and 2r - 1 as caption and type, so row 3 reads words 4 and 5. Words
    // cannot contain spaces, hence the underscores: "Wait_Time" is shown as "Wait Time:".
    current.caption = ArgumentWord(2 * row - 2).replace(QLatin1Char('_'), QLatin1Char(' ')) + QLatin1Char(':');
    // In trigger mode the label is created hidden, because FinishRow puts a tick box in exactly
    // the same place.
    current.label = {true, !TriggerArgumentMode, true, node_layout::LabelLeft, loop_.NextTop,
                     node_layout::LabelWidth, node_layout::LabelHeight};
    loop_.NextTop += node_layout::LabelHeight;
}

void NodeEditorModel::BuildRow() {
    StartRow(ArgumentWord(2 * loop_.Row - 1));
    if (loop_.TypeKeyword == QLatin1String("VARIANTB")) {
        // The row takes the type of the value the first row refers to, with
        // a fresh label.
        rows[loop_.Row].label = NodeWidget{};
        // Takes back the height the first StartRow added, since the second call adds it again;
        // otherwise the row would leave a gap of one label.
        loop_.NextTop -= node_layout::LabelHeight;
        VariantBType = ReferenceType(ArgumentValues[0]);
        StartRow(VariantBType);
        // The reference gave no concrete type, so the row keeps only its label. Going on would
        // find no builder for it anyway.
        if (loop_.TypeKeyword == QLatin1String("VARIANTB")) return;
    }

    const QString& keyword = loop_.TypeKeyword;
    static const QStringList textKeywords = {
        QStringLiteral("TEXT"),  QStringLiteral("NUMBER"), QStringLiteral("VARIANTA"), QStringLiteral("VARIANT"),
        QStringLiteral("LOCATION"), QStringLiteral("RECTL"), QStringLiteral("RECTT"), QStringLiteral("RECTR"),
        QStringLiteral("RECTB"), QStringLiteral("RECTF"), QStringLiteral("RECTC"),
    };
    static const QStringList listKeywords = {QStringLiteral("VARIABLE"), QStringLiteral("SWITCH"),
                                             QStringLiteral("COLLECTION"), QStringLiteral("TABLE")};
    using Builder = void (NodeEditorModel::*)();
    static const std::vector<std::pair<QStringList, Builder>> builders = {
        {listKeywords, &NodeEditorModel::BuildListRow},
        {{QStringLiteral("TIME"), QStringLiteral("LERP")}, &NodeEditorModel::BuildTimeRow},
        {{QStringLiteral("SWITCHVALUE")}, &NodeEditorModel::BuildSwitchValueRow},
        {{QStringLiteral("OPERATOR")}, &NodeEditorModel::BuildOperatorRow},
        {{QStringLiteral("COMPARISON")}, &NodeEditorModel::BuildComparisonRow},
        {{QStringLiteral("ENUM")}, &NodeEditorModel::BuildEnumRow},
        {{QStringLiteral("TILE")}, &NodeEditorModel::BuildTileRow},
        {{QStringLiteral("COLOR")}, &NodeEditorModel::BuildColourRow},
        {{QStringLiteral("COMPLEXFLAG")}, &NodeEditorModel::BuildComplexFlagRow},
        {{QStringLiteral("RANGE")}, &NodeEditorModel::BuildRangeRow},
        {{QStringLiteral("GATES")}, &NodeEditorModel::BuildGatesRow},
        {{QStringLiteral("DIRECTION"), QStringLiteral("ROTATION")}, &NodeEditorModel::BuildAngleRow},
        {{QStringLiteral("BOOL"), QStringLiteral("BOOR"), QStringLiteral("BOOLR")}, &NodeEditorModel::BuildBoolRow},
        {{QStringLiteral("MULTICHOICES")}, &NodeEditorModel::BuildMultiChoicesRow},
        {{QStringLiteral("MULTITEXT")}, &NodeEditorModel::BuildMultiTextRow},
    };
    if (textKeywords.contains(keyword)) {
        BuildTextRow();
        return;
    }
    // keyword refers to loop_.TypeKeyword itself and the loop goes on after a match, so later
    // entries are compared with whatever the builder left there. A keyword matching no entry gets
    // a label and no control.
    for (const auto& [keywords, build] : builders)
        if (keywords.contains(keyword)) (this->*build)();
}

// Runs after the builder because it needs to know whether the label survived and because disabling
// has to reach the widgets just created. An empty value is how a trigger stores an argument it
// does not restrict, so such a row opens unticked.
void NodeEditorModel::FinishRow() {
    if (!TriggerArgumentMode) return;
    const int32_t row = loop_.Row;
    NodeRow& current = rows[row];
    // A row that gave its label up (an operator beside the row above, a
    // timed change that applies to nothing) has no box to tick either.
    if (!current.label.exists) return;
    current.parameter = current.label;
    current.parameter.visible = true;
    current.parameterTicked = !loop_.ArgumentValue.isEmpty();
    if (!current.parameterTicked) SetRowEnabled(false, row);
}

void NodeEditorModel::PlaceButtons() {
    ok.left = node_layout::OkLeft;
    ok.top = loop_.NextTop;
    cancel.left = node_layout::CancelLeft;
    cancel.top = loop_.NextTop;
    loop_.NextTop += node_layout::ButtonHeight;
}

// Lays everything out from the right edge: Cancel ends 4 short of it and OK ends 4 to the left of
// Cancel. Only widths and left positions change, so it can be called repeatedly without disturbing
// the vertical layout.
void NodeEditorModel::Resize(int32_t width) {
    innerWidth = width;
    for (size_t r = 1; r < rows.size(); ++r) {
        NodeRow& row = rows[r];
        // The choice grid's cells keep their places and sizes.
        if (row.useValue.exists && !row.choices.inGrid) row.useValue.left = width - 4 - row.useValue.width;
        // Matches BoxRoom: an inner width of 361 leaves a text box of 169, which is the measured
        // text plus its margin.
        if (row.text.exists && !row.choices.inGrid) SetWidth(row.text, width - 192);
        if (row.multiText.box.exists) SetWidth(row.multiText.box, width - 8);
        if (row.complexFlag.exists) SetWidth(row.complexFlag, width - 173);
        if (row.range.gates.exists) SetWidth(row.range.gates, width - 173);
        if (row.list.exists) SetWidth(row.list, width - 173);
        if (row.comparison.exists) SetWidth(row.comparison, width - 173);
        if (row.enumList.exists) SetWidth(row.enumList, row.enums.tree.exists ? width - 151 : width - 8);
    }
    cancel.left = width - 4 - cancel.width;
    ok.left = width - 4 - cancel.width - 4 - ok.width;
    SetWidth(comment, width - 8);
}

// Load reads from CurrentNode, so the working node must go there first. Argument edits survive
// only if they are already in Node.Arguments, since Load refills ArgumentValues from it.
// References and pointers into rows are invalid after this call.
void NodeEditorModel::RebuildDialog() {
    CurrentNode = Node;
    rebuilding_ = true;
    Load();
    rebuilding_ = false;
    Resize(innerWidth);
}

void NodeEditorModel::ShiftRowsBelow(bool shrink, int32_t row, int32_t amount) {
    const int32_t move = shrink ? -amount : amount;
    // Starts after the given row, whose own widgets stay put. Hidden widgets are moved as well, so
    // they are in the right place when they are shown later.
    for (size_t r = size_t(std::max(row + 1, 1)); r < rows.size(); ++r)
        for (NodeWidget* widget : rows[r].Widgets())
            if (widget->exists) widget->top += move;
    // OK and Cancel lie below every row: they follow, so that the window's
    // new height never cuts them off.
    ok.top += move;
    cancel.top += move;
    innerHeight += move;
}

// Only text boxes and the comment widen the window. Without a textWidth callback all text measures
// 0 and the narrowest width is used. When the width is unchanged it returns early, so the window
// is not centred again.
void NodeEditorModel::FitFormWidth() {
    const auto measure = [this](const QString& text) { return textWidth ? textWidth(text) : 0; };
    int32_t widest = std::max(NarrowestText, measure(commentText));
    for (size_t r = 1; r < rows.size(); ++r)
        if (rows[r].text.exists) widest = std::max(widest, measure(rows[r].textValue));
    widest = std::min(widest + TextMargin, WidestText);
    if (innerWidth == BoxRoom + widest) return;
    centreRequested = true;
    Resize(BoxRoom + widest);
}

void NodeEditorModel::SetLocationRowsAsText(bool asText) {
    // With no map shown there is nothing to pick a position on, so the coordinates stay as text.
    if (!asText && ShownMap == -1) return;
    if (LocationRow < 1 || LocationRow >= int32_t(rows.size())) return;
    NodeRow& picker = rows[LocationRow];
    // The picker's visibility tells which form is showing. Returning when it already matches keeps
    // repeated calls from shifting the rows below a second time.
    if (picker.map.visible != asText) return;
    const bool three = picker.type == QLatin1String("LOCATION:X");

    picker.caption = asText ? QStringLiteral("X:") : QStringLiteral("Position:");
    picker.map.visible = !asText;
    picker.text.visible = asText;
    for (int32_t offset = 1; offset <= (three ? 2 : 1); ++offset) {
        if (LocationRow + offset >= int32_t(rows.size())) break;
        NodeRow& component = rows[LocationRow + offset];
        component.label.visible = asText && !TriggerArgumentMode;
        component.text.visible = asText;
        component.useValue.visible = asText;
    }
    // The shift starts after the group's last coordinate row, which keeps its place; showing text
    // shrinks the layout and showing the picker expands it.
    if (three) ShiftRowsBelow(asText, LocationRow + 2, ThreeAxisShift);
    else ShiftRowsBelow(asText, LocationRow + 1, TwoAxisShift);
}

void NodeEditorModel::SetRowEnabled(bool enabled, int32_t row) {
    if (row < 1 || row >= int32_t(rows.size())) return;
    NodeRow& current = rows[row];
    // The tick box is left alone; if it were disabled too, an unticked row could never be ticked
    // again.
    for (NodeWidget* widget : current.Widgets())
        if (widget != &current.parameter) widget->enabled = enabled;
}

// A non-empty text makes the row a reference, and an empty one returns it to a plain value.
// Depending on the type this swaps widgets for the text box, inserts into multi-text or edits the
// box in place, and the value is stored along the way.
void NodeEditorModel::SetArgumentReference(int32_t row, const QString& text) {
    if (row < 1 || row >= int32_t(rows.size())) return;
    NodeRow& current = rows[row];
    // Copied rather than referenced, because storing a value can rebuild every row and destroy the
    // one being read; the code after TextTyped uses only this copy and the row number.
    const QString fullType = current.type;
    const QString keyword = ArgumentKind(fullType);
    const bool reference = !text.isEmpty();

    if (const ReferenceFallback* fallback = FallbackOf(keyword)) {
        if (!current.text.exists) return;
        if (reference) {
            // Noted before ShowReference runs. If the box was already visible, the widgets are
            // already hidden and a second shift would pull the rows below too far up.
            const bool hidden = !current.text.visible;
            // A false result means the rows were rebuilt and current no longer refers to anything,
            // so this has to be tested before current is touched again.
            if (!ShowReference(row, text) || !hidden) return;
            current.text.visible = true;
            for (NodeWidget* widget : fallback->widgets(current)) widget->visible = false;
            if (keyword == QLatin1String("ENUM")) EnumBecameReference(row);
            ShiftRowsBelow(true, row, fallback->shift);
            return;
        }
        // A tile row swaps its forms itself, by whether its tile set is usable.
        if (keyword == QLatin1String("TILE")) {
            RefreshTileFromWidget(row);
            return;
        }
        if (current.text.visible) {
            current.text.visible = false;
            for (NodeWidget* widget : fallback->widgets(current))
                if (widget->exists) widget->visible = true;
            ShiftRowsBelow(false, row, fallback->shift);
        }
        // Runs even if no swap took place, so that the stored value comes from the widget and not
        // from a former reference.
        RefreshFromWidget(keyword, row);
        return;
    }

    if (keyword == QLatin1String("MULTITEXT")) {
        if (reference) InsertMultiTextReference(row, text);
        return;
    }

    if (!IsTextBoxKeyword(keyword) || !current.text.exists) return;
    if (reference) {
        // A picker cannot display a reference, so the whole group changes to text rows. This is
        // skipped after a rebuild, which has laid the rows out afresh.
        if (ShowReference(row, text) && IsPickerRowType(fullType)) SetLocationRowsAsText(true);
        return;
    }
    if (current.textMode != TextBoxMode::Literal) {
        current.textMode = TextBoxMode::Literal;
        // A reference has no constant to fall back on, so the box restarts at 0 with its text
        // selected, ready to be typed over.
        current.textValue = QStringLiteral("0");
        current.textCaret = 0;
        current.textSelectAll = true;
        TextTyped(row, current.textValue, false, 0);
    }
    const std::vector<int32_t> group = LocationGroup(fullType);
    if (group.empty()) return;
    // The picker sets the coordinates together, so it may return only when the others are plain
    // values as well. Clearing a Z reference in row 6 checks rows 4 and 5; an index outside the
    // rows counts as not plain.
    const bool allValues = std::all_of(group.begin(), group.end(), [&](int32_t offset) {
        const int32_t other = row + offset;
        return other >= 1 && other < int32_t(rows.size()) && rows[other].textMode == TextBoxMode::Literal;
    });
    if (allValues) SetLocationRowsAsText(false);
}

// SetArgumentReference handles TILE before calling this, so the final branch is reached only by
// the three boolean keywords.
void NodeEditorModel::RefreshFromWidget(const QString& keyword, int32_t row) {
    if (keyword == QLatin1String("TIME") || keyword == QLatin1String("LERP")) RefreshTimeRow(row);
    else if (keyword == QLatin1String("COLOR")) RefreshColourFromWidget(row);
    else if (keyword == QLatin1String("RANGE")) RefreshRangeFromWidget(row);
    else if (keyword == QLatin1String("DIRECTION") || keyword == QLatin1String("ROTATION")) RefreshAngleFromWidget(row);
    else if (keyword == QLatin1String("ENUM")) RefreshEnumFromWidget(row);
    else RefreshBoolFromWidget(row);
}

// Returns false when storing the text rebuilt the rows. The caller must then drop any reference it
// holds into rows and leave the layout alone.
bool NodeEditorModel::ShowReference(int32_t row, const QString& text) {
    NodeRow& current = rows[row];
    current.textMode = TextBoxMode::Reference;
    current.textValue = text;
    // The typing rules run even when the text is the same, so that the
    // value is stored; they may rebuild every row.
    const int32_t loads = generation;
    TextTyped(row, text, false, 0);
    return generation == loads;
}

// Row handling in trigger mode: ticking stores the type's default and then returns the row to its
// own widget, while unticking stores an empty value, which FinishRow reads as unticked on the next
// load.
void NodeEditorModel::ParameterClicked(int32_t row, bool ticked) {
    if (Loading || !TriggerArgumentMode) return;
    if (row < 1 || row >= int32_t(rows.size()) || !rows[row].parameter.exists) return;
    rows[row].parameterTicked = ticked;
    SetRowEnabled(ticked, row);
    if (ticked) {
        ArgumentValues[row - 1] = DefaultArgumentValue(rows[row].type, PanelKind);
        SetArgumentReference(row, QString());
    } else {
        // The trigger then takes any value for the argument.
        ArgumentValues[row - 1].clear();
    }
}

void NodeEditorModel::CommentFocusIn() {
    // The flag decides, not the text, so a comment that is already the user's own survives a focus
    // change.
    if (!commentPlaceholder) return;
    commentPlaceholder = false;
    commentText.clear();
}

void NodeEditorModel::CommentFocusOut() {
    if (!commentText.isEmpty()) return;
    commentPlaceholder = true;
    commentText = CommentPlaceholder;
}

void NodeEditorModel::CommentChanged(const QString& text) { commentText = text; }

// Unticked trigger rows accept anything, so the selection checks in RowRefusal pass over them.
bool NodeEditorModel::RowLeftOut(const NodeRow& row) const {
    return TriggerArgumentMode && row.parameter.exists && !row.parameterTicked;
}

// Returns the message for the first problem found, or an empty string when the values may be
// stored. Choices in enum rows are checked first, then movements, lists and comparisons, and
// finally constants in the two branch commands.
QString NodeEditorModel::RowRefusal() const {
    const clsObjectModelNode* entry = ObjectModel ? ObjectModel->Item(Node.Path) : nullptr;
    if (!entry || !entry->ArgumentFlagContinious) {
        for (size_t r = 1; r < rows.size(); ++r) {
            const NodeRow& row = rows[r];
            // An enum list that is hidden has given way to a reference in the text box, so having
            // nothing selected is fine there.
            if (!row.enumList.exists || !row.enumList.visible || RowLeftOut(row) || row.enumSelectedCount > 0)
                continue;
            return (row.enumMultiSelect ? QStringLiteral("You must specify at least one thing for the ")
                                        : QStringLiteral("You must specify something for the ")) +
                   RowLabel(int32_t(r)) + QStringLiteral(" option.");
        }
    }
    for (size_t r = 1; r < rows.size(); ++r) {
        const NodeRow& row = rows[r];
        if (row.complexFlag.exists && row.complexFlagKind == QLatin1String("CHARMOVE") &&
            r - 1 < ArgumentValues.size() && ArgumentValues[r - 1].isEmpty())
            return QStringLiteral("You must specify at least one movement for the ") + RowLabel(int32_t(r)) +
                   QStringLiteral(" option.");
    }
    for (size_t r = 1; r < rows.size(); ++r) {
        const NodeRow& row = rows[r];
        if (RowLeftOut(row)) continue;
        // A comparison left at its default names none: refused like a list.
        if ((row.list.exists && row.listSelected < 0) || (row.comparison.exists && row.comparisonSelected < 0))
            return QStringLiteral("You must specify something for the ") + RowLabel(int32_t(r)) +
                   QStringLiteral(" option.");
    }
    if (Node.Path == MultiComparisonCommand && TypedConstant(1)) return ConstantExpressionRefusal;
    // VariantBType is the type BuildRow resolved from the first row's value. Both rows 1 and 3
    // must hold typed text to be refused; a reference in either one is enough to pass.
    if (Node.Path == ComparisonCommand && VariantBType == QLatin1String("TEXT") && TypedConstant(1) &&
        TypedConstant(3))
        return ConstantComparisonRefusal;
    return {};
}

// A hidden text box does not count: another widget supplies that row's value, even though the mode
// may still be Literal.
bool NodeEditorModel::TypedConstant(int32_t row) const {
    if (row < 1 || row >= int32_t(rows.size())) return false;
    const NodeWidget& box = rows[row].text;
    return box.exists && box.visible && rows[row].textMode == TextBoxMode::Literal;
}

NodeAcceptance NodeEditorModel::Accept() {
    // OK is disabled after a failed load; nothing half read is written.
    if (loadFailed_) return {};
    NodeAcceptance acceptance;
    acceptance.refusal = RowRefusal();
    if (!acceptance.refusal.isEmpty()) return acceptance;

    if (!ArgumentValues.empty()) Node.Arguments = ArgumentValues;
    Node.Tag = DelayRow;
    // The placeholder is only a display text, so a node without a comment stores an empty string,
    // which Load turns back into the placeholder.
    Node.SecondText = commentPlaceholder ? QString() : commentText;
    // Hands over the result: until this line the edits accepted here exist only in Node, and a
    // refusal returns before reaching it.
    CurrentNode = Node;
    DialogAccepted = true;
    acceptance.close = Closing();
    return acceptance;
}

// Shared by all ways of closing. While a location row exists the caller is told to stop the
// preview, and the shown map is not restored here. Otherwise the map is put back only if a map or
// actor variable row was present.
NodeCloseAction NodeEditorModel::Closing() {
    if (LocationRow != 0) return NodeCloseAction::StopPreview;
    if (MapVariableRow != 0 || ActorVariableRow != 0) RestoreShownMap();
    return NodeCloseAction::Close;
}

NodeCloseAction NodeEditorModel::Cancel() {
    DialogAccepted = false;
    return Closing();
}

NodeCloseAction NodeEditorModel::CloseFromTitleBar() {
    DialogAccepted = false;
    return Closing();
}

void NodeEditorModel::RestoreShownMap() { ShownMap = SavedViewMap; }

}  // namespace tk
