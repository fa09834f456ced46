/*
 * Paints two 256 x 256 tile sheets point by point and wraps them in TileSet records. Colour
 * functions turn a point within a 32-pixel cell into a colour, and PaintTile runs one of them over
 * a whole cell. Pebbles and flowers are laid on top, so they must come after it. Water also gets a
 * second picture of shore pieces, made by testing each point against the sides and corners where
 * another tile begins. Noise is seeded with constants.
 */
#include "examples/demo/art_tiles.h"

#include "examples/demo/art_canvas.h"
#include "examples/demo/demo_art.h"

#include <algorithm>
#include <array>

namespace tk::demo {

namespace {

constexpr int Cell = 32;
// Eight cells a side, which is the 8 that TileX and TileY divide by, so these must change
// together.
constexpr int Sheet = 256;

// The top-left pixel of tile k on its sheet.
int TileX(int k) { return (k % 8) * Cell; }
// Tile 8, for instance, starts the second row, at (0, 32).
int TileY(int k) { return (k / 8) * Cell; }

// The colour lighter or darker by up to spread percent, by the point.
uint32_t Varied(uint32_t c, int x, int y, uint32_t seed, int spread) {
    // With spread 6, noise 0 gives 94 percent and noise 255 gives 106.
    return Scaled(c, 100 - spread + PointNoise(x, y, seed) * 2 * spread / 255);
}

uint32_t GrassAt(int x, int y) {
    const int blade = PointNoise(x, y, 11);
    if (blade > 248) return Rgb(118, 180, 76);
    // Testing the point below as well makes a dark blade two pixels tall.
    if (blade < 10 || PointNoise(x, y + 1, 11) < 10) return Rgb(64, 124, 48);
    return Varied(Rgb(84, 150, 60), x, y, 12, 6);
}

uint32_t PathAt(int x, int y) { return Varied(Rgb(180, 146, 98), x, y, 21, 7); }

uint32_t SandAt(int x, int y) { return Varied(Rgb(218, 196, 136), x, y, 31, 5); }

// Water whose ripples depend on the point in its cell alone, so that the
// plain tile and every auto-tile piece join.
uint32_t WaterAt(int x, int y) {
    // Every second band of eight rows is shifted by 6, half the ripple's period of 12: crests
    // start at x = 0, 12 and 24 in one band, at 6, 18 and 30 in the next.
    const int row = y % 8, shift = (y / 8) % 2 * 6;
    if (row == 3 && (x + shift) % 12 < 5) return Rgb(128, 184, 232);
    if (row == 4 && (x + shift) % 12 >= 1 && (x + shift) % 12 < 4) return Rgb(92, 152, 212);
    return Varied(Rgb(50, 104, 178), x, y, 41, 4);
}

void PaintTile(Canvas& sheet, int k, uint32_t (*colour)(int, int)) {
    // The colour function gets the point within the cell, not on the sheet, so a pattern doesn't
    // depend on the tile's number.
    for (int y = 0; y < Cell; ++y)
        for (int x = 0; x < Cell; ++x) sheet.Set(TileX(k) + x, TileY(k) + y, colour(x, y));
}

void PaintPebbles(Canvas& sheet, int k) {
    Noise noise(0x5EB1u + uint32_t(k));
    for (int n = 0; n < 5; ++n) {
        // The furthest pebble ends at 26 + 4 = 30, so none spills into the neighbouring tile.
        const int x = noise.Between(2, 26), y = noise.Between(2, 26), size = noise.Between(2, 4);
        // The shadow goes first, one pixel lower, so that the stone covers all but its lower rim.
        sheet.FillEllipse(TileX(k) + x, TileY(k) + y + 1, size, size - 1, Argb(90, 60, 40, 20));
        sheet.FillEllipse(TileX(k) + x, TileY(k) + y, size, size - 1, Rgb(150, 140, 128));
    }
}

void PaintFlowers(Canvas& sheet, int k) {
    static constexpr std::array<uint32_t, 3> Petals = {Rgb(236, 232, 240), Rgb(240, 200, 64), Rgb(220, 96, 140)};
    Noise noise(0xF10Eu);
    for (int n = 0; n < 4; ++n) {
        // Centres keep at least three pixels from the cell's edge, leaving room for the petals
        // around them.
        const int x = TileX(k) + noise.Between(3, 26), y = TileY(k) + noise.Between(3, 26);
        const uint32_t petal = Petals[size_t(noise.Below(3))];
        sheet.Set(x - 1, y, petal);
        sheet.Set(x + 1, y, petal);
        sheet.Set(x, y - 1, petal);
        sheet.Set(x, y + 1, petal);
        sheet.Set(x, y, Rgb(250, 220, 80));
    }
}

// Which of a water cell's eight neighbours are another tile.
struct Shore {
    // DrawShorePieces names these fields in its initializers, which must follow the order of
    // declaration.
    bool west = false, north = false, east = false, south = false;
    bool northWest = false, northEast = false, southEast = false, southWest = false;
};

// With two pixels of foam the band is 9 wide, which fits within one 16-pixel quarter.
constexpr int Bank = 7;

// Whether the point lies within width pixels of a side or a corner where
// the water meets another tile.
bool OnBank(const Shore& s, int x, int y, int width) {
    // A corner gives a quarter disc: with width 7 the point (4, 5) is inside, as 41 < 49, but (5,
    // 5) is not, as 50 is more. A corner flag adds nothing when a side next to it is set.
    const auto near = [&](int dx, int dy) { return dx * dx + dy * dy < width * width; };
    return (s.west && x < width) || (s.east && x >= Cell - width) || (s.north && y < width) ||
           (s.south && y >= Cell - width) || (s.northWest && near(x, y)) || (s.northEast && near(Cell - 1 - x, y)) ||
           (s.southEast && near(Cell - 1 - x, Cell - 1 - y)) || (s.southWest && near(x, Cell - 1 - y));
}

void PaintShoreCell(Canvas& canvas, int left, int top, const Shore& shore) {
    for (int y = 0; y < Cell; ++y) {
        for (int x = 0; x < Cell; ++x) {
            uint32_t c = WaterAt(x, y);
            // The narrow test comes first because the wider one also holds on the bank, and would
            // turn the sand to foam.
            if (OnBank(shore, x, y, Bank))
                c = SandAt(x, y);
            else if (OnBank(shore, x, y, Bank + 2))
                c = Rgb(196, 226, 244);  // foam along the bank
            canvas.Set(left + x, top + y, c);
        }
    }
}

// The water's auto-tile pieces: an 8 x 8 grid of 16-pixel quarters, each
// 2 x 2 block one whole cell, at block column "kind" and row "variant" as
// the floor's auto-tiling names them.
calvix::Graphic DrawShorePieces() {
    Canvas pieces(4 * Cell, 4 * Cell);
    const auto block = [&](int kind, int variant, Shore shore) {
        PaintShoreCell(pieces, kind * Cell, variant * Cell, shore);
    };
    block(0, 0, {.west = true, .north = true, .east = true, .south = true});
    // Kinds 0 to 2 by variants 1 to 3 form a 3 x 3 pool, each cell banked on the sides where it
    // touches the rim.
    block(0, 1, {.west = true, .north = true});
    block(0, 2, {.west = true});
    block(0, 3, {.west = true, .south = true});
    block(1, 0, {});
    block(1, 1, {.north = true});
    block(1, 2, {});
    block(1, 3, {.south = true});
    block(2, 0, {.northWest = true, .northEast = true, .southEast = true, .southWest = true});
    block(2, 1, {.north = true, .east = true});
    block(2, 2, {.east = true});
    block(2, 3, {.east = true, .south = true});
    // Water on all four sides and another tile at one corner; the order here is by rows, unlike
    // the clockwise order in Shore.
    block(3, 0, {.northWest = true});
    block(3, 1, {.northEast = true});
    block(3, 2, {.southWest = true});
    block(3, 3, {.southEast = true});
    return PictureOf(pieces);
}

void PaintStoneWall(Canvas& sheet, int k) {
    const int left = TileX(k), top = TileY(k);
    for (int y = 0; y < Cell; ++y) {
        // Odd courses move by 8, half a stone, so the upright joints don't line up.
        const int course = y / 8, shift = course % 2 * 8;
        for (int x = 0; x < Cell; ++x) {
            const bool mortar = y % 8 == 7 || (x + shift) % 16 == 15;
            // The number only picks one of five shades, 92 to 108 percent: at (20, 10) it is 1 * 7
            // + 1 * 3 = 10, giving 92.
            const int brick = ((x + shift) / 16) * 7 + course * 3;
            uint32_t c = mortar ? Rgb(88, 84, 80) : Varied(Scaled(Rgb(150, 146, 140), 92 + brick % 5 * 4), x, y, 51, 6);
            if (!mortar && y % 8 == 0) c = Scaled(c, 115);  // lit top edge of each stone
            sheet.Set(left + x, top + y, c);
        }
    }
}

void PaintTimberWall(Canvas& sheet, int k) {
    const int left = TileX(k), top = TileY(k);
    for (int y = 0; y < Cell; ++y) {
        for (int x = 0; x < Cell; ++x) {
            const bool seam = x % 8 == 7;
            const bool beam = y >= 13 && y < 18;
            uint32_t c = Varied(Rgb(150, 102, 58), x / 2, y * 3 + x % 8, 61, 8);
            if (seam) c = Rgb(92, 60, 34);
            // Set after the seam so that the beam runs unbroken across the boards, with a lighter
            // top row.
            if (beam) c = y == 13 ? Rgb(120, 80, 44) : Varied(Rgb(100, 66, 36), x, y, 62, 6);
            sheet.Set(left + x, top + y, c);
        }
    }
}

}  // namespace

TileSet DrawGroundTiles() {
    TileSet set;
    set.Id = GroundTileSetId;
    set.Name = set.DisplayName = QStringLiteral("Ground");
    Canvas sheet(Sheet, Sheet);
    PaintTile(sheet, GrassTile, GrassAt);
    PaintTile(sheet, PathTile, PathAt);
    PaintPebbles(sheet, PathTile);
    PaintTile(sheet, FlowerTile, GrassAt);
    PaintFlowers(sheet, FlowerTile);
    PaintTile(sheet, WaterTile, WaterAt);
    // Encoded only once all four tiles are painted.
    set.Picture = PictureOf(sheet);
    set.Tiles[GrassTile].Name = QStringLiteral("Grass");
    set.Tiles[PathTile].Name = QStringLiteral("Path");
    set.Tiles[FlowerTile].Name = QStringLiteral("Flowers");
    Tile& water = set.Tiles[WaterTile];
    water.Name = QStringLiteral("Water");
    TerraformationGraphic bank;
    bank.Graphic = DrawShorePieces();
    // The one picture serves whatever tile lies next to the water.
    bank.NeighbourSet = -1;
    bank.Style = 0;
    water.TerraformationGraphics.push_back(std::move(bank));
    return set;
}

TileSet DrawWallTiles() {
    TileSet set;
    set.Id = WallTileSetId;
    set.Name = set.DisplayName = QStringLiteral("Walls");
    // Bit 0 marks a wall set.
    set.Flags = 1;
    Canvas sheet(Sheet, Sheet);
    PaintStoneWall(sheet, WallTile);
    PaintTimberWall(sheet, TimberWallTile);
    set.Picture = PictureOf(sheet);
    set.Tiles[WallTile].Name = QStringLiteral("Stone wall");
    set.Tiles[TimberWallTile].Name = QStringLiteral("Timber wall");
    return set;
}

}  // namespace tk::demo
