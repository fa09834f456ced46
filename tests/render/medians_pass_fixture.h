#pragma once

// What the tests of the map's object passes (medians, pick-ups, doors and
// bullets, shadows) read back from the recording device: the world quads
// drawn, each with the texture bound to stage 0 when it was drawn; and the
// set-up pieces they share.

#include "engine/model/resources.h"
#include "engine/render/effect_drawing.h"
#include "engine/render/map_drawing.h"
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

// The vertices of each world quad drawn, without the textures.
inline std::vector<std::vector<WorldVertex>> WorldQuadVertices(const gfx::RecordingDevice& device) {
    std::vector<std::vector<WorldVertex>> quads;
    for (DrawnQuad& q : WorldQuadsDrawn(device)) quads.push_back(std::move(q.v));
    return quads;
}

// A view of the map 400 pixels square from its top left corner.
inline MapView SquareView(int32_t mapIndex) {
    MapView view;
    view.Map = mapIndex;
    view.Left = 0, view.Top = 0, view.Right = 400, view.Bottom = 400;
    return view;
}

// An effect of one 16 x 16 world quad of the picture, untinted, shown for good.
inline Effect WorldQuadEffect(calvix::TextureHandle picture) {
    EffectFrame frame;
    frame.Picture.tgKind = calvix::GraphicPicture;
    frame.Picture.tgTexture = picture;
    frame.Width = frame.Height = 16;
    frame.TilesPerRow = frame.TilesPerColumn = frame.FrameCount = 1;
    frame.FrameDuration = 100;
    frame.Mode = EffectWorldQuad;
    Effect effect;
    effect.Graphics = {frame};
    effect.SequenceFrameDuration = 100;
    EffectKey key;
    key.Color = -1;
    effect.Timeline.push_back({key});
    return effect;
}

}  // namespace tk::test
