/*
 * Edits a tile's collision shape, roof and terraformation entries by moving data between the tile
 * tables and the globals the dialogs work on. Collision and roof edits come in pairs: one function
 * fills the globals, the other writes the result to every selected tile. A terraformation edit
 * lives as long as its TerraformationEdit object, which adds two hidden floor sets behind the
 * project's own, with SpareFloorSet marking the first, and lays out a preview map that draws from
 * them. EditedTerraformation is the working copy and reaches the tile only through Commit.
 */
#include "editor/dialogs/tile_terraformation_rules.h"

#include "editor/map/map_view_state.h"
#include "editor/map/preview_scene.h"
#include "editor/map/tile_palette.h"
#include "editor/resources/module/graphic_previews.h"
#include "editor/resources/module/picture_helpers.h"
#include "engine/base/error.h"
#include "engine/model/game_map.h"
#include "engine/model/resources.h"
#include "engine/render/direct3d.h"
#include "engine/render/texture_table.h"
#include "engine/script/value_ops.h"
#include "platform/gfx/texture_loader.h"

#include <climits>
#include <cmath>

namespace tk {

namespace {

constexpr int32_t PreviewCells = PreviewTerrainCells;
constexpr int32_t ArgbFormat = 21;
// A tile's picture grown to a whole sheet with the tile in cell 0.
constexpr int32_t SheetMargin = TileSheetSide - TileSide;

// The reference points into a vector, so it must not be kept across a resize of that type's sets.
// A bad type or index raises the subscript error instead of returning.
TileSet& SetOf(int32_t type, int32_t index) {
    if (type < 0 || type >= TileSetTypeCount || index < 0 || size_t(index) >= TileSets[size_t(type)].size())
        RaiseRuntimeError(ErrorSubscriptOutOfRange);
    return TileSets[size_t(type)][size_t(index)];
}

Tile& TileOf(int32_t type, int32_t index, int32_t tile) {
    if (tile < 0 || tile >= TilesPerSet) RaiseRuntimeError(ErrorSubscriptOutOfRange);
    return SetOf(type, index).Tiles[size_t(tile)];
}

// The id of a floor set; the none id for none.
UniqueId FloorSetId(int32_t set) {
    const std::vector<TileSet>& floors = TileSets[FloorsAndWalls];
    return set >= 0 && size_t(set) < floors.size() ? floors[size_t(set)].Id : UniqueIdNone;
}

int32_t TopLeftTile(const TileSelection& s) { return s.FirstColumn + TileSheetColumns * s.FirstRow; }

// The picture's texture, as every tile picture's: its own size, one level,
// point filtering, magenta transparent.
calvix::TextureHandle PictureTexture(const Graphic& picture) {
    if (picture.tgPicture.empty()) return 0;
    return AddTexture(CreateTextureFromBytes(picture.tgPicture, 0, 0, ColorKey, ArgbFormat, gfx::ImageFilterPoint, 1,
                                             gfx::ImageFilterPoint));
}

// The tile's picture on the top left of a sheet of magenta.
Graphic SheetOfTile(FIBITMAP* tile) {
    if (tile == nullptr) return {};
    // The margin is added on the right and bottom only, so the tile stays in cell 0 and one of
    // TileSide comes out TileSheetSide wide.
    return EncodeGraphicPicture(PadBitmap(tile, 0, 0, SheetMargin, SheetMargin));
}

// Only tile 0 matters in the hidden sets, because the preview map's TileGrid is 0 in every cell.
void ClearTileZero(TileSet& set) {
    set.Tiles[0].AnimationFrames.clear();
    set.Tiles[0].TerraformationGraphics.clear();
}

// Offset 0 is the edited tile's set, 1 the neighbour's. Null when no edit is running, as
// SpareFloorSet is then -1.
TileSet* HiddenSet(int32_t offset) {
    if (SpareFloorSet < 0) return nullptr;
    const size_t at = size_t(SpareFloorSet) + size_t(offset);
    std::vector<TileSet>& floors = TileSets[FloorsAndWalls];
    return at < floors.size() ? &floors[at] : nullptr;
}

// A one-tile selection's picture, as the panel shows it: the tile's own
// graphic, else its cell of the set's picture.
Graphic SelectionGraphic(int32_t type, int32_t index, int32_t anchor) {
    const Tile& tile = TileOf(type, index, anchor);
    if (tile.Graphic.tgKind != calvix::GraphicNone) return tile.Graphic;
    return EncodeGraphicPicture(ExtractTile(type, index, uint8_t(anchor)));
}

void LayOutPreviewMap(int32_t edited, int32_t neighbour) {
    if (!Maps.Contains(PreviewMapSlot)) Maps.Resize(PreviewMapSlot);
    GameMap& map = Maps[PreviewMapSlot];
    map.UpperX = PreviewCells - 1;
    map.UpperY = PreviewCells - 1;
    map.UpperZ = 0;
    const size_t cells = size_t(PreviewCells) * size_t(PreviewCells);
    for (TileLayer& layer : map.TileLayers) {
        // Each layer gets a full grid of zeros, which also wipes what an earlier preview left;
        // only the floor layer is then filled, row by row.
        layer.SlotGrid.assign(cells, 0);
        layer.TileGrid.assign(cells, 0);
    }
    TileLayer& floor = map.TileLayers[FloorsAndWalls];
    for (int32_t y = 0; y < PreviewCells; ++y)
        for (int32_t x = 0; x < PreviewCells; ++x)
            floor.SlotGrid[size_t(x + PreviewCells * y)] = TerraformationPreviewPattern[size_t(y)][size_t(x)];
    // The pattern's values are 1 and 2, and the two slots hold the indices of the hidden sets, so
    // these must stand at the end of the floor list while the map is shown.
    floor.Slots = {edited, neighbour};
    floor.SlotIds.assign(2, UniqueIdNone);
    floor.SlotCount = 2;
}

}  // namespace

// clang-format off
const PreviewPattern TerraformationPreviewPattern{{
    {2, 2, 2, 2, 2, 2},
    {2, 1, 2, 2, 1, 2},
    {2, 2, 2, 1, 1, 1},
    {1, 1, 2, 2, 1, 2},
    {1, 1, 1, 2, 2, 2},
    {2, 2, 2, 2, 2, 2},
}};
// clang-format on

GraphicLogisticsRequest BeginTileCollisionEdit(int32_t type, int32_t index, const TileSelection& selection) {
    TileSet& set = SetOf(type, index);
    const Bitmap sheet = GraphicToBitmap(set.Picture);
    // One picture is stored per selected tile, in the order of Tiles(), so that frame numbers run
    // from 0 to Count() - 1.
    LogisticsFramePictures.clear();
    for (const int32_t n : selection.Tiles()) {
        const Tile& tile = set.Tiles[size_t(n)];
        if (tile.Graphic.tgKind != calvix::GraphicNone) {
            LogisticsFramePictures.push_back(GraphicToBitmap(tile.Graphic));
            continue;
        }
        const int32_t left = TileSide * (n % TileSheetColumns), top = TileSide * (n / TileSheetColumns);
        // Without a sheet a null bitmap is still added, which keeps the frame count in step with
        // the selection. Tile TileSheetColumns + 2 is cut from left 2 * TileSide, top TileSide.
        LogisticsFramePictures.emplace_back(
            sheet ? FreeImage_Copy(sheet.get(), left, top, left + TileSide, top + TileSide) : nullptr);
    }
    // The top left tile's shape alone seeds the edit; ApplyTileCollisionEdit later gives the
    // result to the whole selection, replacing shapes that differed.
    LogisticsShape = set.Tiles[size_t(TopLeftTile(selection))].Collision;

    GraphicLogisticsRequest request;
    request.FrameWidth = request.FrameHeight = TileSide;
    const Tile& anchor = set.Tiles[size_t(TopLeftTile(selection))];
    // A single tile with its own graphic size is edited on that whole graphic, the tile's square
    // lying at the bottom centre. A graphic 3 * TileSide wide and 2 * TileSide high puts the
    // origin at TileSide, TileSide.
    if (selection.Single() && (anchor.GraphicWidth != 0 || anchor.GraphicHeight != 0)) {
        request.FrameWidth = anchor.GraphicWidth;
        request.FrameHeight = anchor.GraphicHeight;
        request.OriginX = anchor.GraphicWidth / 2 - TileSide / 2;
        request.OriginY = anchor.GraphicHeight - TileSide;
    }
    request.Changed = false;
    request.LastFrame = selection.Count() - 1;
    request.ShowRotate = false;
    request.ShowPoints = false;
    return request;
}

// Takes LogisticsShape as the collision edit left it, so it belongs after BeginTileCollisionEdit
// with the same selection.
void ApplyTileCollisionEdit(int32_t type, int32_t index, const TileSelection& selection) {
    TileSet& set = SetOf(type, index);
    for (const int32_t n : selection.Tiles()) set.Tiles[size_t(n)].Collision = LogisticsShape;
}

void PrepareRoofPicker(int32_t type, int32_t index, const TileSelection& selection, bool sharedRoof) {
    PickedType = FloorsAndWalls;
    // Without a shared roof the picker starts with no set, and PickedTile keeps its previous
    // value.
    PickedTileSet = -1;
    if (sharedRoof) {
        const Tile& anchor = TileOf(type, index, selection.Anchor);
        PickedTileSet = anchor.RoofSet;
        PickedTile = anchor.RoofTile;
    }
    AllowOtherTypes = false;
    AllowTileSetChoice = true;
}

void StorePickedRoof(int32_t type, int32_t index, const TileSelection& selection) {
    TileSet& set = SetOf(type, index);
    // Index and id are stored together so that both name the same set; a picked set of -1 stores
    // the none id.
    const UniqueId id = FloorSetId(PickedTileSet);
    for (const int32_t n : selection.Tiles()) {
        Tile& tile = set.Tiles[size_t(n)];
        tile.RoofSet = PickedTileSet;
        tile.RoofSetId = id;
        tile.RoofTile = PickedTile;
    }
}

// The bounds are last indices, not counts: 3 gives four entries and -1 gives none. The result
// compares the two bounds passed in, not the vector's former size.
bool ResizeTerraformationGraphics(Tile& tile, int32_t oldUpper, int32_t newUpper) {
    // Entries added are default ones: no neighbour, no picture, style "Inside".
    tile.TerraformationGraphics.resize(newUpper < 0 ? 0 : size_t(newUpper) + 1);
    return newUpper != oldUpper;
}

TerraformationEdit::TerraformationEdit(int32_t type, int32_t index, int32_t anchor, int32_t entry)
    : type_(type), index_(index), anchor_(anchor), entry_(entry), floorSets_(TileSets[FloorsAndWalls].size()),
      mapTool_(MapTool) {
    // The tile and entry are checked before any global changes, since a throw here would run no
    // destructor to put them back.
    const Tile& tile = TileOf(type, index, anchor);
    if (entry < 0 || size_t(entry) >= tile.TerraformationGraphics.size()) RaiseRuntimeError(ErrorSubscriptOutOfRange);
    // The picture and the entry are copied before the floor list grows: for a floor tile the
    // resize can move the sets and leave the reference to the tile dangling.
    const Graphic picture = SelectionGraphic(type, index, anchor);
    // The working copy starts out sharing the entry's texture; remembering the handle lets Restore
    // tell it from one made during the edit.
    entryTexture_ = tile.TerraformationGraphics[size_t(entry)].Graphic.tgTexture;
    EditedTerraformation = tile.TerraformationGraphics[size_t(entry)];

    std::vector<TileSet>& floors = TileSets[FloorsAndWalls];
    floors.resize(floorSets_ + 2);
    // Set right after the resize, so that ProjectFloorSetCount goes on reporting the project's
    // sets alone.
    SpareFloorSet = int32_t(floorSets_);
    MapTool = 0;
    // A constructor that throws runs no destructor: put everything back here.
    try {
        TileSet& edited = floors[floorSets_];
        ClearTileZero(edited);
        edited.Tiles[0].TerraformationGraphics.resize(1);
        const Bitmap decoded = GraphicToBitmap(picture);
        edited.Picture = SheetOfTile(decoded.get());
        edited.Picture.tgTexture = PictureTexture(edited.Picture);
        ClearTileZero(floors[floorSets_ + 1]);
        LayOutPreviewMap(int32_t(floorSets_), int32_t(floorSets_) + 1);
    } catch (...) {
        Restore();
        throw;
    }
}

TerraformationEdit::~TerraformationEdit() { Restore(); }

// Runs from the destructor and from a constructor that failed halfway, so it copes with hidden
// sets that have no picture yet.
void TerraformationEdit::Restore() {
    std::vector<TileSet>& floors = TileSets[FloorsAndWalls];
    // Textures are dropped before the list shrinks, because their handles are lost with the sets.
    for (size_t i = floorSets_; i < floors.size(); ++i) DropTexture(floors[i].Picture.tgTexture);
    if (floors.size() > floorSets_) floors.resize(floorSets_);
    // The working copy's own texture goes unless the entry took it.
    if (!committed_ && EditedTerraformation.Graphic.tgTexture != entryTexture_)
        DropTexture(EditedTerraformation.Graphic.tgTexture);
    // Cleared only after the texture check above, which still needs the handle.
    EditedTerraformation = {};
    SpareFloorSet = -1;
    MapTool = mapTool_;
}

void TerraformationEdit::Commit() {
    // The tile is looked up again, since a reference taken before the floor list grew may no
    // longer hold.
    Tile& tile = TileOf(type_, index_, anchor_);
    // When the list was shortened past this entry, nothing is stored and committed_ stays false,
    // so Restore drops the working copy's own texture.
    if (size_t(entry_) >= tile.TerraformationGraphics.size()) return;
    TerraformationGraphic& stored = tile.TerraformationGraphics[size_t(entry_)];
    // The replaced texture goes only if the working copy uses another; an unchanged handle carries
    // over to the stored entry.
    if (stored.Graphic.tgTexture != EditedTerraformation.Graphic.tgTexture) DropTexture(stored.Graphic.tgTexture);
    stored = EditedTerraformation;
    committed_ = true;
}

int32_t ProjectFloorSetCount() {
    const int32_t sets = int32_t(TileSets[FloorsAndWalls].size());
    // With 5 project sets an edit makes the list 7 long and SpareFloorSet 5, so the count remains
    // 5. Outside an edit it is the list's size.
    return SpareFloorSet >= 0 && SpareFloorSet < sets ? SpareFloorSet : sets;
}

bool PreviewCellAt(float x, float y, int32_t& cellX, int32_t& cellY) {
    // Written as a negated test so that NaN is refused as well; 0 itself counts as outside.
    if (!(x > 0 && y > 0) || x > float(INT32_MAX) || y > float(INT32_MAX)) return false;
    // Rounded halves to even, as every conversion of a position.
    cellX = int32_t(std::nearbyint(x)) / TileSide;
    cellY = int32_t(std::nearbyint(y)) / TileSide;
    return cellX < PreviewCells && cellY < PreviewCells;
}

void SetPreviewCell(int32_t cellX, int32_t cellY, int32_t slot) {
    if (!Maps.Contains(PreviewMapSlot) || cellX < 0 || cellY < 0 || cellX >= PreviewCells || cellY >= PreviewCells)
        return;
    Bytes& grid = Maps[PreviewMapSlot].TileLayers[FloorsAndWalls].SlotGrid;
    const size_t at = size_t(cellX + PreviewCells * cellY);
    if (at < grid.size()) grid[at] = uint8_t(slot);
}

void PrepareNeighbourPicker(int32_t fallback) {
    const TerraformationGraphic& entry = EditedTerraformation;
    PickedType = FloorsAndWalls;
    // The fallback stands in only for the set; the tile offered is the entry's own in either case.
    PickedTileSet = entry.NeighbourSet >= 0 ? entry.NeighbourSet : fallback;
    PickedTile = entry.NeighbourTile;
    AllowOtherTypes = false;
    AllowTileSetChoice = true;
}

void StorePickedNeighbour() {
    TerraformationGraphic& entry = EditedTerraformation;
    entry.NeighbourSet = PickedTileSet;
    // Relinking finds the neighbour by its id: it must name the picked set.
    entry.NeighbourSetId = FloorSetId(PickedTileSet);
    entry.NeighbourTile = PickedTile;
}

void RemakeEditedTexture(calvix::TextureHandle keep) {
    Graphic& source = EditedTerraformation.Graphic;
    // The old texture is dropped unless it is the one to keep, which another holder may still use;
    // in both cases the handle is then replaced by a new one.
    if (source.tgTexture != keep) DropTexture(source.tgTexture);
    source.tgTexture = PictureTexture(source);
}

Bitmap RefreshNeighbourPreview() {
    const TerraformationGraphic& entry = EditedTerraformation;
    TileSet* neighbour = HiddenSet(1);
    // The hidden set is emptied first, so an early return below leaves the preview without the
    // previous neighbour. Its texture goes before the Picture reset, which would lose the handle.
    if (neighbour) {
        ClearTileZero(*neighbour);
        DropTexture(neighbour->Picture.tgTexture);
        neighbour->Picture = {};
    }
    // A set that is not the project's (gone, or one of the hidden ones) shows nothing.
    if (entry.NeighbourSet < 0 || entry.NeighbourSet >= ProjectFloorSetCount()) return {};
    Bitmap tile = ExtractTile(FloorsAndWalls, entry.NeighbourSet, entry.NeighbourTile);
    // Besides filling the hidden set, the function returns the tile's bitmap; outside an edit the
    // bitmap is all it produces.
    if (neighbour) {
        neighbour->Picture = SheetOfTile(tile.get());
        neighbour->Picture.tgTexture = PictureTexture(neighbour->Picture);
    }
    return tile;
}

}  // namespace tk
