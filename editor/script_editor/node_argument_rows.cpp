// The argument rows of the node editor: text, number and location boxes,
// time rows with their Delay box, name lists, switch values, operators and
// comparisons, with the handlers of their widgets.

#include "editor/script_editor/node_editor_model.h"

#include "editor/map/editor_hooks.h"
#include "editor/map/map_view_state.h"
#include "editor/map/tool_cursor.h"
#include "editor/project/default_records.h"
#include "editor/project/project_saving.h"
#include "editor/project/text_procedures.h"
#include "editor/script/script_text_helpers.h"
#include "editor/script_editor/script_text_colouring.h"
#include "engine/base/conversions.h"
#include "engine/base/long_arithmetic.h"
#include "engine/language/expression_compiler.h"
#include "engine/render/drawing_state.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tk {

namespace {

using namespace node_layout;

constexpr int32_t TimeMaximum = 86400000;  // one day
constexpr int32_t PositionExtraHeight = 102;
constexpr int32_t CursorSize = 32;
const QString PositionCaption = QStringLiteral("Position:");
const QString EmptyLiteral = QStringLiteral("\"\"");
// The position in this list is the row's switchChoice, and the word itself is what gets stored.
const QStringList SwitchWords{QStringLiteral("on"), QStringLiteral("off"), QStringLiteral("toggle")};

void Place(NodeWidget& widget, int32_t left, int32_t top, int32_t width, int32_t height, bool visible) {
    widget.exists = true;
    widget.visible = visible;
    widget.left = left;
    widget.top = top;
    widget.width = width;
    widget.height = height;
}

// Only visible changes: exists and the position stay, so a handler testing exists still accepts
// the row. Assigning NodeWidget{} is what removes a widget.
void Hide(NodeWidget& widget) { widget.visible = false; }

bool IsTextLikeTag(const QString& tag) {
    return tag == QLatin1String("TEXT") || tag == QLatin1String("MULTICHOICES") || tag == QLatin1String("VARIANT") ||
           tag == QLatin1String("VARIANTA");
}

bool IsVariantTag(const QString& tag) { return tag == QLatin1String("VARIANT") || tag == QLatin1String("VARIANTA"); }

// A reference box turns red when its text does not parse as an expression.
void ColourTextBox(NodeRow& row) {
    // A literal is text, not an expression, so it is not parsed. The other two modes are judged
    // afresh at each call, so a corrected reference loses its red.
    if (row.textMode == TextBoxMode::Literal) return;
    row.textMode = ExpressionBoxHasError(row.textValue) ? TextBoxMode::ReferenceError : TextBoxMode::Reference;
}

QString FormatTypedNumber(const QString& text) { return FormatNumberText(QStringView(text).trimmed().toDouble()); }

// The list index whose text equals the value, the later one of equals; -1 none.
int32_t LastIndexOf(const QStringList& items, const QString& value) {
    return int32_t(items.lastIndexOf(value));
}

}  // namespace

// ---- Text, number and location rows ----

void NodeEditorModel::BuildTextRow() {
    const int32_t row = loop_.Row;
    NodeRow& r = rows[size_t(row)];
    const int32_t top = loop_.NextTop - 18;
    // Later rows look back at these two: an operator needs LastNumericRow directly above it, a
    // LERP time needs LastLerpableRow two above. Rows must therefore be built in ascending order.
    if (loop_.TypeKeyword != QLatin1String("TEXT")) {
        LastNumericRow = row;
        LastLerpableRow = row;
    }
    Place(r.text, ValueLeft, top, ValueWidth, ValueHeight, true);
    r.textTag = loop_.TypeKeyword;
    const ShownText shown = TextRowDisplay(loop_.ArgumentValue);
    r.textValue = shown.text;
    r.textMode = shown.mode;
    ColourTextBox(r);
    Place(r.useValue, UseValueLeft, top, UseValueWidth, ValueHeight, true);
    BuildLocationParts(top);
    // After StoreTypedText rebuilt the dialog in the middle of typing, caret and focus return to
    // the box once; clearing PendingCaret keeps later VARIANTA rows from taking them.
    if (loop_.ArgumentType == QLatin1String("VARIANTA") && PendingCaret > 0) {
        r.textCaret = PendingCaret;
        r.textFocus = true;
        PendingCaret = 0;
    }
    loop_.NextTop += 6;
}

bool NodeEditorModel::StoredNumberAt(int32_t index) const {
    return index >= 0 && index < int32_t(Node.Arguments.size()) && IsStrictNumberText(Node.Arguments[size_t(index)]);
}

// Collapses a location whose components are all plain numbers into one map preview on its first
// row, and notes that row for LocationStart and LocationPicked. One reference among the
// components, or no map row, keeps the separate text boxes.
void NodeEditorModel::BuildLocationParts(int32_t top) {
    const int32_t row = loop_.Row;
    NodeRow& r = rows[size_t(row)];
    const QString& type = loop_.ArgumentType;
    // The caption is the sign that the first row collapsed, so that row must be built before this
    // one. The hidden boxes keep their textValue, which LocationStart reads.
    auto hideWhenGrouped = [&](int32_t first) {
        if (first < 1 || rows[size_t(first)].caption != PositionCaption) return;
        Hide(r.label);
        Hide(r.text);
        Hide(r.useValue);
    };
    if (type == QLatin1String("LOCATION:Y") || type == QLatin1String("LOCATION:Y2")) {
        hideWhenGrouped(row - 1);
        return;
    }
    if (type == QLatin1String("LOCATION:Z")) {
        hideWhenGrouped(row - 2);
        return;
    }
    const bool three = type == QLatin1String("LOCATION:X");
    if (!three && type != QLatin1String("LOCATION:X2")) return;
    Place(r.map, ValueLeft, top, ValueWidth, MapHeight, false);
    // The stored texts of the group: this row's is Arguments[row - 1].
    const bool numbers = IsStrictNumberText(loop_.ArgumentValue) && StoredNumberAt(row) && (!three || StoredNumberAt(row + 1));
    if (numbers && MapRow > 0) {
        r.caption = PositionCaption;
        Hide(r.text);
        r.map.visible = true;
        loop_.PendingHeight = PositionExtraHeight;
    }
    LocationRow = row;
    LocationType = type;
    gfx::Vector3 corner{0, 0, 0};
    // The location's x and y lie at the middle of the cursor, half of CursorSize from its corner:
    // x 100 puts the corner at 84. z is not shifted. A reference among the components leaves the
    // corner at 0, 0, 0.
    if (numbers) {
        corner.x = float(NumberOfText(loop_.ArgumentValue) - 16);
        corner.y = float(NumberOfText(Node.Arguments[size_t(row)]) - 16);
        if (three) corner.z = float(NumberOfText(Node.Arguments[size_t(row + 1)]));
    }
    SetToolCursor(corner, CursorSize, CursorSize, CursorSize, 0, false);
}

void NodeEditorModel::TextChanged(int32_t row, const QString& text, bool hasFocus, int32_t caret) {
    if (row < 1 || row >= int32_t(rows.size()) || row > int32_t(ArgumentValues.size())) return;
    if (!rows[size_t(row)].text.exists) return;
    TextTyped(row, text, hasFocus, caret);
}

void NodeEditorModel::TextTyped(int32_t row, const QString& text, bool hasFocus, int32_t caret) {
    NodeRow& r = rows[size_t(row)];
    r.textValue = text;
    if (!Loading && !StoreTypedText(row, text, hasFocus, caret)) return;
    ColourTextBox(rows[size_t(row)]);
    FitFormWidth();
}

// Turns typed text into the stored value and the box's mode. Returns false when it rebuilt the
// dialog; references to the row taken earlier must not be used after that.
bool NodeEditorModel::StoreTypedText(int32_t row, const QString& text, bool hasFocus, int32_t caret) {
    NodeRow& r = rows[size_t(row)];
    QString& value = ArgumentValues[size_t(row - 1)];
    const QString tag = r.textTag;
    if (!IsTextLikeTag(tag)) {
        // For a numeric argument the text alone decides: "12" is a literal, "Speed * 2" a
        // reference.
        if (IsNumericText(text)) {
            r.textMode = TextBoxMode::Literal;
            value = FormatTypedNumber(text);
        } else if (text.isEmpty()) {
            SetArgumentReference(row, QString());
        } else {
            r.textMode = TextBoxMode::Reference;
            value = text;
        }
        return true;
    }
    // For text-like arguments the mode decides: in a literal box x + 1 is stored as a quoted text,
    // in a reference box as the expression. Emptying a reference box turns it back into a literal.
    // Only the VARIANT tags store a typed 12 as a number; TEXT quotes it.
    if (r.textMode == TextBoxMode::Literal) {
        value = IsVariantTag(tag) && IsNumericText(text) ? FormatTypedNumber(text) : QuotedLiteral(text);
    } else if (!text.isEmpty()) {
        value = text;
        r.textMode = TextBoxMode::Reference;
    } else {
        r.textMode = TextBoxMode::Literal;
        value = EmptyLiteral;
    }
    if (tag == QLatin1String("VARIANTA") && ReferenceType(value) != VariantBType) {
        // The rows that follow take the new value type: rebuild them.
        if (int32_t(Node.Arguments.size()) < row) {
            // Fills the gap up to this row, so that index row - 1 exists for the assignment below:
            // with 1 argument and row 3, entries 1 and 2 are added.
            for (int32_t i = int32_t(Node.Arguments.size()); i < row; ++i) {
                Node.Arguments.push_back(i < int32_t(ArgumentValues.size()) ? ArgumentValues[size_t(i)] : QString());
            }
        }
        Node.Arguments[size_t(row - 1)] = value;
        if (hasFocus) PendingCaret = caret;
        RebuildDialog();
        return false;
    }
    return true;
}

// Reads the boxes' texts rather than ArgumentValues; a component past the last row counts as 0,
// and without a location row only the map is filled in.
NodeLocationStart NodeEditorModel::LocationStart() const {
    NodeLocationStart start;
    start.map = ShownMap;
    if (LocationRow < 1) return start;
    start.threeDimensional = LocationType == QLatin1String("LOCATION:X");
    auto component = [&](int32_t row) {
        return row < int32_t(rows.size()) ? ClampedRoundedLong(NumberOfText(rows[size_t(row)].textValue)) : 0;
    };
    start.x = component(LocationRow);
    start.y = component(LocationRow + 1);
    if (start.threeDimensional) start.z = component(LocationRow + 2);
    return start;
}

void NodeEditorModel::LocationPicked(int32_t x, int32_t y, int32_t z) {
    if (LocationRow < 1) return;
    const bool three = LocationType == QLatin1String("LOCATION:X");
    const int32_t values[3] = {x, y, z};
    // Both copies are written, the stored value and the box text, since LocationStart reads the
    // latter. The bounds checks cover a group cut short by the end of either list.
    for (int32_t i = 0; i < (three ? 3 : 2); ++i) {
        const int32_t row = LocationRow + i;
        const QString text = QString::number(values[i]);
        if (row - 1 < int32_t(ArgumentValues.size())) ArgumentValues[size_t(row - 1)] = text;
        if (row < int32_t(rows.size())) rows[size_t(row)].textValue = text;
    }
    SetToolCursor(gfx::Vector3{float(x - 16), float(y - 16), float(z)}, CursorSize, CursorSize, CursorSize, 0, true);
    // Reads ToolCursor, so it has to follow SetToolCursor. In the side view the vertical scroll
    // follows z, negated: a ToolCursor.z of 50 with ViewZoom 2 gives -100.
    MapScrollX = ClampedRoundedLong(double(ToolCursor.x) * ViewZoom);
    MapScrollY = ClampedRoundedLong(SideView ? -double(ToolCursor.z) * ViewZoom : double(ToolCursor.y) * ViewZoom);
    UpdateEditorCamera();
}

void NodeEditorModel::PreviewTimerFired() {
    if (MapRow > 0) {
        // The map row applies its chosen map to the rows that depend on it,
        // the preview among them.
        if (MapRow < int32_t(rows.size()) && rows[size_t(MapRow)].enumList.visible) RefreshEnumFromWidget(MapRow);
    } else {
        ShownMap = -1;
    }
    PreviewStarted = true;
}

// ---- Time rows ----

void NodeEditorModel::BuildTimeRow() {
    const int32_t row = loop_.Row;
    NodeRow& r = rows[size_t(row)];
    // With the value on row 3, only a LERP on row 5 passes. Otherwise the row shows nothing and
    // gives back 16 of its height.
    if (loop_.TypeKeyword == QLatin1String("LERP") && LastLerpableRow != row - 2) {
        // A timed change applies only to the value two rows above.
        r.label = NodeWidget{};
        loop_.NextTop -= 16;
        return;
    }
    const int32_t top = loop_.NextTop - 18;
    const QString& value = loop_.ArgumentValue;
    Place(r.time, ValueLeft, top, ValueWidth, ValueHeight, true);
    // Only the shown value is clamped: 90000000 shows as 86400000, while this line leaves the
    // stored text as it is.
    r.timeValue = IsStrictNumberText(value) ? std::clamp(ClampedRoundedLong(NumberOfText(value)), 0, TimeMaximum) : 0;
    if (loop_.ArgumentType != QLatin1String("TIME:PORTION")) {
        Place(r.delay, SideLeft, top, DelayWidth, ValueHeight, true);
        r.delayTicked = DelayRow == row;
    }
    Place(r.text, ValueLeft, top, ValueWidth, ValueHeight, false);
    r.textTag = loop_.TypeKeyword;
    Place(r.useValue, UseValueLeft, top, UseValueWidth, ValueHeight, true);
    if (!IsConstantValue(value)) {
        Hide(r.time);
        r.text.visible = true;
        r.textValue = value;
        r.textMode = TextBoxMode::Reference;
        ColourTextBox(r);
    }
    loop_.NextTop += 6;
}

// Gives a row its reference box next to the widgets for constants, which the caller must have
// placed before. A constant leaves them visible and adds constantHeight; a reference hides them,
// fills the text box and adds 6, so an angle row adds 54 or 6.
void NodeEditorModel::BuildReferenceFallback(const std::vector<NodeWidget*>& widgets, int32_t constantHeight) {
    NodeRow& r = rows[size_t(loop_.Row)];
    const int32_t top = loop_.NextTop - 18;
    const QString& value = loop_.ArgumentValue;
    Place(r.text, ValueLeft, top, ValueWidth, ValueHeight, false);
    r.textTag = loop_.TypeKeyword;
    Place(r.useValue, UseValueLeft, top, UseValueWidth, ValueHeight, true);
    if (IsConstantValue(value)) {
        loop_.NextTop += constantHeight;
        return;
    }
    for (NodeWidget* widget : widgets) Hide(*widget);
    r.text.visible = true;
    r.textValue = value;
    r.textMode = TextBoxMode::Reference;
    ColourTextBox(r);
    loop_.NextTop += 6;
}

void NodeEditorModel::TimeChanged(int32_t row, int32_t milliseconds) {
    if (row < 1 || row >= int32_t(rows.size())) return;
    rows[size_t(row)].timeValue = milliseconds;
    RefreshTimeRow(row);
}

// Writes the time box over whatever is stored, a reference included. row is not checked here, and
// TimeChanged sets timeValue first because this reads it.
void NodeEditorModel::RefreshTimeRow(int32_t row) {
    if (Loading) return;
    ArgumentValues[size_t(row - 1)] = FormatNumberText(rows[size_t(row)].timeValue);
}

// DelayRow 0 means no delay. Unticking clears it only for the row that owns it: with 3 ticked and
// then 5, a late untick of 3 leaves DelayRow at 5.
void NodeEditorModel::DelayClicked(int32_t row, bool ticked) {
    if (Loading || row < 1 || row >= int32_t(rows.size())) return;
    rows[size_t(row)].delayTicked = ticked;
    if (ticked) {
        // One node has one delay: the other boxes clear.
        for (size_t other = 1; other < rows.size(); ++other) {
            if (int32_t(other) != row) rows[other].delayTicked = false;
        }
        DelayRow = row;
    } else if (DelayRow == row) {
        DelayRow = 0;
    }
}

// ---- Name lists and switch values ----

void NodeEditorModel::BuildListRow() {
    const int32_t row = loop_.Row;
    NodeRow& r = rows[size_t(row)];
    const int32_t top = loop_.NextTop - 18;
    const bool asksScope = loop_.ArgumentType == QLatin1String("VARIABLE");
    // VARIABLE can be edited in two scopes, so its button needs both editors installed; the other
    // types need only the global one.
    const bool editable = static_cast<bool>(InstalledVariableEditors.editGlobal) &&
                          (!asksScope || static_cast<bool>(InstalledVariableEditors.editLocal));
    Place(r.edit, SideLeft, top, EditWidth, EditHeight, editable);
    Place(r.list, ValueLeft, top, ListWidth, ListHeight, true);
    r.listItems = ArgumentNames(loop_.TypeKeyword, CurrentScript);
    // A stored name missing from the list selects nothing (-1); building the row does not
    // overwrite it.
    r.listSelected = LastIndexOf(r.listItems, loop_.ArgumentValue);
    loop_.NextTop += 8;
}

void NodeEditorModel::ListClicked(int32_t row, int32_t index) {
    if (Loading || row < 1 || row >= int32_t(rows.size())) return;
    NodeRow& r = rows[size_t(row)];
    if (index < 0 || index >= int32_t(r.listItems.size())) return;
    r.listSelected = index;
    ArgumentValues[size_t(row - 1)] = r.listItems[index];
}

bool NodeEditorModel::EditAsksScope(int32_t row) const {
    return row >= 1 && row < int32_t(rows.size()) && rows[size_t(row)].type == QLatin1String("VARIABLE");
}

// choice 1 edits the script's own variables and counts only on a VARIABLE row; 2 edits the global
// ones; anything else does nothing. When the editor answers false, nothing is saved or rebuilt.
void NodeEditorModel::EditVariables(int32_t row, int32_t choice) {
    if (row < 1 || row >= int32_t(rows.size())) return;
    const QString& type = rows[size_t(row)].type;
    if (EditAsksScope(row) && choice == 1) {
        // The script's own variables live in CurrentScript: nothing to save.
        if (InstalledVariableEditors.editLocal && InstalledVariableEditors.editLocal()) RebuildDialog();
        return;
    }
    if (choice != 2) return;
    int32_t kind = 0;
    if (type == QLatin1String("SWITCH")) kind = 1;
    else if (type == QLatin1String("COLLECTION")) kind = 2;
    else if (type == QLatin1String("TABLE")) kind = 3;
    if (!InstalledVariableEditors.editGlobal || !InstalledVariableEditors.editGlobal(kind)) return;
    SaveProjectState();
    RebuildDialog();
}

void NodeEditorModel::BuildSwitchValueRow() {
    NodeRow& r = rows[size_t(loop_.Row)];
    Place(r.switchValue, ValueLeft, loop_.NextTop - 18, ListWidth, ListHeight, true);
    // A stored text that is none of the three words gives -1, no choice.
    r.switchChoice = int32_t(SwitchWords.indexOf(loop_.ArgumentValue));
    loop_.NextTop += 8;
}

void NodeEditorModel::SwitchValueClicked(int32_t row, int32_t choice) {
    if (Loading || row < 1 || row >= int32_t(rows.size())) return;
    if (choice < 0 || choice >= int32_t(SwitchWords.size())) return;
    rows[size_t(row)].switchChoice = choice;
    ArgumentValues[size_t(row - 1)] = SwitchWords[choice];
}

// ---- Operators and comparisons ----

namespace {

// Compares the stored form; -1 when no choice has it, which leaves the row without a selection.
int32_t ChoiceIndex(const std::vector<ListChoice>& choices, const QString& stored) {
    for (size_t i = 0; i < choices.size(); ++i) {
        if (choices[i].stored == stored) return int32_t(i);
    }
    return -1;
}

}  // namespace

void NodeEditorModel::BuildOperatorRow() {
    const int32_t row = loop_.Row;
    NodeRow& r = rows[size_t(row)];
    // An operator sits on the line of the value it applies to, without a
    // label, and only after a value row; it takes no height of its own.
    r.label = NodeWidget{};
    loop_.NextTop -= 16;
    // The row < 2 test covers row 1, which has no row above to sit on; a LastNumericRow of 0 would
    // match it. When nothing is placed, the argument keeps its value.
    if (LastNumericRow != row - 1 || row < 2) return;
    // Takes its top from the value row's label, so it stays level with that row whatever NextTop
    // is.
    Place(r.operators, SideLeft, rows[size_t(row - 1)].label.top - 2, OperatorWidth, ValueHeight, true);
    r.operatorSelected = ChoiceIndex(OperatorChoices(), loop_.ArgumentValue);
}

void NodeEditorModel::BuildComparisonRow() {
    NodeRow& r = rows[size_t(loop_.Row)];
    Place(r.comparison, ValueLeft, loop_.NextTop - 18, ListWidth, ListHeight, true);
    r.comparisonSelected = ChoiceIndex(ComparisonChoices(), loop_.ArgumentValue);
    loop_.NextTop += 8;
}

void NodeEditorModel::OperatorClicked(int32_t row, int32_t index) {
    if (Loading || row < 1 || row >= int32_t(rows.size())) return;
    if (index < 0 || index >= int32_t(OperatorChoices().size())) return;
    rows[size_t(row)].operatorSelected = index;
    // The choice's stored text goes into the argument, not its index, so BuildOperatorRow finds it
    // again by text.
    ArgumentValues[size_t(row - 1)] = OperatorChoices()[size_t(index)].stored;
}

void NodeEditorModel::ComparisonClicked(int32_t row, int32_t index) {
    if (Loading || row < 1 || row >= int32_t(rows.size())) return;
    if (index < 0 || index >= int32_t(ComparisonChoices().size())) return;
    rows[size_t(row)].comparisonSelected = index;
    ArgumentValues[size_t(row - 1)] = ComparisonChoices()[size_t(index)].stored;
}

}  // namespace tk
