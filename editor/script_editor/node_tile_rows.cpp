// The tile rows of the node editor: a tile's picture button or its number.
// A row's tile set is the one chosen in the row above, in the layer of the
// tile-set type row.

#include "editor/script_editor/node_editor_model.h"

#include "editor/resources/module/graphic_previews.h"
#include "editor/resources/module/picture_helpers.h"
#include "editor/script/script_text_helpers.h"
#include "engine/base/conversions.h"
#include "engine/base/error.h"
#include "engine/language/expression_compiler.h"
#include "engine/language/keyword_parsers.h"
#include "engine/script/data_resolvers.h"

#include <algorithm>
#include <cmath>

namespace tk {

namespace {

using namespace node_layout;

constexpr int32_t TileSide = 37;
// The picture form is this much taller than the text form.
constexpr int32_t PictureExtraHeight = 18;
constexpr int32_t PictureRowHeight = 24;
constexpr int32_t TextRowHeight = 6;

const QString NoTileSetChosen = QStringLiteral("You must select a tile-set first.");
const QString EmptyTileSetName = QStringLiteral("You must pick a tile-set if you want to select a specific tile.");

// A tile number of a value text: its leading number rounded (halves to
// even) and held to a byte; 0 for a text without one.
uint8_t TileOf(const QString& text) {
    const double number = std::nearbyint(ToNumber(ParseNumber(text)));
    if (!(number == number)) return 0;
    return uint8_t(std::clamp(number, 0.0, 255.0));
}

// The selected entry's tag without its quotes.
QString Unquoted(const QString& tag) { return tag.size() < 2 ? QString() : tag.mid(1, tag.size() - 2); }

}  // namespace

void NodeEditorModel::BuildTileRow() {
    const int32_t row = loop_.Row;
    NodeRow& r = rows[size_t(row)];
    const QString& value = loop_.ArgumentValue;
    r.tile.button = {true, true, true, ValueLeft, loop_.NextTop - 18, TileSide, TileSide};
    TileRows.push_back(row);
    const bool constant = IsConstantValue(value);
    if (constant) RefreshTileRow(row, TileOf(value), true);
    const bool picture = constant && r.tile.usable;
    BuildReferenceFallback(r.tile.ReferenceWidgets(), picture ? PictureRowHeight : TextRowHeight);
    if (!constant || picture) return;
    // A constant without a usable tile set shows as text, a number on the
    // window's background.
    r.tile.button.visible = false;
    r.text.visible = true;
    r.textValue = value;
    r.textMode = TextBoxMode::Literal;
}

QString NodeEditorModel::FindRowTileSet(int32_t row, int32_t& layer, int32_t& tileSet) const {
    const auto selected = [this](int32_t listRow) -> const ValueListEntry* {
        if (listRow < 1 || listRow >= int32_t(rows.size()) || !rows[size_t(listRow)].enumList.exists) return nullptr;
        return rows[size_t(listRow)].enums.SelectedEntry();
    };
    layer = 0;
    tileSet = -1;
    // A tile-set type row that names no layer leaves no tile set to find.
    const ValueListEntry* type = selected(TileSetTypeRow);
    if (type == nullptr) return NoTileSetChosen;
    try {
        layer = ParseTileSetLayer(Unquoted(type->tag), true);
        const ValueListEntry* set = selected(row - 1);
        if (set == nullptr) return NoTileSetChosen;
        tileSet = FindTileSetIndex(Unquoted(set->tag), layer, true, true);
    } catch (const Error& error) {
        tileSet = -1;
        return error.text;
    }
    return {};
}

void NodeEditorModel::RefreshTileRow(int32_t row, int32_t tile, bool keepLayout) {
    if (row < 1 || row >= int32_t(rows.size())) return;
    NodeRow& r = rows[size_t(row)];
    TileRowState& t = r.tile;
    if (!t.button.exists) return;
    int32_t layer = 0, tileSet = -1;
    t.usable = FindRowTileSet(row, layer, tileSet).isEmpty() && tileSet >= 0;
    const uint8_t shown = uint8_t(std::clamp(tile, 0, 255));
    t.picture = t.usable ? BitmapToImage(ExtractTile(layer, tileSet, shown).get()) : QImage();
    if (keepLayout) return;
    // A box showing a reference keeps it; the forms swap only between a
    // usable button and a number.
    if (r.text.visible == t.usable && (!r.text.visible || IsNumericText(r.textValue))) {
        r.text.visible = !t.usable;
        t.button.visible = t.usable;
        ShiftRowsBelow(!t.usable, row, PictureExtraHeight);
        // The number box shows the row's tile, not what it held before.
        if (r.text.visible) {
            r.textMode = TextBoxMode::Literal;
            r.textValue = QString::number(shown);
        }
    }
    // The box takes the tile as a typed number would be: a constant.
    if (t.usable) {
        r.textValue = QString::number(shown);
        r.textMode = TextBoxMode::Literal;
    }
}

void NodeEditorModel::RefreshTileFromWidget(int32_t row) {
    if (row < 1 || row >= int32_t(rows.size())) return;
    NodeRow& r = rows[size_t(row)];
    // Back from a reference the row holds tile 0: its button when the tile
    // set is usable, else the number in a constant box. The box's reference
    // must not linger beside a hidden button or stand for the value.
    ArgumentValues[size_t(row - 1)] = QStringLiteral("0");
    r.textValue = QStringLiteral("0");
    r.textMode = TextBoxMode::Literal;
    RefreshTileRow(row, 0, false);
}

NodeEditorModel::TilePick NodeEditorModel::TileClicked(int32_t row) {
    TilePick answer;
    if (Loading || row < 1 || row >= int32_t(rows.size()) || !rows[size_t(row)].tile.button.exists) return answer;
    answer.refusal = FindRowTileSet(row, answer.layer, answer.tileSet);
    if (!answer.refusal.isEmpty()) return answer;
    if (answer.tileSet < 0) {
        answer.refusal = EmptyTileSetName;
        return answer;
    }
    answer.pick = true;
    answer.tile = TileOf(ArgumentValues[size_t(row - 1)]);
    return answer;
}

void NodeEditorModel::TilePicked(int32_t row, int32_t tile) {
    if (Loading || row < 1 || row >= int32_t(rows.size()) || !rows[size_t(row)].tile.button.exists) return;
    const int32_t picked = std::clamp(tile, 0, 255);
    ArgumentValues[size_t(row - 1)] = QString::number(picked);
    RefreshTileRow(row, picked, false);
}

}  // namespace tk
