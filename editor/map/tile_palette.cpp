/*
 * Keeps the tile palette's state and turns clicks, drags and picks into the tile stamp that
 * painting uses. A tab yields a filtered list of sets, the selected entry yields the picture, and
 * points on the picture are converted to tile numbers that ChangeTilePoint writes into TileStamp.
 * Selecting, redrawing and switching erase all come back to ChangeTilePoint, which may itself
 * select an entry, so these functions re-enter each other and the order of their assignments
 * matters. The state lives in the TilePalette global, and the optional hooks put it on screen.
 */
#include "editor/map/tile_palette.h"

#include "editor/map/editor_layers.h"
#include "editor/map/map_panel_port.h"
#include "editor/map/map_panel_state.h"
#include "editor/map/map_view_state.h"
#include "editor/map/preview_scene.h"
#include "editor/project/genres.h"
#include "editor/resources/module/graphic_previews.h"
#include "engine/base/globals_group.h"
#include "engine/model/resources.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tk {

#define TK_TILE_PALETTE_GLOBALS(X) \
    X(TilePalette, )               \
    X(TilePaletteHooks, )

TK_TILE_PALETTE_GLOBALS(TK_DEFINE_GLOBAL)

void TilePaletteGlobals::Reset() { TK_TILE_PALETTE_GLOBALS(TK_RESET_GLOBAL) }

#define TK_TILE_PICKER_GLOBALS(X) \
    X(PickedType, 0)              \
    X(PickedTile, 0)              \
    X(PickedTileSet, 0)           \
    X(AllowOtherTypes, false)     \
    X(AllowTileSetChoice, false)

TK_TILE_PICKER_GLOBALS(TK_DEFINE_GLOBAL)

void TilePickerGlobals::Reset() { TK_TILE_PICKER_GLOBALS(TK_RESET_GLOBAL) }

namespace {

constexpr int32_t TileSetPictureSize = 256;
constexpr int32_t TileSize = 32;
constexpr int32_t TileColumns = 8;

// Halves go to the even neighbour in the default rounding mode, so 2.5 becomes 2 and 3.5 becomes
// 4.
int32_t Rounded(float v) { return static_cast<int32_t>(std::nearbyint(v)); }

// The picture's pixel under a point, rounded and held inside the picture so
// that a point on its last half pixel stays on its last cell.
std::array<int32_t, 2> PalettePixel(float x, float y, bool square) {
    // On a palette 128 pixels wide, x = 127.6 rounds to 128, which would be a column too far, and
    // is held at 127.
    return {std::clamp(Rounded(x), 0, PaletteWidth - 1), std::clamp(Rounded(y), 0, PaletteHeight(square) - 1)};
}

const TileSet* SetOfType(int32_t type, int32_t index) {
    if (type < 0 || type >= TileSetTypeCount || index < 0) return nullptr;
    const auto& sets = TileSets[size_t(type)];
    return size_t(index) < sets.size() ? &sets[size_t(index)] : nullptr;
}

bool ShowsSquare(const TileSet* set) { return set && (set->Flags & SquareDisplayFlag) != 0; }

const TileSet* SelectedSet() {
    const TilePaletteState& p = TilePalette;
    if (p.selected < 0 || size_t(p.selected) >= p.entries.size()) return nullptr;
    // A list row is not a set index, because the tabs filter their lists; the entry carries the
    // real index.
    return SetOfType(TileSetTypeOfTab(p.tab), p.entries[size_t(p.selected)].tileSet);
}

void Show() {
    if (TilePaletteHooks.show) TilePaletteHooks.show();
}

// The maximum is negative when the picture is shorter than the view, and then 0 is the one valid
// position.
int32_t ScrollLimit() { return std::max(0, TilePalette.scrollMaximum); }

// The scroll bar takes only values inside its range.
void TryScroll(int32_t value) {
    if (value >= 0 && value <= ScrollLimit()) TilePalette.scroll = value;
}

void UpdateScrollRange() {
    TilePaletteState& p = TilePalette;
    // The maximum must be renewed before the clamp, which uses it. A picture of 512 in a view of
    // 300 can scroll to 212.
    p.scrollMaximum = p.picture.height() - p.viewHeight;
    p.scroll = std::clamp(p.scroll, 0, ScrollLimit());
}

void ScrollRectangleIntoView() {
    const TilePaletteState& p = TilePalette;
    // Before the holder is laid out there is no view to keep it in.
    if (p.viewHeight <= 0) return;
    // Scrolls by the least amount needed: in a view of 100 at scroll 0, a rectangle at y 128 and
    // 32 high moves the scroll to 60. The top edge is tested first, so it wins when the rectangle
    // is taller than the view.
    const PaletteRect& r = p.rectangle;
    if (r.y < p.scroll) TryScroll(r.y);
    else if (p.scroll + p.viewHeight < r.y + r.height) TryScroll(r.y + r.height - p.viewHeight);
}

bool InsidePicture(float x, float y) {
    const QImage& picture = TilePalette.picture;
    return x >= 0 && x < float(picture.width()) && y >= 0 && y < float(picture.height());
}

TileStampCell* StampCell(int32_t x, int32_t y, int32_t z) {
    TileStampRecord& s = TileStamp;
    if (x < 0 || y < 0 || z < 0 || x >= s.sizeX || y >= s.sizeY || z >= s.sizeZ) return nullptr;
    // The same order as PlaceTiles reads, X fastest, then Y, then Z; the two must stay in step.
    const size_t at = size_t(x) + size_t(s.sizeX) * (size_t(y) + size_t(s.sizeY) * size_t(z));
    return at < s.cells.size() ? &s.cells[at] : nullptr;
}

void SetErased(bool erase) {
    // Both flags are set before ChangeTilePoint because it reads them: TilesErase decides whether
    // the single cell gets the selected set, and the rectangle moves only while visible.
    TilesErase = erase;
    TilePalette.rectangleVisible = !erase;
    ChangeTilePoint(-1, -1, 1, 1, 1, 0, 0, 0);
    if (erase) {
        if (TileStampCell* cell = StampCell(0, 0, 0)) cell->tileSet = -1;
    }
}

}  // namespace

// Floors and walls share one set type but have separate tabs; for the other tabs the tab number is
// the type.
int32_t TileSetTypeOfTab(int32_t tab) { return tab == WallsTab ? int32_t(FloorsAndWalls) : tab; }

// Whole division comes before the multiplication: point (70, 40) with cell 32 is row 1, column 2,
// so tile 10.
int32_t TileAtGridPoint(float x, float y, int32_t cell) { return Rounded(y) / cell * TileColumns + Rounded(x) / cell; }

int32_t PaletteTileAt(float x, float y, bool square) {
    const auto [px, py] = PalettePixel(x, y, square);
    if (square) return TileAtGridPoint(float(px), float(py), 16);
    if (py < TileSetPictureSize) return TileAtGridPoint(float(px), float(py), TileSize);
    // The lower half shows columns 4 to 7 of the set, so adding the palette width shifts the point
    // into them. Point (40, 300) gives row 1 and (40 + 128) / 32 = 5, so tile 13.
    return (py - TileSetPictureSize) / TileSize * TileColumns + (px + PaletteWidth) / TileSize;
}

// These are cells of the picture as displayed, which a drag can span as a rectangle;
// PaletteCellTile turns them into tile numbers.
std::array<int32_t, 2> PaletteCellAt(float x, float y, bool square) {
    const auto [px, py] = PalettePixel(x, y, square);
    const int32_t cell = PaletteCellSize(square);
    return {px / cell, py / cell};
}

int32_t PaletteCellTile(int32_t column, int32_t row, bool square) {
    const int32_t tile = row * TileColumns + column;
    // Below row 8 the split palette continues with column 4 of row 0, so row 8, column 0 is 64 -
    // 60 = 4 and row 9, column 1 is tile 13.
    return row < 8 || square ? tile : tile - 60;
}

PaletteRect PaletteTileRect(int32_t tile, bool square) {
    // The reverse of PaletteTileAt: tile 13 is column 5, row 1, so its split rectangle starts at
    // (32, 288).
    const int32_t c = tile % TileColumns, r = tile / TileColumns;
    if (square) return {16 * c, 16 * r, 16, 16};
    if (c < 4) return {TileSize * c, TileSize * r, TileSize, TileSize};
    return {TileSize * (c - 4), TileSize * (r + 8), TileSize, TileSize};
}

// Tiles flip in place, each staying in its own cell, so the picture is cut into strips or single
// tiles instead of being mirrored whole. A negative width or height marks a mirrored copy, whose x
// or y is then its last pixel.
std::vector<PaletteCopy> PaletteCopies(bool square, bool flipHorizontal, bool flipVertical) {
    std::vector<PaletteCopy> copies;
    if (square) {
        if (!flipHorizontal && !flipVertical) return {{{0, 0, 256, 256}, {0, 0, 128, 128}}};
        if (!flipVertical) {
            // Strip 1 lands at x 31 with width -16, covering pixels 16 to 31.
            for (int32_t c = 0; c < 8; ++c) copies.push_back({{32 * c, 0, 32, 256}, {16 * c + 15, 0, -16, 128}});
        } else if (!flipHorizontal) {
            for (int32_t r = 0; r < 8; ++r) copies.push_back({{0, 32 * r, 256, 32}, {0, 16 * r + 15, 128, -16}});
        } else {
            for (int32_t c = 0; c < 8; ++c)
                for (int32_t r = 0; r < 8; ++r)
                    copies.push_back({{32 * c, 32 * r, 32, 32}, {16 * c + 15, 16 * r + 15, -16, -16}});
        }
        return copies;
    }
    // The set's left half goes on top and its right half below it, at y 256, which is the layout
    // PaletteTileAt assumes.
    if (!flipHorizontal && !flipVertical)
        return {{{0, 0, 128, 256}, {0, 0, 128, 256}}, {{128, 0, 128, 256}, {0, 256, 128, 256}}};
    if (!flipVertical) {
        for (int32_t c = 0; c < 4; ++c) {
            copies.push_back({{32 * c, 0, 32, 256}, {32 * c + 31, 0, -32, 256}});
            copies.push_back({{32 * c + 128, 0, 32, 256}, {32 * c + 31, 256, -32, 256}});
        }
    } else if (!flipHorizontal) {
        for (int32_t r = 0; r < 8; ++r) {
            copies.push_back({{0, 32 * r, 128, 32}, {0, 32 * r + 31, 128, -32}});
            copies.push_back({{128, 32 * r, 128, 32}, {0, 32 * (r + 8) + 31, 128, -32}});
        }
    } else {
        for (int32_t c = 0; c < 4; ++c)
            for (int32_t r = 0; r < 8; ++r) {
                copies.push_back({{32 * c, 32 * r, 32, 32}, {32 * c + 31, 32 * r + 31, -32, -32}});
                copies.push_back({{32 * c + 128, 32 * r, 32, 32}, {32 * c + 31, 32 * (r + 8) + 31, -32, -32}});
            }
    }
    return copies;
}

QImage BlankPalettePicture(int32_t height) {
    QImage picture(PaletteWidth, height, QImage::Format_RGB32);
    picture.fill(PaletteBlankColor);
    return picture;
}

QImage BuildPalettePicture(const QImage& tileSetPicture, bool square, bool flipHorizontal, bool flipVertical) {
    QImage palette = BlankPalettePicture(PaletteHeight(square));
    const QImage source = tileSetPicture.convertToFormat(QImage::Format_RGB32);
    QPainter painter(&palette);
    // Source mode replaces the blank background outright instead of blending with it.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (const PaletteCopy& copy : PaletteCopies(square, flipHorizontal, flipVertical)) {
        const PaletteRect& s = copy.source;
        const PaletteRect& d = copy.destination;
        QImage piece = source.copy(s.x, s.y, s.width, s.height);
        const int32_t width = std::abs(d.width), height = std::abs(d.height);
        // Sizes differ in the square display, where 32 pixels shrink to 16; split copies keep
        // their size and skip the smoothing.
        if (width != s.width || height != s.height)
            piece = piece.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        piece = piece.mirrored(d.width < 0, d.height < 0);
        // A mirrored copy ends at the destination's first pixel.
        painter.drawImage(d.width < 0 ? d.x + d.width + 1 : d.x, d.height < 0 ? d.y + d.height + 1 : d.y, piece);
    }
    return palette;
}

std::vector<TileListEntry> TileSetEntries(int32_t type) {
    std::vector<TileListEntry> entries;
    if (type < 0 || type >= TileSetTypeCount) return entries;
    const auto& sets = TileSets[size_t(type)];
    // The terraformation preview's hidden sets behind the project's are no choice.
    const size_t shown = type == FloorsAndWalls && SpareFloorSet >= 0 ? std::min(sets.size(), size_t(SpareFloorSet))
                                                                      : sets.size();
    for (size_t i = 0; i < shown; ++i) {
        // An unnamed set is listed under its number, so its row is not blank.
        const QString& name = sets[i].Name;
        entries.push_back({name.isEmpty() ? QString::number(i) : name, int32_t(i)});
    }
    return entries;
}

std::vector<TileListEntry> PaletteTabEntries(int32_t tab) {
    std::vector<TileListEntry> entries = TileSetEntries(TileSetTypeOfTab(tab));
    if (tab != FloorTab && tab != WallsTab) return entries;
    const bool walls = tab == WallsTab;
    // Filtering makes rows and set indexes drift apart: with sets floor, wall, floor, row 1 of the
    // Floor tab is set 2.
    std::erase_if(entries, [walls](const TileListEntry& e) {
        return TileSets[FloorsAndWalls][size_t(e.tileSet)].WallSet() != walls;
    });
    return entries;
}

// Passes through several cases: a single cell with a set given also selects that set in the list;
// a set of -1 takes the selected one; without a tile a larger stamp gets the set in all its cells.
// Calls with unchanged sizes keep the other cells, which lets a drag fill a stamp one cell at a
// time.
void ChangeTilePoint(int32_t setIndex, int32_t tileNumber, int32_t width, int32_t height, int32_t depth, int32_t x,
                     int32_t y, int32_t z) {
    TilePaletteState& p = TilePalette;
    TileStampType = TileSetTypeOfTab(p.tab);
    // A stamp has at least one cell.
    width = std::max(1, width), height = std::max(1, height), depth = std::max(1, depth);
    TileStampRecord& stamp = TileStamp;
    // A change of size throws the old cells away and starts with default ones.
    if (stamp.sizeX != width || stamp.sizeY != height || stamp.sizeZ != depth)
        stamp = {width, height, depth, std::vector<TileStampCell>(size_t(width) * size_t(height) * size_t(depth))};
    const bool single = width == 1 && height == 1 && depth == 1;

    if (setIndex >= 0 && single) {
        const auto found = std::find_if(p.entries.begin(), p.entries.end(),
                                        [setIndex](const TileListEntry& e) { return e.tileSet == setIndex; });
        if (found != p.entries.end()) {
            // Selecting redraws the palette, which calls back here with set -1 and cannot reach
            // this branch again. The outer call then continues and writes the requested cell over
            // what the inner one left.
            SelectPaletteEntry(int32_t(found - p.entries.begin()));
            SetTilesErase(false);
            p.rectangleVisible = true;
        }
    }
    if (setIndex < 0) {
        // With nothing selected the set stays -1, an empty cell.
        if (p.selected >= 0 && size_t(p.selected) < p.entries.size()) setIndex = p.entries[size_t(p.selected)].tileSet;
        if (single) {
            // A single cell while erasing must stay empty, so the set just taken from the list is
            // dropped again.
            if (!TilesErase) p.rectangleVisible = true;
            else setIndex = -1;
        }
    }
    if (tileNumber >= 0 || single) {
        if (TileStampCell* cell = StampCell(x, y, z)) {
            cell->tileSet = setIndex;
            if (tileNumber >= 0) cell->tile = tileNumber % TilesPerSet;
            // A larger stamp's rectangle belongs to PaletteMouseMove, so it is not moved here.
            if (single && p.rectangleVisible && setIndex >= 0)
                p.rectangle = PaletteTileRect(cell->tile, ShowsSquare(SetOfType(TileStampType, setIndex)));
        }
    } else {
        for (TileStampCell& cell : stamp.cells) cell.tileSet = setIndex;
    }
    ScrollRectangleIntoView();
    Show();
}

void tabsTiles_Click() {
    TilePaletteState& p = TilePalette;
    if (p.tab < 0 || p.tab >= PaletteTabCount) p.tab = FloorTab;
    // Leaving the Walls tab clears the flag that the lighting warning was shown.
    if (p.tab != WallsTab) LightWarningShown = false;
    p.flipEnabled = p.tab != WallsTab;
    p.sliderVisible = p.tab == WallsTab;
    MapTool = 2;
    p.entries = PaletteTabEntries(p.tab);
    // SelectPaletteEntry ignores an index that is already selected; -1 makes it redraw even when
    // the same row is chosen again.
    p.selected = -1;
    if (!p.entries.empty()) {
        // The sets may have changed since the tab was last shown.
        SelectPaletteEntry(std::clamp(p.tabListIndex[size_t(p.tab)], 0, int32_t(p.entries.size()) - 1));
    } else {
        DrawTilePalette();
    }
    ChangeTilePoint(-1, -1, 1, 1, 1, 0, 0, 0);
    if (MapPanel.layout) MapPanel.layout();
}

void ChoosePaletteTab(int32_t tab) {
    if (tab < 0 || tab >= PaletteTabCount) return;
    TilePalette.tab = tab;
    tabsTiles_Click();
}

void DrawTilePalette() {
    TilePaletteState& p = TilePalette;
    // Takes the newly selected set into the stamp, so p.selected must be set before drawing. Any
    // larger stamp shrinks to one cell here.
    ChangeTilePoint(-1, -1, 1, 1, 1, 0, 0, 0);
    p.square = false;
    p.picture = BlankPalettePicture(SplitPaletteHeight);
    const TileSet* set = SelectedSet();
    if (set) {
        p.square = ShowsSquare(set);
        p.picture = BlankPalettePicture(PaletteHeight(p.square));
    }
    // The blank already has the final height, so the scroll range is right whether or not the
    // set's picture can be painted.
    UpdateScrollRange();
    if (set) {
        // Remembers the row for this tab, which tabsTiles_Click restores when the tab is shown
        // again.
        p.tabListIndex[size_t(p.tab)] = p.selected;
        p.sliderVisible = p.tab == WallsTab;
        const QImage picture = PaintGraphic(set->Picture, TileSetPictureSize, TileSetPictureSize, true);
        // When no picture comes back, the blank one stays.
        if (!picture.isNull()) p.picture = BuildPalettePicture(picture, p.square, TilesFlip[0] != 0, TilesFlip[1] != 0);
    }
    Show();
}

void ActivateTilePalette() {
    // Forgets the remembered rows, so every tab starts at its first entry. Platformer projects
    // open on the Walls tab; others keep the current tab.
    TilePalette.tabListIndex = {};
    if (GenreHasTag(QStringLiteral("Platformer"))) TilePalette.tab = WallsTab;
    tabsTiles_Click();
}

void SelectPaletteEntry(int32_t index) {
    TilePaletteState& p = TilePalette;
    // An index of -1 is accepted and clears the selection. A repeated index does nothing, which
    // also ends the round trip through ChangeTilePoint.
    if (index < -1 || index >= int32_t(p.entries.size()) || index == p.selected) return;
    p.selected = index;
    DrawTilePalette();
}

void SetTilesErase(bool erase) {
    // SetErased shrinks the stamp to one cell, so a call that changes nothing must not reach it.
    if (erase != TilesErase) SetErased(erase);
}

void SetTilesFlip(int32_t which, bool flip) {
    if (which < 0 || which > 1) return;
    // Index 0 is the horizontal flip and 1 the vertical one. The redraw that follows also resets
    // the stamp to a single cell.
    TilesFlip[size_t(which)] = flip ? 1 : 0;
    DrawTilePalette();
}

void ScrollPalette(int32_t value) {
    // A value out of range leaves the scroll as it was, and showing again puts the bar back in
    // line with it.
    TryScroll(value);
    Show();
}

void SetPaletteViewHeight(int32_t height) {
    TilePalette.viewHeight = std::max(0, height);
    UpdateScrollRange();
    Show();
}

void SetDrawTool(int32_t tool) {
    if (tool >= 0 && tool <= 3) DrawTool = tool;
}

void SetWallsHeight(int32_t value) { WallsHeight = std::clamp(value, MinWallsHeight, MaxWallsHeight); }

void ShowTilePalette() { Show(); }

void PaletteMouseDown(int32_t button, float x, float y) {
    if (button != 1) return;
    TilePaletteState& p = TilePalette;
    p.dragging = true;
    if (!InsidePicture(x, y)) return;
    p.pressX = x, p.pressY = y;
    // Erase must be off before the stamp is set, or ChangeTilePoint would leave the single cell
    // empty.
    SetTilesErase(false);
    const int32_t tile = p.selected >= 0 ? PaletteTileAt(x, y, p.square) : 0;
    ChangeTilePoint(-1, tile, 1, 1, 1, 0, 0, 0);
}

void PaletteMouseMove(int32_t /*buttons*/, float x, float y, bool editorInFront) {
    if (!editorInFront || !InsidePicture(x, y)) return;
    TilePaletteState& p = TilePalette;
    // Comes before the drag test so that plain hovering shows the tile's name too.
    if (const TileSet* set = SelectedSet(); set && MapPanel.showToolTip)
        MapPanel.showToolTip(set->Tiles[size_t(PaletteTileAt(x, y, p.square))].Name);
    if (!p.dragging) return;
    const auto [ax, ay] = PaletteCellAt(p.pressX, p.pressY, p.square);
    const auto [bx, by] = PaletteCellAt(x, y, p.square);
    // Sorting the corners lets a drag run in any direction from the pressed cell.
    const int32_t x1 = std::min(ax, bx), x2 = std::max(ax, bx), y1 = std::min(ay, by), y2 = std::max(ay, by);
    const int32_t cell = PaletteCellSize(p.square), w = x2 - x1 + 1, h = y2 - y1 + 1;
    // Set before the stamp cells, because each ChangeTilePoint call scrolls this rectangle into
    // view.
    p.rectangle = {x1 * cell, y1 * cell, w * cell, h * cell};
    const bool side = IsSideView();
    // The first call sizes the stamp and the rest fill it, as they pass the same sizes. Side on,
    // rows 2 to 4 become layers 2 to 0, with row 4 at the bottom.
    for (int32_t c = x1; c <= x2; ++c)
        for (int32_t r = y1; r <= y2; ++r) {
            const int32_t tile = PaletteCellTile(c, r, p.square);
            // Side on, the palette's top row becomes the highest layer.
            if (side) ChangeTilePoint(-1, tile, w, 1, h, c - x1, 0, y2 - r);
            else ChangeTilePoint(-1, tile, w, h, 1, c - x1, r - y1, 0);
        }
}

void PaletteMouseUp() { TilePalette.dragging = false; }

bool PaletteKeepsToolTip() {
    // Without the hook the pointer counts as being elsewhere, so the tip is not kept.
    return !TilePalette.dragging && TilePaletteHooks.pointerOnPicture && TilePaletteHooks.pointerOnPicture();
}

}  // namespace tk
