// The direction, rotation and yes/no rows of the node editor.

#include "editor/script_editor/node_editor_model.h"

#include "editor/project/text_procedures.h"
#include "engine/base/conversions.h"
#include "engine/language/expression_compiler.h"

#include <cmath>

namespace tk {

namespace {

using namespace node_layout;

constexpr int32_t DialSize = 64;
constexpr int32_t DialRowHeight = 54;
constexpr int32_t OptionsRowHeight = 8;
constexpr int32_t DirectionSnap = 45;  // degrees

// The dial's value moved to the nearest multiple of the step, as the dial
// itself moves it.
float SnappedAngle(float radians, int32_t snap) {
    const double degrees = double(radians) * 180.0 / double{Pi};
    return float(double{Pi} / 180.0 * (std::nearbyint(degrees / snap) * snap));
}

// The dial's value for a stored text: a number, else 0; snapped when the
// dial has a step.
float DialValueOf(const QString& text, int32_t snap) {
    const float value = IsStrictNumberText(text) ? float(ToNumber(ParseNumber(text))) : 0.0f;
    return snap != 0 ? SnappedAngle(value, snap) : value;
}

// The option a stored text selects: "0" and the empty text the one that
// stores "0", anything else the one that stores "1".
int32_t OptionOf(const AngleRowState& options, const QString& text) {
    const bool off = text.isEmpty() || text == QLatin1String("0");
    return off ? 1 - options.bold : options.bold;
}

}  // namespace

void NodeEditorModel::BuildAngleRow() {
    const int32_t row = loop_.Row;
    AngleRowState& angle = rows[size_t(row)].angle;
    LastLerpableRow = row;
    angle.dial = {true, true, true, ValueLeft, loop_.NextTop - 18, DialSize, DialSize};
    angle.rotation = loop_.TypeKeyword == QLatin1String("ROTATION");
    // Any sub-keyword turns the dial in eighths; the text stays as loaded
    // until the dial is turned.
    angle.snap = loop_.TypeParameter.isEmpty() ? 0 : DirectionSnap;
    angle.dialValue = DialValueOf(loop_.ArgumentValue, angle.snap);
    BuildReferenceFallback({&angle.dial}, DialRowHeight);
}

void NodeEditorModel::AngleChanged(int32_t row, float radians) {
    if (Loading || row < 1 || row >= int32_t(rows.size()) || !rows[size_t(row)].angle.dial.exists) return;
    rows[size_t(row)].angle.dialValue = radians;
    StoreAngle(row);
}

void NodeEditorModel::StoreAngle(int32_t row) {
    const double radians = rows[size_t(row)].angle.dialValue;
    ArgumentValues[size_t(row - 1)] = FormatNumberText(std::nearbyint(radians * 10000.0) / 10000.0);
}

void NodeEditorModel::RefreshAngleFromWidget(int32_t row) {
    AngleRowState& angle = rows[size_t(row)].angle;
    if (Loading || !angle.dial.exists) return;
    // A number put in first (a trigger argument ticked again takes its
    // default) turns the dial to it; back from a reference the dial keeps
    // its angle.
    const QString& stored = ArgumentValues[size_t(row - 1)];
    if (IsStrictNumberText(stored)) angle.dialValue = DialValueOf(stored, angle.snap);
    StoreAngle(row);
}

void NodeEditorModel::BuildBoolRow() {
    const int32_t row = loop_.Row;
    AngleRowState& options = rows[size_t(row)].angle;
    options.options = {true, true, true, ValueLeft, loop_.NextTop - 18, ValueWidth, ListHeight};
    const QStringList fields = loop_.TypeParameter.split(QLatin1Char(';'));
    if (fields.size() >= 2) {
        for (int32_t k = 0; k < 2; ++k) options.captions[k] = QString(fields[k]).replace(QLatin1Char('_'), QLatin1Char(' '));
    }
    // The option that stores "1" is the bold one; BOOLR puts it second.
    const bool reversed = loop_.TypeKeyword == QLatin1String("BOOLR");
    options.bold = reversed ? 1 : 0;
    options.tags[options.bold] = QStringLiteral("1");
    options.tags[1 - options.bold] = QStringLiteral("0");
    options.selected = OptionOf(options, loop_.ArgumentValue);
    BuildReferenceFallback({&options.options}, OptionsRowHeight);
}

void NodeEditorModel::BoolClicked(int32_t row, int32_t option) {
    if (Loading || row < 1 || row >= int32_t(rows.size()) || option < 0 || option > 1) return;
    AngleRowState& options = rows[size_t(row)].angle;
    if (!options.options.exists) return;
    options.selected = option;
    ArgumentValues[size_t(row - 1)] = options.tags[option];
}

void NodeEditorModel::RefreshBoolFromWidget(int32_t row) {
    AngleRowState& options = rows[size_t(row)].angle;
    if (!options.options.exists) return;
    // As the dial: a constant put in first selects its option.
    const QString& stored = ArgumentValues[size_t(row - 1)];
    if (stored.isEmpty() || IsStrictNumberText(stored)) options.selected = OptionOf(options, stored);
    BoolClicked(row, options.selected);
}

}  // namespace tk
