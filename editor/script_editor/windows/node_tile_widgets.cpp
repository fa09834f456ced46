// The node dialog's widgets of the tile rows' picture buttons: the tile
// shown on the button, and its click through the tile picker.

#include "editor/script_editor/windows/node_row_widgets.h"

#include "editor/map/tile_palette.h"
#include "editor/map/windows/frm_tile_picker.h"
#include "editor/script_editor/windows/frm_script_node.h"
#include "editor/shell/window_utilities.h"

#include <QIcon>
#include <QPixmap>
#include <QPushButton>

namespace tk {

namespace {

constexpr int TileSide = 32;

void TileClicked(frmScriptNode& dialog, int32_t row) {
    NodeEditorModel& model = dialog.Model();
    const NodeEditorModel::TilePick pick = model.TileClicked(row);
    if (!pick.refusal.isEmpty()) {
        ShowMessageBox(&dialog, QMessageBox::Information, QStringLiteral("Error"), pick.refusal);
    } else if (pick.pick) {
        // The picker offers this layer's tiles only, of this set only.
        PickedType = pick.layer;
        PickedTileSet = pick.tileSet;
        PickedTile = pick.tile;
        AllowOtherTypes = false;
        AllowTileSetChoice = false;
        if (PickTile(&dialog)) model.TilePicked(row, PickedTile);
    }
    dialog.ShowState();
}

}  // namespace

void BuildTileWidgets(const RowWidgetPlace& place, const NodeRow& state, TileWidgets& widgets) {
    if (!state.tile.button.exists) return;
    auto* button = RowControl(new QPushButton(place.content), "cmdTILE", size_t(place.row));
    button->setAutoDefault(false);
    button->setIconSize(QSize(TileSide, TileSide));
    frmScriptNode* dialog = &place.dialog;
    const int32_t row = place.row;
    QObject::connect(button, &QPushButton::clicked, button, [dialog, row] { TileClicked(*dialog, row); });
    widgets.button = button;
}

void ShowTileWidgets(NodeRow& state, TileWidgets& widgets) {
    if (widgets.button == nullptr) return;
    auto* button = static_cast<QPushButton*>(widgets.button);
    const QImage& picture = state.tile.picture;
    if (picture.cacheKey() != widgets.shownPicture || button->icon().isNull() != picture.isNull()) {
        widgets.shownPicture = picture.cacheKey();
        // The tile shows in every state of the button, disabled included.
        QIcon icon;
        if (!picture.isNull()) {
            const QPixmap pixmap = QPixmap::fromImage(picture);
            icon.addPixmap(pixmap, QIcon::Normal);
            icon.addPixmap(pixmap, QIcon::Disabled);
        }
        button->setIcon(icon);
    }
    PlaceRowWidget(button, state.tile.button);
    button->setEnabled(state.tile.button.enabled && state.tile.usable);
}

}  // namespace tk
