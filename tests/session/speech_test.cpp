/*
 * Follows the single speech voice through its life: created on request, asked for its voices,
 * heard through the installed device and gone with that device. Sound is detected by rendering the
 * loopback device and looking at the samples. Voice, device and CurrentHost are global, so
 * TearDown releases or restores them after each test.
 */
#include "engine/base/settings.h"
#include "engine/session/audio_backend.h"
#include "engine/session/speech.h"

#include "platform_audio/loopback.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

namespace tk {
namespace {

class SessionSpeechTest : public ::testing::Test {
protected:
    void TearDown() override {
        ReleaseSpeech();
        ReleaseAudio();
        CurrentHost = HostProgram::Player;
    }
};

TEST_F(SessionSpeechTest, VoiceListsItsVoices) {
    EXPECT_FALSE(SpeechVoiceExists());
    EXPECT_EQ(0, ListVoices());
    EXPECT_EQ(0, CreateSpeechVoice());
    EXPECT_TRUE(SpeechVoiceExists());
    EXPECT_EQ(0, CreateSpeechVoice()) << "one voice";
    EXPECT_TRUE(VoiceDescription(0).isEmpty()) << "listed first";
    const int32_t count = ListVoices();
    ASSERT_GT(count, 0);
    EXPECT_FALSE(VoiceDescription(0).isEmpty());
    EXPECT_FALSE(VoiceDescription(count - 1).isEmpty());
    EXPECT_TRUE(VoiceDescription(count).isEmpty());
    EXPECT_TRUE(VoiceDescription(-1).isEmpty());
    SelectVoice(count - 1);
    // This index is past the list; the call has only to return.
    SelectVoice(count + 5);
    SetSpeechRate(10);
    SetSpeechVolume(50);
    ReleaseSpeech();
    EXPECT_FALSE(SpeechVoiceExists());
    EXPECT_EQ(0, ListVoices());
    EXPECT_TRUE(VoiceDescription(0).isEmpty());
}

TEST_F(SessionSpeechTest, HeardInThePlayerAndNotInTheEditor) {
    InstallAudioDevice(testing::OpenLoopback());
    ASSERT_EQ(0, CreateSpeechVoice());
    // Synthesis runs on the voice's own thread: render for a while and take
    // the loudest moment.
    const auto peakWhileSpeaking = [] {
        Speak(QStringLiteral("Main Menu"), SpeakAtOnce);
        std::vector<float> block(441 * 2);
        float peak = 0.0f;
        // The editor's run stays at zero and so takes the full 150 rounds: 1.5 s of audio over at
        // least 300 ms of sleeping, time for the synthesis thread to deliver.
        for (int i = 0; i < 150 && peak == 0.0f; ++i) {
            AudioDevice()->Render(block.data(), 441);
            for (float v : block) peak = std::max(peak, std::abs(v));
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // Replaces the phrase with empty text, so the next measurement does not pick up its
        // remainder; the editor's expects exact silence.
        Speak(QString(), SpeakAtOnce);
        return peak;
    };
    CurrentHost = HostProgram::Player;
    EXPECT_GT(peakWhileSpeaking(), 0.05f);
    CurrentHost = HostProgram::Editor;
    EXPECT_EQ(0.0f, peakWhileSpeaking());
}

TEST_F(SessionSpeechTest, TheVoiceGoesWithTheDeviceItSpeaksThrough) {
    ASSERT_TRUE(StartAudio());
    ASSERT_EQ(0, CreateSpeechVoice());
    Speak(QStringLiteral("Quit"), SpeakAtOnce);
    ReleaseAudio();
    EXPECT_FALSE(SpeechVoiceExists());
    // Even the waiting form must return when there is no voice, or the test would hang here.
    Speak(QStringLiteral("Quit"), SpeakAndWait);
}

}  // namespace
}  // namespace tk
