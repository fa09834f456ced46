/*
 * Turns the rows of EditedVariables into what the widgets show and writes the widgets' edits
 * straight back into them. Activate delivers the views and clears Changed; after that each
 * accepted edit sets Changed, which tells the opener whether anything was touched. The edit
 * handlers first ask Editable, so a stale row index or an event during loading changes nothing.
 */
#include "editor/script_editor/variables_dialog.h"

#include "editor/project/name_utilities.h"
#include "engine/language/symbol_table.h"
#include "engine/script/value_ops.h"

#include <algorithm>

namespace tk {

std::vector<EditedVariable> EditedVariables;

void VariablesDialogGlobals::Reset() { EditedVariables.clear(); }

QString VariableValueText(const Variant& value) {
    // Null and arrays have no text of their own; a damaged list shows them empty.
    if (value.type() == Variant::Null || value.isArray()) return {};
    return ValueText(value);
}

// Booleans are answered first, then numbers, so the -1 of a stored switch counts as on. Whatever
// is neither, null for example, is off.
bool VariableValueIsOn(const Variant& value) {
    if (value.type() == Variant::Boolean) return value.asBoolean();
    return value.isNumber() && ValueToDouble(value) != 0;
}

// The index is not checked here, so callers must pass one from 0 to RowCount() - 1. Row 3 sits at
// 60 pixels.
VariableRowView VariablesDialogModel::Row(int32_t row) const {
    const EditedVariable& v = EditedVariables[size_t(row)];
    VariableRowView view;
    view.top = variables_layout::RowHeight * row;
    view.name = KnownSymbolName(v.Symbol);
    view.nameReadOnly = v.Inherited != 0;
    view.value = VariableValueText(v.Value);
    view.valueItalic = v.Inherited == 1 && v.Overridden == 0;
    view.defaultTicked = VariableValueIsOn(v.Value);
    view.staticTicked = v.IsStatic;
    return view;
}

std::vector<VariableRowView> VariablesDialogModel::Activate() {
    Loading = true;
    std::vector<VariableRowView> rows;
    rows.reserve(EditedVariables.size());
    for (int32_t i = 0; i < RowCount(); ++i) rows.push_back(Row(i));
    Loading = false;
    Changed = false;
    return rows;
}

// A refused edit hands the text back unchanged, so the box keeps what it shows. An accepted one
// sets Changed even if the name comes out the same as before.
QString VariablesDialogModel::NameValidated(int32_t row, const QString& text) {
    if (!Editable(row)) return text;
    QString name = text;
    MakeIdentifier(name);
    EditedVariables[size_t(row)].Symbol = InternSymbol(name);
    Changed = true;
    return name;
}

void VariablesDialogModel::ValueChanged(int32_t row, const QString& text) {
    if (!Editable(row)) return;
    EditedVariable& v = EditedVariables[size_t(row)];
    v.Value = Variant(text);
    // Also set on a row that is not inherited, where it makes no difference to
    // ActorVariablesFromRows: such a row is kept anyway.
    v.Overridden = 1;
    Changed = true;
}

void VariablesDialogModel::DefaultClicked(int32_t row, bool ticked) {
    if (!Editable(row)) return;
    EditedVariables[size_t(row)].Value = Variant(ticked);
    Changed = true;
}

void VariablesDialogModel::StaticClicked(int32_t row, bool ticked) {
    if (!Editable(row)) return;
    EditedVariables[size_t(row)].IsStatic = ticked;
    Changed = true;
}

bool VariablesDialogModel::ChangeAmount(int32_t newUpperBound) {
    // The argument is the last index, not the count: -1 empties the list, 4 gives five rows, and
    // 9998 gives the largest list of 9999.
    if (Loading || newUpperBound < -1 || newUpperBound >= variables_layout::MaxRows) return false;
    if (newUpperBound + 1 == RowCount()) return false;
    EditedVariable fresh;
    fresh.Value = Variant(int16_t(0));
    // Shrinking cuts rows off the end; growing appends copies of fresh and leaves the existing
    // rows alone.
    EditedVariables.resize(size_t(newUpperBound + 1), fresh);
    Changed = true;
    return true;
}

VariablesListLayout VariablesDialogModel::Layout(int32_t innerHeight) const {
    VariablesListLayout layout;
    layout.listHeight = std::max(0, innerHeight - variables_layout::HeadRoom);
    // At an inner height of 244 the list is 200 high; twelve rows need 240, so the bar runs to 40.
    // Ten rows fit exactly, overflow is 0 and the bar stays disabled.
    const int32_t overflow = RowCount() * variables_layout::RowHeight - layout.listHeight;
    if (overflow >= 1) {
        layout.scrollEnabled = true;
        layout.scrollMaximum = overflow;
        layout.scrollLargeChange = layout.listHeight;
    }
    return layout;
}

}  // namespace tk
