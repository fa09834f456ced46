#include "engine/render/floor_drawing.h"

#include "engine/model/game_map.h"
#include "engine/render/tile_quad.h"
#include "engine/world/lighting.h"

#include <calvix/calvix.h>

#include <array>

namespace tk {

namespace {

constexpr float Cell = 32, Quarter = 16;

// The light at grid point (i, j, k); white (no light) where the map has no
// such point or its grid is not made.
int32_t GridColour(const GameMap& map, int32_t i, int32_t j, int32_t k) {
    if (i < 0 || j < 0 || k < 0 || i > map.UpperX + 1 || j > map.UpperY + 1 || k > map.UpperZ + 1) return -1;
    const size_t index = LightPointIndex(map, i, j, k);
    return index < map.LightGrid.size() ? map.LightGrid[index] : -1;
}

struct GridPoint {
    int32_t i, j, k;
};

// Corner colours (top left, top right, bottom left, bottom right): each the
// average of the pivot and that corner's grid point, less the mask's bits.
std::array<int32_t, 4> CornerColours(const GameMap& map, GridPoint pivot, const std::array<GridPoint, 4>& corners,
                                     int32_t colourMask) {
    const int32_t p = GridColour(map, pivot.i, pivot.j, pivot.k);
    std::array<int32_t, 4> colours{};
    for (size_t n = 0; n < 4; ++n) {
        const GridPoint& c = corners[n];
        colours[n] = calvix::ColorAverage(p, GridColour(map, c.i, c.j, c.k)) & ~colourMask;
    }
    return colours;
}

struct TextureRect {
    float u1, v1, u2, v2;
};

// The quad at (x, y, z) of that width and extent: along y on the ground, up z
// for a wall.
void DrawPiece(float x, float y, float z, float width, float extent, bool wall, const TextureRect& t,
               const std::array<int32_t, 4>& colours) {
    DrawTileQuad(x, y, z, width, wall ? 0 : extent, wall ? extent : 0, t.u1, t.v1, t.u2, t.v2, colours[0],
                 colours[1], colours[2], colours[3], 0, 0, 0, 1);
}

}  // namespace

void DrawLitFloorTile(int32_t mapIndex, int32_t x, int32_t y, int32_t z, int32_t colourMask, int32_t quarter,
                      uint8_t piece, bool wall) {
    if (!Maps.Contains(mapIndex)) return;
    const GameMap& map = Maps[mapIndex];
    const int32_t c = quarter % 2, r = quarter / 2;
    const int32_t column = c + ((piece / 16) % 4) * 2, row = r + (piece / 64) * 2;
    const TextureRect t{float(column) / 8, float(row) / 8, float(column + 1) / 8, float(row + 1) / 8};
    const float px = float(x) * Cell + float(c) * Quarter;
    if (wall) {
        const std::array<GridPoint, 4> face{{{x, y + 1, z + 1}, {x + 1, y + 1, z + 1}, {x, y + 1, z}, {x + 1, y + 1, z}}};
        const auto colours = CornerColours(map, {x + c, y + 1, z + 1 - r}, face, colourMask);
        DrawPiece(px, float(y) * Cell + Cell, float(z) * Cell + Quarter - float(r) * Quarter, Quarter, Quarter, true,
                  t, colours);
    } else {
        const auto colours = CornerColours(map, {x + c, y + r, z},
                                           {{{x, y, z}, {x + 1, y, z}, {x, y + 1, z}, {x + 1, y + 1, z}}}, colourMask);
        DrawPiece(px, float(y) * Cell + float(r) * Quarter, float(z) * Cell, Quarter, Quarter, false, t, colours);
    }
}

void DrawFloorTile(int32_t mapIndex, int32_t x, int32_t y, int32_t z, int32_t colourMask, int32_t quarter,
                   int32_t overlap, int32_t dx, int32_t dy, bool wall) {
    if (!Maps.Contains(mapIndex)) return;
    const GameMap& map = Maps[mapIndex];
    const int32_t c = quarter % 2, r = quarter / 2;
    const int32_t givenDx = dx, givenDy = dy;
    // A piece toward a lower neighbour starts in that neighbour's cell.
    if (dx < 0) --x, dx = 0;
    if (dy < 0) --y, dy = 0;

    TextureRect t{};
    float width = Quarter, extent = Quarter;
    if (overlap == OverlapInnerCorner) {
        // The fourth column of 32-unit cells, the row given by the quarter.
        t = {0.75f, float(quarter) / 4, 1.0f, float(quarter + 1) / 4};
        width = extent = Cell;
    } else {
        const bool h = (overlap & OverlapHorizontal) != 0, v = (overlap & OverlapVertical) != 0;
        int32_t hc = h ? (c == 0 ? 0 : 5) : (c == 0 ? 2 : 3);
        int32_t vc = v ? (r == 0 ? 2 : 7) : (r == 0 ? 4 : 5);
        float uStep = 1.0f / 8, vStep = 1.0f / 8;
        if (givenDx != 0) {
            if (givenDx == 1) --hc;
            hc /= 2, uStep = 1.0f / 4, width = Cell;
        }
        if (givenDy != 0) {
            if (givenDy == 1) --vc;
            vc /= 2, vStep = 1.0f / 4, extent = Cell;
        }
        t = {float(hc) * uStep, float(vc) * vStep, float(hc + 1) * uStep, float(vc + 1) * vStep};
    }

    const int32_t gx = x + dx, gy = y + dy;
    const auto colours = CornerColours(map, {gx + c, gy + r, z},
                                       {{{gx, gy, z}, {gx + 1, gy, z}, {gx, gy + 1, z}, {gx + 1, gy + 1, z}}},
                                       colourMask);
    const float px = float(x) * Cell + float(c + dx) * Quarter;
    if (wall)
        DrawPiece(px, float(y) * Cell + Cell, float(z) * Cell + Quarter - float(r + dy) * Quarter, width, extent, true,
                  t, colours);
    else
        DrawPiece(px, float(y) * Cell + float(r + dy) * Quarter, float(z) * Cell, width, extent, false, t, colours);
}

}  // namespace tk
