#include "engine/render/screen_drawing.h"

#include "engine/base/long_arithmetic.h"
#include "engine/base/settings.h"
#include "engine/load/session_port.h"
#include "engine/model/game_map.h"
#include "engine/render/device_setup.h"
#include "engine/render/direct3d.h"
#include "engine/render/drawing_state.h"
#include "engine/render/primitives.h"
#include "engine/world/view_clamp.h"

#include <calvix/calvix.h>

#include <algorithm>
#include <cmath>

namespace tk {

namespace {

constexpr int32_t AnchorLeft = 1, AnchorTop = 2, AnchorRight = 4, AnchorBottom = 8, AnchorGrow = 16;
// The multiplier that makes neighbouring objects differ visibly in the
// test-play engine's shown picking image.
constexpr uint32_t VisiblePickingStep = 50;

int32_t Rounded(double value) { return ClampedRoundedLong(value); }

// One axis of the anchoring: the offset subtracted from the anchor point,
// and the drawn size, which stretches when both edges are anchored.
struct Axis {
    int32_t flags;             // the field's anchoring, shifted so that 1 is the near edge, 4 the far one
    uint8_t align;             // 0 near edge, 1 centre, 2 far edge
    int32_t design;            // the game's design size on this axis
    int32_t view, viewOrigin;  // the view's size and position
    int32_t base;              // the size as read from the interface file
};

int32_t AnchorOffset(const Axis& a, int32_t& size) {
    const bool nearEdge = a.flags & AnchorLeft, farEdge = a.flags & AnchorRight, grow = a.flags & AnchorGrow;
    const double growth = double(size) - a.base;
    if (nearEdge && farEdge) {
        if (a.design > 0) size = Rounded(double(a.view) / a.design * size);
        if (a.align == 1) return Rounded(-(double(a.view) - a.design) / 2);
        if (a.align == 2) return ClampedLong(int64_t(a.design) - a.view);
        return 0;
    }
    if (nearEdge) {
        if (!grow) return 0;
        if (a.align == 1) return Rounded(-growth / 2);
        if (a.align == 2) return Rounded(-growth);
        return 0;
    }
    if (farEdge) {
        const int64_t offset = int64_t(a.design) - a.view;
        if (!grow) return ClampedLong(offset);
        if (a.align == 0) return Rounded(double(offset) + growth);
        if (a.align == 1) return Rounded(double(offset) + growth / 2);
        return ClampedLong(offset);
    }
    return Rounded(std::floor((double(a.design) - a.view) / 2) - a.viewOrigin);
}

// The near edge of the field from its anchor point; an alignment outside 0
// to 2 leaves it unchanged.
void PlaceEdge(float anchor, int32_t size, int32_t offset, uint8_t align, int32_t& edge) {
    switch (align) {
        case 0: edge = Rounded(double(anchor) - offset); break;
        case 1: edge = Rounded(double(anchor) - double(size) / 2 - offset); break;
        case 2: edge = Rounded(double(anchor) - size - offset); break;
        default: break;
    }
}

int32_t WithAlpha(int32_t color, uint32_t alpha) {
    return int32_t((uint32_t(color) & 0x00FFFFFFu) | (alpha << 24));
}

void SetAlphaTest(bool on) {
    CheckDevice(DrawingDevice().SetRenderState(gfx::RsAlphaTestEnable, on ? 1 : 0), "SetRenderState");
}

void SetStage0Filters(uint32_t filter) {
    CheckDevice(DrawingDevice().SetTextureStageState(0, gfx::TssMinFilter, filter), "SetTextureStageState");
    CheckDevice(DrawingDevice().SetTextureStageState(0, gfx::TssMagFilter, filter), "SetTextureStageState");
}

}  // namespace

void GetFieldRect(int32_t map, int32_t field, int32_t viewX, int32_t viewY, int32_t viewWidth, int32_t viewHeight,
                  FieldRect& rect) {
    if (!Maps.Contains(map) || field < 0 || size_t(field) >= Maps[map].Fields.size()) return;
    const InterfaceField& f = Maps[map].Fields[size_t(field)];
    rect.Width = f.Width;
    rect.Height = f.FittedHeight;
    if (!PlayingFlag) {
        rect.OffsetX = ViewOriginRounded[0];
        rect.OffsetY = ViewOriginRounded[1];
    } else {
        const auto [designWidth, designHeight] = Session().DesignScreenSize();
        const int32_t flags = f.EdgeFlags;
        const int32_t grow = flags & AnchorGrow;
        const Axis across{(flags & (AnchorLeft | AnchorRight)) | grow, f.AlignH, designWidth, viewWidth, viewX,
                          f.LoadWidth};
        // Top and bottom moved onto the bits of left and right.
        const Axis down{((flags & AnchorTop) ? AnchorLeft : 0) | ((flags & AnchorBottom) ? AnchorRight : 0) | grow,
                        f.AlignV, designHeight, viewHeight, viewY, f.LoadHeight};
        rect.OffsetX = AnchorOffset(across, rect.Width);
        rect.OffsetY = AnchorOffset(down, rect.Height);
    }
    PlaceEdge(f.X, rect.Width, rect.OffsetX, f.AlignH, rect.Left);
    PlaceEdge(f.Y, rect.Height, rect.OffsetY, f.AlignV, rect.Top);
}

int32_t MakePickingColor(int32_t map, int32_t object) {
    // Unsigned, so that the bits shifted out of 32 are simply lost.
    const uint32_t step = CheatHitTestView ? VisiblePickingStep : 1u;
    return int32_t((uint32_t(map) << 15) + (uint32_t(object) + 1u) * step);
}

void DrawScreenOverlay(int32_t kind, int32_t color, float amount) {
    int32_t shown = 0;
    if (kind == OverlayFade) {
        shown = calvix::ColorLerp(WithAlpha(color, 0), color, amount);
    } else if (kind == OverlayCut) {
        if (amount < 0.5f) return;
        shown = color;
    } else {
        return;
    }
    DrawScreenQuad(nullptr, 0, 0, float(ScreenWidth), float(ScreenHeight), 0, 0, 1, 1, shown, 0);
}

void DrawLogo(float opacity) {
    if (!LogoTexture) return;
    constexpr float Width = 512, Height = 256;
    const float alpha = std::isnan(opacity) ? 0.0f : std::clamp(opacity, 0.0f, 1.0f);
    SetAlphaTest(false);
    SetStage0Filters(gfx::FilterLinear);
    DrawScreenQuad(LogoTexture, float(ScreenWidth) / 2 - Width / 2, float(ScreenHeight) / 2 - Height / 2, Width,
                   Height, 0, 0, 1, 1, WithAlpha(-1, uint32_t(std::nearbyint(alpha * 255.0f))), 0);
    SetAlphaTest(true);
    SetStage0Filters(gfx::FilterPoint);
}

}  // namespace tk
