// "Tile Terraformation" offscreen, opened by the tile-set panel's command:
// the neighbour picked through Pick Tile (and its preview set built), the
// preview cells painted with the mouse, the source picture changed through
// the graphic actions with its required size.

#include "editor/dialogs/windows/frm_tile_set_terraformation.h"

#include "editor_resources/scripted_action_windows.h"
#include "editor_map/tile_sheets.h"
#include "object_dialog_test_support.h"
#include "preview_dialog_test_support.h"

#include "editor/map/map_view_state.h"
#include "editor/map/preview_scene.h"
#include "editor/map/tile_palette.h"
#include "editor/map/windows/frm_tile_picker.h"
#include "editor/resources/module/graphic_actions.h"
#include "editor/resources/module/graphic_previews.h"
#include "editor/resources/tile_set_commands.h"
#include "editor/project/editor_state.h"
#include "editor/shell/editor_media.h"
#include "engine/model/game_map.h"
#include "engine/model/resources.h"
#include "engine/render/texture_table.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>

namespace tk {
namespace {

// Gives each tile number its own colour. The highest number used here is 63 + 3 = 66, giving red
// 218 and green 22; red and green stay within a byte up to n = 73.
QRgb TileColour(int n) { return qRgb(20 + 3 * n, 220 - 3 * n, (n * 53) % 256); }

// Runs the dialog against four tile sets without an EditorMedia. The menu, clipboard and message
// windows are replaced by scripted ones, so the tests can look at the edited copy, the stored
// entry and the preview map.
class FrmTileSetTerraformationTest : public test::TemporaryHome {
protected:
    void SetUp() override {
        TemporaryHome::SetUp();
        Reset();
        // Tile t of set i is filled with TileColour(t + i), so a pixel shows which tile was
        // copied. Tile 25 of set 2, for instance, has the colour of 27.
        for (int i = 0; i < 4; ++i) {
            TileSets[FloorsAndWalls].push_back(test::SheetTileSet(
                QStringLiteral("Set %1").arg(i), 0,
                test::TileSheet([i](int x, int y) { return TileColour(x / 32 + 8 * (y / 32) + i); })));
            // Gives each set a different Id, so that the Id stored with a neighbour can be checked
            // against the set it came from.
            TileSets[FloorsAndWalls].back().Id.bytes[1] = uint8_t(0x70 + i);
        }
        // Creates the entry that Run edits. Stored also reads element 0, so the vector must not be
        // empty.
        TileSets[FloorsAndWalls][1].Tiles[6].TerraformationGraphics.resize(1);
    }
    void TearDown() override {
        Reset();
        TemporaryHome::TearDown();
    }
    static void Reset() {
        test::ResetObjectDialogGroups();
        PreviewSceneGlobals::Reset();
        TilePickerGlobals::Reset();
        GraphicActionGlobals::Reset();
    }
    // The dialog on entry 0 of tile 6 of set 1, the action run in it; accepted.
    bool Run(std::function<void(frmTileSetTerraformation*)> action) {
        test::OnModal<frmTileSetTerraformation>(std::move(action));
        // The null after windows_ is the place where the preview test further down passes its
        // EditorMedia.
        return EditTerraformationGraphic(nullptr, windows_, nullptr, 0, 1, {6, 0, 6, 0, 6}, 0);
    }
    // Looks the entry up in the global table at each call, so a check made after Run sees what OK
    // has stored there.
    static const TerraformationGraphic& Stored() { return TileSets[FloorsAndWalls][1].Tiles[6].TerraformationGraphics[0]; }
    // The preview map is 6 cells wide and stored row by row: cell (5, 1) is element 5 + 6 * 1 =
    // 11.
    static uint8_t Cell(int x, int y) {
        return Maps[PreviewMapSlot].TileLayers[FloorsAndWalls].SlotGrid[size_t(x + 6 * y)];
    }

    test::ScriptedActionWindows windows_;
};

TEST_F(FrmTileSetTerraformationTest, APickedNeighbourIsStoredShownAndBuiltIntoItsPreviewSet) {
    ASSERT_TRUE(Run([](frmTileSetTerraformation* form) {
        EXPECT_TRUE(form->buttonNeighbour->icon().isNull()) << "no neighbour yet";
        QStringList listed;
        // The picker opens on top of this dialog, from the click below. Its action therefore has
        // to be registered here, while the outer action is still running.
        test::OnModal<frmTile>([&listed](frmTile* picker) {
            for (int i = 0; i < picker->listTiles->count(); ++i) listed << picker->listTiles->item(i)->text();
            EXPECT_EQ(PickedTileSet, 1) << "on the panel's set";
            EXPECT_EQ(picker->tabsToolTiles->count(), 1);
            // Writing the globals takes the place of a mouse pick; OK hands over whatever they
            // hold at that moment.
            PickedTileSet = 2;
            PickedTile = 25;
            picker->buttonOK->click();
        });
        form->buttonNeighbour->click();
        EXPECT_EQ(listed, (QStringList{"Set 0", "Set 1", "Set 2", "Set 3"})) << "the hidden sets are not offered";
        // Until OK is pressed the choice lives in EditedTerraformation. The stored entry is
        // checked only after Run has returned.
        EXPECT_EQ(EditedTerraformation.NeighbourSet, 2);
        EXPECT_EQ(EditedTerraformation.NeighbourTile, 25);
        EXPECT_EQ(EditedTerraformation.NeighbourSetId, TileSets[FloorsAndWalls][2].Id);
        EXPECT_FALSE(form->buttonNeighbour->icon().isNull());
        // The test made sets 0 to 3, so index 5 exists only because the dialog added sets of its
        // own to the table.
        const Bitmap sheet = GraphicToBitmap(TileSets[FloorsAndWalls][5].Picture);
        ASSERT_TRUE(sheet);
        EXPECT_EQ((std::array{sheet.Width(), sheet.Height()}), (std::array{256, 256}));
        const QImage shown = BitmapToImage(sheet.get());
        // The mask drops the alpha byte, leaving only the colour to compare. Pixel (31, 31) is the
        // last one of cell 0 and (32, 0) the first one beyond it, so together they show that the
        // tile fills exactly its own cell.
        EXPECT_EQ(shown.pixel(31, 31) & 0xFFFFFFu, TileColour(25 + 2) & 0xFFFFFFu) << "tile 25 of set 2 in cell 0";
        EXPECT_EQ(shown.pixel(32, 0) & 0xFFFFFFu, 0xFF00FFu);
        form->buttonOK->click();
    }));
    EXPECT_EQ(Stored().NeighbourSet, 2);
    EXPECT_EQ(Stored().NeighbourTile, 25);

    // "None" keeps the tile number and shows no neighbour.
    ASSERT_TRUE(Run([](frmTileSetTerraformation* form) {
        // This second dialog starts from the entry stored by the first. An icon present at once
        // shows that the neighbour was read back from it.
        EXPECT_FALSE(form->buttonNeighbour->icon().isNull());
        test::OnModal<frmTile>([](frmTile* picker) {
            EXPECT_EQ(PickedTileSet, 2);
            EXPECT_EQ(PickedTile, 25);
            picker->buttonNone->click();
        });
        form->buttonNeighbour->click();
        EXPECT_TRUE(form->buttonNeighbour->icon().isNull());
        // The preview set keeps its place in the table and only its picture is emptied, so index 5
        // can still be read here.
        EXPECT_TRUE(TileSets[FloorsAndWalls][5].Picture.tgPicture.empty());
        form->buttonOK->click();
    }));
    // Set and Id are cleared together, while the tile number survives.
    EXPECT_EQ(Stored().NeighbourSet, -1);
    EXPECT_EQ(Stored().NeighbourSetId, UniqueIdNone);
    EXPECT_EQ(Stored().NeighbourTile, 25);
}

TEST_F(FrmTileSetTerraformationTest, TheMousePaintsThePreviewCells) {
    // The action ends with Cancel, so Run must return false.
    EXPECT_FALSE(Run([this](frmTileSetTerraformation* form) {
        QWidget* view = form->picRender;
        // Six cells of 32 pixels take 192, and the view is 2 pixels larger in each direction.
        EXPECT_EQ(view->size(), QSize(194, 194));
        EXPECT_EQ(Cell(1, 1), 1);
        // (40, 40) lies in cell (1, 1). The right button comes first because the cell starts as 1:
        // it paints 2, and the left button then has something to change back.
        test::SendMouse(view, QEvent::MouseButtonPress, {40, 40}, Qt::RightButton, Qt::RightButton);
        EXPECT_EQ(Cell(1, 1), 2);
        test::SendMouse(view, QEvent::MouseButtonPress, {40, 40}, Qt::LeftButton, Qt::LeftButton);
        EXPECT_EQ(Cell(1, 1), 1);
        // 170 / 32 is column 5 and 10 / 32 is row 0. The held left button is what makes the move
        // paint.
        test::SendMouse(view, QEvent::MouseMove, {170, 10}, Qt::NoButton, Qt::LeftButton);
        EXPECT_EQ(Cell(5, 0), 1) << "a drag paints";
        // Off the cells, or both buttons held, nothing changes.
        test::SendMouse(view, QEvent::MouseButtonPress, {0, 40}, Qt::RightButton, Qt::RightButton);
        test::SendMouse(view, QEvent::MouseButtonPress, {192, 40}, Qt::RightButton, Qt::RightButton);
        // The cell holds 1 at this point, so a right-button paint would show as 2.
        test::SendMouse(view, QEvent::MouseButtonPress, {40, 40}, Qt::RightButton, Qt::LeftButton | Qt::RightButton);
        EXPECT_EQ(Cell(0, 1), 2);
        EXPECT_EQ(Cell(5, 1), 2);
        EXPECT_EQ(Cell(1, 1), 1);
        // A move without a button only moves the cell box.
        MapTool = 9;
        test::SendMouse(view, QEvent::MouseMove, {100, 130}, Qt::NoButton, Qt::NoButton);
        EXPECT_EQ(MapTool, 0);
        // The box snaps to the corner of the cell under the pointer: 100 falls in column 3, which
        // starts at 96, and 130 in row 4, which starts at 128.
        EXPECT_EQ((std::array{ToolCursor.x, ToolCursor.y}), (std::array{96.0f, 128.0f}));
        EXPECT_EQ(Cell(3, 4), 2);
        form->buttonCancel->click();
    }));
}

TEST_F(FrmTileSetTerraformationTest, TheSourcePictureMustBe128By128) {
    ASSERT_TRUE(Run([this](frmTileSetTerraformation* form) {
        windows_.clipboard = QImage(64, 64, QImage::Format_RGB32);
        windows_.clipboard.fill(Qt::red);
        // The right press on the picture asks for a menu choice, which is answered from this list.
        // The answer has to be in place before the press and is given anew for the second one.
        windows_.menuAnswers = {resource_action::Paste};
        test::SendMouse(form->picImage, QEvent::MouseButtonPress, {5, 5}, Qt::RightButton, Qt::RightButton);
        // A picture of the wrong size is refused whole: the graphic stays empty and is not scaled
        // to fit.
        EXPECT_EQ(EditedTerraformation.Graphic.tgKind, calvix::GraphicNone);
        // The count is asserted because the next line indexes the first message.
        ASSERT_EQ(windows_.messages.size(), 1u);
        EXPECT_EQ(windows_.messages[0].title, QStringLiteral("Size Error"));

        windows_.clipboard = QImage(128, 128, QImage::Format_RGB32);
        windows_.clipboard.fill(Qt::blue);
        windows_.menuAnswers = {resource_action::Paste};
        test::SendMouse(form->picImage, QEvent::MouseButtonPress, {5, 5}, Qt::RightButton, Qt::RightButton);
        EXPECT_EQ(EditedTerraformation.Graphic.tgKind, calvix::GraphicPicture);
        EXPECT_FALSE(form->picImage->pixmap().isNull());
        form->buttonOK->click();
    }));
    // Decodes the picture from the stored entry, so this covers the paste and the copy made by OK.
    const Bitmap stored = GraphicToBitmap(Stored().Graphic);
    EXPECT_EQ((std::array{stored.Width(), stored.Height()}), (std::array{128, 128}));
}

// Repeats the dialog with a running preview. The entry already has a source picture, so a texture
// is needed for it, and the map view starts at a size that the preview has to change and then
// restore.
class TerraformationPreviewTest : public test::PreviewDialogTest {
protected:
    void SetUp() override {
        PreviewDialogTest::SetUp();
        Reset();
        for (int i = 0; i < 2; ++i)
            TileSets[FloorsAndWalls].push_back(test::SheetTileSet(
                QStringLiteral("Set %1").arg(i), 0, test::TileSheet([](int x, int) { return TileColour(x / 32); })));
        QImage source(128, 128, QImage::Format_RGB32);
        source.fill(Qt::green);
        TileSets[FloorsAndWalls][1].Tiles[6].TerraformationGraphics.resize(1);
        Stored().Graphic = PictureToGraphic(source, false);
        PanelKind = 14;
        // Differs from the preview's 192 by 192, so a view that was not put back would be noticed.
        MapExtent = {640, 480, 96};
    }
    void TearDown() override {
        Reset();
        PreviewDialogTest::TearDown();
    }
    static void Reset() {
        PreviewSceneGlobals::Reset();
        TilePickerGlobals::Reset();
        GraphicActionGlobals::Reset();
    }
    static TerraformationGraphic& Stored() { return TileSets[FloorsAndWalls][1].Tiles[6].TerraformationGraphics[0]; }

    test::ScriptedActionWindows windows_;
};

TEST_F(TerraformationPreviewTest, ThePreviewRunsOnTheSixBySixMapUntilTheDialogEndsAndGivesItsTexturesBack) {
    InstallPreviewPorts();
    EditorMedia media;
    // Counted after the media object exists and before the first dialog, so that a later
    // difference comes from the dialogs alone.
    const size_t textures = TextureTable.size();
    enum class Exit { Cancel, Close, Ok };
    for (const Exit exit : {Exit::Cancel, Exit::Close, Exit::Ok}) {
        test::OnModal<frmTileSetTerraformation>([exit](frmTileSetTerraformation* form) {
            // The delay lets the dialog's event loop run, so the preview is up before the checks
            // are made. Passing form as the context drops the timer if the dialog is destroyed
            // first. The exit kind is captured by value because the outer action has returned by
            // the time this runs.
            QTimer::singleShot(20, form, [form, exit] {
                EXPECT_EQ(ShownMap, PreviewMapSlot);
                // Six cells of 32 pixels give 192 each way.
                EXPECT_EQ((std::array{MapExtent.width, MapExtent.height}), (std::array{192, 192}));
                EXPECT_TRUE(FindTexture(EditedTerraformation.Graphic.tgTexture)) << "the source picture's";
                // The table holds two sets of its own, so index 2 is the first one the dialog
                // added.
                EXPECT_TRUE(FindTexture(TileSets[FloorsAndWalls][2].Picture.tgTexture)) << "the edited tile's sheet";
                if (exit == Exit::Ok) form->buttonOK->click();
                if (exit == Exit::Cancel) form->buttonCancel->click();
                if (exit == Exit::Close) form->close();
            });
        });
        EXPECT_EQ(EditTerraformationGraphic(nullptr, windows_, &media, 0, 1, {6, 0, 6, 0, 6}, 0), exit == Exit::Ok);
        EXPECT_EQ((std::array{MapExtent.width, MapExtent.height}), (std::array{640, 480})) << "the view is back";
        // The added sets must be gone after every way out. Otherwise index 2 in the next round
        // would be a leftover and not the new sheet.
        EXPECT_EQ(TileSets[FloorsAndWalls].size(), 2u);
    }
    // Only the texture the entry took stays.
    EXPECT_EQ(TextureTable.size(), textures + 1);
    EXPECT_TRUE(FindTexture(Stored().Graphic.tgTexture));
}

}  // namespace
}  // namespace tk
