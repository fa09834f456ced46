#pragma once

// What the map drawer's tests share: the generated lighting shaders made on
// the device under test, so that the passes draw with them as in a session.

#include "engine/render/device_setup.h"
#include "engine/render/primitives.h"

#include "platform/gfx/device.h"
#include "platform/gfx/shader.h"

#include <gtest/gtest.h>

#include <array>

namespace tk::test {

// Makes both lighting shaders on the device and sets ShadersInUse; call
// through ASSERT_NO_FATAL_FAILURE.
inline void MakeLightingShaders(gfx::Device& device) {
    const gfx::AssembledShader vertex = gfx::AssembleShader(LightingVertexShaderText());
    const gfx::AssembledShader pixel = gfx::AssembleShader(LightingPixelShaderText());
    ASSERT_EQ(vertex.errors, "");
    ASSERT_EQ(pixel.errors, "");
    const std::array<uint32_t, 5> declaration{
        uint32_t(MakeShaderDeclStream(0)), uint32_t(MakeShaderDeclRegister(0, 2)),
        uint32_t(MakeShaderDeclRegister(3, 2)), uint32_t(MakeShaderDeclRegister(7, 1)),
        uint32_t(MakeShaderDeclEnd())};
    ASSERT_EQ(device.CreateVertexShader(declaration, vertex.tokens, LightingVertexShader, 0), gfx::Ok);
    ASSERT_EQ(device.CreatePixelShader(pixel.tokens, LightingPixelShader), gfx::Ok);
    ShadersInUse = true;
}

}  // namespace tk::test
