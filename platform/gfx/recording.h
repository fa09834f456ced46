/*
 * Lets a test see what was asked of a graphics device. The test gives RecordingGraphics its
 * adapters, lets the code under test create a device through it, then takes LastDevice() and reads
 * that device's Calls(). RecordingDevice adds to StateDevice a log of RecordedCall values in order
 * of arrival, and tables of shader handles that answer the handle queries of its base. The device
 * and the factory keep separate logs, and Calls() on either returns the live vector, so copy what
 * must outlast further calls.
 */
#pragma once

// A device for tests that keeps every call it receives, in order, with its
// arguments, and the state it was left in. It draws nothing.

#include "platform/gfx/device.h"
#include "platform/gfx/state_device.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tk::gfx {

// One logged call as a plain value. The vectors own their elements, so an entry stays readable
// after the caller's arrays have gone; the object pointer is the exception.
struct RecordedCall {
    // Only the name is required, so {"EndScene"} alone builds a call without arguments. In
    // name(std::move(name)) the outer name is the member and the inner one the parameter.
    RecordedCall(std::string name, std::vector<uint32_t> args = {}, std::vector<float> floats = {},
                 std::vector<uint8_t> data = {}, const void* object = nullptr)
        : name(std::move(name)), args(std::move(args)), floats(std::move(floats)), data(std::move(data)),
          object(object) {}
    std::string name;
    std::vector<uint32_t> args;   // numbers and the bits of Singles
    std::vector<float> floats;    // matrices, constants, viewport depths
    std::vector<uint8_t> data;    // the vertices of a user-memory draw
    // Serves for identity only: it owns nothing, so compare it with a pointer the test still holds
    // rather than follow it.
    const void* object = nullptr; // the texture or buffer the call names
};

class RecordingDevice : public StateDevice {
public:
    explicit RecordingDevice(const PresentParameters& parameters);

    // The next recorded call can move the elements, so references into this vector do not last
    // beyond it.
    const std::vector<RecordedCall>& Calls() const { return calls_; }
    // Empties the log alone; shaders, handles, parameters and the cooperative level stay, so a
    // test can drop the set-up calls and look at what follows.
    void ClearCalls() { calls_.clear(); }
    // The calls of that name, in order.
    std::vector<RecordedCall> CallsNamed(const std::string& name) const;
    // Makes TestCooperativeLevel answer this until a reset.
    void SetCooperativeLevel(HResult level) { level_ = level; }

    // Answers from level_ without logging, so polling the device adds no entries to Calls().
    HResult TestCooperativeLevel() override { return level_; }
    HResult Reset(PresentParameters& parameters) override;
    PresentParameters GetPresentParameters() const override { return parameters_; }
    HResult Present(WindowHandle overrideWindow) override;
    HResult ReadBackBuffer(Image& image) override;
    HResult BeginScene() override;
    HResult EndScene() override;
    HResult Clear(uint32_t flags, uint32_t color, float z, uint32_t stencil) override;
    HResult SetRenderState(uint32_t state, uint32_t value) override;
    HResult SetTextureStageState(uint32_t stage, uint32_t type, uint32_t value) override;
    HResult SetTexture(uint32_t stage, std::shared_ptr<Texture> texture) override;
    HResult SetTransform(uint32_t type, const Matrix& matrix) override;
    HResult SetViewport(const Viewport& viewport) override;
    HResult SetVertexShader(uint32_t handle) override;
    HResult SetPixelShader(uint32_t handle) override;
    HResult SetVertexShaderConstant(uint32_t reg, const float* data, uint32_t count) override;
    HResult SetPixelShaderConstant(uint32_t reg, const float* data, uint32_t count) override;
    HResult CreateVertexShader(std::span<const uint32_t> declaration, std::span<const uint32_t> function,
                               uint32_t& handle, uint32_t usage) override;
    HResult CreatePixelShader(std::span<const uint32_t> function, uint32_t& handle) override;
    HResult DeleteVertexShader(uint32_t handle) override;
    HResult DeletePixelShader(uint32_t handle) override;
    HResult CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, uint32_t format,
                          uint32_t pool, std::shared_ptr<Texture>& texture) override;
    HResult CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, uint32_t pool,
                               std::shared_ptr<VertexBuffer>& buffer) override;
    HResult CreateIndexBuffer(uint32_t length, uint32_t usage, uint32_t format, uint32_t pool,
                              std::shared_ptr<IndexBuffer>& buffer) override;
    HResult CreateRenderTarget(uint32_t width, uint32_t height, uint32_t format, bool lockable,
                               std::shared_ptr<Surface>& surface) override;
    HResult SetRenderTarget(std::shared_ptr<Surface> target, std::shared_ptr<Surface> depthStencil) override;
    HResult DrawPrimitive(uint32_t type, uint32_t startVertex, uint32_t primitiveCount) override;
    HResult DrawIndexedPrimitive(uint32_t type, uint32_t minIndex, uint32_t vertexCount, uint32_t startIndex,
                                 uint32_t primitiveCount) override;
    // The vertices come without a length: the size follows from VertexCountOf(type,
    // primitiveCount) times the stride. Two triangles of a TriangleList with a stride of 24 are 6
    // vertices, so 144 bytes.
    HResult DrawPrimitiveUP(uint32_t type, uint32_t primitiveCount, const void* vertices, uint32_t stride) override;
    HResult DrawIndexedPrimitiveUP(uint32_t type, uint32_t minIndex, uint32_t vertexCount, uint32_t primitiveCount,
                                   const void* indices, uint32_t indexFormat, const void* vertices,
                                   uint32_t stride) override;

protected:
    // The presence of the key is the whole test. count() leaves the map as it is, where operator[]
    // would insert the handle and could not be used in a const method.
    bool IsVertexShader(uint32_t handle) const override { return vertexShaders_.count(handle) > 0; }
    bool IsPixelShader(uint32_t handle) const override { return pixelShaders_.count(handle) > 0; }
    HResult AttachTarget(Surface& target, Surface* depthStencil) override;

private:
    // Takes the call by value and moves it in, so the vectors of a temporary are handed over
    // without a copy.
    void Record(RecordedCall call) { calls_.push_back(std::move(call)); }
    // The back buffer and depth buffer of the parameters, drawn into.
    void MakeOwnSurfaces();

    PresentParameters parameters_;
    HResult level_ = Ok;
    std::vector<RecordedCall> calls_;
    std::map<uint32_t, uint32_t> vertexShaders_;  // handle -> declaration stride
    // The key alone says that the shader exists: IsPixelShader does not look at the bool.
    std::map<uint32_t, bool> pixelShaders_;
    uint32_t nextHandle_ = 1;
};

// Adapters as the test gives them; CreateDevice makes RecordingDevices and
// keeps a pointer to the last one (owned by the caller).
class RecordingGraphics : public Graphics {
public:
    explicit RecordingGraphics(std::vector<AdapterInfo> adapters);

    // Null before the first device. Use the pointer only while the holder of the unique_ptr from
    // CreateDevice keeps the device alive.
    RecordingDevice* LastDevice() const { return last_; }
    // The calls made of this object: CreateDevice and CheckDeviceFormat.
    const std::vector<RecordedCall>& Calls() const { return calls_; }
    // Makes every later CreateDevice fail with this result (Ok to succeed).
    void SetCreateDeviceResult(HResult result) { createResult_ = result; }
    void SetDevCaps(uint32_t devCaps) { devCaps_ = devCaps; }

    uint32_t GetAdapterCount() const override { return static_cast<uint32_t>(adapters_.size()); }
    HResult GetAdapterIdentifier(uint32_t adapter, uint32_t flags, AdapterIdentifier& identifier) const override;
    uint32_t GetAdapterModeCount(uint32_t adapter) const override;
    HResult EnumAdapterModes(uint32_t adapter, uint32_t mode, DisplayMode& displayMode) const override;
    HResult GetAdapterDisplayMode(uint32_t adapter, DisplayMode& displayMode) const override;
    HResult CheckDeviceFormat(uint32_t adapter, uint32_t deviceType, uint32_t adapterFormat, uint32_t usage,
                              uint32_t resourceType, uint32_t checkFormat) const override;
    HResult GetDeviceCaps(uint32_t adapter, uint32_t deviceType, DeviceCaps& caps) const override;
    HResult CreateDevice(uint32_t adapter, uint32_t deviceType, WindowHandle focusWindow, uint32_t behaviourFlags,
                         PresentParameters& parameters, std::unique_ptr<Device>& device) override;

private:
    std::vector<AdapterInfo> adapters_;
    // Mutable because CheckDeviceFormat is const and is logged all the same.
    mutable std::vector<RecordedCall> calls_;
    RecordingDevice* last_ = nullptr;
    HResult createResult_ = Ok;
    uint32_t devCaps_ = DevCapsHwTransformAndLight;
};

}  // namespace tk::gfx
