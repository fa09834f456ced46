// The general settings panel: what it shows of the game settings and
// DATA.INI, what each edit stores, and what Save writes: the game state, the
// icon file and the start-up defaults, a resolution that is no whole number
// refused.

#include "editor/shell/frm_mini_settings.h"

#include "editor/imaging/picture_decoding.h"
#include "editor/project/general_settings.h"
#include "editor/project/genres.h"
#include "editor/map/map_view_state.h"
#include "editor/map/windows/frm_location.h"
#include "editor/shell/game_icon_file.h"
#include "destination_map_fixture.h"
#include "object_dialog_test_support.h"
#include "settings_page_test_support.h"
#include "engine/load/map_references.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tk {
namespace {

// File name and display name are the same, so a test can expect one string wherever either of them
// is shown or stored.
MapEntry Entry(const char* fileName) {
    MapEntry entry;
    entry.FileName = QString::fromLatin1(fileName);
    entry.DisplayName = entry.FileName;
    return entry;
}

// Selects the item of that value, as a user's click would.
void Choose(QComboBox* list, int32_t value) {
    // findData gives -1 for a value the list lacks. The ASSERT leaves only this helper, so the
    // calling test goes on after the failure.
    const int position = list->findData(value);
    ASSERT_GE(position, 0) << "no item " << value;
    // Qt emits currentIndexChanged only when the index really changes; choosing the item that is
    // already current therefore triggers no handler.
    list->setCurrentIndex(position);
}

// Saves the panel, accepting the message box it shows; its text.
QString SaveMessage(frmMiniSettings& panel) {
    QString shown;
    // The handler is in place before Save runs, since the modal box blocks Save until it is
    // accepted. The text stays empty if no box appears.
    test::OnModal<QMessageBox>([&shown](QMessageBox* box) {
        shown = box->text();
        box->accept();
    });
    panel.Save();
    return shown;
}

void Type(QLineEdit* box, const QString& text) {
    box->setText(text);
    // setText does not emit editingFinished, which a user's Enter or loss of focus would, so it is
    // emitted here. The panel's handler has run by the time this returns.
    Q_EMIT box->editingFinished();
}

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    // A file that cannot be opened reads as empty, so the decoding that follows is what fails.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A 32 x 32 PNG: opaque magenta but for an opaque blue first row.
std::vector<uint8_t> MagentaPicture() {
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(QColor(255, 0, 255));
    // The one row of another colour shows whether the icon keeps the picture the right way up and
    // which pixels stay opaque.
    for (int x = 0; x < 32; ++x) image.setPixelColor(x, 0, QColor(0, 0, 255));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// Gives each test a project folder of its own with three genres, two maps and two interfaces.
// These lists are globals, so they are emptied both before and after a test.
class GeneralPanel : public test::SettingsPageTest {
protected:
    void SetUp() override {
        SettingsPageTest::SetUp();
        Reset();
        ASSERT_TRUE(game_.isValid());
        GameFolder = game_.path();
        // The first and third genres share a key on purpose: a lookup by key has to settle on one
        // of them.
        AddGenre(QStringLiteral("First"), QStringLiteral("RPG Pro"), {}, {}, false);
        AddGenre(QStringLiteral("Second"), QStringLiteral("Blank"), {}, {}, false);
        AddGenre(QStringLiteral("Third"), QStringLiteral("RPG Pro"), {}, {}, false);
        // A position in these lists is the Kind a reference stores: 0 is Town or Hud, 1 is Cave or
        // Shop.
        MapEntries = {Entry("Town"), Entry("Cave")};
        InterfaceEntries = {Entry("Hud"), Entry("Shop")};
    }
    void TearDown() override {
        Reset();
        SettingsPageTest::TearDown();
    }
    static void Reset() {
        GenreGlobals::Reset();
        // The project's file lists have no group of their own.
        MapEntries.clear();
        InterfaceEntries.clear();
        // Resize takes the highest index, not a count: Resize(0) makes Maps[0] usable, and -1
        // leaves no map.
        Maps.Resize(-1);
    }
    QTemporaryDir game_;
};

TEST_F(GeneralPanel, AProjectWithoutStartUpKeysShowsThemCheckedAnd800By600) {
    GameSettings.GenreKey = QStringLiteral("RPG Pro");
    GameSettings.StartMap.Kind = 1;
    GameSettings.StartX = 40;
    // The caption divides by 32 and drops the fraction towards zero: 40 gives 1, -40 gives -1
    // (rounding down would give -2) and 64 gives 2.
    GameSettings.StartY = -40;
    GameSettings.StartZ = 64;
    GameSettings.MinimumFramerate = 30;
    frmMiniSettings panel;
    EXPECT_EQ(panel.windowTitle(), QStringLiteral("General Settings"));
    EXPECT_EQ(panel.listGenre->currentIndex(), 2) << "the last genre of the key";
    EXPECT_EQ(panel.lstMaps->currentData().toInt(), 1);
    EXPECT_EQ(panel.cmdStartingLocation->text(), QStringLiteral("(1, -1, 2)"));
    // With no DATA.INI in the folder, an absent key counts as switched on.
    for (QCheckBox* box : panel.checkVideo) EXPECT_TRUE(box->isChecked());
    EXPECT_TRUE(panel.checkVoice->isChecked());
    EXPECT_EQ(panel.txtboxVideo[0]->text(), QStringLiteral("800"));
    EXPECT_EQ(panel.txtboxVideo[1]->text(), QStringLiteral("600"));
    EXPECT_EQ(panel.txtMinFramerate->text(), QStringLiteral("30"));
    // isHidden asks whether the widget itself was hidden. isVisible would be false for every
    // control here, because the panel is never shown.
    EXPECT_TRUE(panel.lstInterfaces[5]->isHidden());
    EXPECT_TRUE(panel.lblDefaultScreen->isHidden());
    EXPECT_TRUE(panel.chkConstrain->isHidden());
    EXPECT_FALSE(panel.Dirty());
    EXPECT_EQ(GameSettings.GenreKey, QStringLiteral("RPG Pro"));

    // A key that no genre has leaves the list without a selection, and the stored key stays until
    // the user picks a genre.
    GameSettings.GenreKey = QStringLiteral("Unknown");
    frmMiniSettings unknown;
    EXPECT_EQ(unknown.listGenre->currentIndex(), -1);
    unknown.listGenre->setCurrentIndex(1);
    EXPECT_EQ(GameSettings.GenreKey, QStringLiteral("Blank"));
    EXPECT_TRUE(unknown.Dirty());
}

TEST_F(GeneralPanel, AnotherStartingMapResetsTheLocation) {
    GameSettings.StartMap.Kind = 0;
    GameSettings.StartMap.Name = QStringLiteral("Town");
    GameSettings.StartX = 500;
    GameSettings.StartY = 600;
    GameSettings.StartZ = 70;
    frmMiniSettings panel;
    // Picks Cave while Town is the current map, so the selection really changes and the handler
    // runs.
    Choose(panel.lstMaps, 1);
    EXPECT_EQ(GameSettings.StartMap.Kind, 1);
    EXPECT_EQ(GameSettings.StartMap.Name, QStringLiteral("Cave"));
    // The old point means nothing on another map. The new one is 16, 16, the middle of the first
    // 32-unit cell, and 16 / 32 gives the 0 in the caption.
    EXPECT_EQ(GameSettings.StartX, 16);
    EXPECT_EQ(GameSettings.StartY, 16);
    EXPECT_EQ(GameSettings.StartZ, 0);
    EXPECT_EQ(panel.cmdStartingLocation->text(), QStringLiteral("(0, 0, 0)"));
    EXPECT_TRUE(panel.Dirty());

    // The item with value -1 stands for no map: the reference loses its name as well as its
    // number.
    Choose(panel.lstMaps, -1);
    EXPECT_EQ(GameSettings.StartMap.Kind, -1);
    EXPECT_TRUE(GameSettings.StartMap.Name.isEmpty());
    // Without a valid map there is nothing to pick on.
    EXPECT_EQ(test::ClickTakingMessage(panel.cmdStartingLocation), QStringLiteral("You must pick a valid map first."));
    EXPECT_EQ(GameSettings.StartX, 16);
}

TEST_F(GeneralPanel, TheLocationPickerShowsTheMapInItsOwnSlot) {
    ASSERT_TRUE(test::WriteCaveMap(QDir(GameFolder)));
    // Slot 0 holds a map with a telltale name, so loading the picker's map over it would show at
    // once.
    Maps.Resize(0);
    Maps[0].DisplayName = QStringLiteral("Edited");
    GameSettings.StartMap.Kind = 1;
    GameSettings.StartX = 100;
    frmMiniSettings panel;
    int32_t shownSlot = -1;
    test::OnModal<FrmLocation>([&shownSlot](FrmLocation* picker) {
        // The slot is read before the click on OK, which closes the picker.
        shownSlot = picker->Pick().map;
        picker->findChild<QPushButton*>(QStringLiteral("buttonOK"))->click();
    });
    panel.cmdStartingLocation->click();
    EXPECT_EQ(shownSlot, PickerMapSlot);
    ASSERT_TRUE(Maps.Contains(PickerMapSlot));
    EXPECT_EQ(Maps[PickerMapSlot].DisplayName, QStringLiteral("Dark Cave"));
    EXPECT_EQ(Maps[0].DisplayName, QStringLiteral("Edited")) << "the map panel's map stays";
    // OK without moving along X keeps the exact 100; it is not snapped to its cell, and 100 / 32
    // gives the 3 in the caption.
    EXPECT_EQ(GameSettings.StartX, 100);
    // The caption shows the picked point in cells.
    EXPECT_EQ(panel.cmdStartingLocation->text(),
              QStringLiteral("(3, %1, %2)").arg(GameSettings.StartY / 32).arg(GameSettings.StartZ / 32));
    EXPECT_TRUE(panel.Dirty());
}

TEST_F(GeneralPanel, InterfaceAndInputListsStoreTheirReferences) {
    // -2 marks a reference that has a name but no matching interface.
    GameSettings.ShopInterface.Kind = -2;
    GameSettings.ShopInterface.Name = QStringLiteral("Lost");
    InputSets.resize(2);
    // An identifier unlike the default one, so a copied identifier can be told from one that was
    // never set.
    InputSets[1].Id = UniqueId{{7, 6, 5, 4, 3, 2, 1, 9}};
    frmMiniSettings panel;
    // Re-choosing "(Deleted)" keeps the unresolved name; "(None)" empties it.
    Choose(panel.lstInterfaces[3], 1);
    // Goes by way of item 1, because choosing the current item again would emit nothing. The name
    // kept is therefore Shop, the last one stored, and no longer Lost.
    Choose(panel.lstInterfaces[3], -2);
    EXPECT_EQ(GameSettings.ShopInterface.Kind, -2);
    EXPECT_EQ(GameSettings.ShopInterface.Name, QStringLiteral("Shop"));
    Choose(panel.lstInterfaces[3], -1);
    EXPECT_EQ(GameSettings.ShopInterface.Kind, -1);
    EXPECT_TRUE(GameSettings.ShopInterface.Name.isEmpty());

    struct Case {
        int32_t list;
        MapReference GameSettingsRecord::*field;
    };
    // List 3 is missing because the steps above cover it. List 5 is hidden on the panel but still
    // stores its choice.
    const Case interfaces[] = {{0, &GameSettingsRecord::HudInterface},  {1, &GameSettingsRecord::LoadingInterface},
                               {2, &GameSettingsRecord::MessageBoxInterface}, {4, &GameSettingsRecord::InnInterface},
                               {5, &GameSettingsRecord::DefaultInterface}};
    for (const Case& c : interfaces) {
        Choose(panel.lstInterfaces[size_t(c.list)], 1);
        EXPECT_EQ((GameSettings.*c.field).Kind, 1) << c.list;
        EXPECT_EQ((GameSettings.*c.field).Name, QStringLiteral("Shop")) << c.list;
    }

    Choose(panel.lstInputs[2], 1);
    // An input reference keeps both the position in InputSets and the set's identifier, and
    // choosing a set writes both.
    EXPECT_EQ(GameSettings.VehicleInput.Index, 1);
    EXPECT_EQ(GameSettings.VehicleInput.Id, InputSets[1].Id);
    EXPECT_EQ(GameSettings.GameInput.Index, -1) << "only that list";
    // Choosing none sets only Index to -1, so Index, not Id, tells whether a set is chosen.
    Choose(panel.lstInputs[2], -1);
    EXPECT_EQ(GameSettings.VehicleInput.Index, -1);
    EXPECT_EQ(GameSettings.VehicleInput.Id, InputSets[1].Id) << "the identifier stays";
}

TEST_F(GeneralPanel, PerformanceBoxesClampAndKeepTheValueOnText) {
    GameSettings.MinimumFramerate = 25;
    GameSettings.MinimumCeiling = 100;
    GameSettings.ProcessingRadius = 320.0f;
    frmMiniSettings panel;
    struct Case {
        const char* typed;
        int32_t framerate;
        const char* shown;
    };
    // The cases share one panel and build on each other: 100 is cut to 60, so "abc", which is no
    // number, leaves 60. Empty text is not treated like that but counts as 0, and -5 is raised to
    // 0.
    const Case cases[] = {{"100", 60, "60"}, {"abc", 60, "60"}, {"", 0, "0"}, {"-5", 0, "0"}, {"42", 42, "42"}};
    for (const Case& c : cases) {
        Type(panel.txtMinFramerate, QString::fromLatin1(c.typed));
        EXPECT_EQ(GameSettings.MinimumFramerate, c.framerate) << c.typed;
        // The box is rewritten with the stored value, so rejected or clamped text does not stay on
        // view.
        EXPECT_EQ(panel.txtMinFramerate->text(), QString::fromLatin1(c.shown)) << c.typed;
    }
    Type(panel.txtMinCeiling, QStringLiteral("70000"));
    // The upper bound itself is allowed: 70000 ends at exactly 65536.
    EXPECT_EQ(GameSettings.MinimumCeiling, 65536);
    Type(panel.txtProcessRadius, QStringLiteral("xyz"));
    EXPECT_EQ(GameSettings.ProcessingRadius, 320.0f);
    Type(panel.txtProcessRadius, QStringLiteral("99999999"));
    // A float holds whole numbers exactly up to 16777216, so 9999999 can be compared without a
    // tolerance.
    EXPECT_EQ(GameSettings.ProcessingRadius, 9999999.0f);
    EXPECT_TRUE(panel.Dirty());

    panel.chkFreeze->click();
    // Flags are stored as -1 for ticked and 0 for clear, not as 1 and 0.
    EXPECT_EQ(GameSettings.FreezeWhenInactive, -1);
    EXPECT_EQ(GameSettings.ConstrainMouse, 0);
}

TEST_F(GeneralPanel, SaveWritesTheStateTheIconAndTheStartUpKeys) {
    GameSettings.GameIcon.tgKind = calvix::GraphicPicture;
    GameSettings.GameIcon.tgPicture = MagentaPicture();
    // The box for this flag is hidden, so the user cannot see it; saving must still not clear it.
    GameSettings.ConstrainMouse = -1;
    GameSettings.DefaultInterface.Kind = 1;
    GameSettings.DefaultInterface.Name = QStringLiteral("Shop");
    frmMiniSettings panel;
    Type(panel.txtMinFramerate, QStringLiteral("45"));
    panel.checkVideo[1]->click();
    panel.checkVoice->click();
    panel.txtboxVideo[0]->setText(QStringLiteral("1024"));
    // The leading space is deliberate: blanks around a number do not make the resolution invalid.
    panel.txtboxVideo[1]->setText(QStringLiteral(" 768"));
    test::SaveQuietly(panel);
    EXPECT_FALSE(panel.Dirty());

    // The boxes start ticked, so one click each clears the second video flag and the voice flag;
    // the other two stay true.
    EXPECT_EQ(LoadVideoDefaults(GameFolder), (VideoDefaults{true, false, true, false, 1024, 768}));

    const QByteArray icon = ReadFile(game_.filePath(GameIconFile));
    Bitmap bitmap = DecodePicture(reinterpret_cast<const uint8_t*>(icon.data()), size_t(icon.size()), FIF_ICO);
    // An ASSERT, since the size checks and pixel reads below need a decoded bitmap.
    ASSERT_TRUE(bitmap);
    ASSERT_EQ(bitmap.Width(), 32);
    ASSERT_EQ(bitmap.BitsPerPixel(), 32);
    RGBQUAD pixel{};
    // FreeImage counts rows from the bottom: row 31 is the picture's first.
    ASSERT_TRUE(FreeImage_GetPixelColor(bitmap.get(), 5, 31, &pixel));
    // The blue pixel of the first row comes through opaque and in its own colour.
    EXPECT_EQ(pixel.rgbReserved, 255);
    EXPECT_EQ(pixel.rgbBlue, 255);
    ASSERT_TRUE(FreeImage_GetPixelColor(bitmap.get(), 5, 10, &pixel));
    // A magenta pixel, opaque in the PNG, becomes transparent in the icon, and its colour is
    // cleared to black along with its alpha.
    EXPECT_EQ(pixel.rgbReserved, 0);
    EXPECT_EQ(pixel.rgbRed, 0);
    EXPECT_EQ(pixel.rgbBlue, 0);

    test::ReadSavedState();
    GameFolder = game_.path();  // reading the state resets the project folder
    // Read from the file, since loading the state replaced what the panel had set in memory.
    EXPECT_EQ(GameSettings.MinimumFramerate, 45);
    EXPECT_EQ(GameSettings.ConstrainMouse, -1) << "the hidden box keeps its value";
    EXPECT_EQ(GameSettings.DefaultInterface.Name, QStringLiteral("Shop"));

    // A model or no icon deletes the file.
    GameSettings.GameIcon = {};
    // The icon file from the save above is still there, so its absence after the next save shows
    // that it was deleted.
    GameSettings.GameIcon.tgKind = calvix::GraphicModel;
    frmMiniSettings again;
    again.Save();
    EXPECT_FALSE(QFile::exists(game_.filePath(GameIconFile)));
    EXPECT_FALSE(again.Dirty());
}

TEST_F(GeneralPanel, AResolutionThatIsNoWholeNumberIsRefusedAndNothingWritten) {
    frmMiniSettings panel;
    // 479 and 639 lie one below the smallest accepted size of 640 x 480, each with the other value
    // valid, so both limits are tested separately. A fraction and an empty box are refused as
    // well.
    const char* refused[][2] = {{"abc", "600"}, {"800", "479"}, {"639", "480"}, {"800.5", "600"}, {"", "600"}};
    for (const auto& sizes : refused) {
        panel.txtboxVideo[0]->setText(QString::fromLatin1(sizes[0]));
        panel.txtboxVideo[1]->setText(QString::fromLatin1(sizes[1]));
        EXPECT_FALSE(SaveMessage(panel).isEmpty()) << sizes[0] << " " << sizes[1];
        EXPECT_TRUE(panel.Dirty());
    }
    // The resolution is checked before the first write: a refusal must not leave a new game state
    // beside old start-up keys.
    EXPECT_FALSE(QFile::exists(DataIniPath(GameFolder)));
    EXPECT_FALSE(QFile::exists(game_.filePath(GameStateFile)));
    // The same panel recovers once the sizes are valid, and the lower limits themselves pass.
    panel.txtboxVideo[0]->setText(QStringLiteral("640"));
    panel.txtboxVideo[1]->setText(QStringLiteral("480"));
    panel.Save();
    EXPECT_FALSE(panel.Dirty());
    EXPECT_EQ(LoadVideoDefaults(GameFolder).width, 640);
}

TEST_F(GeneralPanel, AFailedWriteIsReportedAndKeepsThePanelDirty) {
    frmMiniSettings panel;
    // Makes a change first, so there is a mark that the failed save could wrongly clear.
    panel.checkVoice->click();
    EXPECT_FALSE(test::FailedSaveMessage(panel, Home()).isEmpty());
    EXPECT_TRUE(panel.Dirty());
}

}  // namespace
}  // namespace tk
