// The editor's audio start: three attempts, SoundEnabled only for a real
// output, the global volumes handed to the device, the sound font and the
// 3-D factors; and the release.

#include "editor/project/editor_audio.h"

#include "engine/session/audio_backend.h"
#include "engine/session/globals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace tk {
namespace {

// Exercises the editor's audio start and release through a fake opener, so the tests choose which
// attempt succeeds while real devices run only in loopback. OpenEditorAudio calls the opener with
// the options of one attempt after another until it gets a device, and the fixture records those
// options in a list that the tests count. The device, the volumes and SoundEnabled are globals, so
// a test that opens twice must release the device and clear the list in between. The last tests
// render a sample to measure how the volumes reach the device.
class EditorAudioTest : public ::testing::Test {
protected:
    // Runs even after a fatal assertion has ended a test early, so a device left open there does
    // not reach the next test.
    void TearDown() override {
        EditorAudioGlobals::Reset();
        SessionGlobals::Reset();
    }

    // Fails the attempts before `opensAt` (and every one when it is -1); the
    // one at `opensAt` gets a loopback device of the options' 3-D wish.
    AudioOpener Opener(int opensAt) {
        return [this, opensAt](const audio::DeviceOptions& options) -> std::unique_ptr<audio::Device> {
            asked.push_back(options);
            // The call is already recorded, so size minus one is its zero-based index. With
            // opensAt 1 the first call gives 0 and fails, the second gives 1 and opens; -1 never
            // matches. The count is right only if the list was empty before the start.
            if (int(asked.size()) - 1 != opensAt) return nullptr;
            audio::DeviceOptions loopback = options;
            // Set on a copy, so the recorded options still show what was really asked for.
            loopback.loopback = true;
            return audio::Device::Open(loopback);
        };
    }

    std::vector<audio::DeviceOptions> asked;
};

TEST_F(EditorAudioTest, TheAttemptsAskForTheDefaultOutputWithAndWithout3DThenNone) {
    struct Case {
        AudioAttempt attempt;
        bool want3D;
        bool loopback;
    };
    const Case cases[] = {{AudioAttempt::With3D, true, false},
                          {AudioAttempt::Without3D, false, false},
                          {AudioAttempt::NoOutput, false, true}};
    for (const Case& c : cases) {
        const audio::DeviceOptions options = AudioAttemptOptions(c.attempt);
        EXPECT_EQ(options.want3D, c.want3D) << int(c.attempt);
        EXPECT_EQ(options.loopback, c.loopback) << int(c.attempt);
        EXPECT_EQ(options.frequency, 44100);
        EXPECT_EQ(options.deviceName, std::string()) << "the system's default";
    }
}

TEST_F(EditorAudioTest, SoundIsEnabledOnlyByTheFirstTwoAttempts) {
    struct Case {
        int opensAt;
        size_t attempts;
        bool enabled;
        bool device;
    };
    // With opensAt 2 the third attempt yields a device, yet sound stays disabled: having a device
    // and having audible output are separate results.
    const Case cases[] = {{0, 1, true, true}, {1, 2, true, true}, {2, 3, false, true}, {-1, 3, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opensAt);
        SessionGlobals::Reset();
        ASSERT_TRUE(SoundEnabled) << "starts set, so clearing it shows";
        asked.clear();
        EXPECT_EQ(OpenEditorAudio(Opener(c.opensAt)), c.enabled);
        EXPECT_EQ(SoundEnabled, c.enabled);
        EXPECT_EQ(asked.size(), c.attempts);
        EXPECT_EQ(AudioDevice() != nullptr, c.device);
        ReleaseEditorAudio();
        EXPECT_EQ(AudioDevice(), nullptr);
    }
}

TEST_F(EditorAudioTest, The3DFlagFollowsTheAttemptThatOpened) {
    ASSERT_TRUE(OpenEditorAudio(Opener(0)));
    EXPECT_TRUE(EditorAudio3D());
    ReleaseEditorAudio();
    // Without this the first new attempt would have index 1, match Opener(1) and open with 3-D on.
    asked.clear();
    ASSERT_TRUE(OpenEditorAudio(Opener(1)));
    EXPECT_FALSE(EditorAudio3D());
    ApplyEditorAudio3D();  // nothing to apply without 3-D sound
    EXPECT_FALSE(EditorAudio3D());
}

TEST_F(EditorAudioTest, AnOpenDeviceIsKeptAndNothingIsTried) {
    ASSERT_TRUE(OpenEditorAudio(Opener(0)));
    audio::Device* open = AudioDevice();
    asked.clear();
    // The result is false although a device is open, so it does not tell whether sound is
    // available.
    EXPECT_FALSE(OpenEditorAudio(Opener(0)));
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(AudioDevice(), open);
}

TEST_F(EditorAudioTest, TheSoundFontIsTheSetting) {
    EXPECT_FALSE(SetEditorSoundFont()) << "no device";
    ASSERT_TRUE(OpenEditorAudio(Opener(0)));
    EXPECT_TRUE(SetEditorSoundFont()) << SoundFontFile.toStdString();
    SoundFontFile = QStringLiteral("/nowhere/none.sf2");
    EXPECT_FALSE(SetEditorSoundFont());
    SoundFontFile.clear();
    EXPECT_FALSE(SetEditorSoundFont());
}

TEST_F(EditorAudioTest, FullVolumesAreFullScale) {
    EditorAudioVolumes = {0.25f, 0.5f, 0.75f};
    SetFullVolumes();
    EXPECT_EQ(EditorAudioVolumes, (EditorVolumes{1.0f, 1.0f, 1.0f}));
}

// The loudness of a plain sample played on the device opened with the
// volumes given.
double SampleLoudness(const EditorVolumes& volumes) {
    EditorAudioVolumes = volumes;
    std::vector<audio::DeviceOptions> none;
    // Refuses both attempts at a real output and opens only the third, which asks for loopback
    // itself; hence the expected false.
    EXPECT_FALSE(OpenEditorAudio([](const audio::DeviceOptions& options) {
        audio::DeviceOptions loopback = options;
        loopback.loopback = true;
        return options.loopback ? audio::Device::Open(loopback) : nullptr;
    }));
    audio::Device* device = AudioDevice();
    // A negative loudness cannot pass for silence, which measures 0.
    if (device == nullptr) return -1;
    audio::Pcm pcm;
    pcm.frequency = 44100;
    pcm.channels = pcm.sourceChannels = 1;
    // A tenth of a second, 4410 samples, of a sine near 440 Hz: 0.0627 * 44100 / (2 * pi).
    for (int i = 0; i < 44100 / 10; ++i) pcm.samples.push_back(int16_t(8000 * std::sin(i * 0.0627)));
    const audio::Handle sample = device->CreateSample(pcm, 1, 0);
    const audio::Handle channel = device->SampleGetChannel(sample);
    device->Play(channel, true);
    // A fiftieth of a second in stereo: at 44100 Hz, 882 frames or 1764 floats, well within the
    // sample's length. Render takes frames, hence the halved size.
    std::vector<float> out(size_t(device->Frequency()) / 50 * 2);
    EXPECT_TRUE(device->Render(out.data(), out.size() / 2));
    double sum = 0;
    for (float v : out) sum += double(v) * v;
    ReleaseEditorAudio();
    return std::sqrt(sum / double(out.size()));
}

TEST_F(EditorAudioTest, TheDeviceReceivesTheVolumesOfEachGroup) {
    const double full = SampleLoudness({1.0f, 0.0f, 0.0f});
    // Rules out a silent baseline, with which the half-volume comparison would pass as 0 against
    // 0.
    ASSERT_GT(full, 0.01);
    EXPECT_NEAR(SampleLoudness({0.5f, 0.0f, 0.0f}), full * 0.5, full * 0.1);
    // The sample follows the first volume alone, so the other two at full scale must add nothing.
    EXPECT_EQ(SampleLoudness({0.0f, 1.0f, 1.0f}), 0.0);
}

TEST_F(EditorAudioTest, ResetReleasesTheDeviceAndPutsTheVolumesBack) {
    // Values other than 1, so that the reset shows.
    EditorAudioVolumes = {0.25f, 0.5f, 0.75f};
    ASSERT_TRUE(OpenEditorAudio(Opener(0)));
    EditorAudioGlobals::Reset();
    EXPECT_EQ(AudioDevice(), nullptr);
    EXPECT_EQ(EditorAudioVolumes, (EditorVolumes{1.0f, 1.0f, 1.0f}));
}

}  // namespace
}  // namespace tk
