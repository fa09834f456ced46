#include "platform/speech/speech.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

namespace tk::speech {
namespace {

using Clock = std::chrono::steady_clock;

std::unique_ptr<Voice> MakeVoice(audio::Device* output) {
    int error = -1;
    auto voice = Voice::Create(output, &error);
    EXPECT_TRUE(voice) << "no speech engine";
    EXPECT_EQ(0, error);
    return voice;
}

TEST(SpeechTest, ListsVoicesWithTheDefaultFirst) {
    auto voice = MakeVoice(nullptr);
    ASSERT_TRUE(voice);
    const auto& voices = voice->Voices();
    ASSERT_FALSE(voices.empty());
    EXPECT_EQ("en", voices.front().language.substr(0, 2));
    for (const VoiceInfo& v : voices) EXPECT_FALSE(v.description.empty()) << v.identifier;
    EXPECT_TRUE(voice->SelectVoice(voices.size() - 1));
    EXPECT_FALSE(voice->SelectVoice(voices.size()));
}

TEST(SpeechTest, SynthesisGivesFramesWhoseLengthFollowsTheRate) {
    auto voice = MakeVoice(nullptr);
    ASSERT_TRUE(voice);
    EXPECT_GT(voice->SampleRate(), 0);
    EXPECT_TRUE(voice->Synthesize("").empty());
    const auto normal = voice->Synthesize("Main Menu");
    ASSERT_FALSE(normal.empty());
    EXPECT_GT(*std::max_element(normal.begin(), normal.end()), 1000);
    voice->SetRate(-10);
    const auto slow = voice->Synthesize("Main Menu");
    voice->SetRate(10);
    const auto fast = voice->Synthesize("Main Menu");
    EXPECT_GT(slow.size(), normal.size() * 3 / 2);
    EXPECT_LT(fast.size(), normal.size() * 2 / 3);
    // Rates past the ends are the ends (the synthesiser varies a little).
    voice->SetRate(25);
    EXPECT_NEAR(double(fast.size()), double(voice->Synthesize("Main Menu").size()), fast.size() * 0.03);
}

TEST(SpeechTest, DifferentVoicesSpeakDifferently) {
    auto voice = MakeVoice(nullptr);
    ASSERT_TRUE(voice);
    ASSERT_GT(voice->Voices().size(), 1u);
    // What the synthesiser spoke before (other rates, other tests) changes a
    // text's length a little until a voice is loaded: the first length is
    // taken, as the last one is, just after the other voice spoke.
    voice->SelectVoice(1);
    (void)voice->Synthesize("Load Saved Game");
    voice->SelectVoice(0);
    const auto first = voice->Synthesize("Load Saved Game");
    voice->SelectVoice(1);
    const auto second = voice->Synthesize("Load Saved Game");
    EXPECT_GT(std::abs(double(second.size()) - double(first.size())), 500.0);
    voice->SelectVoice(0);
    // The synthesiser varies a little from one call to the next.
    EXPECT_NEAR(double(first.size()), double(voice->Synthesize("Load Saved Game").size()), first.size() * 0.03);
}

TEST(SpeechTest, WaitingSpeechReturnsAfterTheAudioAndAsynchronousAtOnce) {
    // The tests' output is OpenAL Soft's null driver, which plays in real time.
    auto output = audio::Device::Open(audio::DeviceOptions{});
    ASSERT_TRUE(output);
    auto voice = MakeVoice(output.get());
    ASSERT_TRUE(voice);
    const double seconds = double(voice->Synthesize("Main Menu").size()) / voice->SampleRate();

    const auto start = Clock::now();
    voice->Speak("Main Menu", SpeakPurge);
    const double waited = std::chrono::duration<double>(Clock::now() - start).count();
    EXPECT_GE(waited, seconds * 0.9) << "returned before the text could be heard";
    EXPECT_FALSE(voice->IsSpeaking());

    voice->Speak("Main Menu", SpeakPurge | SpeakAsync);
    EXPECT_TRUE(voice->IsSpeaking());
    // An empty text cuts it off.
    voice->Speak("", SpeakPurge | SpeakAsync);
    EXPECT_FALSE(voice->IsSpeaking());

    // A new text cuts off the one being spoken, and then is heard whole.
    voice->Speak("There's no way I can get out!", SpeakPurge | SpeakAsync);
    const auto again = Clock::now();
    voice->Speak("Quit", SpeakPurge);
    const double quit = double(voice->Synthesize("Quit").size()) / voice->SampleRate();
    EXPECT_GE(std::chrono::duration<double>(Clock::now() - again).count(), quit * 0.9);
    EXPECT_FALSE(voice->IsSpeaking());
}

TEST(SpeechTest, QueuedTextsAreSpokenInTurn) {
    auto voice = MakeVoice(nullptr);
    ASSERT_TRUE(voice);
    voice->Speak("Video Options", SpeakAsync);
    voice->Speak("Sound Options", SpeakAsync);
    EXPECT_TRUE(voice->IsSpeaking());
    // Without output, waiting ends once the text has been synthesised.
    voice->Speak("Voice Options", 0);
    EXPECT_FALSE(voice->IsSpeaking());
}

TEST(SpeechTest, VolumeScalesTheSpokenAudio) {
    audio::DeviceOptions options;
    options.loopback = true;
    auto output = audio::Device::Open(options);
    ASSERT_TRUE(output);
    auto voice = MakeVoice(output.get());
    ASSERT_TRUE(voice);
    const auto peakOf = [&](int volume) {
        voice->SetVolume(volume);
        voice->Speak("Detail Options", SpeakPurge | SpeakAsync);
        std::vector<float> block(441 * 2);
        float peak = 0.0f;
        const auto deadline = Clock::now() + std::chrono::seconds(10);
        while (voice->IsSpeaking() && Clock::now() < deadline) {
            output->Render(block.data(), 441);
            for (float v : block) peak = std::max(peak, std::abs(v));
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_FALSE(voice->IsSpeaking());
        return peak;
    };
    const float full = peakOf(100);
    ASSERT_GT(full, 0.05f);
    EXPECT_NEAR(0.25, peakOf(25) / full, 0.03);
    EXPECT_EQ(0.0f, peakOf(0));
}

}  // namespace
}  // namespace tk::speech
