#pragma once

// One tick of the sprite panel's animation preview, without a device: from
// the panel's state, the records and which textures exist, the advanced
// preview state and the ordered list of quads a widget draws (checkered
// background, held items and the sprite with its companion, each pass in
// turn). The tick is pure: a caller that cannot draw (a lost device) keeps
// its old PreviewState and the preview resumes where it stood.

#include "engine/model/resource_records.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <optional>
#include <vector>

namespace tk {

inline constexpr uint32_t PreviewCheckerLight = 0xFF404080u;
inline constexpr uint32_t PreviewCheckerDark = 0xFF303060u;
inline constexpr uint32_t PreviewOpaqueWhite = 0xFFFFFFFFu;
inline constexpr int32_t PreviewCheckerSide = 16;
// How long each direction shows while all are walked through, in ms.
inline constexpr int32_t PreviewDirectionTime = 3000;
// Direction 8: all directions, walked through in turn.
inline constexpr int32_t PreviewAllDirections = 8;

// What the preview keeps between ticks.
struct PreviewState {
    int32_t Clock = 0;      // ms played
    int32_t Direction = 0;  // 0 .. 7 being played
    int32_t Frame = 0;      // the frame last drawn

    bool operator==(const PreviewState&) const = default;
};

// The item held at one holding point.
struct PreviewItem {
    int32_t Width = 0;   // of its holding-frames picture, pixels
    int32_t Height = 0;
    int32_t SlashDepth = 0;
    bool HasTexture = false;
};

struct PreviewInputs {
    int32_t SelectedSprite = -1;  // -1: nothing selected, nothing drawn
    int32_t SelectedPose = 0;
    int32_t Layer = 0;  // the drawing layer, 0 or 1
    int32_t TabCategory = 0;
    int32_t SelectedDirection = PreviewAllDirections;
    // The categories of the two sub-layer options: the tab's, and its
    // companion's or -1.
    std::array<int32_t, 2> SubLayerCategories{0, -1};
    // The selected record of each sub-layer option's category (null: none).
    std::array<const SpriteSet*, 2> Records{};
    bool FlatShadow = false;
    bool IndividualDirections = false;
    int32_t TimerInterval = 0;  // ms
    // Texture d + 8k: direction d of sub-layer option k's record.
    std::bitset<16> Textures;
    // Per holding point; none for -1.
    std::array<std::optional<PreviewItem>, HoldingPointCount> Items{};
    int32_t Width = 0;  // of the preview box, pixels
    int32_t Height = 0;
};

enum class PreviewQuadKind { Square, Sprite, Item };

struct PreviewQuad {
    PreviewQuadKind Kind = PreviewQuadKind::Square;
    // Sprite: preview texture 0 .. 15; Item: holding point 0 .. 3; Square: -1.
    int32_t Texture = -1;
    float X = 0, Y = 0, Width = 0, Height = 0;
    float U0 = 0, U1 = 1, V0 = 0, V1 = 1;
    uint32_t Color = PreviewOpaqueWhite;
    bool Mirrored = false;
    float Angle = 0;    // items: turned about the quad's centre, radians
    int32_t Layer = 0;  // items: the holding point's drawing layer

    bool operator==(const PreviewQuad&) const = default;
};

struct PreviewTick {
    bool Drawn = false;  // false: nothing to draw or present
    PreviewState State;  // to keep once the picture was drawn
    std::vector<PreviewQuad> Quads;  // in drawing order
};

// A frame count or duration below 1 (a damaged file) plays frame 0.
int32_t PreviewFrameAt(int32_t clock, int32_t frameDuration, int32_t frameCount);

PreviewTick RunPreviewTick(const PreviewInputs& inputs, const PreviewState& state);

}  // namespace tk
