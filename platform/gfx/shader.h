#pragma once

// The shader assembler: vertex shader text of version 1.0 and 1.1 and pixel
// shader text of version 1.4, assembled into tokens that the devices take.
// The OpenGL device translates the tokens into GLSL.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tk::gfx {

struct AssembledShader {
    std::vector<uint32_t> tokens;  // empty when errors is not
    std::string errors;            // one "(line): error: ..." per fault
};

// Never raises: a fault shows as a non-empty error text.
AssembledShader AssembleShader(std::string_view text);

enum class ShaderOp : uint16_t {
    Nop,
    Mov,
    Add,
    Sub,
    Mul,
    Mad,
    Dp3,
    Dp4,
    Rcp,
    Rsq,
    Min,
    Max,
    Slt,
    Sge,
    Frc,
    M4x4,
    M4x3,
    M3x4,
    M3x3,
    M3x2,
    Lrp,
    Cnd,
    Cmp,
    TexCrd,
    TexLd,
    Phase,
    Def,
};

enum class RegisterType : uint8_t {
    Temp,         // r#
    Input,        // v#
    Const,        // c#
    Texture,      // t# of a pixel shader
    Position,     // oPos
    Fog,          // oFog
    PointSize,    // oPts
    ColorOut,     // oD#
    TexCoordOut,  // oT#
};

enum class SourceModifier : uint8_t { None, Negate, Bias, NegateBias, SignScale, NegateSignScale, Complement, Times2, NegateTimes2 };

struct ShaderRegister {
    RegisterType type = RegisterType::Temp;
    uint16_t index = 0;
};

struct ShaderDest {
    ShaderRegister reg;
    uint8_t mask = 0xF;  // bit 0 x, 1 y, 2 z, 3 w
};

struct ShaderSource {
    ShaderRegister reg;
    std::array<uint8_t, 4> swizzle{0, 1, 2, 3};
    SourceModifier modifier = SourceModifier::None;
};

struct ShaderInstruction {
    ShaderOp op = ShaderOp::Nop;
    bool saturate = false;
    int8_t shift = 0;  // result × 2^shift (ps: _x2 1, _x4 2, _d2 -1)
    ShaderDest dest;
    std::vector<ShaderSource> sources;
    std::array<float, 4> values{};  // def
};

struct ShaderProgram {
    bool pixel = false;
    uint8_t major = 0, minor = 0;
    std::vector<ShaderInstruction> instructions;
};

// Reads tokens made by AssembleShader; false with a reason for anything else.
bool DecodeShader(std::span<const uint32_t> tokens, ShaderProgram& program, std::string& error);

// Vertex declaration tokens: the stream's registers in order.
enum DeclType : uint32_t {
    DeclFloat1 = 0,
    DeclFloat2 = 1,
    DeclFloat3 = 2,
    DeclFloat4 = 3,
    DeclColor = 4,
    DeclUByte4 = 5,
    DeclShort2 = 6,
    DeclShort4 = 7,
};
struct DeclElement {
    uint32_t reg = 0, type = 0, offset = 0;
};
struct VertexDeclaration {
    std::vector<DeclElement> elements;  // stream 0 only
    uint32_t stride = 0;
};
// False for tokens of streams other than 0, unknown data types or a missing end.
bool ParseDeclaration(std::span<const uint32_t> tokens, VertexDeclaration& declaration);
uint32_t DeclTypeSize(uint32_t type);

}  // namespace tk::gfx
