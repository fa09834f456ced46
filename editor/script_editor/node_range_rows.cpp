// The range and gate rows of the node editor: sliders on a fixed grid.

#include "editor/script_editor/node_editor_model.h"

#include "editor/project/text_procedures.h"
#include "editor/script/script_text_helpers.h"
#include "engine/base/conversions.h"
#include "engine/base/long_arithmetic.h"
#include "engine/language/expression_compiler.h"
#include "engine/session/logs.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <optional>

namespace tk {

namespace {

using namespace node_layout;

constexpr int32_t RangeLabelLeft = 168, RangeLabelWidth = 24, RangeLabelHeight = 13;
constexpr int32_t RangeSliderLeft = 200, RangeSliderWidth = 137;
constexpr int32_t GatesSliderWidth = 189;
constexpr int32_t SliderHeight = 29;
constexpr int32_t SliderRowHeight = 16;
// The three-position selector, which a timed change does not follow.
const QString SelectorSpec = QStringLiteral("-1;0;1;1;1");

// The label's form of a number: the user's locale, no grouping.
QString DisplayNumber(double value) {
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'g', 15);
}

// The slider's limits from a RANGE type's fields: minimum;default;maximum
// (ten steps across) or minimum;default;maximum;step;page.
struct RangeGrid {
    double step = 0;
    int32_t minimum = 0, maximum = 0, largeChange = 1;
};

std::optional<RangeGrid> ReadRangeGrid(const QStringList& fields, QString& reason) {
    if (fields.size() < 3 || fields.size() == 4) {
        reason = QStringLiteral("it needs three or five fields");
        return std::nullopt;
    }
    for (const QString& field : fields) {
        if (!IsStrictNumberText(field)) {
            reason = QStringLiteral("\"") + field + QStringLiteral("\" is not a number");
            return std::nullopt;
        }
    }
    RangeGrid grid;
    const double step = fields.size() == 3 ? (NumberOfText(fields[2]) - NumberOfText(fields[0])) / 10 : NumberOfText(fields[3]);
    // The step is kept as text beside the slider and read back from it.
    grid.step = NumberOfText(FormatNumberText(step));
    if (grid.step == 0 || !std::isfinite(grid.step)) {
        reason = QStringLiteral("its step is zero");
        return std::nullopt;
    }
    grid.largeChange = fields.size() == 3 ? 1 : ClampedRoundedLong(NumberOfText(fields[4]) / grid.step);
    grid.minimum = ClampedRoundedLong(NumberOfText(fields[0]) / grid.step);
    grid.maximum = std::max(grid.minimum, ClampedRoundedLong(NumberOfText(fields[2]) / grid.step));
    return grid;
}

}  // namespace

void NodeEditorModel::BuildMalformedSliderRow(const QString& reason) {
    WriteLog(QStringLiteral("The argument type ") + loop_.ArgumentType + QStringLiteral(" of ") + Node.Path +
             QStringLiteral(" cannot be read (") + reason + QStringLiteral("): its row is a text box."));
    BuildTextRow();
    // A gate count takes no reference: its box is typed into only.
    if (loop_.TypeKeyword == QLatin1String("GATES")) rows[size_t(loop_.Row)].useValue = NodeWidget{};
}

void NodeEditorModel::BuildRangeRow() {
    QString reason;
    const std::optional<RangeGrid> grid = ReadRangeGrid(loop_.TypeParameter.split(QLatin1Char(';')), reason);
    if (!grid) {
        BuildMalformedSliderRow(reason);
        return;
    }
    const int32_t row = loop_.Row;
    RangeRowState& range = rows[size_t(row)].range;
    const int32_t top = loop_.NextTop - 18;
    if (loop_.TypeParameter != SelectorSpec) LastLerpableRow = row;

    range.label = {true, true, true, RangeLabelLeft, loop_.NextTop - 10, RangeLabelWidth, RangeLabelHeight};
    range.slider = {true, true, true, RangeSliderLeft, top, RangeSliderWidth, SliderHeight};
    range.smallChange = 1;
    range.step = grid->step;
    range.largeChange = range.tickFrequency = grid->largeChange;
    range.minimum = grid->minimum;
    range.maximum = grid->maximum;
    // A value off the limits goes to the nearer one, as the slider keeps it.
    const QString& value = loop_.ArgumentValue;
    range.position = IsStrictNumberText(value) ? ClampedRoundedLong(NumberOfText(value) / range.step) : range.minimum;
    range.position = std::clamp(range.position, range.minimum, range.maximum);
    // The slider reports the loader's placing: a constant is stored as its
    // grid value, a reference kept.
    StoreRangePosition(row, true);
    BuildReferenceFallback({&range.slider}, SliderRowHeight);
}

void NodeEditorModel::RangeChanged(int32_t row, int32_t position) {
    if (row < 1 || row >= int32_t(rows.size()) || !rows[size_t(row)].range.slider.exists) return;
    RangeRowState& range = rows[size_t(row)].range;
    range.position = std::clamp(position, range.minimum, range.maximum);
    StoreRangePosition(row, true);
}

void NodeEditorModel::StoreRangePosition(int32_t row, bool keepReference) {
    RangeRowState& range = rows[size_t(row)].range;
    const double value = range.step * range.position;
    QString& stored = ArgumentValues[size_t(row - 1)];
    // A trigger's argument left out stays empty: the trigger takes any value.
    const bool leftOut = TriggerArgumentMode && stored.isEmpty();
    if (!(keepReference && Loading && (leftOut || !IsConstantValue(stored)))) stored = FormatNumberText(value);
    range.caption = DisplayNumber(value);
}

void NodeEditorModel::RefreshRangeFromWidget(int32_t row) {
    NodeRow& current = rows[size_t(row)];
    if (!current.range.slider.exists) {
        // A range whose limits could not be read is a text row: it stays
        // one, back to a typed value.
        if (!current.text.visible) {
            current.text.visible = true;
            ShiftRowsBelow(true, row, 10);
        }
        current.textMode = TextBoxMode::Literal;
        current.textValue = QStringLiteral("0");
        current.textCaret = 0;
        current.textSelectAll = true;
        TextTyped(row, current.textValue, false, 0);
        return;
    }
    // Back from a reference the slider's value is the row's; a number put
    // in first (a trigger argument ticked again takes its default) moves
    // the slider to it.
    RangeRowState& range = current.range;
    const QString& stored = ArgumentValues[size_t(row - 1)];
    if (IsStrictNumberText(stored))
        range.position = std::clamp(ClampedRoundedLong(NumberOfText(stored) / range.step), range.minimum, range.maximum);
    StoreRangePosition(row, false);
}

void NodeEditorModel::BuildGatesRow() {
    const QStringList fields = loop_.TypeParameter.split(QLatin1Char(';'));
    const QString& value = loop_.ArgumentValue;
    if (fields.size() < 3 || !IsStrictNumberText(fields[0]) || !IsStrictNumberText(fields[2])) {
        BuildMalformedSliderRow(QStringLiteral("it needs a minimum, a default and a maximum"));
        return;
    }
    const bool leftOut = TriggerArgumentMode && value.isEmpty();
    if (!leftOut && !IsStrictNumberText(value)) {
        BuildMalformedSliderRow(QStringLiteral("its value \"") + value + QStringLiteral("\" is not a number"));
        return;
    }
    const int32_t row = loop_.Row;
    NodeRow& current = rows[size_t(row)];
    RangeRowState& range = current.range;
    current.label.top += 4;
    range.gates = {true, true, true, ValueLeft, loop_.NextTop - 18, GatesSliderWidth, SliderHeight};
    range.smallChange = range.largeChange = range.tickFrequency = 1;
    range.minimum = ClampedRoundedLong(NumberOfText(fields[0]));
    range.maximum = std::max(range.minimum, ClampedRoundedLong(NumberOfText(fields[2])));
    if (leftOut) {
        // A trigger's argument left out shows the minimum and stays empty.
        range.position = range.minimum;
        current.caption += QLatin1Char(' ') + QString::number(range.minimum);
    } else {
        current.caption += QLatin1Char(' ') + value;
        GatesChanged(row, ClampedRoundedLong(NumberOfText(value)));
    }
    loop_.NextTop += SliderRowHeight;
}

void NodeEditorModel::GatesChanged(int32_t row, int32_t position) {
    if (row < 1 || row >= int32_t(rows.size()) || !rows[size_t(row)].range.gates.exists) return;
    NodeRow& current = rows[size_t(row)];
    RangeRowState& range = current.range;
    range.position = std::clamp(position, range.minimum, range.maximum);
    const QString number = QString::number(range.position);
    ArgumentValues[size_t(row - 1)] = number;
    current.caption = current.caption.left(current.caption.lastIndexOf(QLatin1Char(' ')) + 1) + number;
}

}  // namespace tk
