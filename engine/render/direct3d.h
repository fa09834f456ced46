#pragma once

// The bottom layer of the renderer: the graphics objects of a play session
// (the root object, the Direct3D object, the utility object and the one
// device, RenderDevice), display modes and depth formats, presenting,
// resets, textures from image bytes, and a few small shared services.

#include "engine/base/types.h"

#include "platform/gfx/device.h"
#include "platform/input/input.h"

#include <QString>

#include <calvix/records.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace tk::gfx {
struct DecodedPicture;
}

namespace tk {

// What the host's windowing gives the renderer, a port the program provides:
// the graphics and input objects to make (OpenGL over SDL2 in the programs,
// headless or recording in tests), and the window services. Unset window
// services do nothing; the null form makes nothing.
struct MediaPlatform {
    std::function<std::unique_ptr<gfx::Graphics>()> createGraphics;
    std::function<std::unique_ptr<input::InputSystem>()> createInput;
    // Places the window for the mode (top-most and at 0, 0 with that size in
    // full screen when resize is set).
    std::function<void(gfx::WindowHandle, bool fullScreen, bool resize, int32_t width, int32_t height)> placeWindow;
    // Fits the window so that its client area has that size; answers the
    // client size it really got.
    std::function<std::pair<int32_t, int32_t>(gfx::WindowHandle, int32_t width, int32_t height)> fitClientArea;
    // Raises (true) or lowers the cursor's display count; answers the new count.
    std::function<int32_t(bool show)> showCursor;
    // The window's client size and whether it is minimised; false when there
    // is no such window.
    std::function<bool(gfx::WindowHandle, int32_t& width, int32_t& height, bool& minimised)> clientArea;
    // Another program's window has the input focus.
    std::function<bool()> otherWindowInForeground;
    // The system cursor in the window's client coordinates, also when it
    // lies outside the client area; false when there is no such window.
    std::function<bool(gfx::WindowHandle, int32_t& x, int32_t& y)> cursorInWindow;
};
// The null form: every member empty (no graphics, no input, no window
// service).
inline const MediaPlatform NullMediaPlatform{};
// The platform in force; never null.
const MediaPlatform& CurrentMediaPlatform();

// The display settings of the session.
extern bool Windowed;
extern int32_t ScreenWidth;
extern int32_t ScreenHeight;
extern int32_t ScreenFormat;
extern int32_t ScreenRefresh;
extern int32_t AdapterIndex;
extern int32_t DeviceKind;  // 1 hardware, 2 the reference rasteriser

// Set while the root object exists (CreateDirectX to ReleaseDirectX).
extern bool DirectXCreated;
extern std::unique_ptr<gfx::Graphics> Direct3D;
extern bool D3DXCreated;
extern std::unique_ptr<gfx::Device> RenderDevice;
extern gfx::PresentParameters PresentParameters;
// The depth-stencil format of the device's depth buffer; 0 when it has none.
extern int32_t DepthBufferFormat;
extern gfx::DisplayMode DesktopMode;
extern gfx::DeviceCaps DeviceCaps;
extern std::vector<gfx::DisplayMode> DisplayModes;
extern std::vector<gfx::AdapterIdentifier> Adapters;
extern int32_t StartVertexFormat;

extern float FrameRate;
extern int32_t FrameRateWindowStart;
extern int32_t FrameRateTick;
extern int32_t FrameRateFrames;

struct DirectionStep {
    int32_t x = 0, y = 0;
    bool operator==(const DirectionStep&) const = default;
};
extern std::array<DirectionStep, 8> DirectionVectors;

int32_t CreateDirectX();
void ReleaseDirectX();
// Makes the input layer's DirectInput object from the root object and the
// media platform; ObjectNotSet without them.
int32_t CreateDirectInput();
int32_t CreateDirect3D();
void ReleaseDirect3D();
void CreateD3DX();
void ReleaseD3DX();

void ListAdapters();
void ListDisplayModes(int32_t adapter);
int32_t GetFormatBitDepth(int32_t format);
// Width, height, bits and refresh 0 mean any. The depth format is set to 0
// at entry; the format is written only when a mode (or the desktop) is found.
void ChooseDisplayMode(int32_t width, int32_t height, int32_t bits, int32_t refresh, int32_t& format,
                       int32_t& depthFormat, bool wantDepth, bool wantStencil);
// The presentation of a windowed device (the desktop's format, the window's
// client size) and of a full-screen one in a display mode.
void SetWindowedPresentation(gfx::PresentParameters& p);
void SetFullScreenPresentation(gfx::PresentParameters& p, int32_t format, int32_t width, int32_t height,
                               int32_t refresh, int32_t backBufferCount);
int32_t CreateRenderDevice(gfx::WindowHandle window, int32_t width, int32_t height, int32_t format, int32_t refresh,
                           int32_t backBufferCount, int32_t depthFormat, bool lockableBackBuffer);
void PlaceDeviceWindow(gfx::WindowHandle window, bool fullScreen, bool resize);
void ResetDeviceWindow(gfx::WindowHandle window);
void PresentFrame(gfx::WindowHandle overrideWindow);

// Nothing (an empty pointer) on any error. Mip levels 0 make the whole chain.
std::shared_ptr<gfx::Texture> CreateTextureFromBytes(std::span<const uint8_t> bytes, int32_t width, int32_t height,
                                                     uint32_t colorKey, int32_t format, int32_t filter,
                                                     int32_t mipLevels, int32_t mipFilter);
// The same from a picture decoded already (its colour key applied).
std::shared_ptr<gfx::Texture> CreateTextureFromPicture(gfx::DecodedPicture&& picture, int32_t width, int32_t height,
                                                       int32_t format, int32_t filter, int32_t mipLevels);
// Nothing when the package holds no such entry; a failure to make the
// texture from its bytes is raised.
std::shared_ptr<gfx::Texture> CreateTextureFromPackage(const QString& name, int32_t width, int32_t height,
                                                       uint32_t colorKey, int32_t format, int32_t filter,
                                                       int32_t mipLevels, int32_t mipFilter);

gfx::Matrix MakeLookAtMatrix(float eyeX, float eyeY, float eyeZ, float atX, float atY, float atZ, float upX,
                             float upY, float upZ);
void UpdateFrameRate();
void ShowMouseCursor(bool show);

calvix::CollisionRect MakeRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
calvix::CollisionRect MakeRectFromSize(int32_t x, int32_t y, int32_t width, int32_t height);
calvix::CollisionBox MakeBox(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t z1, int32_t z2);
void OffsetBox(calvix::CollisionBox& box, int32_t dx, int32_t dy, int32_t dz);

// Raises the device's failure as an error naming the call; nothing on success.
void CheckDevice(gfx::HResult result, const char* call);

}  // namespace tk
