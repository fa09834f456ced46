/*
 * Translates vertex and pixel shader text into a stream of 32-bit tokens, and reads such a stream
 * back into a ShaderProgram. AssembleShader runs an Assembler line by line: the version line fixes
 * the shader kind and register limits, and each further line is parsed, checked and emitted.
 * DecodeShader undoes the packing done by Emit, so a change to the bit layout must be made in
 * both. Both take the operand shape of an instruction from the Ops table. ParseDeclaration stands
 * apart and turns a vertex declaration into elements with offsets and a stride.
 */
#include "platform/gfx/shader.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <charconv>
#include <cstring>
#include <optional>

namespace tk::gfx {

namespace {

constexpr uint32_t VertexVersionBase = 0xFFFE0000u;
constexpr uint32_t PixelVersionBase = 0xFFFF0000u;
constexpr uint32_t EndToken = 0x0000FFFFu;
// Marks a register operand. Instruction tokens leave this bit clear, since their highest field,
// the shift, ends at bit 27; the decoder can therefore tell that an operand is where it expects
// one.
constexpr uint32_t OperandBit = 0x80000000u;

// The shape of one instruction. The sources exclude the destination, so mad with 3 sources takes 4
// operands in the text; the two flags say which kinds of shader accept it.
struct OpInfo {
    const char* name;
    ShaderOp op;
    int sources;  // -1: no destination either (phase, nop)
    bool vertex, pixel;
};

// The row for def has 0 sources because its four numbers are not registers: Def() parses them, and
// they follow the destination token as raw floats. An op that reaches Emit or DecodeShader needs a
// row here, as both look up its shape through FindOp.
constexpr OpInfo Ops[] = {
    {"nop", ShaderOp::Nop, -1, true, true},      {"mov", ShaderOp::Mov, 1, true, true},
    {"add", ShaderOp::Add, 2, true, true},       {"sub", ShaderOp::Sub, 2, true, true},
    {"mul", ShaderOp::Mul, 2, true, true},       {"mad", ShaderOp::Mad, 3, true, true},
    {"dp3", ShaderOp::Dp3, 2, true, true},       {"dp4", ShaderOp::Dp4, 2, true, true},
    {"rcp", ShaderOp::Rcp, 1, true, false},      {"rsq", ShaderOp::Rsq, 1, true, false},
    {"min", ShaderOp::Min, 2, true, false},      {"max", ShaderOp::Max, 2, true, false},
    {"slt", ShaderOp::Slt, 2, true, false},      {"sge", ShaderOp::Sge, 2, true, false},
    {"frc", ShaderOp::Frc, 1, true, false},      {"m4x4", ShaderOp::M4x4, 2, true, false},
    {"m4x3", ShaderOp::M4x3, 2, true, false},    {"m3x4", ShaderOp::M3x4, 2, true, false},
    {"m3x3", ShaderOp::M3x3, 2, true, false},    {"m3x2", ShaderOp::M3x2, 2, true, false},
    {"lrp", ShaderOp::Lrp, 3, false, true},      {"cnd", ShaderOp::Cnd, 3, false, true},
    {"cmp", ShaderOp::Cmp, 3, false, true},      {"texcrd", ShaderOp::TexCrd, 1, false, true},
    {"texld", ShaderOp::TexLd, 1, false, true},  {"phase", ShaderOp::Phase, -1, false, true},
    {"def", ShaderOp::Def, 0, true, true},
};

const OpInfo* FindOp(ShaderOp op) {
    for (const OpInfo& info : Ops)
        if (info.op == op) return &info;
    return nullptr;
}

std::string Lower(std::string_view text) {
    std::string out(text);
    // The cast to unsigned char matters: std::tolower is undefined for a negative char, which a
    // byte above 127 can be.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Returns a view into the same characters, so the result lives only as long as the text passed in.
// As isspace includes the carriage return, lines that end in CR LF need no special treatment.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

// Register counts, not highest indices: 12 temps allow r0 to r11. A count of 0 rules the register
// file out altogether.
struct Limits {
    uint16_t temps, inputs, consts, textures, colorOuts, texOuts;
};

// Holds the state of one assembly: the version line sets the kind and limits, the phase marker is
// remembered, and tokens and errors pile up until Run returns. Since Run moves the results out and
// nothing resets the flags, each text needs a new Assembler. The parsing methods report their own
// errors and return false or an empty optional, so callers just stop and add no second message.
class Assembler {
public:
    AssembledShader Run(std::string_view text) {
        size_t start = 0;
        int line = 0;
        while (start <= text.size()) {
            size_t end = text.find('\n', start);
            if (end == std::string_view::npos) end = text.size();
            ++line;
            Line(text.substr(start, end - start), line);
            start = end + 1;
        }
        AssembledShader result;
        if (!sawVersion_) Error(line, "missing version line");
        // Tokens are handed out only when no line failed. Errors do not stop the loop above, so
        // one run reports the bad lines of the whole text.
        if (errors_.empty()) {
            tokens_.push_back(EndToken);
            result.tokens = std::move(tokens_);
        }
        result.errors = std::move(errors_);
        return result;
    }

private:
    void Error(int line, const std::string& message) {
        errors_ += "(" + std::to_string(line) + "): error: " + message + "\n";
    }

    void Line(std::string_view raw, int line) {
        // find gives npos, the largest value, when there is no match, so min picks the earlier of
        // the two comment marks, or keeps the whole line when there is neither.
        size_t comment = std::min(raw.find(';'), raw.find("//"));
        std::string_view text = Trim(raw.substr(0, comment));
        if (text.empty()) return;
        const size_t space = text.find_first_of(" \t");
        const std::string word = Lower(text.substr(0, space));
        const std::string_view rest = space == std::string_view::npos ? std::string_view{} : Trim(text.substr(space));
        // The first line with content has to be the version, because parsing any register depends
        // on the limits it sets.
        if (!sawVersion_) {
            Version(word, rest, line);
            return;
        }
        if (word == "vs.1.0" || word == "vs.1.1" || word == "ps.1.4") {
            Error(line, "a second version line");
            return;
        }
        Instruction(word, rest, line);
    }

    void Version(const std::string& word, std::string_view rest, int line) {
        // Set even when the version turns out to be unknown, so that the following lines are read
        // as instructions and not each reported as a bad version. The limits then stay 0, and
        // numbered registers on those lines are reported as out of range.
        sawVersion_ = true;
        if (!rest.empty()) Error(line, "unexpected text after the version");
        if (word == "vs.1.0" || word == "vs.1.1") {
            pixel_ = false;
            limits_ = {12, 16, 96, 0, 2, 8};
            // Major version in bits 8 to 15 and minor below: vs.1.1 becomes 0xFFFE0101 and ps.1.4
            // becomes 0xFFFF0104.
            tokens_.push_back(VertexVersionBase | (1u << 8) | (word == "vs.1.1" ? 1u : 0u));
        } else if (word == "ps.1.4") {
            pixel_ = true;
            limits_ = {6, 2, 8, 6, 0, 0};
            tokens_.push_back(PixelVersionBase | (1u << 8) | 4u);
        } else {
            Error(line, "unknown or unsupported version '" + word + "'");
        }
    }

    // Cuts at commas and trims each part. Empty parts are kept, so "r0,,c1" counts as three
    // operands and a stray comma shows up as a wrong count or a missing register. The parts are
    // views into the caller's text.
    std::vector<std::string_view> SplitOperands(std::string_view rest) {
        std::vector<std::string_view> parts;
        if (rest.empty()) return parts;
        size_t start = 0;
        while (true) {
            const size_t comma = rest.find(',', start);
            parts.push_back(Trim(rest.substr(start, comma == std::string_view::npos ? rest.size() - start
                                                                                       : comma - start)));
            if (comma == std::string_view::npos) break;
            start = comma + 1;
        }
        return parts;
    }

    // Handles one line after the version: splits the modifiers off the name, looks the name up for
    // this kind of shader, checks the operand count, parses the operands, applies CheckRules and
    // emits. Each failure returns before Emit, so a bad line leaves no partial tokens behind.
    void Instruction(const std::string& word, std::string_view rest, int line) {
        // The name, then modifiers: _sat, _x2, _x4, _x8, _d2, _d4, _d8.
        size_t underscore = word.find('_');
        const std::string name = word.substr(0, underscore);
        ShaderInstruction instruction;
        while (underscore != std::string::npos) {
            const size_t next = word.find('_', underscore + 1);
            const std::string modifier = word.substr(underscore + 1, next == std::string::npos ? std::string::npos
                                                                                               : next - underscore - 1);
            if (modifier == "sat") {
                instruction.saturate = true;
            } else if (pixel_ && (modifier == "x2" || modifier == "x4" || modifier == "x8")) {
                // The shift is a power of two: _x4 is stored as 2 and _d4 as -2. Of several shift
                // modifiers on one name the last one counts.
                instruction.shift = static_cast<int8_t>(modifier == "x2" ? 1 : modifier == "x4" ? 2 : 3);
            } else if (pixel_ && (modifier == "d2" || modifier == "d4" || modifier == "d8")) {
                instruction.shift = static_cast<int8_t>(modifier == "d2" ? -1 : modifier == "d4" ? -2 : -3);
            } else {
                Error(line, "unknown instruction modifier '_" + modifier + "'");
                return;
            }
            underscore = next;
        }
        if (!pixel_ && instruction.saturate) {
            Error(line, "a vertex shader has no saturate modifier");
            return;
        }
        const OpInfo* info = nullptr;
        for (const OpInfo& candidate : Ops)
            if (name == candidate.name) info = &candidate;
        // An instruction that exists only for the other kind of shader is reported as unknown too,
        // for example rcp in ps.1.4.
        if (!info || (pixel_ ? !info->pixel : !info->vertex)) {
            Error(line, "unknown instruction '" + name + "'");
            return;
        }
        instruction.op = info->op;
        const std::vector<std::string_view> operands = SplitOperands(rest);
        if (info->op == ShaderOp::Def) {
            Def(instruction, operands, line);
            return;
        }
        // One more than the sources, for the destination; nop and phase, marked -1, take none.
        const size_t wanted = info->sources < 0 ? 0 : static_cast<size_t>(info->sources) + 1;
        if (operands.size() != wanted) {
            Error(line, "'" + name + "' takes " + std::to_string(wanted) + " operands, not " +
                            std::to_string(operands.size()));
            return;
        }
        if (info->op == ShaderOp::Phase) {
            if (phaseSeen_) {
                Error(line, "a second phase marker");
                return;
            }
            // CheckRules reads this flag for the lines that follow, so colour inputs and texld
            // from a temporary depend on where the marker stands.
            phaseSeen_ = true;
        }
        if (wanted > 0) {
            if (!Dest(operands[0], instruction.dest, line)) return;
            for (size_t i = 1; i < operands.size(); ++i) {
                ShaderSource source;
                if (!Source(operands[i], source, line)) return;
                instruction.sources.push_back(source);
            }
            if (!CheckRules(instruction, line)) return;
        }
        Emit(instruction);
    }

    // Checks what depends on the instruction as a whole and so cannot be seen while parsing a
    // single operand: which register types go together, and whether the phase marker has passed.
    // The caller must have matched the operand count first, since sources[0] and sources[1] are
    // read without a test.
    bool CheckRules(const ShaderInstruction& instruction, int line) {
        // Dest accepts c registers because def needs them; def does not come through here, so any
        // other instruction that writes one is stopped at this point.
        if (instruction.dest.reg.type == RegisterType::Const) {
            Error(line, "constants are written only by 'def'");
            return false;
        }
        if (pixel_ && !phaseSeen_)
            for (const ShaderSource& source : instruction.sources)
                if (source.reg.type == RegisterType::Input) {
                    Error(line, "colour registers are read only after the phase marker");
                    return false;
                }
        if (instruction.op == ShaderOp::TexCrd || instruction.op == ShaderOp::TexLd) {
            const ShaderSource& source = instruction.sources[0];
            if (instruction.dest.reg.type != RegisterType::Temp) {
                Error(line, "texture instructions write a temporary register");
                return false;
            }
            // texld may also read a temporary, but only after the phase marker; texcrd may not.
            if (source.reg.type != RegisterType::Texture &&
                !(instruction.op == ShaderOp::TexLd && source.reg.type == RegisterType::Temp && phaseSeen_)) {
                Error(line, "texture instructions read a texture coordinate register");
                return false;
            }
            // Returns early because the next check refuses texture registers, which are just what
            // these two instructions read.
            return true;
        }
        if (pixel_) {
            for (const ShaderSource& source : instruction.sources)
                if (source.reg.type == RegisterType::Texture) {
                    Error(line, "arithmetic instructions of ps.1.4 do not read t registers");
                    return false;
                }
        }
        // The comparison relies on the matrix instructions standing together in ShaderOp, with
        // M4x4 first and M3x2 last.
        if (instruction.op >= ShaderOp::M4x4 && instruction.op <= ShaderOp::M3x2) {
            const ShaderSource& matrix = instruction.sources[1];
            if (matrix.reg.type != RegisterType::Const) {
                Error(line, "matrix instructions read their rows from constants");
                return false;
            }
            const int rows = instruction.op == ShaderOp::M4x4 || instruction.op == ShaderOp::M3x4 ? 4
                             : instruction.op == ShaderOp::M3x2                                    ? 2
                                                                                                   : 3;
            // A matrix takes consecutive constants from the one named. With 96 constants, m4x4 may
            // start at c92 (92 + 4 = 96) but not at c93.
            if (matrix.reg.index + rows > limits_.consts) {
                Error(line, "matrix rows beyond the last constant");
                return false;
            }
        }
        return true;
    }

    void Def(ShaderInstruction& instruction, const std::vector<std::string_view>& operands, int line) {
        if (operands.size() != 5) {
            Error(line, "'def' takes a constant and four numbers");
            return;
        }
        if (!Dest(operands[0], instruction.dest, line)) return;
        // The full mask is required because the four values are emitted together; writing .xyzw
        // out is accepted as well.
        if (instruction.dest.reg.type != RegisterType::Const || instruction.dest.mask != 0xF) {
            Error(line, "'def' defines a whole constant register");
            return;
        }
        for (size_t i = 0; i < 4; ++i) {
            const std::string_view number = operands[i + 1];
            float value = 0;
            const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
            // from_chars ignores the locale and stops at the first character that does not fit, so
            // the end must be compared too: "1.0f" parses as 1 but is refused for the f left over.
            if (ec != std::errc() || end != number.data() + number.size()) {
                Error(line, "'" + std::string(number) + "' is not a number");
                return;
            }
            instruction.values[i] = value;
        }
        Emit(instruction);
    }

    // Turns a register name without its mask or swizzle into type and index, in any letter case.
    // output says that the register will be written, which leaves r and c besides the vertex
    // outputs. Returns nothing after reporting an error.
    std::optional<ShaderRegister> Register(std::string_view text, bool output, int line) {
        const std::string name = Lower(text);
        // Reads the digits from the given position to the end of the name. Anything left over, a
        // sign or a number too large for unsigned makes it a bad register; a well-formed number at
        // or above the limit is out of range.
        auto number = [&](size_t from, uint16_t limit, const char* what) -> std::optional<uint16_t> {
            unsigned value = 0;
            const char* begin = name.data() + from;
            const char* end = name.data() + name.size();
            const auto [stop, ec] = std::from_chars(begin, end, value);
            if (from >= name.size() || ec != std::errc() || stop != end) {
                Error(line, "bad register '" + std::string(text) + "'");
                return std::nullopt;
            }
            if (value >= limit) {
                Error(line, std::string(what) + " register '" + std::string(text) + "' out of range");
                return std::nullopt;
            }
            return static_cast<uint16_t>(value);
        };
        // Passes an empty index on without a message, since number has already reported it.
        auto make = [](RegisterType type, std::optional<uint16_t> index) -> std::optional<ShaderRegister> {
            if (!index) return std::nullopt;
            return ShaderRegister{type, *index};
        };
        if (name.empty()) {
            Error(line, "missing register");
            return std::nullopt;
        }
        if (name.find('[') != std::string::npos) {
            Error(line, "relative addressing is not supported");
            return std::nullopt;
        }
        // The vertex outputs come first because the switch below goes by the first letter alone
        // and has no case for o.
        if (!pixel_ && name == "opos") return ShaderRegister{RegisterType::Position, 0};
        if (!pixel_ && name == "ofog") return ShaderRegister{RegisterType::Fog, 0};
        if (!pixel_ && name == "opts") return ShaderRegister{RegisterType::PointSize, 0};
        if (!pixel_ && name.starts_with("od")) return make(RegisterType::ColorOut, number(2, limits_.colorOuts, "output"));
        if (!pixel_ && name.starts_with("ot")) return make(RegisterType::TexCoordOut, number(2, limits_.texOuts, "output"));
        if (output && name[0] != 'r' && name[0] != 'c') {
            Error(line, "register '" + std::string(text) + "' cannot be written");
            return std::nullopt;
        }
        switch (name[0]) {
            case 'r': return make(RegisterType::Temp, number(1, limits_.temps, "temporary"));
            case 'v': return make(RegisterType::Input, number(1, limits_.inputs, "input"));
            case 'c': return make(RegisterType::Const, number(1, limits_.consts, "constant"));
            case 't':
                if (pixel_) return make(RegisterType::Texture, number(1, limits_.textures, "texture"));
                // In a vertex shader t names no register, so it leaves the switch and is reported
                // as unknown.
                break;
            default: break;
        }
        Error(line, "unknown register '" + std::string(text) + "'");
        return std::nullopt;
    }

    // Colour and position letters are equal, so .r and .x both give 0; -1 marks any other
    // character.
    static int Component(char c) {
        switch (c) {
            case 'x': case 'r': return 0;
            case 'y': case 'g': return 1;
            case 'z': case 'b': return 2;
            case 'w': case 'a': return 3;
            default: return -1;
        }
    }

    // Parses a destination with its optional write mask, where bit 0 stands for x and bit 3 for w.
    // Without a mask all four components are written.
    bool Dest(std::string_view text, ShaderDest& dest, int line) {
        const size_t dot = text.find('.');
        const auto reg = Register(Trim(text.substr(0, dot)), true, line);
        if (!reg) return false;
        dest.reg = *reg;
        dest.mask = 0xF;
        if (dot != std::string_view::npos) {
            const std::string mask = Lower(text.substr(dot + 1));
            dest.mask = 0;
            int last = -1;
            for (char c : mask) {
                const int component = Component(c);
                // Comparing with the last component forces the order x, y, z, w and rules out
                // repeats: .xz gives mask 5, while .zx and .xx are errors.
                if (component < 0 || component <= last) {
                    Error(line, "bad write mask '." + mask + "'");
                    return false;
                }
                last = component;
                dest.mask = static_cast<uint8_t>(dest.mask | (1u << component));
            }
            if (mask.empty()) {
                Error(line, "empty write mask");
                return false;
            }
        }
        return true;
    }

    // Parses a source in the order prefix, modifier, register, swizzle. The register and swizzle
    // are read from a lowered copy from which the modifier has been cut, so "-r0_bx2.a" ends up as
    // "r0.a" with NegateSignScale.
    bool Source(std::string_view text, ShaderSource& source, int line) {
        bool negate = false, complement = false;
        if (text.starts_with("-")) {
            negate = true;
            text = Trim(text.substr(1));
        } else if (pixel_ && text.starts_with("1-")) {
            complement = true;
            text = Trim(text.substr(2));
        }
        std::string lowered = Lower(text);
        SourceModifier modifier = SourceModifier::None;
        // Searches the whole text and not just its end, because a swizzle can follow the modifier:
        // "r0_bias.x" becomes "r0.x".
        auto takeSuffix = [&](const char* suffix) {
            const size_t at = lowered.find(suffix);
            if (at == std::string::npos) return false;
            lowered.erase(at, std::strlen(suffix));
            return true;
        };
        if (pixel_) {
            if (takeSuffix("_bias")) modifier = negate ? SourceModifier::NegateBias : SourceModifier::Bias;
            else if (takeSuffix("_bx2")) modifier = negate ? SourceModifier::NegateSignScale : SourceModifier::SignScale;
            else if (takeSuffix("_x2")) modifier = negate ? SourceModifier::NegateTimes2 : SourceModifier::Times2;
        }
        if (modifier == SourceModifier::None) {
            if (negate) modifier = SourceModifier::Negate;
            if (complement) modifier = SourceModifier::Complement;
        } else if (complement) {
            Error(line, "the complement cannot be combined with another source modifier");
            return false;
        }
        // Only one modifier is cut out, so an underscore left here means a second or unknown one:
        // "r0_bias_x2" still holds "_x2". In a vertex shader none is cut, and any underscore
        // fails.
        if (lowered.find('_') != std::string::npos) {
            Error(line, "unknown source modifier in '" + std::string(text) + "'");
            return false;
        }
        const size_t dot = lowered.find('.');
        const auto reg = Register(Trim(std::string_view(lowered).substr(0, dot)), false, line);
        if (!reg) return false;
        source.reg = *reg;
        source.modifier = modifier;
        source.swizzle = {0, 1, 2, 3};
        if (dot != std::string::npos) {
            const std::string swizzle = lowered.substr(dot + 1);
            if (swizzle.empty() || swizzle.size() > 4) {
                Error(line, "bad swizzle '." + swizzle + "'");
                return false;
            }
            if (pixel_ && swizzle.size() != 1 && !(swizzle == "xyz" || swizzle == "rgb" || swizzle == "xyzw" ||
                                                   swizzle == "rgba" || swizzle == "xyw" || swizzle == "xy")) {
                Error(line, "ps.1.4 sources take only replicate selectors");
                return false;
            }
            for (size_t i = 0; i < 4; ++i) {
                // A short swizzle repeats its last component: .x becomes xxxx and .xy becomes
                // xyyy. The size was checked above, so size() - 1 cannot wrap.
                const int component = Component(swizzle[std::min(i, swizzle.size() - 1)]);
                if (component < 0) {
                    Error(line, "bad swizzle '." + swizzle + "'");
                    return false;
                }
                source.swizzle[i] = static_cast<uint8_t>(component);
            }
        }
        return true;
    }

    // Packs one checked instruction: an instruction token, the destination if there is one, the
    // sources in order and, for def, four floats. The instruction token holds the op in bits 0 to
    // 15, the source count from 16, saturate at 20, the destination flag at 21 and the shift from
    // 24.
    void Emit(const ShaderInstruction& instruction) {
        const OpInfo* info = FindOp(instruction.op);
        const bool hasDest = info->sources >= 0;
        // Masking the shift with 0xF keeps a negative value as four-bit two's complement: -1 is
        // stored as 15 and does not spill into the higher bits.
        uint32_t token = static_cast<uint32_t>(instruction.op) |
                         (static_cast<uint32_t>(instruction.sources.size()) << 16) |
                         (instruction.saturate ? 1u << 20 : 0u) | (hasDest ? 1u << 21 : 0u) |
                         ((static_cast<uint32_t>(instruction.shift) & 0xFu) << 24);
        tokens_.push_back(token);
        if (hasDest)
            tokens_.push_back(OperandBit | (static_cast<uint32_t>(instruction.dest.reg.type) << 24) |
                              (static_cast<uint32_t>(instruction.dest.mask) << 16) | instruction.dest.reg.index);
        for (const ShaderSource& source : instruction.sources) {
            uint32_t swizzle = 0;
            // Two bits for each component, x lowest: the plain xyzw gives 0 + 4 + 32 + 192 = 0xE4.
            for (size_t i = 0; i < 4; ++i) swizzle |= static_cast<uint32_t>(source.swizzle[i]) << (2 * i);
            tokens_.push_back(OperandBit | (static_cast<uint32_t>(source.reg.type) << 24) |
                              (static_cast<uint32_t>(source.modifier) << 20) | (swizzle << 12) | source.reg.index);
        }
        if (instruction.op == ShaderOp::Def)
            for (float value : instruction.values) tokens_.push_back(std::bit_cast<uint32_t>(value));
    }

    bool sawVersion_ = false;
    bool pixel_ = false;
    bool phaseSeen_ = false;
    Limits limits_{};
    std::vector<uint32_t> tokens_;
    std::string errors_;
};

}  // namespace

AssembledShader AssembleShader(std::string_view text) { return Assembler().Run(text); }

// Reads one shader into program, which is cleared first. On failure it returns false with a
// message in error, and program may already hold the instructions read before the fault, so use it
// only after true. Tokens after the end token are not looked at.
bool DecodeShader(std::span<const uint32_t> tokens, ShaderProgram& program, std::string& error) {
    program = {};
    if (tokens.empty()) {
        error = "empty shader function";
        return false;
    }
    const uint32_t version = tokens[0];
    if ((version & 0xFFFF0000u) == VertexVersionBase) {
        program.pixel = false;
    } else if ((version & 0xFFFF0000u) == PixelVersionBase) {
        program.pixel = true;
    } else {
        error = "not a shader function";
        return false;
    }
    program.major = static_cast<uint8_t>((version >> 8) & 0xFF);
    program.minor = static_cast<uint8_t>(version & 0xFF);
    size_t at = 1;
    // Hands out the next token, or returns false at the end of the span without touching its
    // argument; all reads after the version go through it.
    auto next = [&](uint32_t& token) {
        if (at >= tokens.size()) return false;
        token = tokens[at++];
        return true;
    };
    while (true) {
        uint32_t token = 0;
        if (!next(token)) {
            error = "shader function without an end";
            return false;
        }
        // The end token is looked for only where an instruction can start. The floats of def are
        // consumed with their instruction, so a constant with the same bits does not end the
        // shader.
        if (token == EndToken) return true;
        ShaderInstruction instruction;
        const uint32_t op = token & 0xFFFF;
        // Checked before the cast, so that only numbers up to Def are treated as a ShaderOp.
        if (op > static_cast<uint32_t>(ShaderOp::Def)) {
            error = "unknown instruction token";
            return false;
        }
        instruction.op = static_cast<ShaderOp>(op);
        const uint32_t sources = (token >> 16) & 0xF;
        instruction.saturate = (token >> 20) & 1;
        const bool hasDest = (token >> 21) & 1;
        int32_t shift = static_cast<int32_t>((token >> 24) & 0xF);
        // Restores the sign of the four-bit field: 15 becomes -1 and 13 becomes -3, while 1 to 3
        // stay as they are.
        if (shift >= 8) shift -= 16;
        instruction.shift = static_cast<int8_t>(shift);
        const OpInfo* info = FindOp(instruction.op);
        const int expected = info->sources < 0 ? 0 : info->sources;
        // The counts in the token must agree with the table; otherwise the operands that follow
        // would be read as something else.
        if (static_cast<int>(sources) != expected || hasDest != (info->sources >= 0)) {
            error = "instruction with a wrong operand count";
            return false;
        }
        // Unpacks the fields common to destinations and sources. It refuses a token without the
        // operand bit, a type beyond TexCoordOut and an index of 128 or more, although the field
        // itself could hold up to 4095.
        auto registerOf = [&](uint32_t operand, ShaderRegister& reg) {
            const uint32_t type = (operand >> 24) & 0x1F;
            if (!(operand & OperandBit) || type > static_cast<uint32_t>(RegisterType::TexCoordOut)) return false;
            reg.type = static_cast<RegisterType>(type);
            reg.index = static_cast<uint16_t>(operand & 0xFFF);
            return reg.index < 128;
        };
        if (hasDest) {
            uint32_t operand = 0;
            if (!next(operand) || !registerOf(operand, instruction.dest.reg)) {
                error = "bad destination operand";
                return false;
            }
            instruction.dest.mask = static_cast<uint8_t>((operand >> 16) & 0xF);
        }
        for (uint32_t i = 0; i < sources; ++i) {
            uint32_t operand = 0;
            ShaderSource source;
            if (!next(operand) || !registerOf(operand, source.reg)) {
                error = "bad source operand";
                return false;
            }
            const uint32_t modifier = (operand >> 20) & 0xF;
            if (modifier > static_cast<uint32_t>(SourceModifier::NegateTimes2)) {
                error = "bad source modifier";
                return false;
            }
            source.modifier = static_cast<SourceModifier>(modifier);
            const uint32_t swizzle = (operand >> 12) & 0xFF;
            // Masking with 3 keeps each component between 0 and 3, whatever the token holds.
            for (size_t c = 0; c < 4; ++c) source.swizzle[c] = static_cast<uint8_t>((swizzle >> (2 * c)) & 3);
            instruction.sources.push_back(source);
        }
        if (instruction.op == ShaderOp::Def)
            for (float& value : instruction.values) {
                uint32_t bits = 0;
                if (!next(bits)) {
                    error = "truncated constant definition";
                    return false;
                }
                value = std::bit_cast<float>(bits);
            }
        program.instructions.push_back(std::move(instruction));
    }
}

// Size in bytes of one declared element; 0 means an unknown type, which ParseDeclaration refuses.
uint32_t DeclTypeSize(uint32_t type) {
    switch (type) {
        case DeclFloat1: return 4;
        case DeclFloat2: return 8;
        case DeclFloat3: return 12;
        case DeclFloat4: return 16;
        case DeclColor: return 4;
        case DeclUByte4: return 4;
        case DeclShort2: return 4;
        case DeclShort4: return 8;
        default: return 0;
    }
}

// Walks the declaration up to its end token and gives each element the current stride as its
// offset, so elements are packed in the order they are declared. Returns false for a token it does
// not know or when the end token is missing; the elements found so far then remain in declaration.
bool ParseDeclaration(std::span<const uint32_t> tokens, VertexDeclaration& declaration) {
    declaration = {};
    bool inStream0 = false;
    for (uint32_t token : tokens) {
        if (token == 0xFFFFFFFFu) return inStream0 || declaration.elements.empty();
        const uint32_t kind = token >> 29;
        if (kind == 1) {
            // Only stream 0 is accepted, and it may be selected once, before the first element.
            if ((token & 0xF) != 0 || inStream0) return false;
            inStream0 = true;
        } else if (kind == 2) {
            if (!inStream0) return false;
            const uint32_t type = (token >> 16) & 0xF;
            const uint32_t reg = token & 0x1F;
            const uint32_t size = DeclTypeSize(type);
            // Register numbers stop at 15, in line with the 16 vertex inputs the assembler allows.
            if (size == 0 || reg >= 16) return false;
            declaration.elements.push_back({reg, type, declaration.stride});
            // Added after the element is stored, so it also serves as the next offset: a
            // DeclFloat3 and then a DeclColor get offsets 0 and 12 and a stride of 16.
            declaration.stride += size;
        } else if (kind == 0 && token == 0) {
            // a no-op token
        } else {
            return false;
        }
    }
    return false;
}

}  // namespace tk::gfx
