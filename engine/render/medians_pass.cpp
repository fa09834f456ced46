/*
 * Draws the object tiles of the lower and then the upper object layer for the cells a view can
 * see. DrawMediansPass makes one MedianLayer for each layer; its Draw walks the cells, and
 * DrawCell reads each one, applies its animation and chooses between a model, a picture of the
 * tile's own and a square of the set's 8 by 8 sheet. MedianLayer remembers the bound texture and
 * whether model state is on the device, so that neighbouring tiles can share both. A change to
 * either outside those records would make the next tile draw with the wrong state.
 */
#include "engine/render/medians_pass.h"

#include "engine/base/settings.h"
#include "engine/base/shared.h"
#include "engine/model/resources.h"
#include "engine/render/cell_lights.h"
#include "engine/render/device_setup.h"
#include "engine/render/direct3d.h"
#include "engine/render/drawing_state.h"
#include "engine/render/primitives.h"
#include "engine/render/texture_table.h"
#include "engine/world/editor_views.h"
#include "engine/world/lighting.h"

#include "platform/gfx/math.h"

#include <calvix/calvix.h>

#include <algorithm>
#include <array>

namespace tk {

int32_t MapGridColour(const GameMap& map, int32_t i, int32_t j, int32_t k) {
    // Light points sit on cell corners, so there is one more than there are cells in each
    // direction: with UpperX 19, cells run from 0 to 19 and points from 0 to 20. Outside the grid
    // the result is -1, which as a colour is opaque white.
    if (i < 0 || j < 0 || k < 0 || i > map.UpperX + 1 || j > map.UpperY + 1 || k > map.UpperZ + 1) return -1;
    const size_t index = LightPointIndex(map, i, j, k);
    return index < map.LightGrid.size() ? map.LightGrid[index] : -1;
}

LayerCell ReadLayerCell(const GameMap& map, int32_t layer, int32_t x, int32_t y, int32_t z) {
    if (x < 0 || y < 0 || z < 0 || x > map.UpperX || y > map.UpperY || z > map.UpperZ) return {};
    const TileLayer& tiles = map.TileLayers[size_t(layer)];
    // Cells are stored x first, then y, then z. With UpperX 19 and UpperY 14, the cell x 3, y 2, z
    // 1 has index (1 * 15 + 2) * 20 + 3 = 343.
    const size_t index = (size_t(z) * size_t(map.UpperY + 1) + size_t(y)) * size_t(map.UpperX + 1) + size_t(x);
    if (index >= tiles.SlotGrid.size() || index >= tiles.TileGrid.size()) return {};
    LayerCell cell;
    cell.slot = tiles.SlotGrid[index];
    cell.tile = tiles.TileGrid[index];
    // Slots count from 1 and 0 means an empty cell. A slot that leads to no tile set still returns
    // its number and tile, so callers test set before they draw and slot when they only ask
    // whether something is there.
    if (cell.slot == 0 || size_t(cell.slot) > tiles.Slots.size()) return cell;
    const int32_t set = tiles.Slots[size_t(cell.slot) - 1];
    const auto& sets = TileSets[size_t(layer)];
    // Points into TileSets and owns nothing, so a cell must not be kept across a change to those
    // sets.
    if (set >= 0 && size_t(set) < sets.size()) cell.set = &sets[size_t(set)];
    return cell;
}

uint8_t AnimatedTile(const TileSet& set, uint8_t tile, int32_t time) {
    const Tile& t = set.Tiles[tile & 63];
    if (t.AnimationFrames.empty() || t.AnimationDuration <= 0) return tile;
    const int64_t cycle = int64_t(t.AnimationFrames.size()) * t.AnimationDuration;
    // Four frames of duration 100 make a cycle of 400, so time 250 shows frame 2. A negative time
    // is wrapped forward: -50 becomes 350 and shows frame 3.
    int64_t at = int64_t(time) % cycle;
    if (at < 0) at += cycle;
    // The low six bits number the tile and the top two are its flips, which survive the animation:
    // tile 0x45 showing frame tile 9 becomes 0x49.
    return uint8_t((tile & 0xC0) | (t.AnimationFrames[size_t(at / t.AnimationDuration)] & 63));
}

bool ViewIsSideView(const MapView& view) {
    if (!Maps.Contains(view.Holder)) return false;
    const auto& fields = Maps[view.Holder].Fields;
    if (view.Field < 0 || size_t(view.Field) >= fields.size()) return false;
    return fields[size_t(view.Field)].SideView != 0;
}

namespace {

constexpr float Cell = 32;

// Compared with Tile::Layer. DrawSheetTile draws a value outside this list upright, like Tall.
enum TileShape : uint8_t { FlatBelow = 0, FlatAbove = 1, Tall = 2, AgainstWall = 3, Bent = 4 };

gfx::Device& Device() { return DrawingDevice(); }

gfx::Matrix ZoomMatrix() { return gfx::MatrixScaling(ViewZoom, ViewZoom, ViewZoom); }

// Undoes what DrawModel changes. The shaders come from the shared current values, so these must be
// stored before the first call.
void SetPlainState() {
    CheckDevice(Device().SetTransform(gfx::TransformWorld, ZoomMatrix()), "SetTransform");
    ApplyCurrentShaders();
    CheckDevice(Device().SetRenderState(gfx::RsLighting, 0), "SetRenderState");
    CheckDevice(Device().SetRenderState(gfx::RsCullMode, gfx::CullCounterClockwise), "SetRenderState");
}

struct Corners {
    int32_t topLeft, topRight, bottomLeft, bottomRight;
};

// Serves one layer of one drawing and keeps references to the view and map, which must outlive it.
// In the bound pair, -1 as slot means no texture is known to be bound, and -1 as tile means the
// slot's whole sheet is.
class MedianLayer {
public:
    MedianLayer(const MapView& view, const GameMap& map, int32_t layer) : view_(view), map_(map), layer_(layer) {}

    void Draw();

private:
    void DrawCell(int32_t x, int32_t y, int32_t z, int32_t tint);
    void DrawModel(const Tile& tile, int32_t x, int32_t y, int32_t z);
    void DrawOwnPicture(const LayerCell& cell, const Tile& tile, int32_t x, int32_t y, int32_t z, int32_t tint);
    void DrawSheetTile(const LayerCell& cell, const Tile& tile, int32_t x, int32_t y, int32_t z, int32_t tint);
    int32_t AgainstWallDistance(int32_t d, int32_t x, int32_t y, int32_t z) const;
    int32_t Grid(int32_t i, int32_t j, int32_t k, int32_t tint) const {
        // A tile moved forward or up can ask for points past the far edges; clamping gives it the
        // border's light instead of white. The bits set in tint are then cleared: white with tint
        // 0x0000FFFF leaves 0xFFFF0000.
        return MapGridColour(map_, i, std::min(j, map_.UpperY + 1), std::min(k, map_.UpperZ + 1)) & ~tint;
    }
    void LeaveModelState() {
        if (!modelState_) return;
        SetPlainState();
        modelState_ = false;
    }

    const MapView& view_;
    const GameMap& map_;
    int32_t layer_;
    int32_t boundSlot_ = -1, boundTile_ = -1;
    bool modelState_ = false;
};

void MedianLayer::Draw() {
    SetPlainState();
    // Large tiles reach into the view from cells outside it, so the loops take in extra cells. The
    // width is divided by 64, not 32, because pictures are centred on their cell and only half of
    // one sticks out on either side.
    const int32_t mh = RoundUp(double(MaxTileHeight) / 32), mw = RoundUp(double(MaxTileWidth) / 64);
    const int32_t lastZ = std::min(view_.Layers + view_.FirstLayer, map_.UpperZ);
    const int32_t firstZ = std::max(view_.FirstLayer - mh, 0);
    const int32_t firstY = std::max(view_.FirstRow, 0), lastY = std::min(view_.Rows + view_.FirstRow + mh, map_.UpperY);
    const int32_t firstX = std::max(view_.FirstCol - mw, 0), lastX = std::min(view_.Cols + view_.FirstCol + mw, map_.UpperX);
    for (int32_t z = lastZ; z >= firstZ; --z) {
        for (int32_t y = firstY; y <= lastY; ++y) {
            // Asked once for a row, at its first column, and used for the whole row.
            const int32_t tint = Views().GetLayerTint(view_.Identity, firstX, y, z);
            for (int32_t x = firstX; x <= lastX; ++x) DrawCell(x, y, z, tint);
        }
    }
    LeaveModelState();
}

void MedianLayer::DrawCell(int32_t x, int32_t y, int32_t z, int32_t tint) {
    LayerCell cell = ReadLayerCell(map_, layer_, x, y, z);
    if (cell.set == nullptr) return;
    // Changes the local copy only, so the map keeps its stored tile, and the drawing below sees
    // the frame's number with the cell's own flips.
    cell.tile = AnimatedTile(*cell.set, cell.tile, map_.MapTime);
    const Tile& tile = cell.set->Tiles[cell.tile & 63];
    if (tile.Graphic.tgKind == calvix::GraphicModel) {
        DrawModel(tile, x, y, z);
        return;
    }
    // Pictures and sheet tiles need the plain shaders and the zoom-only world matrix, which a
    // preceding model has replaced.
    LeaveModelState();
    if (tile.Graphic.tgKind == calvix::GraphicPicture)
        DrawOwnPicture(cell, tile, x, y, z, tint);
    else
        DrawSheetTile(cell, tile, x, y, z, tint);
}

void MedianLayer::DrawModel(const Tile& tile, int32_t x, int32_t y, int32_t z) {
    const bool shaders = ShaderLightingInUse();
    // Runs of models share one set-up; only the matrix and lights change from one to the next.
    if (!modelState_) {
        CheckDevice(Device().SetVertexShader(shaders ? LightingVertexShader : uint32_t(LitVertexFormat)),
                    "SetVertexShader");
        CheckDevice(Device().SetPixelShader(shaders ? LightingPixelShader : 0), "SetPixelShader");
        CheckDevice(Device().SetRenderState(gfx::RsLighting, shaders ? 0 : 1), "SetRenderState");
        CheckDevice(Device().SetRenderState(gfx::RsCullMode, gfx::CullCounterClockwise), "SetRenderState");
        modelState_ = true;
        // The model drawer binds its own textures: the next tile binds again.
        boundSlot_ = -1, boundTile_ = -1;
    }
    // The tilted view squashes models as it squashes the height of the map.
    const float k = view_.CameraMode == 0 ? 0.75f : 1.0f;
    // The squash comes first, so it shapes the model about its own origin and does not move its
    // cell. The model then goes to the middle of the cell, at x 80 and y 48 for column 2 and row
    // 1, and the zoom applies last to both.
    const gfx::Matrix m = gfx::MatrixMultiply(
        gfx::MatrixMultiply(gfx::MatrixScaling(1, k, k),
                            gfx::MatrixTranslation(Cell * float(x) + 16, Cell * float(y) + 16, Cell * float(z))),
        ZoomMatrix());
    if (shaders) {
        CheckDevice(Device().SetVertexShaderConstant(VsNormalRows, m.m.data(), 4), "SetVertexShaderConstant");
        const gfx::Matrix t = gfx::MatrixTranspose(m);
        CheckDevice(Device().SetVertexShaderConstant(VsWorldRows, t.m.data(), 4), "SetVertexShaderConstant");
    } else {
        CheckDevice(Device().SetTransform(gfx::TransformWorld, m), "SetTransform");
    }
    ApplyCellLights(view_.Map, x, y, z);
    const auto& sun = map_.SunComponents;  // blue, green, red, alpha
    calvix::ModelDraw(tile.Graphic, sun[2], sun[1], sun[0], sun[3]);
    // The model drawer leaves its material in c0 to c2.
    RestoreViewPixelConstants(view_);
}

void MedianLayer::DrawOwnPicture(const LayerCell& cell, const Tile& tile, int32_t x, int32_t y, int32_t z,
                                 int32_t tint) {
    const int32_t number = cell.tile & 63;
    // Each tile here has its own texture, so both slot and tile number must match for the bound
    // one to be reused.
    if (boundSlot_ != cell.slot || boundTile_ != number) {
        CheckDevice(Device().SetTexture(0, FindTexture(tile.Graphic.tgTexture)), "SetTexture");
        boundSlot_ = cell.slot, boundTile_ = number;
    }
    // The light is read from the cell the picture was moved to: a distance of 40 moves it one
    // whole cell. One point colours the whole picture.
    const int32_t o = tile.Distance / 32;
    const int32_t colour = Grid(x, y + o, z + o, tint);
    const bool flipU = (cell.tile & 0x40) != 0, flipV = (cell.tile & 0x80) != 0;
    // Centred on the cell and standing on its south edge: a picture 64 wide in column 2 starts at
    // 64 + 16 - 32 = 48 and ends at 112. The distance moves it south and up by equal amounts.
    DrawBoundWorldQuad(Cell * float(x) + 16 - float(tile.GraphicWidth / 2), Cell * float(y) + 32 + float(tile.Distance),
                       Cell * float(z) + float(tile.Distance), float(tile.GraphicWidth), 0, float(tile.GraphicHeight),
                       flipU ? 1.0f : 0.0f, flipV ? 1.0f : 0.0f, flipU ? 0.0f : 1.0f, flipV ? 0.0f : 1.0f, colour, 0);
}

int32_t MedianLayer::AgainstWallDistance(int32_t d, int32_t x, int32_t y, int32_t z) const {
    // An upper tile over a lower object stands one cell higher.
    if (layer_ == UpperObjects && ReadLayerCell(map_, LowerObjects, x, y, z).slot != 0 && d < 32) return d + 32;
    // Searches the diagonal on which y and z change together, from the far end back, so the wall
    // with the largest k wins. From y 10, z 0 with UpperY 14 and UpperZ 3 it starts at k 3; a wall
    // at y 11, z 1 gives 32. Behind the starting cell k is negative and so is the distance.
    // Without a wall the tile's own distance stands.
    for (int32_t k = std::min(map_.UpperY - y, map_.UpperZ - z); y + k >= 0 && z + k >= 0; --k) {
        const LayerCell wall = ReadLayerCell(map_, FloorsAndWalls, x, y + k, z + k);
        if (wall.set != nullptr && wall.set->WallSet()) return 32 * k;
    }
    return d;
}

void MedianLayer::DrawSheetTile(const LayerCell& cell, const Tile& tile, int32_t x, int32_t y, int32_t z,
                                int32_t tint) {
    SetViewportDepth(tile.Layer == FlatAbove ? 4 : 2);
    // All sheet tiles of a slot share one texture, so their number does not matter. A picture tile
    // of the same slot leaves its number in boundTile_, which forces the sheet to be bound again.
    if (boundSlot_ != cell.slot || boundTile_ != -1) {
        CheckDevice(Device().SetTexture(0, FindTexture(cell.set->Picture.tgTexture)), "SetTexture");
        boundSlot_ = cell.slot, boundTile_ = -1;
    }
    int32_t d = tile.Distance;
    if (tile.Layer == AgainstWall) d = AgainstWallDistance(d, x, y, z);
    // Tile 0x4B is number 11 with the horizontal flip: column 3, row 1, so u runs from 3/8 to 4/8
    // and is then swapped, and v from 1/8 to 2/8. The flip bits are multiples of 8 and do not
    // disturb the column.
    const int32_t c = cell.tile % 8, r = (cell.tile & 63) / 8;
    float u1 = float(c) / 8, u2 = float(c + 1) / 8, v1 = float(r) / 8, v2 = float(r + 1) / 8;
    const bool flipU = (cell.tile & 0x40) != 0, flipV = (cell.tile & 0x80) != 0;
    if (flipU) std::swap(u1, u2);
    const float left = Cell * float(x), df = float(d);
    const float south = Cell * float(y) + 32 + df, bottom = Cell * float(z) + df;
    const int32_t e = d / 32;
    auto span = [flipV](float a, float b) { return flipV ? std::array<float, 2>{b, a} : std::array<float, 2>{a, b}; };
    switch (tile.Layer) {
        case FlatBelow:
        case FlatAbove: {
            const Corners g{Grid(x, y + e, z + e, tint), Grid(x + 1, y + e, z + e, tint),
                            Grid(x, y + e + 1, z + e, tint), Grid(x + 1, y + e + 1, z + e, tint)};
            const auto v = span(v1, v2);
            DrawBoundWorldQuadCorners(left, Cell * float(y) + df, bottom, 32, 32, 0, u1, v[0], u2, v[1], g.topLeft,
                                      g.topRight, g.bottomLeft, g.bottomRight, 0);
            break;
        }
        case Bent: {
            const int32_t west = Grid(x, y + e + 1, z + e, tint), east = Grid(x + 1, y + e + 1, z + e, tint);
            // The sheet square is split in half: its lower part stands 16 high at the south edge,
            // and its upper part lies flat behind it from the top of that front. In row 1 the
            // split is at 3/16. Both parts take the same two southern light points, so no seam
            // shows in the light.
            const float middle = float(r) / 8 + 1.0f / 16;
            const auto front = span(middle, v2), top = span(v1, middle);
            DrawBoundWorldQuadCorners(left, south, bottom, 32, 0, 16, u1, front[0], u2, front[1], west, east, west,
                                      east, 0);
            DrawBoundWorldQuadCorners(left, Cell * float(y) + 16 + df, bottom + 16, 32, 16, 0, u1, top[0], u2, top[1],
                                      west, east, west, east, 0);
            break;
        }
        default: {  // tall and against a wall
            // The upper corners take their light one layer higher than the lower ones, so an
            // upright tile shades from bottom to top.
            const Corners g{Grid(x, y + e + 1, z + e + 1, tint), Grid(x + 1, y + e + 1, z + e + 1, tint),
                            Grid(x, y + e + 1, z + e, tint), Grid(x + 1, y + e + 1, z + e, tint)};
            const auto v = span(v1, v2);
            DrawBoundWorldQuadCorners(left, south, bottom, 32, 0, 32, u1, v[0], u2, v[1], g.topLeft, g.topRight,
                                      g.bottomLeft, g.bottomRight, 0);
            break;
        }
    }
}

}  // namespace

void DrawMediansPass(const MapView& view) {
    LoopPhase = QStringLiteral("Drawing Medians");
    if (!Maps.Contains(view.Map)) return;
    const GameMap& map = Maps[view.Map];
    // Stored before the layers draw, because SetPlainState applies these values.
    CurrentVertexShader = WorldVertexFormat;
    CurrentPixelShader = 0;
    // A new object for each layer starts with nothing bound. Slot numbers belong to their own
    // layer, so a remembered slot 2 of the lower layer would otherwise pass for slot 2 of the
    // upper one.
    for (int32_t layer : {int32_t(LowerObjects), int32_t(UpperObjects)}) MedianLayer(view, map, layer).Draw();
    SetPlainState();
    // Sheet tiles leave the viewport depth at 2 or 4; later passes start from 0 again.
    SetViewportDepth(0);
}

}  // namespace tk
