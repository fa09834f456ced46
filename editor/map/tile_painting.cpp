/*
 * Lays the tile stamp over a block of cells in the edited map and answers wall and floor questions
 * about the layer being painted. PlaceTiles finds a slot for a cell, clears what stood there,
 * writes it and raises a column if it is a wall. The cells touched gather in one CellBox; after
 * the last write that box drives auto-tiling and collision, whose own changes decide which lights
 * are rebuilt. A cell is two bytes in parallel grids: a slot, 0 for empty, else one more than an
 * index into Slots, and a tile number with flip bits. Map, stamp, flips and wall height come from
 * globals.
 */
#include "editor/map/tile_painting.h"

#include "editor/map/map_file_commands.h"
#include "editor/map/map_panel_port.h"
#include "editor/map/map_view_state.h"
#include "editor/map/editor_layers.h"
#include "engine/base/globals_group.h"
#include "engine/base/long_arithmetic.h"
#include "engine/formats/map_buckets.h"
#include "engine/model/resources.h"
#include "engine/world/collision_grid.h"
#include "engine/world/lighting.h"
#include "engine/world/terraformation.h"

#include <QString>

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace tk {

// One list serves both the definitions and Reset, so a global added here gets its reset along with
// its definition.
#define TK_TILE_PAINTING_GLOBALS(X) \
    X(WallsTabShown, false)         \
    X(TilePainting)

TK_TILE_PAINTING_GLOBALS(TK_DEFINE_GLOBAL)

void TilePaintingGlobals::Reset(){TK_TILE_PAINTING_GLOBALS(TK_RESET_GLOBAL)}

int32_t PaintedTileType() {
    // The result indexes TileLayers and TileSets without another check, so a stray TileStampType
    // must be held in range here.
    return std::clamp(TileStampType, 0, int32_t(TileSetTypeCount) - 1);
}

int32_t WallsHeightValue() { return std::clamp(WallsHeight, MinWallsHeight, MaxWallsHeight); }

// An empty box starts with its low ends above its high ends, so the first cell sets both ends of
// each axis and Empty turns false.
void CellBox::Extend(int32_t x, int32_t y, int32_t z) {
    x1 = std::min(x1, x), x2 = std::max(x2, x);
    y1 = std::min(y1, y), y2 = std::max(y2, y);
    z1 = std::min(z1, z), z2 = std::max(z2, z);
}

namespace {

constexpr int32_t CellStep = 32;
constexpr int32_t TopView = 1;
constexpr int32_t FrontView = 2;
// The flip bits sit above the six bits of the tile number, so both fit in the one tile byte.
constexpr uint8_t FlipHorizontalBit = 64;
constexpr uint8_t FlipVerticalBit = 128;

GameMap& EditedMap() { return Maps[EditedMapSlot]; }
TileLayer& PaintedLayer() { return EditedMap().TileLayers[size_t(PaintedTileType())]; }

// UpperX, UpperY and UpperZ are the last valid indexes, not sizes, hence <= here and the + 1 in
// CellIndex.
bool Inside(const GameMap& map, int32_t x, int32_t y, int32_t z) {
    return x >= 0 && y >= 0 && z >= 0 && x <= map.UpperX && y <= map.UpperY && z <= map.UpperZ;
}
// X runs fastest, then Y, then Z. With UpperX 9 and UpperY 4, cell (3, 2, 1) is (1 * 5 + 2) * 10 +
// 3 = 73.
size_t CellIndex(const GameMap& map, int32_t x, int32_t y, int32_t z) {
    return (size_t(z) * size_t(map.UpperY + 1) + size_t(y)) * size_t(map.UpperX + 1) + size_t(x);
}

// The slot of a cell, 0 outside the map or its grid.
int32_t SlotAt(const GameMap& map, const TileLayer& layer, int32_t x, int32_t y, int32_t z) {
    if (!Inside(map, x, y, z)) return 0;
    const size_t i = CellIndex(map, x, y, z);
    return i < layer.SlotGrid.size() ? layer.SlotGrid[i] : 0;
}
// Unlike SlotAt this does not test the map bounds, so callers must pass a cell inside the map; a
// grid that is too short still reads as 0.
uint8_t TileAt(const GameMap& map, const TileLayer& layer, int32_t x, int32_t y, int32_t z) {
    const size_t i = CellIndex(map, x, y, z);
    return i < layer.TileGrid.size() ? layer.TileGrid[i] : 0;
}

// The type is used as an index unchecked and must come from PaintedTileType; the set index may be
// anything, with null for one that does not exist.
const TileSet* SetOf(int32_t type, int32_t set) {
    const std::vector<TileSet>& sets = TileSets[size_t(type)];
    return set >= 0 && size_t(set) < sets.size() ? &sets[size_t(set)] : nullptr;
}
const TileSet* SlotSet(const TileLayer& layer, int32_t slot) {
    return IsSlotInUse(layer, slot) ? SetOf(PaintedTileType(), layer.Slots[size_t(slot - 1)]) : nullptr;
}
bool IsWallSlot(const TileLayer& layer, int32_t slot) {
    const TileSet* set = SlotSet(layer, slot);
    return set && set->WallSet();
}
// A used slot whose set no longer exists counts as a floor, because IsWallSlot needs the set
// itself to say yes.
bool IsFloorSlot(const TileLayer& layer, int32_t slot) { return IsSlotInUse(layer, slot) && !IsWallSlot(layer, slot); }

// Writes without a bounds check: the cell must be inside the map and the grids must already be
// sized to it, as PlaceTiles arranges with SizeLayerGrids and Inside.
void SetCell(int32_t x, int32_t y, int32_t z, uint8_t slot, uint8_t tile) {
    const GameMap& map = EditedMap();
    TileLayer& layer = PaintedLayer();
    const size_t i = CellIndex(map, x, y, z);
    layer.SlotGrid[i] = slot;
    layer.TileGrid[i] = tile;
}

// The layer's grids sized to the map, so that every cell inside it can be
// written.
void SizeLayerGrids() {
    const size_t cells = size_t(MapCellCount(EditedMap()));
    TileLayer& layer = PaintedLayer();
    if (layer.SlotGrid.size() != cells) layer.SlotGrid.resize(cells, 0);
    if (layer.TileGrid.size() != cells) layer.TileGrid.resize(cells, 0);
}

// With no port the answer is -1, which equals neither view constant, so ViewWarning finds nothing
// to report.
int32_t CameraMode() { return TilePainting.cameraMode ? TilePainting.cameraMode() : -1; }

const Tile* StampTile(const TileStampCell& cell) {
    const TileSet* set = SetOf(PaintedTileType(), cell.tileSet);
    return set ? &set->Tiles[size_t(cell.tile) % TilesPerSet] : nullptr;
}

// The first warning about a stamp tile the view will not show; empty when
// none applies.
QString ViewWarning() {
    // Floors and walls are judged by the kind of set, other types by the tile's Layer. A wall with
    // a roof passes in top view because its roof can be seen from above.
    const int32_t view = CameraMode(), type = PaintedTileType();
    for (const TileStampCell& cell : TileStamp.cells) {
        const Tile* tile = StampTile(cell);
        if (!tile) continue;
        const bool wall = SetOf(type, cell.tileSet)->WallSet();
        const bool flat = tile->Layer == 0 || tile->Layer == 1, tall = tile->Layer == 2 || tile->Layer == 3;
        if (type == FloorsAndWalls) {
            if (wall && view == TopView && tile->RoofSet == -1)
                return QStringLiteral(
                    "You are trying to place a wall tile without a roof while in top view. This will not display.");
            if (!wall && view == FrontView)
                return QStringLiteral(
                    "You are trying to place a floor tile while in front view. This will not display.");
        } else {
            if (flat && view == FrontView)
                return QStringLiteral(
                    "You are trying to place a flat tile while in front view. This will not display.");
            if (tall && view == TopView)
                return QStringLiteral("You are trying to place a tall tile while in top view. This will not display.");
        }
    }
    return {};
}

bool PassViewWarnings() {
    const QString text = ViewWarning();
    // When there is a warning but no handler to show it, the result is false and painting is
    // refused.
    return text.isEmpty() || (MapPanel.warn && MapPanel.warn(text, QString()));
}

int32_t Wrapped(int32_t v, int32_t size) {
    // The remainder keeps the sign of v in C++, so -1 % 3 is -1 and becomes 2 here. The size must
    // not be 0.
    const int32_t r = v % size;
    return r < 0 ? r + size : r;
}

struct CellWrite {
    uint8_t slot = 0;
    uint8_t tile = 0;
};

// The roof of the painted wall tile: its slot (added when missing) and byte.
CellWrite RoofOf(const CellWrite& wall) {
    // The slot must hold an existing wall set, since the pointer is used untested; PlaceTiles
    // checks IsWallSlot before it builds a column. The byte may carry flip bits, so it is reduced
    // to a tile number before indexing.
    const Tile& tile = SlotSet(PaintedLayer(), wall.slot)->Tiles[wall.tile % TilesPerSet];
    return {GetMapTileSetSlot(EditedMap(), PaintedTileType(), tile.RoofSet, true), tile.RoofTile};
}

// The wall's column above the written cell, with its roof.
void BuildWallColumn(int32_t x, int32_t y, int32_t z, const CellWrite& wall, CellBox& changed) {
    const GameMap& map = EditedMap();
    // The loops below include h = top, so a slider value of 7 gives top 3 and a wall of 4 cells.
    const int32_t top = MaxWallsHeight - WallsHeightValue();
    if (IsSideView()) {
        // The roof's set takes a slot only when a roof is written.
        std::optional<CellWrite> roof;
        // Side on, a column climbs towards row 0 within one layer and is cut off at the map's
        // edge.
        for (int32_t h = 0; h <= top && y - h >= 0; ++h) {
            SetCell(x, y - h, z, wall.slot, wall.tile);
            changed.Extend(x, y - h, z);
            // The roof lies on the next layer, beside the wall cell. A wall already standing there
            // is kept, and the last layer has no room for a roof.
            if (z < map.UpperZ && !CellHasWall(x, y - h, z + 1)) {
                if (!roof) roof = RoofOf(wall);
                SetCell(x, y - h, z + 1, roof->slot, roof->tile);
                changed.Extend(x, y - h, z + 1);
            }
        }
        return;
    }
    // From above, a column climbs through the layers. The loop stops below UpperZ to keep a layer
    // for the roof: with UpperZ 5, z 3 and top 10 the wall fills layers 3 and 4 and the roof goes
    // on 5.
    int32_t h = 0;
    for (; h <= top && z + h < map.UpperZ; ++h) {
        SetCell(x, y, z + h, wall.slot, wall.tile);
        changed.Extend(x, y, z + h);
    }
    const CellWrite roof = RoofOf(wall);
    SetCell(x, y, z + h, roof.slot, roof.tile);
    changed.Extend(x, y, z + h);
}

void EmptyCell(int32_t x, int32_t y, int32_t z, CellBox& changed) {
    SetCell(x, y, z, 0, 0);
    changed.Extend(x, y, z);
}

// The replace rules: whether the new tile goes into a target holding a
// wall or a floor, emptying what it replaces.
bool ClearForWrite(int32_t x, int32_t y, int32_t z, bool newInUse, CellBox& changed) {
    // A false result tells PlaceTiles not to write the cell, either because what stands there is
    // protected or because it has already received its final content.
    const GameMap& map = EditedMap();
    if (CellHasWall(x, y, z)) {
        // Erasing outside the Walls tab leaves walls alone; line for line, the floor case below
        // does the reverse.
        if (!newInUse && !WallsTabShown) return false;
        const int32_t layer = GetEditorLayer();
        if (IsSideView()) {
            // In side view the editor layer is a row, so the old wall is emptied from that row up
            // to row 0, together with whatever on the next layer is not itself a wall.
            for (int32_t r = std::min(layer, map.UpperY); r >= 0; --r) {
                EmptyCell(x, r, z, changed);
                if (z < map.UpperZ && !CellHasWall(x, r, z + 1)) EmptyCell(x, r, z + 1, changed);
            }
            return true;
        }
        // The whole stack from the editor layer to the top goes, since the old wall may be taller
        // than the new one.
        for (int32_t l = std::max(layer, 0); l <= map.UpperZ; ++l) {
            // Erasing a wall would leave a hole in the ground, so the cell on the editor layer
            // takes its neighbours' floor instead.
            if (!newInUse && l == layer) {
                FillFromNeighbours(x, y, l);
                changed.Extend(x, y, l);
            } else {
                EmptyCell(x, y, l, changed);
            }
        }
        // On erase this is false, because the caller's empty write would wipe out the floor just
        // filled in.
        return newInUse;
    }
    if (CellHasFloor(x, y, z)) {
        if (!newInUse && WallsTabShown) return false;
        EmptyCell(x, y, z, changed);
    }
    return true;
}

// Auto-tiling and collision of the changed box widened by a cell; the box
// of the cells whose collision byte changed.
CellBox RefreshAround(const CellBox& changed) {
    GameMap& map = EditedMap();
    CellBox collisionChanged;
    if (changed.Empty()) return collisionChanged;
    const int32_t k = GridSubCells();
    const bool floors = PaintedTileType() == FloorsAndWalls;
    const GridExtents e = CollisionExtents(map);
    // The extra cell on each side lets neighbours adapt to the new tiles; the clamps keep the
    // widened box inside the map.
    for (int32_t z = std::max(changed.z1 - 1, 0); z <= std::min(changed.z2 + 1, map.UpperZ); ++z)
        for (int32_t y = std::max(changed.y1 - 1, 0); y <= std::min(changed.y2 + 1, map.UpperY); ++y)
            for (int32_t x = std::max(changed.x1 - 1, 0); x <= std::min(changed.x2 + 1, map.UpperX); ++x) {
                if (floors) TerraformCell(EditedMapSlot, x, y, z);
                // The collision grid has k columns and k rows per cell but one level per layer,
                // and the cell's first sub-cell stands for it. With k 2 and 20 columns, cell (3,
                // 1, 0) is at 2 * 20 + 6 = 46.
                const size_t at = (size_t(z) * size_t(e.Rows) + size_t(y * k)) * size_t(e.Columns) + size_t(x * k);
                const bool sized = map.CollisionGrid.size() == e.Bytes();
                // A grid of the wrong size cannot be compared, so -1, which no byte equals, makes
                // the cell count as changed.
                const int32_t before = sized ? map.CollisionGrid[at] : -1;
                RefreshTileCollision(map, x, y, z, -1);
                if (map.CollisionGrid[at] != before) collisionChanged.Extend(x, y, z);
            }
    return collisionChanged;
}

// Every light listed in the buckets of the box and below its top is
// rebuilt, once each however many buckets list it.
void Relight(const CellBox& box) {
    GameMap& map = EditedMap();
    // The top is the upper face of the highest changed layer: for z2 = 1 it is 64, and a light at
    // Z 64 or more is skipped.
    const float top = float((box.z2 + 1) * CellStep);
    std::vector<char> rebuilt(map.Lights.size(), 0);
    std::vector<int32_t> lights;
    const auto bucket = [](int32_t cell) { return cell * CellStep / BucketUnits; };
    for (int32_t bz = bucket(box.z1); bz <= bucket(box.z2); ++bz)
        for (int32_t by = bucket(box.y1); by <= bucket(box.y2); ++by)
            for (int32_t bx = bucket(box.x1); bx <= bucket(box.x2); ++bx) {
                const MapBucket* b = BucketAt(map, bx, by, bz);
                if (!b) continue;
                const BucketIndexList& list = b->Lights;
                // Count is the index of the last entry, so the loop includes it; the second test
                // guards against a list shorter than Count says.
                for (int32_t i = 0; i <= list.Count && size_t(i) < list.Entries.size(); ++i) {
                    const int32_t light = list.Entries[size_t(i)];
                    if (light < 0 || size_t(light) >= map.Lights.size() || rebuilt[size_t(light)]) continue;
                    if (map.Lights[size_t(light)].Z >= top) continue;
                    rebuilt[size_t(light)] = 1;
                    lights.push_back(light);
                }
            }
    // Building waits until the bucket lists have been walked, so they are not being read while
    // lighting is rebuilt.
    for (int32_t light : lights) BuildLighting(EditedMapSlot, light, true);
}

}  // namespace

// Slots are numbered from 1 and a negative entry is a free one, so slot 0 and freed slots are both
// not in use.
bool IsSlotInUse(const TileLayer& layer, int32_t slot) {
    return slot > 0 && size_t(slot) <= layer.Slots.size() && layer.Slots[size_t(slot - 1)] >= 0;
}

bool CellHasWall(int32_t x, int32_t y, int32_t z) {
    const TileLayer& layer = PaintedLayer();
    return IsWallSlot(layer, SlotAt(EditedMap(), layer, x, y, z));
}

bool CellHasFloor(int32_t x, int32_t y, int32_t z) {
    const TileLayer& layer = PaintedLayer();
    return IsFloorSlot(layer, SlotAt(EditedMap(), layer, x, y, z));
}

int32_t FloorKeyAt(int32_t x, int32_t y, int32_t z) {
    const GameMap& map = EditedMap();
    if (!Inside(map, x, y, z) || !CellHasFloor(x, y, z)) return 0;
    const TileLayer& layer = PaintedLayer();
    // A used slot is at least 1, so a floor's key is never 0 and 0 can mean no floor. Slot 3 with
    // tile 5 gives 773.
    return SlotAt(map, layer, x, y, z) * 256 + TileAt(map, layer, x, y, z);
}

void FillFromNeighbours(int32_t x, int32_t y, int32_t z) {
    const GameMap& map = EditedMap();
    if (!Inside(map, x, y, z)) return;
    // West, north, south, east. The order does not settle ties between floors; those go to the
    // south cell below.
    const std::array<std::array<int32_t, 2>, 4> around{{{x - 1, y}, {x, y - 1}, {x, y + 1}, {x + 1, y}}};
    std::array<int32_t, 4> keys{};
    for (size_t n = 0; n < 4; ++n) keys[n] = FloorKeyAt(around[n][0], around[n][1], z);
    int32_t bestCount = -1, bestKey = 0;
    bool tie = false;
    for (size_t n = 0; n < 4; ++n) {
        const int32_t count = int32_t(std::count(keys.begin(), keys.end(), keys[n]));
        // A floor beats emptiness at equal counts: keys 0, 0, A, A choose A. Emptiness still wins
        // with more votes, so A, B, 0, 0 empties the cell, and the new leader also clears the
        // earlier tie between A and B.
        if (count > bestCount || (count == bestCount && keys[n] != bestKey && bestKey == 0)) {
            bestCount = count, bestKey = keys[n], tie = false;
        } else if (count == bestCount && keys[n] != bestKey && keys[n] != 0) {
            tie = true;
        }
    }
    if (tie) {
        const TileLayer& layer = PaintedLayer();
        // The south cell is copied as it stands, so an empty one empties this cell even when the
        // other sides have floors.
        const bool south = y + 1 <= map.UpperY;
        SetCell(x, y, z, uint8_t(south ? SlotAt(map, layer, x, y + 1, z) : 0),
                south ? TileAt(map, layer, x, y + 1, z) : 0);
        return;
    }
    // Undoes the packing of FloorKeyAt: 773 gives slot 3 and tile 5, and key 0 gives an empty
    // cell.
    SetCell(x, y, z, uint8_t(bestKey >> 8), uint8_t(bestKey & 0xFF));
}

bool PlaceTiles(const gfx::Vector3& position, int32_t offsetX, int32_t offsetY, int32_t offsetZ, int32_t trimX,
                int32_t trimY, int32_t trimZ, bool erase) {
    if (!Maps.Contains(EditedMapSlot)) return false;
    // Asked before the map is marked dirty or touched, so that cancelling leaves no trace. Erasing
    // places no tile and needs no warning.
    if (!erase && !PassViewWarnings()) return false;
    SetDirty(true);
    const int32_t w = TileStamp.sizeX, h = TileStamp.sizeY, d = TileStamp.sizeZ;
    // Wrapped divides by these sizes and the cells are indexed from them, so a stamp that does not
    // match its sizes paints nothing but still reports true.
    if (w <= 0 || h <= 0 || d <= 0 || TileStamp.cells.size() < size_t(w) * size_t(h) * size_t(d)) return true;
    GameMap& map = EditedMap();
    SizeLayerGrids();
    CellBox changed;
    const uint8_t flips = uint8_t((TilesFlip[0] ? FlipHorizontalBit : 0) | (TilesFlip[1] ? FlipVerticalBit : 0));
    // Units become cells by whole division: a position of 100 falls in cell 3.
    const int32_t baseX = ClampedRoundedLong(position.x) / CellStep, baseY = ClampedRoundedLong(position.y) / CellStep,
                  baseZ = ClampedRoundedLong(position.z) / CellStep;
    bool slotRefused = false;
    for (int32_t i = 0; i <= w - 1 - trimX; ++i)
        for (int32_t j = 0; j <= h - 1 - trimY; ++j)
            for (int32_t k = 0; k <= d - 1 - trimZ; ++k) {
                const int32_t x = baseX + i, y = baseY + j, z = baseZ + k;
                if (!Inside(map, x, y, z)) continue;
                // The stamp is stored X first, then Y, then Z. Wrapping lets a pattern continue
                // across a stroke: with width 3 and offset 2, columns 0 and 1 of the block take
                // stamp columns 2 and 0.
                const size_t s =
                    size_t(Wrapped(i + offsetX, w)) +
                    size_t(w) * (size_t(Wrapped(j + offsetY, h)) + size_t(h) * size_t(Wrapped(k + offsetZ, d)));
                const TileStampCell& cell = TileStamp.cells[s];
                CellWrite write;
                // With erase, or a stamp cell that has no set, the write keeps its zeros and
                // empties the target.
                if (!erase && cell.tileSet >= 0) {
                    // The slot is obtained before anything is cleared, so a refusal cannot leave a
                    // hole.
                    write.slot = GetMapTileSetSlot(map, PaintedTileType(), cell.tileSet, true);
                    // No slot is left for the set: the cell stays as it was.
                    if (write.slot == 0) {
                        slotRefused = true;
                        continue;
                    }
                    // Tile 5 with both flips is stored as 128 + 64 + 5 = 197.
                    write.tile = uint8_t(flips | (cell.tile & 63));
                }
                if (!ClearForWrite(x, y, z, IsSlotInUse(PaintedLayer(), write.slot), changed)) continue;
                SetCell(x, y, z, write.slot, write.tile);
                changed.Extend(x, y, z);
                if (IsWallSlot(PaintedLayer(), write.slot)) BuildWallColumn(x, y, z, write, changed);
            }
    // Reported once after the loops, however many cells were refused.
    if (slotRefused && MapPanel.setLocationText) MapPanel.setLocationText(QString::fromLatin1(SlotLimitText));
    // Runs after the last write, so auto-tiling sees the finished block and not a half-painted
    // one.
    const CellBox collisionChanged = RefreshAround(changed);
    if (IsToggleOn(DisplayToggle::Light) && !collisionChanged.Empty()) Relight(collisionChanged);
    return true;
}

}  // namespace tk
