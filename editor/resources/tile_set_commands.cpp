/*
 * Runs the tile-set panel's dialogs for the selected tiles: collision, default roof, and the
 * number and content of terraformation graphics. Each command first checks that the set and
 * selection exist, then asks the user, and writes to the tiles only afterwards. A false result
 * means that the command was refused, cancelled or changed nothing. The calls before and after a
 * dialog take the same type, index and selection, so these must not change while it is open.
 */
#include "editor/resources/tile_set_commands.h"

#include "editor/dialogs/tile_terraformation_rules.h"
#include "editor/dialogs/windows/frm_tile_set_terraformation.h"
#include "editor/map/map_panel_state.h"
#include "editor/map/windows/frm_tile_picker.h"
#include "editor/resources/module/resource_action_windows.h"
#include "editor/resources/sprite_dialogs.h"
#include "editor/shell/count_question.h"
#include "engine/base/error.h"
#include "engine/model/resources.h"

namespace tk {

namespace {

constexpr int32_t MostTerraformationGraphics = 32;

// The commands index TileSets and Tiles without further tests, so all bounds are checked here.
// First and last are both inclusive: equal values select one column or row. The sheet is square,
// so TileSheetColumns limits rows too.
bool Shown(int32_t type, int32_t index, const TileSelection& selection) {
    return type >= 0 && type < TileSetTypeCount && index >= 0 && size_t(index) < TileSets[size_t(type)].size() &&
           selection.FirstColumn >= 0 && selection.FirstRow >= 0 && selection.FirstColumn <= selection.LastColumn &&
           selection.FirstRow <= selection.LastRow && selection.LastColumn < TileSheetColumns &&
           selection.LastRow < TileSheetColumns && selection.Anchor >= 0 && selection.Anchor < TilesPerSet;
}

}  // namespace

bool EditTileCollision(QWidget* owner, int32_t type, int32_t index, const TileSelection& selection) {
    const GraphicLogisticsOpener* open = SpriteDialogs::GraphicLogistics();
    if (open == nullptr || !Shown(type, index, selection)) return false;
    GraphicLogisticsRequest request = BeginTileCollisionEdit(type, index, selection);
    // Tiles hand over no points, so there are none to show again.
    (*open)(owner, request, [] {});
    // Read straight after the call, so the opener must not return before its dialog is closed.
    if (!request.Changed) return false;
    ApplyTileCollisionEdit(type, index, selection);
    return true;
}

bool ChooseDefaultRoof(QWidget* owner, int32_t type, int32_t index, const TileSelection& selection,
                       bool sharedRoof) {
    if (!Shown(type, index, selection)) return false;
    // Has to come before PickTile, which gets only the owner and none of the selection.
    PrepareRoofPicker(type, index, selection, sharedRoof);
    if (!PickTile(owner)) return false;
    StorePickedRoof(type, index, selection);
    return true;
}

bool ChangeTerraformationAmount(QWidget* owner, int32_t type, int32_t index, const TileSelection& selection) {
    if (!Shown(type, index, selection)) return false;
    // A reference into the set, held while the question is open, so the set's tiles must stay in
    // place until the resize.
    Tile& tile = TileSets[size_t(type)][size_t(index)].Tiles[size_t(selection.Anchor)];
    // The last index, not the count: 3 graphics give 2, none gives -1.
    int32_t upper = int32_t(tile.TerraformationGraphics.size()) - 1;
    const int32_t old = AskNewCount(upper, QStringLiteral("terraformation graphics"), 0, MostTerraformationGraphics,
                                    owner);
    return ResizeTerraformationGraphics(tile, old, upper);
}

bool EditTerraformationGraphic(QWidget* owner, ResourceActionWindows& windows, EditorMedia* media, int32_t type,
                               int32_t index, const TileSelection& selection, int32_t entry) {
    if (!Shown(type, index, selection)) return false;
    try {
        TerraformationEdit edit(type, index, selection.Anchor, entry);
        // A flag shared between dialogs; cleared so that an earlier acceptance does not count for
        // this one.
        DialogAccepted = false;
        {
            // The inner block destroys the form before the edit is committed.
            frmTileSetTerraformation form(windows, media, index, owner);
            form.exec();
        }
        if (!DialogAccepted) return false;
        // The edit outlives the form and is committed only on acceptance. An error raised here is
        // shown by the same handler as one from opening the edit.
        edit.Commit();
        return true;
    } catch (const Error& error) {
        windows.ShowMessage(MessageIcon::Error, QStringLiteral("Error"), error.text);
        return false;
    }
}

}  // namespace tk
