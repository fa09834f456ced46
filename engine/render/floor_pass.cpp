#include "engine/render/floor_pass.h"

#include "engine/base/conversions.h"
#include "engine/base/settings.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"
#include "engine/render/cell_lights.h"
#include "engine/render/device_setup.h"
#include "engine/render/direct3d.h"
#include "engine/render/drawing_state.h"
#include "engine/render/floor_drawing.h"
#include "engine/render/primitives.h"
#include "engine/render/texture_table.h"
#include "engine/render/tile_quad.h"
#include "engine/world/editor_views.h"
#include "engine/world/game_loop.h"
#include "engine/world/lighting.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tk {

namespace {

constexpr float Cell = 32;

size_t CellIndex(const GameMap& map, int32_t x, int32_t y, int32_t z) {
    return (size_t(z) * size_t(map.UpperY + 1) + size_t(y)) * size_t(map.UpperX + 1) + size_t(x);
}

// The colour at grid point (i, j, k); white where the grid has none.
int32_t GridColour(const GameMap& map, int32_t i, int32_t j, int32_t k) {
    if (i < 0 || j < 0 || k < 0 || i > map.UpperX + 1 || j > map.UpperY + 1 || k > map.UpperZ + 1) return -1;
    const size_t at = LightPointIndex(map, i, j, k);
    return at < map.LightGrid.size() ? map.LightGrid[at] : -1;
}

uint8_t ByteAt(const Bytes& grid, size_t at) { return at < grid.size() ? grid[at] : 0; }

// The four corner bytes of a cell; all 0 where the grid holds none.
std::array<uint8_t, 4> CornerBytes(const GameMap& map, int32_t x, int32_t y, int32_t z) {
    const Bytes& pieces = map.TileLayers[FloorsAndWalls].AutoTilePieces;
    const size_t at = CellIndex(map, x, y, z) * 4;
    return {ByteAt(pieces, at), ByteAt(pieces, at + 1), ByteAt(pieces, at + 2), ByteAt(pieces, at + 3)};
}

// The texture of piece (b AND 15) - 1 of the tile; empty when it has none.
const TextureRef& PieceTexture(const Tile& tile, uint8_t b) {
    static const TextureRef none;
    const int32_t piece = (b & 15) - 1;
    if (piece < 0 || size_t(piece) >= tile.TerraformationGraphics.size()) return none;
    return FindTexture(tile.TerraformationGraphics[size_t(piece)].Graphic.tgTexture);
}

void Bind(const TextureRef& texture) { CheckDevice(DrawingDevice().SetTexture(0, texture), "SetTexture"); }

// One cell's walk through the pass, with what it carries from cell to cell.
struct FloorWalk {
    int32_t mapIndex;
    GameMap& map;
    int32_t tint = 0;
    int32_t boundSlot = -1;
};

// The pieces of a style-0 or style-1 tile at its four corners; true when
// any was drawn.
bool DrawCornerPieces(FloorWalk& w, const Tile& tile, const std::array<uint8_t, 4>& corners, int32_t x, int32_t y,
                      int32_t z, bool wall) {
    bool drawn = false;
    for (int32_t k = 0; k < 4; ++k) {
        const uint8_t b = corners[size_t(k)];
        if (b == 0) continue;
        const TextureRef& texture = PieceTexture(tile, b);
        if (!texture) continue;
        Bind(texture);
        DrawLitFloorTile(w.mapIndex, x, y, z, w.tint, k, b, wall);
        drawn = true;
    }
    return drawn;
}

// The mask of the overlap from corner byte b toward the neighbour (dx, dy).
int32_t OverlapMask(const GameMap& map, uint8_t b, int32_t k, int32_t nx, int32_t ny, int32_t z, int32_t dx,
                    int32_t dy) {
    const int32_t mask = (dx != 0 ? 32 : 0) + (dy != 0 ? 64 : 0);
    if ((b & mask) == mask) {
        const uint8_t other = CornerBytes(map, nx, ny, z)[size_t(3 - k)];
        return (b & 96) == 96 && (other & 96) == 96 ? 0 : mask;
    }
    return (b & 128) != 0 && mask == 96 ? 128 : 0;
}

// The pieces of a style-2 tile spreading out of its corners into the
// neighbours on each corner's sides.
void DrawSpreadPieces(FloorWalk& w, const Tile& tile, const std::array<uint8_t, 4>& corners, int32_t x, int32_t y,
                      int32_t z, bool wall) {
    for (int32_t k = 0; k < 4; ++k) {
        const bool west = k % 2 == 0, north = k < 2;
        for (int32_t dx = -1; dx <= 1; ++dx) {
            for (int32_t dy = -1; dy <= 1; ++dy) {
                if (dx == 0 && dy == 0) continue;
                if ((west && dx == 1) || (!west && dx == -1) || (north && dy == 1) || (!north && dy == -1)) continue;
                const int32_t nx = x + dx, ny = y + dy;
                if (nx < 0 || ny < 0 || nx > w.map.UpperX || ny > w.map.UpperY) continue;
                const uint8_t b = corners[size_t(k)];
                const int32_t mask = OverlapMask(w.map, b, k, nx, ny, z, dx, dy);
                if (mask == 0) continue;
                const TextureRef& texture = PieceTexture(tile, b);
                if (!texture) continue;
                Bind(texture);
                DrawFloorTile(w.mapIndex, x, y, z, w.tint, k, mask, dx, dy, wall);
            }
        }
    }
}

// The auto-tile pieces of the cell; true when they take the plain tile's place.
bool DrawPieces(FloorWalk& w, const Tile& tile, int32_t x, int32_t y, int32_t z, bool wall) {
    if (tile.TerraformationGraphics.empty()) return false;
    const std::array<uint8_t, 4> corners = CornerBytes(w.map, x, y, z);
    if (corners == std::array<uint8_t, 4>{}) return false;
    w.boundSlot = -1;
    // Pieces win depth ties with the plain tile.
    SetViewportDepth(1);
    bool replaces = false;
    switch (tile.TerraformationGraphics[0].Style) {
        case 0: replaces = DrawCornerPieces(w, tile, corners, x, y, z, wall); break;
        case 1: DrawCornerPieces(w, tile, corners, x, y, z, wall); break;
        case 2: DrawSpreadPieces(w, tile, corners, x, y, z, wall); break;
        default: break;
    }
    SetViewportDepth(0);
    return replaces;
}

void DrawPlainTile(FloorWalk& w, const TileSet& set, int32_t slot, uint8_t t, int32_t x, int32_t y, int32_t z,
                   bool wall) {
    if (slot != w.boundSlot) {
        Bind(FindTexture(set.Picture.tgTexture));
        w.boundSlot = slot;
    }
    const int32_t c = t % 8, r = (t & 63) / 8;
    float u1 = float(c) / 8, u2 = float(c + 1) / 8, v1 = float(r) / 8, v2 = float(r + 1) / 8;
    if ((t & 64) != 0) std::swap(u1, u2);
    if ((t & 128) != 0) std::swap(v1, v2);
    const GameMap& m = w.map;
    const int32_t tint = ~w.tint;
    if (wall) {
        DrawTileQuad(Cell * float(x), Cell * float(y) + Cell, Cell * float(z), Cell, 0, Cell, u1, v1, u2, v2,
                     GridColour(m, x, y + 1, z + 1) & tint, GridColour(m, x + 1, y + 1, z + 1) & tint,
                     GridColour(m, x, y + 1, z) & tint, GridColour(m, x + 1, y + 1, z) & tint, 0, 0, 1, 0);
    } else {
        DrawTileQuad(Cell * float(x), Cell * float(y), Cell * float(z), Cell, Cell, 0, u1, v1, u2, v2,
                     GridColour(m, x, y, z) & tint, GridColour(m, x + 1, y, z) & tint,
                     GridColour(m, x, y + 1, z) & tint, GridColour(m, x + 1, y + 1, z) & tint, 0, 0, 0, 1);
    }
}

// The tile set of a cell's slot; null for an empty cell or a slot without one.
const TileSet* CellSet(const GameMap& map, int32_t x, int32_t y, int32_t z, int32_t& slot) {
    const TileLayer& layer = map.TileLayers[FloorsAndWalls];
    slot = ByteAt(layer.SlotGrid, CellIndex(map, x, y, z));
    if (slot == 0 || size_t(slot) > layer.Slots.size()) return nullptr;
    const int32_t setIndex = layer.Slots[size_t(slot - 1)];
    const auto& sets = TileSets[FloorsAndWalls];
    if (setIndex < 0 || size_t(setIndex) >= sets.size()) return nullptr;
    return &sets[size_t(setIndex)];
}

int32_t CellOf(float position) { return int32_t(std::floor(position / Cell)); }

// The layer of the first door of the cell's bucket standing in the cell
// north of it, at layer z - 1 or z; 0 when none: -1 for z - 1, 1 for z.
int32_t DoorNorthOf(const GameMap& map, int32_t x, int32_t y, int32_t z) {
    const MapBucketGrid& grid = map.BucketGrid;
    const int32_t bx = x / 4, by = y / 4, bz = z / 4;
    if (!map.BucketGridMade || bx > grid.UpperX || by > grid.UpperY || bz > grid.UpperZ) return 0;
    const size_t at = (size_t(bz) * size_t(grid.UpperY + 1) + size_t(by)) * size_t(grid.UpperX + 1) + size_t(bx);
    if (at >= grid.Buckets.size()) return 0;
    const BucketIndexList& doors = grid.Buckets[at].Doors;
    for (int32_t n = 0; n <= doors.Count && size_t(n) < doors.Entries.size(); ++n) {
        const int32_t index = doors.Entries[size_t(n)];
        if (index < 0 || size_t(index) >= map.Doors.size()) continue;
        const Door& door = map.Doors[size_t(index)];
        if (CellOf(door.X) != x || CellOf(door.Y) != y - 1) continue;
        const int32_t layer = CellOf(door.Z);
        if (layer == z - 1) return -1;
        if (layer == z) return 1;
    }
    return 0;
}

// A floor tile for a cell whose wall a door stands in front of: the cell
// north of it, else the one south of it; null when neither holds a floor
// tile. The row taken is written to y.
const TileSet* FloorInFrontOfDoor(const GameMap& map, int32_t x, int32_t& y, int32_t z, int32_t& slot) {
    int32_t northSlot = 0;
    const TileSet* north = y > 0 ? CellSet(map, x, y - 1, z, northSlot) : nullptr;
    if (north != nullptr && !north->WallSet()) {
        slot = northSlot, --y;
        return north;
    }
    if (y >= map.UpperY) return nullptr;
    const TileSet* south = CellSet(map, x, y + 1, z, slot);
    if (south == nullptr || south->WallSet()) return nullptr;
    ++y;
    return south;
}

void DrawCell(FloorWalk& w, int32_t x, int32_t y, int32_t z) {
    int32_t slot = 0;
    const TileSet* found = CellSet(w.map, x, y, z, slot);
    if (found == nullptr) return;
    // The cell whose tile is drawn: the editor shows a floor in place of a
    // wall that a door stands in front of.
    int32_t tileRow = y;
    if (!PlayingFlag && found->WallSet()) {
        const int32_t door = DoorNorthOf(w.map, x, y, z);
        if (door == -1) return;
        if (door == 1) {
            found = FloorInFrontOfDoor(w.map, x, tileRow, z, slot);
            if (found == nullptr) return;
        }
    }
    const TileSet& set = *found;
    const uint8_t stored = ByteAt(w.map.TileLayers[FloorsAndWalls].TileGrid, CellIndex(w.map, x, tileRow, z));
    const uint8_t t = FloorTileFrame(set.Tiles[stored & 63], stored, w.map.MapTime);
    const Tile& tile = set.Tiles[t & 63];
    const bool wall = set.WallSet();
    // Wall-set tiles on the floor layer are drawn without the lighting shaders.
    const bool shadersCleared = wall && ShadersInUse;
    if (shadersCleared) {
        ShadersInUse = false;
        CheckDevice(DrawingDevice().SetVertexShader(WorldVertexFormat), "SetVertexShader");
        CheckDevice(DrawingDevice().SetPixelShader(0), "SetPixelShader");
    }
    if (ShaderLightingInUse()) ApplyCellLights(w.mapIndex, x, y, z);
    if (!DrawPieces(w, tile, x, y, z, wall)) DrawPlainTile(w, set, slot, t, x, y, z, wall);
    if (shadersCleared) {
        ShadersInUse = true;
        ApplyCurrentShaders();
    }
}

}  // namespace

uint8_t FloorTileFrame(const Tile& tile, uint8_t t, int32_t animationTime) {
    const int64_t frames = int64_t(tile.AnimationFrames.size());
    // A tile without a frame time would divide by zero: it shows its first frame.
    const int64_t frameTime = tile.AnimationDuration;
    if (frames == 0) return t;
    size_t frame = 0;
    if (frameTime > 0) {
        const int64_t period = frames * frameTime;
        frame = size_t(((int64_t(animationTime) % period + period) % period) / frameTime);
    }
    return uint8_t((t & 0xC0) | tile.AnimationFrames[frame]);
}

void DrawFloorPass(const MapView& view) {
    if (!Maps.Contains(view.Map)) return;
    GameMap& map = Maps[view.Map];
    const bool shaders = ShadersInUse && GameSettings.LegacyStableLighting == 0;
    CurrentVertexShader = shaders ? LightingVertexShader : uint32_t(WorldVertexFormat);
    CurrentPixelShader = shaders ? LightingPixelShader : 0;
    if (PickingMode) SetTextureFactor(nullptr, 0, 0);
    if (!PlayingFlag) map.MapTime = AnimationClock(LastFrameTick);
    if (view.IsInterface && PlayingFlag) return;
    CheckDevice(DrawingDevice().SetRenderState(gfx::RsLighting, 0), "SetRenderState");
    ApplyCurrentShaders();
    if (map.UpperX < 0 || map.UpperY < 0 || map.UpperZ < 0) return;

    FloorWalk walk{view.Map, map};
    const int32_t zTop = std::min(view.Layers + view.FirstLayer, map.UpperZ), zBottom = std::max(view.FirstLayer, 0);
    const int32_t yFirst = std::max(view.FirstRow - 1, 0), yLast = std::min(view.Rows + view.FirstRow + 1, map.UpperY);
    const int32_t xFirst = std::max(view.FirstCol - 1, 0), xLast = std::min(view.Cols + view.FirstCol + 1, map.UpperX);
    for (int32_t z = zTop; z >= zBottom; --z) {
        for (int32_t y = yFirst; y <= yLast; ++y) {
            walk.tint = Views().GetLayerTint(view.Identity, xFirst, y, z);
            for (int32_t x = xFirst; x <= xLast; ++x) DrawCell(walk, x, y, z);
        }
    }
}

}  // namespace tk
