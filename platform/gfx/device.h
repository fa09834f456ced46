#pragma once

// The device and its resources behind abstract interfaces: the OpenGL
// implementation draws, the recording one keeps the calls it receives. The
// layer keeps no global state: a host makes a Graphics object, which makes
// the one device, which makes every resource. Resources are shared: a device
// keeps what is bound to it alive, as the platform's reference counts do.

#include "platform/gfx/types.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace tk::gfx {

struct LockedRect {
    int32_t pitch = 0;
    uint8_t* bits = nullptr;
};

class Texture {
public:
    virtual ~Texture() = default;
    virtual uint32_t LevelCount() const = 0;
    virtual uint32_t Width(uint32_t level = 0) const = 0;
    virtual uint32_t Height(uint32_t level = 0) const = 0;
    virtual uint32_t GetFormat() const = 0;
    // The pixels of a level stay in memory, rows top first, in the format's
    // own layout (A8R8G8B8 as B, G, R, A bytes); an unlock uploads them.
    virtual HResult LockRect(uint32_t level, LockedRect& locked) = 0;
    virtual HResult UnlockRect(uint32_t level) = 0;
};

// A colour or depth-stencil buffer a device draws into: its own back buffer
// and depth buffer, or a render target it made. A lockable colour surface
// locks for reading only: the pixels as drawn, rows top first, in the
// format's own layout (A8R8G8B8 as B, G, R, A bytes).
class Surface {
public:
    virtual ~Surface() = default;
    virtual uint32_t Width() const = 0;
    virtual uint32_t Height() const = 0;
    virtual uint32_t GetFormat() const = 0;
    virtual HResult LockRect(LockedRect& locked) = 0;
    virtual HResult UnlockRect() = 0;
};

class VertexBuffer {
public:
    virtual ~VertexBuffer() = default;
    virtual uint32_t Length() const = 0;
    virtual uint32_t VertexFormat() const = 0;
    // Offset and size 0 lock the whole buffer.
    virtual HResult Lock(uint32_t offset, uint32_t size, uint8_t*& data) = 0;
    virtual HResult Unlock() = 0;
};

class IndexBuffer {
public:
    virtual ~IndexBuffer() = default;
    virtual uint32_t Length() const = 0;
    virtual uint32_t IndexFormat() const = 0;  // FormatIndex16 or FormatIndex32
    virtual HResult Lock(uint32_t offset, uint32_t size, uint8_t*& data) = 0;
    virtual HResult Unlock() = 0;
};

// The image a device last presented, or its back buffer read back: packed
// ARGB pixels, rows top first.
struct Image {
    uint32_t width = 0, height = 0;
    std::vector<uint32_t> pixels;
    uint32_t At(uint32_t x, uint32_t y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

class Device {
public:
    virtual ~Device() = default;

    // 0, ErrDeviceLost while the device cannot draw, ErrDeviceNotReset once
    // it can again but waits for a reset.
    virtual HResult TestCooperativeLevel() = 0;
    virtual HResult Reset(PresentParameters& parameters) = 0;
    virtual PresentParameters GetPresentParameters() const = 0;
    // Shows the back buffer in the device window, or in the given one.
    virtual HResult Present(WindowHandle overrideWindow) = 0;
    // Reads the back buffer back exactly.
    virtual HResult ReadBackBuffer(Image& image) = 0;

    virtual HResult BeginScene() = 0;
    virtual HResult EndScene() = 0;
    // Clears the viewport's rectangle.
    virtual HResult Clear(uint32_t flags, uint32_t color, float z, uint32_t stencil) = 0;

    virtual HResult SetRenderState(uint32_t state, uint32_t value) = 0;
    virtual uint32_t GetRenderState(uint32_t state) const = 0;
    virtual HResult SetTextureStageState(uint32_t stage, uint32_t type, uint32_t value) = 0;
    virtual uint32_t GetTextureStageState(uint32_t stage, uint32_t type) const = 0;
    // nullptr unbinds; an unbound stage samples white.
    virtual HResult SetTexture(uint32_t stage, std::shared_ptr<Texture> texture) = 0;
    virtual Texture* GetTexture(uint32_t stage) const = 0;
    virtual HResult SetTransform(uint32_t type, const Matrix& matrix) = 0;
    virtual Matrix GetTransform(uint32_t type) const = 0;
    virtual HResult SetViewport(const Viewport& viewport) = 0;
    virtual Viewport GetViewport() const = 0;
    virtual HResult SetMaterial(const Material& material) = 0;
    virtual HResult SetLight(uint32_t index, const Light& light) = 0;
    virtual HResult LightEnable(uint32_t index, bool enable) = 0;

    // A vertex format, or a handle made by CreateVertexShader.
    virtual HResult SetVertexShader(uint32_t handle) = 0;
    virtual uint32_t GetVertexShader() const = 0;
    // 0 for none.
    virtual HResult SetPixelShader(uint32_t handle) = 0;
    virtual uint32_t GetPixelShader() const = 0;
    // The declaration is a run of tokens ended by 0xFFFFFFFF; the function the
    // tokens of AssembleShader.
    virtual HResult CreateVertexShader(std::span<const uint32_t> declaration, std::span<const uint32_t> function,
                                       uint32_t& handle, uint32_t usage) = 0;
    virtual HResult CreatePixelShader(std::span<const uint32_t> function, uint32_t& handle) = 0;
    virtual HResult DeleteVertexShader(uint32_t handle) = 0;
    virtual HResult DeletePixelShader(uint32_t handle) = 0;
    virtual HResult SetVertexShaderConstant(uint32_t reg, const float* data, uint32_t count) = 0;
    virtual HResult SetPixelShaderConstant(uint32_t reg, const float* data, uint32_t count) = 0;

    // Levels 0 make the whole chain down to 1 x 1.
    virtual HResult CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, uint32_t format,
                                  uint32_t pool, std::shared_ptr<Texture>& texture) = 0;
    virtual HResult CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, uint32_t pool,
                                       std::shared_ptr<VertexBuffer>& buffer) = 0;
    virtual HResult CreateIndexBuffer(uint32_t length, uint32_t usage, uint32_t format, uint32_t pool,
                                      std::shared_ptr<IndexBuffer>& buffer) = 0;
    // A colour surface to draw into (A8R8G8B8 or X8R8G8B8), zeros at first.
    virtual HResult CreateRenderTarget(uint32_t width, uint32_t height, uint32_t format, bool lockable,
                                       std::shared_ptr<Surface>& surface) = 0;
    // The surfaces drawn into: the back buffer and the device's own depth
    // buffer at creation and after a reset. No depth surface is null.
    virtual HResult GetRenderTarget(std::shared_ptr<Surface>& surface) = 0;
    virtual HResult GetDepthStencilSurface(std::shared_ptr<Surface>& surface) = 0;
    // Draws into the target (null keeps the current one) with the depth
    // surface (null: none, and no depth test), which must be at least the
    // target's size; the viewport becomes the whole target.
    virtual HResult SetRenderTarget(std::shared_ptr<Surface> target, std::shared_ptr<Surface> depthStencil) = 0;

    virtual HResult SetStreamSource(uint32_t stream, std::shared_ptr<VertexBuffer> buffer, uint32_t stride) = 0;
    virtual HResult SetIndices(std::shared_ptr<IndexBuffer> buffer, uint32_t baseVertexIndex) = 0;

    virtual HResult DrawPrimitive(uint32_t type, uint32_t startVertex, uint32_t primitiveCount) = 0;
    virtual HResult DrawIndexedPrimitive(uint32_t type, uint32_t minIndex, uint32_t vertexCount, uint32_t startIndex,
                                         uint32_t primitiveCount) = 0;
    virtual HResult DrawPrimitiveUP(uint32_t type, uint32_t primitiveCount, const void* vertices,
                                    uint32_t stride) = 0;
    virtual HResult DrawIndexedPrimitiveUP(uint32_t type, uint32_t minIndex, uint32_t vertexCount,
                                           uint32_t primitiveCount, const void* indices, uint32_t indexFormat,
                                           const void* vertices, uint32_t stride) = 0;
};

// The Direct3D object: adapters, modes, format checks and device creation.
class Graphics {
public:
    virtual ~Graphics() = default;
    virtual uint32_t GetAdapterCount() const = 0;
    virtual HResult GetAdapterIdentifier(uint32_t adapter, uint32_t flags, AdapterIdentifier& identifier) const = 0;
    virtual uint32_t GetAdapterModeCount(uint32_t adapter) const = 0;
    virtual HResult EnumAdapterModes(uint32_t adapter, uint32_t mode, DisplayMode& displayMode) const = 0;
    virtual HResult GetAdapterDisplayMode(uint32_t adapter, DisplayMode& displayMode) const = 0;
    // 0 when the format can be used for that usage and resource type on a
    // display in the adapter format, ErrNotAvailable when not.
    virtual HResult CheckDeviceFormat(uint32_t adapter, uint32_t deviceType, uint32_t adapterFormat, uint32_t usage,
                                      uint32_t resourceType, uint32_t checkFormat) const = 0;
    virtual HResult GetDeviceCaps(uint32_t adapter, uint32_t deviceType, DeviceCaps& caps) const = 0;
    // On success the device is made and the parameters hold the sizes it took.
    virtual HResult CreateDevice(uint32_t adapter, uint32_t deviceType, WindowHandle focusWindow,
                                 uint32_t behaviourFlags, PresentParameters& parameters,
                                 std::unique_ptr<Device>& device) = 0;
};

// One adapter as a platform offers it.
struct AdapterInfo {
    AdapterIdentifier identifier;
    std::vector<DisplayMode> modes;
    DisplayMode desktop;
    // Depth-stencil formats the adapter accepts.
    std::vector<uint32_t> depthFormats{FormatD16, FormatD24X8, FormatD24S8, FormatD32};
};

}  // namespace tk::gfx
