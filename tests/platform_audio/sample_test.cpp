/*
 * Checks loading, decoding and playback of samples on loopback devices. WAV data is built in
 * memory and goes through LoadSample, or through DecodeFile and CreateSample; SampleGetChannel
 * then gives a playback that is started and rendered. Several tests turn on the playback limit
 * given at loading: a free playback is handed out again under a new handle, and when none is free
 * the override flags decide whether one is taken over. A handle that has been replaced answers -1
 * for its volume, which is how the tests recognise it.
 */
#include "platform/audio/audio.h"
#include "platform_audio/loopback.h"
#include "platform_audio/sound_fixtures.h"

#include <gtest/gtest.h>

namespace tk::audio {
namespace {

using testing::OpenLoopback;
using testing::RenderMs;
using testing::Rms;
using testing::SineWav;

TEST(SampleTest, LoadsWavWithItsFormat) {
    auto device = OpenLoopback();
    ASSERT_TRUE(device);
    // One amplitude per channel, so the length of the list is also the channel count expected.
    const struct {
        int frames, frequency;
        std::vector<double> amplitudes;
    } cases[] = {{11025, 22050, {0.5}}, {4410, 44100, {0.5, 0.25}}, {8000, 8000, {0.9}}};
    for (const auto& c : cases) {
        const auto wav = SineWav(c.frames, c.frequency, c.amplitudes);
        const Handle sample = device->LoadSample(wav.data(), wav.size(), 1, 0);
        ASSERT_NE(0u, sample) << c.frequency;
        EXPECT_EQ(int(c.amplitudes.size()), device->Channels(sample));
        EXPECT_EQ(float(c.frequency), device->DefaultFrequency(sample));
        // Length is in bytes of 16-bit audio: 4410 stereo frames are 4410 * 2 * 2 = 17640.
        EXPECT_EQ(int64_t(c.frames) * int64_t(c.amplitudes.size()) * 2, device->Length(sample));
    }
}

TEST(SampleTest, BadDataLoadsNothing) {
    auto device = OpenLoopback();
    ASSERT_TRUE(device);
    auto wav = SineWav(4410, 44100, {0.5});
    // Loading and decoding must both refuse each of these, the empty file included.
    const std::vector<std::vector<uint8_t>> cases = {
        {},
        std::vector<uint8_t>(wav.begin(), wav.begin() + 30),  // cut inside the format chunk
        std::vector<uint8_t>(500, 0xA5),
        std::vector<uint8_t>(wav.begin() + 12, wav.end()),  // no RIFF header
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(0u, device->LoadSample(cases[i].data(), cases[i].size(), 1, 0)) << i;
        Pcm pcm;
        EXPECT_FALSE(DecodeFile(cases[i].data(), cases[i].size(), false, pcm)) << i;
    }
}

TEST(SampleTest, StereoPlaysEachChannelOnItsSide) {
    auto device = OpenLoopback();
    ASSERT_TRUE(device);
    const auto wav = SineWav(44100, 44100, {0.5, 0.0});
    const Handle sample = device->LoadSample(wav.data(), wav.size(), 1, 0);
    const Handle channel = device->SampleGetChannel(sample);
    ASSERT_TRUE(device->Play(channel, true));
    const auto out = RenderMs(*device, 100);
    EXPECT_GT(Rms(out, 0, 0, 4410), 0.1);
    // The second channel is silent in the file; a tenth of the first is allowed on its side, so a
    // little crosstalk does not fail the test.
    EXPECT_LT(Rms(out, 1, 0, 4410), Rms(out, 0, 0, 4410) / 10);
}

TEST(SampleTest, ThreeDSampleMustHoldOneChannel) {
    const auto stereo = SineWav(4410, 44100, {0.5, 0.0});
    {
        auto device = OpenLoopback(true);
        ASSERT_TRUE(device);
        EXPECT_TRUE(device->Is3D());
        // A stereo file is refused as it stands, since a positioned sound must have one channel.
        EXPECT_EQ(0u, device->LoadSample(stereo.data(), stereo.size(), 1, Flag3D));
        // The down-mixed audio makes a 3-D sample.
        Pcm pcm;
        // The third argument asks for the down-mix. The file's own channel count stays readable in
        // sourceChannels, and the number of frames does not change.
        ASSERT_TRUE(DecodeFile(stereo.data(), stereo.size(), true, pcm));
        EXPECT_EQ(2, pcm.sourceChannels);
        EXPECT_EQ(1, pcm.channels);
        EXPECT_EQ(4410u, pcm.Frames());
        const Handle sample = device->CreateSample(pcm, 1, Flag3D);
        ASSERT_NE(0u, sample);
        EXPECT_EQ(1, device->Channels(sample));
    }
    {
        // Without 3-D sound the flag has no effect.
        auto device = OpenLoopback(false);
        ASSERT_TRUE(device);
        EXPECT_FALSE(device->Is3D());
        EXPECT_NE(0u, device->LoadSample(stereo.data(), stereo.size(), 1, Flag3D));
    }
}

TEST(SampleTest, DownMixAveragesTheChannels) {
    // Three stereo frames, averaging to 2000, 0 and 32767. The last pair adds up to 65534, which
    // does not fit in 16 bits, so it shows whether the sum is kept in a wider type.
    std::vector<int16_t> frames = {1000, 3000, -2000, 2000, 32767, 32767};
    const auto wav = testing::Wav(frames, 2, 22050);
    Pcm pcm;
    ASSERT_TRUE(DecodeFile(wav.data(), wav.size(), true, pcm));
    ASSERT_EQ(3u, pcm.samples.size());
    EXPECT_NEAR(2000, pcm.samples[0], 1);
    EXPECT_NEAR(0, pcm.samples[1], 1);
    EXPECT_NEAR(32767, pcm.samples[2], 1);
    // Decodes into the same Pcm again: the old samples must be replaced, not added to, and without
    // the down-mix they come back bit for bit.
    ASSERT_TRUE(DecodeFile(wav.data(), wav.size(), false, pcm));
    EXPECT_EQ(frames, pcm.samples);
}

TEST(SampleTest, PlaybackEndsAndFreesItsChannel) {
    auto device = OpenLoopback();
    ASSERT_TRUE(device);
    const auto wav = SineWav(2205, 44100, {0.5});  // 50 ms
    const Handle sample = device->LoadSample(wav.data(), wav.size(), 1, 0);
    const Handle channel = device->SampleGetChannel(sample);
    int notices = 0;
    ASSERT_NE(0u, device->SetEndNotice(channel, [&](Handle h) {
        EXPECT_EQ(channel, h);
        ++notices;
    }));
    device->Play(channel, true);
    EXPECT_TRUE(device->IsPlaying(channel));
    const auto out = RenderMs(*device, 120);
    EXPECT_GT(Rms(out, 0, 0, 2000), 0.05);
    // The sound ends at frame 2205. The window from 3000 to 5000 lies after it and inside the 5292
    // frames rendered, so it must be exactly silent.
    EXPECT_EQ(0.0, Rms(out, 0, 3000, 2000));
    EXPECT_FALSE(device->IsPlaying(channel));
    EXPECT_EQ(0, notices) << "notices wait for Pump";
    device->Pump();
    EXPECT_EQ(1, notices);
    device->Pump();
    EXPECT_EQ(1, notices) << "one time only";
}

TEST(SampleTest, MaximumPlaybacksSteal) {
    auto device = OpenLoopback();
    ASSERT_TRUE(device);
    const auto wav = SineWav(44100, 44100, {0.5});
    // Both samples allow two playbacks; only the override flag differs.
    const Handle quiet = device->LoadSample(wav.data(), wav.size(), 2, FlagOverrideQuietest);
    const Handle none = device->LoadSample(wav.data(), wav.size(), 2, 0);

    // A playback not playing yet is free: it is given out again.
    const Handle n0 = device->SampleGetChannel(none);
    // n0 was never played, so this call reuses its playback and the old handle goes dead.
    const Handle n1 = device->SampleGetChannel(none);
    EXPECT_EQ(-1.0f, device->GetAttribute(n0, Attribute::Volume));
    // Playing n1 makes it busy, so the next request has to use the second playback.
    device->Play(n1, true);
    const Handle n2 = device->SampleGetChannel(none);
    device->Play(n2, true);
    // Without an override flag the third playback is refused.
    EXPECT_EQ(0u, device->SampleGetChannel(none));
    EXPECT_TRUE(device->IsPlaying(n1));
    EXPECT_TRUE(device->IsPlaying(n2));

    // The quietest playback is taken over.
    const Handle q1 = device->SampleGetChannel(quiet);
    device->SetAttribute(q1, Attribute::Volume, 0.8f);
    device->Play(q1, true);
    const Handle q2 = device->SampleGetChannel(quiet);
    ASSERT_NE(q1, q2);
    device->SetAttribute(q2, Attribute::Volume, 0.3f);
    device->Play(q2, true);
    // Both playbacks are busy at 0.8 and 0.3, so the one at 0.3 gives way and its handle dies.
    const Handle q3 = device->SampleGetChannel(quiet);
    ASSERT_NE(0u, q3);
    EXPECT_FALSE(device->IsPlaying(q2));
    EXPECT_EQ(-1.0f, device->GetAttribute(q2, Attribute::Volume)) << "the old handle is gone";
    EXPECT_TRUE(device->IsPlaying(q1));
    // The volume is back at 1 and not the 0.3 of the playback it replaced.
    EXPECT_EQ(1.0f, device->GetAttribute(q3, Attribute::Volume)) << "a fresh playback";

    // A playback that has stopped is free and is given out again.
    device->Play(q3, true);
    device->Stop(q1);
    // With q1 stopped there is a free playback, so q3, still playing, keeps its handle while q1's
    // goes dead.
    const Handle q4 = device->SampleGetChannel(quiet);
    EXPECT_EQ(-1.0f, device->GetAttribute(q1, Attribute::Volume));
    EXPECT_EQ(1.0f, device->GetAttribute(q3, Attribute::Volume));
    EXPECT_NE(0u, q4);
}

TEST(SampleTest, MostDistantPlaybackIsTakenOver) {
    auto device = OpenLoopback();
    ASSERT_TRUE(device);
    const auto wav = SineWav(44100, 44100, {0.5});
    const Handle sample = device->LoadSample(wav.data(), wav.size(), 3, Flag3D | FlagOverrideDistant);
    ASSERT_NE(0u, sample);
    // All three are played before the limit is tested, as an idle one would be handed out again.
    const float distances[] = {100.0f, 900.0f, 300.0f};
    Handle channels[3];
    for (int i = 0; i < 3; ++i) {
        channels[i] = device->SampleGetChannel(sample);
        const Vector3 at{distances[i], 0.0f, 0.0f};
        ASSERT_TRUE(device->Set3DPosition(channels[i], &at, nullptr, nullptr));
        device->Play(channels[i], true);
    }
    // The listener moves: distances are from where it is now.
    device->SetListener({600.0f, 0.0f, 0.0f}, {}, {0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f});
    ASSERT_NE(0u, device->SampleGetChannel(sample));
    EXPECT_TRUE(device->IsPlaying(channels[1]));
    EXPECT_TRUE(device->IsPlaying(channels[2]));
    EXPECT_FALSE(device->IsPlaying(channels[0]));
}

TEST(SampleTest, FreeingASampleEndsItsPlaybacks) {
    auto device = OpenLoopback();
    ASSERT_TRUE(device);
    const auto wav = SineWav(44100, 44100, {0.5});
    const Handle sample = device->LoadSample(wav.data(), wav.size(), 2, 0);
    const Handle channel = device->SampleGetChannel(sample);
    device->Play(channel, true);
    // Freeing the sample takes its channels with it: their handles no longer play, and a second
    // Free finds nothing.
    EXPECT_TRUE(device->Free(sample));
    EXPECT_FALSE(device->IsPlaying(channel));
    EXPECT_FALSE(device->Play(channel, true));
    EXPECT_EQ(0u, device->SampleGetChannel(sample));
    EXPECT_FALSE(device->Free(sample));
    // Rendering after the free also shows that no playback still feeds the output.
    EXPECT_EQ(0.0, Rms(RenderMs(*device, 20)));
}

TEST(SampleTest, SampleStopStopsEveryPlayback) {
    auto device = OpenLoopback();
    ASSERT_TRUE(device);
    const auto wav = SineWav(44100, 44100, {0.5});
    const Handle sample = device->LoadSample(wav.data(), wav.size(), 3, 0);
    Handle channels[3];
    // Taken by reference to fill the array. Each is played before the next is requested, so three
    // separate playbacks result.
    for (Handle& c : channels) {
        c = device->SampleGetChannel(sample);
        device->Play(c, true);
    }
    // Shows that the playbacks are heard first; otherwise the silence checked at the end would
    // prove nothing.
    EXPECT_GT(Rms(RenderMs(*device, 20)), 0.1);
    EXPECT_TRUE(device->SampleStop(sample));
    for (Handle c : channels) EXPECT_FALSE(device->IsPlaying(c));
    EXPECT_EQ(0.0, Rms(RenderMs(*device, 20)));
}

}  // namespace
}  // namespace tk::audio
