#include "editor/resources/tile_set_commands.h"

namespace tk {

bool EditTileCollision(QWidget*, int32_t, int32_t, const TileSelection&) { return false; }

bool ChooseDefaultRoof(QWidget*, int32_t, int32_t, const TileSelection&, bool) { return false; }

bool ChangeTerraformationAmount(QWidget*, int32_t, int32_t, const TileSelection&) { return false; }

bool EditTerraformationGraphic(QWidget*, EditorMedia*, int32_t, int32_t, const TileSelection&, int32_t) {
    return false;
}

}  // namespace tk
