// The tile-set panel driven offscreen over two floor/wall sets (one a wall
// set) with a sheet of a colour per tile, no lower-object set and one
// upper-object set: what a type tab and a set show, palette gestures, the
// property boxes over a selection, animations, the wall flag, the pages,
// the selection's picture, the layout, and saving with the folder read back.

#include "editor/resources/frm_mini_tile_sets.h"

#include "editor_resources/bitmap_pixels.h"
#include "editor_resources/tile_sheet_pictures.h"
#include "editor_resources/scripted_action_windows.h"
#include "row_page_test_support.h"
#include "settings_page_test_support.h"

#include "editor/project/default_records.h"
#include "editor/project/editor_options.h"
#include "editor/resources/module/graphic_actions.h"
#include "editor/resources/module/graphic_previews.h"
#include "editor/resources/module/picture_helpers.h"
#include "editor/resources/tile_extractor_page.h"
#include "editor/shell/controls/uc_time.h"
#include "engine/base/conversions.h"
#include "engine/base/settings.h"
#include "engine/formats/tile_set_file.h"
#include "engine/model/resources.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace tk {
namespace {

using test::TileColor;

// Copies DefaultTileSet, so BuildDefaultRecords must have run first. In flags, 1 is the wall box
// and 2 the square box, so 3 ticks both.
TileSet NewSet(const QString& name, uint8_t flags) {
    TileSet set = DefaultTileSet;
    NewUniqueId(set.Id);
    set.Name = set.DisplayName = name;
    set.IdEditable = false;
    // The sets start out as changed, yet the tests expect Dirty() to be false on a fresh panel:
    // the page keeps its own record of edits.
    set.Changed = true;
    set.Flags = flags;
    set.Picture = test::TileSheetPicture();
    return set;
}

// sendEvent runs the handlers before it returns, so a test can check the result on its next line
// and the panel need not be shown. As in Qt's own events, a move names no button and carries the
// held ones in buttons, while a release names its button with none held.
void Mouse(QWidget* widget, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons, QPointF at) {
    QMouseEvent event(type, at, widget->mapToGlobal(at), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

// The centre of tile n on the palette.
QPointF Cell(int32_t n) { return QPointF((n % 8) * 32 + 16, (n / 8) * 32 + 16); }

// The first index of TileSets is the type, which is also the tab's index and the last digit of the
// file extension. Type 0 holds Grass and Walls, type 1 stays empty and type 2 holds Trees.
class FrmMiniTileSetsTest : public test::SettingsPageTest {
protected:
    void SetUp() override {
        SettingsPageTest::SetUp();
        // NewSet copies the default record, so the records are built before the sets.
        BuildDefaultRecords();
        ASSERT_TRUE(game_.isValid());
        // Saves go to the temporary folder, which outlives TearDown because it is a member of the
        // fixture.
        GameFolder = game_.path();
        TileSets[0].push_back(NewSet(QStringLiteral("Grass"), 0));
        TileSets[0].push_back(NewSet(QStringLiteral("Walls"), 3));
        TileSets[2].push_back(NewSet(QStringLiteral("Trees"), 0));
    }
    // The panel is a local of each test body, so it is gone before these globals are reset. The
    // base class goes last, the reverse of SetUp.
    void TearDown() override {
        GraphicActionGlobals::Reset();
        EditorOptionGlobals::Reset();
        DefaultRecordGlobals::Reset();
        SettingsPageTest::TearDown();
    }

    // The panel loads the current sets while it is built, so a test prepares its tiles before
    // calling this. The panel takes ownership of the scripted windows; windows_ is a borrowed
    // pointer, to be used while the panel lives.
    std::unique_ptr<frmMiniTileSets> MakePanel() {
        frmMiniTileSets::Services services;
        auto windows = std::make_unique<test::ScriptedActionWindows>();
        windows_ = windows.get();
        services.windows = std::move(windows);
        auto panel = std::make_unique<frmMiniTileSets>(std::move(services));
        panel->resize(900, 700);
        return panel;
    }
    // Presses on the first tile, moves over the others and releases over the first again, so a
    // selection must come from the last move and not from the release. For {9, 0} that is a press
    // at (48, 48), a move to (16, 16) and a release at (48, 48). A list of one tile is a plain
    // click; an empty list is not allowed.
    static void Drag(frmMiniTileSets& panel, Qt::MouseButton button, std::initializer_list<int32_t> tiles) {
        bool first = true;
        for (int32_t n : tiles) {
            Mouse(panel.picTiles, first ? QEvent::MouseButtonPress : QEvent::MouseMove, first ? button : Qt::NoButton,
                  button, Cell(n));
            first = false;
        }
        Mouse(panel.picTiles, QEvent::MouseButtonRelease, button, Qt::NoButton, Cell(*tiles.begin()));
    }
    // setText emits textChanged but clears the modified flag, so the flag is set by hand to make
    // the box look typed into when it is left.
    static void Type(QLineEdit* box, const QString& text) {
        box->setText(text);
        box->setModified(true);
    }
    // Looks the set up on each call, since adding or removing a floor set can move the elements.
    // Once the first set is removed this is the next one.
    static TileSet& Grass() { return TileSets[0][0]; }

    QTemporaryDir game_;
    test::ScriptedActionWindows* windows_ = nullptr;
};

TEST_F(FrmMiniTileSetsTest, ASetShowsItsFlagsAndTileZeroAndEachTypeItsControls) {
    auto panel = MakePanel();
    ASSERT_EQ(panel->listTileSets->count(), 2);
    EXPECT_EQ(panel->listTileSets->currentRow(), 0);
    EXPECT_FALSE(panel->checkWall->isChecked());
    // The panel is not shown, so isVisible would be false for all its controls; isHidden tells
    // whether a control itself was hidden.
    EXPECT_FALSE(panel->frameFloor->isHidden());
    EXPECT_TRUE(panel->frameWall->isHidden());
    EXPECT_TRUE(panel->frameLower->isHidden());
    EXPECT_TRUE(panel->listLayer->isHidden());
    EXPECT_FALSE(panel->frameTerraformation->isHidden());
    EXPECT_EQ(panel->squareTiles->geometry(), QRect(0, 0, 32, 32));
    EXPECT_EQ(panel->txtInfo[10]->text(), QStringLiteral("Editable Selection (32x32):"));

    // A copy, not a reference, so that it can be compared after the switch. Showing a wall set
    // ticks the wall box from code, and that must not act like a click, which rewrites
    // EdgeCountsAsOther in all the set's tiles.
    const std::array<Tile, TilesPerSet> before = TileSets[0][1].Tiles;
    panel->listTileSets->setCurrentRow(1);
    EXPECT_TRUE(panel->checkWall->isChecked());
    EXPECT_TRUE(panel->checkSquare->isChecked());
    EXPECT_FALSE(panel->frameWall->isHidden());
    EXPECT_TRUE(panel->frameFloor->isHidden());
    EXPECT_EQ(panel->Selection().Tiles(), std::vector<int32_t>{0});
    for (size_t n = 0; n < before.size(); ++n)
        EXPECT_EQ(TileSets[0][1].Tiles[n].EdgeCountsAsOther, before[n].EdgeCountsAsOther);
    EXPECT_FALSE(panel->Dirty());

    // Type 1 has no sets: with nothing to edit, the page and its tabs go away, and so does what
    // needs a selected set.
    panel->tabsToolTiles->setCurrentIndex(1);
    EXPECT_EQ(panel->listTileSets->count(), 0);
    EXPECT_TRUE(panel->picSide[0]->isHidden());
    EXPECT_TRUE(panel->tabsType->isHidden());
    EXPECT_FALSE(panel->buttonRemove->isEnabled());
    EXPECT_FALSE(panel->buttonExport->isEnabled());

    panel->tabsToolTiles->setCurrentIndex(2);
    EXPECT_EQ(panel->listTileSets->count(), 1);
    EXPECT_FALSE(panel->picSide[0]->isHidden());
    EXPECT_TRUE(panel->checkWall->isHidden());
    EXPECT_FALSE(panel->listLayer->isHidden());
    EXPECT_TRUE(panel->frameLower->isHidden());
    EXPECT_TRUE(panel->frameTerraformation->isHidden());
    EXPECT_TRUE(panel->buttonRemove->isEnabled());
    // A lone tile of an upper-object set still shows its size.
    EXPECT_EQ(panel->txtInfo[10]->text(), QStringLiteral("Editable Selection (32x32):"));
}

TEST_F(FrmMiniTileSetsTest, ADragSelectsTheSortedRectangleAndShowsWhatItsTilesShare) {
    // One differing tile is enough to make a value mixed: the shadow distance differs in tile 1
    // and the name in tile 9, while the distance is the same in all four.
    Grass().Tiles[1].ShadowDistance = 5;
    for (int32_t n : {0, 1, 8}) Grass().Tiles[size_t(n)].Name = QStringLiteral("Rock");
    Grass().Tiles[9].Name = QStringLiteral("Sand");
    auto panel = MakePanel();
    Drag(*panel, Qt::LeftButton, {9, 0});
    const TileSelection& s = panel->Selection();
    // The order runs down each column first: 0 and 8, then 1 and 9. The anchor is the tile that
    // was pressed, here the bottom right one, though the square starts at the top left.
    EXPECT_EQ(s.Tiles(), (std::vector<int32_t>{0, 8, 1, 9}));
    EXPECT_EQ(s.Anchor, 9);
    EXPECT_EQ(panel->squareTiles->geometry(), QRect(0, 0, 64, 64));
    EXPECT_EQ(panel->txtInfo[10]->text(), QStringLiteral("Editable Selection (64x64):"));
    // A mixed value shows as an empty box, a shared one as its number.
    EXPECT_TRUE(panel->txtboxTileName->text().isEmpty());
    EXPECT_TRUE(panel->txtboxShadowDistance->text().isEmpty());
    EXPECT_EQ(panel->txtboxDistance->text(), QStringLiteral("0"));
    // An animation belongs to a single tile, so its controls are hidden for a larger selection.
    EXPECT_TRUE(panel->picHoldAnimation->isHidden());
    EXPECT_TRUE(panel->txtboxAnimationSpeed->isHidden());
    EXPECT_FALSE(panel->timerAnimate->isActive());
    // The selection's picture is that part of the sheet.
    const Bitmap shown = GraphicToBitmap(panel->SelectionGraphic());
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown.Width(), 64);
    // Pixel (40, 40) lies in the second column and second row of the picture, which is tile 1 * 8
    // + 1 = 9.
    EXPECT_EQ(test::PixelAt(shown.get(), 40, 40), TileColor(9));
    // Filling the boxes wrote nothing.
    EXPECT_FALSE(panel->Dirty());
    EXPECT_EQ(Grass().Tiles[9].Name, QStringLiteral("Sand"));
}

TEST_F(FrmMiniTileSetsTest, ALoneTileShowsItsTerraformationStripRoofAndCollision) {
    std::vector<TerraformationGraphic>& graphics = Grass().Tiles[5].TerraformationGraphics;
    // Five graphics at 70 pixels each make a strip 350 wide, wider than its holder, so it has to
    // scroll.
    graphics.resize(5);
    for (TerraformationGraphic& graphic : graphics) graphic.Graphic = Grass().Picture;
    Grass().Tiles[5].RoofSet = 1;
    Grass().Tiles[5].RoofTile = 12;
    Grass().Tiles[6].Collision.x2 = 9;
    auto panel = MakePanel();
    Drag(*panel, Qt::LeftButton, {5});
    ASSERT_EQ(panel->picTerraformation.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(panel->picTerraformation[i]->x(), int(70 * i)) << i;
        EXPECT_FALSE(panel->picTerraformation[i]->isHidden()) << i;
    }
    EXPECT_EQ(panel->picGraphics->width(), 350);
    EXPECT_TRUE(panel->scrollGraphics->isEnabled());
    // The bar's range is the part of the strip that does not fit. The value 40 set below is
    // reached only if that range is at least 40, because a scroll bar clamps to its maximum.
    EXPECT_EQ(panel->scrollGraphics->maximum(), 350 - panel->picHoldGraphics->width());
    EXPECT_FALSE(panel->buttonRoof->icon().isNull());
    EXPECT_TRUE(panel->buttonCollision->isEnabled());
    // Scrolled, then shown again: the strip goes back to its start.
    panel->scrollGraphics->setValue(40);
    EXPECT_EQ(panel->picGraphics->x(), -40);
    Drag(*panel, Qt::LeftButton, {5});
    EXPECT_EQ(panel->scrollGraphics->value(), 0);
    EXPECT_EQ(panel->picGraphics->x(), 0);

    // Roof, collision and terraformation belong to one tile, so with two selected the icon is
    // cleared, the button disabled and the strip hidden.
    Drag(*panel, Qt::LeftButton, {5, 6});
    EXPECT_TRUE(panel->buttonRoof->icon().isNull());
    EXPECT_FALSE(panel->buttonCollision->isEnabled());
    EXPECT_TRUE(panel->picHoldGraphics->isHidden());
    // Tile 6 has neither graphics nor frames: what tile 5 left behind must shrink to nothing and
    // both bars go dead.
    Drag(*panel, Qt::LeftButton, {6});
    EXPECT_EQ(panel->picGraphics->width(), 0);
    for (QLabel* element : panel->picTerraformation) EXPECT_TRUE(element->isHidden());
    EXPECT_FALSE(panel->scrollGraphics->isEnabled());
    EXPECT_EQ(panel->picAnimation->height(), 0);
    EXPECT_FALSE(panel->scrollAnimation->isEnabled());
}

TEST_F(FrmMiniTileSetsTest, TheNumberBoxesClampIntoEverySelectedTileAndShowTheValueWhenLeft) {
    // Makes the shadow distance mixed at the start, so that one typed value has to replace
    // different ones.
    Grass().Tiles[8].ShadowDistance = 7;
    auto panel = MakePanel();
    Drag(*panel, Qt::LeftButton, {0, 9});
    // The text is stored as it changes, before the box is left: 300 is limited to 255 and goes
    // into all four tiles of the rectangle. Leaving the box then shows the stored number.
    Type(panel->txtboxShadowDistance, QStringLiteral("300"));
    for (int32_t n : {0, 1, 8, 9}) EXPECT_EQ(Grass().Tiles[size_t(n)].ShadowDistance, 255) << n;
    EXPECT_EQ(Grass().Tiles[2].ShadowDistance, 0);
    EXPECT_TRUE(panel->Dirty());
    EXPECT_TRUE(Grass().Changed);
    emit panel->txtboxShadowDistance->editingFinished();
    EXPECT_EQ(panel->txtboxShadowDistance->text(), QStringLiteral("255"));
    // Text that is no number leaves the stored 255 alone.
    Type(panel->txtboxShadowDistance, QStringLiteral("abc"));
    EXPECT_EQ(Grass().Tiles[9].ShadowDistance, 255);
    // 2.5 is exact in a float, so it can be compared with ==.
    Type(panel->txtboxLiquidFall, QStringLiteral("2.5"));
    for (int32_t n : {0, 1, 8, 9}) EXPECT_EQ(Grass().Tiles[size_t(n)].Submersion, 2.5f) << n;
    // An emptied box is stored as 0 here. That is why a box left empty for mixed values needs
    // separate care, as the next test checks.
    Type(panel->txtboxLiquidFall, QString());
    EXPECT_EQ(Grass().Tiles[1].Submersion, 0.0f);
    panel->txtboxTileName->setText(QStringLiteral("Moss"));
    for (int32_t n : {0, 1, 8, 9}) EXPECT_EQ(Grass().Tiles[size_t(n)].Name, QStringLiteral("Moss")) << n;
    panel->checkTerraformBleed->click();
    // Runs over the whole set, so a write outside the selected tiles 0, 1, 8 and 9 would show as
    // well.
    for (int32_t n = 0; n < TilesPerSet; ++n)
        EXPECT_EQ(Grass().Tiles[size_t(n)].EdgeCountsAsOther, n == 0 || n == 1 || n == 8 || n == 9 ? 1 : 0) << n;
}

TEST_F(FrmMiniTileSetsTest, LeavingAMixedBoxWithoutTypingKeepsTheTilesValues) {
    Grass().Tiles[8].Distance = 64;
    Grass().Tiles[0].Distance = 16;
    auto panel = MakePanel();
    Drag(*panel, Qt::LeftButton, {0, 8});
    ASSERT_TRUE(panel->txtboxDistance->text().isEmpty());
    // The box is empty because 16 and 64 differ, and nobody typed in it. Storing its text on
    // leaving would turn both distances into 0.
    emit panel->txtboxDistance->editingFinished();
    EXPECT_EQ(Grass().Tiles[0].Distance, 16);
    EXPECT_EQ(Grass().Tiles[8].Distance, 64);
    EXPECT_FALSE(panel->Dirty());
}

TEST_F(FrmMiniTileSetsTest, ARightDragBuildsTheAnimationAndARightPressOnTheStripRemovesAFrame) {
    auto panel = MakePanel();
    Drag(*panel, Qt::LeftButton, {2});
    // The selected tile itself becomes the first frame and the dragged tiles follow in order,
    // repeats included: 2, then 5, 6, 5.
    Drag(*panel, Qt::RightButton, {5, 6, 5});
    // Refers to the tile in the live set, so the checks below see each later change. This holds as
    // no set is added or removed here.
    const Tile& tile = Grass().Tiles[2];
    EXPECT_EQ(tile.AnimationFrames, (std::vector<uint8_t>{2, 5, 6, 5}));
    EXPECT_EQ(tile.AnimationDuration, 100);
    EXPECT_TRUE(panel->Dirty());
    // Four frames at 32 pixels each.
    EXPECT_EQ(panel->picAnimation->height(), 128);
    EXPECT_TRUE(panel->timerAnimate->isActive());
    EXPECT_EQ(panel->timerAnimate->interval(), 100);
    // The strip is taller than its holder: it scrolls.
    EXPECT_TRUE(panel->scrollAnimation->isEnabled());
    // The height picks the frame: 40 / 32 = 1, the first 5 in the list. The later 5 stays, so
    // removal goes by position and not by tile number.
    Mouse(panel->picAnimation, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, QPointF(10, 40));
    EXPECT_EQ(tile.AnimationFrames, (std::vector<uint8_t>{2, 6, 5}));
    // Height 10 is frame 0, the tile itself, which cannot be removed. A left press on the strip
    // removes nothing either.
    Mouse(panel->picAnimation, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, QPointF(10, 10));
    Mouse(panel->picAnimation, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPointF(10, 40));
    EXPECT_EQ(tile.AnimationFrames, (std::vector<uint8_t>{2, 6, 5}));
    EXPECT_EQ(panel->picAnimation->height(), 96);

    // Each tick shows the frame the clock gives.
    const int64_t start = panel->PreviewClock();
    // Called directly rather than waited for. No event loop runs in between, so the real timer
    // cannot move the clock too, and it advances by exactly one interval.
    panel->timerAnimate_Timer();
    EXPECT_EQ(panel->PreviewClock(), start + 100);
    const QImage shown = panel->picTile->pixmap().toImage();
    // The frame is the clock divided by the duration, modulo the number of frames. With a start of
    // 0 this gives 100 / 100 % 3 = 1, which is tile 6.
    const int32_t k = int32_t((start + 100) / 100 % 3);
    EXPECT_EQ(shown.pixel(10, 10), TileColor(tile.AnimationFrames[size_t(k)]));
}

// The frame shown comes from dividing the clock by the duration, so with 0 the timer must stay off
// and a direct tick must not divide.
TEST_F(FrmMiniTileSetsTest, AFrameDurationOfZeroStopsThePreview) {
    Grass().Tiles[0].AnimationFrames = {0, 1};
    Grass().Tiles[0].AnimationDuration = 0;
    auto panel = MakePanel();
    EXPECT_FALSE(panel->timerAnimate->isActive());
    panel->timerAnimate_Timer();
    EXPECT_EQ(Grass().Tiles[0].AnimationFrames.size(), 2u);
}

TEST_F(FrmMiniTileSetsTest, TheWallFlagSwitchesTheMapEdgeOfEveryTileAndStoresTheFlags) {
    // Both low bits are set, so the test can see that the wall flag changes bit 1 alone and keeps
    // bit 2.
    for (Tile& tile : Grass().Tiles) tile.EdgeCountsAsOther = 3;
    auto panel = MakePanel();
    // A wall set clears the bit, 3 becoming 2, in all tiles although just tile 0 is selected.
    // Clearing the flag at the end sets it again, 2 becoming 3.
    panel->checkWall->click();
    EXPECT_EQ(Grass().Flags, 1);
    for (const Tile& tile : Grass().Tiles) EXPECT_EQ(tile.EdgeCountsAsOther, 2);
    EXPECT_FALSE(panel->frameWall->isHidden());
    EXPECT_TRUE(panel->frameFloor->isHidden());
    EXPECT_TRUE(panel->Dirty());
    panel->checkSquare->click();
    EXPECT_EQ(Grass().Flags, 3);
    // Only the wall bit leaves the flags: 3 becomes 2, so the square setting survives.
    panel->checkWall->click();
    EXPECT_EQ(Grass().Flags, 2);
    for (const Tile& tile : Grass().Tiles) EXPECT_EQ(tile.EdgeCountsAsOther, 3);
}

TEST_F(FrmMiniTileSetsTest, TheExtractorPageSelectsWithoutRefreshingAndHidesTheGeneralPage) {
    auto panel = MakePanel();
    // A selection away from tile 0, so that the reset made by changing the page can be seen.
    Drag(*panel, Qt::LeftButton, {20});
    panel->tabsType->setCurrentIndex(1);
    EXPECT_FALSE(panel->picSide[1]->isHidden());
    EXPECT_TRUE(panel->picSide[0]->isHidden());
    EXPECT_EQ(panel->Selection().Tiles(), std::vector<int32_t>{0});
    Drag(*panel, Qt::LeftButton, {0, 1});
    EXPECT_EQ(panel->Selection().Tiles(), (std::vector<int32_t>{0, 1}));
    // Two tiles are selected but the text still gives the size of one: on this page a drag does
    // not refresh the general controls.
    EXPECT_EQ(panel->txtInfo[10]->text(), QStringLiteral("Editable Selection (32x32):"));
    EXPECT_TRUE(panel->extractor->squareSource->isHidden());
    // Another type keeps the page.
    panel->tabsToolTiles->setCurrentIndex(2);
    EXPECT_FALSE(panel->picSide[1]->isHidden());
    EXPECT_TRUE(panel->picSide[0]->isHidden());
}

TEST_F(FrmMiniTileSetsTest, APastedPictureOfTheSelectionsSizeGoesIntoTheSetsPicture) {
    // Gives tile 3 a graphic of its own. The paste must clear it, since the tile's new look is now
    // in the set's picture.
    Grass().Tiles[3].Graphic = Grass().Picture;
    auto panel = MakePanel();
    Drag(*panel, Qt::LeftButton, {2, 3});
    // Two tiles side by side are 64 by 32, and the pasted picture has just that size.
    windows_->clipboard = BitmapToImage(test::DistinctBitmap(64, 32, 24).get());
    // Queued before the right press, because the menu is answered while the press is being
    // handled.
    windows_->menuAnswers.push_back(resource_action::Paste);
    Mouse(panel->picTile, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, QPointF(4, 4));
    const Bitmap sheet = GraphicToBitmap(Grass().Picture);
    ASSERT_TRUE(sheet);
    // Tile 2 starts at x = 64, so sheet pixel (104, 20) is pixel (40, 20) of the pasted picture,
    // inside tile 3.
    EXPECT_EQ(test::PixelAt(sheet.get(), 64 + 40, 20), test::DistinctColor(40, 20));
    // The first pixel below tile 2 belongs to tile 10 and keeps its colour: the paste stops at the
    // selection's edge.
    EXPECT_EQ(test::PixelAt(sheet.get(), 64, 32), TileColor(10));
    EXPECT_EQ(Grass().Tiles[3].Graphic.tgKind, calvix::GraphicNone);
    EXPECT_TRUE(panel->Dirty());
    // The palette's sheet was made again: the selection shows the new picture.
    const Bitmap shown = GraphicToBitmap(panel->SelectionGraphic());
    EXPECT_EQ(test::PixelAt(shown.get(), 40, 20), test::DistinctColor(40, 20));
}

TEST_F(FrmMiniTileSetsTest, TheListAndTheTypeTabsTakeTwoThirdsOfTheSidePanelUpTo570) {
    auto panel = MakePanel();
    QWidget side;
    side.resize(200, 900);
    // The side bar is given a parent whose height the test controls; the layout is worked out from
    // that height.
    panel->picSideBar->setParent(&side);
    panel->picSideBar->resize(200, 900);
    panel->FormResize();
    const int top = panel->listTileSets->y();
    // Two thirds of 900 is 600, which the limit cuts to 570. With 600 the result is 400, under the
    // limit.
    EXPECT_EQ(panel->tabsToolTiles->height(), 570);
    EXPECT_EQ(panel->listTileSets->height(), 570 - top - 8);
    // The parent alone is resized here, and FormResize is called by hand because no window is
    // shown to deliver the event.
    side.resize(200, 600);
    panel->FormResize();
    EXPECT_EQ(panel->tabsToolTiles->height(), 400);
    EXPECT_EQ(panel->listTileSets->height(), 400 - top - 8);
    // No terraformation graphics: the strip sits at 0 and does not scroll.
    EXPECT_FALSE(panel->scrollGraphics->isEnabled());
    EXPECT_EQ(panel->picGraphics->width(), 0);
    EXPECT_TRUE(panel->picTerraformation[0]->isHidden());
    // The side widget is destroyed before the panel and deletes its children, so the bar must go
    // back first or the panel would be left with a deleted control.
    panel->picSideBar->setParent(panel.get());
}

TEST_F(FrmMiniTileSetsTest, SavingWritesTheSetsReadBackAsEditedAndKeepsTheFilesNumbered) {
    auto panel = MakePanel();
    Drag(*panel, Qt::LeftButton, {4});
    Drag(*panel, Qt::RightButton, {7});
    panel->listLayer->setCurrentIndex(4);
    test::SaveQuietly(*panel);
    EXPECT_FALSE(panel->Dirty());
    // Each set has a file named by its place in its type, with the type in the extension. Type 1
    // is empty and writes none.
    EXPECT_EQ(QDir(game_.path()).entryList(QDir::Files, QDir::Name),
              (QStringList{"0.qt0", "0.qt2", "1.qt0"}));
    QFile file(game_.filePath(QStringLiteral("0.qt0")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Read from the file's bytes rather than from TileSets, so the check covers what was really
    // written. The last argument is the type.
    const TileSetRead read = ReadTileSetRecord(Bytes(bytes.begin(), bytes.end()), 0);
    EXPECT_EQ(read.set.Name, QStringLiteral("Grass"));
    EXPECT_EQ(read.set.Id, Grass().Id);
    EXPECT_EQ(read.set.Tiles[4].AnimationFrames, (std::vector<uint8_t>{4, 7}));
    EXPECT_EQ(read.set.Tiles[4].AnimationDuration, 100);
    EXPECT_EQ(read.set.Picture.tgPicture, Grass().Picture.tgPicture);

    // An added floor set, then the first removed: the files stay numbered from 0.
    panel->buttonAdd->click();
    ASSERT_EQ(TileSets[0].size(), 3u);
    // Tells the added set from those made by NewSet, which have IdEditable off.
    EXPECT_TRUE(TileSets[0][2].IdEditable);
    EXPECT_EQ(panel->listTileSets->currentRow(), 2);
    // Given before the click, because removing asks a question and does not return until it is
    // answered.
    test::AnswerQuestion(QMessageBox::Ok);
    panel->listTileSets->setCurrentRow(0);
    panel->buttonRemove->click();
    test::SaveQuietly(*panel);
    // Two floor sets remain, so the names are the same as before, but each set has moved down one:
    // 0.qt0 now holds Walls.
    EXPECT_EQ(QDir(game_.path()).entryList(QDir::Files, QDir::Name), (QStringList{"0.qt0", "0.qt2", "1.qt0"}));
    ASSERT_TRUE(QFile(game_.filePath(QStringLiteral("0.qt0"))).exists());
    QFile first(game_.filePath(QStringLiteral("0.qt0")));
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    const QByteArray moved = first.readAll();
    EXPECT_EQ(ReadTileSetRecord(Bytes(moved.begin(), moved.end()), 0).set.Name, QStringLiteral("Walls"));
}

TEST_F(FrmMiniTileSetsTest, AnUpperObjectSetExportsAloneUnderItsTypesExtension) {
    auto panel = MakePanel();
    panel->tabsToolTiles->setCurrentIndex(2);
    // Has no extension, so the export must add the one of its type.
    const QString path = game_.filePath(QStringLiteral("trees"));
    QString filters;
    // Set up before the click, since the file dialog blocks until it is closed. The filters are
    // captured by reference to be read afterwards.
    test::OnModal<QFileDialog>([path, &filters](QFileDialog* dialog) {
        filters = dialog->nameFilters().join(u'|');
        // This object name belongs to Qt's own file dialog; a native one has no such child.
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(path);
        // accept is protected in QFileDialog but public in QDialog. It is virtual, so the file
        // dialog's version still runs.
        static_cast<QDialog*>(dialog)->accept();
    });
    panel->buttonExport->click();
    EXPECT_TRUE(filters.contains(QStringLiteral("Qel tile-set (*.qt2)"))) << filters.toStdString();
    QFile file(path + QStringLiteral(".qt2"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_EQ(ReadTileSetRecord(Bytes(bytes.begin(), bytes.end()), 2).set.Name, QStringLiteral("Trees"));
    // Exporting marks nothing.
    EXPECT_FALSE(panel->Dirty());
}

TEST_F(FrmMiniTileSetsTest, NewSetsTakeTheLayerOfTheirType) {
    auto panel = MakePanel();
    panel->tabsToolTiles->setCurrentIndex(1);
    // The first set of an empty type brings back the page that was hidden for lack of one.
    panel->buttonAdd->click();
    ASSERT_EQ(TileSets[1].size(), 1u);
    EXPECT_EQ(panel->listTileSets->count(), 1);
    EXPECT_FALSE(panel->picSide[0]->isHidden());
    for (const Tile& tile : TileSets[1][0].Tiles) EXPECT_EQ(tile.Layer, 2);
    EXPECT_FALSE(panel->frameLower->isHidden());
    panel->tabsToolTiles->setCurrentIndex(2);
    panel->buttonAdd->click();
    // Trees is at 0, so the added set is at 1. Its tiles start on layer 3, those of type 1 on
    // layer 2.
    for (const Tile& tile : TileSets[2][1].Tiles) EXPECT_EQ(tile.Layer, 3);
    EXPECT_NE(TileSets[2][1].Id, TileSets[2][0].Id);
}

}  // namespace
}  // namespace tk
