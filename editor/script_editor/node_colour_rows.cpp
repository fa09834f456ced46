// The colour and complex-flag rows of the node editor: a colour button
// with its opacity slider, stored as one signed ARGB number, and the
// movement button that opens the auto-movement or the movement-list dialog.

#include "editor/dialogs/movement_rules.h"
#include "editor/project/colors.h"
#include "editor/project/text_procedures.h"
#include "editor/script_editor/node_editor_model.h"
#include "engine/base/conversions.h"
#include "engine/base/error.h"
#include "engine/language/expression_compiler.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace tk {

namespace {

using namespace node_layout;

constexpr int32_t ColourWidth = 101;
constexpr int32_t OpacityLeft = 272;
constexpr int32_t OpacityWidth = 65;
constexpr int32_t ColourHeight = 21;
constexpr int32_t FlagWidth = 189;
constexpr int32_t WidgetRowHeight = 8;
constexpr uint8_t Opaque = 255;
constexpr int32_t RgbMask = 0xFFFFFF;

const QString AutoMove = QStringLiteral("AUTOMOVE");
const QString CharMove = QStringLiteral("CHARMOVE");
const QString NoOpacity = QStringLiteral("FAKE");

// The leading number of a text as a whole Long, halves to even; false when
// it lies outside the Long range.
bool WholeLong(const QString& text, int32_t& whole) {
    const double rounded = std::nearbyint(ToNumber(ParseNumber(text)));
    if (!(rounded >= double(std::numeric_limits<int32_t>::min()) &&
          rounded <= double(std::numeric_limits<int32_t>::max())))
        return false;
    whole = int32_t(rounded);
    return true;
}

// The row's stored text as a Long, or the load's failure.
int32_t StoredLong(const QString& text) {
    int32_t whole = 0;
    if (!WholeLong(text, whole)) Fail(QStringLiteral("The number ") + text + QStringLiteral(" does not fit a Long."));
    return whole;
}

// MovementList from a stored list: its entries joined by ", ", each read
// by its leading number (0 for none), the empty text an empty list. An
// entry beyond a Long fails a load; a click reads it as 0.
void PrimeMovementList(const QString& text, bool loading) {
    MovementList.clear();
    if (text.isEmpty()) return;
    for (const QString& part : SplitList(text)) {
        int32_t entry = 0;
        if (loading) entry = StoredLong(part);
        else if (!WholeLong(part, entry)) entry = 0;
        MovementList.push_back(entry);
    }
}

QString StoredMovementList() {
    QStringList parts;
    for (int32_t entry : MovementList) parts << FormatNumberText(entry);
    return parts.join(QStringLiteral(", "));
}

}  // namespace

void NodeEditorModel::BuildColourRow() {
    const int32_t row = loop_.Row;
    NodeRow& r = rows[size_t(row)];
    ColourRowState& c = r.colour;
    const int32_t top = loop_.NextTop - 18;
    const QString& value = loop_.ArgumentValue;
    LastLerpableRow = row;
    int32_t colour = 0;
    uint8_t opacity = Opaque;
    if (IsStrictNumberText(value)) ArgbToColor(StoredLong(value), colour, opacity);
    c.colour = colour & RgbMask;
    c.button = {true, true, true, ValueLeft, top, ColourWidth, ColourHeight};
    const QString& kind = loop_.TypeParameter;
    if (kind != QLatin1String("ARGB") && kind != QLatin1String("WARGB")) {
        c.opacityTag = NoOpacity;
        c.opacity = {true, false, true, OpacityLeft, top, OpacityWidth, ColourHeight};
    } else {
        c.opacity = {true, true, true, OpacityLeft, top, OpacityWidth, ColourHeight};
        c.opacityValue = opacity;
    }
    BuildReferenceFallback(c.ReferenceWidgets(), WidgetRowHeight);
}

void NodeEditorModel::StoreColour(int32_t row) {
    const ColourRowState& c = rows[size_t(row)].colour;
    const uint8_t opacity = c.opacity.visible ? uint8_t(c.opacityValue) : Opaque;
    ArgumentValues[size_t(row - 1)] = QString::number(ColorToArgb(c.colour, opacity));
}

NodeEditorModel::ColourChoice NodeEditorModel::ColourClicked(int32_t row) {
    if (row < 1 || row >= int32_t(rows.size()) || !rows[size_t(row)].colour.button.exists) return {};
    // While loading no chooser opens, but the text still follows the
    // button: the return from a reference relies on it.
    if (Loading) {
        StoreColour(row);
        return {};
    }
    return {true, rows[size_t(row)].colour.colour};
}

void NodeEditorModel::ColourChosen(int32_t row, int32_t colour) {
    if (row < 1 || row >= int32_t(rows.size()) || !rows[size_t(row)].colour.button.exists) return;
    if (colour != -1) rows[size_t(row)].colour.colour = colour & RgbMask;
    StoreColour(row);
}

void NodeEditorModel::RefreshColourFromWidget(int32_t row) {
    const bool loading = std::exchange(Loading, true);
    ColourClicked(row);
    Loading = loading;
}

void NodeEditorModel::OpacityChanged(int32_t row, int32_t value) {
    if (row < 1 || row >= int32_t(rows.size()) || !rows[size_t(row)].colour.opacity.exists) return;
    ColourRowState& c = rows[size_t(row)].colour;
    c.opacityValue = std::clamp(value, 0, int32_t(Opaque));
    if (Loading) return;
    ArgumentValues[size_t(row - 1)] = QString::number(ColorToArgb(c.colour, uint8_t(c.opacityValue)));
}

void NodeEditorModel::BuildComplexFlagRow() {
    NodeRow& r = rows[size_t(loop_.Row)];
    const QString& kind = loop_.TypeParameter;
    const QString& value = loop_.ArgumentValue;
    r.complexFlag = {true, true, true, ValueLeft, loop_.NextTop - 18, FlagWidth, ColourHeight};
    r.complexFlagKind = kind;
    if (kind == AutoMove && IsStrictNumberText(value)) {
        r.colour.flagDescribed = true;
        r.colour.flagValue = StoredLong(value);
        MovementValue = r.colour.flagValue;
    }
    if (kind == CharMove) PrimeMovementList(value, true);
    // No Use Value button and no reference form.
    loop_.NextTop += WidgetRowHeight;
}

NodeEditorModel::MovementDialog NodeEditorModel::ComplexFlagClicked(int32_t row) {
    if (Loading || row < 1 || row >= int32_t(rows.size()) || !rows[size_t(row)].complexFlag.exists)
        return MovementDialog::None;
    const NodeRow& r = rows[size_t(row)];
    const QString& value = ArgumentValues[size_t(row - 1)];
    if (r.complexFlagKind == AutoMove) {
        // A value that is no number leaves the dialog on the one it holds.
        int32_t whole = 0;
        if (IsStrictNumberText(value) && WholeLong(value, whole)) MovementValue = whole;
        return MovementDialog::AutoMovement;
    }
    if (r.complexFlagKind == CharMove) {
        PrimeMovementList(value, false);
        return MovementDialog::MovementList;
    }
    return MovementDialog::None;
}

void NodeEditorModel::MovementDialogClosed(int32_t row) {
    if (row < 1 || row >= int32_t(rows.size()) || !rows[size_t(row)].complexFlag.exists) return;
    NodeRow& r = rows[size_t(row)];
    QString& value = ArgumentValues[size_t(row - 1)];
    if (r.complexFlagKind == AutoMove) {
        r.colour.flagDescribed = true;
        r.colour.flagValue = MovementValue;
        value = QString::number(MovementValue);
    } else if (r.complexFlagKind == CharMove) {
        value = StoredMovementList();
    }
}

}  // namespace tk
