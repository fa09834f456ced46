// The tile-set panel's commands offscreen: Edit Collision through a scripted
// collision-and-points dialog, the default roof through Pick Tile, Change
// Amount through the input box, and the terraformation edit with its hidden
// preview sets and preview map, accepted, cancelled and failing.

#include "editor/resources/tile_set_commands.h"

#include "editor_resources/scripted_action_windows.h"
#include "editor_map/tile_sheets.h"
#include "object_dialog_test_support.h"

#include "editor/dialogs/tile_terraformation_rules.h"
#include "editor/dialogs/windows/frm_tile_set_terraformation.h"
#include "editor/map/map_view_state.h"
#include "editor/map/preview_scene.h"
#include "editor/map/tile_palette.h"
#include "editor/map/windows/frm_tile_picker.h"
#include "editor/project/editor_state.h"
#include "editor/resources/module/graphic_logistics.h"
#include "editor/resources/module/graphic_previews.h"
#include "editor/resources/sprite_dialogs.h"
#include "engine/base/error.h"
#include "engine/model/game_map.h"
#include "engine/model/resources.h"

#include <QComboBox>
#include <QInputDialog>
#include <QListWidget>

#include <gtest/gtest.h>

namespace tk {
namespace {

// Red rises by 3 per tile, from 10 at tile 0 to 199 at tile 63, so it does not wrap and each of
// the 64 tiles has its own colour. One pixel is enough to tell which tile a picture was cut from.
QRgb TileColour(int n) { return qRgb(10 + 3 * n, 200 - 2 * n, (n * 37) % 256); }

TileSet Sheet(const QString& name) {
    // Eight cells of 32 pixels make a row, so pixel (40, 70) belongs to tile 40 / 32 + 8 * (70 /
    // 32) = 1 + 16 = 17.
    TileSet set = test::SheetTileSet(name, 0, test::TileSheet([](int x, int y) { return TileColour(x / 32 + 8 * (y / 32)); }));
    return set;
}

// Drops the alpha byte. qRgb sets an opaque alpha, so an expected colour needs the same 0xFFFFFF
// mask before it is compared.
QRgb PixelOf(FIBITMAP* bitmap, int x, int y) { return BitmapToImage(bitmap).pixel(x, y) & 0xFFFFFFu; }

// Both corners lie inside the selection. The fifth value is the top-left cell as a tile number,
// the anchor: Rectangle(4, 2, 4, 2) gives 4 + 8 * 2 = 20.
TileSelection Rectangle(int32_t firstColumn, int32_t firstRow, int32_t lastColumn, int32_t lastRow) {
    return {firstColumn, firstRow, lastColumn, lastRow, firstColumn + 8 * firstRow};
}

// The commands work on process-wide lists and dialog hooks, so these are cleared before and after
// each test. Each test then starts with three floor sets, numbered 0 to 2.
class TileSetCommandsTest : public test::TemporaryHome {
protected:
    void SetUp() override {
        TemporaryHome::SetUp();
        Reset();
        for (int i = 0; i < 3; ++i) {
            TileSets[FloorsAndWalls].push_back(Sheet(QStringLiteral("Set %1").arg(i)));
            // The ids differ (0x40, 0x41, 0x42), so a stored roof id shows which set it came from.
            TileSets[FloorsAndWalls].back().Id.bytes[0] = uint8_t(0x40 + i);
        }
    }
    void TearDown() override {
        Reset();
        TemporaryHome::TearDown();
    }
    static void Reset() {
        test::ResetObjectDialogGroups();
        GraphicLogisticsGlobals::Reset();
        SpriteDialogs::Reset();
        PreviewSceneGlobals::Reset();
        TilePickerGlobals::Reset();
    }
    static Tile& TileAt(int32_t set, int32_t n) { return TileSets[FloorsAndWalls][size_t(set)].Tiles[size_t(n)]; }

    test::ScriptedActionWindows windows_;
};

CollisionShape Shape(int32_t x) {
    CollisionShape shape;
    shape.x1 = x, shape.y1 = 2, shape.x2 = x + 10, shape.y2 = 12, shape.z2 = 32;
    return shape;
}

TEST_F(TileSetCommandsTest, EditCollisionHandsTheSelectedCellsOverAndCopiesTheShapeBack) {
    EXPECT_FALSE(EditTileCollision(nullptr, 0, 1, Rectangle(0, 0, 1, 1))) << "no dialog registered";
    // Only the top-left tile gets a shape, so receiving it proves which of the four selected tiles
    // is the source.
    TileAt(1, 0).Collision = Shape(3);
    std::vector<QRgb> seen;
    GraphicLogisticsRequest asked;
    bool change = true;
    CollisionShape handed;
    // Plays the dialog. Size, origin and flags arrive in the request, while the pictures and the
    // shape travel through globals. The request is copied before Changed is written, so the copy
    // keeps what the command sent. The flag change is captured by reference, so the test can alter
    // the answer later without registering again.
    SpriteDialogs::RegisterGraphicLogistics([&](QWidget*, GraphicLogisticsRequest& request, const auto&) {
        asked = request;
        seen.clear();
        for (const Bitmap& picture : LogisticsFramePictures) {
            EXPECT_EQ(picture.Width(), 32);
            EXPECT_EQ(picture.Height(), 32);
            seen.push_back(PixelOf(picture.get(), 5, 5));
        }
        handed = LogisticsShape;
        LogisticsShape = Shape(7);
        request.Changed = change;
    });
    ASSERT_TRUE(EditTileCollision(nullptr, 0, 1, Rectangle(0, 0, 1, 1)));
    // Columns outer, rows inner: top-left, bottom-left, top-right, bottom-right.
    EXPECT_EQ(seen, (std::vector<QRgb>{TileColour(0) & 0xFFFFFFu, TileColour(8) & 0xFFFFFFu,
                                       TileColour(1) & 0xFFFFFFu, TileColour(9) & 0xFFFFFFu}));
    // Frames are numbered from zero: two columns by two rows make four, so the last one is 3.
    EXPECT_EQ((std::array{asked.FrameWidth, asked.FrameHeight, asked.OriginX, asked.OriginY, asked.LastFrame}),
              (std::array{32, 32, 0, 0, 3}));
    EXPECT_FALSE(asked.Changed || asked.ShowRotate || asked.ShowPoints);
    EXPECT_EQ(handed, Shape(3)) << "the top-left tile's shape";
    for (int32_t n : {0, 1, 8, 9}) EXPECT_EQ(TileAt(1, n).Collision, Shape(7)) << n;
    EXPECT_EQ(TileAt(1, 2).Collision, CollisionShape{});
    EXPECT_EQ(TileAt(0, 0).Collision, CollisionShape{});

    // Closed without a change: nothing is stored.
    change = false;
    // The handler still leaves Shape(7) in the global, so tile 2 keeping its empty shape shows
    // that Changed decides what is stored.
    EXPECT_FALSE(EditTileCollision(nullptr, 0, 1, Rectangle(2, 0, 2, 0)));
    EXPECT_EQ(TileAt(1, 2).Collision, CollisionShape{});

    // A tile with a picture of its own is framed by it, its cell at the bottom centre.
    Tile& tall = TileAt(1, 20);
    tall.Graphic = PictureToGraphic(QImage(64, 96, QImage::Format_RGB32), false);
    tall.GraphicWidth = 64, tall.GraphicHeight = 96;
    std::array<int32_t, 2> pictureSize{};
    SpriteDialogs::RegisterGraphicLogistics([&](QWidget*, GraphicLogisticsRequest& request, const auto&) {
        asked = request;
        ASSERT_EQ(LogisticsFramePictures.size(), 1u);
        pictureSize = {LogisticsFramePictures[0].Width(), LogisticsFramePictures[0].Height()};
    });
    EditTileCollision(nullptr, 0, 1, Rectangle(4, 2, 4, 2));
    // The 32-pixel cell is centred across, (64 - 32) / 2 = 16, and sits at the bottom, 96 - 32 =
    // 64.
    EXPECT_EQ((std::array{asked.FrameWidth, asked.FrameHeight, asked.OriginX, asked.OriginY, asked.LastFrame}),
              (std::array{64, 96, 16, 64, 0}));
    EXPECT_EQ(pictureSize, (std::array{64, 96})) << "the tile's own picture";
    // A model's own size is 0 x 0: the cell frames it.
    Tile& model = TileAt(1, 21);
    // Only the kind is set and the tile's graphic size stays at its default, so the frame has to
    // come from the cell.
    model.Graphic.tgKind = calvix::GraphicModel;
    EditTileCollision(nullptr, 0, 1, Rectangle(5, 2, 5, 2));
    EXPECT_EQ((std::array{asked.FrameWidth, asked.FrameHeight, asked.OriginX, asked.OriginY}), (std::array{32, 32, 0, 0}));
}

TEST_F(TileSetCommandsTest, TheRoofPickerStoresTheSetItsIdAndTheTileInEverySelectedTile) {
    const TileSelection row = Rectangle(2, 1, 4, 1);
    // The row covers tiles 10, 11 and 12, and only the anchor, 10, gets a roof. The first call
    // still passes true for a shared roof and starts on set 2, tile 5, so the command goes by that
    // argument and does not compare the tiles.
    TileAt(0, 10).RoofSet = 2, TileAt(0, 10).RoofTile = 5;
    struct Start {
        int32_t set, tile;
        bool otherTypes, setChoice;
    } start{};
    // Queues the answer, so it must run before the command, which blocks while its dialog is open.
    // The handler runs after pick has returned, which is why set and tile are captured by value. A
    // negative set presses None.
    const auto pick = [&start](int32_t set, int32_t tile) {
        test::OnModal<frmTile>([&start, set, tile](frmTile* form) {
            start = {PickedTileSet, PickedTile, AllowOtherTypes, AllowTileSetChoice};
            EXPECT_EQ(form->tabsToolTiles->count(), 1);
            if (set < 0) {
                form->buttonNone->click();
                return;
            }
            PickedTileSet = set;
            PickedTile = uint8_t(tile);
            form->buttonOK->click();
        });
    };
    pick(1, 12);
    ASSERT_TRUE(ChooseDefaultRoof(nullptr, 0, 0, row, true));
    EXPECT_EQ((std::array{start.set, start.tile}), (std::array{2, 5})) << "on the shared roof";
    EXPECT_FALSE(start.otherTypes);
    EXPECT_TRUE(start.setChoice);
    for (int32_t n : {10, 11, 12}) {
        EXPECT_EQ(TileAt(0, n).RoofSet, 1) << n;
        EXPECT_EQ(TileAt(0, n).RoofSetId, TileSets[FloorsAndWalls][1].Id) << n;
        EXPECT_EQ(TileAt(0, n).RoofTile, 12) << n;
    }
    EXPECT_EQ(TileAt(0, 13).RoofSet, -1);

    // Roofs that differ start the picker on no set; "None" stores none.
    PrepareRoofPicker(0, 0, row, false);
    // All three tiles share set 1 by now; the false argument alone makes the picker start without
    // a set.
    EXPECT_EQ(PickedTileSet, -1);
    pick(-1, 0);
    ASSERT_TRUE(ChooseDefaultRoof(nullptr, 0, 0, row, false));
    for (int32_t n : {10, 11, 12}) {
        EXPECT_EQ(TileAt(0, n).RoofSet, -1) << n;
        EXPECT_EQ(TileAt(0, n).RoofSetId, UniqueIdNone) << n;
    }

    // Cancelled: nothing changes.
    TileAt(0, 10).RoofSet = 2;
    test::OnModal<frmTile>([](frmTile* form) { form->buttonCancel->click(); });
    EXPECT_FALSE(ChooseDefaultRoof(nullptr, 0, 0, row, false));
    EXPECT_EQ(TileAt(0, 10).RoofSet, 2);
}

TEST_F(TileSetCommandsTest, ChangeAmountResizesTheAnchorTilesTerraformationGraphics) {
    const TileSelection one = Rectangle(3, 0, 3, 0);
    // The reference stays good through the calls below, because the command resizes this same
    // vector inside the tile.
    std::vector<TerraformationGraphic>& graphics = TileAt(0, 3).TerraformationGraphics;
    graphics.resize(2);
    graphics[0].Style = 1, graphics[1].Style = 2, graphics[1].NeighbourSet = 0;
    // Queues the typed answer for the next input box. With confirm set, the handler for the
    // question is queued from inside the first one, before accept lets the command go on to ask
    // it.
    const auto answer = [](const char* typed, bool confirm) {
        test::OnModal<QInputDialog>([typed, confirm](QInputDialog* box) {
            if (confirm) {
                test::OnModal<QMessageBox>([](QMessageBox* question) {
                    question->button(QMessageBox::Ok)->click();
                });
            }
            box->setTextValue(QString::fromLatin1(typed));
            box->accept();
        });
    };
    answer("4", false);
    ASSERT_TRUE(ChangeTerraformationAmount(nullptr, 0, 0, one));
    ASSERT_EQ(graphics.size(), 4u);
    EXPECT_EQ((std::array{graphics[0].Style, graphics[1].Style}), (std::array<uint8_t, 2>{1, 2}));
    EXPECT_EQ(graphics[1].NeighbourSet, 0);
    for (size_t i : {2u, 3u}) {
        EXPECT_EQ(graphics[i].NeighbourSet, -1);
        EXPECT_EQ(graphics[i].Style, 0);
        EXPECT_EQ(graphics[i].Graphic.tgKind, calvix::GraphicNone);
    }
    answer("4", false);
    EXPECT_FALSE(ChangeTerraformationAmount(nullptr, 0, 0, one)) << "the same number";
    // A number above 32 is cut to 32 rather than refused, and still counts as a change.
    answer("40", false);
    ASSERT_TRUE(ChangeTerraformationAmount(nullptr, 0, 0, one));
    EXPECT_EQ(graphics.size(), 32u);
    // Zero removes every entry, so the command asks first and the second handler has to press Ok.
    answer("0", true);
    ASSERT_TRUE(ChangeTerraformationAmount(nullptr, 0, 0, one));
    EXPECT_TRUE(graphics.empty());
    test::OnModal<QInputDialog>([](QInputDialog* box) { box->reject(); });
    EXPECT_FALSE(ChangeTerraformationAmount(nullptr, 0, 0, one));
}

// Adds the tile to edit: number 9 of set 1, which is column 1, row 1 (1 + 8 * 1). Its two entries
// differ, so a mix-up between them would show.
class TerraformationEditTest : public TileSetCommandsTest {
protected:
    void SetUp() override {
        TileSetCommandsTest::SetUp();
        Tile& tile = TileAt(1, 9);
        tile.TerraformationGraphics.resize(2);
        tile.TerraformationGraphics[1].Style = 1;
        tile.TerraformationGraphics[1].NeighbourTile = 4;
        // The open edit switches the tool to 0, so a value other than 0 is needed to see that it
        // is put back.
        MapTool = 7;
    }
    // Holds after every exit from the edit, whether accepted, cancelled or thrown out of: no
    // hidden set remains, no spare set is recorded and the earlier tool is active.
    static void ExpectPutBack(size_t floorSets) {
        EXPECT_EQ(TileSets[FloorsAndWalls].size(), floorSets);
        EXPECT_EQ(SpareFloorSet, -1);
        EXPECT_EQ(MapTool, 7);
    }
    static std::vector<uint8_t> Pattern() {
        std::vector<uint8_t> cells;
        for (const auto& row : TerraformationPreviewPattern) cells.insert(cells.end(), row.begin(), row.end());
        return cells;
    }
    // While the dialog is open: the hidden sets and the preview map.
    static void ExpectPreview() {
        // The fixture's three sets plus two hidden ones, which take the indexes 3 and 4. The
        // ASSERT returns from this function before index 3 is read if they are absent.
        ASSERT_EQ(TileSets[FloorsAndWalls].size(), 5u);
        EXPECT_EQ(SpareFloorSet, 3);
        EXPECT_EQ(MapTool, 0);
        const TileSet& edited = TileSets[FloorsAndWalls][3];
        EXPECT_TRUE(edited.Tiles[0].AnimationFrames.empty());
        EXPECT_EQ(edited.Tiles[0].TerraformationGraphics.size(), 1u);
        const Bitmap sheet = GraphicToBitmap(edited.Picture);
        ASSERT_TRUE(sheet);
        EXPECT_EQ((std::array{sheet.Width(), sheet.Height()}), (std::array{256, 256}));
        EXPECT_EQ(PixelOf(sheet.get(), 3, 30), TileColour(9) & 0xFFFFFFu) << "the tile in cell 0";
        EXPECT_EQ(PixelOf(sheet.get(), 40, 3), 0xFF00FFu) << "magenta around it";
        const GameMap& map = Maps[PreviewMapSlot];
        // The upper bounds are inclusive: 0 to 5 in both directions gives 6 * 6 = 36 cells, the
        // length of the tile grids below.
        EXPECT_EQ((std::array{map.UpperX, map.UpperY, map.UpperZ}), (std::array{5, 5, 0}));
        const TileLayer& floor = map.TileLayers[FloorsAndWalls];
        EXPECT_EQ(floor.SlotGrid, Pattern());
        // A cell of SlotGrid holds a position in Slots, so 0 stands for set 3 and 1 for set 4.
        // With every tile number at 0, the pattern decides only which of the hidden sets a cell
        // shows.
        EXPECT_EQ(floor.Slots, (std::vector<int32_t>{3, 4}));
        for (const TileLayer& layer : map.TileLayers) EXPECT_EQ(layer.TileGrid, std::vector<uint8_t>(36, 0));
        EXPECT_EQ(EditedTerraformation.Style, 1);
    }
};

TEST_F(TerraformationEditTest, OkStoresTheWorkingCopyAndEveryExitCutsTheHiddenSetsBack) {
    test::OnModal<frmTileSetTerraformation>([](frmTileSetTerraformation* form) {
        ExpectPreview();
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Tile Terraformation"));
        EXPECT_EQ(form->listStyle->currentIndex(), 1);
        test::Choose(form->listStyle, 2);
        // Each frame of the preview shows the working copy on the hidden set's tile 0.
        PanelKind = 14;
        ShownMap = PreviewMapSlot;
        // Runs one update by hand, so its effect on the hidden tile can be checked while the
        // dialog is still open.
        UpdatePreviewScene();
        const std::vector<TerraformationGraphic>& shown = TileSets[FloorsAndWalls][3].Tiles[0].TerraformationGraphics;
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].Style, 2);
        EXPECT_EQ(shown[0].NeighbourTile, 4);
        EXPECT_EQ(Maps[PreviewMapSlot].TileLayers[FloorsAndWalls].SlotGrid, Pattern()) << "kept by the preview";
        form->buttonOK->click();
    });
    ASSERT_TRUE(EditTerraformationGraphic(nullptr, windows_, nullptr, 0, 1, Rectangle(1, 1, 1, 1), 1));
    ExpectPutBack(3);
    EXPECT_EQ(TileAt(1, 9).TerraformationGraphics[1].Style, 2);
    EXPECT_EQ(TileAt(1, 9).TerraformationGraphics[1].NeighbourTile, 4);

    test::OnModal<frmTileSetTerraformation>([](frmTileSetTerraformation* form) {
        test::Choose(form->listStyle, 0);
        EXPECT_EQ(EditedTerraformation.Style, 0) << "stored at once";
        form->buttonCancel->click();
    });
    EXPECT_FALSE(EditTerraformationGraphic(nullptr, windows_, nullptr, 0, 1, Rectangle(1, 1, 1, 1), 1));
    ExpectPutBack(3);
    // The cancelled 0 reached only the working copy; the tile keeps the 2 accepted in the first
    // pass.
    EXPECT_EQ(TileAt(1, 9).TerraformationGraphics[1].Style, 2);

    test::OnModal<frmTileSetTerraformation>([](frmTileSetTerraformation* form) { form->close(); });
    EXPECT_FALSE(EditTerraformationGraphic(nullptr, windows_, nullptr, 0, 1, Rectangle(1, 1, 1, 1), 0));
    ExpectPutBack(3);
}

TEST_F(TerraformationEditTest, AFailureLeavesTheFloorListAndTheToolAsTheyWere) {
    // An exception while the edit is open.
    EXPECT_THROW(
        {
            TerraformationEdit edit(0, 1, 9, 1);
            EXPECT_EQ(TileSets[FloorsAndWalls].size(), 5u);
            throw Error(-1, QStringLiteral("device lost"));
        },
        Error);
    // Unwinding destroyed the edit object before control got here, so its destructor alone has to
    // remove the two sets and restore the tool.
    ExpectPutBack(3);
    EXPECT_TRUE(EditedTerraformation.Graphic.tgPicture.empty());

    // An entry the tile does not have is reported; nothing is opened.
    test::ModalGuard guard;
    // The tile's two entries are numbered 0 and 1, so 2 is one past the end. The error is reported
    // through windows_, which is why the guard counts no modal window.
    EXPECT_FALSE(EditTerraformationGraphic(nullptr, windows_, nullptr, 0, 1, Rectangle(1, 1, 1, 1), 2));
    EXPECT_EQ(guard.Shown(), 0);
    ASSERT_EQ(windows_.messages.size(), 1u);
    EXPECT_EQ(windows_.messages[0].title, QStringLiteral("Error"));
    ExpectPutBack(3);
    EXPECT_EQ(TileAt(1, 9).TerraformationGraphics.size(), 2u);
}

}  // namespace
}  // namespace tk
