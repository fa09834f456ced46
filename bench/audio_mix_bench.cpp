// Mixing 32 playing channels with 3-D sound on: streams (WAV and tracker
// music) and sample playbacks placed around the listener, rendered on a
// loopback device, so that the mixing, decoding and slides all run on the
// measuring thread. The "realtime" counter is seconds of audio made per
// second of processor time; 1 / realtime is the share of one core it costs
// in real time. Every second rendered is checked to hold sound: finite
// samples whose level is well above silence.

#include "platform/audio/audio.h"
#include "platform_audio/sound_fixtures.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

using namespace tk;

std::vector<int16_t> Tone(int frames, int channels, double hz) {
    std::vector<int16_t> out;
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            out.push_back(int16_t(std::lround(std::sin(2.0 * M_PI * hz * (c + 1) * i / 44100.0) * 8000.0)));
    return out;
}

// Finite samples whose level is well above silence.
bool HoldsSound(const std::vector<float>& samples) {
    double energy = 0;
    for (const float s : samples) {
        if (!std::isfinite(s)) return false;
        energy += double(s) * double(s);
    }
    return std::sqrt(energy / double(samples.size())) > 0.01;
}

void BM_MixThirtyTwoChannels3D(benchmark::State& state) {
    audio::DeviceOptions options;
    options.loopback = true;
    options.want3D = true;
    auto device = audio::Device::Open(options);
    if (!device) {
        state.SkipWithError("no loopback device");
        return;
    }
    device->SetListener({0.0f, 0.0f, 0.0f}, {}, {0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f});
    device->Set3DFactors(1.0f, 0.03125f, 1.0f);
    const auto placeAt = [&](audio::Handle channel, int i) {
        const float angle = float(i) * 0.7f;
        const audio::Vector3 at{std::cos(angle) * 50.0f * float(i + 1), std::sin(angle) * 40.0f, 10.0f * float(i % 3)};
        device->Set3DAttributes(channel, audio::Mode3D::Normal, 32.0f, 1024.0f, 360, 360, 0.0f);
        device->Set3DPosition(channel, &at, nullptr, nullptr);
    };

    // 12 decoded WAV streams (3-D, mono) and 4 tracker modules.
    std::vector<std::vector<uint8_t>> files;
    for (int i = 0; i < 12; ++i) files.push_back(testing::Wav(Tone(44100 * 3, 1, 200.0 + 37.0 * i), 1, 44100));
    for (int i = 0; i < 12; ++i) {
        const audio::Handle stream =
            device->CreateStream(files[size_t(i)].data(), files[size_t(i)].size(), audio::FlagLoop | audio::Flag3D);
        placeAt(stream, i);
        device->Play(stream, true);
    }
    const auto module = testing::TrackerModule();
    for (int i = 0; i < 4; ++i) {
        const audio::Handle music = device->LoadMusic(module.data(), module.size(), audio::FlagLoop, 44100);
        device->SetAttribute(music, audio::Attribute::Frequency, 44100.0f * (1.0f + 0.1f * float(i)));
        device->Play(music, true);
    }
    // 16 playbacks of two samples, placed and sliding in volume.
    const auto shortWav = testing::Wav(Tone(22050, 1, 523.0), 1, 44100);
    const audio::Handle sample =
        device->LoadSample(shortWav.data(), shortWav.size(), 16, audio::FlagLoop | audio::Flag3D |
                                                                      audio::FlagMuteAtMax |
                                                                      audio::FlagOverrideDistant);
    for (int i = 0; i < 16; ++i) {
        const audio::Handle channel = device->SampleGetChannel(sample);
        placeAt(channel, i);
        device->SetAttribute(channel, audio::Attribute::Frequency, 44100.0f * (0.8f + 0.03f * float(i)));
        device->SlideAttribute(channel, audio::Attribute::Volume, 0.2f, 60000);
        device->Play(channel, true);
    }

    const size_t frames = size_t(device->Frequency());  // one second per iteration
    std::vector<float> out(frames * 2);
    bool sound = true;
    for (auto _ : state) {
        device->Render(out.data(), frames);
        sound &= HoldsSound(out);
        benchmark::DoNotOptimize(out.data());
    }
    if (!sound) state.SkipWithError("a rendered second is silent or out of range");
    state.counters["realtime"] = benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_MixThirtyTwoChannels3D)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
