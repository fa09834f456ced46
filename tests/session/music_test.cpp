/*
 * Plays lists of sounds as music and checks two things side by side: the shared PlayingMusic list
 * and what the audio device reports for the handles behind it. A test loads sounds, gets back
 * their indices in Sounds, passes these to PlayMusic, StopMusic or RestoreMusic, and calls Render
 * to let time pass on the device. End notices need one more step, since PumpAudio has to run
 * before MusicEnded changes. The list holds sound indices and may hold -1, a place without a
 * sound, which several tests put first on purpose.
 */
#include "engine/base/error.h"
#include "engine/model/music_memory.h"
#include "session/session_audio_fixture.h"

#include <gtest/gtest.h>

namespace tk {
namespace {

using testing::SineWav;

// The helpers return an index into Sounds, which is what the music lists hold; HandleOf turns it
// into the device's handle for direct questions to the device.
class MusicTest : public testing::SessionAudioTest {
protected:
    // Two seconds of a tone at 22050 Hz, and half a second of silence.
    int32_t Song(const QString& name, uint8_t kind = SoundStream) {
        return LoadedSound(kind, SineWav(44100, 22050, {0.5}), name);
    }
    int32_t Silence(const QString& name) {
        return LoadedSound(SoundStream, testing::Wav(std::vector<int16_t>(11025, 0), 1, 22050), name);
    }
};

// Frames that differ from each other, so that a wrong place shows.
std::vector<int16_t> Noise(int frames) {
    std::vector<int16_t> out;
    uint32_t x = 99;
    for (int i = 0; i < frames; ++i) {
        // Unsigned arithmetic wraps modulo 2^32 by definition, so the fixed seed gives the same
        // frames on each run.
        x = x * 1664525u + 1013904223u;
        // Fourteen bits give 0 to 16383; less 8192 this is -8192 to 8191, which fits 16 bits and
        // leaves headroom in the mix.
        out.push_back(int16_t((x >> 17) & 0x3FFF) - 0x2000);
    }
    return out;
}

TEST_F(MusicTest, TheListPlayingAlreadyIsNotRestarted) {
    const int32_t a = Song("a"), b = Song("b");
    PlayMusic({a, b}, 0, 0.5f, 1.0f, true, false, true);
    EXPECT_EQ((std::vector<int32_t>{a, b}), PlayingMusic);
    Render(100);
    const int64_t position = Device().Position(HandleOf(a));
    ASSERT_GT(position, 0);
    // Same list, same order: no restart, no fade, no new volume or speed.
    PlayMusic({a, b}, 500, 1.0f, 2.0f, true, true, true);
    EXPECT_GE(Device().Position(HandleOf(a)), position);
    // Still the first call's values: the second call's 1.0 and 2.0 would show here as 1.0 and
    // 44100.
    EXPECT_EQ(0.5f, Device().GetAttribute(HandleOf(a), audio::Attribute::Volume));
    EXPECT_EQ(22050.0f, Device().GetAttribute(HandleOf(a), audio::Attribute::Frequency));
    EXPECT_FALSE(Device().IsLooping(HandleOf(a)));
    // Another order is another list.
    PlayMusic({b, a}, 0, 1.0f, 1.0f, true, false, true);
    EXPECT_EQ((std::vector<int32_t>{b, a}), PlayingMusic);
    // No time is rendered between the call and this check, so a smaller position can only come
    // from a restart.
    EXPECT_LT(Device().Position(HandleOf(a)), position);
    // Nothing asked while nothing plays.
    StopMusic(PlayingMusic, 0);
    PlayMusic({}, 0, 1.0f, 1.0f, true, false, true);
    EXPECT_TRUE(PlayingMusic.empty());
}

TEST_F(MusicTest, WithoutReplaceTheListFollowsAndStopRemovesOnlyWhatItLists) {
    const int32_t a = Song("a"), b = Song("b"), c = Song("c");
    PlayMusic({a}, 0, 1.0f, 1.0f, true, true, true);
    // The -1 takes a place in the list between the two songs and does not keep c from starting.
    PlayMusic({b, -1, c}, 0, 0.4f, 2.0f, false, false, true);
    EXPECT_EQ((std::vector<int32_t>{a, b, -1, c}), PlayingMusic);
    for (int32_t s : {a, b, c}) EXPECT_TRUE(Device().IsPlaying(HandleOf(s))) << s;
    // Each call set its own sounds only.
    EXPECT_TRUE(Device().IsLooping(HandleOf(a)));
    EXPECT_EQ(1.0f, Device().GetAttribute(HandleOf(a), audio::Attribute::Volume));
    EXPECT_EQ(0.4f, Device().GetAttribute(HandleOf(c), audio::Attribute::Volume));
    // The speed multiplies the sound's own rate: 22050 * 2.0 = 44100.
    EXPECT_EQ(44100.0f, Device().GetAttribute(HandleOf(c), audio::Attribute::Frequency));

    StopMusic({a, c}, 0);
    // The -1 stays because the stopped list did not name it, and b keeps its place before it.
    EXPECT_EQ((std::vector<int32_t>{b, -1}), PlayingMusic);
    EXPECT_FALSE(Device().IsPlaying(HandleOf(a)));
    EXPECT_FALSE(Device().IsPlaying(HandleOf(c)));
    EXPECT_TRUE(Device().IsPlaying(HandleOf(b)));
    // The list itself: every entry goes, the -1 ones too.
    StopMusic(PlayingMusic, 0);
    EXPECT_TRUE(PlayingMusic.empty());
    EXPECT_FALSE(Device().IsPlaying(HandleOf(b)));

    // Replace stops the music playing first: the new songs start the list.
    PlayMusic({-1, a, a}, 0, 1.0f, 1.0f, false, false, true);
    PlayMusic({b}, 0, 1.0f, 1.0f, true, false, true);
    EXPECT_EQ((std::vector<int32_t>{b}), PlayingMusic) << "b is the primary song";
    EXPECT_FALSE(Device().IsPlaying(HandleOf(a)));
}

TEST_F(MusicTest, ASampleAsMusicFailsNamingIt) {
    const int32_t a = Song("a");
    const int32_t blip = LoadedSound(SoundSample, SineWav(2205, 22050, {0.5}), "Blip");
    const int32_t b = Song("b");
    try {
        PlayMusic({a, blip, b}, 0, 1.0f, 1.0f, true, false, true);
        FAIL() << "no error";
    } catch (const Error& error) {
        // The number and the text are both checked, as the text carries the sound's name,
        // \"Blip\", to the player.
        EXPECT_EQ(-1, error.number);
        EXPECT_EQ(QStringLiteral("Cannot play \"Blip\" as it is set to be played as a sound and not music."),
                  error.text);
    }
    // The list is worked through in order: a was started before the refusal and plays on, while b
    // was not reached.
    EXPECT_TRUE(Device().IsPlaying(HandleOf(a)));
    EXPECT_FALSE(Device().IsPlaying(HandleOf(b)));
    // The refused sound and those after it hold no place in the list.
    EXPECT_EQ((std::vector<int32_t>{a, -1, -1}), PlayingMusic);
    // A sound past the list fails too, with the same care.
    PlayingMusic.clear();
    EXPECT_THROW(PlayMusic({b, 99}, 0, 1.0f, 1.0f, true, false, true), Error);
    EXPECT_EQ((std::vector<int32_t>{b, -1}), PlayingMusic);
}

TEST_F(MusicTest, FadeInRisesAndFadeOutEndsSilentAndStopped) {
    const int32_t a = Song("a");
    PlayMusic({a}, 200, 0.8f, 1.0f, true, true, true);
    // Before any time is rendered the volume is already 0, so the fade does not begin with a burst
    // at full volume.
    EXPECT_EQ(0.0f, Device().GetAttribute(HandleOf(a), audio::Attribute::Volume));
    // The output runs at 44100 frames a second, so 250 ms are 11025 frames: the 200 ms fade and 50
    // ms after it. The windows of 2205 frames start at 0, 100 and 200 ms, the last one wholly past
    // the fade.
    const auto rising = Render(250);
    EXPECT_LT(testing::Rms(rising, 0, 0, 2205), testing::Rms(rising, 0, 4410, 2205));
    EXPECT_LT(testing::Rms(rising, 0, 4410, 2205), testing::Rms(rising, 0, 8820, 2205));
    EXPECT_EQ(0.8f, Device().GetAttribute(HandleOf(a), audio::Attribute::Volume));

    StopMusic({a}, 100);
    EXPECT_TRUE(PlayingMusic.empty()) << "removed at once, while it fades";
    EXPECT_TRUE(Device().IsPlaying(HandleOf(a)));
    const auto falling = Render(150);
    // The sound is stopped, not merely silent, once the 100 ms fade is over.
    EXPECT_FALSE(Device().IsPlaying(HandleOf(a)));
    EXPECT_LT(testing::Rms(falling, 0, 2205, 1000), testing::Rms(falling, 0, 0, 1000));
    // The fade ends at frame 4410; frames 5000 to 6614 are the rest of the 150 ms and must be
    // exactly zero.
    EXPECT_EQ(0.0, testing::Rms(falling, 0, 5000, 1615));
}

TEST_F(MusicTest, MemorizedMusicRestoresLoopVolumeFrequencyAndPosition) {
    const int32_t tune = LoadedSound(SoundStream, testing::Wav(Noise(88200), 1, 44100), "tune");
    // Silent, so that the two renders compared below hold the tune alone.
    const int32_t quiet = Silence("quiet");
    PlayMusic({tune}, 0, 0.6f, 1.0f, true, true, true);
    PlayMusic({-1, quiet}, 0, 0.3f, 1.5f, false, false, true);
    Render(100);
    std::vector<MusicMemoryEntry> memory;
    MemorizeMusic(memory);
    ASSERT_EQ(3u, memory.size());
    EXPECT_EQ(tune, memory[0].SoundIndex);
    EXPECT_EQ(0.6f, memory[0].Volume);
    EXPECT_EQ(44100.0f, memory[0].Frequency);
    EXPECT_EQ(1, memory[0].Loop);
    // 100 ms at 44100 Hz are 4410 frames of two bytes each, so the position counts bytes: 8820,
    // give or take 8.
    EXPECT_NEAR(4410 * 2, memory[0].Position, 8);
    EXPECT_EQ(-1, memory[1].SoundIndex);
    EXPECT_EQ(quiet, memory[2].SoundIndex);
    EXPECT_EQ(0.3f, memory[2].Volume);
    // 22050 Hz at speed 1.5 gives 33075; the memory holds the resulting rate, not the speed
    // factor.
    EXPECT_EQ(33075.0f, memory[2].Frequency);
    EXPECT_EQ(0, memory[2].Loop);
    // What follows the remembered place, as it was heard.
    const auto heard = Render(100);

    // Leaves quiet playing with another volume, speed and loop setting, so the restore has to
    // overwrite them all.
    PlayMusic({quiet}, 0, 1.0f, 1.0f, true, true, true);
    RestoreMusic(memory, 0);
    EXPECT_EQ((std::vector<int32_t>{tune, quiet}), PlayingMusic) << "only the restored sounds";
    EXPECT_TRUE(Device().IsLooping(HandleOf(tune)));
    EXPECT_FALSE(Device().IsLooping(HandleOf(quiet)));
    EXPECT_EQ(0.3f, Device().GetAttribute(HandleOf(quiet), audio::Attribute::Volume));
    EXPECT_EQ(33075.0f, Device().GetAttribute(HandleOf(quiet), audio::Attribute::Frequency));
    EXPECT_EQ(memory[0].Position, Device().Position(HandleOf(tune)));
    const auto again = Render(100);
    double most = 0.0;
    // The renders have the same length, 100 ms, so one index serves both.
    for (size_t i = 0; i < heard.size(); ++i) most = std::max(most, double(std::abs(heard[i] - again[i])));
    EXPECT_LT(most, 1e-4) << "the samples go on from the remembered place";

    // Restored with a fade, the volume rises to the remembered one.
    RestoreMusic(memory, 100);
    EXPECT_EQ(0.0f, Device().GetAttribute(HandleOf(tune), audio::Attribute::Volume));
    Render(150);
    EXPECT_EQ(0.6f, Device().GetAttribute(HandleOf(tune), audio::Attribute::Volume));
}

TEST_F(MusicTest, RememberedListStartingWithNoSoundRestoresTheOthersInOrder) {
    const int32_t a = Song("a"), b = Song("b");
    // The fields are sound, volume, frequency, position and loop. Index 57 lies past the two
    // loaded sounds and is passed over without an error, unlike an index past the table given to
    // PlayMusic.
    const std::vector<MusicMemoryEntry> memory = {{-1, 0.0f, 0.0f, 0, 0},
                                                  {b, 0.7f, 11025.0f, 4000, 1},
                                                  {a, 0.2f, 22050.0f, 0, 0},
                                                  {57, 1.0f, 22050.0f, 0, 0}};
    RestoreMusic(memory, 0);
    EXPECT_EQ((std::vector<int32_t>{b, a}), PlayingMusic);
    EXPECT_EQ(4000, Device().Position(HandleOf(b)));
    EXPECT_EQ(11025.0f, Device().GetAttribute(HandleOf(b), audio::Attribute::Frequency));
    EXPECT_TRUE(Device().IsPlaying(HandleOf(a)));
}

TEST_F(MusicTest, EndNoticeSetsMusicEndedWhenTheLoopPumps) {
    // 2205 frames at 22050 Hz last 100 ms, so the 200 ms rendered below outlast the sound.
    const int32_t a = LoadedSound(SoundStream, SineWav(2205, 22050, {0.5}), "short");
    PlayMusic({a}, 0, 1.0f, 1.0f, true, false, true);
    // Set beforehand to show that waiting clears an old end signal; otherwise the wait would be
    // over at once.
    MusicEnded = true;
    WaitForMusicEnd();
    EXPECT_FALSE(MusicEnded);
    // A value other than 0 means that an end notice is registered for this sound.
    EXPECT_NE(0, Sounds[size_t(a)].EndSync);
    EXPECT_FALSE(MusicWaitOver());
    Render(200);
    EXPECT_FALSE(Device().IsPlaying(HandleOf(a)));
    EXPECT_FALSE(MusicEnded) << "only the main thread's pump delivers it";
    PumpAudio();
    EXPECT_TRUE(MusicEnded);
    EXPECT_TRUE(MusicWaitOver());
}

TEST_F(MusicTest, WaitingOnAListThatStartsWithNoSound) {
    const int32_t a = Song("a");
    PlayMusic({-1, a}, 0, 1.0f, 1.0f, true, false, true);
    WaitForMusicEnd();
    // The wait looks at the first place of the list. It holds -1, so no notice is set on a,
    // although a is playing.
    EXPECT_EQ(0, Sounds[size_t(a)].EndSync);
    EXPECT_TRUE(MusicWaitOver());
    PlayingMusic = {a};
    EXPECT_FALSE(MusicWaitOver());
    // With sound switched off the wait must end, as a script waiting for music would otherwise
    // hang.
    SoundEnabled = false;
    EXPECT_TRUE(MusicWaitOver());
    // Switched on again so that the next check rests on the empty list alone.
    SoundEnabled = true;
    PlayingMusic.clear();
    EXPECT_TRUE(MusicWaitOver());
    WaitForMusicEnd();  // nothing to wait on
}

TEST_F(MusicTest, StopAllSoundsStopsEverythingAndTakesBackTheNotice) {
    const int32_t a = LoadedSound(SoundStream, SineWav(2205, 22050, {0.5}), "short");
    const int32_t blip = LoadedSound(SoundSample, SineWav(44100, 22050, {0.5}), "blip", 0, 0, 3);
    PlayMusic({a}, 0, 1.0f, 1.0f, true, false, true);
    WaitForMusicEnd();
    // Two channels of one sample play at once, so stopping only the latest would show in the
    // checks below.
    const audio::Handle first = Device().SampleGetChannel(HandleOf(blip));
    Device().Play(first, true);
    const audio::Handle second = Device().SampleGetChannel(HandleOf(blip));
    Device().Play(second, true);
    StopAllSounds();
    EXPECT_EQ(0, Sounds[size_t(a)].EndSync);
    EXPECT_FALSE(Device().IsPlaying(HandleOf(a)));
    EXPECT_FALSE(Device().IsPlaying(first));
    EXPECT_FALSE(Device().IsPlaying(second));
    // The list is kept, whereas StopMusic removes what it stops.
    EXPECT_EQ((std::vector<int32_t>{a}), PlayingMusic);
    EXPECT_EQ(0.0, Loudness());
    PumpAudio();
    // A stopped sound does not count as one that ended, so pumping afterwards delivers nothing.
    EXPECT_FALSE(MusicEnded);
}

TEST_F(MusicTest, DuringALoadingFrameTheSoundIsCreatedFirst) {
    // AddSound only adds the record; its Handle stays 0 until the sound is created.
    const int32_t a = AddSound(SoundStream, SineWav(22050, 22050, {0.5}), "late");
    IsLoadingFrame = true;
    PlayMusic({a}, 0, 1.0f, 1.0f, true, false, true);
    IsLoadingFrame = false;
    ASSERT_NE(0, Sounds[size_t(a)].Handle);
    EXPECT_TRUE(Device().IsPlaying(HandleOf(a)));
    // Outside a loading frame a sound not created is listed but silent.
    const int32_t b = AddSound(SoundStream, SineWav(22050, 22050, {0.5}), "later");
    PlayMusic({b}, 0, 1.0f, 1.0f, true, false, true);
    EXPECT_EQ((std::vector<int32_t>{b}), PlayingMusic);
    EXPECT_EQ(0, Sounds[size_t(b)].Handle);
}

TEST_F(MusicTest, WithoutADeviceTheListIsStillKept) {
    const int32_t a = Song("a");
    ReleaseAudio();
    EXPECT_EQ(0, Sounds[size_t(a)].Handle);
    PlayMusic({a}, 100, 1.0f, 1.0f, true, true, true);
    EXPECT_EQ((std::vector<int32_t>{a}), PlayingMusic);
    std::vector<MusicMemoryEntry> memory;
    MemorizeMusic(memory);
    ASSERT_EQ(1u, memory.size());
    // With no device there is no volume to ask for, so the entry is kept with 0.
    EXPECT_EQ(0.0f, memory[0].Volume);
    // The calls from here on have no handle to work on and must still return normally.
    StopAllSounds();
    StopMusic(PlayingMusic, 0);
    EXPECT_TRUE(PlayingMusic.empty());
    PumpAudio();
}

}  // namespace
}  // namespace tk
