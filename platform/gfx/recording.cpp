/*
 * Stands in for a graphics device without drawing: calls are logged with their arguments, then
 * checked and answered with result codes, while textures, buffers and surfaces live in plain
 * memory. RecordingGraphics answers adapter queries from the list it was given, and its
 * CreateDevice builds the RecordingDevice and keeps a plain pointer to it. State setters log first
 * and then hand the call to StateDevice, whose stored viewport, textures, stream and indices are
 * read back by the clear and draw calls. Refused calls are generally logged too, so the log shows
 * what was asked for, not what succeeded. CallsNamed reads that log back.
 */
#include "platform/gfx/recording.h"

#include "platform/gfx/resources.h"
#include "platform/gfx/shader.h"

#include <algorithm>
#include <bit>

namespace tk::gfx {

namespace {
// Keeps the exact bit pattern, so a float can sit among a call's integer arguments: 1.0f becomes
// 0x3F800000, where a plain conversion would turn 0.5f into 0.
uint32_t Bits(float value) { return std::bit_cast<uint32_t>(value); }
}  // namespace

// parameters_ must be filled before MakeOwnSurfaces runs, because that method reads the sizes and
// formats from it and takes no arguments.
RecordingDevice::RecordingDevice(const PresentParameters& parameters) : parameters_(parameters) {
    MakeOwnSurfaces();
    ResetStates(parameters.enableAutoDepthStencil != 0, parameters.backBufferWidth, parameters.backBufferHeight);
}

// Shared by the constructor and Reset. Both surfaces are replaced, not resized, so a caller still
// holding the old back buffer keeps a surface the device no longer uses.
void RecordingDevice::MakeOwnSurfaces() {
    const PresentParameters& p = parameters_;
    target_ = std::make_shared<MemorySurface>(p.backBufferWidth, p.backBufferHeight, p.backBufferFormat,
                                              (p.flags & PresentFlagLockableBackBuffer) != 0);
    // Dropped first so that a Reset with the automatic depth buffer turned off does not leave the
    // previous one in place.
    depthStencil_.reset();
    if (p.enableAutoDepthStencil)
        depthStencil_ = std::make_shared<MemorySurface>(p.backBufferWidth, p.backBufferHeight,
                                                        p.autoDepthStencilFormat, false);
}

// Returns copies in the order the calls were made, so later calls do not change the result; a name
// that was never logged gives an empty list.
std::vector<RecordedCall> RecordingDevice::CallsNamed(const std::string& name) const {
    std::vector<RecordedCall> found;
    std::copy_if(calls_.begin(), calls_.end(), std::back_inserter(found),
                 [&](const RecordedCall& call) { return call.name == name; });
    return found;
}

HResult RecordingDevice::Reset(PresentParameters& parameters) {
    Record({"Reset", {parameters.backBufferWidth, parameters.backBufferHeight, parameters.backBufferFormat,
                      parameters.windowed, static_cast<uint32_t>(parameters.deviceWindow)}});
    // A lost device refuses the reset before anything changes, so its parameters and surfaces stay
    // as they were. Any other level passes and ends as Ok, which is what lets Present succeed
    // again.
    if (level_ == ErrDeviceLost) return ErrDeviceLost;
    parameters_ = parameters;
    MakeOwnSurfaces();
    ResetStates(parameters.enableAutoDepthStencil != 0, parameters.backBufferWidth, parameters.backBufferHeight);
    level_ = Ok;
    return Ok;
}

HResult RecordingDevice::Present(WindowHandle overrideWindow) {
    Record({"Present", {static_cast<uint32_t>(overrideWindow)}});
    // Any level but Ok is reported as lost, including one from which Reset would succeed.
    return level_ == Ok ? Ok : ErrDeviceLost;
}

// There is no drawn picture to hand out, so the image is emptied and the call fails; it is also
// left out of the log.
HResult RecordingDevice::ReadBackBuffer(Image& image) {
    image = {};
    return ErrInvalidCall;
}

HResult RecordingDevice::BeginScene() {
    Record({"BeginScene"});
    return StateDevice::BeginScene();
}

HResult RecordingDevice::EndScene() {
    Record({"EndScene"});
    return StateDevice::EndScene();
}

// The depth value is logged as bits, so a clear to 1.0f shows 0x3F800000 as its third argument.
// Only the viewport's rectangle of the target is filled; depth and stencil are logged but change
// no surface, and the call succeeds whatever the flags.
HResult RecordingDevice::Clear(uint32_t flags, uint32_t color, float z, uint32_t stencil) {
    Record({"Clear", {flags, color, Bits(z), stencil}});
    // Nothing is drawn, but a lock of a cleared target reads the colour.
    if (auto* target = dynamic_cast<MemorySurface*>(target_.get()); target && (flags & ClearTarget))
        target->Fill(viewport_.x, viewport_.y, viewport_.width, viewport_.height, color);
    return Ok;
}

HResult RecordingDevice::SetRenderState(uint32_t state, uint32_t value) {
    Record({"SetRenderState", {state, value}});
    return StateDevice::SetRenderState(state, value);
}

HResult RecordingDevice::SetTextureStageState(uint32_t stage, uint32_t type, uint32_t value) {
    Record({"SetTextureStageState", {stage, type, value}});
    return StateDevice::SetTextureStageState(stage, type, value);
}

HResult RecordingDevice::SetTexture(uint32_t stage, std::shared_ptr<Texture> texture) {
    // The texture's address is taken before the pointer is moved into StateDevice; after the move
    // it would read as null. The log holds a plain pointer and does not keep the texture alive.
    Record({"SetTexture", {stage}, {}, {}, texture.get()});
    return StateDevice::SetTexture(stage, std::move(texture));
}

HResult RecordingDevice::SetTransform(uint32_t type, const Matrix& matrix) {
    // The matrix is copied into the log, so the caller may change its own afterwards without
    // altering the recorded values.
    Record({"SetTransform", {type}, std::vector<float>(matrix.m.begin(), matrix.m.end())});
    return StateDevice::SetTransform(type, matrix);
}

HResult RecordingDevice::SetViewport(const Viewport& viewport) {
    Record({"SetViewport", {viewport.x, viewport.y, viewport.width, viewport.height}, {viewport.minZ, viewport.maxZ}});
    return StateDevice::SetViewport(viewport);
}

HResult RecordingDevice::SetVertexShader(uint32_t handle) {
    Record({"SetVertexShader", {handle}});
    return StateDevice::SetVertexShader(handle);
}

HResult RecordingDevice::SetPixelShader(uint32_t handle) {
    Record({"SetPixelShader", {handle}});
    return StateDevice::SetPixelShader(handle);
}

HResult RecordingDevice::SetVertexShaderConstant(uint32_t reg, const float* data, uint32_t count) {
    // Each register holds four floats, so a count of 2 copies 8. Null data has nothing to copy and
    // is not logged, but the call still goes on to StateDevice for its result.
    if (data) Record({"SetVertexShaderConstant", {reg, count}, std::vector<float>(data, data + count * 4)});
    return StateDevice::SetVertexShaderConstant(reg, data, count);
}

HResult RecordingDevice::SetPixelShaderConstant(uint32_t reg, const float* data, uint32_t count) {
    if (data) Record({"SetPixelShaderConstant", {reg, count}, std::vector<float>(data, data + count * 4)});
    return StateDevice::SetPixelShaderConstant(reg, data, count);
}

// The log gets the declaration only, not the function's code. Both must parse and the program must
// not be a pixel shader; otherwise the handle is left untouched and no number is used up.
HResult RecordingDevice::CreateVertexShader(std::span<const uint32_t> declaration, std::span<const uint32_t> function,
                                            uint32_t& handle, uint32_t usage) {
    Record({"CreateVertexShader", std::vector<uint32_t>(declaration.begin(), declaration.end()), {}, {}, nullptr});
    VertexDeclaration parsed;
    ShaderProgram program;
    std::string error;
    if (!ParseDeclaration(declaration, parsed) || !DecodeShader(function, program, error) || program.pixel)
        return ErrInvalidCall;
    (void)usage;
    // Vertex and pixel shaders draw on one counter, and ShaderHandleBit marks the vertex ones.
    // With the counter at 5, a vertex shader gets ShaderHandleBit | 5 and a pixel shader made next
    // gets 6.
    handle = ShaderHandleBit | nextHandle_++;
    vertexShaders_[handle] = parsed.stride;
    return Ok;
}

HResult RecordingDevice::CreatePixelShader(std::span<const uint32_t> function, uint32_t& handle) {
    Record({"CreatePixelShader", std::vector<uint32_t>(function.begin(), function.end())});
    ShaderProgram program;
    std::string error;
    // The mirror of the vertex check: code that decodes but is not a pixel program is refused.
    if (!DecodeShader(function, program, error) || !program.pixel) return ErrInvalidCall;
    handle = nextHandle_++;
    pixelShaders_[handle] = true;
    return Ok;
}

HResult RecordingDevice::DeleteVertexShader(uint32_t handle) {
    Record({"DeleteVertexShader", {handle}});
    // erase returns how many entries it removed, so an unknown handle, or one already deleted,
    // gives 0 and fails without touching the current shader.
    if (!vertexShaders_.erase(handle)) return ErrInvalidCall;
    // Unsets the shader if it is in use, so the state does not go on naming a deleted handle.
    if (vertexShader_ == handle) vertexShader_ = 0;
    return Ok;
}

HResult RecordingDevice::DeletePixelShader(uint32_t handle) {
    Record({"DeletePixelShader", {handle}});
    // Works as DeleteVertexShader does, on the pixel shader's own table and current handle.
    if (!pixelShaders_.erase(handle)) return ErrInvalidCall;
    if (pixelShader_ == handle) pixelShader_ = 0;
    return Ok;
}

HResult RecordingDevice::CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                                       uint32_t format, uint32_t pool, std::shared_ptr<Texture>& texture) {
    Record({"CreateTexture", {width, height, levels, usage, format, pool}});
    auto made = std::make_shared<MemoryTexture>();
    // Init decides whether the size, level count and format are acceptable. Usage and pool are
    // only logged, and the caller's pointer changes only on success.
    if (!made->Init(width, height, levels, format)) return ErrInvalidCall;
    texture = std::move(made);
    return Ok;
}

HResult RecordingDevice::CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, uint32_t pool,
                                            std::shared_ptr<VertexBuffer>& buffer) {
    Record({"CreateVertexBuffer", {length, usage, fvf, pool}});
    // Lengths from 1 to MaxBufferLength are accepted; the bound is checked before the buffer is
    // made, so an oversized request allocates nothing.
    if (length == 0 || length > MaxBufferLength) return ErrInvalidCall;
    buffer = std::make_shared<MemoryVertexBuffer>(length, fvf);
    return Ok;
}

HResult RecordingDevice::CreateIndexBuffer(uint32_t length, uint32_t usage, uint32_t format, uint32_t pool,
                                           std::shared_ptr<IndexBuffer>& buffer) {
    Record({"CreateIndexBuffer", {length, usage, format, pool}});
    // Besides the length limits shared with vertex buffers, only the two index formats are
    // accepted.
    if (length == 0 || length > MaxBufferLength || (format != FormatIndex16 && format != FormatIndex32))
        return ErrInvalidCall;
    buffer = std::make_shared<MemoryIndexBuffer>(length, format);
    return Ok;
}

HResult RecordingDevice::CreateRenderTarget(uint32_t width, uint32_t height, uint32_t format, bool lockable,
                                            std::shared_ptr<Surface>& surface) {
    Record({"CreateRenderTarget", {width, height, format, lockable}});
    // CheckDeviceFormat uses the same format test for render targets, so the two must stay in
    // step. Each side must lie between 1 and MaxTextureSide.
    if (!IsRenderTargetFormat(format) || width == 0 || height == 0 || width > MaxTextureSide ||
        height > MaxTextureSide)
        return ErrInvalidCall;
    surface = std::make_shared<MemorySurface>(width, height, format, lockable);
    return Ok;
}

HResult RecordingDevice::SetRenderTarget(std::shared_ptr<Surface> target, std::shared_ptr<Surface> depthStencil) {
    // Logs whether a depth surface was given as 1 or 0, and the target's address, both read before
    // the pointers are moved away.
    Record({"SetRenderTarget", {depthStencil ? 1u : 0u}, {}, {}, target.get()});
    return StateDevice::SetRenderTarget(std::move(target), std::move(depthStencil));
}

// Accepts only surfaces of this device's own memory kind: a colour target that is not a depth
// surface, with either no depth surface or one that is. A cast of a null pointer gives null, so
// depthStencil is tested again to tell "none given" from "wrong kind".
HResult RecordingDevice::AttachTarget(Surface& target, Surface* depthStencil) {
    auto* colour = dynamic_cast<MemorySurface*>(&target);
    auto* depth = dynamic_cast<MemorySurface*>(depthStencil);
    if (!colour || colour->IsDepth() || (depthStencil && (!depth || !depth->IsDepth()))) return ErrInvalidCall;
    return Ok;
}

HResult RecordingDevice::DrawPrimitive(uint32_t type, uint32_t startVertex, uint32_t primitiveCount) {
    // Logs the bound stream's address, not its contents, so vertices changed later are not
    // preserved as they were at the draw.
    Record({"DrawPrimitive", {type, startVertex, primitiveCount}, {}, {}, stream_.get()});
    return CheckDraw(type, primitiveCount);
}

HResult RecordingDevice::DrawIndexedPrimitive(uint32_t type, uint32_t minIndex, uint32_t vertexCount,
                                              uint32_t startIndex, uint32_t primitiveCount) {
    Record({"DrawIndexedPrimitive", {type, minIndex, vertexCount, startIndex, primitiveCount}, {}, {}, indices_.get()});
    return CheckDraw(type, primitiveCount);
}

HResult RecordingDevice::DrawPrimitiveUP(uint32_t type, uint32_t primitiveCount, const void* vertices,
                                         uint32_t stride) {
    // The draw is checked before the vertices are read, since the byte count comes from the type
    // and primitive count. A refused draw or null vertices is still logged, without bytes, and a
    // failed check takes precedence over the null pointer in the result.
    if (HResult r = CheckDraw(type, primitiveCount); r != Ok || !vertices) {
        Record({"DrawPrimitiveUP", {type, primitiveCount, stride}});
        return r != Ok ? r : ErrInvalidCall;
    }
    const auto* bytes = static_cast<const uint8_t*>(vertices);
    // Widened before multiplying so that the product is not cut to 32 bits. Two separate triangles
    // use six vertices, so a stride of 20 copies 120 bytes.
    const size_t size = static_cast<size_t>(VertexCountOf(type, primitiveCount)) * stride;
    Record({"DrawPrimitiveUP", {type, primitiveCount, stride}, {}, std::vector<uint8_t>(bytes, bytes + size),
            textures_[0].get()});
    return Ok;
}

HResult RecordingDevice::DrawIndexedPrimitiveUP(uint32_t type, uint32_t minIndex, uint32_t vertexCount,
                                                uint32_t primitiveCount, const void* indices, uint32_t indexFormat,
                                                const void* vertices, uint32_t stride) {
    if (HResult r = CheckDraw(type, primitiveCount); r != Ok || !vertices || !indices) {
        Record({"DrawIndexedPrimitiveUP", {type, minIndex, vertexCount, primitiveCount, indexFormat, stride}});
        return r != Ok ? r : ErrInvalidCall;
    }
    // Copies just the range of vertices the call names: minIndex 4, vertexCount 3 and stride 24
    // skip 96 bytes and copy 72. The indices must not be null, but their values are not logged.
    const auto* bytes = static_cast<const uint8_t*>(vertices) + static_cast<size_t>(minIndex) * stride;
    Record({"DrawIndexedPrimitiveUP",
            {type, minIndex, vertexCount, primitiveCount, indexFormat, stride},
            {},
            std::vector<uint8_t>(bytes, bytes + static_cast<size_t>(vertexCount) * stride),
            textures_[0].get()});
    return Ok;
}

RecordingGraphics::RecordingGraphics(std::vector<AdapterInfo> adapters) : adapters_(std::move(adapters)) {}

// The unnamed flags argument has no effect on the answer.
HResult RecordingGraphics::GetAdapterIdentifier(uint32_t adapter, uint32_t, AdapterIdentifier& identifier) const {
    if (adapter >= adapters_.size()) return ErrInvalidCall;
    identifier = adapters_[adapter].identifier;
    return Ok;
}

uint32_t RecordingGraphics::GetAdapterModeCount(uint32_t adapter) const {
    // An unknown adapter has zero modes, so a loop over its modes simply does not run.
    return adapter < adapters_.size() ? static_cast<uint32_t>(adapters_[adapter].modes.size()) : 0;
}

HResult RecordingGraphics::EnumAdapterModes(uint32_t adapter, uint32_t mode, DisplayMode& displayMode) const {
    // The adapter is tested first, because the mode test already indexes the adapter list.
    if (adapter >= adapters_.size() || mode >= adapters_[adapter].modes.size()) return ErrInvalidCall;
    displayMode = adapters_[adapter].modes[mode];
    return Ok;
}

HResult RecordingGraphics::GetAdapterDisplayMode(uint32_t adapter, DisplayMode& displayMode) const {
    if (adapter >= adapters_.size()) return ErrInvalidCall;
    displayMode = adapters_[adapter].desktop;
    return Ok;
}

HResult RecordingGraphics::CheckDeviceFormat(uint32_t adapter, uint32_t deviceType, uint32_t adapterFormat,
                                             uint32_t usage, uint32_t resourceType, uint32_t checkFormat) const {
    // Logged even though the method is const, so queries show up beside CreateDevice in this
    // object's own log, separate from the device's.
    calls_.push_back({"CheckDeviceFormat", {adapter, deviceType, adapterFormat, usage, resourceType, checkFormat}});
    if (adapter >= adapters_.size()) return ErrInvalidCall;
    // The depth test comes first, so a usage with both flags is judged by the adapter's depth
    // formats alone. Without either flag, a format is available when it has a known size per
    // pixel.
    if (usage & UsageDepthStencil) {
        const auto& formats = adapters_[adapter].depthFormats;
        return std::find(formats.begin(), formats.end(), checkFormat) != formats.end() ? Ok : ErrNotAvailable;
    }
    // Only the formats CreateRenderTarget makes can be drawn into.
    if (usage & UsageRenderTarget) return IsRenderTargetFormat(checkFormat) ? Ok : ErrNotAvailable;
    return BytesPerPixel(checkFormat) > 0 ? Ok : ErrNotAvailable;
}

HResult RecordingGraphics::GetDeviceCaps(uint32_t adapter, uint32_t deviceType, DeviceCaps& caps) const {
    if (adapter >= adapters_.size()) return ErrInvalidCall;
    // Clears every capability before setting three of them, so nothing from the caller's old
    // contents remains. devCaps_ is the same for every adapter.
    caps = {};
    caps.deviceType = deviceType;
    caps.adapterOrdinal = adapter;
    caps.devCaps = devCaps_;
    return Ok;
}

HResult RecordingGraphics::CreateDevice(uint32_t adapter, uint32_t deviceType, WindowHandle focusWindow,
                                        uint32_t behaviourFlags, PresentParameters& parameters,
                                        std::unique_ptr<Device>& device) {
    const PresentParameters& p = parameters;
    // Logs the parameters as the caller passed them, before zero sizes are filled in and before
    // any failure.
    calls_.push_back({"CreateDevice",
                      {adapter, deviceType, static_cast<uint32_t>(focusWindow), behaviourFlags, p.backBufferWidth,
                       p.backBufferHeight, p.backBufferFormat, p.backBufferCount, p.multiSampleType, p.swapEffect,
                       static_cast<uint32_t>(p.deviceWindow), p.windowed, p.enableAutoDepthStencil,
                       p.autoDepthStencilFormat, p.flags, p.fullScreenRefreshRate, p.presentationInterval}});
    // A preset failure wins over the adapter check and leaves device untouched.
    if (createResult_ != Ok) return createResult_;
    if (adapter >= adapters_.size()) return ErrInvalidCall;
    // Works on a copy, so the caller's parameters keep their zeros. A windowed request of 0 by 600
    // on a 1024 by 768 desktop makes a 1024 by 600 back buffer; a full-screen zero is left as it
    // is.
    PresentParameters made = parameters;
    if (made.windowed && made.backBufferWidth == 0) made.backBufferWidth = adapters_[adapter].desktop.width;
    if (made.windowed && made.backBufferHeight == 0) made.backBufferHeight = adapters_[adapter].desktop.height;
    auto recording = std::make_unique<RecordingDevice>(made);
    // Taken before ownership moves to the caller. last_ does not own the device, so it is valid
    // only while the caller keeps that device alive.
    last_ = recording.get();
    device = std::move(recording);
    return Ok;
}

}  // namespace tk::gfx
