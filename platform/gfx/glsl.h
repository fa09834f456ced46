#pragma once

// GLSL of the OpenGL device: the one fixed-function shader pair, and the
// translation of assembled shader programs. Every vertex stage ends the same
// way (the platform's clip space to OpenGL's, with its pixel centres) and
// writes the same outputs; every fragment stage ends with fog and the alpha
// test. So any vertex stage links with any fragment stage.

#include "platform/gfx/shader.h"

#include <string>

namespace tk::gfx::glsl {

// Attribute locations of the fixed-function vertex stage.
constexpr unsigned LocationPosition = 0;
constexpr unsigned LocationNormal = 3;
constexpr unsigned LocationDiffuse = 5;
constexpr unsigned LocationSpecular = 6;
constexpr unsigned LocationTex0 = 7;
constexpr unsigned LocationTex1 = 8;

std::string FixedVertexShader();
std::string FixedFragmentShader();
// A vertex program's register vN is attribute location N.
std::string TranslateVertexShader(const ShaderProgram& program);
std::string TranslatePixelShader(const ShaderProgram& program);

}  // namespace tk::gfx::glsl
