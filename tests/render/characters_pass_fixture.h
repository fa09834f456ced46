#pragma once

// The characters pass on the recording device: one map with one actor at
// (100, 200, 0), sprite sets whose pictures are named textures, and the log
// of what was drawn (texture, depth layer, vertices) in drawing order.

#include "render_fixture.h"

#include "engine/base/settings.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"
#include "engine/render/map_drawing.h"
#include "engine/render/texture_table.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace tk::test {

// One textured draw of the log.
struct CharacterDraw {
    std::string texture;  // the name given to the texture, "" none
    int32_t layer = 0;    // the viewport's depth layer at the time
    std::vector<WorldVertex> vertices;
};

// The smallest or the largest value of the corners on the axis.
inline float Extent(const std::vector<WorldVertex>& corners, float WorldVertex::*axis, bool highest) {
    float result = corners[0].*axis;
    for (const WorldVertex& corner : corners)
        result = highest ? std::max(result, corner.*axis) : std::min(result, corner.*axis);
    return result;
}

class CharactersPassTest : public RecordedDrawing {
protected:
    void SetUp() override {
        RecordedDrawing::SetUp();
        PlayingFlag = true;
        MaxSpriteFrameWidth = 64;
        MaxSpriteFrameHeight = 64;
        for (auto& sets : SpriteSets) sets.resize(1);
        Actor actor;
        actor.X = 100, actor.Y = 200, actor.Z = 0;
        actor.Direction = HalfPiAngle;  // south
        actor.Effects.clear();
        actor.SpritePartIndex[0] = 0;
        GameMap map;
        map.Actors = {actor};
        view.Map = Maps.Append(std::move(map));
        view.CameraMode = 0;
        view.Left = -1000, view.Top = -1000, view.Right = 1000, view.Bottom = 1000;
        Sprite(0, 32, 48);
    }

    static constexpr float HalfPiAngle = 1.5707964f;

    Actor& TheActor() { return Maps[view.Map].Actors[0]; }

    calvix::TextureHandle Named(const std::string& name) {
        auto texture = std::make_shared<gfx::MemoryTexture>();
        EXPECT_TRUE(texture->Init(2, 2, 1, gfx::FormatA8R8G8B8));
        names[texture.get()] = name;
        return AddTexture(std::move(texture));
    }

    // Sprite set 0 of the part: pose `pose` of w x h, one frame, its
    // colour-affected picture named after the part in every direction (and
    // its unaffected picture "<name> unaffected" when asked).
    SpritePose& Sprite(int32_t part, int32_t w, int32_t h, int32_t pose = 0, bool unaffected = false) {
        SpriteSet& set = SpriteSets[size_t(part)][0];
        if (set.Poses.size() <= size_t(pose)) set.Poses.resize(size_t(pose) + 1);
        SpritePose& p = set.Poses[size_t(pose)];
        p.FrameWidth = w, p.FrameHeight = h, p.FrameCount = 1, p.FrameDuration = 100;
        const std::string name = PartName(part) + (pose != 0 ? " pose " + std::to_string(pose) : "");
        const calvix::TextureHandle affected = Named(name);
        const calvix::TextureHandle other = unaffected ? Named(name + " unaffected") : 0;
        for (SpriteDirection& d : p.Directions) {
            d.Graphics[0].tgTexture = affected;
            d.Graphics[1].tgTexture = other;
            d.Frames.resize(1);
        }
        TheActor().SpritePartIndex[size_t(part)] = 0;
        return p;
    }

    static std::string PartName(int32_t part) {
        static const char* const parts[] = {"body", "face", "hair", "mask", "hat", "shoes",
                                            "pants", "belt", "shirt", "arms", "sleeves", "accessory"};
        return parts[part];
    }

    void Draw() {
        device->ClearCalls();
        DrawCharactersPass(view);
    }

    // Walks the log: every world-vertex draw with the texture bound and the
    // depth layer set at the time, and every other call.
    template <typename OnDraw, typename OnOther>
    void WalkCalls(OnDraw onDraw, OnOther onOther) const {
        std::string texture;
        int32_t layer = 0;
        for (const gfx::RecordedCall& call : device->Calls()) {
            if (call.name == "SetTexture") {
                const auto named = names.find(call.object);
                texture = named == names.end() ? "" : named->second;
            } else if (call.name == "SetViewport") {
                layer = int32_t(std::lround((1.0 - call.floats[1]) * 65535.0 / 4.0));
            }
            if (call.name != "DrawPrimitiveUP") {
                onOther(call);
                continue;
            }
            CharacterDraw draw{texture, layer, {}};
            draw.vertices.resize(call.data.size() / sizeof(WorldVertex));
            std::memcpy(draw.vertices.data(), call.data.data(), draw.vertices.size() * sizeof(WorldVertex));
            onDraw(std::move(draw));
        }
    }

    std::vector<CharacterDraw> Draws() const {
        std::vector<CharacterDraw> draws;
        WalkCalls([&](CharacterDraw draw) { draws.push_back(std::move(draw)); }, [](const gfx::RecordedCall&) {});
        return draws;
    }

    std::vector<std::string> Textures() const {
        std::vector<std::string> textures;
        for (const CharacterDraw& draw : Draws()) textures.push_back(draw.texture);
        return textures;
    }

    // The values the render state was set to, in order.
    std::vector<uint32_t> StateValues(uint32_t state) const {
        std::vector<uint32_t> values;
        for (const gfx::RecordedCall& call : device->CallsNamed("SetRenderState"))
            if (call.args[0] == state) values.push_back(call.args[1]);
        return values;
    }

    MapView view;
    std::map<const void*, std::string> names;
};

}  // namespace tk::test
