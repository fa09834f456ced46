// The sounds panel driven offscreen: adding to an empty project shows the
// fields, the type options with the locked overlap box for music, the
// overlap box clamped, an import through the sound box making a long
// sound music, and removing the last sound before a save deleting file 0.

#include "editor/resources/frm_mini_sounds.h"

#include "editor_resources/scripted_action_windows.h"
#include "row_page_test_support.h"
#include "settings_page_test_support.h"

#include "editor/resources/module/audio_actions.h"
#include "editor/resources/module/graphic_actions.h"
#include "engine/base/settings.h"
#include "engine/model/resources.h"

#include "platform_audio/sound_fixtures.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tk {
namespace {

// Each test runs on its own temporary folder, which GameFolder points at, so the sound files of
// one test never reach another. The folder is a member and therefore outlives the panel made in
// the test body.
class FrmMiniSoundsTest : public test::SettingsPageTest {
protected:
    void SetUp() override {
        SettingsPageTest::SetUp();
        AudioActionGlobals::Reset();
        // A fatal failure here makes gtest skip the test body, so nothing is saved while
        // GameFolder still has another value.
        ASSERT_TRUE(game_.isValid());
        GameFolder = game_.path();
    }
    void TearDown() override {
        AudioActionGlobals::Reset();
        SettingsPageTest::TearDown();
    }
    std::unique_ptr<frmMiniSounds> MakePanel() {
        frmMiniSounds::Services services;
        auto windows = std::make_unique<test::ScriptedActionWindows>();
        // The raw pointer is taken before the move, which leaves the unique_ptr null. It is for
        // use only while the returned panel lives.
        windows_ = windows.get();
        services.windows = std::move(windows);
        auto panel = std::make_unique<frmMiniSounds>(std::move(services));
        panel->resize(700, 500);
        // Children of a window that was never shown report isVisible() as false, so the
        // frameGeneral checks need the panel shown, even offscreen.
        panel->show();
        return panel;
    }
    static void Type(QLineEdit* box, const QString& text) {
        // setText emits neither textEdited nor editingFinished, so both are sent by hand in the
        // order real typing gives them.
        box->setText(text);
        emit box->textEdited(text);
        emit box->editingFinished();
    }
    static void Release(QWidget* box, Qt::MouseButton button) {
        QMouseEvent event(QEvent::MouseButtonRelease, QPointF(5, 5), box->mapToGlobal(QPointF(5, 5)), button,
                          Qt::NoButton, Qt::NoModifier);
        // sendEvent delivers before it returns, so the event can live on the stack and the results
        // can be checked right after the call.
        QApplication::sendEvent(box, &event);
    }
    QStringList Files() const { return QDir(game_.path()).entryList(QDir::Files, QDir::Name); }

    test::ScriptedActionWindows* windows_ = nullptr;
    QTemporaryDir game_;
};

TEST_F(FrmMiniSoundsTest, AddingToAnEmptyProjectShowsTheFields) {
    auto panel = MakePanel();
    EXPECT_EQ(panel->windowTitle(), QStringLiteral("Sounds and Music"));
    EXPECT_FALSE(panel->frameGeneral->isVisible());
    EXPECT_FALSE(panel->buttonRemove->isEnabled());
    panel->buttonAdd->click();
    ASSERT_EQ(Sounds.size(), 1u);
    EXPECT_TRUE(panel->frameGeneral->isVisible());
    EXPECT_TRUE(panel->buttonExport->isEnabled());
    EXPECT_EQ(panel->listItems->currentRow(), 0);
    EXPECT_TRUE(Sounds[0].Changed);
    EXPECT_TRUE(panel->optType[0]->isChecked());
    EXPECT_TRUE(panel->Dirty());
}

TEST_F(FrmMiniSoundsTest, MusicLocksOverlapToOneAndTheBoxIsClamped) {
    auto panel = MakePanel();
    panel->buttonAdd->click();
    const struct {
        const char* typed;
        int32_t stored;
    } cases[] = {{"0", 1}, {"70000", 65535}, {"12", 12}, {"letters", 12}};
    // The cases share one sound, so their order matters: 0 is raised to 1, 70000 is cut to 65535,
    // and "letters" leaves the 12 stored by the case before it.
    for (const auto& c : cases) {
        Type(panel->txtboxSimultaneous, QString::fromLatin1(c.typed));
        EXPECT_EQ(Sounds[0].MaxOverlap, c.stored) << c.typed;
        EXPECT_EQ(panel->txtboxSimultaneous->text(), QString::number(c.stored)) << c.typed;
    }
    panel->optType[1]->click();
    EXPECT_EQ(Sounds[0].Kind, SoundStream);
    EXPECT_EQ(Sounds[0].MaxOverlap, 1);
    EXPECT_EQ(Sounds[0].Loop, 1);
    EXPECT_TRUE(panel->txtboxSimultaneous->isReadOnly());
    panel->optType[0]->click();
    EXPECT_EQ(Sounds[0].Kind, SoundSample);
    EXPECT_EQ(Sounds[0].Positional, 1);
    EXPECT_FALSE(panel->txtboxSimultaneous->isReadOnly());
    // Going back to a sample unlocks the box but does not bring back the 12: the 1 that music
    // wrote stays.
    EXPECT_EQ(panel->txtboxSimultaneous->text(), QStringLiteral("1"));
}

TEST_F(FrmMiniSoundsTest, AnImportedTrackerModuleIsMusicWithTheEffectDisabled) {
    auto panel = MakePanel();
    panel->buttonAdd->click();
    const Bytes module = testing::TrackerModule();
    AudioClipboard = module;
    AudioClipboardFull = true;
    // The menu answer has to be queued first, because the release opens the menu and handles the
    // paste within the call.
    windows_->menuAnswers.push_back(resource_action::Paste);
    Release(panel->picSound, Qt::RightButton);
    ASSERT_EQ(windows_->menus.size(), 1u);
    EXPECT_EQ(Sounds[0].Data, module);
    EXPECT_EQ(Sounds[0].Kind, SoundTracker);
    EXPECT_FALSE(Sounds[0].NoData);
    EXPECT_EQ(Sounds[0].MaxOverlap, 1);
    EXPECT_TRUE(panel->optType[1]->isChecked());
    EXPECT_FALSE(panel->optType[0]->isEnabled());
    // Music keeps its own kind.
    panel->optType[1]->click();
    // On the plain sound of the overlap test this click stored SoundStream; a tracker module has
    // to stay SoundTracker.
    EXPECT_EQ(Sounds[0].Kind, SoundTracker);
}

TEST_F(FrmMiniSoundsTest, RemovingTheLastSoundDeletesItsFileOnSave) {
    auto panel = MakePanel();
    panel->buttonAdd->click();
    panel->buttonAdd->click();
    test::SaveQuietly(*panel);
    // File numbers are the sounds' indexes, so two sounds give 0.qso and 1.qso.
    EXPECT_EQ(Files(), (QStringList{"0.qso", "1.qso"}));
    for (int i = 0; i < 2; ++i) {
        // Each removal asks first and blocks on its message box, so an answer is set up before
        // every click.
        test::AnswerQuestion(QMessageBox::Ok);
        panel->buttonRemove->click();
    }
    EXPECT_TRUE(Sounds.empty());
    EXPECT_FALSE(panel->frameGeneral->isVisible());
    EXPECT_FALSE(panel->buttonRemove->isEnabled());
    test::SaveQuietly(*panel);
    EXPECT_TRUE(Files().isEmpty());
    EXPECT_FALSE(panel->Dirty());
}

}  // namespace
}  // namespace tk
