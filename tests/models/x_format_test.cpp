// The .x reader and writer on their own.

#include "models/x_format.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <bit>
#include <cmath>
#include <limits>
#include <string>

namespace {

using calvix::detail::MeshVertex;
using calvix::detail::ReadXFile;
using calvix::detail::WriteXFile;
using calvix::detail::XFormatError;
using calvix::detail::XMaterial;
using calvix::detail::XMesh;

// The span points into text and copies nothing, so text must outlive it. A temporary string lasts
// long enough when the span is used within the same expression.
std::span<const uint8_t> Bytes(const std::string& text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// Two meshes in frames: the outer frame moves by (10, 0, 0), the inner one
// swaps x and y first. The first mesh has a quad whose corners get two
// normals at vertex 0; the second has no material list.
const std::string Framed =
    "xof 0302txt 0064\n"
    "# comment\n"
    "template Frame { <3D82AB46-62DA-11cf-AB39-0020AF71E433> [...] }\n"
    "Material Red { 1;0;0;1;; 5; 0.5;0.5;0.5;; 0;0;0.25;; TextureFileName { \"red.bmp\"; } }\n"
    "Frame Outer {\n"
    " FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 10,0,0,1;; }\n"
    " Frame Inner {\n"
    "  FrameTransformMatrix { 0,1,0,0, 1,0,0,0, 0,0,1,0, 0,0,0,1;; }\n"
    "  Mesh Quad {\n"
    "   4; 0;0;0;, 1;0;0;, 1;1;0;, 0;1;0;;\n"
    "   2; 4;0,1,2,3;, 3;0,3,2;;\n"
    "   MeshNormals { 2; 0;0;1;, 0;0;-1;; 2; 4;0,0,0,0;, 3;1,1,1;; }\n"
    "   MeshTextureCoords { 4; 0;0;, 1;0;, 1;1;, 0;1;; }\n"
    "   MeshMaterialList { 2; 1; 1;; { Red } Material Blue { 0;0;1;0.5;; 0; 0;0;0;; 0;0;0;; } }\n"
    "   VertexDuplicationIndices { 4; 4; 0, 1, 2, 3; }\n"
    "  }\n"
    " }\n"
    "}\n"
    "Mesh Loose { 3; 5;5;5;, 6;5;5;, 5;6;5;; 1; 3;0,1,2;; }\n";

// The inner frame applies first: file vertex 1, (1, 0, 0), is swapped to (0, 1, 0) by Inner and
// moved to (10, 1, 0) by Outer. The normal (0, 0, 1) is unchanged by the swap and takes no part in
// the move.
TEST(XFormatTest, ReadsFramesNormalSplitsFansAndMaterials) {
    const XMesh mesh = ReadXFile(Bytes(Framed));
    // Inner swaps x and y, then Outer adds 10 to x; normals turn, not move.
    const std::vector<MeshVertex> expected{
        {10, 0, 0, 0, 0, 1, 0, 0}, {10, 1, 0, 0, 0, 1, 1, 0}, {11, 1, 0, 0, 0, 1, 1, 1},
        {11, 0, 0, 0, 0, 1, 0, 1},
        // the triangle's corners again with its own normal, after the file's vertices
        {10, 0, 0, 0, 0, -1, 0, 0}, {11, 0, 0, 0, 0, -1, 0, 1}, {11, 1, 0, 0, 0, -1, 1, 1},
        // the loose mesh, in no frame
        {5, 5, 5, 0, 0, 0, 0, 0}, {6, 5, 5, 0, 0, 0, 0, 0}, {5, 6, 5, 0, 0, 0, 0, 0},
    };
    EXPECT_EQ(mesh.vertices, expected);
    // The quad as a fan from its first corner.
    EXPECT_EQ(mesh.indices, (std::vector<uint32_t>{0, 1, 2, 0, 2, 3, 4, 5, 6, 7, 8, 9}));
}

// Attributes are per triangle, so the quad's number appears twice. Red, referenced by name, and
// the inline Blue take slots 0 and 1 in list order, and the loose mesh's material follows as
// number 2.
TEST(XFormatTest, ReadsMaterialNumbersAndMaterials) {
    const XMesh mesh = ReadXFile(Bytes(Framed));
    // One face index for two faces: the last one holds for the rest. The loose
    // mesh gets a plain white material of its own.
    EXPECT_EQ(mesh.attributes, (std::vector<uint32_t>{1, 1, 1, 2}));
    ASSERT_EQ(mesh.materials.size(), 3u);
    EXPECT_EQ(mesh.materials[0].material.diffuse, (tk::gfx::ColorValue{1, 0, 0, 1}));
    EXPECT_EQ(mesh.materials[0].material.power, 5);
    // The file holds three numbers each for specular and emissive, so their alpha reads as 0.
    EXPECT_EQ(mesh.materials[0].material.specular, (tk::gfx::ColorValue{0.5f, 0.5f, 0.5f, 0}));
    EXPECT_EQ(mesh.materials[0].material.emissive, (tk::gfx::ColorValue{0, 0, 0.25f, 0}));
    EXPECT_EQ(mesh.materials[0].texture, std::string("red.bmp"));
    EXPECT_EQ(mesh.materials[1].material.diffuse, (tk::gfx::ColorValue{0, 0, 1, 0.5f}));
    EXPECT_FALSE(mesh.materials[1].texture.has_value());
    EXPECT_EQ(mesh.materials[2].material.diffuse, (tk::gfx::ColorValue{1, 1, 1, 1}));
}

// The values differ so that swapped fields or entries would show. Vertex 1 starts with a negative
// zero, and 3e-7 and 1e20 cover small and large magnitudes. The texture name of b is empty, which
// is not the same as having none.
XMesh Distinct() {
    XMesh mesh;
    mesh.vertices = {{1.5f, -2.25f, 3e-7f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f},
                     {-0.0f, 1e20f, 7, 0.6f, 0.7f, 0.8f, 0.9f, 1.1f},
                     {8, 9, 10, -0.6f, -0.7f, -0.8f, -0.9f, -1.1f},
                     {11, 12, 13, 14, 15, 16, 17, 18}};
    mesh.indices = {0, 1, 2, 3, 2, 1};
    mesh.attributes = {1, 0};
    XMaterial a;
    a.material.diffuse = {0.1f, 0.2f, 0.3f, 0.4f};
    a.material.specular = {0.5f, 0.6f, 0.7f, 0};
    a.material.emissive = {0.8f, 0.9f, 0.05f, 0};
    a.material.power = 33;
    a.texture = "tex\\Wood.png";
    XMaterial b;
    b.material.diffuse = {0.15f, 0.25f, 0.35f, 0.45f};
    b.texture = "";
    mesh.materials = {a, b};
    return mesh;
}

TEST(XFormatTest, WrittenMeshReadsBackAndWritesTheSameBytes) {
    const XMesh mesh = Distinct();
    const std::string text = WriteXFile(mesh.vertices, mesh.indices, mesh.attributes, mesh.materials);
    const XMesh read = ReadXFile(Bytes(text));
    EXPECT_EQ(read.vertices, mesh.vertices);
    // Negative zero compares equal to zero, so the vertex comparison above cannot tell whether the
    // sign survived.
    EXPECT_EQ(std::signbit(read.vertices[1].x), true);
    EXPECT_EQ(read.indices, mesh.indices);
    EXPECT_EQ(read.attributes, mesh.attributes);
    EXPECT_EQ(read.materials, mesh.materials);
    EXPECT_EQ(WriteXFile(read.vertices, read.indices, read.attributes, read.materials), text);
}

// 3000 vertices of eight 4-byte floats are already 96000 bytes. A block states its plain size in
// 16 bits, at most 65535, so the writer has to split the data and the reader has to join it.
TEST(XFormatTest, LargeMeshGoesThroughSeveralCompressedBlocks) {
    XMesh mesh;
    for (uint32_t i = 0; i < 3000; ++i) {
        const float f = static_cast<float>(i);
        mesh.vertices.push_back({f, f * 0.5f, -f, 0, 0, 1, f / 3000, 1 - f / 3000});
        // From the third vertex on, each one closes a triangle with the two before it: 2998
        // triangles, with materials 0 and 1 in turn.
        if (i >= 2) {
            mesh.indices.insert(mesh.indices.end(), {i - 2, i - 1, i});
            mesh.attributes.push_back(i % 2);
        }
    }
    mesh.materials.resize(2);
    const std::string file = WriteXFile(mesh.vertices, mesh.indices, mesh.attributes, mesh.materials);
    const XMesh read = ReadXFile(Bytes(file));
    EXPECT_EQ(read.vertices, mesh.vertices);
    EXPECT_EQ(read.indices, mesh.indices);
    EXPECT_EQ(read.attributes, mesh.attributes);
    EXPECT_EQ(WriteXFile(read.vertices, read.indices, read.attributes, read.materials), file);
}

TEST(XFormatTest, WriterRefusesWhatTheFormatCannotHold) {
    // Distinct() itself can be written, so a refusal comes from the one change made to each copy:
    // index 4 with 4 vertices, material 2 with 2 materials, an infinite coordinate, and five
    // indices, which are no whole number of triangles.
    const XMesh mesh = Distinct();
    const auto refuses = [](const XMesh& m) {
        EXPECT_THROW(WriteXFile(m.vertices, m.indices, m.attributes, m.materials), XFormatError);
    };
    XMesh index = mesh;
    index.indices[4] = 4;
    refuses(index);
    XMesh attribute = mesh;
    attribute.attributes[0] = 2;
    refuses(attribute);
    XMesh infinite = mesh;
    infinite.vertices[2].u = std::numeric_limits<float>::infinity();
    refuses(infinite);
    XMesh partial = mesh;
    partial.indices.pop_back();
    refuses(partial);
}

struct CorruptCase {
    const char* name;
    std::string text;
};

void PrintTo(const CorruptCase& c, std::ostream* out) { *out << c.name; }

class XCorruptTest : public ::testing::TestWithParam<CorruptCase> {};

TEST_P(XCorruptTest, FailsWithAnError) {
    EXPECT_THROW(ReadXFile(Bytes(GetParam().text)), XFormatError);
}

const std::string Head = "xof 0303txt 0032\n";

// The innermost mesh is empty but valid, so depth alone decides: 60 frames are read and 100 are
// refused.
std::string Nested(int depth) {
    std::string text = Head;
    for (int i = 0; i < depth; ++i) text += "Frame {";
    text += "Mesh { 0;; 0;; }";
    for (int i = 0; i < depth; ++i) text += "}";
    return text;
}

// Many cases are a valid triangle with one wrong number, such as index 3 with 3 vertices. In the
// cut-short cases a single line break follows the 16-byte header, fewer bytes than a token or the
// four-byte size needs. A stray @ after a complete mesh also fails, so reading has to go on past
// the mesh.
INSTANTIATE_TEST_SUITE_P(
    Models, XCorruptTest,
    ::testing::Values(
        CorruptCase{"empty", ""}, CorruptCase{"short header", "xof 0303txt"},
        CorruptCase{"not xof", "xyz 0303txt 0032\n"}, CorruptCase{"binary cut short", "xof 0303bin 0032\n"},
        CorruptCase{"compressed cut short", "xof 0303tzip0032\n"},
        CorruptCase{"unknown form", "xof 0303abc 0032\n"}, CorruptCase{"float size", "xof 0303txt 0016\n"},
        CorruptCase{"no mesh", Head + "Material M { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; }"},
        CorruptCase{"count past end", Head + "Mesh { 100000; 1;2;3;; }"},
        CorruptCase{"index past vertices", Head + "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,3;; }"},
        CorruptCase{"two-vertex face", Head + "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 2;0,1;; }"},
        CorruptCase{"negative count", Head + "Mesh { -3; 0;0;0;; 0;; }"},
        CorruptCase{"word for number", Head + "Mesh { 1; a;0;0;; 0;; }"},
        CorruptCase{"huge number", Head + "Mesh { 1; 1e99;0;0;; 0;; }"},
        CorruptCase{"open string", Head + "Material M { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; TextureFilename { \"a.png; } }"},
        CorruptCase{"open mesh", Head + "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;;"},
        CorruptCase{"coordinates miscounted",
                    Head + "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; MeshTextureCoords { 2; 0;0;, 1;1;; } }"},
        CorruptCase{"normals for other faces",
                    Head + "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; MeshNormals { 1; 0;0;1;; 2; 3;0,0,0;, "
                           "3;0,0,0;; } }"},
        CorruptCase{"material past count",
                    Head + "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; MeshMaterialList { 1; 1; 1;; } }"},
        CorruptCase{"fewer materials",
                    Head + "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; MeshMaterialList { 2; 1; 1;; "
                           "Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; } } }"},
        CorruptCase{"unknown material",
                    Head + "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; MeshMaterialList { 1; 1; 0;; { Nobody } } }"},
        CorruptCase{"stray character", Head + "Mesh { 0;; 0;; } @"}, CorruptCase{"frames too deep", Nested(100)}),
    [](const auto& info) {
        // gtest accepts only letters, digits and underscores in these names, so other characters
        // are dropped: two-vertex face becomes twovertexface. Case names must stay distinct after
        // that.
        std::string name;
        for (const char* c = info.param.name; *c; ++c)
            if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
        return name;
    });

TEST(XFormatTest, EveryCutShortCopyFailsWithAnError) {
    const XMesh mesh = Distinct();
    const std::string text = WriteXFile(mesh.vertices, mesh.indices, mesh.attributes, mesh.materials);
    for (size_t length = 0; length < text.size(); ++length)
        EXPECT_THROW(ReadXFile(Bytes(text.substr(0, length))), XFormatError) << length;
}

// The binary form, token by token as the format documents it.
class BinaryX {
public:
    // The header is 16 bytes, and its last four characters tell the reader how wide the floats
    // are, so doubles_ has to agree with them.
    explicit BinaryX(bool doubles) : doubles_(doubles) {
        const std::string head = doubles ? "xof 0303bin 0064" : "xof 0303bin 0032";
        bytes.assign(head.begin(), head.end());
    }
    BinaryX& Token(uint16_t token) { return Le(token, 2); }
    // Names and strings carry a four-byte length and no terminator. A string is followed by token
    // 20; a name is not.
    BinaryX& Name(const std::string& name) {
        Token(1).Le(uint32_t(name.size()), 4);
        bytes.insert(bytes.end(), name.begin(), name.end());
        return *this;
    }
    BinaryX& String(const std::string& text) {
        Token(2).Le(uint32_t(text.size()), 4);
        bytes.insert(bytes.end(), text.begin(), text.end());
        return Token(20);
    }
    // One list can hold several fields in a row: {1, 3, 0, 1, 2} is one face, its corner count 3
    // and the three corners.
    BinaryX& Integers(std::vector<uint32_t> values) {
        Token(6).Le(uint32_t(values.size()), 4);
        for (uint32_t v : values) Le(v, 4);
        return *this;
    }
    // Values arrive as double so that one call serves both widths. A float passed in survives the
    // trip to double and back unchanged, which lets the writer test compare exact bytes.
    BinaryX& Floats(std::vector<double> values) {
        Token(7).Le(uint32_t(values.size()), 4);
        for (double v : values) {
            if (doubles_) {
                Le(std::bit_cast<uint64_t>(v), 8);
            } else {
                Le(std::bit_cast<uint32_t>(static_cast<float>(v)), 4);
            }
        }
        return *this;
    }
    BinaryX& Open() { return Token(10); }
    BinaryX& Close() { return Token(11); }

    std::vector<uint8_t> bytes;

private:
    // The low byte goes first: a length of 4 in four bytes becomes 04 00 00 00.
    BinaryX& Le(uint64_t value, int size) {
        for (int i = 0; i < size; ++i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
        return *this;
    }
    bool doubles_;
};

// This must describe the same mesh as BinaryTriangle(). Its numbers, such as 1.5 and 0.25, are
// exact in float and double, so the text and both binary widths can be compared for equality.
const std::string TextTriangle =
    "xof 0303txt 0032\n"
    "Mesh { 3; 0;0;0;, 1.5;0;0;, 0;2;0;; 1; 3;0,1,2;;\n"
    " MeshMaterialList { 1; 1; 0;; Material { 1;0.5;0.25;1;; 3; 0;0;0;; 0;0;0;; TextureFilename { \"a.png\"; } } }\n"
    "}\n";

std::vector<uint8_t> BinaryTriangle(bool doubles) {
    BinaryX x(doubles);
    // A template first, with the type words only templates use.
    x.Token(31).Name("Vector").Open().Token(5);
    // Token 5 is followed by 16 raw bytes with no length in front, which the reader has to step
    // over.
    x.bytes.insert(x.bytes.end(), 16, 0xAB);
    x.Token(42).Name("x").Token(20).Token(42).Name("y").Token(20).Close();
    x.Name("Mesh").Open().Integers({3}).Floats({0, 0, 0, 1.5, 0, 0, 0, 2, 0}).Integers({1, 3, 0, 1, 2});
    x.Name("MeshMaterialList").Open().Integers({1, 1, 0});
    // Four diffuse numbers, the power, then three specular and three emissive ones.
    x.Name("Material").Open().Floats({1, 0.5, 0.25, 1, 3, 0, 0, 0, 0, 0, 0});
    x.Name("TextureFilename").Open().String("a.png").Close();
    x.Close().Close().Close();
    return x.bytes;
}

void ExpectSame(const XMesh& a, const XMesh& b) {
    EXPECT_EQ(a.vertices, b.vertices);
    EXPECT_EQ(a.indices, b.indices);
    EXPECT_EQ(a.attributes, b.attributes);
    EXPECT_EQ(a.materials, b.materials);
}

TEST(XFormatTest, BinaryFormReadsAsTheTextForm) {
    const XMesh text = ReadXFile(Bytes(TextTriangle));
    // Without this check two empty meshes would compare equal.
    ASSERT_EQ(text.vertices.size(), 3u);
    EXPECT_EQ(text.vertices[1].x, 1.5f);
    ExpectSame(ReadXFile(BinaryTriangle(false)), text);
    ExpectSame(ReadXFile(BinaryTriangle(true)), text);
    // Every binary copy cut short fails.
    const std::vector<uint8_t> whole = BinaryTriangle(false);
    // The longest copy tried lacks exactly the final Close, which is two bytes.
    for (size_t length = 0; length + 2 <= whole.size(); ++length)
        EXPECT_THROW(ReadXFile(std::span(whole).first(length)), XFormatError) << length;
}

// The compressed form: the uncompressed size with the header, then blocks of
// plain and packed sizes, "CK" and raw deflate data whose dictionary is the
// block before.
std::vector<uint8_t> Compressed(const std::string& form, const std::vector<uint8_t>& body, size_t split) {
    std::vector<uint8_t> out(form.begin(), form.end());
    // The stated size counts the 16-byte header too, although the header itself is not packed.
    const uint32_t whole = static_cast<uint32_t>(body.size() + 16);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(whole >> (8 * i)));
    size_t start = 0;
    for (const size_t end : {split, body.size()}) {
        z_stream stream{};
        // Negative window bits select raw deflate, without the zlib header and checksum, which
        // these blocks do not have.
        EXPECT_EQ(deflateInit2(&stream, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
        // The second block may refer back into the first, so a reader must still have the first
        // block's plain bytes when it unpacks the second.
        if (start > 0) deflateSetDictionary(&stream, body.data(), static_cast<uInt>(start));
        std::vector<uint8_t> packed(deflateBound(&stream, static_cast<uLong>(end - start)) + 16);
        stream.next_in = const_cast<Bytef*>(body.data() + start);
        stream.avail_in = static_cast<uInt>(end - start);
        stream.next_out = packed.data();
        stream.avail_out = static_cast<uInt>(packed.size());
        EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
        packed.resize(stream.total_out);
        deflateEnd(&stream);
        // The packed size includes the two bytes CK. Both sizes are written in 16 bits, so neither
        // part of the body may reach 65536 bytes.
        const size_t plain = end - start, size = packed.size() + 2;
        out.insert(out.end(), {uint8_t(plain), uint8_t(plain >> 8), uint8_t(size), uint8_t(size >> 8), 'C', 'K'});
        out.insert(out.end(), packed.begin(), packed.end());
        start = end;
    }
    return out;
}

TEST(XFormatTest, CompressedFormsReadAsTheirPlainForms) {
    const XMesh text = ReadXFile(Bytes(TextTriangle));
    const std::vector<uint8_t> textBody(TextTriangle.begin() + 16, TextTriangle.end());
    const std::vector<uint8_t> binary = BinaryTriangle(false);
    const std::vector<uint8_t> binaryBody(binary.begin() + 16, binary.end());
    const std::vector<uint8_t> tzip = Compressed("xof 0303tzip0032", textBody, textBody.size() / 2);
    // Splitting at 40 cuts through a number: the length of the name x lies in body bytes 38 to 41.
    // The reader therefore has to carry a token across the block border.
    const std::vector<uint8_t> bzip = Compressed("xof 0303bzip0032", binaryBody, 40);
    ExpectSame(ReadXFile(tzip), text);
    ExpectSame(ReadXFile(bzip), text);

    for (size_t length = 16; length < bzip.size(); ++length)
        EXPECT_THROW(ReadXFile(std::span(bzip).first(length)), XFormatError) << length;
    // A size past what the blocks hold, and a damaged block.
    std::vector<uint8_t> longer = bzip;
    // Bytes 16 to 19 are the whole size, 20 to 23 the first block's plain and packed sizes, and 24
    // and 25 its CK. Adding one here promises a byte that no block delivers.
    longer[16] += 1;
    EXPECT_THROW(ReadXFile(longer), XFormatError);
    std::vector<uint8_t> damaged = bzip;
    damaged[24] ^= 0xFF;
    damaged[25] ^= 0xFF;
    EXPECT_THROW(ReadXFile(damaged), XFormatError);
    std::vector<uint8_t> unsigned_ = bzip;
    unsigned_[24] = 'X';  // the "CK" of the first block
    EXPECT_THROW(ReadXFile(unsigned_), XFormatError);
}

std::vector<uint8_t> Inflated(const std::string& file) {
    // One block is enough for a small mesh.
    EXPECT_EQ(file.substr(0, 16), "xof 0303bzip0032");
    const auto* bytes = reinterpret_cast<const uint8_t*>(file.data());
    // The top byte is made unsigned first, since shifting it by 24 as an int could run into the
    // sign bit.
    const uint32_t whole = bytes[16] | (bytes[17] << 8) | (bytes[18] << 16) | (uint32_t(bytes[19]) << 24);
    const size_t plain = bytes[20] | (bytes[21] << 8), packed = bytes[22] | (bytes[23] << 8);
    // If the first block's plain size plus the header equals the whole size, and its packed size
    // reaches the end of the file, there is no second block.
    EXPECT_EQ(plain + 16, whole);
    EXPECT_EQ(24 + packed, file.size());
    EXPECT_EQ(file.substr(24, 2), "CK");
    std::vector<uint8_t> out(plain);
    z_stream stream{};
    inflateInit2(&stream, -MAX_WBITS);
    // The data starts at 26, after the header, whole size, block sizes and CK (16 + 4 + 4 + 2).
    // The packed size counts CK, so 2 is taken off below.
    stream.next_in = const_cast<Bytef*>(bytes + 26);
    stream.avail_in = static_cast<uInt>(packed - 2);
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(inflate(&stream, Z_FINISH), Z_STREAM_END);
    inflateEnd(&stream);
    return out;
}

TEST(XFormatTest, WriterWritesTheDocumentedBinaryTokens) {
    XMesh mesh;
    // Counting from 1 to 24 shows where each field goes. The writer splits a vertex over three
    // lists: 1, 2, 3 go to the positions, 4, 5, 6 to the normals and 7, 8 to the texture
    // coordinates.
    mesh.vertices = {{1, 2, 3, 4, 5, 6, 7, 8}, {9, 10, 11, 12, 13, 14, 15, 16}, {17, 18, 19, 20, 21, 22, 23, 24}};
    mesh.indices = {2, 0, 1};
    mesh.attributes = {1};
    XMaterial plain;
    plain.material.diffuse = {0.5f, 0.25f, 0.125f, 0.75f};
    plain.material.power = 30;
    plain.material.specular = {0.1f, 0.2f, 0.3f, 0};
    plain.material.emissive = {0.4f, 0.6f, 0.7f, 0};
    XMaterial textured;
    textured.material.diffuse = {1, 0.9f, 0.8f, 0.6f};
    textured.texture = "dir\\q\"uote.png";
    mesh.materials = {plain, textured};
    const std::string file = WriteXFile(mesh.vertices, mesh.indices, mesh.attributes, mesh.materials);

    BinaryX x(false);
    x.Name("Mesh").Open().Integers({3}).Floats({1, 2, 3, 9, 10, 11, 17, 18, 19}).Integers({1, 3, 2, 0, 1});
    // There is one normal per vertex, so the normal faces repeat the mesh's own indices 2, 0, 1.
    x.Name("MeshNormals").Open().Integers({3}).Floats({4, 5, 6, 12, 13, 14, 20, 21, 22}).Integers({1, 3, 2, 0, 1}).Close();
    x.Name("MeshTextureCoords").Open().Integers({3}).Floats({7, 8, 15, 16, 23, 24}).Close();
    // Two materials, one face number, and that face uses material 1.
    x.Name("MeshMaterialList").Open().Integers({2, 1, 1});
    x.Name("Material").Open().Floats({0.5f, 0.25f, 0.125f, 0.75f, 30, 0.1f, 0.2f, 0.3f, 0.4f, 0.6f, 0.7f}).Close();
    // Power, specular and emissive were left unset and are written as zeros; ambient is not
    // written at all.
    x.Name("Material").Open().Floats({1, 0.9f, 0.8f, 0.6f, 0, 0, 0, 0, 0, 0, 0});
    x.Name("TextureFilename").Open().String("dir\\q\"uote.png").Close().Close();
    x.Close().Close();
    EXPECT_EQ(Inflated(file), std::vector<uint8_t>(x.bytes.begin() + 16, x.bytes.end()));
    // A quote is no trouble to the binary form.
    EXPECT_EQ(ReadXFile(Bytes(file)).materials, mesh.materials);
}

TEST(XFormatTest, NestingWithinTheLimitReads) { EXPECT_NO_THROW(ReadXFile(Bytes(Nested(60)))); }

}  // namespace
