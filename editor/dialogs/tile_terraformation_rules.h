#pragma once

// What the tile-set panel's dialogs do to the selected tiles, without their
// windows: the collision shape handed to the collision-and-points dialog
// and taken back, the default roof handed to the tile picker and stored,
// the number of a tile's terraformation graphics, and the terraformation
// preview: two hidden floor sets behind the project's own and the 6 x 6
// preview map that shows the graphic under edit against a neighbour.

#include "editor/resources/module/graphic_logistics.h"
#include "editor/resources/module/tile_sheet.h"
#include "engine/model/resource_records.h"

#include <array>
#include <cstdint>

namespace tk {

// The selected tiles' pictures into LogisticsFramePictures (a tile's own
// graphic, else its cell of the set's picture) in selection order, the
// top-left tile's shape into LogisticsShape, and the dialog's values: a
// single tile with a picture of its own is framed by that picture, its
// cell at the bottom centre; every other selection by the 32 x 32 cell.
GraphicLogisticsRequest BeginTileCollisionEdit(int32_t type, int32_t index, const TileSelection& selection);
// LogisticsShape into every selected tile.
void ApplyTileCollisionEdit(int32_t type, int32_t index, const TileSelection& selection);

// The picker's values for the default roof: the floor-and-wall sets only,
// started on the anchor tile's roof when the selection shares one, else on
// no set.
void PrepareRoofPicker(int32_t type, int32_t index, const TileSelection& selection, bool sharedRoof);
// The picked set (-1 after "None", with the none id) and tile into every
// selected tile.
void StorePickedRoof(int32_t type, int32_t index, const TileSelection& selection);

// The tile's terraformation graphics resized from the old to the new upper
// bound, entries kept in order, new ones without a neighbour; true when the
// number changed.
bool ResizeTerraformationGraphics(Tile& tile, int32_t oldUpper, int32_t newUpper);

// Which preview slot each of the preview map's 6 x 6 floor cells starts
// in, rows of y: 1 the tile under edit, 2 its neighbour.
inline constexpr int32_t EditedTileSlot = 1;
inline constexpr int32_t NeighbourTileSlot = 2;
using PreviewPattern = std::array<std::array<uint8_t, 6>, 6>;
extern const PreviewPattern TerraformationPreviewPattern;

// The terraformation edit of one entry of the anchor tile, for as long as
// it lives: the two hidden sets appended to TileSets(0) (SpareFloorSet the
// first, holding the anchor tile's picture; the second the neighbour's),
// the preview map laid out, EditedTerraformation a copy of the entry and
// MapTool 0. On every exit, exceptions included, the floor list is cut back
// to its length before, the hidden sets' textures are given back, the
// preview globals are cleared and MapTool is put back. Commit stores the
// working copy over the entry.
class TerraformationEdit {
public:
    TerraformationEdit(int32_t type, int32_t index, int32_t anchor, int32_t entry);
    ~TerraformationEdit();
    TerraformationEdit(const TerraformationEdit&) = delete;
    TerraformationEdit& operator=(const TerraformationEdit&) = delete;

    void Commit();

private:
    void Restore();

    int32_t type_, index_, anchor_, entry_;
    size_t floorSets_;
    int32_t mapTool_;
    calvix::TextureHandle entryTexture_;
    bool committed_ = false;
};

// The floor sets the project holds: the hidden preview sets excluded.
int32_t ProjectFloorSetCount();

// The preview cell under a pixel of the 194 x 194 preview box; false off
// its cells (the box's left and top edge included).
bool PreviewCellAt(float x, float y, int32_t& cellX, int32_t& cellY);
// The cell's floor slot in the preview map.
void SetPreviewCell(int32_t cellX, int32_t cellY, int32_t slot);

// The picker's values for the working copy's neighbour: floor sets only, on
// its neighbour set, or the panel's set (fallback) while it has none.
void PrepareNeighbourPicker(int32_t fallback);
// The picked set (-1 after "None", with the none id) and tile into the
// working copy.
void StorePickedNeighbour();

// A texture made anew for the working copy's source picture; the one it
// replaces is given back unless it is the entry's own (keep), which the
// entry still shows until the edit is committed.
void RemakeEditedTexture(calvix::TextureHandle keep);
// The neighbour preview set shown from the working copy: its tile 0 on a
// 256 x 256 magenta sheet with a texture, or no picture and no texture
// without a neighbour of the project. Answers the neighbour tile's picture
// (null without one).
Bitmap RefreshNeighbourPreview();

}  // namespace tk
