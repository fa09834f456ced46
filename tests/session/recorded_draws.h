#pragma once

// The screen-vertex draws a recording device received, each with the
// texture bound at stage 0 when it was drawn.

#include "engine/render/primitives.h"

#include "platform/gfx/recording.h"

#include <cstring>
#include <vector>

namespace tk::testing {

struct RecordedDraw {
    const void* texture;
    std::vector<ScreenVertex> vertices;
};

inline std::vector<RecordedDraw> RecordedDraws(const gfx::RecordingDevice& device) {
    std::vector<RecordedDraw> draws;
    const void* bound = nullptr;
    for (const gfx::RecordedCall& call : device.Calls()) {
        if (call.name == "SetTexture" && !call.args.empty() && call.args[0] == 0) bound = call.object;
        if (call.name != "DrawPrimitiveUP") continue;
        std::vector<ScreenVertex> v(call.data.size() / sizeof(ScreenVertex));
        std::memcpy(v.data(), call.data.data(), v.size() * sizeof(ScreenVertex));
        draws.push_back({bound, std::move(v)});
    }
    return draws;
}

}  // namespace tk::testing
