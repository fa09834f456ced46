#pragma once

// The tile-set panel's commands on the selected tiles of TileSets(type)
// (index) that open a dialog over the owner: the collision shape through
// the collision-and-points dialog, the default roof through the tile
// picker, the number of terraformation graphics, and one terraformation
// graphic through its dialog. Each answers true when it changed the tiles;
// the panel then marks itself dirty and shows the selection again.

#include "editor/resources/module/tile_sheet.h"

#include <cstdint>

class QWidget;

namespace tk {

class EditorMedia;
class ResourceActionWindows;

// "Edit Collision": false without a registered collision-and-points dialog.
bool EditTileCollision(QWidget* owner, int32_t type, int32_t index, const TileSelection& selection);
// The default roof; sharedRoof: the selected tiles share one (the button
// shows it), which the picker starts on.
bool ChooseDefaultRoof(QWidget* owner, int32_t type, int32_t index, const TileSelection& selection,
                       bool sharedRoof);
// "Change Amount" of the anchor tile's terraformation graphics.
bool ChangeTerraformationAmount(QWidget* owner, int32_t type, int32_t index, const TileSelection& selection);
// Terraformation graphic entry of the anchor tile, edited in its dialog
// with the live preview on the device; the dialog's source picture is
// changed through the windows' graphic actions. A failure is reported
// through the windows; the tiles are then left as they were.
bool EditTerraformationGraphic(QWidget* owner, ResourceActionWindows& windows, EditorMedia* media, int32_t type,
                               int32_t index, const TileSelection& selection, int32_t entry);

}  // namespace tk
