/*
 * Draws into a lockable off-screen target and copies its pixels into a FreeImage bitmap. One
 * shared capture record links the two halves: the first call saves the device's current target and
 * depth surface and switches to the capture surface, the second restores them, then locks and
 * copies. A model preview runs its drawing between the two and ends the capture on failure too, so
 * that the device is not left pointing at the preview surface. Device calls go through
 * CheckDevice, and the order begin, draw, end must be kept.
 */
#include "editor/resources/module/capture_render.h"

#include "editor/resources/module/picture_helpers.h"
#include "engine/base/error.h"
#include "engine/render/direct3d.h"
#include "engine/render/map_drawing.h"

#include "platform/gfx/device.h"
#include "platform/gfx/math.h"

#include <calvix/calvix.h>

#include <cmath>
#include <cstring>

namespace tk {

namespace {

// The surfaces a capture keeps between its two calls; all empty outside one.
struct CaptureState {
    // Shared ownership keeps the former target and depth surface alive until they are put back.
    std::shared_ptr<gfx::Surface> surface, previousTarget, previousDepth;
};
// A non-null surface here is what marks a capture as in progress.
CaptureState Capture;

gfx::Device& CaptureDevice() {
    if (!RenderDevice) Fail(QStringLiteral("There is no device to render on."));
    return *RenderDevice;
}

void BeginCapture(int32_t width, int32_t height, std::shared_ptr<gfx::Surface>& surface) {
    gfx::Device& device = CaptureDevice();
    if (Capture.surface) Fail(QStringLiteral("A capture is already in progress."));
    // Filled locally and moved into Capture only after the target is switched, so a begin that
    // fails partway leaves no capture in progress and can be tried again.
    CaptureState state;
    CheckDevice(device.GetRenderTarget(state.previousTarget), "GetRenderTarget");
    CheckDevice(device.GetDepthStencilSurface(state.previousDepth), "GetDepthStencilSurface");
    if (!surface)
        CheckDevice(device.CreateRenderTarget(static_cast<uint32_t>(std::max(width, 0)),
                                              static_cast<uint32_t>(std::max(height, 0)), gfx::FormatA8R8G8B8, true,
                                              surface),
                    "CreateRenderTarget");
    state.surface = surface;
    // The depth surface already in force stays bound beside the new target.
    CheckDevice(device.SetRenderTarget(state.surface, state.previousDepth), "SetRenderTarget");
    Capture = std::move(state);
}

// The locked A8R8G8B8 pixels into a new 32-bit bitmap, channel by channel
// into FreeImage's own byte order, the surface's top line as the picture's.
Bitmap CopyLocked(const gfx::LockedRect& locked, uint32_t width, uint32_t height) {
    Bitmap bitmap(FreeImage_Allocate(static_cast<int>(width), static_cast<int>(height), 32, FI_RGBA_RED_MASK,
                                     FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK));
    if (!bitmap) Fail(QStringLiteral("Not enough memory for a %1x%2 picture.").arg(width).arg(height));
    for (uint32_t y = 0; y < height; ++y) {
        // Rows are found by the pitch, since a locked row may be longer than width * 4 bytes.
        const uint8_t* source = locked.bits + static_cast<size_t>(y) * static_cast<size_t>(locked.pitch);
        BYTE* line = FreeImage_GetScanLine(bitmap.get(), static_cast<int>(height - 1 - y));
        for (uint32_t x = 0; x < width; ++x, source += 4, line += 4) {
            uint32_t argb = 0;
            // Copied into an integer so that the shifts work on the value: 0xFF800000 gives alpha
            // 255, red 128, green and blue 0.
            std::memcpy(&argb, source, 4);
            line[FI_RGBA_RED] = static_cast<BYTE>(argb >> 16);
            line[FI_RGBA_GREEN] = static_cast<BYTE>(argb >> 8);
            line[FI_RGBA_BLUE] = static_cast<BYTE>(argb);
            line[FI_RGBA_ALPHA] = static_cast<BYTE>(argb >> 24);
        }
    }
    return bitmap;
}

Bitmap EndCapture() {
    gfx::Device& device = CaptureDevice();
    if (!Capture.surface) Fail(QStringLiteral("No capture is in progress."));
    // Cleared before any device call, so a failure below still ends the capture and the next begin
    // is accepted.
    CaptureState state = std::exchange(Capture, {});
    // Restored before the lock, so a failed lock or copy leaves the device on its former target.
    CheckDevice(device.SetRenderTarget(state.previousTarget, state.previousDepth), "SetRenderTarget");
    gfx::Surface& surface = *state.surface;
    gfx::LockedRect locked;
    CheckDevice(surface.LockRect(locked), "LockRect");
    Bitmap bitmap;
    try {
        bitmap = CopyLocked(locked, surface.Width(), surface.Height());
    } catch (...) {
        // The result is ignored here so that the exception from the copy is the one that travels
        // on.
        surface.UnlockRect();
        throw;
    }
    CheckDevice(surface.UnlockRect(), "UnlockRect");
    return bitmap;
}

// The stored model without the run-time handles, so that loading it
// leaves the caller's mesh and textures alone.
calvix::Graphic StoredModel(const calvix::Graphic& graphic) {
    calvix::Graphic copy;
    copy.tgKind = graphic.tgKind;
    copy.tgModel = graphic.tgModel;
    copy.tgModelTextures = graphic.tgModelTextures;
    // Zeroed handles keep the copy from sharing the textures of the caller's graphic, which
    // ModelUnload will be called against.
    for (calvix::ModelTexture& texture : copy.tgModelTextures) texture.tgmtTexture = 0;
    return copy;
}

void DrawModelPreview(const calvix::Graphic& graphic) {
    gfx::Device& device = *RenderDevice;
    ApplyDefaultRenderStates();
    // About 35.31, so the 32 x 32 picture covers 80 units across and about 70.63 up.
    const float halfHeight = 24.0f + 16.0f / std::sqrt(2.0f);
    CheckDevice(device.SetTransform(gfx::TransformProjection,
                                    gfx::MatrixOrthoOffCenterLH(-40, 40, -halfHeight, halfHeight, 1, 4096)),
                "SetTransform");
    // The eye is 700 units back and 700 up, a 45 degree view from about 990 units away, well
    // between the near plane at 1 and the far plane at 4096.
    CheckDevice(device.SetTransform(gfx::TransformView, MakeLookAtMatrix(0.5f, 700.5f, 700, 0.5f, 0.5f, 0, 0, 0, 1)),
                "SetTransform");
    CheckDevice(device.SetTransform(gfx::TransformWorld, gfx::MatrixScaling(1, 0.75f, 0.75f)), "SetTransform");
    CheckDevice(device.SetRenderState(gfx::RsLighting, 1), "SetRenderState");
    CheckDevice(device.SetRenderState(gfx::RsAmbient, 0xFFFFFFFFu), "SetRenderState");
    CheckDevice(device.SetRenderState(gfx::RsCullMode, gfx::CullCounterClockwise), "SetRenderState");
    CheckDevice(device.SetVertexShader(gfx::FvfXyz | gfx::FvfNormal | (1u << gfx::FvfTexCountShift)),
                "SetVertexShader");
    CheckDevice(device.SetTextureStageState(0, gfx::TssMinFilter, gfx::FilterLinear), "SetTextureStageState");
    // With only attenuation1 set, the light falls off as one over the distance: at the origin,
    // about 111 units away, less than a hundredth is left. The white ambient state above therefore
    // matters far more to the brightness.
    gfx::Light light;
    light.type = gfx::LightPoint;
    light.position = {64, 64, 64};
    light.diffuse = light.ambient = {1, 1, 1, 0};
    light.specular = {0, 0, 0, 0};
    light.range = 128;
    light.attenuation0 = 0;
    light.attenuation1 = 1;
    light.attenuation2 = 0;
    CheckDevice(device.SetLight(0, light), "SetLight");
    CheckDevice(device.LightEnable(0, true), "LightEnable");
    std::shared_ptr<gfx::Surface> depth;
    CheckDevice(device.GetDepthStencilSurface(depth), "GetDepthStencilSurface");
    // A device made without a depth buffer clears and draws without one.
    const uint32_t clear = gfx::ClearTarget | (depth ? gfx::ClearZBuffer : 0u);
    // The background becomes the colour key, and depth starts at 1, the farthest value.
    CheckDevice(device.Clear(clear, ColorKey, 1, 0), "Clear");
    CheckDevice(device.BeginScene(), "BeginScene");
    calvix::Graphic model = StoredModel(graphic);
    calvix::ModelLoad(model);
    calvix::ModelDraw(model, 1, 1, 1, 1);
    calvix::ModelUnload(model);
    CheckDevice(device.EndScene(), "EndScene");
}

}  // namespace

// Only drops the references; the device's render target is not put back.
void CaptureGlobals::Reset() { Capture = {}; }

Bitmap CaptureRender(int32_t width, int32_t height, std::shared_ptr<gfx::Surface>& surface) {
    if (width != 0 || height != 0) {
        BeginCapture(width, height, surface);
        return {};
    }
    return EndCapture();
}

// Unlike CaptureRender, answers a null bitmap rather than raising when there is no device. The
// surface starts empty, so each preview gets a fresh target.
Bitmap RenderModelPreview(const calvix::Graphic& graphic) {
    if (!RenderDevice) return {};
    std::shared_ptr<gfx::Surface> surface;
    CaptureRender(ModelPreviewSize, ModelPreviewSize, surface);
    try {
        DrawModelPreview(graphic);
    } catch (...) {
        // The device draws into its own surfaces again whatever failed.
        std::shared_ptr<gfx::Surface> ignored;
        // A second failure while ending the capture is swallowed, so the caller sees the drawing
        // error that came first.
        try {
            CaptureRender(0, 0, ignored);
        } catch (...) {
        }
        throw;
    }
    return CaptureRender(0, 0, surface);
}

}  // namespace tk
