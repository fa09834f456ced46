#include "engine/render/backdrop_drawing.h"

#include "engine/base/settings.h"
#include "engine/base/shared.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"
#include "engine/render/direct3d.h"
#include "engine/render/effect_drawing.h"
#include "engine/render/frame_advance.h"
#include "engine/render/primitives.h"

#include <cmath>

namespace tk {

namespace {

constexpr int32_t OpaqueBlack = int32_t(0xFF000000u);

// Puts the depth test back as the pass had it, also when a draw raises.
class DepthTestOff {
public:
    DepthTestOff() : device_(RenderDevice.get()) {
        if (!device_) throw Error(ObjectNotSet, QStringLiteral("There is no device to draw with."));
        was_ = device_->GetRenderState(gfx::RsZEnable);
        CheckDevice(device_->SetRenderState(gfx::RsZEnable, 0), "SetRenderState");
    }
    ~DepthTestOff() { device_->SetRenderState(gfx::RsZEnable, was_); }
    DepthTestOff(const DepthTestOff&) = delete;
    DepthTestOff& operator=(const DepthTestOff&) = delete;

private:
    gfx::Device* device_;
    uint32_t was_ = 0;
};

// The origin of copy i of a step of `step` units, folded into the span of
// `copies` steps and moved back one step: the copies cover the view plus a
// step on each side. Wide arithmetic, so that no clock or step overflows.
double CopyOrigin(double offset, int64_t step, int64_t copies) {
    const double span = double(step * copies);
    double folded = std::fmod(std::nearbyint(offset), span);
    if (folded < 0) folded += span;
    return folded - double(step);
}

void DrawLayer(ImageLayer& layer, int32_t x, int32_t y, int32_t width, int32_t height, const ViewTransform& view,
               const std::array<int32_t, 3>& camera) {
    if (!GamePaused && DrawingAdvances) layer.Clock = int32_t(uint32_t(layer.Clock) + uint32_t(FrameElapsed));
    if (layer.Effect < 0 || size_t(layer.Effect) >= Effects.size()) return;
    const Effect& effect = Effects[size_t(layer.Effect)];
    // An effect of no size has no tiling step.
    if (effect.Width <= 0 || effect.Height <= 0) return;
    const int64_t stepX = effect.Width, stepY = effect.Height;
    const int64_t nx = RoundUp(double(width) / double(stepX)), ny = RoundUp(double(height) / double(stepY));
    const double clock = layer.Clock;
    const double shiftX = double(width) / 2 + double(layer.SpeedX) * clock - double(layer.ScrollX) * camera[0];
    const double shiftY =
        double(height) / 2 + double(layer.SpeedY) * clock - double(layer.ScrollY) * double(camera[1] - camera[2]);
    EffectPlacement placement;
    placement.Space = EffectOnScreen;
    for (int64_t i = 0; i <= nx + 1; ++i)
        for (int64_t j = 0; j <= ny + 1; ++j) {
            placement.X = float(x + CopyOrigin(shiftX + double(i * stepX), stepX, nx + 2));
            placement.Y = float(y + CopyOrigin(shiftY + double(j * stepY), stepY, ny + 2));
            // The layer's particles age once a frame.
            placement.Advance = i == 0 && j == 0 && !GamePaused;
            DrawEffect(effect, layer.Clock, layer.Playback, view, placement);
        }
}

}  // namespace

void DrawMapBackdrop(int32_t mapIndex, int32_t which, int32_t x, int32_t y, int32_t width, int32_t height,
                     const ViewTransform& view, const std::array<int32_t, 3>& camera) {
    if (!Maps.Contains(mapIndex)) return;
    const DepthTestOff depthOff;
    GameMap& map = Maps[mapIndex];
    if (which == BackdropBackground && !map.IsInterface &&
        !(map.BackgroundColor1 == OpaqueBlack && map.BackgroundColor2 == OpaqueBlack))
        DrawScreenQuadCorners(nullptr, float(x), float(y), float(width), float(height), 0, 0, 1, 1,
                              map.BackgroundColor1, map.BackgroundColor1, map.BackgroundColor2,
                              map.BackgroundColor2, 0);
    std::vector<ImageLayer>& layers = which == BackdropBackground ? map.Backgrounds : map.Foregrounds;
    for (size_t i = 0; i < layers.size(); ++i) DrawLayer(layers[i], x, y, width, height, view, camera);
}

}  // namespace tk
