#pragma once

// The state both devices keep the same way: render and texture-stage
// states with the platform's defaults, transforms, viewport, material,
// lights, bound textures, shaders and their constants, and the scene. A
// change that alters a value first calls BeforeChange, where the OpenGL
// device draws what it has batched under the old state.

#include "platform/gfx/device.h"

#include <array>
#include <map>

namespace tk::gfx {

class StateDevice : public Device {
public:
    HResult BeginScene() override;
    HResult EndScene() override;

    HResult SetRenderState(uint32_t state, uint32_t value) override;
    uint32_t GetRenderState(uint32_t state) const override;
    HResult SetTextureStageState(uint32_t stage, uint32_t type, uint32_t value) override;
    uint32_t GetTextureStageState(uint32_t stage, uint32_t type) const override;
    HResult SetTexture(uint32_t stage, std::shared_ptr<Texture> texture) override;
    Texture* GetTexture(uint32_t stage) const override;
    HResult SetTransform(uint32_t type, const Matrix& matrix) override;
    Matrix GetTransform(uint32_t type) const override;
    HResult SetViewport(const Viewport& viewport) override;
    Viewport GetViewport() const override { return viewport_; }
    HResult SetMaterial(const Material& material) override;
    HResult SetLight(uint32_t index, const Light& light) override;
    HResult LightEnable(uint32_t index, bool enable) override;
    HResult SetVertexShader(uint32_t handle) override;
    uint32_t GetVertexShader() const override { return vertexShader_; }
    HResult SetPixelShader(uint32_t handle) override;
    uint32_t GetPixelShader() const override { return pixelShader_; }
    HResult SetVertexShaderConstant(uint32_t reg, const float* data, uint32_t count) override;
    HResult SetPixelShaderConstant(uint32_t reg, const float* data, uint32_t count) override;
    HResult GetRenderTarget(std::shared_ptr<Surface>& surface) override;
    HResult GetDepthStencilSurface(std::shared_ptr<Surface>& surface) override;
    HResult SetRenderTarget(std::shared_ptr<Surface> target, std::shared_ptr<Surface> depthStencil) override;
    HResult SetStreamSource(uint32_t stream, std::shared_ptr<VertexBuffer> buffer, uint32_t stride) override;
    HResult SetIndices(std::shared_ptr<IndexBuffer> buffer, uint32_t baseVertexIndex) override;

    static constexpr uint32_t VertexConstantCount = 96;
    static constexpr uint32_t PixelConstantCount = 8;

protected:
    // The platform's defaults; the depth test is on when the device has a depth buffer.
    void ResetStates(bool depthBuffer, uint32_t width, uint32_t height);
    virtual void BeforeChange() {}
    virtual bool IsVertexShader(uint32_t handle) const = 0;
    virtual bool IsPixelShader(uint32_t handle) const = 0;
    // Draws into the surfaces from now on, once their sizes are checked;
    // ErrInvalidCall for a surface of another device or of the wrong kind.
    virtual HResult AttachTarget(Surface& target, Surface* depthStencil) = 0;
    // Checks shared by every draw call.
    HResult CheckDraw(uint32_t type, uint32_t primitiveCount) const;

    struct LightSlot {
        Light light;
        bool enabled = false;
    };

    std::array<uint32_t, RenderStateCount> renderStates_{};
    std::array<std::array<uint32_t, TextureStageStateCount>, TextureStageCount> stageStates_{};
    std::array<std::shared_ptr<Texture>, TextureStageCount> textures_{};
    Matrix world_, view_, projection_;
    Viewport viewport_;
    Material material_;
    std::map<uint32_t, LightSlot> lights_;
    uint32_t vertexShader_ = 0, pixelShader_ = 0;
    std::array<float, VertexConstantCount * 4> vertexConstants_{};
    std::array<float, PixelConstantCount * 4> pixelConstants_{};
    std::shared_ptr<VertexBuffer> stream_;
    uint32_t streamStride_ = 0;
    std::shared_ptr<IndexBuffer> indices_;
    uint32_t baseVertexIndex_ = 0;
    // The surfaces drawn into; a device sets them to its own at a reset.
    std::shared_ptr<Surface> target_, depthStencil_;
    uint32_t targetWidth_ = 0, targetHeight_ = 0;
    bool inScene_ = false;
    // Moves whenever a state that shaders read changes.
    uint64_t stateVersion_ = 1;
};

}  // namespace tk::gfx
