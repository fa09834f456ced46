#pragma once

// A loopback device for tests: nothing is heard until a test renders it, and
// then exactly what it renders.

#include "platform/audio/audio.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace tk::testing {

inline std::unique_ptr<audio::Device> OpenLoopback(bool want3D = true) {
    audio::DeviceOptions options;
    options.loopback = true;
    options.want3D = want3D;
    return audio::Device::Open(options);
}

// Renders a number of milliseconds (at the device's frequency) and answers
// the interleaved stereo frames.
inline std::vector<float> RenderMs(audio::Device& device, int milliseconds) {
    const size_t frames = size_t(device.Frequency()) * size_t(milliseconds) / 1000;
    std::vector<float> out(frames * 2);
    EXPECT_TRUE(device.Render(out.data(), frames));
    return out;
}

inline std::vector<float> RenderFrames(audio::Device& device, size_t frames) {
    std::vector<float> out(frames * 2);
    EXPECT_TRUE(device.Render(out.data(), frames));
    return out;
}

}  // namespace tk::testing
