#pragma once

// What the tests of the map's object passes (medians, pick-ups, doors and
// bullets, shadows) read back from the recording device: the world quads
// drawn, each with the texture bound to stage 0 when it was drawn.

#include "engine/render/primitives.h"

#include "platform/gfx/recording.h"

#include <cstring>
#include <vector>

namespace tk::test {

struct DrawnQuad {
    const void* texture = nullptr;
    // Strip order: bottom left, top left, bottom right, top right.
    std::vector<WorldVertex> v;
};

inline std::vector<DrawnQuad> WorldQuadsDrawn(const gfx::RecordingDevice& device) {
    std::vector<DrawnQuad> quads;
    const void* bound = nullptr;
    for (const auto& call : device.Calls()) {
        if (call.name == "SetTexture" && call.args.at(0) == 0) bound = call.object;
        if (call.name != "DrawPrimitiveUP") continue;
        DrawnQuad quad{bound, std::vector<WorldVertex>(call.data.size() / sizeof(WorldVertex))};
        std::memcpy(quad.v.data(), call.data.data(), quad.v.size() * sizeof(WorldVertex));
        quads.push_back(std::move(quad));
    }
    return quads;
}

}  // namespace tk::test
