/*
 * Reads .x models in their text, binary and compressed forms into one joined triangle mesh, and
 * writes such a mesh back in the compressed binary form. ReadXFile picks the form from a 16-byte
 * header, inflates the body if needed, and gives a TextLexer or BinaryLexer to Reader, whose
 * single grammar works on the tokens both produce. Each Mesh object is gathered in a SourceMesh
 * and then joined to the result. Tokens are views into the input, so the bytes must outlive the
 * Reader. WriteXFile goes the other way through BinaryWriter and Deflate. Bad input of either kind
 * ends in an XFormatError.
 */
#include "models/x_format.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <string_view>

#include <zlib.h>

namespace calvix::detail {

namespace {

// Sizes no model needs, so that no count from a file asks for unbounded memory.
constexpr uint64_t MaxVertices = 1u << 24;
// Counts triangles after larger faces have been split, so Join checks it for each face and not
// against the file's face count.
constexpr uint64_t MaxTriangles = 1u << 24;
constexpr uint64_t MaxMaterials = 1u << 16;
// Object and Frame call each other, so this bounds the recursion. Depth starts at 0: 64 nested
// frames pass and the 65th fails.
constexpr int MaxFrameDepth = 64;
// Applied both ways: Inflate checks it before reserving memory, and Deflate refuses a body that
// Inflate would not take back.
constexpr uint32_t MaxInflatedBytes = 64u << 20;

// Being noreturn, it can end functions that must give a value, such as ReadXFile and the binary
// Scan. Checks with no token at hand pass 0 as the offset.
[[noreturn]] void Fail(const std::string& what, size_t offset) {
    throw XFormatError(".x data: " + what + " at byte " + std::to_string(offset));
}

enum class TokenKind { End, Name, Number, String, Guid, Open, Close, Other };

// A number of the binary form carries its value; one of the text form its text.
struct Token {
    TokenKind kind = TokenKind::End;
    // Points into the input and owns nothing; it is empty for numbers of the binary form.
    std::string_view text;
    size_t offset = 0;
    bool hasValue = false;
    // Tells which of the next two fields holds the value; it means something only when hasValue is
    // set.
    bool integer = false;
    uint64_t whole = 0;
    double real = 0;
};

// Separators (',' and ';') and comments are skipped: every array of the
// format is preceded by its count.
class TextLexer {
public:
    TextLexer(std::span<const uint8_t> bytes, size_t start)
        : text_(reinterpret_cast<const char*>(bytes.data()), bytes.size()), pos_(start) {}

    Token Next() {
        if (peeked_) {
            peeked_ = false;
            return peek_;
        }
        return Scan();
    }
    // The reference names a slot that a later Peek fills again, so callers that need the offset
    // after reading on copy the token.
    const Token& Peek() {
        if (!peeked_) {
            peek_ = Scan();
            peeked_ = true;
        }
        return peek_;
    }
    // Counts from behind a peeked token, if there is one, since peeking has already moved pos_.
    size_t Remaining() const { return text_.size() - pos_; }

private:
    static bool IsNameChar(char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
               c == '.';
    }

    Token Scan() {
        // Goes round again after each comment, because more separators or another comment may
        // follow it. A comment ends at the newline, which the next round skips.
        for (;;) {
            while (pos_ < text_.size()) {
                const char c = text_[pos_];
                if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ',' || c == ';' || c == '\f' ||
                    c == '\v' || c == '\0')
                    ++pos_;
                else
                    break;
            }
            if (pos_ >= text_.size()) return {TokenKind::End, {}, pos_};
            const char c = text_[pos_];
            const bool slashes = c == '/' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '/';
            if (c != '#' && !slashes) break;
            while (pos_ < text_.size() && text_[pos_] != '\n') ++pos_;
        }
        const size_t start = pos_;
        const char c = text_[pos_];
        if (c == '{') return {TokenKind::Open, text_.substr(pos_++, 1), start};
        if (c == '}') return {TokenKind::Close, text_.substr(pos_++, 1), start};
        if (c == '"') {
            // There are no escapes: the text runs to the next quote, and a backslash in a file
            // name stays as written.
            const size_t end = text_.find('"', pos_ + 1);
            if (end == std::string_view::npos) Fail("a text without its closing quote", start);
            pos_ = end + 1;
            return {TokenKind::String, text_.substr(start + 1, end - start - 1), start};
        }
        if (c == '<') {
            const size_t end = text_.find('>', pos_ + 1);
            if (end == std::string_view::npos) Fail("an identifier without its closing '>'", start);
            pos_ = end + 1;
            return {TokenKind::Guid, text_.substr(start, end + 1 - start), start};
        }
        // The first character decides the kind and the rest is taken loosely: "1.5e-3" and "1e+5"
        // are each one Number. "2abc" is a Number as well and fails only when Whole or Float
        // parses it.
        const bool number = (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.';
        if (number || IsNameChar(c)) {
            while (pos_ < text_.size() && (IsNameChar(text_[pos_]) || (number && text_[pos_] == '+'))) ++pos_;
            return {number ? TokenKind::Number : TokenKind::Name, text_.substr(start, pos_ - start), start};
        }
        return {TokenKind::Other, text_.substr(pos_++, 1), start};
    }

    std::string_view text_;
    size_t pos_;
    Token peek_;
    bool peeked_ = false;
};

// The binary form: 16-bit token numbers, each followed by what it carries.
// The items of an integer or float list are handed out one by one.
class BinaryLexer {
public:
    BinaryLexer(std::span<const uint8_t> bytes, size_t start, bool doubles)
        : bytes_(bytes), doubles_(doubles), pos_(start) {}

    Token Next() {
        if (peeked_) {
            peeked_ = false;
            return peek_;
        }
        return Scan();
    }
    const Token& Peek() {
        if (!peeked_) {
            peek_ = Scan();
            peeked_ = true;
        }
        return peek_;
    }
    size_t Remaining() const { return bytes_.size() - pos_; }

private:
    enum : uint16_t {
        TokenName = 1, TokenString = 2, TokenInteger = 3, TokenGuid = 5, TokenIntegerList = 6, TokenFloatList = 7,
        TokenOpenBrace = 10, TokenCloseBrace = 11, TokenComma = 19, TokenSemicolon = 20, TokenTemplate = 31,
    };

    // Checks that the bytes are there and reads up to four of them, low byte first, without moving
    // on: 06 00 gives 6. For a size of 8 only the check matters.
    uint32_t Take(size_t size) {
        if (size > Remaining()) Fail("a binary token cut short", pos_);
        uint32_t value = 0;
        for (size_t i = 0; i < size && i < 4; ++i) value |= uint32_t(bytes_[pos_ + i]) << (8 * i);
        return value;
    }
    uint32_t Word() {
        const uint32_t value = Take(2);
        pos_ += 2;
        return value;
    }
    uint32_t Dword() {
        const uint32_t value = Take(4);
        pos_ += 4;
        return value;
    }
    std::string_view Text(uint32_t length) {
        if (length > Remaining()) Fail("a binary text cut short", pos_);
        const std::string_view text(reinterpret_cast<const char*>(bytes_.data()) + pos_, length);
        pos_ += length;
        return text;
    }

    Token Scan() {
        // Items of an open list come before everything else; the bytes at pos_ are raw values here
        // and must not be read as token numbers.
        if (listLeft_ > 0) {
            --listLeft_;
            Token t{TokenKind::Number, {}, pos_, true, !listFloats_};
            if (!listFloats_) {
                t.whole = Dword();
            } else if (doubles_) {
                // Called for its length check alone; the value is copied with memcpy because it
                // may lie at an address not aligned for a double.
                Take(8);
                double value;
                std::memcpy(&value, bytes_.data() + pos_, 8);
                pos_ += 8;
                t.real = value;
            } else {
                float value;
                Take(4);
                std::memcpy(&value, bytes_.data() + pos_, 4);
                pos_ += 4;
                t.real = value;
            }
            return t;
        }
        for (;;) {
            if (pos_ >= bytes_.size()) return {TokenKind::End, {}, pos_};
            const size_t start = pos_;
            const uint32_t token = Word();
            switch (token) {
                case TokenName: return {TokenKind::Name, Text(Dword()), start};
                case TokenString: {
                    const std::string_view text = Text(Dword());
                    // The separator after a text belongs to it and is consumed here, so a missing
                    // one is noticed at once.
                    const uint32_t end = Word();
                    if (end != TokenComma && end != TokenSemicolon) Fail("a binary text without its end", pos_ - 2);
                    return {TokenKind::String, text, start};
                }
                case TokenInteger: {
                    Token t{TokenKind::Number, {}, start, true, true};
                    t.whole = Dword();
                    return t;
                }
                case TokenGuid: return {TokenKind::Guid, Text(16), start};
                case TokenIntegerList:
                case TokenFloatList: {
                    listFloats_ = token == TokenFloatList;
                    listLeft_ = Dword();
                    const uint64_t itemBytes = listFloats_ && doubles_ ? 8 : 4;
                    // Dividing what remains avoids a product that must be compared with it, and
                    // refuses the list before its first item is handed out.
                    if (listLeft_ > Remaining() / itemBytes) Fail("a binary list past the end", start);
                    // Calls itself once at most, because listLeft_ is now above zero and the first
                    // branch returns. An empty list gives no token, and the loop goes on behind
                    // it.
                    if (listLeft_ > 0) return Scan();
                    continue;
                }
                case TokenOpenBrace: return {TokenKind::Open, "{", start};
                case TokenCloseBrace: return {TokenKind::Close, "}", start};
                case TokenComma:
                case TokenSemicolon: continue;
                case TokenTemplate: return {TokenKind::Name, "template", start};
                default:
                    // Punctuation and type words appear only inside templates, which are skipped.
                    if ((token >= 12 && token <= 18) || (token >= 40 && token <= 53)) return {TokenKind::Other, {}, start};
                    // The length of an unknown token's data cannot be told, so there is no way to
                    // step over it.
                    Fail("an unknown binary token " + std::to_string(token), start);
            }
        }
    }

    std::span<const uint8_t> bytes_;
    bool doubles_;
    size_t pos_;
    uint64_t listLeft_ = 0;
    bool listFloats_ = false;
    Token peek_;
    bool peeked_ = false;
};

// One mesh as the file states it. Faces index the positions and normalFaces index the normals, so
// a vertex may have another normal in each face; Join resolves that.
struct SourceMesh {
    std::vector<float> positions;  // three per vertex
    std::vector<float> uvs;        // two per vertex, or none
    std::vector<float> normals;    // three per normal, or none
    std::vector<std::vector<uint32_t>> faces;
    std::vector<std::vector<uint32_t>> normalFaces;  // or none
    bool hasMaterialList = false;
    // May be shorter than faces; Join then uses the last number for the remaining faces.
    std::vector<uint32_t> faceMaterials;
    std::vector<XMaterial> materials;
};

template <typename Lexer>
class Reader {
public:
    explicit Reader(Lexer lexer) : lex_(std::move(lexer)) {}

    // Good for one call, as it moves the result out of the Reader.
    XMesh Read() {
        for (Token t = lex_.Next(); t.kind != TokenKind::End; t = lex_.Next()) Object(t, 0);
        if (meshes_ == 0) Fail("no mesh", 0);
        return std::move(out_);
    }

private:
    Token Expect(TokenKind kind, const char* what) {
        Token t = lex_.Next();
        if (t.kind != kind) Fail(std::string("expected ") + what, t.offset);
        return t;
    }

    // The optional name and identifier of a data object, then its '{'.
    std::string_view Head() {
        std::string_view name;
        Token t = lex_.Next();
        if (t.kind == TokenKind::Name) {
            name = t.text;
            t = lex_.Next();
        }
        if (t.kind == TokenKind::Guid) t = lex_.Next();
        if (t.kind != TokenKind::Open) Fail("expected '{'", t.offset);
        return name;
    }

    // Skips to the '}' that closes a block whose '{' was read.
    void Skip() {
        // Starts at 1 for the '{' already read: in "a { b } c }" the depth goes 1, 2, 1, 0 and
        // reading stops behind the last '}'.
        size_t depth = 1;
        while (depth > 0) {
            const Token t = lex_.Next();
            if (t.kind == TokenKind::End) Fail("a block without its closing '}'", t.offset);
            if (t.kind == TokenKind::Open) ++depth;
            if (t.kind == TokenKind::Close) --depth;
        }
    }

    // Takes whole numbers without a sign only: "-1" does not parse, "3.0" leaves text over, and a
    // float of the binary form is refused.
    uint64_t Whole(const char* what) {
        const Token t = Expect(TokenKind::Number, what);
        if (t.hasValue) {
            if (!t.integer) Fail(std::string("a bad ") + what, t.offset);
            return t.whole;
        }
        uint64_t value = 0;
        const auto [end, ec] = std::from_chars(t.text.data(), t.text.data() + t.text.size(), value);
        if (ec != std::errc() || end != t.text.data() + t.text.size()) Fail(std::string("a bad ") + what, t.offset);
        return value;
    }

    // Ties every allocation to the size of the input. A vertex takes at least the five characters
    // of "0,0,0", so 100 remaining bytes allow no count above 20.
    uint64_t Count(uint64_t bytesPerItem, const char* what) {
        const size_t at = lex_.Peek().offset;
        const uint64_t value = Whole(what);
        // Every item takes at least this many bytes of what is left.
        if (value > lex_.Remaining() / bytesPerItem) Fail(std::string("a ") + what + " past the end", at);
        return value;
    }

    // Values from 0 to limit - 1 pass; with a limit of 0 none does. Later code indexes arrays with
    // the result without checking again.
    uint32_t Index(uint64_t limit, const char* what) {
        const size_t at = lex_.Peek().offset;
        const uint64_t value = Whole(what);
        if (value >= limit) Fail(std::string("a bad ") + what, at);
        return static_cast<uint32_t>(value);
    }

    float Float() {
        const Token t = Expect(TokenKind::Number, "a number");
        float value = 0;
        if (t.hasValue) {
            const double real = t.integer ? static_cast<double>(t.whole) : t.real;
            // The range is checked before the cast, since converting a double that float cannot
            // hold is undefined.
            if (!std::isfinite(real) || std::fabs(real) > std::numeric_limits<float>::max())
                Fail("a bad number", t.offset);
            return static_cast<float>(real);
        }
        std::string_view text = t.text;
        // from_chars does not accept a leading '+', though the lexer lets one through.
        if (!text.empty() && text.front() == '+') text.remove_prefix(1);
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
            Fail("a bad number \"" + std::string(t.text) + "\"", t.offset);
        return value;
    }

    // Gets the type word already read and consumes the object through its closing '}'. Types it
    // does not handle are skipped whole, including whatever is nested in them.
    void Object(const Token& t, int depth) {
        if (t.kind == TokenKind::Open) {  // a reference where none is used
            Skip();
            return;
        }
        if (t.kind != TokenKind::Name) Fail("expected a data object", t.offset);
        // A template goes around Head because only a name and '{' are expected; an identifier
        // inside the braces falls to Skip.
        if (t.text == "template") {
            Expect(TokenKind::Name, "a template name");
            Expect(TokenKind::Open, "'{'");
            Skip();
            return;
        }
        const std::string_view name = Head();
        if (t.text == "Frame") {
            Frame(depth);
        } else if (t.text == "Mesh") {
            Mesh();
        } else if (t.text == "Material") {
            XMaterial material = MaterialBody();
            // Only named materials can be referred to later. A second one with the same name
            // replaces the first for the meshes that follow, while earlier meshes keep their
            // copies.
            if (!name.empty()) named_[std::string(name)] = std::move(material);
        } else {
            Skip();
        }
    }

    void Frame(int depth) {
        if (depth >= MaxFrameDepth) Fail("frames nested too deep", lex_.Peek().offset);
        // Vertices from here on come from this frame and the frames inside it, which is all that
        // its matrix may move.
        const size_t firstVertex = out_.vertices.size();
        std::array<float, 16> matrix{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        bool moved = false;
        for (Token t = lex_.Next(); t.kind != TokenKind::Close; t = lex_.Next()) {
            if (t.kind == TokenKind::End) Fail("a frame without its closing '}'", t.offset);
            if (t.kind == TokenKind::Name && t.text == "FrameTransformMatrix") {
                Head();
                for (float& m : matrix) m = Float();
                Expect(TokenKind::Close, "'}'");
                // An identity matrix changes nothing, so the pass over the vertices is left out
                // for it.
                moved = matrix != std::array<float, 16>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
            } else {
                Object(t, depth + 1);
            }
        }
        // Inner frames have placed their vertices already; this frame's
        // transform follows theirs.
        if (!moved) return;
        const auto& m = matrix;
        for (size_t i = firstVertex; i < out_.vertices.size(); ++i) {
            MeshVertex& v = out_.vertices[i];
            // Each new coordinate needs all three old ones, so they are read from a copy while v
            // is overwritten.
            const MeshVertex o = v;
            // The vertex is a row multiplied by the matrix, with the translation in m[12] to
            // m[14]: an identity matrix with m[12] = 5 moves x from 2 to 7. The normals below
            // leave the translation out, as they are directions.
            v.x = o.x * m[0] + o.y * m[4] + o.z * m[8] + m[12];
            v.y = o.x * m[1] + o.y * m[5] + o.z * m[9] + m[13];
            v.z = o.x * m[2] + o.y * m[6] + o.z * m[10] + m[14];
            v.nx = o.nx * m[0] + o.ny * m[4] + o.nz * m[8];
            v.ny = o.nx * m[1] + o.ny * m[5] + o.nz * m[9];
            v.nz = o.nx * m[2] + o.ny * m[6] + o.nz * m[10];
        }
    }

    XMaterial MaterialBody() {
        XMaterial out;
        tk::gfx::Material& m = out.material;
        // The items of a braced list are evaluated from left to right, which gives the file's
        // order of red, green, blue, alpha. Arguments of an ordinary function call would have no
        // such guarantee.
        m.diffuse = {Float(), Float(), Float(), Float()};
        m.power = Float();
        // The file has three numbers for this colour and for emissive, so the fourth is set to 0
        // without reading one.
        m.specular = {Float(), Float(), Float(), 0};
        m.emissive = {Float(), Float(), Float(), 0};
        for (Token t = lex_.Next(); t.kind != TokenKind::Close; t = lex_.Next()) {
            if (t.kind == TokenKind::End) Fail("a material without its closing '}'", t.offset);
            if (t.kind == TokenKind::Name && (t.text == "TextureFilename" || t.text == "TextureFileName")) {
                Head();
                out.texture = std::string(Expect(TokenKind::String, "a texture file name").text);
                Expect(TokenKind::Close, "'}'");
            } else if (t.kind == TokenKind::Name) {
                Head();
                Skip();
            } else if (t.kind == TokenKind::Open) {
                Skip();
            } else {
                Fail("expected '}'", t.offset);
            }
        }
        return out;
    }

    // The rest of a face list: count, then each face's count and indices.
    std::vector<std::vector<uint32_t>> Faces(uint64_t vertexLimit) {
        const uint64_t count = Count(2, "face count");
        std::vector<std::vector<uint32_t>> faces(count);
        for (auto& face : faces) {
            const Token at = lex_.Peek();
            const uint64_t corners = Count(2, "face size");
            // Join relies on this: it subtracts 2 from the corner count without a sign and would
            // wrap below that.
            if (corners < 3) Fail("a face of fewer than three vertices", at.offset);
            face.resize(corners);
            for (uint32_t& index : face) index = Index(vertexLimit, "vertex index");
        }
        return faces;
    }

    void Mesh() {
        ++meshes_;
        SourceMesh mesh;
        const uint64_t vertexCount = Count(5, "vertex count");
        mesh.positions.resize(vertexCount * 3);
        for (float& p : mesh.positions) p = Float();
        // The limit is the vertex count just read, so each index stays within this mesh's
        // positions.
        mesh.faces = Faces(vertexCount);
        for (Token t = lex_.Next(); t.kind != TokenKind::Close; t = lex_.Next()) {
            if (t.kind == TokenKind::End) Fail("a mesh without its closing '}'", t.offset);
            if (t.kind == TokenKind::Open) {
                Skip();
                continue;
            }
            if (t.kind != TokenKind::Name) Fail("expected a data object", t.offset);
            Head();
            if (t.text == "MeshNormals") {
                const uint64_t count = Count(5, "normal count");
                mesh.normals.resize(count * 3);
                for (float& n : mesh.normals) n = Float();
                const Token at = lex_.Peek();
                mesh.normalFaces = Faces(count);
                // Join looks up normalFaces[f][j] for each corner of faces, so both lists must
                // have the same shape, face by face.
                if (mesh.normalFaces.size() != mesh.faces.size()) Fail("normals for another number of faces", at.offset);
                for (size_t f = 0; f < mesh.faces.size(); ++f)
                    if (mesh.normalFaces[f].size() != mesh.faces[f].size())
                        Fail("normals for a face of another size", at.offset);
                Expect(TokenKind::Close, "'}'");
            } else if (t.text == "MeshTextureCoords") {
                const Token at = lex_.Peek();
                if (Count(3, "texture coordinate count") != vertexCount)
                    Fail("texture coordinates for another number of vertices", at.offset);
                mesh.uvs.resize(vertexCount * 2);
                for (float& c : mesh.uvs) c = Float();
                Expect(TokenKind::Close, "'}'");
            } else if (t.text == "MeshMaterialList") {
                MaterialList(mesh);
            } else {
                Skip();
            }
        }
        // Joining waits for the closing '}' because normals, texture coordinates and materials may
        // come in any order. A surrounding frame moves the vertices afterwards.
        Join(mesh);
    }

    void MaterialList(SourceMesh& mesh) {
        const Token at = lex_.Peek();
        const uint64_t materialCount = Count(2, "material count");
        if (materialCount > MaxMaterials) Fail("too many materials", at.offset);
        const Token faceAt = lex_.Peek();
        const uint64_t faceCount = Count(2, "material face count");
        // Fewer numbers than faces are accepted, more are not.
        if (faceCount > mesh.faces.size()) Fail("materials for more faces than the mesh has", faceAt.offset);
        mesh.faceMaterials.resize(faceCount);
        for (uint32_t& m : mesh.faceMaterials) m = Index(materialCount, "material index");
        for (Token t = lex_.Next(); t.kind != TokenKind::Close; t = lex_.Next()) {
            if (t.kind == TokenKind::End) Fail("a material list without its closing '}'", t.offset);
            // Checked before reading on, so the list cannot grow past the count that the face
            // numbers were checked against.
            if (mesh.materials.size() >= materialCount) Fail("more materials than counted", t.offset);
            if (t.kind == TokenKind::Open) {
                const Token name = Expect(TokenKind::Name, "a material name");
                if (lex_.Peek().kind == TokenKind::Guid) lex_.Next();
                Expect(TokenKind::Close, "'}'");
                // The material must have been defined earlier in the file, since named_ fills as
                // objects are read. It is copied, so two meshes that use it each add their own
                // entry to the result.
                const auto found = named_.find(std::string(name.text));
                if (found == named_.end()) Fail("an unknown material \"" + std::string(name.text) + "\"", name.offset);
                mesh.materials.push_back(found->second);
            } else if (t.kind == TokenKind::Name && t.text == "Material") {
                Head();
                mesh.materials.push_back(MaterialBody());
            } else {
                Fail("expected a material", t.offset);
            }
        }
        if (mesh.materials.size() != materialCount) Fail("fewer materials than counted", lex_.Peek().offset);
        mesh.hasMaterialList = true;
    }

    // Appends a mesh to the joined one: splits vertices whose faces give
    // them different normals, makes fans of larger faces, and numbers its
    // materials after those before it.
    void Join(const SourceMesh& mesh) {
        const size_t vertexCount = mesh.positions.size() / 3;
        // Face indices count from the mesh's own first vertex: with 10 vertices already joined,
        // index 2 becomes 12. The material numbers are shifted by materialBase in the same way.
        const uint32_t base = static_cast<uint32_t>(out_.vertices.size());
        const uint32_t materialBase = static_cast<uint32_t>(out_.materials.size());
        if (out_.vertices.size() + vertexCount > MaxVertices) Fail("too many vertices", 0);
        for (size_t i = 0; i < vertexCount; ++i) {
            MeshVertex v;
            v.x = mesh.positions[i * 3];
            v.y = mesh.positions[i * 3 + 1];
            v.z = mesh.positions[i * 3 + 2];
            if (!mesh.uvs.empty()) {
                v.u = mesh.uvs[i * 2];
                v.v = mesh.uvs[i * 2 + 1];
            }
            out_.vertices.push_back(v);
        }
        // Signed 64 bits leave -1 free to mean "no normal yet" beside every 32-bit normal number.
        std::vector<int64_t> normalOf(vertexCount, -1);
        // Remembers the copy made for each pair of vertex and normal. If vertex 4 is used with
        // normals 7, 9 and 9, the first goes into the vertex itself, the second makes a copy, and
        // the third uses that copy again.
        std::map<std::pair<uint32_t, uint32_t>, uint32_t> copies;
        const bool normals = !mesh.normals.empty() || !mesh.normalFaces.empty();
        const bool defaultMaterial = !mesh.hasMaterialList || mesh.materials.empty();
        // Without materials the mesh gets one white entry at materialBase, which all its faces
        // then use.
        if (defaultMaterial && !mesh.faces.empty()) {
            XMaterial white;
            white.material.diffuse = {1, 1, 1, 1};
            out_.materials.push_back(white);
        }
        if (out_.materials.size() > MaxMaterials) Fail("too many materials", 0);
        std::vector<uint32_t> corners;
        for (size_t f = 0; f < mesh.faces.size(); ++f) {
            const auto& face = mesh.faces[f];
            corners.clear();
            for (size_t j = 0; j < face.size(); ++j) {
                uint32_t index = base + face[j];
                if (normals) {
                    const uint32_t n = mesh.normalFaces[f][j];
                    const uint32_t p = face[j];
                    if (normalOf[p] < 0) {
                        normalOf[p] = n;
                        MeshVertex& v = out_.vertices[index];
                        v.nx = mesh.normals[n * 3];
                        v.ny = mesh.normals[n * 3 + 1];
                        v.nz = mesh.normals[n * 3 + 2];
                    } else if (normalOf[p] != n) {
                        // The size before the push is the index the new vertex will have. An
                        // existing pair keeps its old index and nothing is added.
                        const auto [it, added] = copies.try_emplace({p, n}, static_cast<uint32_t>(out_.vertices.size()));
                        if (added) {
                            if (out_.vertices.size() >= MaxVertices) Fail("too many vertices", 0);
                            // Copied by value, with position and texture coordinates, because
                            // push_back may move the array that a reference would point into.
                            MeshVertex v = out_.vertices[index];
                            v.nx = mesh.normals[n * 3];
                            v.ny = mesh.normals[n * 3 + 1];
                            v.nz = mesh.normals[n * 3 + 2];
                            out_.vertices.push_back(v);
                        }
                        index = it->second;
                    }
                }
                corners.push_back(index);
            }
            uint32_t attribute = materialBase;
            // Faces beyond the end of the list use its last number: with {0, 2} for four faces
            // they get 0, 2, 2, 2. An empty list leaves all of them on the first material.
            if (!defaultMaterial && !mesh.faceMaterials.empty())
                attribute += mesh.faceMaterials[std::min(f, mesh.faceMaterials.size() - 1)];
            if (out_.attributes.size() + (corners.size() - 2) > MaxTriangles) Fail("too many faces", 0);
            // A face of n corners makes n - 2 triangles that share its first corner: a, b, c, d
            // gives a b c and a c d. Each triangle gets its own attribute, keeping that list a
            // third as long as the indices.
            for (size_t j = 1; j + 1 < corners.size(); ++j) {
                out_.indices.insert(out_.indices.end(), {corners[0], corners[j], corners[j + 1]});
                out_.attributes.push_back(attribute);
            }
        }
        // The attributes above already count on these entries standing at materialBase, so nothing
        // else may be added to the materials in between.
        if (!defaultMaterial)
            out_.materials.insert(out_.materials.end(), mesh.materials.begin(), mesh.materials.end());
    }

    Lexer lex_;
    XMesh out_;
    std::map<std::string, XMaterial> named_;
    // Counted apart from the vertices, so a file whose mesh is empty still reads as a model.
    size_t meshes_ = 0;
};

// The binary form's tokens, written as BinaryLexer reads them.
class BinaryWriter {
public:
    void Name(std::string_view name) {
        Token(1);
        Dword(static_cast<uint32_t>(name.size()));
        out_.append(name);
    }
    void String(std::string_view text) {
        Token(2);
        Dword(static_cast<uint32_t>(text.size()));
        out_.append(text);
        // Token 20 is the semicolon that BinaryLexer requires behind a text.
        Token(20);
    }
    void Open() { Token(10); }
    void Close() { Token(11); }
    void Integers(std::span<const uint32_t> values) {
        Token(6);
        Dword(static_cast<uint32_t>(values.size()));
        for (const uint32_t v : values) Dword(v);
    }
    void Floats(std::span<const float> values) {
        Token(7);
        Dword(static_cast<uint32_t>(values.size()));
        for (const float v : values) {
            // Reader refuses such values too, so a file holding one could be written but not read
            // back.
            if (!std::isfinite(v)) throw XFormatError("a value that is not a finite number");
            Dword(std::bit_cast<uint32_t>(v));
        }
    }
    std::string& Bytes() { return out_; }

private:
    void Token(uint16_t token) {
        // Low byte first, as BinaryLexer::Take puts the bytes together.
        out_.push_back(static_cast<char>(token & 0xFF));
        out_.push_back(static_cast<char>(token >> 8));
    }
    void Dword(uint32_t value) {
        for (int i = 0; i < 4; ++i) out_.push_back(static_cast<char>(value >> (8 * i)));
    }
    std::string out_;
};

// The compressed form of a body: blocks of 32 KB, each deflated with the
// block before as its dictionary.
std::string Deflate(std::string_view head, std::string_view body) {
    constexpr size_t Block = 32768;
    if (body.size() > MaxInflatedBytes) throw XFormatError("a model too large for one file");
    std::string out(head);
    // The stored size includes the 16 bytes of the header: a body of 100 bytes is written as 116,
    // and Inflate takes the 16 off again.
    const uint32_t whole = static_cast<uint32_t>(body.size() + 16);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(whole >> (8 * i)));
    std::vector<uint8_t> packed;
    for (size_t start = 0; start < body.size(); start += Block) {
        const size_t plain = std::min(Block, body.size() - start);
        z_stream stream{};
        // Negative window bits give raw deflate data without a zlib header or checksum, and
        // Inflate asks for the same.
        if (deflateInit2(&stream, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
            throw XFormatError("no deflater");
        // Each block is a stream of its own, so up to 32768 plain bytes before it are supplied as
        // the dictionary. Inflate must supply the same bytes or the references back would not
        // resolve.
        const size_t dictionary = std::min(start, Block);
        if (dictionary > 0)
            deflateSetDictionary(&stream, reinterpret_cast<const Bytef*>(body.data() + start - dictionary),
                                 static_cast<uInt>(dictionary));
        // deflateBound gives room for the worst case, so a single call with Z_FINISH can complete
        // the block.
        packed.resize(deflateBound(&stream, static_cast<uLong>(plain)));
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(body.data() + start));
        stream.avail_in = static_cast<uInt>(plain);
        stream.next_out = packed.data();
        stream.avail_out = static_cast<uInt>(packed.size());
        const int result = deflate(&stream, Z_FINISH);
        const size_t size = stream.total_out;
        deflateEnd(&stream);
        // The 2 is for "CK", which the stored packed size includes; the sum has to fit in the
        // 16-bit field.
        if (result != Z_STREAM_END || size + 2 > 0xFFFF) throw XFormatError("a block that does not deflate");
        out.push_back(static_cast<char>(plain & 0xFF));
        out.push_back(static_cast<char>(plain >> 8));
        out.push_back(static_cast<char>((size + 2) & 0xFF));
        out.push_back(static_cast<char>((size + 2) >> 8));
        out += "CK";
        out.append(reinterpret_cast<const char*>(packed.data()), size);
    }
    return out;
}

}  // namespace

// The compressed forms: after the header the size of the whole file as it
// would be uncompressed, then blocks of at most 32 KB, each a 16-bit size
// before and after compression and "CK" before raw deflate data that may
// refer back into the block before it.
std::vector<uint8_t> Inflate(std::span<const uint8_t> bytes) {
    if (bytes.size() < 20) Fail("a compressed file cut short", bytes.size());
    // The last byte is made unsigned before the shift, as shifting it by 24 in an int could run
    // into the sign bit.
    const uint32_t whole = bytes[16] | (bytes[17] << 8) | (bytes[18] << 16) | (uint32_t(bytes[19]) << 24);
    // The first test protects the second: below 16 the subtraction would wrap to a huge number.
    if (whole < 16 || whole - 16 > MaxInflatedBytes) Fail("a bad uncompressed size", 16);
    // Deflate makes at most about 1032 bytes of each byte it reads.
    if (uint64_t(whole - 16) > uint64_t(bytes.size()) * 1032) Fail("an uncompressed size past what the file holds", 16);
    std::vector<uint8_t> out;
    out.reserve(whole - 16);
    size_t pos = 20;
    while (out.size() < whole - 16) {
        if (bytes.size() - pos < 4) Fail("a compressed block cut short", pos);
        const size_t plain = bytes[pos] | (bytes[pos + 1] << 8);
        const size_t packed = bytes[pos + 2] | (bytes[pos + 3] << 8);
        pos += 4;
        // The order counts: only when packed is at least 2 and lies within the input may the two
        // bytes of the mark be read.
        if (packed < 2 || packed > bytes.size() - pos || bytes[pos] != 'C' || bytes[pos + 1] != 'K')
            Fail("a bad compressed block", pos);
        // Keeps the output within the stated size, and so within the memory reserved above; a
        // block that would add nothing is refused.
        if (plain == 0 || plain > whole - 16 - out.size()) Fail("a bad compressed block size", pos - 4);
        z_stream stream{};
        if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) Fail("no inflater", pos);
        const size_t dictionary = std::min<size_t>(out.size(), 32768);
        if (dictionary > 0 &&
            inflateSetDictionary(&stream, out.data() + out.size() - dictionary, static_cast<uInt>(dictionary)) != Z_OK) {
            // Fail throws, so the stream's memory has to be freed before it.
            inflateEnd(&stream);
            Fail("a bad compressed block", pos);
        }
        const size_t before = out.size();
        out.resize(before + plain);
        // Starts behind "CK", which packed counts but the inflater must not see.
        stream.next_in = const_cast<Bytef*>(bytes.data() + pos + 2);
        stream.avail_in = static_cast<uInt>(packed - 2);
        stream.next_out = out.data() + before;
        stream.avail_out = static_cast<uInt>(plain);
        const int result = inflate(&stream, Z_FINISH);
        inflateEnd(&stream);
        // The stream has to end exactly where the stated plain size does; shorter or longer data
        // both fail.
        if (result != Z_STREAM_END || stream.avail_out != 0) Fail("a compressed block that does not inflate", pos);
        pos += packed;
    }
    return out;
}

XMesh ReadXFile(std::span<const uint8_t> bytes) {
    if (bytes.size() < 16 || std::memcmp(bytes.data(), "xof ", 4) != 0) Fail("no \"xof \" header", 0);
    // The header is four fields of four bytes: the mark, a version at 4 that is not looked at, the
    // form at 8 and the float size at 12.
    const std::string_view format(reinterpret_cast<const char*>(bytes.data()) + 8, 4);
    const std::string_view floats(reinterpret_cast<const char*>(bytes.data()) + 12, 4);
    if (floats != "0032" && floats != "0064") Fail("an unknown float size", 12);
    const bool doubles = floats == "0064";
    if (format == "txt ") return Reader(TextLexer(bytes, 16)).Read();
    if (format == "bin ") return Reader(BinaryLexer(bytes, 16, doubles)).Read();
    // The offsets of errors in a compressed file are those of its inflated body.
    if (format == "tzip" || format == "bzip") {
        // The inflated body has to live until Read returns, since tokens point into it. The XMesh
        // keeps nothing of it, as names and textures are stored in strings of their own.
        const std::vector<uint8_t> body = Inflate(bytes);
        if (format == "tzip") return Reader(TextLexer(body, 0)).Read();
        return Reader(BinaryLexer(body, 0, doubles)).Read();
    }
    Fail("an unknown form \"" + std::string(format) + "\"", 8);
}

std::string WriteXFile(std::span<const MeshVertex> vertices, std::span<const uint32_t> indices,
                       std::span<const uint32_t> attributes, std::span<const XMaterial> materials) {
    const size_t faces = indices.size() / 3;
    if (indices.size() % 3 != 0) throw XFormatError("indices that are not whole triangles");
    if (attributes.size() != faces) throw XFormatError("not one material number per triangle");
    if (vertices.size() > MaxVertices || faces > MaxTriangles || materials.size() > MaxMaterials)
        throw XFormatError("a model too large for one file");
    // An index past the vertices is refused here because Reader would refuse the file for it.
    for (const uint32_t index : indices)
        if (index >= vertices.size()) throw XFormatError("an index past the vertices");
    if (!materials.empty())
        for (const uint32_t attribute : attributes)
            if (attribute >= materials.size()) throw XFormatError("a material number past the materials");

    BinaryWriter x;
    std::vector<float> floats;
    std::vector<uint32_t> numbers;
    const auto faceList = [&] {
        // One flat list of the face count, then 3 and three indices per triangle: two triangles
        // give 2, 3, a, b, c, 3, d, e, f.
        numbers.assign(1, static_cast<uint32_t>(faces));
        for (size_t f = 0; f < faces; ++f) numbers.insert(numbers.end(), {3, indices[f * 3], indices[f * 3 + 1], indices[f * 3 + 2]});
        x.Integers(numbers);
    };
    const uint32_t count[] = {static_cast<uint32_t>(vertices.size())};
    x.Name("Mesh");
    x.Open();
    x.Integers(count);
    floats.clear();
    for (const MeshVertex& v : vertices) floats.insert(floats.end(), {v.x, v.y, v.z});
    x.Floats(floats);
    faceList();
    x.Name("MeshNormals");
    x.Open();
    x.Integers(count);
    floats.clear();
    for (const MeshVertex& v : vertices) floats.insert(floats.end(), {v.nx, v.ny, v.nz});
    x.Floats(floats);
    // The normals use the same faces as the positions, so each vertex meets only its own normal
    // and Join splits none on reading.
    faceList();
    x.Close();
    x.Name("MeshTextureCoords");
    x.Open();
    x.Integers(count);
    floats.clear();
    for (const MeshVertex& v : vertices) floats.insert(floats.end(), {v.u, v.v});
    x.Floats(floats);
    x.Close();
    x.Name("MeshMaterialList");
    x.Open();
    // Without materials both counts are 0 and the attributes are dropped; Reader then gives all
    // faces one white material.
    numbers.assign({static_cast<uint32_t>(materials.size()), static_cast<uint32_t>(materials.empty() ? 0 : faces)});
    if (!materials.empty()) numbers.insert(numbers.end(), attributes.begin(), attributes.end());
    x.Integers(numbers);
    for (const XMaterial& material : materials) {
        const tk::gfx::Material& m = material.material;
        x.Name("Material");
        x.Open();
        // Eleven numbers in the order MaterialBody reads them. The alpha of specular and emissive
        // is not stored and comes back as 0.
        const float values[] = {m.diffuse.r,  m.diffuse.g,  m.diffuse.b,  m.diffuse.a,  m.power,     m.specular.r,
                                m.specular.g, m.specular.b, m.emissive.r, m.emissive.g, m.emissive.b};
        x.Floats(values);
        if (material.texture) {
            x.Name("TextureFilename");
            x.Open();
            x.String(*material.texture);
            x.Close();
        }
        x.Close();
    }
    // Closes the material list; the next one closes the Mesh opened at the start.
    x.Close();
    x.Close();
    // The head must be exactly 16 characters, because Inflate looks for the size at byte 16. It
    // names the compressed binary form with 32-bit floats, which is what Floats writes.
    return Deflate("xof 0303bzip0032", x.Bytes());
}

}  // namespace calvix::detail
