/*
 * Plays generated sine tones through the session's channel functions and judges the result from
 * the rendered output, by its loudness and by the playback position. The fixture loads one placed
 * sample on first use and hands out new channels of it. The listener is put at the origin, so a
 * sound's x coordinate is its distance. The last test works without the fixture and opens and
 * releases the device itself.
 */
#include "engine/model/music_memory.h"
#include "session/session_audio_fixture.h"

#include <gtest/gtest.h>

namespace tk {
namespace {

using testing::Rms;
using testing::SineWav;

class ChannelsTest : public testing::SessionAudioTest {
protected:
    // A placed, one-channel sample and a new playback of it.
    audio::Handle PlacedChannel() {
        // The sample's index is kept for the whole test, so a test that resets the audio must set
        // placed back to -1 to have it loaded again.
        if (placed < 0) placed = LoadedSound(SoundSample, SineWav(88200, 44100, {0.5}), "placed", 1, 1, 8);
        return Device().SampleGetChannel(HandleOf(placed));
    }
    double LoudnessAt(float x) {
        const audio::Handle channel = PlacedChannel();
        // Both cone angles are a full circle, so the facing has no effect and only the distance
        // changes the loudness.
        PlayChannelAt(int32_t(channel), x, 0.0f, 0.0f, 32.0f, 1024.0f, 6.2831855f, 6.2831855f, 0.0f);
        const double loudness = Loudness();
        // Stopped so that the next measurement does not hear this channel as well.
        Device().Stop(channel);
        return loudness;
    }

    int32_t placed = -1;
};

TEST_F(ChannelsTest, PlayChannel2DSwitchesThreeDOff) {
    Device().SetListener({}, {}, {0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f});
    const audio::Handle channel = PlacedChannel();
    const audio::Vector3 far{5000.0f, 0.0f, 0.0f};
    ASSERT_TRUE(Device().Set3DAttributes(channel, audio::Mode3D::Normal, 32.0f, 1024.0f, 360, 360, 1.0f));
    ASSERT_TRUE(Device().Set3DPosition(channel, &far, nullptr, nullptr));
    Device().Play(channel, true);
    EXPECT_EQ(0.0, Loudness()) << "muted beyond its maximum distance";
    PlayChannel2D(int32_t(channel), false);
    // The first 10 ms are thrown away, which keeps the moment of switching out of the measurement.
    Render(10);
    const auto out = Render(50);
    EXPECT_GT(Rms(out), 0.1);
    EXPECT_NEAR(Rms(out, 0, 0, 2205), Rms(out, 1, 0, 2205), 1e-4) << "in the middle";
    // Without 3-D sound it only plays.
    Reset(false);
    placed = -1;
    const audio::Handle flat = PlacedChannel();
    PlayChannel2D(int32_t(flat), true);
    EXPECT_TRUE(Device().IsPlaying(flat));
    // The device refuses a 3-D position for this channel, which shows that it was made without 3-D
    // sound.
    EXPECT_FALSE(Device().Set3DPosition(flat, &far, nullptr, nullptr));
}

TEST_F(ChannelsTest, PositionedChannelFadesWithDistanceAndIsSilentBeyondItsMaximum) {
    Device().SetListener({}, {}, {0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f});
    const double near = LoudnessAt(32.0f), middle = LoudnessAt(300.0f), far = LoudnessAt(1000.0f);
    ASSERT_GT(near, 0.05);
    // The game's gentle roll-off: (distance / 32) ^ -0.03125.
    EXPECT_NEAR(std::pow(300.0 / 32.0, -0.03125), middle / near, 0.01);
    EXPECT_NEAR(std::pow(1000.0 / 32.0, -0.03125), far / near, 0.01);
    // 1030 lies just past the maximum of 1024, so the sound is cut off instead of following the
    // curve.
    EXPECT_EQ(0.0, LoudnessAt(1030.0f));
}

TEST_F(ChannelsTest, PlayChannelAtRestartsAndFacesItsDirection) {
    Device().SetListener({}, {}, {0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f});
    const audio::Handle channel = PlacedChannel();
    Device().Play(channel, true);
    Render(100);
    // The channel must have moved on first, or the check for a restart at 0 would prove nothing.
    ASSERT_GT(Device().Position(channel), 0);
    PlayChannelAt(int32_t(channel), 200.0f, 0.0f, 0.0f, 32.0f, 1024.0f, 6.2831855f, 6.2831855f, 1.0f);
    EXPECT_EQ(0, Device().Position(channel)) << "played from its start";
    // A cone of 90 degrees pointing away from the listener leaves it outside
    // (outside volume 0); pointing at it, inside.
    const auto heardWith = [&](float facing) {
        const audio::Handle c = PlacedChannel();
        PlayChannelAt(int32_t(c), 200.0f, 0.0f, 0.0f, 32.0f, 1024.0f, 1.5707964f, 1.5707964f, facing);
        const double loudness = Loudness();
        Device().Stop(c);
        return loudness;
    };
    // The full-circle channel would otherwise still be heard in both cone measurements.
    Device().Stop(channel);
    // The source stands at x = 200 and a facing of 0 points along +x, away from the origin; half a
    // turn points it back at the listener.
    EXPECT_GT(heardWith(3.1415927f), 0.05);
    EXPECT_EQ(0.0, heardWith(0.0f));
}

TEST_F(ChannelsTest, TheBackEndServesTheMusicMemory) {
    const int32_t song = LoadedSound(SoundStream, SineWav(44100, 22050, {0.5}), "song");
    PlayMusic({song}, 0, 0.25f, 2.0f, true, true, true);
    Render(100);
    const MusicChannelState state = CurrentMusicChannels().ChannelState(song);
    EXPECT_EQ(0.25f, state.Volume);
    // The 22050 Hz song is played at twice its rate.
    EXPECT_EQ(44100.0f, state.Frequency);
    EXPECT_TRUE(state.Loop);
    // 100 ms at 44100 frames a second is 4410 frames, and the position counts two for each, so
    // about 8820.
    EXPECT_NEAR(4410 * 2, state.Position, 16);
    const MusicChannelState none = CurrentMusicChannels().ChannelState(-1);
    EXPECT_EQ(0.0f, none.Volume);
    EXPECT_EQ(0, none.Position);
    ReleaseAudio();
    EXPECT_EQ(0.0f, CurrentMusicChannels().ChannelState(song).Volume) << "silent once the device is gone";
}

TEST(AudioStartTest, StartsOnceAndReleases) {
    // Drops a device an earlier test may have left open, so that StartAudio has to open one.
    ReleaseAudio();
    ASSERT_TRUE(StartAudio()) << "no output device (is ALSOFT_DRIVERS=null set?)";
    audio::Device* device = AudioDevice();
    EXPECT_TRUE(Sound3D());
    EXPECT_TRUE(StartAudio());
    EXPECT_EQ(device, AudioDevice()) << "not opened twice";
    ReleaseAudio();
    EXPECT_EQ(nullptr, AudioDevice());
    EXPECT_FALSE(Sound3D());
    // With no device these calls must simply return; reaching the end of the test is the check.
    PlayChannel(5, true);
    StopAllSounds();
    PumpAudio();
}

}  // namespace
}  // namespace tk
