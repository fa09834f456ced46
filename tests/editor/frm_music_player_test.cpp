/*
 * Drives the music player window through its list and option buttons, then checks the global
 * choice and the sound calls that follow. The hooks handed to the window append strings to a
 * shared event list, so a test compares the order of calls instead of listening for sound. Sounds,
 * JukeMode and JukeSong are globals, and a test that needs them fills them before Open builds the
 * window, since the first checks read what the window took from them.
 */
#include "editor/resources/frm_music_player.h"

#include "editor/project/editor_state.h"
#include "engine/model/globals.h"
#include "engine/model/resources.h"

#include <QListWidget>
#include <QRadioButton>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace tk {
namespace {

class MusicPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameDataGlobals::Reset();
        EditorStateGlobals::Reset();
    }
    void TearDown() override {
        // The window goes first, so that it is not alive while the globals it works on are reset.
        window_.reset();
        EditorStateGlobals::Reset();
        GameDataGlobals::Reset();
    }
    // Sounds named by their kinds: S sample, M music.
    static void MakeSounds(const QString& kinds) {
        Sounds.assign(size_t(kinds.size()), Sound{});
        for (qsizetype i = 0; i < kinds.size(); ++i) {
            // Letters other than M make a sample. A sound's index in the string is its song
            // number: "SMSMM" gives music at 1, 3 and 4.
            Sounds[size_t(i)].Kind = kinds[i] == u'M' ? SoundStream : SoundSample;
            Sounds[size_t(i)].Name = QStringLiteral("song%1").arg(i);
        }
    }
    frmJuke& Open() {
        MusicPlayerHooks hooks;
        hooks.speakersPlaying = [this] { return speakers_; };
        hooks.stopAllSounds = [this] { events_ << QStringLiteral("stop"); };
        // JukeMode and JukeSong are read when the hook runs, so "play 2 1" also proves that both
        // were stored before the call.
        hooks.playJukeSong = [this] { events_ << QStringLiteral("play %1 %2").arg(JukeMode).arg(JukeSong); };
        // A second Open destroys the earlier window, and references to it end there.
        window_ = std::make_unique<frmJuke>(std::move(hooks));
        return *window_;
    }
    // The sound index kept with each row, which differs from the row number once samples are left
    // out.
    std::vector<int> Lines() const {
        std::vector<int> lines;
        for (int i = 0; i < window_->listItems->count(); ++i)
            lines.push_back(window_->listItems->item(i)->data(Qt::UserRole).toInt());
        return lines;
    }
    static void ClickLine(frmJuke& window, int row) {
        QListWidgetItem* line = window.listItems->item(row);
        window.listItems->setCurrentItem(line);
        // Making a row current does not emit itemClicked, so the click is signalled by hand.
        emit window.listItems->itemClicked(line);
    }

    std::unique_ptr<frmJuke> window_;
    QStringList events_;
    bool speakers_ = false;
};

TEST_F(MusicPlayerTest, ListsTheMusicAndShowsTheCurrentChoice) {
    MakeSounds(QStringLiteral("SMSMM"));
    JukeMode = 2;
    JukeSong = 3;
    frmJuke& window = Open();
    EXPECT_EQ(Lines(), (std::vector<int>{1, 3, 4}));
    // Row 1 is the second music, sound 3.
    EXPECT_EQ(window.listItems->item(1)->text(), QStringLiteral("song3"));
    EXPECT_EQ(window.listItems->currentRow(), 1);
    EXPECT_TRUE(window.optionMode[2]->isChecked());
    for (QRadioButton* option : window.optionMode) EXPECT_TRUE(option->isEnabled());
    EXPECT_TRUE(events_.isEmpty()) << "opening changes nothing that plays";
}

TEST_F(MusicPlayerTest, WithoutMusicOnlyStopCanBeChosen) {
    // No sounds at all, and sounds without music among them.
    for (const QString& kinds : {QString(), QStringLiteral("SS")}) {
        MakeSounds(kinds);
        frmJuke& window = Open();
        EXPECT_EQ(window.listItems->count(), 0);
        EXPECT_TRUE(window.optionMode[0]->isEnabled());
        EXPECT_TRUE(window.optionMode[0]->isChecked());
        for (size_t i = 1; i < window.optionMode.size(); ++i) EXPECT_FALSE(window.optionMode[i]->isEnabled());
    }
}

TEST_F(MusicPlayerTest, AModeWithoutASelectionStartsWithTheFirstSong) {
    MakeSounds(QStringLiteral("SMM"));
    frmJuke& window = Open();
    window.optionMode[2]->click();
    EXPECT_EQ(JukeMode, 2);
    // Sound 0 is a sample, so the first row holds sound 1.
    EXPECT_EQ(JukeSong, 1);
    EXPECT_EQ(window.listItems->currentRow(), 0);
    EXPECT_EQ(events_, (QStringList{"stop", "play 2 1"}));
}

TEST_F(MusicPlayerTest, ASongClickedWhileStoppedPlaysThePlaylistFromIt) {
    MakeSounds(QStringLiteral("MSM"));
    frmJuke& window = Open();
    ClickLine(window, 1);
    EXPECT_TRUE(window.optionMode[1]->isChecked());
    // Row 1 of "MSM" is sound 2, and the stopped player moves to mode 1.
    EXPECT_EQ(events_, (QStringList{"stop", "play 1 2"}));

    events_.clear();
    window.optionMode[3]->click();
    ClickLine(window, 0);
    // Changing the mode restarts song 2 under mode 3; the click on row 0 then changes the song
    // alone.
    EXPECT_EQ(events_, (QStringList{"stop", "play 3 2", "stop", "play 3 0"})) << "the mode stays";
}

TEST_F(MusicPlayerTest, StopClearsTheSongAndStopsEverything) {
    MakeSounds(QStringLiteral("MM"));
    JukeMode = 1;
    JukeSong = 1;
    frmJuke& window = Open();
    window.optionMode[0]->click();
    EXPECT_EQ(JukeMode, 0);
    EXPECT_EQ(JukeSong, -1);
    EXPECT_EQ(window.listItems->currentItem(), nullptr);
    // The play hook still runs after the stop, with mode 0 and -1 for no song.
    EXPECT_EQ(events_, (QStringList{"stop", "play 0 -1"}));
}

TEST_F(MusicPlayerTest, TheMapSpeakersKeepPlayingButTheChoiceIsKept) {
    MakeSounds(QStringLiteral("MM"));
    speakers_ = true;
    frmJuke& window = Open();
    ClickLine(window, 1);
    EXPECT_EQ(JukeMode, 1);
    EXPECT_EQ(JukeSong, 1);
    EXPECT_TRUE(events_.isEmpty());
}

}  // namespace
}  // namespace tk
