#pragma once

// The variables dialog's logic without widgets. The dialog edits one list of
// named variables, EditedVariables, in place: names, and depending on the
// list their default values, switch states or the STATIC flag of a script's
// locals. Its opener fills the list, sets the options, shows the dialog and
// copies the list back afterwards; there is no OK or Cancel, what the list
// holds when the window closes is the result.

#include "engine/base/variant.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace tk {

// One row of the dialog: the fields of a script's and of an object's
// variables together, so that every list goes through one exchange list.
struct EditedVariable {
    int32_t Symbol = 0;  // 0 is the empty name
    Variant Value;
    uint8_t Inherited = 0;   // from one of the actor's templates: name read-only
    bool IsStatic = false;   // a script local declared STATIC
    uint8_t Overridden = 0;  // an inherited value set on this actor
};

// The exchange list between the openers and the dialog.
extern std::vector<EditedVariable> EditedVariables;

struct VariablesDialogGlobals {
    static void Reset();
};

// What the opener sets before it shows the dialog.
struct VariablesDialogOptions {
    QString Title;
    bool ShowValue = false;    // a value box per row
    bool ShowDefault = false;  // an "ON" box per row (switches)
    bool ShowStatic = false;   // a persistent box per row
};

// The design pixels.
namespace variables_layout {
inline constexpr int32_t RowHeight = 20;
inline constexpr int32_t SecondColumnLeft = 132;
inline constexpr int32_t ColumnWidth = 129;
// The room of the count button and the column headings above the list.
inline constexpr int32_t HeadRoom = 44;
inline constexpr int32_t MaxRows = 9999;
}  // namespace variables_layout

// What one row's widgets show.
struct VariableRowView {
    int32_t top = 0;
    QString name;
    bool nameReadOnly = false;  // an inherited variable: button-face background
    QString value;
    bool valueItalic = false;  // an inherited value not set on this actor
    bool defaultTicked = false;
    bool staticTicked = false;
};

// The list area and its scroll bar for a window's inner height.
struct VariablesListLayout {
    int32_t listHeight = 0;
    bool scrollEnabled = false;
    int32_t scrollMaximum = 0;
    int32_t scrollLargeChange = 0;
};

class VariablesDialogModel {
public:
    VariablesDialogOptions Options;
    // Set by the first edit after activation; the opener reads it afterwards.
    bool Changed = false;
    // While the rows are being filled no handler writes anything.
    bool Loading = false;

    bool ValueHeadingVisible() const { return Options.ShowValue || Options.ShowDefault; }
    bool StaticHeadingVisible() const { return Options.ShowStatic; }
    QString ButtonCaption() const { return QStringLiteral("Change Amount of ") + Options.Title; }
    int32_t RowCount() const { return int32_t(EditedVariables.size()); }

    // Activation: the rows of every entry; Changed is clear afterwards.
    std::vector<VariableRowView> Activate();
    VariableRowView Row(int32_t row) const;

    // A name box validated: the text as an identifier, interned as the row's
    // symbol; answers the corrected name the box shows.
    QString NameValidated(int32_t row, const QString& text);
    // The value box's text, always as text; an inherited value counts as set.
    void ValueChanged(int32_t row, const QString& text);
    void DefaultClicked(int32_t row, bool ticked);
    void StaticClicked(int32_t row, bool ticked);

    // The count question's answer: the list grows (new rows: the empty name
    // and the number 0) or shrinks to the new upper bound. False, changing
    // nothing, when the count stays or lies outside 0 to 9999.
    bool ChangeAmount(int32_t newUpperBound);

    VariablesListLayout Layout(int32_t innerHeight) const;

private:
    bool Editable(int32_t row) const { return !Loading && row >= 0 && row < RowCount(); }
};

// A value as the value box shows it ("" for what has no text).
QString VariableValueText(const Variant& value);
// A value as a switch state: a true Boolean or a number other than 0.
bool VariableValueIsOn(const Variant& value);

}  // namespace tk
