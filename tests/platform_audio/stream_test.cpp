/*
 * Plays known sounds on a loopback device and checks the rendered audio, the positions and the end
 * state against numbers worked out by hand. Sound files built in memory go in as bytes, and
 * interleaved stereo floats come back from RenderMs and RenderFrames, whose output runs at 44100
 * frames a second. Lengths and positions count bytes of 16-bit samples, so a mono frame is 2 bytes
 * and a stereo frame 4. Streams playing on one device sound together, so a test stops or frees a
 * stream, or lets it end, before it measures another.
 */
#include "platform/audio/audio.h"
#include "platform_audio/encoded_fixtures.h"
#include "platform_audio/loopback.h"
#include "platform_audio/sound_fixtures.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tk::audio {
namespace {

using testing::OpenLoopback;
using testing::RenderFrames;
using testing::RenderMs;
using testing::Rms;
using testing::SineWav;

// Frames that differ from each other, so that a wrong place shows.
std::vector<int16_t> Noise(int frames, int channels) {
    std::vector<int16_t> out;
    // The fixed seed gives the same sequence on each call, so a file built from it can be compared
    // across streams and runs.
    uint32_t x = 12345;
    for (int i = 0; i < frames * channels; ++i) {
        x = x * 1103515245u + 12345u;
        // Fourteen of the upper bits, 0 to 16383, are shifted down to -8192 to 8191: about a
        // quarter of full scale, which leaves headroom against clipping.
        out.push_back(int16_t((x >> 16) & 0x3FFF) - 0x2000);
    }
    return out;
}

// The largest gap between samples at the same index, over the length both vectors share. The tail
// of a longer one is not compared, and an empty vector gives 0, as do two silent ones; callers
// that need real sound check the level separately.
double MaxDifference(const std::vector<float>& a, const std::vector<float>& b) {
    double most = 0.0;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) most = std::max(most, double(std::abs(a[i] - b[i])));
    return most;
}

// The frequency attribute changes how fast source frames are used up, not how many are rendered.
// At 88200, 4410 output frames consume 4410 * 88200 / 44100 = 8820 source frames; at 22050 they
// consume 2205.
TEST(StreamTest, PositionFollowsWhatWasRendered) {
    auto device = OpenLoopback();
    ASSERT_TRUE(device);
    const struct {
        int channels;
        float frequency;  // attribute; the file is at 44100
        int64_t expectedFrames;
    } cases[] = {{1, 44100.0f, 4410}, {2, 44100.0f, 4410}, {1, 88200.0f, 8820}, {2, 22050.0f, 2205}};
    for (const auto& c : cases) {
        const auto wav = testing::Wav(Noise(44100, c.channels), c.channels, 44100);
        const Handle stream = device->CreateStream(wav.data(), wav.size(), 0);
        ASSERT_NE(0u, stream);
        EXPECT_EQ(int64_t(44100) * c.channels * 2, device->Length(stream));
        device->SetAttribute(stream, Attribute::Frequency, c.frequency);
        device->Play(stream, true);
        RenderFrames(*device, 4410);
        // The tolerance is two source frames: 4 bytes for mono, 8 for stereo.
        EXPECT_NEAR(double(c.expectedFrames * c.channels * 2), double(device->Position(stream)), 4.0 * c.channels)
            << c.channels << " " << c.frequency;
        // Seconds are measured at the file's own 44100, not at the attribute: 8820 frames count as
        // 0.2 s although rendering them took 0.1 s.
        EXPECT_NEAR(double(c.expectedFrames) / 44100.0, device->BytesToSeconds(stream, device->Position(stream)),
                    0.001);
        device->Free(stream);
    }
}

// One uninterrupted rendering serves as the reference, and pieces played after a move or a stop
// must match its slices. The file is noise, so a start that is wrong by even one frame gives a
// large difference.
TEST(StreamTest, SetPositionAndStopPlayOnFromThatPlace) {
    auto device = OpenLoopback();
    ASSERT_TRUE(device);
    const auto wav = testing::Wav(Noise(44100, 2), 2, 44100);
    // The reference: played from the start.
    const Handle reference = device->CreateStream(wav.data(), wav.size(), 0);
    device->Play(reference, true);
    // 13230 frames reach exactly to the end of the furthest slice compared below, 8820 + 4410.
    const auto whole = RenderFrames(*device, 13230);
    // Stopped so that it does not sound in the later renderings.
    device->Stop(reference);
    const auto segment = [&](size_t first, size_t count) {
        return std::vector<float>(whole.begin() + int64_t(first) * 2, whole.begin() + int64_t(first + count) * 2);
    };
    // Two silent renderings would differ by 0 and pass the comparisons, so the reference has to be
    // audible first.
    ASSERT_GT(Rms(whole), 0.01);

    // Moved to frame 8820 (while stopped), then played without a restart.
    const Handle moved = device->CreateStream(wav.data(), wav.size(), 0);
    ASSERT_TRUE(device->SetPosition(moved, 8820 * 4));
    EXPECT_EQ(8820 * 4, device->Position(moved));
    // The second argument asks for a restart; with false the stream begins at the position just
    // set, and with true it would go back to frame 0.
    device->Play(moved, false);
    EXPECT_LT(MaxDifference(segment(8820, 4410), RenderFrames(*device, 4410)), 1e-4);
    device->Free(moved);

    // Stopped after 4410 frames: the position stays, and playing on continues.
    const Handle stopped = device->CreateStream(wav.data(), wav.size(), 0);
    device->Play(stopped, true);
    RenderFrames(*device, 4410);
    device->Stop(stopped);
    EXPECT_EQ(4410 * 4, device->Position(stopped));
    // Rendering goes on while the stream is stopped. It must give exact silence and use up no
    // frames, since the next comparison starts at frame 4410.
    EXPECT_EQ(0.0, Rms(RenderFrames(*device, 441)));
    device->Play(stopped, false);
    EXPECT_LT(MaxDifference(segment(4410, 4410), RenderFrames(*device, 4410)), 1e-4);

    // Moved while playing.
    ASSERT_TRUE(device->SetPosition(stopped, 2205 * 4));
    EXPECT_LT(MaxDifference(segment(2205, 2205), RenderFrames(*device, 2205)), 1e-4);
    // The file has 44100 frames, so 44101 lies one past the largest position. A refused move
    // returns false.
    EXPECT_FALSE(device->SetPosition(stopped, 44101 * 4)) << "beyond the end";
    EXPECT_FALSE(device->SetPosition(stopped, -4));
}

TEST(StreamTest, EndsAtItsLengthAndPlaysAgainFromTheStart) {
    auto device = OpenLoopback();
    ASSERT_TRUE(device);
    // 4410 frames last 100 ms, so the 250 ms rendered below run well past the end.
    const auto wav = SineWav(4410, 44100, {0.5});
    const Handle stream = device->CreateStream(wav.data(), wav.size(), 0);
    int notices = 0;
    device->SetEndNotice(stream, [&](Handle) { ++notices; });
    device->Play(stream, true);
    const auto out = RenderMs(*device, 250);
    EXPECT_GT(Rms(out, 0, 0, 4000), 0.1);
    // Frames 6000 to 9999 lie wholly after the last frame, 4409, and must be exactly silent.
    EXPECT_EQ(0.0, Rms(out, 0, 6000, 4000));
    EXPECT_FALSE(device->IsPlaying(stream));
    // A finished stream reports its full length and is not rewound until it is played again.
    EXPECT_EQ(device->Length(stream), device->Position(stream));
    // The notice is counted only after Pump has run.
    device->Pump();
    EXPECT_EQ(1, notices);
    // Playing a stream that has ended starts it over.
    device->Play(stream, false);
    EXPECT_TRUE(device->IsPlaying(stream));
    EXPECT_GT(Rms(RenderMs(*device, 50)), 0.1);
    // 50 ms is half of the file, so a restarted stream stands in the middle and no longer at its
    // end.
    EXPECT_LT(device->Position(stream), device->Length(stream));
}

TEST(StreamTest, LoopingStreamWrapsAndNoticesItsEndOnce) {
    auto device = OpenLoopback();
    ASSERT_TRUE(device);
    const auto wav = SineWav(4410, 44100, {0.5});
    const Handle stream = device->CreateStream(wav.data(), wav.size(), FlagLoop);
    EXPECT_TRUE(device->IsLooping(stream));
    int notices = 0;
    device->SetEndNotice(stream, [&](Handle) { ++notices; });
    device->Play(stream, true);
    // 350 ms are 15435 frames: three passes of 4410 end at 13230, and the fourth is 2205 frames
    // in. The window measured below, frames 12000 to 14999, spans that third wrap.
    const auto out = RenderMs(*device, 350);
    EXPECT_TRUE(device->IsPlaying(stream));
    EXPECT_GT(Rms(out, 0, 12000, 3000), 0.1) << "still sounding after three passes";
    EXPECT_LT(device->Position(stream), device->Length(stream));
    device->Pump();
    // Three ends have gone by, yet one notice is expected.
    EXPECT_EQ(1, notices);
    // Turned off, it ends after the pass it is in.
    device->SetLoop(stream, false);
    // Only 2205 frames of the current pass remain, 50 ms, so 300 ms is ample for it to end.
    RenderMs(*device, 300);
    EXPECT_FALSE(device->IsPlaying(stream));
}

// Data that cannot be decoded gives the handle 0 from all three ways of making a stream. The cases
// are no bytes at all, bytes without a known header, and a RIFF tag with nothing behind it.
TEST(StreamTest, BadDataMakesNoStream) {
    auto device = OpenLoopback();
    ASSERT_TRUE(device);
    const std::vector<std::vector<uint8_t>> cases = {{}, std::vector<uint8_t>(64, 0x11), {'R', 'I', 'F', 'F'}};
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(0u, device->CreateStream(cases[i].data(), cases[i].size(), 0)) << i;
        EXPECT_EQ(0u, device->LoadMusic(cases[i].data(), cases[i].size(), 0, 44100)) << i;
        EXPECT_EQ(0u, device->CreateMidiStream(cases[i].data(), cases[i].size(), 0, 44100)) << i;
    }
    // A WAV file cut short plays what it holds.
    const auto wav = SineWav(4410, 44100, {0.5});
    // The 44-byte header still announces 8820 bytes of samples, but only 2000 follow. These are
    // 1000 mono frames, about 23 ms, and the position at the end counts what was there, not what
    // was announced.
    const std::vector<uint8_t> cut(wav.begin(), wav.begin() + 44 + 2000);
    const Handle stream = device->CreateStream(cut.data(), cut.size(), 0);
    ASSERT_NE(0u, stream);
    device->Play(stream, true);
    RenderMs(*device, 200);
    EXPECT_FALSE(device->IsPlaying(stream));
    EXPECT_EQ(2000, device->Position(stream));
}

TEST(StreamTest, MonoFlagDownMixesAStream) {
    auto device = OpenLoopback();
    ASSERT_TRUE(device);
    // Sound on the left only: the down-mix must carry it to both sides, whereas taking just the
    // right channel would give silence.
    const auto wav = SineWav(4410, 44100, {0.5, 0.0});
    const Handle plain = device->CreateStream(wav.data(), wav.size(), 0);
    const Handle mono = device->CreateStream(wav.data(), wav.size(), FlagMono);
    EXPECT_EQ(2, device->Channels(plain));
    EXPECT_EQ(1, device->Channels(mono));
    // One channel halves the bytes per frame, so the length is 8820 rather than 17640.
    EXPECT_EQ(4410 * 2, device->Length(mono));
    device->Play(mono, true);
    const auto out = RenderMs(*device, 50);
    EXPECT_GT(Rms(out, 1, 0, 2000), 0.05) << "both sides hear the down-mix";
    EXPECT_NEAR(Rms(out, 0, 0, 2000), Rms(out, 1, 0, 2000), 1e-3);
}

// Each encoder may be absent, which leaves its bytes empty and skips the case. The others are
// decoded whole, then streamed to the end, then looped. The signal is one second of mono at 22050,
// or 44100 bytes.
TEST(StreamTest, CompressedFormatsDecode) {
    const auto samples = testing::Sine(22050, 22050, 330.0, {0.6});
    const struct {
        const char* name;
        std::optional<std::vector<uint8_t>> bytes;
        bool lossless;
    } cases[] = {{"flac", testing::Flac(samples, 22050), true},
                 {"wavpack", testing::WavPack(samples, 22050), true},
                 {"ogg", testing::OggVorbis(samples, 22050), false},
                 {"mp3", testing::Mp3(samples, 22050), false},
                 {"wma", testing::Wma(samples, 22050), false}};
    auto device = OpenLoopback();
    ASSERT_TRUE(device);
    for (const auto& c : cases) {
        if (!c.bytes) {
            std::cout << "no " << c.name << " encoder: case skipped\n";
            continue;
        }
        Pcm pcm;
        ASSERT_TRUE(DecodeFile(c.bytes->data(), c.bytes->size(), false, pcm)) << c.name;
        EXPECT_EQ(22050, pcm.frequency) << c.name;
        EXPECT_EQ(1, pcm.channels) << c.name;
        if (c.lossless) {
            // Lossless formats must give back the very same samples, with no added frames.
            EXPECT_EQ(samples, pcm.samples) << c.name;
        } else {
            // Lossy coders add frames of delay and padding.
            EXPECT_NEAR(22050.0, double(pcm.Frames()), 4096.0) << c.name;
        }
        const Handle stream = device->CreateStream(c.bytes->data(), c.bytes->size(), 0);
        ASSERT_NE(0u, stream) << c.name;
        device->Play(stream, true);
        EXPECT_GT(Rms(RenderMs(*device, 100)), 0.1) << c.name;
        // 1200 ms in all: the second of sound plus up to 4096 frames of padding, 186 ms at this
        // rate, still ends in time.
        RenderMs(*device, 1100);
        EXPECT_FALSE(device->IsPlaying(stream)) << c.name;
        // The same 4096 frames as above, here in bytes.
        EXPECT_NEAR(22050.0 * 2, double(device->Position(stream)), c.lossless ? 0.0 : 8192.0) << c.name;
        device->Free(stream);
        // Looping goes back to the start of the file and on.
        const Handle looping = device->CreateStream(c.bytes->data(), c.bytes->size(), FlagLoop);
        device->Play(looping, true);
        // The stream is now about halfway through its second pass. Another 100 ms leaves it near
        // 0.6 s, so the position stays below one file length.
        RenderMs(*device, 1500);
        EXPECT_TRUE(device->IsPlaying(looping)) << c.name;
        EXPECT_GT(Rms(RenderMs(*device, 100)), 0.1) << c.name;
        EXPECT_LT(device->Position(looping), 22050 * 2) << c.name;
        device->Free(looping);
    }
}

// The same seek is made in an uncompressed WAV and in a losslessly compressed copy, and the two
// renderings must agree. Lossy formats are left out because their samples differ from the source
// anyway.
TEST(StreamTest, SeekingInACompressedStreamLandsOnTheFrame) {
    auto device = OpenLoopback();
    ASSERT_TRUE(device);
    const auto samples = Noise(44100, 1);
    const auto wav = testing::Wav(samples, 1, 44100);
    const auto renderFrom = [&](const std::vector<uint8_t>& file, int64_t frame) {
        const Handle stream = device->CreateStream(file.data(), file.size(), 0);
        EXPECT_TRUE(device->SetPosition(stream, frame * 2));
        device->Play(stream, false);
        auto out = RenderFrames(*device, 2000);
        // 2000 source frames were used from the place asked for: from frame 1 the position is 2001
        // * 2 = 4002 bytes. The furthest start, 30001, still leaves enough of the 44100 frames.
        EXPECT_EQ((frame + 2000) * 2, device->Position(stream));
        device->Free(stream);
        return out;
    };
    const struct {
        const char* name;
        std::optional<std::vector<uint8_t>> bytes;
    } cases[] = {{"flac", testing::Flac(samples, 44100)}, {"wavpack", testing::WavPack(samples, 44100)}};
    for (const auto& c : cases) {
        if (!c.bytes) {
            std::cout << "no " << c.name << " encoder: case skipped\n";
            continue;
        }
        for (int64_t frame : {int64_t(1), int64_t(12345), int64_t(30001)})
            EXPECT_LT(MaxDifference(renderFrom(wav, frame), renderFrom(*c.bytes, frame)), 1e-4) << c.name << " " << frame;
    }
}

TEST(StreamTest, TrackerModulePlaysAndEnds) {
    auto device = OpenLoopback();
    ASSERT_TRUE(device);
    const auto mod = testing::TrackerModule();
    const Handle music = device->LoadMusic(mod.data(), mod.size(), 0, 44100);
    ASSERT_NE(0u, music);
    EXPECT_EQ(2, device->Channels(music));
    EXPECT_EQ(44100.0f, device->DefaultFrequency(music));
    // Four rows of 0.12 s give 0.48 s, or 84672 bytes at 4 bytes a frame, to within 10 ms.
    EXPECT_NEAR(0.48 * 44100 * 4, double(device->Length(music)), 0.01 * 44100 * 4);
    device->Play(music, true);
    EXPECT_GT(Rms(RenderMs(*device, 100)), 0.05);
    RenderMs(*device, 500);
    EXPECT_FALSE(device->IsPlaying(music));
    EXPECT_EQ(device->Length(music), device->Position(music));

    // FlagMono and the requested rate shape the decoded output: one channel at 22050 instead of
    // two at 44100.
    const Handle mono = device->LoadMusic(mod.data(), mod.size(), FlagMono | FlagLoop, 22050);
    EXPECT_EQ(1, device->Channels(mono));
    EXPECT_EQ(22050.0f, device->DefaultFrequency(mono));
    device->Play(mono, true);
    // 1100 ms is past two passes of 0.48 s, so the sound measured next belongs to the third.
    RenderMs(*device, 1100);
    EXPECT_TRUE(device->IsPlaying(mono)) << "loops";
    EXPECT_GT(Rms(RenderMs(*device, 100)), 0.05);
}

// The length reported before a module plays is the one it plays to: the
// same frames at its end, at tempos whose ticks are not whole frames too.
TEST(StreamTest, TrackerModuleLengthIsWhatItPlays) {
    auto device = OpenLoopback();
    ASSERT_TRUE(device);
    const struct {
        int bpm;
        uint32_t flags;
        int frequency;
    } cases[] = {{125, 0, 44100}, {127, 0, 44100}, {127, FlagMono, 22050}, {131, 0, 48000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.bpm << " BPM at " << c.frequency);
        const auto mod = testing::TrackerModule(c.bpm);
        const Handle music = device->LoadMusic(mod.data(), mod.size(), c.flags, c.frequency);
        ASSERT_NE(0u, music);
        const int64_t reported = device->Length(music);
        // Four rows of six ticks of 2.5 / BPM seconds, to within a tick.
        EXPECT_NEAR(24 * 2.5 / c.bpm, device->BytesToSeconds(music, reported), 2.5 / c.bpm);
        device->Play(music, true);
        // Steps of 50 ms stop soon after the end, and the limit of 2000 ms keeps a module that
        // never ends from hanging the test.
        for (int ms = 0; ms < 2000 && device->IsPlaying(music); ms += 50) RenderMs(*device, 50);
        EXPECT_FALSE(device->IsPlaying(music));
        // Asked again after playing, so a length corrected only during playback would show.
        EXPECT_EQ(device->Length(music), reported);
        EXPECT_EQ(device->Position(music), reported);
    }
}

TEST(StreamTest, MidiPlaysWithTheSoundFont) {
    // scripts/install-deps installs it: a missing font is a broken machine, not a skip.
    ASSERT_TRUE(std::filesystem::exists(DefaultSoundFont)) << "no sound font at " << DefaultSoundFont;
    auto device = OpenLoopback();
    ASSERT_TRUE(device);
    // A font that cannot be loaded is reported as false, and a good one can still be set
    // afterwards.
    EXPECT_FALSE(device->SetSoundFont("/nonexistent/font.sf2"));
    EXPECT_TRUE(device->SetSoundFont(DefaultSoundFont));
    const auto midi = testing::MidiFile();
    const Handle stream = device->CreateMidiStream(midi.data(), midi.size(), 0, 44100);
    ASSERT_NE(0u, stream);
    // Half a second of song; the end is found to within a block.
    EXPECT_NEAR(0.5 * 44100 * 4, double(device->Length(stream)), 1024.0 * 4);
    device->Play(stream, true);
    EXPECT_GT(Rms(RenderMs(*device, 300)), 0.005);
    // 700 ms in all, beyond the half second of song and the 1024 frames, about 23 ms, of slack.
    RenderMs(*device, 400);
    EXPECT_FALSE(device->IsPlaying(stream));

    // Looping, and a place set in the song.
    const Handle looping = device->CreateMidiStream(midi.data(), midi.size(), FlagLoop, 44100);
    device->Play(looping, true);
    RenderMs(*device, 800);
    EXPECT_TRUE(device->IsPlaying(looping));
    // Frame 11025 is 0.25 s into the song. Frame 44100 would be 1 s, and looping does not make a
    // place past the end valid: it is refused, not wrapped.
    ASSERT_TRUE(device->SetPosition(looping, 11025 * 4));
    EXPECT_EQ(11025 * 4, device->Position(looping));
    EXPECT_FALSE(device->SetPosition(looping, 44100 * 4)) << "past the song";
}

// A push stream with nothing to play is silent but keeps playing, because only EndPush tells it
// that no more data will come.
TEST(StreamTest, PushedStreamPlaysWhatWasPushedThenEnds) {
    auto device = OpenLoopback();
    ASSERT_TRUE(device);
    const Handle stream = device->CreatePushStream(22050, 1, 0);
    ASSERT_NE(0u, stream);
    device->Play(stream, true);
    EXPECT_EQ(0.0, Rms(RenderMs(*device, 20))) << "nothing pushed yet";
    EXPECT_TRUE(device->IsPlaying(stream));
    const auto frames = testing::Sine(2205, 22050, 440.0, {0.5});
    // The size is a count of samples, not bytes: 2205 samples are 100 ms and bring the final
    // position to 4410 bytes.
    ASSERT_TRUE(device->PushData(stream, frames.data(), frames.size()));
    // The global volumes leave pushed streams alone.
    device->SetGlobalVolume(VolumeGroup::Streams, 0.0f);
    EXPECT_GT(Rms(RenderMs(*device, 50)), 0.1);
    ASSERT_TRUE(device->EndPush(stream));
    // Once the end is declared, further data is refused; the half still waiting is played out
    // before the stream stops.
    EXPECT_FALSE(device->PushData(stream, frames.data(), frames.size()));
    RenderMs(*device, 150);
    EXPECT_FALSE(device->IsPlaying(stream));
    EXPECT_EQ(2205 * 2, device->Position(stream));
}

}  // namespace
}  // namespace tk::audio
