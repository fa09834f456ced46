/*
 * Draws a map's shadows in a fixed order: doors, pick-ups, walls, then lower object tiles.
 * DrawShadowsPass decides whether there is anything to draw, sets the depth, stencil and culling
 * states that the helpers rely on, and puts depth and stencil back at the end. The helpers turn
 * map records into flattened doors, effects or quads lying at height 0. Door, wall and tile
 * shadows leave the map as it is, while pick-ups are passed on as changeable records because their
 * clock and effect playback go with them. Walls and tiles draw with whatever texture is bound, so
 * the order of the calls in the pass matters.
 */
#include "engine/render/shadows_pass.h"

#include "engine/base/settings.h"
#include "engine/base/shared.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"
#include "engine/render/direct3d.h"
#include "engine/render/door_drawing.h"
#include "engine/render/doors_bullets_pass.h"
#include "engine/render/drawing_state.h"
#include "engine/render/effect_drawing.h"
#include "engine/render/medians_pass.h"
#include "engine/render/pickups_pass.h"
#include "engine/render/primitives.h"
#include "engine/render/texture_table.h"

#include <algorithm>
#include <utility>

namespace tk {

namespace {

// Side of a map cell in world units; cell indices are multiplied by it to get positions.
constexpr float Cell = 32;

void SetState(uint32_t state, uint32_t value) {
    CheckDevice(DrawingDevice().SetRenderState(state, value), "SetRenderState");
}

void Bind(const TextureRef& texture) { CheckDevice(DrawingDevice().SetTexture(0, texture), "SetTexture"); }

// The shadow is placed 64 units south of the door, so the view test takes its lower bound from Y +
// 192 and its upper from Y + 64. A test on the door's own position would drop shadows still in
// view.
void DrawDoorShadows(const GameMap& map, const MapView& view) {
    for (const Door& d : map.Doors) {
        if (d.Shadow == 0 || d.DoorSetIndex < 0 || d.NoDraw != 0) continue;
        if (d.X - 32 >= float(view.Right) || d.Y + 64 >= float(view.Bottom) || d.X + 64 <= float(view.Left) ||
            d.Y + 192 <= float(view.Top))
            continue;
        DoorPlacement at;
        at.X = d.X, at.Y = d.Y + 64, at.Z = d.Z;
        SetDoorCell(d, at);
        at.Color = d.ShadowColor, at.SecondColor = 0, at.Specular = d.ShadowSpecular;
        at.Style = d.OpenStyle, at.Opening = d.OpenAmount;
        at.FlipU = d.FlipHorizontal != 0, at.FlipV = d.FlipVertical != 0;
        at.Flattened = true;
        at.Width = 32, at.Height = 32;
        DrawDoor(d.DoorSetIndex, at);
    }
}

// A square of side s flat on the ground, centred on the pick-up.
void DrawGroundSquare(const TextureRef& texture, const PickUp& p, int32_t s, float u1, float v1, float u2, float v2) {
    // Flipping exchanges the texture coordinates and leaves the square where it is. Only the value
    // 1 flips here, whereas the effect branch of DrawPickUpShadow takes any value but 0.
    if (p.FlipHorizontal == 1) std::swap(u1, u2);
    if (p.FlipVertical == 1) std::swap(v1, v2);
    DrawWorldQuad(texture, p.X - float(s / 2), p.Y - float(s / 2), 0, float(s), float(s), 0, u1, v1, u2, v2,
                  p.ShadowColor, p.ShadowSpecular);
}

// A pick-up without an effect gets the icon of its first reward, if that names an existing item,
// and then its reward icons on top. One with an effect gets the effect alone, or nothing when the
// index is past the end of Effects.
void DrawPickUpShadow(const MapView& view, PickUp& p) {
    if (p.EffectIndex < 0) {
        if (p.Rewards[0].ItemIndex >= 0 && size_t(p.Rewards[0].ItemIndex) < Items.size()) {
            const Item& item = Items[size_t(p.Rewards[0].ItemIndex)];
            DrawGroundSquare(FindTexture(item.Icon.tgTexture), p, item.PickUpSize, 0, 0, 1, 1);
        }
        // The icons the pick-up shows, upside down as they fall on the ground.
        const RewardIcons rewards = PickUpRewardIcons(p);
        for (size_t i = 0; i < rewards.count; ++i) {
            // v2 is passed before v1, which turns the icon upside down.
            const RewardIcon& c = rewards.icons[i];
            DrawGroundSquare(SystemTextures[1], p, 48, c.u1, c.v2, c.u2, c.v1);
        }
        return;
    }
    if (size_t(p.EffectIndex) >= Effects.size()) return;
    EffectPlacement at;
    at.X = p.X, at.Y = p.Y + 24, at.Z = 0;
    // The fixed 0.5 squashes the picture to half its height, in keeping with the half-height quads
    // of the walls and tiles.
    at.ScaleX = ViewZoom, at.ScaleY = 0.5f, at.ScaleZ = ViewZoom;
    // The shadow is the picture upside down.
    at.FlipX = p.FlipHorizontal != 0, at.FlipY = p.FlipVertical == 0;
    at.Color = p.ShadowColor, at.Light = -1, at.Specular = p.ShadowSpecular;
    at.Space = EffectInWorldFlat;
    // While the game is paused the effect is still drawn but is not asked to advance.
    at.Advance = !GamePaused;
    at.Upright = false;
    at.Projection = 0;
    DrawEffect(Effects[size_t(p.EffectIndex)], p.EffectTime, p.EffectPlayback, view.Transform, at);
}

void DrawPickUpShadows(GameMap& map, const MapView& view) {
    for (PickUp& p : map.PickUps) {
        // Runs before the tests below, so a pick-up that casts no shadow in this frame is passed
        // to it too.
        PreviewPickUpClock(p);
        // A pick-up waiting to return loses its shadow only if it has no effect; one with an
        // effect keeps it.
        if (p.Shadow == 0 || p.NoDraw != 0 || (p.ReturnTimer >= 1 && p.EffectIndex < 0)) continue;
        DrawPickUpShadow(view, p);
    }
}

// Half a cell south of each wall, a further half cell for each layer of height.
void DrawWallShadows(const GameMap& map, const MapView& view) {
    // All ranges are inclusive and held to the map's bounds, so a view hanging over the map's edge
    // never reads a cell outside it. Rows start one earlier because the shadow lies below its
    // wall: a wall just above the view can still cast into it.
    const int32_t firstX = std::max(view.FirstCol, 0), lastX = std::min(view.Cols + view.FirstCol, map.UpperX);
    const int32_t firstY = std::max(view.FirstRow - 1, 0), lastY = std::min(view.Rows + view.FirstRow - 1, map.UpperY - 1);
    const int32_t lastZ = std::min(view.Layers + view.FirstLayer, map.UpperZ), firstZ = std::max(view.FirstLayer, 0);
    for (int32_t x = firstX; x <= lastX; ++x)
        for (int32_t y = firstY; y <= lastY; ++y)
            for (int32_t z = lastZ; z >= firstZ; --z) {
                const LayerCell cell = ReadLayerCell(map, FloorsAndWalls, x, y, z);
                if (cell.set == nullptr || !cell.set->WallSet()) continue;
                // For a wall at cell (2, 3) on layer 1, left is 64 and top is 96 + 16 + 32 = 144,
                // so the shadow covers 144 to 160. No texture is bound by the pass at this point,
                // so the quad is plain TileShadowColour.
                DrawBoundWorldQuad(Cell * float(x), Cell * float(y) + 16 * float(z) + 32, 0, 32, 16, 0, 0, 0, 1, 1,
                                   TileShadowColour, 0);
            }
}

// Draws the shadows of the lower object tiles and remembers the last texture it bound, so that a
// run of equal tiles binds once. It keeps references to the map and view, which must outlive it,
// and nothing else may change the bound texture while Draw runs.
class TileShadows {
public:
    TileShadows(const GameMap& map, const MapView& view) : map_(map), view_(view) {}

    void Draw() {
        // Pictures can be larger than a cell, so the view is widened by the largest one: half its
        // width on each side and its full height above and below. A largest tile of 128 x 96 adds
        // 2 columns and 3 rows.
        const int32_t mw = RoundUp(double(MaxTileWidth) / 32 / 2), mh = RoundUp(double(MaxTileHeight) / 32);
        const int32_t firstX = std::max(view_.FirstCol - mw, 0);
        const int32_t lastX = std::min(view_.Cols + view_.FirstCol + mw, map_.UpperX);
        const int32_t firstY = std::max(view_.FirstRow - mh, 0);
        const int32_t lastY = std::min(view_.Rows + view_.FirstRow + mh, map_.UpperY);
        const int32_t lastZ = std::min(view_.Layers + view_.FirstLayer, map_.UpperZ);
        const int32_t firstZ = std::max(view_.FirstLayer, 0);
        for (int32_t x = firstX; x <= lastX; ++x)
            for (int32_t y = firstY; y <= lastY; ++y)
                for (int32_t z = lastZ; z >= firstZ; --z) DrawCell(x, y, z);
    }

private:
    void DrawCell(int32_t x, int32_t y, int32_t z) {
        LayerCell cell = ReadLayerCell(map_, LowerObjects, x, y, z);
        if (cell.set == nullptr) return;
        // The distance is taken from the tile placed in the map, before animation replaces it, so
        // the shadow does not shift from frame to frame. A distance of 0 means no shadow.
        const int32_t d = cell.set->Tiles[cell.tile & 63].ShadowDistance;
        if (d == 0) return;
        cell.tile = AnimatedTile(*cell.set, cell.tile, map_.MapTime);
        const Tile& tile = cell.set->Tiles[cell.tile & 63];
        // The low six bits of a tile number choose one of 64 tiles; 0x40 mirrors it sideways and
        // 0x80 top to bottom.
        const bool flipU = (cell.tile & 0x40) != 0, flipV = (cell.tile & 0x80) != 0;
        if (tile.Graphic.tgKind == calvix::GraphicPicture) {
            const int32_t number = cell.tile & 63;
            if (slot_ != cell.slot || tile_ != number) Bind(FindTexture(tile.Graphic.tgTexture));
            slot_ = cell.slot, tile_ = number;
            // The picture is centred on the cell, halved in height and upside down. A 64 x 32
            // picture in cell (2, 3) with distance 8 gets left 64 - 32 + 16 = 48, top 96 + 8 - 32
            // + 32 = 104 and height 16.
            DrawBoundWorldQuad(Cell * float(x) - float(tile.GraphicWidth / 2) + 16,
                               Cell * float(y) + float(d) - float(tile.GraphicHeight) + 32, 0, float(tile.GraphicWidth),
                               float(tile.GraphicHeight / 2), 0, flipU ? 1.0f : 0.0f, flipV ? 0.0f : 1.0f,
                               flipU ? 0.0f : 1.0f, flipV ? 1.0f : 0.0f, TileShadowColour, 0);
        } else if (tile.Graphic.tgKind == calvix::GraphicNone) {
            if (slot_ != cell.slot || tile_ != -1) Bind(FindTexture(cell.set->Picture.tgTexture));
            slot_ = cell.slot, tile_ = -1;
            // The set's picture is a grid of 8 x 8 tiles. Number 77 is tile 13 with the sideways
            // flip: column 5, row 1, so u runs 5/8 to 6/8 before the swap, and v runs 2/8 to 1/8,
            // upside down. The flip bits are multiples of 8 and so do not disturb the column.
            const int32_t c = cell.tile % 8, r = (cell.tile & 63) / 8;
            float u1 = float(c) / 8, u2 = float(c + 1) / 8, v1 = float(r + 1) / 8, v2 = float(r) / 8;
            if (flipU) std::swap(u1, u2);
            if (flipV) std::swap(v1, v2);
            DrawBoundWorldQuad(Cell * float(x), Cell * float(y) + float(d), 0, 32, 16, 0, u1, v1, u2, v2,
                               TileShadowColour, 0);
        }
    }

    const GameMap& map_;
    const MapView& view_;
    // What is bound now: a set's slot and a tile number, or -1 for the set's whole picture. As
    // tile_ also starts at -1, the first bind depends on slot_ starting at a value no cell has.
    int32_t slot_ = -1, tile_ = -1;
};

}  // namespace

void DrawShadowsPass(const MapView& view) {
    LoopPhase = QStringLiteral("Drawing Shadows");
    // Shadows are on only when the setting is exactly -1. Picking draws none, and the Contains
    // test comes before the map is looked up.
    if (GameSettings.DrawShadows != -1 || PickingMode || !Maps.Contains(view.Map)) return;
    GameMap& map = Maps[view.Map];
    if (map.IsInterface) return;
    SetViewportDepth(3);
    SetState(gfx::RsStencilEnable, 1);
    SetState(gfx::RsCullMode, gfx::CullClockwise);
    DrawDoorShadows(map, view);
    SetState(gfx::RsCullMode, gfx::CullCounterClockwise);
    SetState(gfx::RsCullMode, gfx::CullNone);
    DrawPickUpShadows(map, view);
    SetState(gfx::RsCullMode, gfx::CullCounterClockwise);
    // Must come after the pick-ups, which bind their own textures, and before the walls, which
    // would otherwise show the last of them.
    Bind(nullptr);
    DrawWallShadows(map, view);
    TileShadows(map, view).Draw();
    SetViewportDepth(0);
    SetState(gfx::RsStencilEnable, 0);
}

}  // namespace tk
