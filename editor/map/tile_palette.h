#pragma once

// The map panel's tile palette: a tab per tile layer, the list of that
// layer's tile sets, the chosen set's 64 tiles drawn as a picture with a
// selection rectangle, and the Erase and Flip boxes. A click or a drag over
// the picture makes the stamp (TileStamp) the draw-tiles tool paints. The
// procedures keep the side bar's controls in TilePalette and the side bar
// widget shows them whenever they change.
//
// Two layouts: split (the set's left half above its right half, 32-pixel
// cells, 128 x 512) and square (the whole set at half size, 16-pixel cells,
// 128 x 128) for sets that ask for it.

#include "editor/map/tile_painting.h"

#include <QImage>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace tk {

// The tabs of tabsTiles, in order.
enum PaletteTab : int32_t { FloorTab, LowerObjectsTab, UpperObjectsTab, WallsTab, PaletteTabCount };
// The tile-set type a tab lists and paints: the Walls tab takes the floors'.
int32_t TileSetTypeOfTab(int32_t tab);

// The tile-set flags byte: "Wall Set" and "Display as a Square in Map Editor".
inline constexpr uint8_t WallSetFlag = 1;
inline constexpr uint8_t SquareDisplayFlag = 2;

inline constexpr int32_t PaletteWidth = 128;
inline constexpr int32_t SplitPaletteHeight = 512;
inline constexpr int32_t SquarePaletteHeight = 128;
inline int32_t PaletteCellSize(bool square) { return square ? 16 : 32; }
inline int32_t PaletteHeight(bool square) { return square ? SquarePaletteHeight : SplitPaletteHeight; }
// What a cleared palette picture shows.
inline constexpr QRgb PaletteBlankColor = 0xFFF0F0F0u;

// A rectangle in pixels; a destination's negative extent mirrors the copy,
// which then starts at the last pixel of its cell.
struct PaletteRect {
    int32_t x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PaletteRect&) const = default;
};

// The tile at (x \ cell, y \ cell) of an 8-column grid, the point rounded first.
int32_t TileAtGridPoint(float x, float y, int32_t cell);
// The tile under a pixel of the palette picture.
int32_t PaletteTileAt(float x, float y, bool square);
// The palette cell (column, row) under a pixel.
std::array<int32_t, 2> PaletteCellAt(float x, float y, bool square);
// The tile a palette cell shows: rows 8 and beyond of the split layout hold
// the right half of the set.
int32_t PaletteCellTile(int32_t column, int32_t row, bool square);
// Where the tile lies in the palette picture.
PaletteRect PaletteTileRect(int32_t tile, bool square);

// The copies from the 256 x 256 tile-set picture that draw the palette for a
// layout and the two flips.
struct PaletteCopy {
    PaletteRect source;
    PaletteRect destination;
    bool operator==(const PaletteCopy&) const = default;
};
std::vector<PaletteCopy> PaletteCopies(bool square, bool flipHorizontal, bool flipVertical);
// The palette picture made from the tile-set picture by those copies; the
// square layout scales each copy down with a smooth filter.
QImage BuildPalettePicture(const QImage& tileSetPicture, bool square, bool flipHorizontal, bool flipVertical);
// A blank palette picture of the layout's height.
QImage BlankPalettePicture(int32_t height);

// One entry of a list of tile sets: its text (the set's name, or its index
// when the name is empty) and the set's index among TileSets of the type.
struct TileListEntry {
    QString text;
    int32_t tileSet = -1;
    bool operator==(const TileListEntry&) const = default;
};
// Every tile set of the type.
std::vector<TileListEntry> TileSetEntries(int32_t type);
// The tile sets a tab lists: the Floor tab those without the Wall Set flag,
// the Walls tab only those with it, the object tabs every one.
std::vector<TileListEntry> PaletteTabEntries(int32_t tab);

// The side bar's controls as the procedures leave them.
struct TilePaletteState {
    int32_t tab = FloorTab;             // tabsTiles
    std::vector<TileListEntry> entries;  // listTiles
    int32_t selected = -1;               // listTiles' selection, -1 none
    // TabListIndex: each tab's selection when it was last shown.
    std::array<int32_t, PaletteTabCount> tabListIndex{};
    bool flipEnabled = true;     // both checkTilesFlip boxes
    bool sliderVisible = false;  // sliderWallsHeight
    bool square = false;         // the layout picTilesTiles shows
    QImage picture = BlankPalettePicture(SplitPaletteHeight);  // picTilesTiles
    PaletteRect rectangle{0, 0, 32, 32};                         // squareTiles
    bool rectangleVisible = true;
    // scrollTiles: the value is the pixel row at the holder's top; the holder
    // (and the bar) is viewHeight pixels high, the range 0 to the maximum.
    int32_t scroll = 0;
    int32_t scrollMaximum = 0;
    int32_t viewHeight = 0;
    // PaletteDragging, and the press that began it (LastMouseX, LastMouseY).
    bool dragging = false;
    float pressX = 0, pressY = 0;
};
extern TilePaletteState TilePalette;

// What the procedures ask of the side bar widget: show TilePalette (and the
// boxes, the drawing form and the slider) again, and whether the pointer is
// over the palette picture. Empty hooks: no side bar.
struct TilePalettePort {
    std::function<void()> show;
    std::function<bool()> pointerOnPicture;
};
extern TilePalettePort TilePaletteHooks;

struct TilePaletteGlobals {
    static void Reset();
};

// The stamp sized width x height x depth (made anew, every cell empty, when
// the size changes) and its cell (x, y, z) written. A negative set index
// takes the list's set (none while Erase is checked); a negative tile keeps
// the cell's tile. A one-cell stamp of a listed set selects that set, and
// moves the selection rectangle onto the tile, scrolled into view; a
// negative tile on a larger stamp gives every cell the set.
void ChangeTilePoint(int32_t setIndex, int32_t tileNumber, int32_t width, int32_t height, int32_t depth, int32_t x,
                     int32_t y, int32_t z);
// The chosen tab shown: its list filled, its remembered entry selected, the
// draw-tiles tool chosen and a one-cell stamp.
void tabsTiles_Click();
// Chooses the tab (a click on it).
void ChoosePaletteTab(int32_t tab);
// The palette picture drawn anew from the list's selection and the flips.
void DrawTilePalette();
// The panel's activation: every tab's remembered entry back to the first,
// then the Walls tab for platformer games, else the tab shown.
void ActivateTilePalette();

// The controls' events: a list entry chosen, the Erase box set, a Flip box
// set, the scroll bar moved, and the holder's height after a layout.
void SelectPaletteEntry(int32_t index);
void SetTilesErase(bool erase);
void SetTilesFlip(int32_t which, bool flip);
void ScrollPalette(int32_t value);
void SetPaletteViewHeight(int32_t height);
// The drawing form (optDrawTool) and the walls height (sliderWallsHeight,
// held to 0 to 10).
void SetDrawTool(int32_t tool);
void SetWallsHeight(int32_t value);
// The side bar shows the state again after others changed it.
void ShowTilePalette();

// The palette picture's mouse: button codes 1 left, 2 right, 4 middle;
// pixels of the picture. A move does nothing while the editor is not in front.
void PaletteMouseDown(int32_t button, float x, float y);
void PaletteMouseMove(int32_t buttons, float x, float y, bool editorInFront);
void PaletteMouseUp();
// The panel's tool tip stays while the pointer rests on the picture and no
// drag is under way.
bool PaletteKeepsToolTip();

// "Pick Tile"'s values, kept after the dialog closes: the tile-set type (its
// tab), the tile (0 to 63), the set among TileSets of the type (-1 after
// "None"), whether the other types' tabs stay and whether the set may be
// chosen. Its opener sets them before it shows the dialog.
extern int32_t PickedType;
extern uint8_t PickedTile;
extern int32_t PickedTileSet;
extern bool AllowOtherTypes;
extern bool AllowTileSetChoice;

struct TilePickerGlobals {
    static void Reset();
};

}  // namespace tk
