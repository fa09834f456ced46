/*
 * Checks how the editor's song player chooses the next song and on which thread it starts it. Most
 * tests run on a fake back end that records plays and stops, supplies scripted random numbers and
 * keeps the end-of-song callback until the test fires it. The callback arrives on a second thread,
 * and the next song may start only once the main thread has processed its events. The last test
 * takes the same path through a loopback audio device. The player's mode, song and sound list are
 * globals, so they are reset around each test.
 */
#include "editor/project/editor_music.h"

#include "editor/project/editor_state.h"
#include "engine/model/globals.h"
#include "engine/model/resources.h"
#include "engine/session/audio_backend.h"
#include "platform_audio/loopback.h"
#include "platform_audio/sound_fixtures.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace tk {
namespace {

// A back end whose songs end when the test says so, from a thread of its
// own as the audio layer's do.
class EditorMusicTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameDataGlobals::Reset();
        EditorStateGlobals::Reset();
        EditorMusicGlobals::Reset();
        // The callbacks capture the fixture, so the back end must not be called after the test
        // object is gone.
        JukeBackend backend;
        backend.isActive = [this](int32_t sound) { return sound == playing_; };
        backend.stopAllSounds = [this] {
            ++stops_;
            playing_ = -1;
        };
        backend.play = [this](int32_t sound) {
            played_.push_back(sound);
            playing_ = sound;
            playThreads_.push_back(QThread::currentThread());
        };
        backend.notifyEnd = [this](int32_t, std::function<void()> onEnd) { onEnd_ = std::move(onEnd); };
        // The empty check keeps TakeRandom from calling front() on an empty vector. Drawn numbers
        // are removed, so an empty list proves that all were used.
        backend.random = [this] { return randoms_.empty() ? 0.0 : TakeRandom(); };
        SetJukeBackend(std::move(backend));
    }
    void TearDown() override {
        EditorMusicGlobals::Reset();
        EditorStateGlobals::Reset();
        GameDataGlobals::Reset();
    }

    // Sounds of the given kinds, in index order.
    static void MakeSounds(const std::vector<uint8_t>& kinds) {
        Sounds.assign(kinds.size(), Sound{});
        for (size_t i = 0; i < kinds.size(); ++i) Sounds[i].Kind = kinds[i];
    }
    double TakeRandom() {
        const double r = randoms_.front();
        randoms_.erase(randoms_.begin());
        return r;
    }
    // Ends the playing song from another thread, then lets the main thread
    // take the queued notice.
    void EndSongFromAudioThread() {
        ASSERT_TRUE(onEnd_);
        // Taken out and cleared so that the ASSERT above fails on the next call unless the next
        // song has registered a callback of its own.
        auto onEnd = std::move(onEnd_);
        onEnd_ = nullptr;
        // Must come before the callback: a song that still counts as active is not restarted, so
        // replaying the same index would do nothing.
        playing_ = -1;
        // Joining first means the callback has fully run before played_ is read, so a song started
        // directly on that thread would show up in the count below.
        std::thread([onEnd] { onEnd(); }).join();
        EXPECT_EQ(played_.size(), size_t(plays_)) << "the next song waits for the main thread";
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        plays_ = int(played_.size());
    }
    void Start(int32_t mode, int32_t song) {
        JukeMode = mode;
        JukeSong = song;
        PlayJukeSong();
        plays_ = int(played_.size());
    }

    int argc_ = 1;
    char name_[18] = "tests_editor_core";
    char* argv_[2] = {name_, nullptr};
    // Declared after argc_ and argv_ because members are built in that order, and QCoreApplication
    // keeps using both for as long as it lives.
    QCoreApplication application_{argc_, argv_};
    std::vector<int32_t> played_;
    std::vector<QThread*> playThreads_;
    std::vector<double> randoms_;
    std::function<void()> onEnd_;
    int32_t playing_ = -1;
    int stops_ = 0;
    int plays_ = 0;
};

TEST_F(EditorMusicTest, InOrderWrapsPastTheEndToTheFirstMusic) {
    // Music sits at 2, 5 and 7, and the samples between are skipped. After 7 the search wraps
    // round to 2.
    MakeSounds({SoundSample, SoundSample, SoundStream, SoundSample, SoundSample, SoundTracker, SoundSample,
                SoundMidi});
    Start(1, 2);
    for (int i = 0; i < 3; ++i) EndSongFromAudioThread();
    EXPECT_EQ(played_, (std::vector<int32_t>{2, 5, 7, 2}));
    for (QThread* thread : playThreads_) EXPECT_EQ(thread, application_.thread());
    EXPECT_EQ(JukeSong, 2);
}

TEST_F(EditorMusicTest, ShuffledDrawsAnotherMusicAndASingleOneRepeats) {
    MakeSounds({SoundStream, SoundSample, SoundMidi, SoundTracker});
    // 0.0 draws the current song and 0.3 a sample: both are drawn again.
    randoms_ = {0.0, 0.3, 0.8};
    Start(2, 0);
    EndSongFromAudioThread();
    EXPECT_EQ(played_, (std::vector<int32_t>{0, 3}));
    EXPECT_TRUE(randoms_.empty());

    // With one piece of music there is no other to draw, so drawing until a different one came up
    // would never end.
    MakeSounds({SoundSample, SoundWma});
    played_.clear();
    Start(2, 1);
    EndSongFromAudioThread();
    EXPECT_EQ(played_, (std::vector<int32_t>{1, 1}));
}

TEST_F(EditorMusicTest, RepeatedModeAndEveryOtherValueReplayTheSong) {
    for (int32_t mode : {3, 7, -1}) {
        MakeSounds({SoundStream, SoundStream});
        played_.clear();
        // Song 1 of the previous round would otherwise still count as playing, and Start would not
        // play it again.
        playing_ = -1;
        Start(mode, 1);
        EndSongFromAudioThread();
        EndSongFromAudioThread();
        EXPECT_EQ(played_, (std::vector<int32_t>{1, 1, 1})) << mode;
    }
}

TEST_F(EditorMusicTest, ASongStillGoingIsNotRestarted) {
    MakeSounds({SoundStream});
    Start(1, 0);
    const int stops = stops_;
    PlayJukeSong();
    EXPECT_EQ(played_.size(), 1u);
    EXPECT_EQ(stops_, stops);
}

TEST_F(EditorMusicTest, StoppedOrWithoutASongNothingPlays) {
    MakeSounds({SoundStream});
    Start(0, 0);
    Start(1, -1);
    NextJukeSong();
    EXPECT_TRUE(played_.empty());
    EXPECT_EQ(stops_, 0);
    // A missing song leaves the mode alone; the next test shows the mode turned off when no music
    // is left at all.
    EXPECT_EQ(JukeMode, 1);
}

TEST_F(EditorMusicTest, ADeletedSongGoesOverToTheFirstMusicOrTurnsThePlayerOff) {
    MakeSounds({SoundSample, SoundMidi, SoundStream});
    Start(1, 2);
    // Removes the song that is playing, so index 2 no longer exists when its end is reported.
    Sounds.resize(2);
    EndSongFromAudioThread();
    EXPECT_EQ(played_, (std::vector<int32_t>{2, 1}));

    Sounds.assign(1, Sound{});  // only a sample is left
    const int stops = stops_;
    // JukeSong is still 1 here, past the end of the list of one sound.
    PlayJukeSong();
    EXPECT_EQ(JukeMode, 0);
    EXPECT_EQ(JukeSong, -1);
    EXPECT_EQ(stops_, stops + 1);
    EXPECT_EQ(played_.size(), 2u);
}

// The editor's device: a stream that reaches its end on the device's thread
// hands over to the next song once the main thread pumps the notice.
TEST(EditorMusicDevice, TheEndOfAStreamStartsTheNextSongOnTheMainThread) {
    GameDataGlobals::Reset();
    EditorStateGlobals::Reset();
    EditorMusicGlobals::Reset();
    int argc = 1;
    char name[] = "tests_editor_core";
    char* argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);
    InstallAudioDevice(testing::OpenLoopback(false));
    ASSERT_NE(AudioDevice(), nullptr);
    Sounds.assign(2, Sound{});
    for (Sound& sound : Sounds) {
        sound.Kind = SoundStream;
        sound.Data = testing::SineWav(441, 44100, {0.5});
        sound.NoData = false;
    }
    JukeMode = 1;
    JukeSong = 0;
    PlayJukeSong();
    // An ASSERT, since the handle is used right after and 0 stands for no playing sound.
    ASSERT_NE(Sounds[0].Handle, 0);
    EXPECT_TRUE(AudioDevice()->IsPlaying(audio::Handle(Sounds[0].Handle)));
    EXPECT_NE(Sounds[0].EndSync, 0);
    // Carries the first stream past its end, which by itself must not change JukeSong.
    testing::RenderMs(*AudioDevice(), 100);
    EXPECT_EQ(JukeSong, 0) << "nothing changes before the main thread takes the notice";
    PumpAudio();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    EXPECT_EQ(JukeSong, 1);
    ASSERT_NE(Sounds[1].Handle, 0);
    EXPECT_TRUE(AudioDevice()->IsPlaying(audio::Handle(Sounds[1].Handle)));
    EditorMusicGlobals::Reset();
    ReleaseAudio();
    EditorStateGlobals::Reset();
    GameDataGlobals::Reset();
}

}  // namespace
}  // namespace tk
