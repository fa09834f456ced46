// The tile palette without widgets: its picture in both layouts with the
// flips, the tile under a point, the stamp a click or a drag makes (side on
// too), the tabs' lists and their remembered entries, the Erase box and the
// selection rectangle kept in view.

#include "editor/map/tile_palette.h"

#include "editor_map/fixture_map.h"
#include "editor_map/tile_sheets.h"

#include "editor/map/map_panel_port.h"
#include "editor/map/map_panel_state.h"
#include "editor/map/map_view_state.h"
#include "editor/project/genres.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <vector>

namespace tk {
namespace {

// A tile-set picture whose every pixel differs: red the column, green the
// row, blue the tile's number.
QImage GradientSheet() {
    return test::TileSheet([](int x, int y) { return qRgb(x, y, (y / 32 * 8 + x / 32) * 4); });
}

// A picture of flat tiles: tile n's top-left quarter in one colour of its
// own, the rest in another.
QRgb Marker(int tile) { return qRgb(tile * 4, 255 - tile * 4, 40); }
QRgb Body(int tile) { return qRgb(200, tile * 4, 255 - tile * 4); }
QImage QuarterSheet() {
    return test::TileSheet([](int x, int y) {
        const int tile = y / 32 * 8 + x / 32;
        return x % 32 < 16 && y % 32 < 16 ? Marker(tile) : Body(tile);
    });
}

TileSet MakeSet(const QString& name, uint8_t flags, const QImage& sheet = GradientSheet()) {
    return test::SheetTileSet(name, flags, sheet);
}

struct StampCell {
    int32_t tileSet, tile;
    bool operator==(const StampCell&) const = default;
};
void PrintTo(const StampCell& c, std::ostream* out) { *out << "(" << c.tileSet << ", " << c.tile << ")"; }

class TilePaletteTest : public ::testing::Test {
protected:
    void SetUp() override {
        Reset();
        auto& floors = TileSets[FloorsAndWalls];
        floors.push_back(MakeSet(QStringLiteral("Grass"), 0));
        floors.push_back(MakeSet(QStringLiteral("Bricks"), WallSetFlag));
        floors.push_back(MakeSet(QString(), 0));
        floors.push_back(MakeSet(QStringLiteral("Wide"), SquareDisplayFlag, QuarterSheet()));
        TileSets[LowerObjects].push_back(MakeSet(QStringLiteral("Crates"), WallSetFlag));
        MapPanel.showToolTip = [this](const QString& text) { tips.push_back(text); };
    }
    void TearDown() override { Reset(); }
    static void Reset() {
        ResetMapEditorGlobals();
        TilePaletteGlobals::Reset();
        GenreGlobals::Reset();
    }

    static std::vector<StampCell> Cells() {
        std::vector<StampCell> cells;
        for (const TileStampCell& c : TileStamp.cells) cells.push_back({c.tileSet, c.tile});
        return cells;
    }
    static std::array<int32_t, 3> Size() { return {TileStamp.sizeX, TileStamp.sizeY, TileStamp.sizeZ}; }
    static QStringList Texts() {
        QStringList texts;
        for (const TileListEntry& e : TilePalette.entries) texts << e.text;
        return texts;
    }
    // The Floor tab with its entry showing the set.
    static void ShowFloorSet(int32_t tileSet) {
        ChoosePaletteTab(FloorTab);
        for (size_t i = 0; i < TilePalette.entries.size(); ++i)
            if (TilePalette.entries[i].tileSet == tileSet) SelectPaletteEntry(int32_t(i));
        ASSERT_EQ(TilePalette.entries[size_t(TilePalette.selected)].tileSet, tileSet);
    }
    static void Drag(float x1, float y1, float x2, float y2) {
        PaletteMouseDown(1, x1, y1);
        PaletteMouseMove(1, x2, y2, true);
        PaletteMouseUp();
    }

    std::vector<QString> tips;
};

TEST_F(TilePaletteTest, SplitLayoutShowsEveryPixelInItsCellForEachFlip) {
    const QImage sheet = GradientSheet();
    ShowFloorSet(0);
    for (int flips = 0; flips < 4; ++flips) {
        const bool h = flips & 1, v = flips & 2;
        TilesFlip = {};
        SetTilesFlip(0, h);
        SetTilesFlip(1, v);
        const QImage& palette = TilePalette.picture;
        ASSERT_EQ(palette.size(), QSize(128, 512));
        int wrong = 0;
        for (int y = 0; y < 512; ++y)
            for (int x = 0; x < 128; ++x) {
                // Rows 8 and beyond hold the right half of the set.
                const int column = x / 32 + (y >= 256 ? 4 : 0), row = y / 32 % 8;
                const int ix = h ? 31 - x % 32 : x % 32, iy = v ? 31 - y % 32 : y % 32;
                if (palette.pixel(x, y) != sheet.pixel(column * 32 + ix, row * 32 + iy)) ++wrong;
            }
        EXPECT_EQ(wrong, 0) << "flips " << flips;
    }
}

TEST_F(TilePaletteTest, SquareLayoutShowsEachTileAtHalfSizeInPlaceForEachFlip) {
    ShowFloorSet(3);
    ASSERT_TRUE(TilePalette.square);
    for (int flips = 0; flips < 4; ++flips) {
        const bool h = flips & 1, v = flips & 2;
        SetTilesFlip(0, h);
        SetTilesFlip(1, v);
        const QImage& palette = TilePalette.picture;
        ASSERT_EQ(palette.size(), QSize(128, 128));
        for (int tile = 0; tile < 64; ++tile) {
            const int left = tile % 8 * 16, top = tile / 8 * 16;
            // The marker quarter's centre moves with the flips; the opposite one is the body.
            const int mx = h ? 12 : 4, my = v ? 12 : 4;
            EXPECT_EQ(palette.pixel(left + mx, top + my), Marker(tile)) << tile << " flips " << flips;
            EXPECT_EQ(palette.pixel(left + 16 - mx, top + 16 - my), Body(tile)) << tile << " flips " << flips;
        }
    }
}

TEST_F(TilePaletteTest, PressPicksTheTileUnderThePointAndMovesTheRectangle) {
    ShowFloorSet(0);
    PaletteMouseDown(1, 100, 300);
    EXPECT_EQ(Size(), (std::array<int32_t, 3>{1, 1, 1}));
    EXPECT_EQ(Cells(), (std::vector<StampCell>{{0, 15}}));
    EXPECT_EQ(TilePalette.rectangle, (PaletteRect{96, 288, 32, 32}));
    EXPECT_TRUE(TilePalette.dragging);
    PaletteMouseUp();
    EXPECT_FALSE(TilePalette.dragging);

    // Only the left button picks; the square layout has 16-pixel cells.
    PaletteMouseDown(2, 10, 10);
    EXPECT_EQ(Cells(), (std::vector<StampCell>{{0, 15}}));
    ShowFloorSet(3);
    PaletteMouseDown(1, 40, 100);
    EXPECT_EQ(Cells(), (std::vector<StampCell>{{3, 50}}));
    EXPECT_EQ(TilePalette.rectangle, (PaletteRect{32, 96, 16, 16}));
}

TEST_F(TilePaletteTest, HitTestsRoundThePointFirst) {
    struct Case {
        float x, y;
        bool square;
        int32_t tile;
    };
    for (const Case& c : std::vector<Case>{{100, 300, false, 15},
                                           {31.5f, 0, false, 1},   // rounds to 32
                                           {30.5f, 0, false, 0},   // rounds to 30
                                           {0, 255.5f, false, 4},  // rounds to 256: the right half
                                           {127.6f, 511.6f, false, 63},
                                           {127.6f, 127.6f, true, 63},
                                           {17, 33, true, 17}})
        EXPECT_EQ(PaletteTileAt(c.x, c.y, c.square), c.tile) << c.x << ", " << c.y;
    EXPECT_EQ(PaletteCellTile(1, 8, false), 5);
    EXPECT_EQ(PaletteCellTile(1, 7, false), 57);
    EXPECT_EQ(PaletteCellTile(1, 7, true), 57);
    EXPECT_EQ(PaletteTileRect(15, false), (PaletteRect{96, 288, 32, 32}));
    EXPECT_EQ(PaletteTileRect(3, false), (PaletteRect{96, 0, 32, 32}));
    EXPECT_EQ(PaletteTileRect(63, true), (PaletteRect{112, 112, 16, 16}));
}

TEST_F(TilePaletteTest, DragMakesABlockStampTopViewAndSideOn) {
    ShowFloorSet(0);
    // Palette cell (1, 7) to (2, 8), dragged upwards and back to front.
    Drag(70, 270, 40, 230);
    EXPECT_EQ(Size(), (std::array<int32_t, 3>{2, 2, 1}));
    EXPECT_EQ(Cells(), (std::vector<StampCell>{{0, 57}, {0, 58}, {0, 5}, {0, 6}}));
    EXPECT_EQ(TilePalette.rectangle, (PaletteRect{32, 224, 64, 64}));

    SideView = true;
    Drag(40, 230, 70, 270);
    EXPECT_EQ(Size(), (std::array<int32_t, 3>{2, 1, 2}));
    // The lower palette row is layer 0, the upper one layer 1.
    EXPECT_EQ(Cells(), (std::vector<StampCell>{{0, 5}, {0, 6}, {0, 57}, {0, 58}}));

    // The next click is one cell again.
    PaletteMouseDown(1, 5, 5);
    EXPECT_EQ(Cells(), (std::vector<StampCell>{{0, 0}}));
}

TEST_F(TilePaletteTest, MovesInTheBackgroundOrOffThePictureChangeNothing) {
    ShowFloorSet(0);
    PaletteMouseDown(1, 40, 230);
    PaletteMouseMove(1, 70, 270, false);
    EXPECT_TRUE(tips.empty());
    EXPECT_EQ(Size(), (std::array<int32_t, 3>{1, 1, 1}));

    PaletteMouseMove(1, 70, 270, true);
    EXPECT_EQ(tips, (std::vector<QString>{QStringLiteral("Tile 6")}));
    const std::vector<StampCell> dragged = Cells();
    const PaletteRect rectangle = TilePalette.rectangle;
    PaletteMouseMove(1, 140, 300, true);
    PaletteMouseMove(1, 20, -1, true);
    EXPECT_EQ(Cells(), dragged);
    EXPECT_EQ(TilePalette.rectangle, rectangle);
    EXPECT_EQ(tips.size(), 1u);
    EXPECT_FALSE(PaletteKeepsToolTip());
}

TEST_F(TilePaletteTest, EraseEmptiesTheStampAndAPressClearsIt) {
    ShowFloorSet(0);
    PaletteMouseDown(1, 40, 0);
    SetTilesErase(true);
    EXPECT_TRUE(TilesErase);
    EXPECT_FALSE(TilePalette.rectangleVisible);
    EXPECT_EQ(Cells(), (std::vector<StampCell>{{-1, 1}}));

    PaletteMouseDown(1, 70, 0);
    EXPECT_FALSE(TilesErase);
    EXPECT_TRUE(TilePalette.rectangleVisible);
    EXPECT_EQ(Cells(), (std::vector<StampCell>{{0, 2}}));
}

TEST_F(TilePaletteTest, TabsListTheirSetsAndSetTheType) {
    struct Case {
        int32_t tab;
        QStringList texts;
        int32_t type;
    };
    LightWarningShown = true;
    ChoosePaletteTab(WallsTab);
    EXPECT_TRUE(LightWarningShown);
    EXPECT_FALSE(TilePalette.flipEnabled);
    EXPECT_TRUE(TilePalette.sliderVisible);
    for (const Case& c : std::vector<Case>{{FloorTab, {"Grass", "2", "Wide"}, 0},
                                           {LowerObjectsTab, {"Crates"}, 1},
                                           {UpperObjectsTab, {}, 2},
                                           {WallsTab, {"Bricks"}, 0}}) {
        MapTool = 0;
        ChoosePaletteTab(c.tab);
        EXPECT_EQ(Texts(), c.texts) << c.tab;
        EXPECT_EQ(TileStampType, c.type) << c.tab;
        EXPECT_EQ(MapTool, 2);
        EXPECT_EQ(TilePalette.selected, c.texts.isEmpty() ? -1 : 0);
        EXPECT_EQ(Size(), (std::array<int32_t, 3>{1, 1, 1}));
        EXPECT_EQ(TilePalette.flipEnabled, c.tab != WallsTab);
        EXPECT_EQ(TilePalette.sliderVisible, c.tab == WallsTab);
    }
    EXPECT_FALSE(LightWarningShown);

    // A tab without sets: a blank palette and a stamp that paints empty.
    ChoosePaletteTab(UpperObjectsTab);
    EXPECT_EQ(Cells(), (std::vector<StampCell>{{-1, 0}}));
    EXPECT_EQ(TilePalette.picture.pixel(64, 300), PaletteBlankColor);
    ChoosePaletteTab(LowerObjectsTab);
    EXPECT_EQ(Cells(), (std::vector<StampCell>{{0, 0}}));
}

TEST_F(TilePaletteTest, EachTabRemembersItsEntryAndASmallerListIsClamped) {
    ChoosePaletteTab(FloorTab);
    SelectPaletteEntry(2);
    PaletteMouseDown(1, 40, 0);
    ChoosePaletteTab(LowerObjectsTab);
    ChoosePaletteTab(FloorTab);
    EXPECT_EQ(TilePalette.selected, 2);
    // The tile survives the change of set.
    EXPECT_EQ(Cells(), (std::vector<StampCell>{{3, 2}}));
    EXPECT_TRUE(TilePalette.square);

    ChoosePaletteTab(LowerObjectsTab);
    TileSets[FloorsAndWalls].resize(1);
    ChoosePaletteTab(FloorTab);
    EXPECT_EQ(Texts(), QStringList{"Grass"});
    EXPECT_EQ(TilePalette.selected, 0);
    EXPECT_EQ(TilePalette.tabListIndex[FloorTab], 0);
    EXPECT_FALSE(TilePalette.square);

    // The activation starts every tab on its first entry; platformers on Walls.
    SelectPaletteEntry(0);
    TilePalette.tabListIndex = {3, 3, 3, 3};
    AddStandardGenres();
    GameSettings.GenreKey = QStringLiteral("Platformer");
    ActivateTilePalette();
    EXPECT_EQ(TilePalette.tab, WallsTab);
    EXPECT_EQ(TilePalette.tabListIndex, (std::array<int32_t, 4>{0, 0, 0, 0}));
}

TEST_F(TilePaletteTest, ChangeTilePointSelectsAListedSetAndKeepsTheRectangleInView) {
    ChoosePaletteTab(FloorTab);
    SetPaletteViewHeight(200);
    EXPECT_EQ(TilePalette.scrollMaximum, 312);
    SetTilesErase(true);
    // The map view copies a cell of set 0, tile 4 + 64: the right half.
    ChangeTilePoint(0, 68, 1, 1, 1, 0, 0, 0);
    EXPECT_FALSE(TilesErase);
    EXPECT_EQ(Cells(), (std::vector<StampCell>{{0, 4}}));
    EXPECT_EQ(TilePalette.rectangle, (PaletteRect{0, 256, 32, 32}));
    EXPECT_EQ(TilePalette.scroll, 88);
    ChangeTilePoint(0, 0, 1, 1, 1, 0, 0, 0);
    EXPECT_EQ(TilePalette.scroll, 0);

    // A set the list does not hold is written but not selected.
    ChangeTilePoint(1, 9, 1, 1, 1, 0, 0, 0);
    EXPECT_EQ(TilePalette.selected, 0);
    EXPECT_EQ(Cells(), (std::vector<StampCell>{{1, 9}}));

    // A larger stamp with no tile takes the set everywhere, keeping the tiles.
    ChangeTilePoint(-1, 7, 2, 1, 1, 1, 0, 0);
    ChangeTilePoint(2, -1, 2, 1, 1, 0, 0, 0);
    EXPECT_EQ(Cells(), (std::vector<StampCell>{{2, 0}, {2, 7}}));

    // A square set's rectangle, and the bar's range for its shorter picture.
    ChangeTilePoint(3, 63, 1, 1, 1, 0, 0, 0);
    EXPECT_EQ(TilePalette.rectangle, (PaletteRect{112, 112, 16, 16}));
    EXPECT_EQ(TilePalette.scrollMaximum, -72);
    EXPECT_EQ(TilePalette.scroll, 0);
}

}  // namespace
}  // namespace tk
