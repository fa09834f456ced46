/*
 * Owns the renderer's global state and wraps the Direct3D and platform calls that work on it.
 * CreateDirectX comes first, since CreateDirect3D and CreateDirectInput refuse to run without its
 * flag; then ChooseDisplayMode finds formats and CreateRenderDevice makes the device that
 * presenting, resetting and texture loading use. The kept PresentParameters link creation with
 * later resets. Failures are reported in different ways: creation functions return a code with 0
 * for success, some texture loaders return null, and CheckDevice and CreateTextureFromPackage
 * throw. Frame rate, cursor and collision box helpers complete the set.
 */
#include "engine/render/direct3d.h"

#include "engine/base/clock.h"
#include "engine/base/globals_group.h"
#include "engine/world/globals.h"
#include "engine/render/characters_pass.h"
#include "engine/render/device_setup.h"
#include "engine/render/drawing_state.h"
#include "engine/render/frame_advance.h"
#include "engine/render/globals.h"
#include "engine/hooks/host_port.h"
#include "engine/hooks/ports.h"
#include "engine/input/input_devices.h"
#include "engine/io/data_package.h"
#include "engine/render/primitives.h"
#include "engine/render/map_drawing.h"
#include "engine/render/overlay_passes.h"
#include "engine/render/screen_drawing.h"
#include "engine/render/texture_table.h"

#include "platform/gfx/math.h"
#include "platform/gfx/texture_loader.h"

#include <cmath>

namespace tk {

namespace {
// The cursor's display count when the host gives no cursor service.
int32_t OwnCursorCount = 0;
}  // namespace

// Never null, but the functions in the result may be empty, so callers test the one they need
// first.
const MediaPlatform& CurrentMediaPlatform() {
    const MediaPlatform* installed = InstalledPorts().media;
    return installed != nullptr ? *installed : NullMediaPlatform;
}

// Every global of the renderer (direct3d.h, device_setup.h, primitives.h),
// defined and reset from this one list.
#define TK_RENDER_GLOBALS(X)                  \
    X(Windowed, true)                         \
    X(ScreenWidth, 800)                       \
    X(ScreenHeight, 600)                      \
    X(ScreenFormat, gfx::FormatX8R8G8B8)      \
    X(ScreenRefresh, 0)                       \
    X(AdapterIndex, 0)                        \
    X(DeviceKind, gfx::DeviceHardware)        \
    X(DirectXCreated, false)                  \
    X(Direct3D, )                             \
    X(D3DXCreated, false)                     \
    X(RenderDevice, )                         \
    X(PresentParameters, )                    \
    X(DepthBufferFormat, 0)                   \
    X(DesktopMode, )                          \
    X(DeviceCaps, )                           \
    X(DisplayModes, )                         \
    X(Adapters, )                             \
    X(StartVertexFormat, 0)                   \
    X(FrameRate, 0)                           \
    X(FrameRateWindowStart, 0)                \
    X(FrameRateTick, 0)                       \
    X(FrameRateFrames, 0)                     \
    X(DirectionVectors, )                     \
    X(LogoTexture, )                          \
    X(TextureTable, )                         \
    X(SystemTextures, )                       \
    X(LibraryGraphicsStarted, false)          \
    X(ViewZoom, 1.0f)                         \
    X(PickingMode, false)                     \
    X(LightingVertexShader, 0)                \
    X(LightingPixelShader, 0)                 \
    X(ShadersInUse, false)                    \
    X(VertexDeclaration, )                    \
    X(LogoPicture, )                          \
    X(TestModeSet, false)                     \
    X(ScreenQuadVertices, )                   \
    X(WorldQuadVertices, )                    \
    X(LitQuadVertices, )                      \
    /* the overlay passes */                  \
    X(CheatAiCollisionView, false)            \
    /* the map drawer */                      \
    X(HighlightBlink, false)                  \
    X(MapsBeingDrawn, )                       \
    X(CurrentVertexShader, 450u)              \
    X(CurrentPixelShader, 0u)                 \
    X(DetailTranslucent, true)                \
    X(DetailShade, true)                      \
    X(DetailSpecular, true)                   \
    X(InstalledMapPasses, )                   \
    /* frame_advance.h */                     \
    X(DrawingAdvances, true)                  \
    X(AdvancedThisFrame, )                    \
    X(CarriedCopies, )                        \
    /* the frame drawer */                    \
    X(LogoFadeTime, 0)                        \
    X(SkipPresent, false)                     \
    X(CursorPlayback, )                       \
    X(CursorPlaybackEffect, -1)               \
    X(CheatShowFps, false)                    \
    X(CheatHitTestView, false)

// A new renderer global belongs in the list above, where its start value also becomes its reset
// value: ScreenWidth starts at 800 and Reset brings it back to 800.
TK_RENDER_GLOBALS(TK_DEFINE_GLOBAL)

void RenderGlobals::Reset() {
    // The live objects go first, in the order the renderer releases them.
    TerminateGraphics();
    // Follows TerminateGraphics, so the device is gone before the object that created it.
    ReleaseDirect3D();
    ReleaseDirectX();
    // Has to come after the releases. Run earlier, it would clear the device, the shader handles
    // and LibraryGraphicsStarted, and TerminateGraphics would find nothing left to end.
    TK_RENDER_GLOBALS(TK_RESET_GLOBAL)
    OwnCursorCount = 0;
}

// The renderer goes first, while the world's globals still hold their values.
void RenderGlobals::ResetAll() {
    Reset();
    WorldGlobals::ResetAll();
}

// Turns a result code into an exception; everything except gfx::Ok throws. The code is padded to
// eight hexadecimal digits, so 5 reads as 00000005.
void CheckDevice(gfx::HResult result, const char* call) {
    if (result == gfx::Ok) return;
    throw Error(result, QStringLiteral("The device call %1 failed with error %2.")
                            .arg(QLatin1String(call))
                            .arg(QString::number(static_cast<uint32_t>(result), 16).toUpper().rightJustified(8, u'0')));
}

// Fills the direction table and checks that the platform can create graphics; no graphics object
// is made yet. The table is filled even when the result is ObjectNotSet.
int32_t CreateDirectX() {
    const float quarter = 3.14159265f / 4, pi = 3.14159265f;
    for (int d = 0; d < 8; ++d) {
        // Starts at -180 degrees and moves on by 45. Entry 0 is (-1, 0), entry 1 at -135 degrees
        // is (-1, -1), entry 2 is (0, -1) and entry 4 is (1, 0). Rounding matters: the diagonals'
        // 0.707 becomes 1, where a plain cast would cut it to 0.
        const float angle = static_cast<float>(d) * quarter - pi;
        DirectionVectors[static_cast<size_t>(d)] = {static_cast<int32_t>(std::nearbyint(std::cos(angle))),
                                                    static_cast<int32_t>(std::nearbyint(std::sin(angle)))};
    }
    if (!CurrentMediaPlatform().createGraphics) return ObjectNotSet;
    DirectXCreated = true;
    return 0;
}

// Clears the flag alone. Objects already created stay alive, but new ones are refused until
// CreateDirectX runs again.
void ReleaseDirectX() { DirectXCreated = false; }

int32_t CreateDirectInput() {
    const MediaPlatform& platform = CurrentMediaPlatform();
    // Input depends on the same flag as graphics, so CreateDirectX must have succeeded even if
    // only input is wanted.
    if (!DirectXCreated || !platform.createInput) return ObjectNotSet;
    DirectInput = platform.createInput();
    return DirectInput ? 0 : ObjectNotSet;
}

int32_t CreateDirect3D() {
    if (!DirectXCreated) return ObjectNotSet;
    // Called without a test for an empty function, because DirectXCreated is set only after
    // CreateDirectX found createGraphics present.
    Direct3D = CurrentMediaPlatform().createGraphics();
    return Direct3D ? 0 : static_cast<int32_t>(gfx::ErrNotAvailable);
}

void ReleaseDirect3D() { Direct3D.reset(); }

// Makes no object. It sets the flag and gives the screen quad's vertices an rhw of 1, which
// pretransformed vertices need to be drawn without perspective scaling.
void CreateD3DX() {
    D3DXCreated = true;
    for (ScreenVertex& vertex : ScreenQuadVertices) vertex.rhw = 1.0f;
}

void ReleaseD3DX() { D3DXCreated = false; }

// With no Direct3D object or no adapters the old list stays as it was. Otherwise it is rebuilt
// with one entry per adapter, and the index in the list is the adapter number.
void ListAdapters() {
    if (!Direct3D) return;
    const uint32_t count = Direct3D->GetAdapterCount();
    if (count == 0) return;
    Adapters.assign(count, {});
    // Asked without the WHQL level (flag 2).
    for (uint32_t i = 0; i < count; ++i) Direct3D->GetAdapterIdentifier(i, 2, Adapters[i]);
}

// A negative adapter is turned away before the cast, which would make 4294967295 of -1. As with
// the adapters, an early return leaves the previous list in place.
void ListDisplayModes(int32_t adapter) {
    if (!Direct3D || adapter < 0) return;
    const uint32_t count = Direct3D->GetAdapterModeCount(static_cast<uint32_t>(adapter));
    if (count == 0) return;
    DisplayModes.assign(count, {});
    for (uint32_t i = 0; i < count; ++i) Direct3D->EnumAdapterModes(static_cast<uint32_t>(adapter), i, DisplayModes[i]);
}

// Unlisted formats give 0. InitDevices passes this result on as the wanted bit depth, and there 0
// means that any depth will do.
int32_t GetFormatBitDepth(int32_t format) {
    switch (format) {
        case 20: return 24;
        case 21:
        case 22: return 32;
        case 23:
        case 24:
        case 25:
        case 26:
        case 29:
        case 30: return 16;
        case 27:
        case 28:
        case 40:
        case 41: return 8;
        default: return 0;
    }
}

namespace {

// The first candidate the Direct3D object accepts for the format, or 0.
int32_t FindDepthFormat(int32_t format, bool wantDepth, bool wantStencil) {
    // The 0 here looks the same to the caller as a search without a match.
    if (!wantDepth && !wantStencil) return 0;
    // The order of both lists is the order of preference. The stencil candidates also close the
    // depth list, so a plain depth request can still end up with one of them. If the adapter takes
    // just 79 and 80, a stencil request yields 79 and a depth request yields 80.
    static constexpr int32_t Stencil[] = {75, 79, 73};
    static constexpr int32_t DepthFirst[] = {80, 77, 71, 75, 79, 73};
    const std::span<const int32_t> candidates = wantStencil ? std::span<const int32_t>(Stencil)
                                                            : std::span<const int32_t>(DepthFirst);
    // Uses Direct3D without a test, so the caller must have checked it, as ChooseDisplayMode does.
    for (int32_t candidate : candidates)
        if (Direct3D->CheckDeviceFormat(static_cast<uint32_t>(AdapterIndex), static_cast<uint32_t>(DeviceKind),
                                        static_cast<uint32_t>(format), gfx::UsageDepthStencil, gfx::ResourceSurface,
                                        static_cast<uint32_t>(candidate)) == gfx::Ok)
            return candidate;
    return 0;
}

}  // namespace

// Searches for a display format that has a depth format to go with it, and relaxes the request
// when there is none. format is written only when a mode or the desktop is found, so the caller
// must give it a start value; depthFormat is set to 0 at the start.
void ChooseDisplayMode(int32_t width, int32_t height, int32_t bits, int32_t refresh, int32_t& format,
                       int32_t& depthFormat, bool wantDepth, bool wantStencil) {
    depthFormat = 0;
    if (!Direct3D) return;
    // A missing size with no other wish means the desktop's own format, which is how InitDevices
    // asks for a window.
    if ((width == 0 || height == 0) && bits == 0 && refresh == 0) {
        gfx::DisplayMode desktop;
        Direct3D->GetAdapterDisplayMode(static_cast<uint32_t>(AdapterIndex), desktop);
        format = static_cast<int32_t>(desktop.format);
        depthFormat = FindDepthFormat(format, wantDepth, wantStencil);
    } else {
        // Lists the modes afresh at each attempt, including the relaxed ones below, and overwrites
        // DisplayModes.
        ListDisplayModes(AdapterIndex);
        for (const gfx::DisplayMode& mode : DisplayModes) {
            // Size must match exactly, while 0 for bits or refresh accepts any value.
            const bool matches = static_cast<int32_t>(mode.width) == width &&
                                 static_cast<int32_t>(mode.height) == height &&
                                 (bits == 0 || GetFormatBitDepth(static_cast<int32_t>(mode.format)) == bits) &&
                                 (refresh == 0 || static_cast<int32_t>(mode.refreshRate) == refresh);
            if (!matches) continue;
            format = static_cast<int32_t>(mode.format);
            depthFormat = FindDepthFormat(format, wantDepth, wantStencil);
            // The first matching mode with a depth format wins. Without one the search goes on,
            // and format keeps that of the last mode that matched.
            if (depthFormat != 0) break;
        }
    }
    if (depthFormat != 0) return;
    // Refresh rate is given up first, then stencil. A request for 60 Hz with depth and stencil is
    // tried as it is, then at any rate, then at any rate without stencil. Each call drops one
    // wish, so the recursion ends, at worst with depthFormat 0.
    if (refresh != 0) ChooseDisplayMode(width, height, bits, 0, format, depthFormat, wantDepth, wantStencil);
    else if (wantDepth && wantStencil) ChooseDisplayMode(width, height, bits, refresh, format, depthFormat, wantDepth, false);
}

// DesktopMode must be current before this runs, because a Direct3D 8 window has to use the
// desktop's format for its back buffer.
void SetWindowedPresentation(gfx::PresentParameters& p) {
    p.backBufferFormat = DesktopMode.format;
    p.swapEffect = gfx::SwapDiscard;
    p.backBufferCount = 0;
    // 0: the window's client size, followed by every reset.
    p.backBufferWidth = 0;
    p.backBufferHeight = 0;
    p.fullScreenRefreshRate = 0;
    p.windowed = 1;
}

// Unlike a window, full screen needs an exact mode, so the values should come from a mode the
// adapter lists, as found by ChooseDisplayMode.
void SetFullScreenPresentation(gfx::PresentParameters& p, int32_t format, int32_t width, int32_t height,
                               int32_t refresh, int32_t backBufferCount) {
    p.backBufferFormat = static_cast<uint32_t>(format);
    p.swapEffect = gfx::SwapFlip;
    p.backBufferCount = static_cast<uint32_t>(backBufferCount);
    p.backBufferWidth = static_cast<uint32_t>(width);
    p.backBufferHeight = static_cast<uint32_t>(height);
    p.fullScreenRefreshRate = static_cast<uint32_t>(refresh);
    p.windowed = 0;
}

// Creates the device and records what later calls need. A format of 0 means windowed, and width,
// height, refresh and back buffer count are then ignored. The result is 0 or an error code.
// RenderDevice is replaced only once creation succeeds, but DesktopMode, DeviceCaps and
// PresentParameters may already have changed when it fails.
int32_t CreateRenderDevice(gfx::WindowHandle window, int32_t width, int32_t height, int32_t format, int32_t refresh,
                           int32_t backBufferCount, int32_t depthFormat, bool lockableBackBuffer) {
    if (!Direct3D) return ObjectNotSet;
    const auto adapter = static_cast<uint32_t>(AdapterIndex);
    const auto deviceType = static_cast<uint32_t>(DeviceKind);
    // Read before the parameters are built, since both the palette test and
    // SetWindowedPresentation use DesktopMode.
    if (gfx::HResult r = Direct3D->GetAdapterDisplayMode(adapter, DesktopMode); r != gfx::Ok) return r;
    if (gfx::HResult r = Direct3D->GetDeviceCaps(adapter, deviceType, DeviceCaps); r != gfx::Ok) return r;
    gfx::PresentParameters p;
    if (format == 0) {
        // A window takes over the desktop's format, so a palette desktop rules out a windowed
        // device.
        if (DesktopMode.format == gfx::FormatP8 || DesktopMode.format == gfx::FormatA8P8) return gfx::ErrInvalidDevice;
        SetWindowedPresentation(p);
    } else {
        SetFullScreenPresentation(p, format, width, height, refresh, backBufferCount);
    }
    p.enableAutoDepthStencil = 0;
    if (depthFormat != 0) {
        // Tested again against the back buffer format really used. A refusal is not fatal: the
        // user is told and the device is made without a depth buffer.
        if (Direct3D->CheckDeviceFormat(adapter, deviceType, p.backBufferFormat, gfx::UsageDepthStencil,
                                        gfx::ResourceSurface, static_cast<uint32_t>(depthFormat)) == gfx::Ok) {
            p.enableAutoDepthStencil = 1;
        } else {
            Host().ShowMessage(QStringLiteral("Could not create depth buffer."), QStringLiteral("Depth Buffer Warning"),
                               MessageIcon::Information);
        }
    }
    p.autoDepthStencilFormat = static_cast<uint32_t>(depthFormat);
    p.multiSampleType = 0;
    p.deviceWindow = window;
    p.flags = lockableBackBuffer ? gfx::PresentFlagLockableBackBuffer : 0;
    // Without hardware transform and lighting the vertices are processed in software, so the
    // device can still be created.
    const uint32_t behaviour = (DeviceCaps.devCaps & gfx::DevCapsHwTransformAndLight)
                                   ? gfx::CreateHardwareVertexProcessing
                                   : gfx::CreateSoftwareVertexProcessing;
    PresentParameters = p;
    // The device fills in the sizes it took; the kept parameters keep 0 for
    // "the window's client size", so that a reset follows the window.
    gfx::PresentParameters given = p;
    std::unique_ptr<gfx::Device> device;
    if (gfx::HResult r = Direct3D->CreateDevice(adapter, deviceType, window, behaviour, given, device); r != gfx::Ok)
        return r;
    RenderDevice = std::move(device);
    // A refused depth format keeps its number in the parameters, but the
    // device has no depth buffer to clear.
    DepthBufferFormat = p.enableAutoDepthStencil ? depthFormat : 0;
    // 0 means no start format is wanted. If setting it fails, the error is returned although
    // RenderDevice already holds the new device.
    if (StartVertexFormat != 0) {
        if (gfx::HResult r = RenderDevice->SetVertexShader(static_cast<uint32_t>(StartVertexFormat)); r != gfx::Ok)
            return r;
    }
    return 0;
}

void PlaceDeviceWindow(gfx::WindowHandle window, bool fullScreen, bool resize) {
    const MediaPlatform& platform = CurrentMediaPlatform();
    if (platform.placeWindow) platform.placeWindow(window, fullScreen, resize, ScreenWidth, ScreenHeight);
}

// With a window, the device is moved to it and reset whatever its state. With 0 it is reset only
// when it was lost and reports that it can now be reset; a working device, or one still lost, is
// left alone.
void ResetDeviceWindow(gfx::WindowHandle window) {
    if (!RenderDevice) return;
    if (window != 0) {
        PresentParameters.deviceWindow = window;
    } else if (RenderDevice->TestCooperativeLevel() != gfx::ErrDeviceNotReset) {
        return;
    }
    gfx::PresentParameters given = PresentParameters;
    RenderDevice->Reset(given);
}

void PresentFrame(gfx::WindowHandle overrideWindow) {
    // A frame is dropped without an error while the device is lost or waiting for a reset.
    if (!RenderDevice || RenderDevice->TestCooperativeLevel() != gfx::Ok) return;
    RenderDevice->Present(overrideWindow);
}

std::shared_ptr<gfx::Texture> CreateTextureFromBytes(std::span<const uint8_t> bytes, int32_t width, int32_t height,
                                                     uint32_t colorKey, int32_t format, int32_t filter,
                                                     int32_t mipLevels, int32_t mipFilter) {
    // Negative numbers are refused here because the casts below would turn them into huge unsigned
    // values. The caller cannot tell this null from a failed load.
    if (!RenderDevice || width < 0 || height < 0 || mipLevels < 0 || format < 0) return nullptr;
    std::shared_ptr<gfx::Texture> texture;
    // The managed pool lets the texture survive a device reset, so ResetDeviceWindow need not
    // reload it.
    const gfx::HResult r = gfx::CreateTextureFromFileInMemoryEx(
        *RenderDevice, bytes, static_cast<uint32_t>(width), static_cast<uint32_t>(height),
        static_cast<uint32_t>(mipLevels), 0, static_cast<uint32_t>(format), gfx::PoolManaged,
        static_cast<uint32_t>(filter), static_cast<uint32_t>(mipFilter), colorKey, texture);
    return r == gfx::Ok ? texture : nullptr;
}

// The picture is handed on by move, so the caller should not use it after the call. Bad arguments
// or a missing device return null before that happens.
std::shared_ptr<gfx::Texture> CreateTextureFromPicture(gfx::DecodedPicture&& picture, int32_t width, int32_t height,
                                                       int32_t format, int32_t filter, int32_t mipLevels) {
    if (!RenderDevice || width < 0 || height < 0 || mipLevels < 0 || format < 0) return nullptr;
    std::shared_ptr<gfx::Texture> texture;
    const gfx::HResult r = gfx::CreateTextureFromPicture(
        *RenderDevice, std::move(picture), static_cast<uint32_t>(width), static_cast<uint32_t>(height),
        static_cast<uint32_t>(mipLevels), 0, static_cast<uint32_t>(format), gfx::PoolManaged,
        static_cast<uint32_t>(filter), texture);
    return r == gfx::Ok ? texture : nullptr;
}

// Has three outcomes: null when the package has no such entry, an exception when there is no
// device or the texture cannot be made, and otherwise the texture. Negative sizes, levels and
// formats count as 0 instead of being refused.
std::shared_ptr<gfx::Texture> CreateTextureFromPackage(const QString& name, int32_t width, int32_t height,
                                                       uint32_t colorKey, int32_t format, int32_t filter,
                                                       int32_t mipLevels, int32_t mipFilter) {
    // Looked up before the device test, so an unknown name gives null even when there is no
    // device.
    const int32_t index = FindPackageEntry(name);
    if (index < 0) return nullptr;
    if (!RenderDevice) throw Error(ObjectNotSet, QStringLiteral("There is no device to make the texture of %1 on.").arg(name));
    std::shared_ptr<gfx::Texture> texture;
    const gfx::HResult r = gfx::CreateTextureFromFileInMemoryEx(
        *RenderDevice, PackageEntries[static_cast<size_t>(index)].bytes, static_cast<uint32_t>(std::max(width, 0)),
        static_cast<uint32_t>(std::max(height, 0)), static_cast<uint32_t>(std::max(mipLevels, 0)), 0,
        static_cast<uint32_t>(std::max(format, 0)), gfx::PoolManaged, static_cast<uint32_t>(filter),
        static_cast<uint32_t>(mipFilter), colorKey, texture);
    if (r != gfx::Ok)
        throw Error(r, QStringLiteral("Could not make a texture of %1.").arg(name));
    return texture;
}

// Builds a left-handed view. The eye and the target must differ and up must not be parallel to the
// line between them, or the axes cannot be formed.
gfx::Matrix MakeLookAtMatrix(float eyeX, float eyeY, float eyeZ, float atX, float atY, float atZ, float upX,
                             float upY, float upZ) {
    return gfx::MatrixLookAtLH({eyeX, eyeY, eyeZ}, {atX, atY, atZ}, {upX, upY, upZ});
}

// Meant to be called once per drawn frame, as each call counts as one. The rate is an average over
// the current window: 30 frames in 500 ms give 30 / 0.5 = 60.
void UpdateFrameRate() {
    if (FrameRateWindowStart == 0) FrameRateWindowStart = TickCount();
    FrameRateTick = TickCount();
    ++FrameRateFrames;
    // Subtracting as unsigned keeps the span right when the tick count wraps: from 2147483640 to
    // -2147483640 it gives 16.
    const int32_t passed = static_cast<int32_t>(static_cast<uint32_t>(FrameRateTick) -
                                                static_cast<uint32_t>(FrameRateWindowStart));
    // The first 100 ms are skipped, which avoids a division by zero and wild values from a few
    // frames. Until then the previous rate stays.
    if (passed > 100) FrameRate = static_cast<float>(FrameRateFrames / (static_cast<double>(passed) / 1000));
    // A new window starts after five seconds, so old frames stop weighing on the rate.
    if (passed > 5000) {
        FrameRateWindowStart = FrameRateTick;
        FrameRateFrames = 0;
    }
}

// Visibility follows a counter, with 0 or more meaning shown, so one call may not be enough. From
// -3, showing takes three steps, to 0; from 2, hiding also takes three, to -1. At least one step
// is made even if the cursor is already in the wanted state.
void ShowMouseCursor(bool show) {
    auto change = [](bool raise) {
        // The service must return the count after the change, because the loops below end on that
        // value.
        if (const MediaPlatform& platform = CurrentMediaPlatform(); platform.showCursor)
            return platform.showCursor(raise);
        return raise ? ++OwnCursorCount : --OwnCursorCount;
    };
    if (show) {
        while (change(true) < 0) {
        }
    } else {
        while (change(false) >= 0) {
        }
    }
}

calvix::CollisionRect MakeRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2) { return {x1, y1, x2, y2}; }

// Takes a size and stores the far corner: (10, 20) with 30 by 40 becomes (10, 20, 40, 60).
calvix::CollisionRect MakeRectFromSize(int32_t x, int32_t y, int32_t width, int32_t height) {
    return {x, y, x + width, y + height};
}

// The z pair comes last, after both x and y corners, and the corners are stored as given, without
// sorting.
calvix::CollisionBox MakeBox(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t z1, int32_t z2) {
    return {x1, y1, x2, y2, z1, z2};
}

// Moves the box in place. Both ends of an axis shift by the same amount, so its size stays the
// same.
void OffsetBox(calvix::CollisionBox& box, int32_t dx, int32_t dy, int32_t dz) {
    box.x1 += dx;
    box.x2 += dx;
    box.y1 += dy;
    box.y2 += dy;
    box.z1 += dz;
    box.z2 += dz;
}

}  // namespace tk
