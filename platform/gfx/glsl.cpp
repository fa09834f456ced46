/*
 * Produces GLSL source text for OpenGL, either by joining ready-made fixed-function bodies to a
 * shared prologue or by turning a parsed ShaderProgram into statements, one instruction at a time.
 * The two prologues declare the same varyings, so the outputs of each vertex text match the inputs
 * of each fragment text and the two kinds can be mixed. A Translator first gathers the constants a
 * program defines; Vertex or Pixel then writes the declarations, has Body append the instructions,
 * and ends with the prologue's Emit functions. Uniform names and attribute locations exist only as
 * text here, so code that sets them must use the same spelling and numbers. Nothing is kept
 * between calls.
 */
#include "platform/gfx/glsl.h"

#include <array>
#include <cstdio>
#include <map>
#include <set>

namespace tk::gfx::glsl {

namespace {

// Outputs of every vertex stage and the end that turns the platform's clip
// space (y up, depth 0 .. w, pixel centres at whole numbers) into OpenGL's,
// with y flipped so that row 0 of the framebuffer is the top of the picture.
const char* VertexCommon = R"(#version 330 core
out vec4 vT0; out vec4 vT1; out vec4 vT2; out vec4 vT3; out vec4 vT4; out vec4 vT5;
out vec4 vD0; out vec4 vD1;
flat out vec4 vD0f; flat out vec4 vD1f;
out float vFog;
uniform vec2 uPixel;
uniform mat4 uWorldView;
uniform int uFogSource;
uniform int uFogMode;
uniform vec3 uFog;
uniform bool uRangeFog;

void EmitPosition(vec4 p) {
    gl_Position = vec4(p.x + p.w * uPixel.x, -p.y + p.w * uPixel.y, 2.0 * p.z - p.w, p.w);
}

float FogOfDistance(float d) {
    if (uFogMode == 1) return exp(-d * uFog.z);
    if (uFogMode == 2) { float e = d * uFog.z; return exp(-e * e); }
    if (uFog.y == uFog.x) return d < uFog.x ? 1.0 : 0.0;
    return (uFog.y - d) / (uFog.y - uFog.x);
}

float FogOfPosition(vec3 position) {
    vec4 view = uWorldView * vec4(position, 1.0);
    return FogOfDistance(uRangeFog ? length(view.xyz) : view.z);
}

void EmitColours(vec4 d0, vec4 d1) {
    vD0 = clamp(d0, 0.0, 1.0); vD1 = clamp(d1, 0.0, 1.0);
    vD0f = vD0; vD1f = vD1;
}
)";

// The vertex stage sends smooth and flat copies of both colours, so uFlat changes the shading
// without another program. The alpha test works in whole steps of 0 to 255, so uAlphaRef must use
// that scale: alpha 0.5 becomes floor(127.5 + 0.5) = 128. It runs before fog, which changes only
// rgb, so fog can't affect which pixels pass. vFog arrives unclamped and is clamped per pixel,
// which keeps a linear ramp straight across a triangle that crosses the fog's start or end; 1
// leaves the colour alone and 0 gives pure fog colour.
const char* FragmentCommon = R"(#version 330 core
in vec4 vT0; in vec4 vT1; in vec4 vT2; in vec4 vT3; in vec4 vT4; in vec4 vT5;
in vec4 vD0; in vec4 vD1;
flat in vec4 vD0f; flat in vec4 vD1f;
in float vFog;
out vec4 fragColor;
uniform bool uFlat;
uniform bool uFogEnable;
uniform vec4 uFogColor;
uniform bool uAlphaTest;
uniform int uAlphaFunc;
uniform float uAlphaRef;

vec4 Colour0() { return uFlat ? vD0f : vD0; }
vec4 Colour1() { return uFlat ? vD1f : vD1; }

bool PassesAlpha(float a) {
    float v = floor(clamp(a, 0.0, 1.0) * 255.0 + 0.5);
    switch (uAlphaFunc) {
        case 1: return false;
        case 2: return v < uAlphaRef;
        case 3: return v == uAlphaRef;
        case 4: return v <= uAlphaRef;
        case 5: return v > uAlphaRef;
        case 6: return v != uAlphaRef;
        case 7: return v >= uAlphaRef;
        default: return true;
    }
}

void EmitColour(vec4 c) {
    c = clamp(c, 0.0, 1.0);
    if (uAlphaTest && !PassesAlpha(c.a)) discard;
    if (uFogEnable) c.rgb = mix(uFogColor.rgb, c.rgb, clamp(vFog, 0.0, 1.0));
    fragColor = c;
}
)";

// Pretransformed vertices bypass EmitPosition: y already runs downwards, so it isn't negated, and
// with a 640-wide viewport at 0, x = 319.5 gives 320 * 2 / 640 - 1 = 0. Their w holds a
// reciprocal, so 0.5 scales the position by 2, which keeps interpolation perspective-correct. Fog
// from specular alpha is read before lighting replaces specular. Light type 3 is directional, 2 a
// spot, and others are point lights; a light beyond its attenuation w is skipped. With spot
// cosines 0.9 inner and 0.7 outer and falloff 1, a cosine of 0.8 gives half strength.
const char* FixedVertexBody = R"(
layout(location = 0) in vec4 aPosition;
layout(location = 3) in vec3 aNormal;
layout(location = 5) in vec4 aDiffuse;
layout(location = 6) in vec4 aSpecular;
layout(location = 7) in vec4 aTex0;
layout(location = 8) in vec4 aTex1;
uniform bool uPretransformed;
uniform vec4 uViewport;
uniform mat4 uWorldViewProjection;
uniform mat3 uNormalMatrix;
uniform bool uHasDiffuse;
uniform bool uHasSpecular;
uniform bool uLighting;
uniform vec4 uAmbient;
uniform vec4 uMaterial[4];
uniform float uMaterialPower;
uniform ivec4 uMaterialSource;
uniform bool uSpecularEnable;
uniform bool uLocalViewer;
uniform bool uNormalize;
uniform int uLightCount;
uniform int uLightType[8];
uniform vec4 uLightDiffuse[8];
uniform vec4 uLightSpecular[8];
uniform vec4 uLightAmbient[8];
uniform vec3 uLightPosition[8];
uniform vec3 uLightDirection[8];
uniform vec4 uLightAttenuation[8];
uniform vec3 uLightSpot[8];

vec4 MaterialColour(int which, int source) {
    if (source == 1 && uHasDiffuse) return aDiffuse;
    if (source == 2 && uHasSpecular) return aSpecular;
    return uMaterial[which];
}

void main() {
    vec4 diffuse = aDiffuse;
    vec4 specular = aSpecular;
    if (uPretransformed) {
        float w = aPosition.w == 0.0 ? 1.0 : 1.0 / aPosition.w;
        vec2 ndc = (aPosition.xy + 0.5 - uViewport.xy) * 2.0 / uViewport.zw - 1.0;
        gl_Position = vec4(ndc.x, ndc.y, 2.0 * aPosition.z - 1.0, 1.0) * w;
        vFog = uFogSource == 2 ? specular.a : 1.0;
    } else {
        vec3 position = aPosition.xyz;
        EmitPosition(uWorldViewProjection * vec4(position, 1.0));
        vFog = uFogSource == 1 ? FogOfPosition(position) : (uFogSource == 2 ? specular.a : 1.0);
        if (uLighting) {
            vec3 P = (uWorldView * vec4(position, 1.0)).xyz;
            vec3 N = uNormalMatrix * aNormal;
            if (uNormalize && dot(N, N) > 0.0) N = normalize(N);
            vec3 ambientSum = vec3(0.0), diffuseSum = vec3(0.0), specularSum = vec3(0.0);
            vec3 toEye = uLocalViewer ? (dot(P, P) > 0.0 ? normalize(-P) : vec3(0.0)) : vec3(0.0, 0.0, -1.0);
            for (int i = 0; i < uLightCount; ++i) {
                vec3 L;
                float attenuation = 1.0;
                if (uLightType[i] == 3) {
                    L = -normalize(uLightDirection[i]);
                } else {
                    vec3 toLight = uLightPosition[i] - P;
                    float d = length(toLight);
                    if (d > uLightAttenuation[i].w) continue;
                    L = d > 0.0 ? toLight / d : vec3(0.0);
                    float denominator = uLightAttenuation[i].x + uLightAttenuation[i].y * d +
                                        uLightAttenuation[i].z * d * d;
                    attenuation = denominator > 0.0 ? 1.0 / denominator : 1.0;
                    if (uLightType[i] == 2) {
                        float rho = dot(-L, normalize(uLightDirection[i]));
                        float spot = 0.0;
                        if (rho > uLightSpot[i].y) spot = 1.0;
                        else if (rho > uLightSpot[i].z)
                            spot = pow((rho - uLightSpot[i].z) / (uLightSpot[i].y - uLightSpot[i].z), uLightSpot[i].x);
                        attenuation *= spot;
                    }
                }
                ambientSum += attenuation * uLightAmbient[i].rgb;
                float nDotL = max(dot(N, L), 0.0);
                diffuseSum += attenuation * nDotL * uLightDiffuse[i].rgb;
                if (uSpecularEnable && nDotL > 0.0) {
                    vec3 H = normalize(toEye + L);
                    specularSum += attenuation * pow(max(dot(N, H), 0.0), uMaterialPower) * uLightSpecular[i].rgb;
                }
            }
            vec4 md = MaterialColour(0, uMaterialSource.x);
            vec4 ma = MaterialColour(1, uMaterialSource.y);
            vec4 ms = MaterialColour(2, uMaterialSource.z);
            vec4 me = MaterialColour(3, uMaterialSource.w);
            diffuse = vec4(me.rgb + ma.rgb * (uAmbient.rgb + ambientSum) + md.rgb * diffuseSum, md.a);
            specular = vec4(ms.rgb * specularSum, ms.a);
        }
    }
    EmitColours(diffuse, specular);
    vT0 = aTex0; vT1 = aTex1; vT2 = vec4(0.0); vT3 = vec4(0.0); vT4 = vec4(0.0); vT5 = vec4(0.0);
}
)";

// One texture stage. Operation 1 switches a stage off: for colour that passes the diffuse colour
// through and ignores the alpha stage, for alpha it keeps the diffuse alpha. An argument's low
// four bits choose the source, then 0x20 spreads its alpha and 0x10 inverts, in that order, so
// 0x32 means 1 - texel.a. Arguments 0 and 1 both give diffuse, since no earlier stage has produced
// another colour. Results are clamped before specular is added, so 2 * 0.75 * 1 counts as 1.0, not
// 1.5, when the highlight goes on top.
const char* FixedFragmentBody = R"(
uniform sampler2D uS0;
uniform ivec3 uColorStage;
uniform ivec3 uAlphaStage;
uniform vec4 uTextureFactor;
uniform bool uSpecularAdd;

vec4 Argument(int a, vec4 diffuse, vec4 texel, vec4 specular) {
    vec4 v;
    int which = a & 15;
    if (which == 0 || which == 1) v = diffuse;
    else if (which == 2) v = texel;
    else if (which == 3) v = uTextureFactor;
    else if (which == 4) v = specular;
    else v = vec4(0.0);
    if ((a & 0x20) != 0) v = vec4(v.a);
    if ((a & 0x10) != 0) v = 1.0 - v;
    return v;
}

vec4 Operate(int op, vec4 a1, vec4 a2, vec4 diffuse, vec4 texel) {
    if (op == 2) return a1;
    if (op == 3) return a2;
    if (op == 4) return a1 * a2;
    if (op == 5) return 2.0 * a1 * a2;
    if (op == 6) return 4.0 * a1 * a2;
    if (op == 7) return a1 + a2;
    if (op == 8) return a1 + a2 - 0.5;
    if (op == 9) return 2.0 * (a1 + a2 - 0.5);
    if (op == 10) return a1 - a2;
    if (op == 11) return a1 + a2 - a1 * a2;
    if (op == 12) return mix(a2, a1, diffuse.a);
    if (op == 13) return mix(a2, a1, texel.a);
    if (op == 14) return mix(a2, a1, uTextureFactor.a);
    return diffuse;
}

void main() {
    vec4 diffuse = Colour0();
    vec4 specular = Colour1();
    vec4 texel = texture(uS0, vT0.xy);
    vec4 colour = diffuse;
    if (uColorStage.x != 1) {
        vec4 c = clamp(Operate(uColorStage.x, Argument(uColorStage.y, diffuse, texel, specular),
                               Argument(uColorStage.z, diffuse, texel, specular), diffuse, texel), 0.0, 1.0);
        vec4 a = uAlphaStage.x == 1 ? diffuse
                 : clamp(Operate(uAlphaStage.x, Argument(uAlphaStage.y, diffuse, texel, specular),
                                 Argument(uAlphaStage.z, diffuse, texel, specular), diffuse, texel), 0.0, 1.0);
        colour = vec4(c.rgb, a.a);
    }
    if (uSpecularAdd) colour.rgb += specular.rgb;
    EmitColour(colour);
}
)";

// The pattern must hold exactly one %d and its result must fit in 63 characters, because snprintf
// cuts off the rest without any sign.
std::string Format(const char* pattern, int value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, pattern, value);
    return buffer;
}

// Writes a float as a GLSL literal. Nine significant digits are enough to bring back the same
// float.
std::string FloatText(float value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(value));
    std::string text = buffer;
    // A whole number such as 2 prints as "2" and becomes "2.0", while "1e+10" is a float literal
    // already. The 'n' in the search set keeps "inf" unchanged, so that the comparison below still
    // recognises it.
    if (text.find_first_of(".eEn") == std::string::npos) text += ".0";
    // GLSL has no literal for infinity, so the bare word would stop the shader from compiling.
    if (text == "inf" || text == "-inf" || text == "nan") return "0.0";
    return text;
}

// Used for one program and one call of Vertex or Pixel, whichever fits the program's kind.
// Registers become GLSL variables with fixed names, so each name that Register can return for a
// stage has to be declared by that stage's method.
class Translator {
public:
    explicit Translator(const ShaderProgram& program) : program_(program) {
        // Definitions are collected before any text is written, so a Def applies to the whole
        // program wherever it stands. If an index is defined twice, the later one wins.
        for (const ShaderInstruction& instruction : program.instructions)
            if (instruction.op == ShaderOp::Def) {
                defined_[instruction.dest.reg.index] = instruction.values;
                isDefined_.insert(instruction.dest.reg.index);
            }
    }

    // Assembles the whole vertex shader. Output registers are local variables while the body runs,
    // because instructions may write them in parts or read temporaries in any order; the real
    // outputs are set once at the end.
    std::string Vertex() {
        std::string text = VertexCommon;
        // A set, so an input read by several instructions is declared once.
        std::set<int> inputs;
        bool writesFog = false;
        for (const ShaderInstruction& instruction : program_.instructions) {
            for (const ShaderSource& source : instruction.sources)
                if (source.reg.type == RegisterType::Input) inputs.insert(source.reg.index);
            if (instruction.dest.reg.type == RegisterType::Fog) writesFog = true;
        }
        // Input 0 is declared even if no instruction reads it, since the fog fallback below uses
        // v0 as the position.
        inputs.insert(0);
        // The register number is also the attribute location. The fixed-function body uses the
        // same scheme, with position at 0, normal at 3, colours at 5 and 6 and texture coordinates
        // from 7, so both kinds can share one attribute layout.
        for (int input : inputs) text += Format("layout(location = %d) in vec4 ", input) + Format("v%d;\n", input);
        text += "uniform vec4 c[96];\n";
        // Division by zero gives a value near the largest float in place of infinity, so that
        // later arithmetic such as a product with 0 doesn't turn into NaN.
        text += "float Rcp(float x) { return x == 0.0 ? 3.4e38 : 1.0 / x; }\n";
        // The sign is dropped before the root: -4 gives 0.5, where inversesqrt alone would be
        // undefined.
        text += "float Rsq(float x) { return x == 0.0 ? 3.4e38 : inversesqrt(abs(x)); }\n";
        text += "void main() {\n";
        // GLSL locals start undefined, and masked writes may fill only some components, so each
        // register gets a starting value.
        for (int i = 0; i < 12; ++i) text += Format("    vec4 r%d = vec4(0.0);\n", i);
        text += "    vec4 oPos = vec4(0.0, 0.0, 0.0, 1.0); vec4 oFog = vec4(1.0); vec4 oPts = vec4(0.0);\n";
        text += "    vec4 oD0 = vec4(0.0); vec4 oD1 = vec4(0.0);\n";
        // Eight outputs are declared so that writes to any of them compile, but only the first six
        // have varyings to carry them to the fragment stage.
        for (int i = 0; i < 8; ++i) text += Format("    vec4 oT%d = vec4(0.0, 0.0, 0.0, 1.0);\n", i);
        Body(text);
        // Must follow the body, since these calls read the final register values. EmitPosition
        // does the clip-space conversion, and EmitColours clamps to 0 .. 1 and fills the flat
        // copies.
        text += "    EmitPosition(oPos);\n    EmitColours(oD0, oD1);\n";
        text += "    vT0 = oT0; vT1 = oT1; vT2 = oT2; vT3 = oT3; vT4 = oT4; vT5 = oT5;\n";
        // Without a fog output, fog follows the view depth as the fixed-function stage's does.
        text += writesFog ? "    vFog = oFog.x;\n" : "    vFog = uFogSource == 1 ? FogOfPosition(v0.xyz) : 1.0;\n";
        text += "}\n";
        return text;
    }

    // Assembles the whole fragment shader. The result is whatever r0 holds after the last
    // instruction, passed through the same alpha test and fog as the fixed-function path.
    std::string Pixel() {
        std::string text = FragmentCommon;
        text += "uniform vec4 pc[8];\n";
        for (int i = 0; i < 6; ++i) text += Format("uniform sampler2D uS%d;\n", i);
        text += "void main() {\n";
        // Colour inputs are read through Colour0 and Colour1 so that flat shading applies to
        // translated shaders too. Register names them D0 and D1 in a pixel program.
        text += "    vec4 D0 = Colour0(); vec4 D1 = Colour1();\n";
        for (int i = 0; i < 6; ++i) text += Format("    vec4 r%d = vec4(0.0);\n", i);
        Body(text);
        text += "    EmitColour(r0);\n}\n";
        return text;
    }

private:
    // Maps a register to the GLSL expression for it, without swizzle or modifier. Body uses it for
    // destinations and Source for operands.
    std::string Register(const ShaderRegister& reg) const {
        const int index = reg.index;
        switch (reg.type) {
            case RegisterType::Temp: return Format("r%d", index);
            case RegisterType::Input: return program_.pixel ? Format("D%d", index) : Format("v%d", index);
            case RegisterType::Const:
                // A defined constant is written into the text as a literal, so a value set in the
                // uniform array for the same index has no effect on this program.
                if (isDefined_.count(index)) {
                    const auto& v = defined_.at(index);
                    // Pixel constants are limited to -1 .. 1, so a defined 2.5 is written as 1.0;
                    // vertex constants keep their full range.
                    auto clamp = [&](float x) { return program_.pixel ? (x < -1 ? -1.0f : x > 1 ? 1.0f : x) : x; };
                    return "vec4(" + FloatText(clamp(v[0])) + ", " + FloatText(clamp(v[1])) + ", " +
                           FloatText(clamp(v[2])) + ", " + FloatText(clamp(v[3])) + ")";
                }
                return program_.pixel ? Format("pc[%d]", index) : Format("c[%d]", index);
            case RegisterType::Texture: return Format("vT%d", index);
            case RegisterType::Position: return "oPos";
            case RegisterType::Fog: return "oFog";
            case RegisterType::PointSize: return "oPts";
            case RegisterType::ColorOut: return Format("oD%d", index);
            case RegisterType::TexCoordOut: return Format("oT%d", index);
        }
        return "r0";
    }

    // Turns an operand into text with its swizzle and modifier: register 1 with swizzle 0, 0, 0, 0
    // and Negate gives "(-(r1).xxxx)". Swizzle entries index "xyzw" and must be 0 .. 3. Each
    // modified form has its own brackets, so callers can join operands with operators without
    // changing precedence.
    std::string Source(const ShaderSource& source) const {
        static const char Components[] = "xyzw";
        std::string e = "(" + Register(source.reg) + ")." + Components[source.swizzle[0]] +
                        Components[source.swizzle[1]] + Components[source.swizzle[2]] + Components[source.swizzle[3]];
        switch (source.modifier) {
            case SourceModifier::None: return e;
            case SourceModifier::Negate: return "(-" + e + ")";
            case SourceModifier::Bias: return "(" + e + " - 0.5)";
            case SourceModifier::NegateBias: return "(0.5 - " + e + ")";
            // Expands 0 .. 1 to -1 .. 1, as for vectors stored in a texture: 0.75 becomes 0.5.
            // Bias only shifts, so there 0.75 becomes 0.25.
            case SourceModifier::SignScale: return "(2.0 * " + e + " - 1.0)";
            case SourceModifier::NegateSignScale: return "(1.0 - 2.0 * " + e + ")";
            case SourceModifier::Complement: return "(1.0 - " + e + ")";
            case SourceModifier::Times2: return "(2.0 * " + e + ")";
            case SourceModifier::NegateTimes2: return "(-2.0 * " + e + ")";
        }
        return e;
    }

    // Multiplies a vector by a matrix held in consecutive registers, one dot product per row. With
    // three rows and a matrix starting at c4, the result is the dots with c4, c5 and c6, then 0.0.
    // The flag four chooses between four-component and xyz-only products.
    std::string MatrixRows(const ShaderInstruction& instruction, int rows, bool four) const {
        const std::string v = Source(instruction.sources[0]);
        std::string e = "vec4(";
        for (int row = 0; row < 4; ++row) {
            if (row > 0) e += ", ";
            // Fills the missing rows so the expression is still a full vec4, as Body expects from
            // each operation.
            if (row >= rows) {
                e += "0.0";
                continue;
            }
            // A copy is advanced, not the instruction itself, and each row goes through Register
            // on its own, so a matrix may have some rows defined in the program and others in the
            // uniform array.
            ShaderRegister reg = instruction.sources[1].reg;
            reg.index = static_cast<uint16_t>(reg.index + row);
            const std::string m = Register(reg);
            e += four ? "dot(" + v + ", " + m + ")" : "dot((" + v + ").xyz, (" + m + ").xyz)";
        }
        return e + ")";
    }

    // Appends one block per instruction, in program order. Each case only builds an expression of
    // type vec4; scaling, clamping and the masked write are shared code after the switch.
    void Body(std::string& text) const {
        for (const ShaderInstruction& instruction : program_.instructions) {
            const auto& s = instruction.sources;
            auto src = [&](size_t i) { return Source(s[i]); };
            std::string e;
            switch (instruction.op) {
                case ShaderOp::Nop:
                case ShaderOp::Phase:
                // These leave no statement behind; the values of a Def were taken by the
                // constructor.
                case ShaderOp::Def: continue;
                case ShaderOp::Mov: e = src(0); break;
                case ShaderOp::Add: e = src(0) + " + " + src(1); break;
                case ShaderOp::Sub: e = src(0) + " - " + src(1); break;
                case ShaderOp::Mul: e = src(0) + " * " + src(1); break;
                case ShaderOp::Mad: e = src(0) + " * " + src(1) + " + " + src(2); break;
                // Scalar results are spread over all four components, so that any write mask finds
                // the value.
                case ShaderOp::Dp3: e = "vec4(dot((" + src(0) + ").xyz, (" + src(1) + ").xyz))"; break;
                case ShaderOp::Dp4: e = "vec4(dot(" + src(0) + ", " + src(1) + "))"; break;
                // The scalar is the fourth component after the swizzle, so an operand swizzled to
                // x throughout reads x here.
                case ShaderOp::Rcp: e = "vec4(Rcp((" + src(0) + ").w))"; break;
                case ShaderOp::Rsq: e = "vec4(Rsq((" + src(0) + ").w))"; break;
                case ShaderOp::Min: e = "min(" + src(0) + ", " + src(1) + ")"; break;
                case ShaderOp::Max: e = "max(" + src(0) + ", " + src(1) + ")"; break;
                // The comparison yields booleans per component, and the vec4 constructor turns
                // them into 1.0 and 0.0.
                case ShaderOp::Slt: e = "vec4(lessThan(" + src(0) + ", " + src(1) + "))"; break;
                case ShaderOp::Sge: e = "vec4(greaterThanEqual(" + src(0) + ", " + src(1) + "))"; break;
                case ShaderOp::Frc: e = "fract(" + src(0) + ")"; break;
                case ShaderOp::M4x4: e = MatrixRows(instruction, 4, true); break;
                case ShaderOp::M4x3: e = MatrixRows(instruction, 3, true); break;
                case ShaderOp::M3x4: e = MatrixRows(instruction, 4, false); break;
                case ShaderOp::M3x3: e = MatrixRows(instruction, 3, false); break;
                case ShaderOp::M3x2: e = MatrixRows(instruction, 2, false); break;
                // The operands run backwards because mix weights its second argument: factor 0.25
                // gives 0.25 * src(1) + 0.75 * src(2).
                case ShaderOp::Lrp: e = "mix(" + src(2) + ", " + src(1) + ", " + src(0) + ")"; break;
                case ShaderOp::Cnd:
                    // A per-component choice written as a mix with weight 0 or 1: above 0.5 takes
                    // src(1), while exactly 0.5 takes src(2).
                    e = "mix(" + src(2) + ", " + src(1) + ", vec4(greaterThan(" + src(0) + ", vec4(0.5))))";
                    break;
                case ShaderOp::Cmp:
                    // Here the limit is included, so a component of exactly 0 takes src(1).
                    e = "mix(" + src(2) + ", " + src(1) + ", vec4(greaterThanEqual(" + src(0) + ", vec4(0.0))))";
                    break;
                case ShaderOp::TexCrd: e = "vec4((" + src(0) + ").xyz, 1.0)"; break;
                case ShaderOp::TexLd:
                    // The destination's number chooses the sampler and the source gives the
                    // coordinates, so loading r2 from texture coordinate 0 samples uS2 at vT0.
                    e = Format("texture(uS%d, ", instruction.dest.reg.index) + "(" + src(0) + ").xy)";
                    break;
            }
            // The result goes to a temporary first, so an instruction may read the register it
            // writes. The braces limit t to this instruction, which lets the next one declare its
            // own.
            text += "    { vec4 t = " + e + ";\n";
            // A shift of 1 doubles, 2 multiplies by 4 and -1 halves. This has to come before the
            // saturation: 0.7 doubled is 1.4 and then saturates to 1.0, whereas the other order
            // would leave 1.4.
            if (instruction.shift > 0) text += Format("      t *= %d.0;\n", 1 << instruction.shift);
            if (instruction.shift < 0) text += Format("      t /= %d.0;\n", 1 << -instruction.shift);
            if (instruction.saturate) text += "      t = clamp(t, 0.0, 1.0);\n";
            // The pixel shader model's registers hold -8 .. 8.
            if (program_.pixel) text += "      t = clamp(t, -8.0, 8.0);\n";
            static const char Components[] = "xyzw";
            std::string mask;
            // Bit 0 stands for x and bit 3 for w, so a mask of 5 writes "xz". The same letters are
            // used on both sides of the assignment, and unselected components keep their old
            // values.
            for (int c = 0; c < 4; ++c)
                if (instruction.dest.mask & (1 << c)) mask += Components[c];
            text += "      " + Register(instruction.dest.reg) + "." + mask + " = t." + mask + "; }\n";
        }
    }

    // Held by reference, so the program must outlive the translator.
    const ShaderProgram& program_;
    // Literal values by constant index; isDefined_ holds the same indices and is what Register
    // tests first.
    std::map<int, std::array<float, 4>> defined_;
    std::set<int> isDefined_;
};

}  // namespace

// The prologue has to come first, because GLSL requires #version ahead of any other statement.
std::string FixedVertexShader() { return std::string(VertexCommon) + FixedVertexBody; }
std::string FixedFragmentShader() { return std::string(FragmentCommon) + FixedFragmentBody; }
// The translator is a temporary that lasts until the text has been returned by value, so its
// reference to the program is not kept after the call.
std::string TranslateVertexShader(const ShaderProgram& program) { return Translator(program).Vertex(); }
std::string TranslatePixelShader(const ShaderProgram& program) { return Translator(program).Pixel(); }

}  // namespace tk::gfx::glsl
