// The four option dialogs over the user settings: what each shows, what OK
// writes, and that Cancel and the close box write nothing.

#include "player/frm_detail.h"
#include "player/frm_sound.h"
#include "player/frm_video.h"
#include "player/frm_voice.h"

#include "engine/base/settings.h"
#include "engine/render/map_drawing.h"
#include "engine/session/audio_backend.h"
#include "engine/session/builtin_boxes.h"
#include "engine/session/globals.h"
#include "engine/session/speech.h"
#include "engine/session/user_settings.h"
#include "engine/world/frame_update.h"
#include "session/user_settings_fixture.h"
#include "render/render_fixture.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QValidator>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>
#include <tuple>

namespace tk {
namespace {

using gfx::DisplayMode;

// Builds the option dialogs from the global settings, drives their widgets in code, and compares
// the globals and the settings file with what is expected after OK, Cancel or the close box.
// Dialogs read the globals as they are constructed, so a test sets its globals first and makes the
// dialog afterwards. The fixture starts from reset globals and an empty temporary user folder, so
// a settings file exists there only once a test or a dialog has written one. Video tests also need
// an adapter installed before the dialog, and voice tests a speech voice, which a derived fixture
// creates. Closed dialogs report through a callback that counts.
const std::vector<DisplayMode> AdapterModes = {
    {320, 240, 60, 22},  {639, 480, 60, 22}, {640, 479, 60, 22},  {640, 480, 60, 22},  {800, 600, 60, 22},
    {800, 600, 75, 22},  {800, 600, 60, 23}, {1024, 768, 60, 22}, {1920, 1080, 60, 22},
};

// The base supplies Install, which puts the recording Direct3D object in place, and hooks, whose
// messages list holds the message boxes raised during the test.
class OptionDialogsTest : public test::RecordedPlatform {
protected:
    void SetUp() override {
        // The reset comes before the user folder is set, so it cannot undo that setting.
        SessionGlobals::ResetAll();
        ASSERT_TRUE(folder.isValid());
        GameUserFolder = folder.path();
    }
    // Runs before the fixture's members are destroyed, so the globals are reset while the
    // temporary folder still exists.
    void TearDown() override {
        SessionGlobals::ResetAll();
        RecordedPlatform::TearDown();
    }
    // The recording Direct3D object over one adapter of AdapterModes.
    void InstallAdapter() {
        // A fatal assertion inside a helper returns from that helper alone. The wrapper passes the
        // failure on, and the tests wrap InstallAdapter in the same way so that they stop before
        // making a dialog without its adapter.
        ASSERT_NO_FATAL_FAILURE(Install({test::FakeAdapter({1920, 1080, 60, 22}, AdapterModes, {})}));
    }
    // The callback holds a pointer to the fixture, so the dialog must not outlive the test. The
    // tests keep it in a local variable.
    std::unique_ptr<frmVideo> MakeVideo() {
        return std::make_unique<frmVideo>([this] { ++closings; });
    }

    // Removes the folder and what was written into it when the fixture is destroyed.
    QTemporaryDir folder;
    // Runs on through a whole test, so tests that open dialogs in a loop compare differences and
    // not totals.
    int closings = 0;
};

// Keeps the row order, so comparing the result checks the order as well as the texts. A list
// without rows gives an empty QStringList.
QStringList Texts(const QListWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
    return texts;
}

TEST_F(OptionDialogsTest, VideoListsTheAdapterItsDevicesAndModesOfAtLeast640By480) {
    ASSERT_NO_FATAL_FAILURE(InstallAdapter());
    // Must be set before the dialog is made. Device 2 stands in row 1, so the preselection cannot
    // be confused with a default of row 0.
    DeviceKind = 2;
    const auto dialog = MakeVideo();
    EXPECT_EQ(dialog->windowTitle(), "Video Options");
    EXPECT_EQ(Texts(dialog->listAdapter), QStringList{"Fake adapter"});
    EXPECT_EQ(Texts(dialog->listDevice), (QStringList{"Hardware Accelerated Rendering", "Software Rendering"}));
    // Row and stored number differ by one here, so the number travels with the item as user data.
    // It cannot be taken from the row, since a device may be left out of the list.
    EXPECT_EQ(dialog->listDevice->item(0)->data(Qt::UserRole).toInt(), 1);
    EXPECT_EQ(dialog->listDevice->item(1)->data(Qt::UserRole).toInt(), 2);
    EXPECT_EQ(dialog->listDevice->currentRow(), 1) << "the saved device";
    // Six of the nine modes remain, in the adapter's order. 320x240 is dropped, and so are 639x480
    // and 640x479, which miss the minimum by one pixel in one direction. Formats 22 and 23 differ
    // in the depth shown, which tells the two 800x600x60Hz rows apart.
    const QStringList modes = {"640x480x60Hz 32bit ID:22",  "800x600x60Hz 32bit ID:22",   "800x600x75Hz 32bit ID:22",
                               "800x600x60Hz 16bit ID:23",  "1024x768x60Hz 32bit ID:22", "1920x1080x60Hz 32bit ID:22"};
    EXPECT_EQ(Texts(dialog->listDisplayMode), modes);
    EXPECT_TRUE(dialog->txtboxSize[0]->isEnabled());
    EXPECT_TRUE(hooks.messages.empty());
}

// An adapter's description ends at its zero and keeps at most 512
// characters, however many bytes they take.
TEST_F(OptionDialogsTest, AnAdapterIsListedByAtMost512CharactersOfItsDescription) {
    // 513 characters of two bytes make 1026 bytes. A limit counted in bytes would stop after 256
    // characters, where 512 are expected.
    std::string accents;
    for (int i = 0; i < 513; ++i) accents += "\xC3\xA9";
    // The fourth case ends in a character that takes four bytes in UTF-8 and two units in a
    // QString: 511 + 2 = 513 passes the limit, so the whole character goes and 511 remain. The
    // last case passes its length of 5 explicitly, since building the string from the literal
    // alone would already stop at the zero.
    const std::pair<std::string, QString> cases[] = {
        {std::string(512, 'a'), QString(512, 'a')},
        {std::string(513, 'a'), QString(512, 'a')},
        {accents, QString(512, QChar(0xE9))},
        {std::string(511, 'a') + "\xF0\x9F\x98\x80", QString(511, 'a')},  // never half a character
        {std::string("ab\0cd", 5), "ab"},
    };
    // One adapter for each case, pushed in the same order, so row i of a single dialog answers
    // case i.
    std::vector<gfx::AdapterInfo> adapters;
    for (const auto& [description, listed] : cases) {
        adapters.push_back(test::FakeAdapter({1920, 1080, 60, 22}, AdapterModes, {}));
        adapters.back().identifier.description = description;
    }
    ASSERT_NO_FATAL_FAILURE(Install(adapters));
    const auto dialog = MakeVideo();
    // Fatal, because the loop below uses the row as an index into cases.
    ASSERT_EQ(dialog->listAdapter->count(), int(std::size(cases)));
    for (int i = 0; i < dialog->listAdapter->count(); ++i)
        EXPECT_EQ(dialog->listAdapter->item(i)->text().toStdString(), cases[i].second.toStdString()) << i;
}

// A Direct3D object that cannot read the capabilities of some device types.
class CapsRefusingGraphics : public gfx::RecordingGraphics {
public:
    CapsRefusingGraphics(std::vector<gfx::AdapterInfo> adapters, std::vector<uint32_t> refused)
        : RecordingGraphics(std::move(adapters)), refused_(std::move(refused)) {}
    // A refused type returns its error before caps is touched. Other types get the recording
    // object's usual answer.
    gfx::HResult GetDeviceCaps(uint32_t adapter, uint32_t deviceType, gfx::DeviceCaps& caps) const override {
        if (std::find(refused_.begin(), refused_.end(), deviceType) != refused_.end()) return gfx::ErrNotAvailable;
        return RecordingGraphics::GetDeviceCaps(adapter, deviceType, caps);
    }

private:
    std::vector<uint32_t> refused_;
};

// Only the device types whose capabilities can be read are offered; with
// none, OK keeps the device as it was.
TEST_F(OptionDialogsTest, VideoOffersOnlyTheDevicesWhoseCapabilitiesCanBeRead) {
    // The device types refused, the list rows that remain, and the DeviceKind expected after OK.
    struct Case {
        std::vector<uint32_t> refused;
        QStringList offered;
        int32_t stored;
    };
    // With one type refused, the remaining row is selected and its number replaces the 7: 2 for
    // software, 1 for hardware. With both refused the list is empty, no row gives a number, and 7
    // stays.
    const Case cases[] = {
        {{gfx::DeviceHardware}, {"Software Rendering"}, 2},
        {{gfx::DeviceReference}, {"Hardware Accelerated Rendering"}, 1},
        {{gfx::DeviceHardware, gfx::DeviceReference}, {}, 7},
    };
    ASSERT_NO_FATAL_FAILURE(InstallAdapter());
    for (const Case& c : cases) {
        // Replaces the Direct3D object for this case. The previous case's dialog has already gone
        // out of scope by then.
        Direct3D = std::make_unique<CapsRefusingGraphics>(
            std::vector{test::FakeAdapter({1920, 1080, 60, 22}, AdapterModes, {})}, c.refused);
        // Matches neither offered number, so a 1 or 2 after OK can only have come from the
        // dialog's list.
        DeviceKind = 7;
        Windowed = false;
        const auto dialog = MakeVideo();
        EXPECT_EQ(Texts(dialog->listDevice), c.offered) << c.stored;
        dialog->buttonOK->click();
        EXPECT_EQ(DeviceKind, c.stored);
        // The file is kept between cases. Finding Device=7 in the last one, after an earlier case
        // stored 1, shows that the key is rewritten even when no device is offered.
        EXPECT_TRUE(test::UserSettingsKeyLines().contains("Device=" + QByteArray::number(c.stored))) << c.stored;
    }
}

TEST_F(OptionDialogsTest, AForbiddenResolutionChangeListsOnlyTheDesignSize) {
    ASSERT_NO_FATAL_FAILURE(InstallAdapter());
    AllowResolutionChange = false;
    // The design size picks the modes by width and height alone: three of the adapter's modes are
    // 800x600, and they differ in refresh or format.
    DesignWidth = 800;
    DesignHeight = 600;
    const auto dialog = MakeVideo();
    EXPECT_EQ(Texts(dialog->listDisplayMode),
              (QStringList{"800x600x60Hz 32bit ID:22", "800x600x75Hz 32bit ID:22", "800x600x60Hz 16bit ID:23"}));
    // The size boxes are locked along with the list, while the choice between window and full
    // screen stays open.
    EXPECT_FALSE(dialog->txtboxSize[0]->isEnabled());
    EXPECT_FALSE(dialog->txtboxSize[1]->isEnabled());
    EXPECT_TRUE(dialog->checkWindow->isEnabled());
}

// A design size the adapter lacks leaves no full-screen mode to store: OK
// stays open and writes nothing until a window size is chosen.
TEST_F(OptionDialogsTest, FullScreenOkWithoutAModeWritesNothing) {
    ASSERT_NO_FATAL_FAILURE(InstallAdapter());
    AllowResolutionChange = false;
    // No entry of AdapterModes is 1280x1024, so the mode list stays empty.
    DesignWidth = 1280;
    DesignHeight = 1024;
    Windowed = false;
    const auto dialog = MakeVideo();
    EXPECT_EQ(dialog->listDisplayMode->count(), 0);
    dialog->buttonOK->click();
    EXPECT_EQ(closings, 0);
    EXPECT_FALSE(QFile::exists(UserSettingsPath()));
    // The same dialog is used again: the refused OK left it open, and a window needs no entry from
    // the mode list, so the second click goes through.
    dialog->checkWindow->setChecked(true);
    dialog->buttonOK->click();
    EXPECT_EQ(closings, 1);
    EXPECT_TRUE(Windowed);
}

TEST_F(OptionDialogsTest, TheSavedModeIsPreselectedByItsTextThenItsSize) {
    ASSERT_NO_FATAL_FAILURE(InstallAdapter());
    struct Case {
        DisplayMode saved;
        int row;
    };
    // Rows count in the filtered list, where row 0 is 640x480 and rows 1 to 3 are the 800x600
    // modes. 800x600 at 85 Hz has no exact match and falls to row 1, the first of that size.
    // 1280x1024 matches no size either, so row 0 is chosen.
    const Case cases[] = {
        {{800, 600, 75, 22}, 2},  // the mode itself
        {{800, 600, 60, 23}, 3},  // the format counts
        {{800, 600, 85, 22}, 1},  // a refresh the adapter lacks: the first of its size
        {{1280, 1024, 60, 22}, 0},
    };
    for (const Case& c : cases) {
        // The four globals together describe the saved mode, so all are set before the dialog
        // reads them.
        ScreenWidth = int32_t(c.saved.width), ScreenHeight = int32_t(c.saved.height);
        ScreenRefresh = int32_t(c.saved.refreshRate), ScreenFormat = int32_t(c.saved.format);
        const auto dialog = MakeVideo();
        EXPECT_EQ(dialog->listDisplayMode->currentRow(), c.row) << c.saved.width << " " << c.saved.refreshRate;
    }
}

TEST_F(OptionDialogsTest, WindowedModeShowsTheSizeBoxesInPlaceOfTheModes) {
    ASSERT_NO_FATAL_FAILURE(InstallAdapter());
    Windowed = true;
    // Disables the check box without changing its state: it still shows the saved windowed mode.
    AllowFullscreenChange = false;
    ScreenWidth = 1000, ScreenHeight = 700;
    const auto dialog = MakeVideo();
    EXPECT_TRUE(dialog->checkWindow->isChecked());
    EXPECT_FALSE(dialog->checkWindow->isEnabled());
    // The dialog is never shown, so isVisible would be false for all its widgets. isHidden tells
    // which ones were hidden explicitly.
    EXPECT_TRUE(dialog->listDisplayMode->isHidden());
    EXPECT_TRUE(dialog->labelDisplay->isHidden()) << "no label without its list";
    EXPECT_FALSE(dialog->labelWindow->isHidden());
    EXPECT_FALSE(dialog->txtboxSize[0]->isHidden());
    EXPECT_EQ(dialog->txtboxSize[0]->text(), "1000");
    EXPECT_EQ(dialog->txtboxSize[1]->text(), "700");
    // A disabled check box can still be changed in code, and the change reaches the dialog's
    // handler, so the test can go through the switch that the user is denied here.
    dialog->checkWindow->setChecked(false);
    EXPECT_FALSE(dialog->listDisplayMode->isHidden());
    EXPECT_FALSE(dialog->labelDisplay->isHidden());
    EXPECT_EQ(dialog->labelDisplay->text(), QStringLiteral("Display :"));
    EXPECT_GT(dialog->listDisplayMode->count(), 0);
    EXPECT_TRUE(dialog->labelWindow->isHidden());
    EXPECT_TRUE(dialog->txtboxSize[0]->isHidden());
    EXPECT_TRUE(dialog->txtboxSize[1]->isHidden());
}

TEST_F(OptionDialogsTest, FullScreenOkWritesTheRenderKeysInOrderFromTheChosenMode) {
    ASSERT_NO_FATAL_FAILURE(InstallAdapter());
    // A key of another section, written beforehand. It must survive OK and stay ahead of the
    // render keys that follow it.
    ASSERT_NO_FATAL_FAILURE(test::WriteUserSettings("[Sound2]\nVolume=40\n"));
    Windowed = false;
    const auto dialog = MakeVideo();
    dialog->listDevice->setCurrentRow(1);
    // Row 3 is 800x600 at 60 Hz in format 23, which gives the width, height, format and refresh
    // expected below.
    dialog->listDisplayMode->setCurrentRow(3);
    dialog->buttonOK->click();
    const QList<QByteArray> expected = {"Volume=40", "Adapter=0", "Device=2",  "Width=800",
                                        "Height=600", "Format=23", "Refresh=60", "Windowed=0"};
    EXPECT_EQ(test::UserSettingsKeyLines(), expected);
    EXPECT_EQ(DeviceKind, 2);
    EXPECT_EQ(ScreenFormat, 23);
    EXPECT_FALSE(Windowed);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(closings, 1);
}

TEST_F(OptionDialogsTest, WindowedOkKeepsTheFullScreenFormatAndRefresh) {
    ASSERT_NO_FATAL_FAILURE(InstallAdapter());
    // No mode of the adapter combines format 23 with 75 Hz, so finding both in the file shows that
    // they were kept and not taken from a list row.
    ScreenFormat = 23, ScreenRefresh = 75, Windowed = false;
    const auto dialog = MakeVideo();
    dialog->checkWindow->setChecked(true);
    dialog->txtboxSize[0]->setText("1024");
    dialog->txtboxSize[1]->setText("700");
    dialog->buttonOK->click();
    // 1024x700 is not a mode of the adapter, so the size comes from the boxes. A true value is
    // stored as -1, a false one as 0.
    const QList<QByteArray> expected = {"Adapter=0", "Device=1",  "Width=1024",
                                        "Height=700", "Format=23", "Refresh=75", "Windowed=-1"};
    EXPECT_EQ(test::UserSettingsKeyLines(), expected);
    EXPECT_TRUE(Windowed);
}

// The boxes take whole numbers from 640 x 480 up to the adapter's largest
// mode; OK with a size outside them stays open and writes nothing.
TEST_F(OptionDialogsTest, TheSizeBoxesTakeWholeNumbersWithinTheAdaptersModes) {
    ASSERT_NO_FATAL_FAILURE(InstallAdapter());
    struct Case {
        const char* width;
        const char* height;
        bool accepted;
    };
    // Both ends of the range are accepted, 640x480 and 1920x1080, and one pixel beyond on any of
    // the four sides is refused. Trailing letters, an empty box and a thousands separator are
    // refused too.
    const Case cases[] = {
        {"640", "480", true}, {"1920", "1080", true}, {"639", "600", false}, {"800", "479", false},
        {"1921", "600", false}, {"800", "1081", false}, {"80x", "600", false}, {"", "600", false},
        {"1,024", "600", false},
    };
    for (const Case& c : cases) {
        Windowed = true;
        const auto dialog = MakeVideo();
        const int closedBefore = closings;
        // QLineEdit does not run its validator on setText, so these texts get into the boxes
        // whatever they hold. The check under test is therefore the one made on OK.
        dialog->txtboxSize[0]->setText(c.width);
        dialog->txtboxSize[1]->setText(c.height);
        dialog->buttonOK->click();
        EXPECT_EQ(closings - closedBefore, c.accepted ? 1 : 0) << c.width << " x " << c.height;
        EXPECT_EQ(QFile::exists(UserSettingsPath()), c.accepted) << c.width << " x " << c.height;
        if (c.accepted) {
            EXPECT_EQ(ScreenWidth, QByteArray(c.width).toInt());
        }
        // An accepted case leaves a file behind. Removing it lets the next case's existence check
        // speak for that case alone.
        QFile::remove(UserSettingsPath());
    }
    const auto dialog = MakeVideo();
    QString typed = "12a";
    int position = 3;
    // Asks the validator itself, as typing would. Invalid means that the letter is turned away at
    // once, where Intermediate would let it stay in the box.
    EXPECT_EQ(dialog->txtboxSize[0]->validator()->validate(typed, position), QValidator::Invalid);
}

TEST_F(OptionDialogsTest, ASavedAdapterThatIsGoneFallsBackToTheFirst) {
    ASSERT_NO_FATAL_FAILURE(InstallAdapter());
    // Index 3 lies past the single installed adapter, whose index is 0.
    AdapterIndex = 3;
    const auto dialog = MakeVideo();
    EXPECT_EQ(dialog->listAdapter->currentRow(), 0);
    // The mode list follows the fallback: these are the six usable modes of the first adapter. OK
    // then stores 0 in place of the 3.
    EXPECT_EQ(dialog->listDisplayMode->count(), 6);
    dialog->buttonOK->click();
    EXPECT_EQ(AdapterIndex, 0);
}

TEST_F(OptionDialogsTest, WithoutAnAdapterVideoSaysSoAndCloses) {
    // Leaves a Direct3D object that reports no adapters at all.
    ASSERT_NO_FATAL_FAILURE(Install({}));
    const auto dialog = MakeVideo();
    // The message is already there once the constructor returns. The size check is fatal because
    // the next lines read the first entry.
    ASSERT_EQ(hooks.messages.size(), 1u);
    EXPECT_EQ(hooks.messages[0].caption, "DirectX 8 : Direct3D 8 General Error");
    EXPECT_TRUE(hooks.messages[0].text.startsWith("DirectX 8 : Direct3D 8 wasn't able to detect any display adapters."));
    EXPECT_EQ(hooks.messages[0].icon, MessageIcon::Information);
    // Must return without waiting for input, as nobody is there to close the dialog and the test
    // would hang.
    EXPECT_EQ(dialog->exec(), QDialog::Rejected);
    EXPECT_EQ(closings, 1);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(QFile::exists(UserSettingsPath()));
}

TEST_F(OptionDialogsTest, DetailShowsTheIntervalAndOkWritesItsKeys) {
    // One of the detail flags is turned off, so the boxes are seen to follow their own globals.
    DetailShade = false;
    const auto dialog = std::make_unique<frmDetail>([this] { ++closings; });
    EXPECT_EQ(dialog->txtInfo->text(), "Text Interval : 15ms per character");
    EXPECT_TRUE(dialog->checkTranslucent->isChecked());
    EXPECT_FALSE(dialog->checkShade->isChecked());
    // The label follows the slider at once, before OK is pressed.
    dialog->sliderTextInterval->setValue(50);
    EXPECT_EQ(dialog->txtInfo->text(), "Text Interval : 50ms per character");
    dialog->checkSpecular->setChecked(false);
    dialog->buttonOK->click();
    // The shade flag was off from the start and is written all the same: OK stores all four keys,
    // not just the changed ones.
    const QList<QByteArray> expected = {"Translucent=-1", "Shade=0", "Specular=0", "TextInterval=50"};
    EXPECT_EQ(test::UserSettingsKeyLines(), expected);
    EXPECT_EQ(TextInterval, 50);
    EXPECT_FALSE(DetailSpecular);
    EXPECT_EQ(closings, 1);
}

TEST_F(OptionDialogsTest, SoundOkWritesItsKeys) {
    SoundVolume = 30;
    const auto dialog = std::make_unique<frmSound>([this] { ++closings; });
    EXPECT_TRUE(dialog->checkEnable->isChecked());
    EXPECT_EQ(dialog->sliderVolume->value(), 30);
    dialog->checkEnable->setChecked(false);
    // The volume is stored even though sound is switched off in the same dialog, and 0 counts as a
    // volume like any other.
    dialog->sliderVolume->setValue(0);
    dialog->buttonOK->click();
    const QList<QByteArray> expected = {"Enable=0", "Volume=0"};
    EXPECT_EQ(test::UserSettingsKeyLines(), expected);
    EXPECT_FALSE(SoundEnabled);
    EXPECT_EQ(SoundVolume, 0);
    EXPECT_EQ(closings, 1);
}

// Adds a speech voice to the option dialog fixture. At least two voices are required, since with a
// single one choosing row 1 could not be told from the fallback to row 0.
class VoiceDialogTest : public OptionDialogsTest {
protected:
    void SetUp() override {
        // Comes first, so the reset inside it runs before the voice is created.
        OptionDialogsTest::SetUp();
        ASSERT_EQ(CreateSpeechVoice(), 0);
        voices = ListVoices();
        ASSERT_GT(voices, 1);
    }
    void TearDown() override {
        // Speech is released before the base resets the globals, the reverse of the order in
        // SetUp.
        ReleaseSpeech();
        OptionDialogsTest::TearDown();
    }
    int32_t voices = 0;
};

TEST_F(VoiceDialogTest, ListsTheVoicesAndFallsBackToTheFirst) {
    struct Case {
        int32_t saved;
        int row;
    };
    // Covers the second voice, the last one, the index just past the end and a negative one. With
    // three voices the saved values 1, 2, 3 and -1 select rows 1, 2, 0 and 0.
    for (const Case& c : {Case{1, 1}, Case{voices - 1, voices - 1}, Case{voices, 0}, Case{-1, 0}}) {
        VoiceIndex = c.saved;
        const frmVoice dialog;
        EXPECT_EQ(dialog.listVoices->count(), voices);
        EXPECT_EQ(dialog.listVoices->item(voices - 1)->text(), VoiceDescription(voices - 1));
        EXPECT_EQ(dialog.listVoices->currentRow(), c.row) << c.saved;
    }
}

TEST_F(VoiceDialogTest, OkWritesItsKeys) {
    VoiceRate = 4, VoiceVolume = 70;
    const auto dialog = std::make_unique<frmVoice>([this] { ++closings; });
    EXPECT_FALSE(dialog->checkEnable->isChecked());
    EXPECT_EQ(dialog->sliderRate->value(), 4);
    EXPECT_EQ(dialog->sliderVolume->value(), 70);
    dialog->checkEnable->setChecked(true);
    dialog->listVoices->setCurrentRow(1);
    // The lowest rate the slider allows, which also checks that a negative number is written with
    // its sign.
    dialog->sliderRate->setValue(-10);
    dialog->buttonOK->click();
    // The volume was not touched in the dialog and is written with the value it was opened with.
    const QList<QByteArray> expected = {"Enable=-1", "Index=1", "Rate=-10", "Volume=70"};
    EXPECT_EQ(test::UserSettingsKeyLines(), expected);
    EXPECT_TRUE(SpeechEnabled);
    EXPECT_EQ(VoiceIndex, 1);
    EXPECT_EQ(VoiceRate, -10);
    EXPECT_EQ(closings, 1);
}

// A stored value beyond a slider's range is written back at its bound.
TEST_F(VoiceDialogTest, OkWritesValuesBeyondTheSlidersAtTheirBounds) {
    struct Case {
        int32_t stored;
        const char *interval, *soundVolume, *rate, *voiceVolume;
    };
    // One number serves all four settings because -11 and 101 lie outside each range: 1 to 50 for
    // the interval, 0 to 100 for both volumes, and -10 to 10 for the rate.
    const Case cases[] = {
        {-11, "TextInterval=1", "Volume=0", "Rate=-10", "Volume=0"},
        {101, "TextInterval=50", "Volume=100", "Rate=10", "Volume=100"},
    };
    for (const Case& c : cases) {
        TextInterval = SoundVolume = VoiceRate = VoiceVolume = c.stored;
        // The temporary dialog lives until the end of the statement, so the click is handled
        // before it is destroyed.
        frmDetail().buttonOK->click();
        frmSound().buttonOK->click();
        frmVoice().buttonOK->click();
        // The lines follow the order in which the three dialogs wrote. Enable and Volume appear
        // twice, once for sound and once for voice.
        const QList<QByteArray> expected = {"Translucent=-1", "Shade=-1", "Specular=-1", c.interval, "Enable=-1",
                                            c.soundVolume,    "Enable=0", "Index=0",     c.rate,     c.voiceVolume};
        EXPECT_EQ(test::UserSettingsKeyLines(), expected) << c.stored;
        QFile::remove(UserSettingsPath());
    }
}

// Every global an option dialog sets.
auto Settings() {
    return std::tuple(AdapterIndex, DeviceKind, ScreenWidth, ScreenHeight, ScreenFormat, ScreenRefresh, Windowed,
                      DetailTranslucent, DetailShade, DetailSpecular, TextInterval, SoundEnabled, SoundVolume,
                      SpeechEnabled, VoiceIndex, VoiceRate, VoiceVolume);
}

// Each dialog with every control changed, then left by Cancel or by its
// close box: the globals and the file's bytes stay as they were.
TEST_F(VoiceDialogTest, CancelAndTheCloseBoxWriteNothing) {
    ASSERT_NO_FATAL_FAILURE(InstallAdapter());
    // Holds one key in each of two sections, so an OK from any of the four dialogs would add keys
    // and change the bytes. The comparison also covers the line ends.
    const QByteArray before = "[Render]\r\nWidth=800\r\n[Detail]\r\nShade=-1\r\n";
    // Each entry makes one dialog, changes its controls and returns it as a plain QDialog, so the
    // loop below can leave all four in the same way.
    const std::function<std::unique_ptr<QDialog>(std::function<void()>)> dialogs[] = {
        [](std::function<void()> closed) {
            auto dialog = std::make_unique<frmVideo>(closed);
            dialog->listDisplayMode->setCurrentRow(5);
            dialog->checkWindow->setChecked(true);
            dialog->txtboxSize[0]->setText("1024");
            return std::unique_ptr<QDialog>(std::move(dialog));
        },
        [](std::function<void()> closed) {
            auto dialog = std::make_unique<frmDetail>(closed);
            dialog->checkShade->setChecked(false);
            dialog->sliderTextInterval->setValue(40);
            return std::unique_ptr<QDialog>(std::move(dialog));
        },
        [](std::function<void()> closed) {
            auto dialog = std::make_unique<frmSound>(closed);
            dialog->checkEnable->setChecked(false);
            dialog->sliderVolume->setValue(10);
            return std::unique_ptr<QDialog>(std::move(dialog));
        },
        [](std::function<void()> closed) {
            auto dialog = std::make_unique<frmVoice>(closed);
            dialog->checkEnable->setChecked(true);
            dialog->listVoices->setCurrentRow(1);
            dialog->sliderRate->setValue(9);
            return std::unique_ptr<QDialog>(std::move(dialog));
        },
    };
    for (const bool closeBox : {false, true}) {
        for (const auto& make : dialogs) {
            // Written anew for each round, so a change made by one dialog cannot carry over to the
            // next.
            ASSERT_NO_FATAL_FAILURE(test::WriteUserSettings(before));
            // Taken before the dialog is made, so a global changed by its constructor or by moving
            // a control is caught as well.
            const auto settingsBefore = Settings();
            const int closedBefore = closings;
            const auto dialog = make([this] { ++closings; });
            // QDialog's own close handling calls reject only while the dialog is visible, so it
            // has to be shown first.
            dialog->show();
            if (closeBox) {
                dialog->close();
            } else {
                // The button is found by its text, whose ampersand marks the shortcut and is part
                // of what text() returns. If no button matched, nothing would close and the count
                // below would fail.
                for (QPushButton* button : dialog->findChildren<QPushButton*>())
                    if (button->text() == "&Cancel") button->click();
            }
            const QString name = dialog->objectName() + (closeBox ? " close box" : " Cancel");
            // Exactly one report for one closing: neither a missing nor a doubled callback passes.
            EXPECT_EQ(closings - closedBefore, 1) << name.toStdString();
            EXPECT_EQ(dialog->result(), QDialog::Rejected) << name.toStdString();
            EXPECT_EQ(test::UserSettingsBytes(), before) << name.toStdString();
            EXPECT_EQ(Settings(), settingsBefore) << name.toStdString();
        }
    }
}

}  // namespace
}  // namespace tk
