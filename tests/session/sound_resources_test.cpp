/*
 * Loads sound records through LoadSoundResource and checks what that leaves in a record's Handle
 * and DefaultFrequency and in the device object behind the handle. The tests append records to the
 * shared Sounds list, load them by index and then ask the loopback device about channels, looping,
 * 3-D or running playbacks. A handle of 0 means that no audio object exists. The fixture opens a
 * device with 3-D sound before each test; Reset replaces the device and empties the list, so
 * indexes and handles taken before it must not be used after it.
 */
#include "session/session_audio_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tk {
namespace {

using testing::Rms;
using testing::SineWav;

class SoundResourceTest : public testing::SessionAudioTest {};

TEST_F(SoundResourceTest, EachKindBecomesItsAudioObject) {
    // The install script puts the sound font in place: without it MIDI is silent.
    ASSERT_TRUE(std::filesystem::exists(audio::DefaultSoundFont)) << audio::DefaultSoundFont;
    // The WAV rows expect the rate and channel count they were built with; the tracker and MIDI
    // rows expect 44100 Hz in two channels.
    const struct {
        uint8_t kind;
        testing::SoundBytes bytes;
        float frequency;
        int channels;
    } cases[] = {
        {SoundSample, SineWav(2205, 22050, {0.5}), 22050.0f, 1},
        {SoundStream, SineWav(2205, 11025, {0.5, 0.2}), 11025.0f, 2},
        {SoundTracker, testing::TrackerModule(), 44100.0f, 2},
        {SoundMidi, testing::MidiFile(), 44100.0f, 2},
        // Any file FFmpeg reads plays through this kind too.
        {SoundWma, SineWav(2205, 32000, {0.5}), 32000.0f, 1},
    };
    for (const auto& c : cases) {
        const int32_t index = AddSound(c.kind, c.bytes, QStringLiteral("kind %1").arg(c.kind), 1);
        LoadSoundResource(index, false);
        const Sound& sound = Sounds[size_t(index)];
        ASSERT_NE(0, sound.Handle) << int(c.kind);
        EXPECT_EQ(c.frequency, sound.DefaultFrequency) << int(c.kind);
        EXPECT_EQ(c.channels, Device().Channels(HandleOf(index))) << int(c.kind);
        // A sample is not played by its own handle: SampleGetChannel makes a playback of it, so
        // looping is checked on that channel. The other kinds loop and play on the handle itself.
        if (c.kind == SoundSample) {
            const audio::Handle channel = Device().SampleGetChannel(HandleOf(index));
            EXPECT_TRUE(Device().IsLooping(channel)) << "the loop flag passes to its playbacks";
            PlayChannel2D(int32_t(channel), true);
        } else {
            EXPECT_TRUE(Device().IsLooping(HandleOf(index))) << int(c.kind);
            PlayChannel(sound.Handle, true);
        }
        // A low floor that just tells sound from silence. Loudness renders 10 + 200 ms, while 2205
        // frames at 22050 Hz last 100 ms, so the short WAV is still heard at the end because it
        // loops.
        EXPECT_GT(Loudness(200), 0.003) << int(c.kind);
        // Without this the looping sound would go on into the next kind's measurement and hide a
        // silent one.
        StopAllSounds();
    }
}

TEST_F(SoundResourceTest, NothingIsMadeTwiceOrFromNothing) {
    const int32_t a = AddSound(SoundStream, SineWav(2205, 22050, {0.5}), "a");
    LoadSoundResource(a, false);
    // Kept by value: ReleaseSoundResources clears the record's Handle below, and the old number is
    // still needed to ask the device about it.
    const int32_t handle = Sounds[size_t(a)].Handle;
    LoadSoundResource(a, false);
    EXPECT_EQ(handle, Sounds[size_t(a)].Handle);

    const int32_t empty = AddSound(SoundStream, {}, "empty");
    LoadSoundResource(empty, false);
    EXPECT_EQ(0, Sounds[size_t(empty)].Handle);
    // Refused bytes are no error: the sound stays without a handle.
    for (uint8_t kind : {SoundSample, SoundStream, SoundTracker, SoundMidi, SoundWma}) {
        const int32_t bad = AddSound(kind, testing::SoundBytes(300, 0x5A), "bad", 0, 1);
        EXPECT_NO_THROW(LoadSoundResource(bad, false));
        EXPECT_EQ(0, Sounds[size_t(bad)].Handle) << int(kind);
    }
    // The bytes are the same valid WAV as above, so the kind alone accounts for the missing
    // handle.
    const int32_t unknown = AddSound(7, SineWav(2205, 22050, {0.5}), "unknown kind");
    LoadSoundResource(unknown, false);
    EXPECT_EQ(0, Sounds[size_t(unknown)].Handle);
    // One index before the list and one just past its end; the calls have only to return.
    LoadSoundResource(-1, false);
    LoadSoundResource(int32_t(Sounds.size()), false);

    ReleaseSoundResources();
    EXPECT_EQ(0, Sounds[size_t(a)].Handle);
    EXPECT_FALSE(Device().IsPlaying(audio::Handle(handle)));
    ReleaseAudio();
    LoadSoundResource(a, false);
    EXPECT_EQ(0, Sounds[size_t(a)].Handle) << "no device, no sound";
}

TEST_F(SoundResourceTest, StereoPositionalSampleIsMixedDownToMono) {
    // One second with a silent right side, so anything heard on the right must come from the mix.
    const auto stereo = SineWav(22050, 22050, {0.5, 0.0});
    const int32_t positional = LoadedSound(SoundSample, stereo, "stereo 3-D", 0, 1);
    EXPECT_EQ(1, Device().Channels(HandleOf(positional)));
    EXPECT_EQ(22050.0f, Sounds[size_t(positional)].DefaultFrequency);
    const audio::Handle channel = Device().SampleGetChannel(HandleOf(positional));
    PlayChannel2D(int32_t(channel), true);
    // Does by hand what Loudness does, because the two output sides are measured apart. The 50 ms
    // kept are 2205 frames at 44100 Hz, the count given to Rms.
    Render(10);
    const auto out = Render(50);
    EXPECT_GT(Rms(out, 1, 0, 2205), 0.05) << "the silent side hears the mix";
    EXPECT_NEAR(Rms(out, 0, 0, 2205), Rms(out, 1, 0, 2205), 1e-3);
    StopAllSounds();

    // The editor's plain sample keeps both channels; so does a game without 3-D sound.
    const int32_t plain = AddSound(SoundSample, stereo, "plain", 0, 1);
    LoadSoundResource(plain, true);
    EXPECT_EQ(2, Device().Channels(HandleOf(plain)));
    Reset(false);
    const int32_t flat = LoadedSound(SoundSample, stereo, "flat", 0, 1);
    EXPECT_EQ(2, Device().Channels(HandleOf(flat)));

    // A one-channel file the layer refuses stays silent.
    Reset(true);
    auto cut = SineWav(2205, 22050, {0.5});
    // Forty bytes are fewer than the usual 44-byte WAV header, so no audio data is left.
    cut.resize(40);
    const int32_t broken = AddSound(SoundSample, cut, "broken", 0, 1);
    LoadSoundResource(broken, false);
    EXPECT_EQ(0, Sounds[size_t(broken)].Handle);
}

TEST_F(SoundResourceTest, PositionalSoundsGetThreeDAndTheirOverride) {
    const auto wav = SineWav(44100, 22050, {0.5});
    const int32_t placed = LoadedSound(SoundSample, wav, "placed", 0, 1, 2);
    const int32_t flat = LoadedSound(SoundSample, wav, "flat", 0, 0, 2);
    const int32_t editor = AddSound(SoundSample, wav, "editor", 0, 1, 2);
    LoadSoundResource(editor, true);
    const audio::Vector3 far{700.0f, 0.0f, 0.0f};
    for (int32_t s : {placed, flat, editor}) {
        const audio::Handle channel = Device().SampleGetChannel(HandleOf(s));
        // Setting a position succeeds on a 3-D channel alone. The flat sound is not positional,
        // and the editor's is positional but loaded with the editor flag.
        EXPECT_EQ(s == placed, Device().Set3DPosition(channel, &far, nullptr, nullptr)) << s;
    }

    // Placed sounds give up their farthest playback, the others their quietest.
    Device().SetListener({}, {}, {0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f});
    // With the listener at the origin, x is the distance.
    const auto playAt = [&](int32_t s, float x, float volume) {
        const audio::Handle channel = Device().SampleGetChannel(HandleOf(s));
        Device().SetAttribute(channel, audio::Attribute::Volume, volume);
        PlayChannelAt(int32_t(channel), x, 0.0f, 0.0f, 32.0f, 1024.0f, 6.2831855f, 6.2831855f, 0.0f);
        return channel;
    };
    // MaxOverlap is 2, so the third playback, at 100, must displace one. The one at 900 goes
    // although it is the louder; choosing by volume would have stopped the one at 0.1.
    const audio::Handle farLoud = playAt(placed, 900.0f, 1.0f), nearQuiet = playAt(placed, 50.0f, 0.1f);
    ASSERT_NE(0u, playAt(placed, 100.0f, 1.0f));
    EXPECT_FALSE(Device().IsPlaying(farLoud));
    EXPECT_TRUE(Device().IsPlaying(nearQuiet));

    // The same distances and volumes on the sound without 3-D, where the playback at volume 0.1
    // goes and distance does not count.
    const audio::Handle flatLoud = playAt(flat, 900.0f, 1.0f), flatQuiet = playAt(flat, 50.0f, 0.1f);
    ASSERT_NE(0u, playAt(flat, 100.0f, 1.0f));
    EXPECT_TRUE(Device().IsPlaying(flatLoud));
    EXPECT_FALSE(Device().IsPlaying(flatQuiet));
}

}  // namespace
}  // namespace tk
