// "Pick Tile" offscreen: the tabs and list it starts on, a tile picked by a
// press or a held move, points off the picture ignored, the tabs of other
// types removed, "None", OK and Cancel.

#include "editor/map/windows/frm_tile_picker.h"

#include "editor_test_support.h"
#include "editor_map/tile_sheets.h"

#include "editor/map/map_editor_globals.h"
#include "editor/map/map_panel_state.h"
#include "editor/map/windows/tile_palette_bar.h"
#include "engine/model/globals.h"
#include "engine/model/resources.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>

#include <gtest/gtest.h>

#include <functional>

namespace tk {
namespace {

// The colour function ignores its coordinates, so the whole sheet has one colour and a single
// grabbed pixel tells which set is drawn.
TileSet MakeSet(const QString& name, QRgb colour) {
    return test::SheetTileSet(name, 0, test::TileSheet([colour](int, int) { return colour; }));
}

// The picker takes its starting point from globals and leaves its answer in them. Each test
// therefore sets PickedType, PickedTileSet, PickedTile or the Allow flags before Run, and reads
// the result from the same variables.
class FrmTileTest : public ::testing::Test {
protected:
    void SetUp() override {
        Reset();
        // The second set has no name on purpose: the list then shows its index, "1", in place of a
        // name.
        TileSets[FloorsAndWalls] = {MakeSet(QStringLiteral("Grass"), qRgb(0, 200, 0)),
                                    MakeSet(QString(), qRgb(200, 0, 0))};
        TileSets[UpperObjects] = {MakeSet(QStringLiteral("Roofs"), qRgb(0, 0, 200))};
        AllowOtherTypes = true;
        AllowTileSetChoice = true;
    }
    void TearDown() override { Reset(); }
    // Runs before and after each test, because a pick or a flag left in the globals would become
    // the starting state of the next picker.
    static void Reset() {
        GameDataGlobals::ResetAll();
        MapEditorGlobals::ResetAll();
        TilePickerGlobals::Reset();
    }

    // Runs the picker with the action inside it; DialogAccepted.
    static bool Run(std::function<void(frmTile*)> action) {
        // Must come before PickTile, which blocks until the action has closed the dialog.
        test::OnModal<frmTile>(std::move(action));
        return PickTile(nullptr);
    }
    static QStringList Items(frmTile* form) {
        QStringList items;
        for (int i = 0; i < form->listTiles->count(); ++i) items << form->listTiles->item(i)->text();
        return items;
    }
    static QStringList Tabs(frmTile* form) {
        QStringList tabs;
        for (int i = 0; i < form->tabsToolTiles->count(); ++i) tabs << form->tabsToolTiles->tabText(i);
        return tabs;
    }
    // The point is in the picture's own coordinates. A press needs the left button both as the one
    // that changed and among those held down.
    static void Press(frmTile* form, QPointF at) {
        test::SendMouse(form->picTiles, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    }
};

TEST_F(FrmTileTest, APressPicksTheTileUnderItAndOKAccepts) {
    PickedTileSet = 1;
    // A sheet has 8 tiles of 32 pixels in a row, so tile 9 is column 1, row 1, and its square
    // starts at (32, 32).
    PickedTile = 9;
    const bool accepted = Run([](frmTile* form) {
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Pick Tile"));
        EXPECT_EQ(Items(form), (QStringList{"Grass", "1"}));
        EXPECT_EQ(form->listTiles->currentRow(), 1);
        EXPECT_EQ(form->squareTiles->pos(), QPoint(32, 32));
        EXPECT_EQ(form->picTiles->grab().toImage().pixel(10, 10), qRgb(200, 0, 0));

        // 40 / 32 is column 1 and 100 / 32 is row 3, which gives tile 3 * 8 + 1 = 25 and a square
        // at (32, 96).
        Press(form, {40, 100});
        EXPECT_EQ(PickedTile, 25);
        EXPECT_EQ(form->squareTiles->pos(), QPoint(32, 96));
        // Off the picture nothing changes; a held move picks too.
        for (QPointF at : {QPointF(256, 10), QPointF(-1, 10), QPointF(10, 255.5)}) Press(form, at);
        // The sheet is 256 pixels wide and high, so 256 is the first coordinate past it. The point
        // at y 255.5 counts as outside too; cut down to 255 it would have picked tile 56.
        EXPECT_EQ(PickedTile, 25);
        // A move event names no changed button; the held one appears only in the button state.
        // (255, 255) is column 7, row 7, so tile 63.
        test::SendMouse(form->picTiles, QEvent::MouseMove, {255, 255}, Qt::NoButton, Qt::LeftButton);
        EXPECT_EQ(PickedTile, 63);
        // With no button held the pointer passes over tile 0 without picking it.
        test::SendMouse(form->picTiles, QEvent::MouseMove, {0, 0}, Qt::NoButton, Qt::NoButton);
        EXPECT_EQ(PickedTile, 63);
        form->buttonOK->click();
    });
    EXPECT_TRUE(accepted);
    EXPECT_EQ(PickedTile, 63);
    EXPECT_EQ(PickedTileSet, 1);
    EXPECT_EQ(PickedType, 0);
}

TEST_F(FrmTileTest, ATabChoosesTheTypeAndItsFirstSet) {
    // With no set picked, the dialog starts on the first one and writes 0 back as soon as it
    // opens.
    PickedTileSet = -1;
    const bool accepted = Run([](frmTile* form) {
        EXPECT_EQ(form->listTiles->currentRow(), 0);
        EXPECT_EQ(PickedTileSet, 0);
        // Switching the tab from code stands for a click. The type, the list and the picture must
        // all follow it.
        form->tabsToolTiles->setCurrentIndex(2);
        EXPECT_EQ(PickedType, 2);
        EXPECT_EQ(Items(form), QStringList{"Roofs"});
        EXPECT_EQ(form->picTiles->grab().toImage().pixel(10, 10), qRgb(0, 0, 200));
        form->buttonCancel->click();
    });
    EXPECT_FALSE(accepted);
    EXPECT_FALSE(DialogAccepted);
}

TEST_F(FrmTileTest, WithoutOtherTypesOnlyThePickedTabRemains) {
    AllowOtherTypes = false;
    AllowTileSetChoice = false;
    PickedType = 2;
    PickedTile = 5;
    const bool accepted = Run([](frmTile* form) {
        EXPECT_EQ(Tabs(form), QStringList{"Upper Obj."});
        // The one tab left now has index 0, yet the type stays 2. The tab's position therefore
        // cannot be taken as the type once tabs have been removed.
        EXPECT_EQ(PickedType, 2);
        // The list is only hidden. It is still filled, as the check of its items shows.
        EXPECT_TRUE(form->listTiles->isHidden());
        EXPECT_TRUE(form->buttonNone->isHidden());
        EXPECT_EQ(Items(form), QStringList{"Roofs"});
        form->buttonOK->click();
    });
    EXPECT_TRUE(accepted);
    EXPECT_EQ(PickedType, 2);
    EXPECT_EQ(PickedTileSet, 0);
}

TEST_F(FrmTileTest, NoneGivesNoSetAndKeepsTheTile) {
    PickedTileSet = 0;
    PickedTile = 12;
    const bool accepted = Run([](frmTile* form) {
        EXPECT_EQ(Tabs(form), (QStringList{"Floor", "Lower Obj.", "Upper Obj."}));
        // "None" closes the dialog by itself and counts as accepted. The caller recognises it by
        // the set -1, not by the return value.
        form->buttonNone->click();
    });
    EXPECT_TRUE(accepted);
    EXPECT_EQ(PickedTileSet, -1);
    EXPECT_EQ(PickedTile, 12);
}

}  // namespace
}  // namespace tk
