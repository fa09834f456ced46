// The tile palette's side bar offscreen: its tabs, list, boxes, drawing
// forms and slider reach the palette, a press and a drag on its picture make
// the stamp, and it shows the picture, the rectangle and the scroll bar the
// palette leaves.

#include "editor/map/windows/tile_palette_bar.h"

#include "editor_test_support.h"
#include "editor_map/tile_sheets.h"

#include "editor/map/map_editor_globals.h"
#include "editor/map/map_panel_state.h"
#include "editor/map/map_view_state.h"
#include "editor/map/tile_palette.h"
#include "editor/project/editor_state.h"
#include "editor/shell/translate_form.h"
#include "engine/model/globals.h"
#include "engine/model/resources.h"
#include "engine/render/globals.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QTabBar>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace tk {
namespace {

// Tile n of the picture is a flat colour of its own.
QRgb TileColour(int tile) { return qRgb(tile * 4, 255 - tile * 4, 90); }

TileSet MakeSet(const QString& name, uint8_t flags) {
    // Tiles are numbered row by row, 8 to a row: pixel (40, 70) lies in tile 2 * 8 + 1 = 17. With
    // 64 tiles the colour's factor of 4 reaches 252, so no two tiles share a colour.
    return test::SheetTileSet(name, flags, test::TileSheet([](int x, int y) { return TileColour(y / 32 * 8 + x / 32); }));
}

// The palette and the map editor keep their state in globals and the bar is a view of them, so the
// tests check both directions: a control changes a global, and a changed global shows on the
// control.
class TilePaletteBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        Reset();
        // Both sets have the same type; the flag of 1 is what puts Bricks under the walls tab
        // instead of the first one.
        TileSets[FloorsAndWalls] = {MakeSet(QStringLiteral("Grass"), 0), MakeSet(QStringLiteral("Bricks"), 1)};
        TileSets[LowerObjects] = {MakeSet(QStringLiteral("Crates"), 0)};
        bar = std::make_unique<TilePaletteBar>();
        bar->resize(180, 600);
        bar->show();
        bar->activateWindow();
        // Lets the pending layout and show events run, so the picture's holder has its real height
        // before the palette is activated.
        QApplication::processEvents();
        ActivateTilePalette();
    }
    void TearDown() override {
        bar.reset();
        Reset();
    }
    static void Reset() {
        RenderGlobals::ResetAll();
        GameDataGlobals::ResetAll();
        EditorStateGlobals::Reset();
        MapEditorGlobals::ResetAll();
        TilePaletteGlobals::Reset();
    }

    QStringList Items() const {
        QStringList items;
        for (int i = 0; i < bar->listTiles->count(); ++i) items << bar->listTiles->itemText(i);
        return items;
    }
    void Press(QPointF at) {
        test::SendMouse(bar->picTilesTiles, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    }
    void MoveHeld(QPointF at) {
        test::SendMouse(bar->picTilesTiles, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
    }
    void Release(QPointF at) {
        test::SendMouse(bar->picTilesTiles, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    }
    // Lists the cells in stored order, which for a flat stamp is row by row.
    static std::vector<int32_t> Tiles() {
        std::vector<int32_t> tiles;
        for (const TileStampCell& c : TileStamp.cells) tiles.push_back(c.tile);
        return tiles;
    }

    std::unique_ptr<TilePaletteBar> bar;
};

TEST_F(TilePaletteBarTest, TabsFillTheListAndShowTheirControls) {
    EXPECT_EQ(Items(), QStringList{"Grass"});
    EXPECT_EQ(bar->listTiles->currentIndex(), 0);
    // The 256 x 256 sheet is shown as 4 columns by 16 rows: its left half on top, its right half
    // below.
    EXPECT_EQ(bar->picTilesTiles->size(), QSize(128, 512));
    EXPECT_TRUE(bar->checkTilesFlip[0]->isEnabled());
    // isHidden reports the widget's own state, so the answer does not depend on whether its
    // parents are on screen.
    EXPECT_TRUE(bar->sliderWallsHeight->isHidden());
    EXPECT_TRUE(bar->optDrawTool[3]->isHidden());
    EXPECT_EQ(bar->tabsTiles->tabData(3).toString(), QStringLiteral("wall"));

    bar->tabsTiles->setCurrentIndex(WallsTab);
    EXPECT_EQ(TilePalette.tab, WallsTab);
    EXPECT_EQ(Items(), QStringList{"Bricks"});
    // The index within the type's sets, not the row in the list: Bricks is row 0 of the list but
    // set 1.
    EXPECT_EQ(TileStamp.cells[0].tileSet, 1);
    EXPECT_FALSE(bar->checkTilesFlip[0]->isEnabled());
    EXPECT_FALSE(bar->checkTilesFlip[1]->isEnabled());
    EXPECT_FALSE(bar->sliderWallsHeight->isHidden());
    EXPECT_EQ(bar->sliderWallsHeight->minimum(), 0);
    EXPECT_EQ(bar->sliderWallsHeight->maximum(), 10);
    bar->sliderWallsHeight->setValue(8);
    EXPECT_EQ(WallsHeight, 8);
    // The map view's wall-height pick shows on the slider.
    WallsHeight = 3;
    // Setting the global alone does not move the slider; this call carries the palette's state to
    // the controls.
    ShowTilePalette();
    EXPECT_EQ(bar->sliderWallsHeight->value(), 3);

    bar->tabsTiles->setCurrentIndex(LowerObjectsTab);
    EXPECT_EQ(Items(), QStringList{"Crates"});
    EXPECT_EQ(TileStampType, 1);
}

TEST_F(TilePaletteBarTest, PressAndDragOnThePictureMakeTheStamp) {
    Press({100, 300});
    Release({100, 300});
    // (100, 300) is column 3, row 9. Rows from 8 on belong to the sheet's right half, so this is
    // sheet row 1, column 7: 1 * 8 + 7 = 15.
    EXPECT_EQ(Tiles(), std::vector<int32_t>{15});
    EXPECT_EQ(bar->squareTiles->geometry(), QRect(96, 288, 32, 32));
    EXPECT_FALSE(bar->squareTiles->isHidden());

    // The drag covers columns 1 to 2 and rows 7 to 8, across the seam between the halves. Row 7
    // gives 7 * 8 + 1 = 57 and 58; row 8 is sheet row 0 from column 4 on, which gives 5 and 6.
    Press({40, 230});
    MoveHeld({70, 270});
    Release({70, 270});
    EXPECT_EQ((std::array<int32_t, 3>{TileStamp.sizeX, TileStamp.sizeY, TileStamp.sizeZ}),
              (std::array<int32_t, 3>{2, 2, 1}));
    EXPECT_EQ(Tiles(), (std::vector<int32_t>{57, 58, 5, 6}));
    EXPECT_EQ(bar->squareTiles->geometry(), QRect(32, 224, 64, 64));
    EXPECT_FALSE(TilePalette.dragging);
}

TEST_F(TilePaletteBarTest, TheBoxesAndFormsReachThePalette) {
    Press({40, 0});
    bar->checkTilesErase->click();
    EXPECT_TRUE(TilesErase);
    EXPECT_TRUE(bar->squareTiles->isHidden());
    // A set index of -1 marks the erasing stamp, so code that reads a cell must check it before
    // using it as an index.
    EXPECT_EQ(TileStamp.cells[0].tileSet, -1);
    // Picking a tile ends erasing, and the box has to follow although it was not clicked.
    Press({70, 0});
    EXPECT_FALSE(bar->checkTilesErase->isChecked());
    EXPECT_FALSE(bar->squareTiles->isHidden());

    // A flip redraws the picture mirrored: tile 0's flat colour stays, the
    // stamp is one cell again.
    bar->checkTilesFlip[1]->click();
    EXPECT_EQ(TilesFlip, (std::array<int32_t, 2>{0, 1}));
    EXPECT_EQ(TilePalette.picture.pixel(5, 5), TileColour(0));
    // y = 260 is row 8, still tile 4: each tile is mirrored in its own place, and the picture as a
    // whole is not turned over.
    EXPECT_EQ(TilePalette.picture.pixel(5, 260), TileColour(4));

    bar->optDrawTool[2]->click();
    EXPECT_EQ(DrawTool, 2);
    // The way back: the tool is changed behind the bar, and the radio buttons catch up when the
    // palette is shown again.
    DrawTool = 0;
    ShowTilePalette();
    EXPECT_TRUE(bar->optDrawTool[0]->isChecked());
}

TEST_F(TilePaletteBarTest, TheScrollBarMovesThePictureAndFollowsTheRectangle) {
    const int holder = bar->picTilesHolder->height();
    ASSERT_GT(holder, 0);
    // With a holder of 512 or more there would be nothing to scroll and the checks below would
    // lose their point.
    ASSERT_LT(holder, 512);
    EXPECT_EQ(TilePalette.viewHeight, holder);
    EXPECT_EQ(bar->scrollTiles->maximum(), 512 - holder);
    EXPECT_EQ(bar->scrollTiles->pageStep(), holder);
    EXPECT_TRUE(bar->scrollTiles->isEnabled());

    bar->scrollTiles->setValue(100);
    EXPECT_EQ(bar->picTilesTiles->y(), -100);
    // A tile of the last row is scrolled into view.
    ChangeTilePoint(0, 63, 1, 1, 1, 0, 0, 0);
    EXPECT_EQ(bar->scrollTiles->value(), 512 - holder);
    EXPECT_EQ(bar->picTilesTiles->y(), holder - 512);

    // The picture the palette drew, in the picture box.
    EXPECT_EQ(bar->picTilesTiles->grab().toImage().pixel(5, 5), TileColour(0));
}

}  // namespace
}  // namespace tk
