/*
 * Draws a map's pick-ups, either as a picture made of an item icon and reward icons or, where an
 * effect is set, as that effect. DrawPickUpsPass updates the preview clock, tests whether the
 * pick-up is shown and hands it to DrawPicture or DrawChest, which skip it when it is out of view.
 * Texture filter, cull mode and viewport depth are changed around the drawing and set to fixed
 * values afterwards, so a new early return must not come in between.
 */
#include "engine/render/pickups_pass.h"

#include "engine/base/conversions.h"
#include "engine/base/settings.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"
#include "engine/render/direct3d.h"
#include "engine/render/drawing_state.h"
#include "engine/render/effect_drawing.h"
#include "engine/render/map_drawing.h"
#include "engine/render/medians_pass.h"
#include "engine/render/primitives.h"
#include "engine/render/texture_table.h"
#include "engine/world/game_loop.h"
#include "engine/world/lighting.h"

#include <utility>

namespace tk {

// Earned icons are packed from the front in a fixed order: experience and points without money
// fill icons[0] and icons[1], and count is 2. Entries from count on are not set here, so readers
// stop at count.
RewardIcons PickUpRewardIcons(const PickUp& pickUp) {
    RewardIcons shown;
    const auto add = [&shown](bool earned, RewardIcon icon) {
        if (earned) shown.icons[shown.count++] = icon;
    };
    add(pickUp.Experience > 0, {0.75f, 0, 1, 0.25f});
    add(pickUp.Money > 0, {0.5f, 0, 0.75f, 0.25f});
    add(pickUp.Points > 0, {0.5f, 0.25f, 0.75f, 0.5f});
    return shown;
}

// While the game is not playing, the effect's time follows the last frame's tick and is 0 before
// there is one. In play the stored time is left as it is.
void PreviewPickUpClock(PickUp& pickUp) {
    if (!PlayingFlag) pickUp.EffectTime = LastFrameTick == 0 ? 0 : AnimationClock(LastFrameTick);
}

namespace {

constexpr int32_t IconSize = 48;

// The highlight blink shows even pick-ups marked NoDraw. In play, a picture is hidden while its
// ReturnTimer runs, but a pick-up with an effect stays.
bool Shown(const PickUp& p, bool highlightBlink) {
    if (highlightBlink) return true;
    return p.NoDraw == 0 && (!PlayingFlag || p.ReturnTimer <= 0 || p.EffectIndex != -1);
}

// Merely touching the view's edge counts as outside: X 100 with margin 24 is out when Right is 76.
bool OutsideBy(const PickUp& p, const MapView& view, float margin) {
    return p.X - margin >= float(view.Right) || p.Y - margin >= float(view.Bottom) ||
           p.X + margin <= float(view.Left) || p.Y + margin <= float(view.Top);
}

// A square of side s centred on the pick-up: lying flat just above it in a
// top-down view, standing on its south edge in a side view.
void DrawSquare(const TextureRef& texture, const PickUp& p, int32_t size, float u1, float v1, float u2, float v2,
                int32_t colour, bool sideView) {
    // Swapping the texture edges mirrors the picture without moving the square.
    if (p.FlipHorizontal == 1) std::swap(u1, u2);
    if (p.FlipVertical == 1) std::swap(v1, v2);
    const float s = float(size), half = float(size / 2);
    if (sideView)
        DrawWorldQuad(texture, p.X - half, p.Y - half + s, p.Z, s, 0, s, u1, v1, u2, v2, colour, p.Specular);
    else
        DrawWorldQuad(texture, p.X - half, p.Y - half, p.Z + 4, s, s, 0, u1, v1, u2, v2, colour, p.Specular);
}

void DrawPicture(const MapView& view, const PickUp& p, bool sideView) {
    if (OutsideBy(p, view, 24)) return;
    gfx::Device& device = DrawingDevice();
    // Icons are scaled pictures: smoothed, where the map's tiles keep their pixels.
    CheckDevice(device.SetTextureStageState(0, gfx::TssMinFilter, gfx::FilterLinear), "SetTextureStageState");
    const int32_t colour = p.DisableLighting != 0 ? p.Color : LightAtPoint(view.Map, p.X, p.Y, 0, p.Color);
    // The first reward's item alone is pictured; an index outside Items, such as -1, leaves just
    // the reward icons.
    if (p.Rewards[0].ItemIndex >= 0 && size_t(p.Rewards[0].ItemIndex) < Items.size()) {
        const Item& item = Items[size_t(p.Rewards[0].ItemIndex)];
        DrawSquare(FindTexture(item.Icon.tgTexture), p, item.PickUpSize, 0, 0, 1, 1, colour, sideView);
    }
    const RewardIcons rewards = PickUpRewardIcons(p);
    for (size_t i = 0; i < rewards.count; ++i) {
        const RewardIcon& c = rewards.icons[i];
        DrawSquare(SystemTextures[1], p, IconSize, c.u1, c.v1, c.u2, c.v2, colour, sideView);
    }
    CheckDevice(device.SetTextureStageState(0, gfx::TssMinFilter, gfx::FilterPoint), "SetTextureStageState");
}

void DrawChest(const MapView& view, PickUp& p, bool sideView) {
    if (OutsideBy(p, view, 256)) return;
    // Negative indexes other than -1 also arrive here, and draw nothing.
    if (p.EffectIndex < 0 || size_t(p.EffectIndex) >= Effects.size()) return;
    gfx::Device& device = DrawingDevice();
    // With culling off, the effect's faces show whichever way they are turned.
    CheckDevice(device.SetRenderState(gfx::RsCullMode, gfx::CullNone), "SetRenderState");
    EffectPlacement at;
    at.X = p.X, at.Y = p.Y, at.Z = p.Z;
    at.FlipX = p.FlipHorizontal != 0, at.FlipY = p.FlipVertical != 0;
    at.Color = p.Color;
    // The light is asked for in white, because the pick-up's own colour already travels in Color;
    // DrawPicture instead passes p.Color in and gets one combined colour.
    at.Light = p.DisableLighting != 0 ? -1 : LightAtPoint(view.Map, p.X, p.Y, 0, -1);
    at.Specular = p.Specular;
    at.Space = EffectInWorld;
    at.Advance = !GamePaused;
    at.Upright = sideView;
    at.Projection = view.CameraMode;
    DrawEffect(Effects[size_t(p.EffectIndex)], p.EffectTime, p.EffectPlayback, view.Transform, at);
    CheckDevice(device.SetRenderState(gfx::RsCullMode, gfx::CullCounterClockwise), "SetRenderState");
}

}  // namespace

void DrawPickUpsPass(const MapView& view) {
    LoopPhase = QStringLiteral("Drawing Pick-Ups");
    if (!Maps.Contains(view.Map) || PickingMode) return;
    SetViewportDepth(3);
    const bool sideView = ViewIsSideView(view);
    // The reference is not const because the preview clock is written into the pick-up, even one
    // that is then not shown.
    for (PickUp& p : Maps[view.Map].PickUps) {
        PreviewPickUpClock(p);
        if (!Shown(p, view.HighlightBlink)) continue;
        if (p.EffectIndex == -1)
            DrawPicture(view, p, sideView);
        else
            DrawChest(view, p, sideView);
    }
    SetViewportDepth(0);
}

}  // namespace tk
