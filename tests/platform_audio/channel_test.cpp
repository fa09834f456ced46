/*
 * Checks playing channels by rendering a device and measuring what comes out: RMS level, sign
 * changes or byte position. The fixture opens a loopback device and makes a two-second sine; a
 * test loads it as a sample, takes a channel from the sample, sets attributes and renders.
 * Loopback audio advances only as a test renders it, so fades, slides and ends fall at predictable
 * frames. The last two tests open an ordinary output instead, where the sound runs in real time
 * and Pump delivers the end notices.
 */
#include "platform/audio/audio.h"
#include "platform_audio/loopback.h"
#include "platform_audio/sound_fixtures.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace tk::audio {
namespace {

using testing::OpenLoopback;
using testing::RenderMs;
using testing::Rms;
using testing::SineWav;

// GoogleTest builds a new fixture for each test, so no test sees the device or handles of another.
class ChannelTest : public ::testing::Test {
protected:
    void SetUp() override {
        device = OpenLoopback();
        ASSERT_TRUE(device);
        wav = SineWav(88200, 44100, {0.5});  // two seconds
    }

    Handle Sample(uint32_t flags = 0) { return device->LoadSample(wav.data(), wav.size(), 4, flags); }
    Handle Playing(Handle sample) {
        const Handle channel = device->SampleGetChannel(sample);
        device->Play(channel, true);
        return channel;
    }
    // After a change of level the mixer moves to it over a few milliseconds.
    double Loudness(int milliseconds = 50) {
        // These 10 ms are thrown away so that the ramp stays out of the measurement; the checks
        // for a level of exactly 0.0 depend on it.
        RenderMs(*device, 10);
        return Rms(RenderMs(*device, milliseconds));
    }

    std::unique_ptr<Device> device;
    std::vector<uint8_t> wav;
};

TEST_F(ChannelTest, VolumeScalesWhatIsHeard) {
    const Handle channel = Playing(Sample());
    const double full = Loudness();
    // Guards the division below: with a silent reference the ratio would mean nothing.
    ASSERT_GT(full, 0.1);
    device->SetAttribute(channel, Attribute::Volume, 0.25f);
    EXPECT_EQ(0.25f, device->GetAttribute(channel, Attribute::Volume));
    EXPECT_NEAR(0.25, Loudness() / full, 0.01);
    device->SetAttribute(channel, Attribute::Volume, 0.0f);
    EXPECT_EQ(0.0, Loudness());
}

TEST_F(ChannelTest, FrequencyChangesThePace) {
    const Handle sample = Sample();
    const Handle channel = Playing(sample);
    EXPECT_EQ(44100.0f, device->GetAttribute(channel, Attribute::Frequency));
    device->SetAttribute(channel, Attribute::Frequency, 66150.0f);
    EXPECT_EQ(66150.0f, device->GetAttribute(channel, Attribute::Frequency));
    RenderMs(*device, 100);
    // Position counts bytes of the source: 100 ms at 66150 Hz uses 6615 frames of two bytes, so
    // 13230. The margin of 64 bytes is 32 frames.
    EXPECT_NEAR(4410 * 1.5 * 2, double(device->Position(channel)), 64.0);
    // 0 stands for the sound's own frequency.
    device->SetAttribute(channel, Attribute::Frequency, 0.0f);
    EXPECT_EQ(44100.0f, device->GetAttribute(channel, Attribute::Frequency));
}

TEST_F(ChannelTest, FadeInRisesAndFadeOutEndsSilentAndStopped) {
    const Handle channel = device->SampleGetChannel(Sample());
    // The slide starts from the volume the channel has, so it is set to 0 first, and both calls
    // come before Play so that no frame is heard at full level.
    device->SetAttribute(channel, Attribute::Volume, 0.0f);
    device->SlideAttribute(channel, Attribute::Volume, 1.0f, 200);
    device->Play(channel, true);
    EXPECT_TRUE(device->IsSliding(channel, Attribute::Volume));
    const auto rising = RenderMs(*device, 250);
    // Three windows of 2205 frames (50 ms), starting at 0, 75 and 200 ms. The slide lasts 200 ms,
    // so the last window lies wholly after it and ends with the final rendered frame.
    const double first = Rms(rising, 0, 0, 2205), middle = Rms(rising, 0, 3307, 2205),
                 last = Rms(rising, 0, 8820, 2205);
    EXPECT_LT(first, middle);
    EXPECT_LT(middle, last);
    EXPECT_FALSE(device->IsSliding(channel, Attribute::Volume));
    EXPECT_EQ(1.0f, device->GetAttribute(channel, Attribute::Volume));

    // A slide to -1 fades out and stops.
    device->SlideAttribute(channel, Attribute::Volume, -1.0f, 100);
    const auto falling = RenderMs(*device, 60);
    // After 60 of 100 ms a straight fade from 1 to 0 stands near 0.4. Had the slide really headed
    // for -1, the value would be about -0.2, so the bounds also show that it aims at silence.
    const float halfway = device->GetAttribute(channel, Attribute::Volume);
    EXPECT_GT(halfway, 0.2f);
    EXPECT_LT(halfway, 0.6f);
    EXPECT_TRUE(device->IsPlaying(channel));
    const auto end = RenderMs(*device, 100);
    EXPECT_FALSE(device->IsPlaying(channel));
    // The fade has 40 ms left when this render begins, so it ends near frame 1764. The window
    // starts at frame 2205, where the output must be exactly zero.
    EXPECT_EQ(0.0, Rms(end, 0, 2205, 2205));
    EXPECT_LT(Rms(falling, 0, 2000, 600), Rms(falling, 0, 0, 600));
}

TEST_F(ChannelTest, SettingAnAttributeEndsItsSlide) {
    const Handle channel = Playing(Sample());
    // This slide would stop the channel at its end. Setting the volume must cancel that stop as
    // well as the fade, while the frequency slide runs on untouched.
    device->SlideAttribute(channel, Attribute::Volume, -1.0f, 100);
    device->SlideAttribute(channel, Attribute::Frequency, 88200.0f, 100);
    device->SetAttribute(channel, Attribute::Volume, 0.5f);
    EXPECT_FALSE(device->IsSliding(channel, Attribute::Volume));
    EXPECT_TRUE(device->IsSliding(channel, Attribute::Frequency));
    // Longer than both slides, so a stop left pending would have happened by now.
    RenderMs(*device, 150);
    EXPECT_TRUE(device->IsPlaying(channel));
    EXPECT_EQ(0.5f, device->GetAttribute(channel, Attribute::Volume));
    EXPECT_EQ(88200.0f, device->GetAttribute(channel, Attribute::Frequency));
}

TEST_F(ChannelTest, GlobalVolumesActByGroup) {
    const Handle sample = Playing(Sample());
    const auto mod = testing::TrackerModule();
    const Handle music = device->LoadMusic(mod.data(), mod.size(), FlagLoop, 44100);
    const Handle stream = device->CreateStream(wav.data(), wav.size(), 0);
    // One playing handle for each volume group: a sample's channel, a tracker module and a stream.
    const struct {
        Handle playing;
        VolumeGroup group;
    } cases[] = {{sample, VolumeGroup::Samples}, {music, VolumeGroup::Music}, {stream, VolumeGroup::Streams}};
    for (const auto& c : cases) {
        // Only the case under test may sound, or the measured level would mix several groups.
        for (const auto& other : cases) device->Stop(other.playing);
        device->Play(c.playing, true);
        const double full = Loudness();
        ASSERT_GT(full, 0.01);
        // Silencing the other groups must leave this one at its level; the margin is relative
        // because the three sources differ in loudness.
        for (const auto& other : cases)
            if (other.group != c.group) device->SetGlobalVolume(other.group, 0.0f);
        EXPECT_NEAR(full, Loudness(), full * 0.2) << int(c.group);
        device->SetGlobalVolume(c.group, 0.5f);
        EXPECT_NEAR(full * 0.5, Loudness(), full * 0.1) << int(c.group);
        device->SetGlobalVolume(c.group, 0.0f);
        EXPECT_EQ(0.0, Loudness()) << int(c.group);
        // Back to full volume, since the next case measures its reference level with the global
        // volumes as they stand.
        for (const auto& other : cases) device->SetGlobalVolume(other.group, 1.0f);
    }
}

TEST_F(ChannelTest, PositionedSoundFadesWithDistanceAndIsMutedBeyondItsMaximum) {
    device->Set3DFactors(1.0f, 1.0f, 1.0f);
    device->SetListener({0.0f, 0.0f, 0.0f}, {}, {0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f});
    const Handle muted = Sample(Flag3D | FlagMuteAtMax);
    const Handle clamped = Sample(Flag3D);
    // Plays a new channel at the given distance and answers its level. The checks inside are
    // EXPECT because ASSERT needs a function that returns void. Stopping the channel frees it for
    // the next call, as a sample has only four.
    const auto loudnessAt = [&](Handle sample, float distance) {
        const Handle channel = device->SampleGetChannel(sample);
        EXPECT_TRUE(device->Set3DAttributes(channel, Mode3D::Normal, 32.0f, 1024.0f, 360, 360, 1.0f));
        // The listener is at the origin, so the x coordinate alone is the distance.
        const Vector3 at{distance, 0.0f, 0.0f};
        EXPECT_TRUE(device->Set3DPosition(channel, &at, nullptr, nullptr));
        device->Play(channel, true);
        RenderMs(*device, 10);
        const double loudness = Loudness();
        device->Stop(channel);
        return loudness;
    };
    const double near = loudnessAt(muted, 32.0f), middle = loudnessAt(muted, 128.0f), far = loudnessAt(muted, 512.0f);
    ASSERT_GT(near, 0.05);
    // Each doubling of distance past the minimum halves the level (roll-off 1).
    EXPECT_NEAR(0.25, middle / near, 0.02);
    // From 32 to 512 is four doublings: 32 / 512 = 0.0625.
    EXPECT_NEAR(0.0625, far / near, 0.01);
    // 1100 lies beyond the maximum of 1024, where the mute flag demands exact silence and not
    // merely a low level.
    EXPECT_EQ(0.0, loudnessAt(muted, 1100.0f));
    // Without the mute flag the level stays at the maximum distance's.
    EXPECT_NEAR(near / 32.0, loudnessAt(clamped, 1100.0f), near * 0.01);
    // A weaker roll-off fades more slowly.
    device->Set3DFactors(1.0f, 0.5f, 1.0f);
    // The roll-off acts as an exponent: (32 / 128) to the power 0.5 is 0.5. The level at the
    // minimum distance does not depend on it, so the earlier reference still serves.
    EXPECT_NEAR(0.5, loudnessAt(muted, 128.0f) / near, 0.03);
}

TEST_F(ChannelTest, MovingTheListenerPastTheMaximumMutes) {
    const Handle channel = device->SampleGetChannel(Sample(Flag3D | FlagMuteAtMax));
    device->Set3DAttributes(channel, Mode3D::Normal, 32.0f, 1024.0f, 360, 360, 1.0f);
    const Vector3 at{100.0f, 50.0f, 0.0f};
    device->Set3DPosition(channel, &at, nullptr, nullptr);
    device->Play(channel, true);
    EXPECT_GT(Loudness(), 0.01);
    // The listener is now 1950 units away, past the maximum of 1024. The channel itself is not
    // touched, so the mute must follow from the listener's move alone.
    device->SetListener({100.0f, 2000.0f, 0.0f}, {}, {0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f});
    RenderMs(*device, 10);
    EXPECT_EQ(0.0, Loudness());
    // Ten units away, inside the minimum distance: the channel was muted, not stopped, and is
    // heard again.
    device->SetListener({100.0f, 60.0f, 0.0f}, {}, {0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f});
    RenderMs(*device, 10);
    EXPECT_GT(Loudness(), 0.01);
}

TEST_F(ChannelTest, ThreeDOffPlaysAsPlainSound) {
    const Handle plain = Playing(Sample());
    const double reference = Loudness();
    device->Stop(plain);
    const Handle channel = device->SampleGetChannel(Sample(Flag3D | FlagMuteAtMax));
    ASSERT_TRUE(device->Set3DAttributes(channel, Mode3D::Off, 32.0f, 1048.0f, 0, 0, 1.0f));
    // Far past the maximum distance of a sample with the mute flag, so a position that still
    // counted would give silence.
    const Vector3 far{5000.0f, 0.0f, 0.0f};
    device->Set3DPosition(channel, &far, nullptr, nullptr);
    device->Play(channel, true);
    const auto out = RenderMs(*device, 50);
    EXPECT_NEAR(reference, Rms(out), reference * 0.01);
    // Equal levels left and right show that the position does not pan the sound either.
    EXPECT_NEAR(Rms(out, 0, 0, 2205), Rms(out, 1, 0, 2205), 1e-4) << "centred";
    // A channel of a sample without the 3-D flag has no 3-D attributes.
    const Handle flat = device->SampleGetChannel(Sample());
    EXPECT_FALSE(device->Set3DAttributes(flat, Mode3D::Normal, 1.0f, 10.0f, 360, 360, 1.0f));
    EXPECT_FALSE(device->Set3DPosition(flat, &far, nullptr, nullptr));
}

TEST_F(ChannelTest, PositionedSoundIsHeardOnItsSide) {
    device->SetListener({0.0f, 0.0f, 0.0f}, {}, {0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f});
    const Handle channel = device->SampleGetChannel(Sample(Flag3D));
    device->Set3DAttributes(channel, Mode3D::Normal, 32.0f, 1024.0f, 360, 360, 1.0f);
    // Facing +z with +y up, the positive x axis is on the listener's right, which is side 1 of the
    // rendered frames.
    const Vector3 right{100.0f, 0.0f, 0.0f};
    device->Set3DPosition(channel, &right, nullptr, nullptr);
    device->Play(channel, true);
    RenderMs(*device, 10);
    const auto out = RenderMs(*device, 50);
    EXPECT_GT(Rms(out, 1, 0, 2205), 2 * Rms(out, 0, 0, 2205));
}

TEST_F(ChannelTest, ApproachingSoundIsHigherByTheDopplerFactor) {
    device->SetListener({0.0f, 0.0f, 0.0f}, {}, {0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f});
    // Sign changes of the right side (where the sound is) over 100 ms: twice
    // the pitch heard.
    const auto crossings = [&](const Vector3& velocity) {
        const Handle channel = device->SampleGetChannel(Sample(Flag3D));
        device->Set3DAttributes(channel, Mode3D::Normal, 32.0f, 1024.0f, 360, 360, 1.0f);
        const Vector3 at{100.0f, 0.0f, 0.0f};
        device->Set3DPosition(channel, &at, nullptr, &velocity);
        device->Play(channel, true);
        // Lets the start of the sound pass before the crossings are counted.
        RenderMs(*device, 20);
        const auto out = RenderMs(*device, 100);
        device->Stop(channel);
        int count = 0;
        // Frames are interleaved, so odd indices are the right side: out[3] is compared with
        // out[1], then out[5] with out[3].
        for (size_t i = 3; i < out.size(); i += 2) count += (out[i] >= 0.0f) != (out[i - 2] >= 0.0f);
        return count;
    };
    // A sine changes sign twice a period: 440 Hz over 100 ms gives 88. The source stands at x =
    // 100, so a negative x velocity moves it towards the listener.
    const Vector3 still{}, approaching{-100.0f, 0.0f, 0.0f};
    EXPECT_NEAR(88, crossings(still), 3);
    // 440 Hz * 343.3 / (343.3 - 100), sound going 343.3 units a second.
    EXPECT_NEAR(124, crossings(approaching), 4);
    // The third factor scales the Doppler effect; at 0 a moving source keeps its own pitch.
    device->Set3DFactors(1.0f, -1.0f, 0.0f);
    EXPECT_NEAR(88, crossings(approaching), 3) << "no Doppler";
    // Two units to the metre: sound covers twice the units, the shift is smaller.
    device->Set3DFactors(0.5f, -1.0f, 1.0f);
    // Sound now covers 2 * 343.3 = 686.6 units a second, which gives about 103 crossings instead
    // of 124.
    EXPECT_NEAR(88.0 * 686.6 / 586.6, crossings(approaching), 4);
}

TEST_F(ChannelTest, RemovedNoticeIsNotDelivered) {
    const auto shortWav = SineWav(441, 44100, {0.5});
    const Handle sample = device->LoadSample(shortWav.data(), shortWav.size(), 2, 0);
    int kept = 0, removed = 0;
    const Handle a = device->SampleGetChannel(sample);
    // Must play before the next request: a channel not yet playing counts as free and would be
    // given out again, leaving this handle dead.
    device->Play(a, true);
    const Handle b = device->SampleGetChannel(sample);
    device->Play(b, true);
    device->SetEndNotice(a, [&](Handle) { ++kept; });
    const uint32_t notice = device->SetEndNotice(b, [&](Handle) { ++removed; });
    // A second notice on the same channel. Removing it by its number must leave the first one in
    // place.
    const uint32_t early = device->SetEndNotice(a, [&](Handle) { ++removed; });
    EXPECT_TRUE(device->RemoveNotice(a, early));
    // The sound lasts 10 ms, so both channels end in this render and their notices wait for Pump.
    RenderMs(*device, 50);
    // Raised already, taken back before it was delivered.
    EXPECT_TRUE(device->RemoveNotice(b, notice));
    EXPECT_FALSE(device->RemoveNotice(b, notice));
    device->Pump();
    EXPECT_EQ(1, kept);
    EXPECT_EQ(0, removed);
    // Handle 0 names no channel, and the answer 0 means no notice was set.
    EXPECT_EQ(0u, device->SetEndNotice(0, [](Handle) {}));
}

TEST_F(ChannelTest, PauseHoldsEveryChannel) {
    const Handle channel = Playing(Sample());
    RenderMs(*device, 50);
    const int64_t position = device->Position(channel);
    device->Pause();
    EXPECT_EQ(0.0, Loudness());
    // Rendering goes on during the pause, yet the position must not move, so the sound resumes
    // where it was held.
    EXPECT_EQ(position, device->Position(channel));
    device->Start();
    EXPECT_GT(Loudness(), 0.1);
    EXPECT_GT(device->Position(channel), position);
}

TEST(RealDeviceTest, EndNoticeFromTheAudioThreadIsDeliveredByPump) {
    // The output of the tests is OpenAL Soft's null driver, in real time.
    auto device = Device::Open(DeviceOptions{});
    ASSERT_TRUE(device) << "no output device (is ALSOFT_DRIVERS=null set?)";
    const auto wav = SineWav(2205, 44100, {0.5});  // 50 ms
    const Handle stream = device->CreateStream(wav.data(), wav.size(), 0);
    const auto mainThread = std::this_thread::get_id();
    int notices = 0;
    device->SetEndNotice(stream, [&](Handle) {
        // Runs inside Pump, so it must see the thread that called Pump, whichever thread noticed
        // the end.
        EXPECT_EQ(mainThread, std::this_thread::get_id());
        ++notices;
    });
    device->Play(stream, true);
    // A limit, so that a stream that never ends fails the test instead of hanging it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (device->IsPlaying(stream) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(device->IsPlaying(stream));
    // The stream has ended, but nothing may be delivered before Pump, however long that takes.
    EXPECT_EQ(0, notices);
    device->Pump();
    EXPECT_EQ(1, notices);
    EXPECT_EQ(device->Length(stream), device->Position(stream));
}

TEST(RealDeviceTest, AMissingDeviceDoesNotOpen) {
    DeviceOptions options;
    options.deviceName = "no such output device";
    // A named device that is missing gives null, not some other output in its place.
    EXPECT_EQ(nullptr, Device::Open(options));
}

}  // namespace
}  // namespace tk::audio
