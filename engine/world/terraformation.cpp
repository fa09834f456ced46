/*
 * Lays the transition pieces between unlike floor or wall tiles and works out the ground heights
 * under liquid. For a cell, the eight neighbours are reduced to flags, a rule turns the flags into
 * upper bits for each of four corners, and a piece number fills the low bits. TerraformMap does
 * this for a whole map and then builds the heights, which read the finished corner bytes.
 * TerraformCell and TerraformAround rewrite corner bytes only and leave the height grid as it was.
 */
#include "engine/world/terraformation.h"

#include "engine/model/resource_records.h"
#include "engine/model/resources.h"

#include <algorithm>
#include <array>
#include <vector>

namespace tk {

namespace {

// Directions from west clockwise (y grows to the south).
constexpr std::array<int32_t, 8> StepX = {-1, -1, 0, 1, 1, 1, 0, -1};
// Even directions are sides and odd ones diagonals: 0 west, 1 northwest, 2 north, up to 7
// southwest. The rules below rely on this, since the two sides next to diagonal i are i - 1 and i
// + 1 modulo 8.
constexpr std::array<int32_t, 8> StepY = {0, -1, -1, -1, 0, 1, 1, 1};

// Pieces above this one cannot be named in the four bits of a piece byte.
constexpr size_t PieceLimit = 15;

// The upper bounds are inclusive and x runs fastest, then y, then z. With UpperX 9 and UpperY 4,
// cell (2, 3, 1) is (1 * 5 + 3) * 10 + 2 = 82. The result is -1 off the map.
int64_t CellOffset(const GameMap& map, int32_t x, int32_t y, int32_t z) {
    if (x < 0 || y < 0 || z < 0 || x > map.UpperX || y > map.UpperY || z > map.UpperZ) return -1;
    return (int64_t(z) * (int64_t(map.UpperY) + 1) + y) * (int64_t(map.UpperX) + 1) + x;
}

// An offset of -1 or one past a short grid reads as 0, which as a slot byte means no tile.
uint8_t ByteAt(const Bytes& grid, int64_t offset) {
    return offset >= 0 && size_t(offset) < grid.size() ? grid[size_t(offset)] : 0;
}

// The tile-set index a slot byte names, -1 when none.
int32_t SetOfSlot(const TileLayer& layer, uint8_t slot) {
    // Slot bytes count from 1, so byte 1 names Slots[0].
    if (slot == 0 || size_t(slot) > layer.Slots.size()) return -1;
    const int32_t set = layer.Slots[size_t(slot) - 1];
    return set >= 0 && size_t(set) < TileSets[FloorsAndWalls].size() ? set : -1;
}

// The tile of the cell, or null when the cell shows none.
const Tile* TileOfCell(const GameMap& map, int64_t offset, const TileSet** setOut = nullptr) {
    const TileLayer& layer = map.TileLayers[FloorsAndWalls];
    const int32_t set = SetOfSlot(layer, ByteAt(layer.SlotGrid, offset));
    if (set < 0) return nullptr;
    const TileSet& tileSet = TileSets[FloorsAndWalls][size_t(set)];
    if (setOut != nullptr) *setOut = &tileSet;
    return &tileSet.Tiles[ByteAt(layer.TileGrid, offset) & 63];
}

// At most one of the flags is set. A neighbour off the map keeps set and tile at -1 even when it
// counts as different, so only a generic piece can be chosen for it.
struct Neighbour {
    bool differs = false, outside = false;
    int32_t set = -1;
    int32_t tile = -1;
};

using Pieces = std::vector<TerraformationGraphic>;

size_t PieceCount(const Pieces& pieces) { return std::min(pieces.size(), PieceLimit); }

// Decides whether a different neighbour matters at all: a style 2 or generic piece accepts any,
// the others only their exact set and tile.
bool HasPieceFor(const Pieces& pieces, int32_t set, int32_t tile) {
    for (size_t i = 0; i < PieceCount(pieces); ++i) {
        const TerraformationGraphic& piece = pieces[i];
        if (piece.Style == 2 || piece.NeighbourSet == -1) return true;
        if (set >= 0 && piece.NeighbourSet == set && piece.NeighbourTile == tile) return true;
    }
    return false;
}

std::array<Neighbour, 8> ReadNeighbours(const GameMap& map, int32_t x, int32_t y, int32_t z, bool wallSet,
                                        uint8_t slot, int32_t tile, const Tile& own) {
    const TileLayer& layer = map.TileLayers[FloorsAndWalls];
    std::array<Neighbour, 8> around;
    for (int d = 0; d < 8; ++d) {
        Neighbour& n = around[size_t(d)];
        const int32_t nx = x + StepX[size_t(d)];
        const int32_t ny = wallSet ? y : y + StepY[size_t(d)];
        // A wall set stands upright, so its neighbours lie in the x-z plane and the northern step
        // of -1 becomes one level up.
        const int32_t nz = wallSet ? z - StepY[size_t(d)] : z;
        const int64_t offset = CellOffset(map, nx, ny, nz);
        // Bit 1 of EdgeCountsAsOther makes the map edge a transition; otherwise the edge is only
        // noted as outside, which EdgeBits uses.
        if (offset < 0) {
            (own.EdgeCountsAsOther & 1 ? n.differs : n.outside) = true;
            continue;
        }
        const uint8_t otherSlot = ByteAt(layer.SlotGrid, offset);
        const int32_t otherTile = ByteAt(layer.TileGrid, offset) & 63;
        if (otherSlot == slot && otherTile == tile) continue;
        n.differs = true;
        n.set = SetOfSlot(layer, otherSlot);
        n.tile = otherTile;
        // A different tile that no piece of this tile covers is treated like the same tile, so it
        // raises no flag.
        if (!HasPieceFor(own.TerraformationGraphics, n.set, n.tile)) n = Neighbour{};
    }
    return around;
}

// Kind goes into bits 4 and 5 of the corner byte and variant into bits 6 and 7. Direction is where
// ChoosePiece starts looking for the neighbour.
struct Rule {
    int kind, variant, direction;
};

// The kind, variant and piece direction of a corner of style 0 or 1;
// corner c is reached through its diagonal direction i.
Rule LaidRule(const std::array<bool, 8>& D, int c, int i) {
    const bool side0 = D[0], side2 = D[2], side4 = D[4], side6 = D[6];
    const bool anySide = side0 || side2 || side4 || side6;
    if (side0 && side2 && side4 && side6) return {0, 0, i};
    // A lone diagonal gives one rule to all four corners, not just to the one it touches.
    if (!anySide && int(D[1]) + D[3] + D[5] + D[7] == 1) {
        if (D[1]) return {3, 0, 1};
        if (D[3]) return {3, 1, 3};
        if (D[7]) return {3, 2, 7};
        return {3, 3, 5};
    }
    // These six cases also ignore the corner and give the whole cell one rule. Diagonals beside a
    // marked side are not asked about, and those away from it must be clear. Sides 0 and 2 alone
    // give {0, 1, 1} for every corner.
    if (side0 && side2 && !side4 && !D[5] && !side6) return {0, 1, 1};
    if (side2 && side4 && !side0 && !side6 && !D[7]) return {2, 1, 3};
    if (side0 && side6 && !side2 && !D[3] && !side4) return {0, 3, 7};
    if (side4 && side6 && !side0 && !D[1] && !side2) return {2, 3, 5};
    if (side0 && !side2 && !D[3] && !side4 && !D[5] && !side6) return {0, 2, 0};
    if (side4 && !side0 && !D[1] && !side2 && !side6 && !D[7]) return {2, 2, 4};
    if (side2 && !side0 && !side4 && !D[5] && !side6 && !D[7]) return {1, 1, 2};
    if (side6 && !side0 && !D[1] && !side2 && !D[3] && !side4) return {1, 3, 6};
    // From here on the corner matters: first its two sides, then its own diagonal, then marks
    // farther away.
    const int before = (i + 7) % 8, after = (i + 1) % 8;
    if (D[size_t(before)] && D[size_t(after)]) return {0, 0, i};
    if (D[size_t(before)] || D[size_t(after)]) {
        // Exactly one of the two sides is marked here, as both were handled above. Since i is odd,
        // the side is 0, 2, 4 or 6, and the corner takes the rule that side has when it stands
        // alone.
        switch (D[size_t(before)] ? before : after) {
            case 0: return {0, 2, 0};
            case 4: return {2, 2, 4};
            case 2: return {1, 1, 2};
            default: return {1, 3, 6};
        }
    }
    if (D[size_t(i)]) return {2, 0, i};
    static constexpr std::array<std::array<int, 2>, 4> farSide = {{{7, 6}, {6, 5}, {1, 2}, {2, 3}}};
    // The corner itself touches no mark, so it looks at the diagonal and side at its other
    // vertical end. With only 3 and 7 marked, c 0 with i 1 finds 7 in its row and gets {3, 2, 2}.
    const bool vertical = D[size_t(farSide[size_t(c)][0])] || D[size_t(farSide[size_t(c)][1])];
    if (vertical) return {3, (c + 2) % 4, D[1] || D[2] || D[3] ? 2 : 6};
    return {3, 3 - c, D[7] || D[0] || D[1] ? 0 : 4};
}

// The upper bits of a corner of style 2.
int EdgeBits(const std::array<Neighbour, 8>& around, int c, int i) {
    const bool westSide = c == CornerNorthWest || c == CornerSouthWest;
    const bool northSide = c == CornerNorthWest || c == CornerNorthEast;
    // 32 marks the corner's west or east side and 64 its north or south side, so 96 means both. A
    // marked diagonal with neither side gives 128.
    int bits = (around[westSide ? 0 : 4].differs ? 32 : 0) + (around[northSide ? 2 : 6].differs ? 64 : 0);
    if (around[size_t(i)].differs) return bits == 0 ? 128 : bits;
    const bool outside = around[size_t((i + 7) % 8)].outside || around[size_t((i + 1) % 8)].outside;
    // One marked side without the diagonal shows nothing, except where an adjoining side lies off
    // the map: there the diagonal is missing too and cannot be marked.
    if (bits != 0 && bits != 96 && !outside) return 0;
    return bits;
}

// The piece byte's low four bits: 1 + the piece for the neighbour noted in
// direction p (or beside it), else 1 + the first generic piece; 0 none.
int ChoosePiece(const Pieces& pieces, const std::array<Neighbour, 8>& around, int p) {
    // The rule's own direction comes first, then its neighbours on either side. Within a direction
    // the first matching piece wins, and generic pieces wait until all three have failed.
    for (int d : {p, (p + 7) % 8, (p + 1) % 8}) {
        const Neighbour& n = around[size_t(d)];
        for (size_t k = 0; k < PieceCount(pieces); ++k) {
            if (pieces[k].NeighbourSet >= 0 && pieces[k].NeighbourSet == n.set && pieces[k].NeighbourTile == n.tile)
                return int(k) + 1;
        }
    }
    for (size_t k = 0; k < PieceCount(pieces); ++k) {
        if (pieces[k].NeighbourSet == -1) return int(k) + 1;
    }
    return 0;
}

void SizePieces(GameMap& map) {
    Bytes& pieces = map.TileLayers[FloorsAndWalls].AutoTilePieces;
    // Four corner bytes per cell. A grid of the wrong size is cleared as a whole, which drops the
    // pieces laid in all other cells.
    const size_t size = size_t(MapCellCount(map)) * 4;
    if (pieces.size() != size) pieces.assign(size, 0);
}

void TerraformCellOf(GameMap& map, int32_t x, int32_t y, int32_t z) {
    const int64_t offset = CellOffset(map, x, y, z);
    // Cells off the map are skipped, which lets TerraformAround run over the border without
    // checks.
    if (offset < 0) return;
    const TileLayer& layer = map.TileLayers[FloorsAndWalls];
    const TileSet* set = nullptr;
    const Tile* tile = TileOfCell(map, offset, &set);
    if (tile == nullptr) return;
    // Has to come before corners is taken, because resizing may move the bytes.
    SizePieces(map);
    uint8_t* corners = map.TileLayers[FloorsAndWalls].AutoTilePieces.data() + size_t(offset) * 4;
    const Pieces& pieces = tile->TerraformationGraphics;
    if (pieces.empty()) {
        std::fill(corners, corners + 4, uint8_t(0));
        return;
    }
    const auto around = ReadNeighbours(map, x, y, z, set->WallSet(), ByteAt(layer.SlotGrid, offset),
                                       ByteAt(layer.TileGrid, offset) & 63, *tile);
    std::array<bool, 8> D{};
    for (size_t d = 0; d < 8; ++d) D[d] = around[d].differs;
    const bool anyDiffers = std::find(D.begin(), D.end(), true) != D.end();
    // The first piece's style governs the whole cell, even if later pieces have another.
    const uint8_t style = pieces.front().Style;
    // Each corner through its diagonal direction.
    static constexpr std::array<std::array<int, 2>, 4> cornerOrder = {
        {{CornerNorthWest, 1}, {CornerNorthEast, 3}, {CornerSouthEast, 5}, {CornerSouthWest, 7}}};
    for (const auto& [c, i] : cornerOrder) {
        int value = 0, direction = i;
        if (anyDiffers && style == 2) {
            value = EdgeBits(around, c, i);
        } else if (anyDiffers) {
            const Rule rule = LaidRule(D, c, i);
            // Kind 2 with variant 1 gives 32 + 64 = 96, and piece 2 makes the byte 98. The largest
            // values, 3 and 3, give 240 and leave the low four bits free for the piece.
            value = rule.kind * 16 + rule.variant * 64;
            direction = rule.direction;
        }
        // An edge corner that no side or diagonal marks shows nothing.
        const bool shows = anyDiffers && (style != 2 || value != 0);
        // For styles 0 and 1 a value of 0 is a real rule and still shows. Without a piece the
        // whole byte becomes 0, upper bits included.
        const int piece = shows ? ChoosePiece(pieces, around, direction) : 0;
        corners[c] = piece == 0 ? 0 : uint8_t(value | piece);
    }
}

// The liquid depth of the tile a cell of layer 0 shows, 0 without one.
float SubmersionOf(const GameMap& map, int32_t x, int32_t y) {
    const Tile* tile = TileOfCell(map, CellOffset(map, x, y, 0));
    return tile != nullptr ? tile->Submersion : 0.0f;
}

bool CornersClear(const GameMap& map, int32_t x, int32_t y) {
    const Bytes& pieces = map.TileLayers[FloorsAndWalls].AutoTilePieces;
    const int64_t offset = CellOffset(map, x, y, 0);
    // A cell with no corner bytes yet counts as having no transitions.
    if (offset < 0 || size_t(offset) * 4 + 4 > pieces.size()) return true;
    const auto* corners = pieces.data() + size_t(offset) * 4;
    return std::all_of(corners, corners + 4, [](uint8_t b) { return b == 0; });
}

}  // namespace

// Returns 0 for dry cells and lower numbers toward the middle of a liquid. Pass j sinks cells from
// level j to j - 1 while their depth exceeds -j. A cell of depth 2.5, enclosed throughout, goes to
// -1, -2 and -3 and stops there, as 2.5 is not above 3.
std::vector<int32_t> LiquidLevels(const GameMap& map) {
    const int32_t columns = map.UpperX + 1, rows = map.UpperY + 1;
    std::vector<int32_t> levels(size_t(columns) * size_t(rows), 0);
    std::vector<float> depth(levels.size());
    for (int32_t y = 0; y < rows; ++y)
        for (int32_t x = 0; x < columns; ++x) depth[size_t(y) * size_t(columns) + size_t(x)] = SubmersionOf(map, x, y);
    auto levelAt = [&](int32_t x, int32_t y, int32_t outside) {
        if (x < 0 || y < 0 || x >= columns || y >= rows) return outside;
        return levels[size_t(y) * size_t(columns) + size_t(x)];
    };
    for (int32_t j = 0;; --j) {
        bool changed = false, allOuterRing = true;
        for (int32_t x = 0; x < columns; ++x) {
            for (int32_t y = 0; y < rows; ++y) {
                const size_t at = size_t(y) * size_t(columns) + size_t(x);
                if (levels[at] != -1) allOuterRing = false;
                if (levels[at] != j || !(depth[at] > float(-int64_t(j)))) continue;
                // The first pass takes any cell with liquid, without asking about its neighbours
                // or corners.
                if (j == 0) {
                    levels[at] = -1;
                    changed = true;
                    continue;
                }
                // Neighbours off the map count as deep enough. A neighbour already sunk in this
                // pass is at j - 1 and still passes, so the scan order does not affect the result.
                const bool enclosed = levelAt(x - 1, y, j) <= j && levelAt(x, y - 1, j) <= j &&
                                      levelAt(x + 1, y, j) <= j && levelAt(x, y + 1, j) <= j;
                if (enclosed && CornersClear(map, x, y)) {
                    levels[at] = j - 1;
                    changed = true;
                }
            }
        }
        // When every cell was at -1 as pass -1 reached it, the map is all liquid with no shore to
        // grade from. The passes end there, so no level goes below -2.
        if (!changed || (j == -1 && allOuterRing)) break;
    }
    return levels;
}

namespace {

void ComputeHeights(GameMap& map) {
    const int32_t columns = map.UpperX + 1, rows = map.UpperY + 1;
    // Heights belong to the grid points between cells, one more each way than there are cells: 10
    // columns have 11 points.
    const size_t pointColumns = size_t(columns) + 1;
    std::vector<float>& heights = map.HeightGrid;
    heights.assign(pointColumns * (size_t(rows) + 1), 0.0f);
    const std::vector<int32_t> levels = LiquidLevels(map);
    auto level = [&](int32_t x, int32_t y) { return levels[size_t(y) * size_t(columns) + size_t(x)]; };
    auto point = [&](int32_t x, int32_t y) -> float& { return heights[size_t(y) * pointColumns + size_t(x)]; };
    // Points without liquid get 0 where the map has a floor boundary, and NoFloorHeight otherwise.
    const float dry = map.Boundaries[SideFloor] != 0 ? 0.0f : NoFloorHeight;
    for (int32_t x = 1; x <= map.UpperX; ++x) {
        for (int32_t y = 1; y <= map.UpperY; ++y) {
            // The four cells that meet at the point, from northwest to southeast.
            const std::array<int32_t, 4> cx = {x - 1, x, x - 1, x}, cy = {y - 1, y - 1, y, y};
            std::array<float, 4> f{};
            for (size_t k = 0; k < 4; ++k) f[k] = SubmersionOf(map, cx[k], cy[k]);
            // One dry cell among the four makes the point dry. This also keeps the division below
            // away from zero.
            const bool wet = std::none_of(f.begin(), f.end(), [](float v) { return v == 0.0f; });
            if (level(x, y) >= 0 || !wet) {
                point(x, y) = dry;
            } else if (std::all_of(f.begin(), f.end(), [](float v) { return v == 1.0f; })) {
                point(x, y) = -48.0f;
            } else {
                float sum = 0;
                // Level -1 adds nothing, so the bottom starts at 0 by the shore. Four cells of
                // submersion 2 at levels -2, -2, -1 and -1 sum to -1, which gives 48 * -1 / 4 =
                // -12. The floor is -48.
                for (size_t k = 0; k < 4; ++k) sum += float(level(cx[k], cy[k]) + 1) / f[k];
                point(x, y) = std::max(48.0f * sum / 4.0f, -48.0f);
            }
        }
    }
    // The loops above fill inner points only. The border copies the nearest inner point, sides
    // first and then the four outer corners.
    const int32_t lastX = map.UpperX + 1, lastY = map.UpperY + 1;
    for (int32_t y = 1; y <= map.UpperY; ++y) {
        point(0, y) = point(1, y);
        point(lastX, y) = point(map.UpperX, y);
    }
    for (int32_t x = 1; x <= map.UpperX; ++x) {
        point(x, 0) = point(x, 1);
        point(x, lastY) = point(x, map.UpperY);
    }
    point(0, 0) = point(1, 1);
    point(lastX, 0) = point(map.UpperX, 1);
    point(0, lastY) = point(1, map.UpperY);
    point(lastX, lastY) = point(map.UpperX, map.UpperY);
}

void TerraformWholeMap(GameMap& map, bool groundLayerOnly) {
    if (map.UpperX < 0 || map.UpperY < 0) return;
    // Clears every layer, so with groundLayerOnly the layers above 0 end up without pieces.
    map.TileLayers[FloorsAndWalls].AutoTilePieces.assign(size_t(MapCellCount(map)) * 4, 0);
    for (int32_t x = 0; x <= map.UpperX; ++x)
        for (int32_t y = 0; y <= map.UpperY; ++y)
            for (int32_t z = 0; z <= (groundLayerOnly ? std::min(map.UpperZ, 0) : map.UpperZ); ++z)
                TerraformCellOf(map, x, y, z);
    // Must follow the cells, because LiquidLevels keeps cells with corner pieces from sinking
    // further.
    ComputeHeights(map);
}

}  // namespace

// Takes point coordinates, which run one past the last cell. A grid that has not been built for
// this map size reads as 0, while points outside the map read as NoFloorHeight.
float TerrainHeightAt(const GameMap& map, int32_t x, int32_t y) {
    if (x < 0 || y < 0 || x > map.UpperX + 1 || y > map.UpperY + 1) return NoFloorHeight;
    const size_t points = (size_t(map.UpperX) + 2) * (size_t(map.UpperY) + 2);
    if (map.HeightGrid.size() != points) return 0;
    return map.HeightGrid[size_t(y) * (size_t(map.UpperX) + 2) + size_t(x)];
}

void TerraformCell(int32_t mapIndex, int32_t x, int32_t y, int32_t z) {
    if (Maps.Contains(mapIndex)) TerraformCellOf(Maps[mapIndex], x, y, z);
}

// Covers the 27 cells around and including the given one, since a changed tile alters its
// neighbours' flags. Their order is free: a cell reads its neighbours' slots and tiles, not their
// corner bytes.
void TerraformAround(int32_t mapIndex, int32_t x, int32_t y, int32_t z) {
    if (!Maps.Contains(mapIndex)) return;
    GameMap& map = Maps[mapIndex];
    for (int32_t i = x - 1; i <= x + 1; ++i)
        for (int32_t j = y - 1; j <= y + 1; ++j)
            for (int32_t k = z - 1; k <= z + 1; ++k) TerraformCellOf(map, i, j, k);
}

// Index -1 stands for all maps; another index without a map does nothing.
void TerraformMap(int32_t mapIndex, bool groundLayerOnly) {
    if (mapIndex == -1) {
        for (int32_t i = 0; i <= Maps.UpperBound(); ++i) TerraformWholeMap(Maps[i], groundLayerOnly);
    } else if (Maps.Contains(mapIndex)) {
        TerraformWholeMap(Maps[mapIndex], groundLayerOnly);
    }
}

}  // namespace tk
