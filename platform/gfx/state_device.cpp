/*
 * Checks and stores the state that a concrete device draws with. A typical setter rejects bad
 * arguments, returns Ok early when the value is already held, calls BeforeChange while the old
 * value is still in place, then stores the new one and moves stateVersion_. That order lets a
 * device finish work batched under the old state, and redundant calls don't break up a batch.
 * Texture, stream and index bindings are stored without moving the version. ResetStates sets the
 * starting point, and CheckDraw decides whether a draw may go ahead.
 */
#include "platform/gfx/state_device.h"

#include "platform/gfx/resources.h"

#include <algorithm>
#include <bit>

namespace tk::gfx {

// Overwrites the state directly, without BeforeChange, so nothing batched earlier is drawn from
// here. The surfaces in target_ and depthStencil_ are left alone; only the size used for viewport
// checks is taken from the arguments.
void StateDevice::ResetStates(bool depthBuffer, uint32_t width, uint32_t height) {
    targetWidth_ = width;
    targetHeight_ = height;
    renderStates_.fill(0);
    auto& rs = renderStates_;
    rs[RsZEnable] = depthBuffer ? 1 : 0;
    rs[RsFillMode] = FillSolid;
    rs[RsShadeMode] = ShadeGouraud;
    rs[RsZWriteEnable] = 1;
    rs[RsLastPixel] = 1;
    rs[RsSrcBlend] = BlendOne;
    rs[RsDestBlend] = BlendZero;
    rs[RsCullMode] = CullCounterClockwise;
    rs[RsZFunc] = CmpLessEqual;
    rs[RsAlphaFunc] = CmpAlways;
    // Float-valued states share the uint32_t array as raw bits, so 1.0f is held as 0x3F800000 and
    // must be read back with a bit cast, not a numeric conversion.
    rs[RsFogEnd] = std::bit_cast<uint32_t>(1.0f);
    rs[RsFogDensity] = std::bit_cast<uint32_t>(1.0f);
    rs[RsStencilFail] = StencilKeep;
    rs[RsStencilZFail] = StencilKeep;
    rs[RsStencilPass] = StencilKeep;
    rs[RsStencilFunc] = CmpAlways;
    rs[RsStencilMask] = 0xFFFFFFFFu;
    rs[RsStencilWriteMask] = 0xFFFFFFFFu;
    rs[RsTextureFactor] = 0xFFFFFFFFu;
    rs[RsClipping] = 1;
    rs[RsLighting] = 1;
    rs[RsColorVertex] = 1;
    rs[RsLocalViewer] = 1;
    rs[RsDiffuseMaterialSource] = SourceColor1;
    rs[RsSpecularMaterialSource] = SourceColor2;
    rs[RsMultisampleAntialias] = 1;
    rs[RsColorWriteEnable] = 0xF;
    rs[RsBlendOp] = BlendOpAdd;
    for (uint32_t stage = 0; stage < TextureStageCount; ++stage) {
        auto& s = stageStates_[stage];
        s.fill(0);
        // Only stage 0 starts active, multiplying texture by current colour; the later stages
        // start disabled.
        s[TssColorOp] = stage == 0 ? TopModulate : TopDisable;
        s[TssColorArg1] = TaTexture;
        s[TssColorArg2] = TaCurrent;
        s[TssAlphaOp] = stage == 0 ? TopSelectArg1 : TopDisable;
        s[TssAlphaArg1] = TaTexture;
        s[TssAlphaArg2] = TaCurrent;
        // By default a stage reads the coordinate set of its own number, so stage 2 uses set 2.
        s[TssTexCoordIndex] = stage;
        s[TssAddressU] = AddressWrap;
        s[TssAddressV] = AddressWrap;
        s[TssAddressW] = AddressWrap;
        s[TssMagFilter] = FilterPoint;
        s[TssMinFilter] = FilterPoint;
        s[TssMipFilter] = FilterNone;
    }
    textures_.fill(nullptr);
    world_ = view_ = projection_ = Matrix{};
    viewport_ = {0, 0, width, height, 0, 1};
    material_ = {};
    lights_.clear();
    // Zero means no vertex shader or vertex format is chosen, and CheckDraw refuses to draw until
    // SetVertexShader has stored one.
    vertexShader_ = 0;
    pixelShader_ = 0;
    vertexConstants_.fill(0);
    pixelConstants_.fill(0);
    stream_.reset();
    streamStride_ = 0;
    indices_.reset();
    baseVertexIndex_ = 0;
    inScene_ = false;
    // Counts on instead of returning to its initial value, so a version remembered from before the
    // reset doesn't match the new state.
    ++stateVersion_;
}

HResult StateDevice::BeginScene() {
    if (inScene_) return ErrInvalidCall;
    inScene_ = true;
    return Ok;
}

HResult StateDevice::EndScene() {
    if (!inScene_) return ErrInvalidCall;
    // Runs while inScene_ is still true, so batched draws are handled as part of the scene that is
    // ending.
    BeforeChange();
    inScene_ = false;
    return Ok;
}

HResult StateDevice::SetRenderState(uint32_t state, uint32_t value) {
    if (state >= RenderStateCount) return ErrInvalidCall;
    if (renderStates_[state] == value) return Ok;
    BeforeChange();
    renderStates_[state] = value;
    ++stateVersion_;
    return Ok;
}

uint32_t StateDevice::GetRenderState(uint32_t state) const {
    // An index out of range reads as 0, which a caller can't tell from a stored 0.
    return state < RenderStateCount ? renderStates_[state] : 0;
}

HResult StateDevice::SetTextureStageState(uint32_t stage, uint32_t type, uint32_t value) {
    if (stage >= TextureStageCount || type >= TextureStageStateCount) return ErrInvalidCall;
    if (stageStates_[stage][type] == value) return Ok;
    BeforeChange();
    stageStates_[stage][type] = value;
    ++stateVersion_;
    return Ok;
}

uint32_t StateDevice::GetTextureStageState(uint32_t stage, uint32_t type) const {
    return stage < TextureStageCount && type < TextureStageStateCount ? stageStates_[stage][type] : 0;
}

HResult StateDevice::SetTexture(uint32_t stage, std::shared_ptr<Texture> texture) {
    if (stage >= TextureStageCount) return ErrInvalidCall;
    // Compares pointers, not contents: binding the same texture object again is no change, even if
    // its pixels have been altered since.
    if (textures_[stage] == texture) return Ok;
    BeforeChange();
    textures_[stage] = std::move(texture);
    return Ok;
}

Texture* StateDevice::GetTexture(uint32_t stage) const {
    return stage < TextureStageCount ? textures_[stage].get() : nullptr;
}

HResult StateDevice::SetTransform(uint32_t type, const Matrix& matrix) {
    Matrix* target = type == TransformWorld ? &world_ : type == TransformView ? &view_
                     : type == TransformProjection                          ? &projection_
                                                                            : nullptr;
    if (!target) return ErrInvalidCall;
    if (*target == matrix) return Ok;
    BeforeChange();
    *target = matrix;
    ++stateVersion_;
    return Ok;
}

Matrix StateDevice::GetTransform(uint32_t type) const {
    if (type == TransformWorld) return world_;
    if (type == TransformView) return view_;
    if (type == TransformProjection) return projection_;
    // An unknown type yields a default Matrix, the same value ResetStates gives the three
    // transforms.
    return Matrix{};
}

// The offset is compared with the target size first, so the unsigned subtractions can't wrap. On a
// target 640 wide, x = 600 leaves 40, so a width of 40 passes and 41 is refused. The depth test is
// written as a negated range, which also refuses NaN.
HResult StateDevice::SetViewport(const Viewport& viewport) {
    // The rectangle must lie inside the target, as the platform demands.
    if (viewport.width == 0 || viewport.height == 0 || viewport.x > targetWidth_ || viewport.y > targetHeight_ ||
        viewport.width > targetWidth_ - viewport.x || viewport.height > targetHeight_ - viewport.y ||
        !(viewport.minZ >= 0 && viewport.minZ <= 1 && viewport.maxZ >= 0 && viewport.maxZ <= 1))
        return ErrInvalidCall;
    if (viewport_ == viewport) return Ok;
    BeforeChange();
    viewport_ = viewport;
    ++stateVersion_;
    return Ok;
}

HResult StateDevice::SetMaterial(const Material& material) {
    if (material_ == material) return Ok;
    BeforeChange();
    material_ = material;
    ++stateVersion_;
    return Ok;
}

HResult StateDevice::SetLight(uint32_t index, const Light& light) {
    if (light.type < LightPoint || light.type > LightDirectional) return ErrInvalidCall;
    // The lookup creates a default, disabled slot for a new index, even when the call then returns
    // early. Setting a light leaves its enabled flag as it was.
    LightSlot& slot = lights_[index];
    if (slot.light == light) return Ok;
    BeforeChange();
    slot.light = light;
    ++stateVersion_;
    return Ok;
}

HResult StateDevice::LightEnable(uint32_t index, bool enable) {
    LightSlot& slot = lights_[index];
    if (slot.enabled == enable) return Ok;
    if (enable) {
        // The slot being enabled is still off here, so the count covers only other lights. Once
        // MaxActiveLights are on, one more is refused, and its slot stays stored but disabled.
        const auto active = std::count_if(lights_.begin(), lights_.end(), [](const auto& l) { return l.second.enabled; });
        if (active >= static_cast<long>(MaxActiveLights)) return ErrInvalidCall;
    }
    BeforeChange();
    slot.enabled = enable;
    ++stateVersion_;
    return Ok;
}

HResult StateDevice::SetVertexShader(uint32_t handle) {
    // The handle has two meanings: with ShaderHandleBit set it must name a vertex shader the
    // device knows, otherwise it is a vertex format code whose stride must not be zero.
    if (handle & ShaderHandleBit) {
        if (!IsVertexShader(handle)) return ErrInvalidCall;
    } else if (FvfStride(handle) == 0) {
        return ErrInvalidCall;
    }
    if (vertexShader_ == handle) return Ok;
    BeforeChange();
    vertexShader_ = handle;
    ++stateVersion_;
    return Ok;
}

HResult StateDevice::SetPixelShader(uint32_t handle) {
    // Zero is accepted without a lookup and unbinds the pixel shader.
    if (handle != 0 && !IsPixelShader(handle)) return ErrInvalidCall;
    if (pixelShader_ == handle) return Ok;
    BeforeChange();
    pixelShader_ = handle;
    ++stateVersion_;
    return Ok;
}

HResult StateDevice::SetVertexShaderConstant(uint32_t reg, const float* data, uint32_t count) {
    // Checking reg first keeps the subtraction from wrapping, and together the tests bound count *
    // 4. With 96 registers, reg 95 takes a count of 1 but not 2; reg 96 passes only with a count
    // of 0, which changes nothing.
    if (!data || reg > VertexConstantCount || count > VertexConstantCount - reg) return ErrInvalidCall;
    float* target = vertexConstants_.data() + reg * 4;
    if (std::equal(data, data + count * 4, target)) return Ok;
    BeforeChange();
    std::copy(data, data + count * 4, target);
    ++stateVersion_;
    return Ok;
}

HResult StateDevice::SetPixelShaderConstant(uint32_t reg, const float* data, uint32_t count) {
    if (!data || reg > PixelConstantCount || count > PixelConstantCount - reg) return ErrInvalidCall;
    // The pixel shader model holds constants in -1 .. 1.
    std::array<float, PixelConstantCount * 4> clamped{};
    // Clamping comes before the comparison, so the stored and new values are compared in the same
    // form: setting 2.0 twice stores 1.0 the first time and counts as no change the second.
    for (uint32_t i = 0; i < count * 4; ++i) clamped[i] = std::clamp(data[i], -1.0f, 1.0f);
    float* target = pixelConstants_.data() + reg * 4;
    if (std::equal(clamped.begin(), clamped.begin() + count * 4, target)) return Ok;
    BeforeChange();
    std::copy(clamped.begin(), clamped.begin() + count * 4, target);
    ++stateVersion_;
    return Ok;
}

HResult StateDevice::GetRenderTarget(std::shared_ptr<Surface>& surface) {
    surface = target_;
    return surface ? Ok : ErrInvalidCall;
}

HResult StateDevice::GetDepthStencilSurface(std::shared_ptr<Surface>& surface) {
    // A null surface is a valid answer here, meaning no depth buffer is attached, whereas
    // GetRenderTarget reports an error for null.
    surface = depthStencil_;
    return Ok;
}

HResult StateDevice::SetRenderTarget(std::shared_ptr<Surface> target, std::shared_ptr<Surface> depthStencil) {
    // A null target keeps the current one, but a null depthStencil detaches the depth buffer.
    if (!target) target = target_;
    if (!target) return ErrInvalidCall;
    // A depth buffer may be larger than the target, never smaller.
    if (depthStencil && (depthStencil->Width() < target->Width() || depthStencil->Height() < target->Height()))
        return ErrInvalidCall;
    BeforeChange();
    // Attaching comes before the members are assigned, so a refusal leaves the stored surfaces,
    // size and viewport as they were.
    if (HResult r = AttachTarget(*target, depthStencil.get()); r != Ok) return r;
    target_ = std::move(target);
    depthStencil_ = std::move(depthStencil);
    targetWidth_ = target_->Width();
    targetHeight_ = target_->Height();
    // A new target discards the earlier viewport for one covering the whole surface, so a caller
    // wanting a smaller one must set it afterwards.
    viewport_ = {0, 0, targetWidth_, targetHeight_, 0, 1};
    ++stateVersion_;
    return Ok;
}

HResult StateDevice::SetStreamSource(uint32_t stream, std::shared_ptr<VertexBuffer> buffer, uint32_t stride) {
    if (stream != 0) return ErrInvalidCall;
    // Nothing is compared here, so binding the same buffer again still triggers BeforeChange.
    BeforeChange();
    stream_ = std::move(buffer);
    streamStride_ = stride;
    return Ok;
}

HResult StateDevice::SetIndices(std::shared_ptr<IndexBuffer> buffer, uint32_t baseVertexIndex) {
    BeforeChange();
    indices_ = std::move(buffer);
    baseVertexIndex_ = baseVertexIndex;
    return Ok;
}

HResult StateDevice::CheckDraw(uint32_t type, uint32_t primitiveCount) const {
    // A VertexCountOf result of zero rejects the primitive type and count together. Stream and
    // index bindings are not examined here.
    if (!inScene_ || primitiveCount == 0 || VertexCountOf(type, primitiveCount) == 0) return ErrInvalidCall;
    if (vertexShader_ == 0) return ErrInvalidCall;
    return Ok;
}

}  // namespace tk::gfx
