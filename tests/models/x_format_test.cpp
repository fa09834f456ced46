// The .x reader and writer on their own.

#include "models/x_format.h"

#include <gtest/gtest.h>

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

TEST(XFormatTest, ReadsMaterialNumbersAndMaterials) {
    const XMesh mesh = ReadXFile(Bytes(Framed));
    // One face index for two faces: the last one holds for the rest. The loose
    // mesh gets a plain white material of its own.
    EXPECT_EQ(mesh.attributes, (std::vector<uint32_t>{1, 1, 1, 2}));
    ASSERT_EQ(mesh.materials.size(), 3u);
    EXPECT_EQ(mesh.materials[0].material.diffuse, (tk::gfx::ColorValue{1, 0, 0, 1}));
    EXPECT_EQ(mesh.materials[0].material.power, 5);
    EXPECT_EQ(mesh.materials[0].material.specular, (tk::gfx::ColorValue{0.5f, 0.5f, 0.5f, 0}));
    EXPECT_EQ(mesh.materials[0].material.emissive, (tk::gfx::ColorValue{0, 0, 0.25f, 0}));
    EXPECT_EQ(mesh.materials[0].texture, std::string("red.bmp"));
    EXPECT_EQ(mesh.materials[1].material.diffuse, (tk::gfx::ColorValue{0, 0, 1, 0.5f}));
    EXPECT_FALSE(mesh.materials[1].texture.has_value());
    EXPECT_EQ(mesh.materials[2].material.diffuse, (tk::gfx::ColorValue{1, 1, 1, 1}));
}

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
    EXPECT_EQ(std::signbit(read.vertices[1].x), true);
    EXPECT_EQ(read.indices, mesh.indices);
    EXPECT_EQ(read.attributes, mesh.attributes);
    EXPECT_EQ(read.materials, mesh.materials);
    EXPECT_EQ(WriteXFile(read.vertices, read.indices, read.attributes, read.materials), text);
}

TEST(XFormatTest, WriterRefusesWhatTheFormatCannotHold) {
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
    XMesh quote = mesh;
    quote.materials[0].texture = "a\"b.png";
    refuses(quote);
    XMesh zero = mesh;
    zero.materials[0].texture = std::string("a\0b", 3);
    refuses(zero);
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

class XCorruptTest : public ::testing::TestWithParam<CorruptCase> {};

TEST_P(XCorruptTest, FailsWithAnError) {
    EXPECT_THROW(ReadXFile(Bytes(GetParam().text)), XFormatError);
}

const std::string Head = "xof 0303txt 0032\n";

std::string Nested(int depth) {
    std::string text = Head;
    for (int i = 0; i < depth; ++i) text += "Frame {";
    text += "Mesh { 0;; 0;; }";
    for (int i = 0; i < depth; ++i) text += "}";
    return text;
}

INSTANTIATE_TEST_SUITE_P(
    Models, XCorruptTest,
    ::testing::Values(
        CorruptCase{"empty", ""}, CorruptCase{"short header", "xof 0303txt"},
        CorruptCase{"not xof", "xyz 0303txt 0032\n"}, CorruptCase{"binary", "xof 0303bin 0032\n"},
        CorruptCase{"compressed", "xof 0303tzip0032\n"}, CorruptCase{"float size", "xof 0303txt 0016\n"},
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
        std::string name;
        for (const char* c = info.param.name; *c; ++c)
            if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
        return name;
    });

TEST(XFormatTest, EveryCutShortCopyFailsWithAnError) {
    const XMesh mesh = Distinct();
    const std::string text = WriteXFile(mesh.vertices, mesh.indices, mesh.attributes, mesh.materials);
    // The last '}' closes the mesh: every copy cut before it is incomplete.
    const size_t last = text.rfind('}');
    for (size_t length = 0; length <= last; ++length)
        EXPECT_THROW(ReadXFile(Bytes(text.substr(0, length))), XFormatError) << length;
    EXPECT_NO_THROW(ReadXFile(Bytes(text.substr(0, last + 1))));
}

TEST(XFormatTest, NestingWithinTheLimitReads) { EXPECT_NO_THROW(ReadXFile(Bytes(Nested(60)))); }

}  // namespace
