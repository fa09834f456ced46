// ModelImport: the exact Mesh lists and ModelTextures of generated model files.

#include "model_fixtures.h"

namespace {

using calvix::Graphic;
using calvix::detail::MeshSection;
using calvix::detail::MeshVertex;
using tk::gfx::ColorValue;
using tk::gfx::Material;
using namespace model_test;

// A textured quad and a triangle of another material sharing one corner
// with it (same position, normal and texture coordinate).
const char* const ObjText =
    "# a quad and a triangle\n"
    "mtllib scene.mtl\n"
    "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 2 0 1\nv 2 1 1\n"
    "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
    "vn 0 0 1\n"
    "usemtl textured\n"
    "f 1/1/1 2/2/1 3/3/1 4/4/1\n"
    "usemtl plain\n"
    "f 2/2/1 5/1/1 6/4/1\n";

// The two materials differ in more than colour. The first has illum 2 and keeps its Ks and Ns; the
// second has illum 1, and its Ks of 0.5 and Ns of 7 are expected to come out as zero. The d of
// 0.25 turns up as the alpha of the diffuse colour. The colour numbers are sums of powers of two,
// which a float holds exactly.
const char* const MtlText =
    "newmtl textured\n"
    "Ka 0.125 0.25 0.375\nKd 0.5 0.625 0.75\nKs 0.875 0.0625 0.1875\nKe 0.3125 0.4375 0.5625\n"
    "Ns 12\nd 0.25\nillum 2\nmap_Kd quad.png\n"
    "newmtl plain\n"
    "Ka 0 0 0\nKd 0.25 0.5 1\nKs 0.5 0.5 0.5\nNs 7\nillum 1\n";

// Position, normal and texture coordinate, given in engine axes as the mesh stores them and not as
// they stand in the model text.
MeshVertex V(float x, float y, float z, float nx, float ny, float nz, float u, float v) {
    return {x, y, z, nx, ny, nz, u, v};
}

Material M(ColorValue diffuse, ColorValue ambient, ColorValue specular, ColorValue emissive, float power) {
    Material m;
    m.diffuse = diffuse;
    m.ambient = ambient;
    m.specular = specular;
    m.emissive = emissive;
    m.power = power;
    return m;
}

// The start counts indices, not triangles: a start of 6 with one triangle covers indices 6 to 8.
// The first vertex and the count describe the range of vertices the section may touch. A texture
// index of -1 means the section has no texture.
MeshSection S(int32_t textureIndex, Material material, int32_t start, int32_t triangles, int32_t first,
              int32_t count) {
    MeshSection s;
    s.textureIndex = textureIndex;
    s.material = material;
    s.startIndex = start;
    s.triangleCount = triangles;
    s.firstVertex = first;
    s.vertexCount = count;
    return s;
}

// Sections compared without their texture objects, which the import does not make.
std::vector<MeshSection> WithoutObjects(std::vector<MeshSection> sections) {
    // S leaves the texture unset, so it is cleared here to let whole sections be compared with ==.
    // The parameter is a copy and the mesh keeps its own values.
    for (MeshSection& s : sections) s.texture = 0;
    return sections;
}

using ModelImportTest = ModelTest;

// The two faces have seven corners, but corner 2/2/1 occurs in both, which leaves six distinct
// vertices. That shared corner is vertex 2, and it is why index 2 appears in the quad's triangles
// and again in the last one.
TEST_F(ModelImportTest, ObjQuadAndTriangleGiveMergedConvertedVerticesAndOneSectionPerMaterial) {
    folder.Write("scene.obj", ObjText);
    folder.Write("scene.mtl", MtlText);
    folder.Write("quad.png", PngBytes);
    Graphic graphic;
    // The import answers -1 for success and 0 for failure, so the result must not be tested as a
    // count or as a positive number.
    ASSERT_EQ(calvix::ModelImport(folder.File("scene.obj").c_str(), graphic), -1);
    const auto& mesh = MeshOf(graphic);

    // Keys in order of x, then y, then z; stored as (32x, 32z, 32y) with the
    // normal (0, 0, 1) turned the same way.
    EXPECT_EQ(mesh.tmVertices, (std::vector<MeshVertex>{
                                   V(0, 0, 0, 0, 1, 0, 0, 0),
                                   V(0, 0, 32, 0, 1, 0, 0, 1),
                                   V(32, 0, 0, 0, 1, 0, 1, 0),
                                   V(32, 0, 32, 0, 1, 0, 1, 1),
                                   V(64, 32, 0, 0, 1, 0, 0, 0),
                                   V(64, 32, 32, 0, 1, 0, 0, 1),
                               }));
    // The quad as two triangles from its first corner, then the triangle.
    EXPECT_EQ(mesh.tmIndices, (std::vector<uint32_t>{0, 2, 3, 0, 3, 1, 2, 4, 5}));
    // Both sections name the full range of six vertices, although the quad uses only vertices 0 to
    // 3. The quad's two triangles fill indices 0 to 5, so the second section starts at 6. Ambient
    // colours get alpha 1, while specular and emissive colours get alpha 0.
    EXPECT_EQ(WithoutObjects(mesh.tmSections),
              (std::vector<MeshSection>{
                  S(0,
                    M({0.5f, 0.625f, 0.75f, 0.25f}, {0.125f, 0.25f, 0.375f, 1}, {0.875f, 0.0625f, 0.1875f, 0},
                      {0.3125f, 0.4375f, 0.5625f, 0}, 12),
                    0, 2, 0, 6),
                  S(-1, M({0.25f, 0.5f, 1, 1}, {0, 0, 0, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}, 0), 6, 1, 0, 6),
              }));
    ASSERT_EQ(graphic.tgModelTextures.size(), 1u);
    // The name is stored as the material file writes it, without the folder, while the picture
    // holds the bytes of the image file unchanged.
    EXPECT_EQ(graphic.tgModelTextures[0].tgmtName, u"quad.png");
    EXPECT_EQ(graphic.tgModelTextures[0].tgmtPicture, PngBytes);
    EXPECT_EQ(graphic.tgModelTextures[0].tgmtTexture, 0u);
    // The import makes no buffers: its Mesh is written out, not drawn.
    EXPECT_EQ(device.LiveResources(), 0u);
    // Drawing a mesh without buffers must reach the device with no call at all. Since the list is
    // not cleared beforehand, a tracked call made during the import would show up here too.
    calvix::ModelDraw(graphic, 1, 1, 1, 1);
    EXPECT_TRUE(device.draws.empty());
    calvix::ModelUnload(graphic);
}

// Textures are not merged by file name: each of the two materials gets its own entry with its own
// copy of the picture, and the sections point to entries 0 and 1. Code that removes or reorders
// entries has to keep those indices in step.
TEST_F(ModelImportTest, TwoMaterialsOfOneTextureFileAppendTwoEqualModelTextures) {
    folder.Write("twice.obj",
                 "mtllib twice.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nv 5 0 0\n"
                 "usemtl a\nf 1 2 3\nusemtl b\nf 2 4 3\n");
    folder.Write("twice.mtl", "newmtl a\nKd 1 0 0\nmap_Kd wood.png\nnewmtl b\nKd 0 1 0\nmap_Kd wood.png\n");
    folder.Write("wood.png", PngBytes);
    Graphic graphic;
    ASSERT_EQ(calvix::ModelImport(folder.File("twice.obj").c_str(), graphic), -1);
    ASSERT_EQ(graphic.tgModelTextures.size(), 2u);
    for (const auto& texture : graphic.tgModelTextures) {
        EXPECT_EQ(texture.tgmtName, u"wood.png");
        EXPECT_EQ(texture.tgmtPicture, PngBytes);
    }
    const auto& sections = MeshOf(graphic).tmSections;
    ASSERT_EQ(sections.size(), 2u);
    EXPECT_EQ(sections[0].textureIndex, 0);
    EXPECT_EQ(sections[1].textureIndex, 1);
    calvix::ModelUnload(graphic);
}

// The p list holds pairs of a position index and a normal index, and the three corners share the
// single normal. The last coordinate is 10 and not 9 because (1, 2, 3), (4, 5, 6) and (7, 8, 9)
// lie on one line and would give a triangle without area.
const char* const ColladaText = R"(<?xml version="1.0" encoding="utf-8"?>
<COLLADA xmlns="http://www.collada.org/2005/11/COLLADASchema" version="1.4.1">
  <asset><unit name="meter" meter="1"/><up_axis>Y_UP</up_axis></asset>
  <library_effects>
    <effect id="paint-effect"><profile_COMMON><technique sid="common"><lambert>
      <emission><color>0.25 0.125 0 1</color></emission>
      <diffuse><color>0.5 0.75 1 1</color></diffuse>
    </lambert></technique></profile_COMMON></effect>
  </library_effects>
  <library_materials>
    <material id="paint" name="paint"><instance_effect url="#paint-effect"/></material>
  </library_materials>
  <library_geometries>
    <geometry id="tri" name="tri"><mesh>
      <source id="tri-pos"><float_array id="tri-pos-array" count="9">1 2 3 4 5 6 7 8 10</float_array>
        <technique_common><accessor source="#tri-pos-array" count="3" stride="3">
          <param name="X" type="float"/><param name="Y" type="float"/><param name="Z" type="float"/>
        </accessor></technique_common></source>
      <source id="tri-nor"><float_array id="tri-nor-array" count="3">0 1 0</float_array>
        <technique_common><accessor source="#tri-nor-array" count="1" stride="3">
          <param name="X" type="float"/><param name="Y" type="float"/><param name="Z" type="float"/>
        </accessor></technique_common></source>
      <vertices id="tri-vtx"><input semantic="POSITION" source="#tri-pos"/></vertices>
      <triangles material="paint" count="1">
        <input semantic="VERTEX" source="#tri-vtx" offset="0"/>
        <input semantic="NORMAL" source="#tri-nor" offset="1"/>
        <p>0 0 1 0 2 0</p>
      </triangles>
    </mesh></geometry>
  </library_geometries>
  <library_visual_scenes>
    <visual_scene id="scene"><node id="part" name="part">
      <instance_geometry url="#tri"><bind_material><technique_common>
        <instance_material symbol="paint" target="#paint"/>
      </technique_common></bind_material></instance_geometry>
    </node></visual_scene>
  </library_visual_scenes>
  <scene><instance_visual_scene url="#scene"/></scene>
</COLLADA>
)";

TEST_F(ModelImportTest, ColladaTriangleKeepsItsPointsAndItsLambertColours) {
    folder.Write("part.dae", ColladaText);
    Graphic graphic;
    ASSERT_EQ(calvix::ModelImport(folder.File("part.dae").c_str(), graphic), -1);
    const auto& mesh = MeshOf(graphic);
    // The point (1, 2, 3) becomes (32 * 1, 32 * 3, 32 * 2) = (32, 96, 64), and the normal (0, 1,
    // 0) becomes (0, 0, 1) by the same swap. The text has no texture coordinates, so these are
    // zero.
    EXPECT_EQ(mesh.tmVertices, (std::vector<MeshVertex>{
                                   V(32, 96, 64, 0, 0, 1, 0, 0),
                                   V(128, 192, 160, 0, 0, 1, 0, 0),
                                   V(224, 320, 256, 0, 0, 1, 0, 0),
                               }));
    EXPECT_EQ(mesh.tmIndices, (std::vector<uint32_t>{0, 1, 2}));
    ASSERT_EQ(mesh.tmSections.size(), 1u);
    const Material& m = mesh.tmSections[0].material;
    EXPECT_EQ(m.diffuse, (ColorValue{0.5f, 0.75f, 1, 1}));
    // The emission's alpha is 1 in the text but 0 in the material, whereas the diffuse alpha is
    // kept.
    EXPECT_EQ(m.emissive, (ColorValue{0.25f, 0.125f, 0, 0}));
    EXPECT_EQ(mesh.tmSections[0].textureIndex, -1);
    EXPECT_TRUE(graphic.tgModelTextures.empty());
    calvix::ModelUnload(graphic);
}

// Two materials, the first named before the mesh and referenced; the
// textured one covers the first face, so sorting puts it second.
const char* const XText =
    "xof 0303txt 0032\n"
    "// two materials\n"
    "template Vector {\n <3D82AB5E-62DA-11cf-AB39-0020AF71E433>\n FLOAT x;\n FLOAT y;\n FLOAT z;\n}\n"
    "Material Plain {\n 0.5;0.25;0.125;1.0;;\n 8.0;\n 0.1;0.2;0.3;;\n 0.0;0.0;0.5;;\n}\n"
    "Mesh {\n 4;\n 1.0;2.0;3.0;,\n 4.0;5.0;6.0;,\n 7.0;8.0;9.0;,\n -1.0;-2.0;-3.0;;\n"
    " 2;\n 3;0,1,2;,\n 3;0,2,3;;\n"
    " MeshNormals {\n  1;\n  0.0;1.0;0.0;;\n  2;\n  3;0,0,0;,\n  3;0,0,0;;\n }\n"
    " MeshTextureCoords {\n  4;\n  0.0;0.0;,\n  1.0;0.0;,\n  1.0;1.0;,\n  0.0;1.0;;\n }\n"
    " MeshMaterialList {\n  2;\n  2;\n  1,\n  0;;\n  { Plain }\n"
    "  Material {\n   1.0;1.0;1.0;0.5;;\n   0.0;\n   0.0;0.0;0.0;;\n   0.0;0.0;0.0;;\n"
    "   TextureFilename {\n    \"wood.png\";\n   }\n  }\n }\n}\n";

// Unlike the two formats above, this one also has its depth turned round: (x, y, z) is stored as
// (32x, -32z, 32y), so (1, 2, 3) becomes (32, -96, 64). The normal (0, 1, 0) has no depth and so
// shows only the swap.
TEST_F(ModelImportTest, XFileIsConvertedIntoTheEngineAxesWithItsNormals) {
    folder.Write("box.x", XText);
    folder.Write("wood.png", PngBytes);
    Graphic graphic;
    ASSERT_EQ(calvix::ModelImport(folder.File("box.x").c_str(), graphic), -1);
    const auto& mesh = MeshOf(graphic);
    EXPECT_EQ(mesh.tmVertices, (std::vector<MeshVertex>{
                                   V(32, -96, 64, 0, 0, 1, 0, 0),
                                   V(128, -192, 160, 0, 0, 1, 1, 0),
                                   V(224, -288, 256, 0, 0, 1, 1, 1),
                                   V(-32, 96, -64, 0, 0, 1, 0, 1),
                               }));
    // The face list gives material 1 to the first face and material 0 to the second. Sorted by
    // material, the second face 0, 2, 3 comes first and the first face 0, 1, 2 follows, each with
    // its corners in their written order.
    EXPECT_EQ(mesh.tmIndices, (std::vector<uint32_t>{0, 2, 3, 0, 1, 2}));
    // The format has no ambient colour of its own, so the diffuse colour is expected in both
    // places, alpha included.
    const Material plain = M({0.5f, 0.25f, 0.125f, 1}, {0.5f, 0.25f, 0.125f, 1}, {0.1f, 0.2f, 0.3f, 0},
                             {0, 0, 0.5f, 0}, 8);
    const Material white = M({1, 1, 1, 0.5f}, {1, 1, 1, 0.5f}, {}, {}, 0);
    // Here the vertex count follows the section's own indices: 0, 2, 3 span vertices 0 to 3 and
    // give 4, while 0, 1, 2 give 3. The texture index counts textures and not materials, so the
    // second material has texture 0.
    EXPECT_EQ(WithoutObjects(mesh.tmSections),
              (std::vector<MeshSection>{S(-1, plain, 0, 1, 0, 4), S(0, white, 3, 1, 0, 3)}));
    ASSERT_EQ(graphic.tgModelTextures.size(), 1u);
    EXPECT_EQ(graphic.tgModelTextures[0].tgmtName, u"wood.png");
    EXPECT_EQ(graphic.tgModelTextures[0].tgmtPicture, PngBytes);
    EXPECT_EQ(device.LiveResources(), 0u);
    calvix::ModelUnload(graphic);
}

// The first byte chooses the reader, whatever the name says.
struct FirstByteCase {
    const char* name;
    const char* file;
    std::string text;
    // What the import is expected to return: -1 when a reader took the file, 0 when it was
    // refused.
    int32_t result;
};

// GoogleTest finds this by its name and signature and prints the case's name with it, instead of
// the raw bytes of the struct.
void PrintTo(const FirstByteCase& c, std::ostream* out) { *out << c.name; }

class FirstByteTest : public ModelTest, public ::testing::WithParamInterface<FirstByteCase> {};

TEST_P(FirstByteTest, ChoosesTheReader) {
    const FirstByteCase& c = GetParam();
    folder.Write(c.file, c.text);
    Graphic graphic;
    // The graphic starts out with model bytes and two textures, so that a refusal which leaves it
    // alone can be told from one that clears it.
    graphic.tgModel = {1, 2, 3};
    graphic.tgModelTextures.resize(2);
    EXPECT_EQ(calvix::ModelImport(folder.File(c.file).c_str(), graphic), c.result);
    if (c.result == 0) {  // untouched
        EXPECT_EQ(graphic.tgMesh, 0u);
        EXPECT_EQ(graphic.tgModelTextures.size(), 2u);
    } else {
        // One triangle gives three indices. The two textures from before are gone because the
        // import replaces the list, and the triangle's text names no material.
        EXPECT_EQ(MeshOf(graphic).tmIndices.size(), 3u);
        EXPECT_TRUE(graphic.tgModelTextures.empty());
    }
    calvix::ModelUnload(graphic);
}

const std::string Triangle = "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n";

// A file named .dae with OBJ text in it is still read as OBJ, since its first byte is v. A leading
// space or byte order mark is enough to refuse text that is otherwise valid, because neither byte
// belongs to a reader.
INSTANTIATE_TEST_SUITE_P(Models, FirstByteTest,
                         ::testing::Values(FirstByteCase{"obj from v", "a.obj", Triangle, -1},
                                           FirstByteCase{"obj from hash", "b.obj", "# made\n" + Triangle, -1},
                                           FirstByteCase{"obj named dae", "c.dae", Triangle, -1},
                                           FirstByteCase{"space first", "d.obj", " " + Triangle, 0},
                                           FirstByteCase{"byte order mark", "e.obj", "\xEF\xBB\xBF" + Triangle, 0},
                                           FirstByteCase{"empty file", "f.obj", "", 0},
                                           FirstByteCase{"missing file", "missing/g.obj", "", 0}),
                         CaseName{});

// Both files start with a byte that has a reader, so the refusal comes later than in the cases
// above and has a different effect: the old textures are dropped, not kept. The x text promises
// three vertices and stops within the first, and the dae text ends inside its opening tag.
TEST_F(ModelImportTest, ReaderRefusalLeavesNoMeshAndEmptyTextures) {
    folder.Write("bad.x", std::string("xof 0303txt 0032\nMesh {\n 3;\n 1;2;"));
    folder.Write("bad.obj", std::string("#\nthis is no model"));
    for (const char* name : {"bad.x", "bad.dae"}) {
        if (std::string(name) == "bad.dae") folder.Write(name, std::string("<COLLADA"));
        Graphic graphic;
        graphic.tgModelTextures.resize(1);
        EXPECT_EQ(calvix::ModelImport(folder.File(name).c_str(), graphic), 0) << name;
        EXPECT_EQ(graphic.tgMesh, 0u);
        EXPECT_TRUE(graphic.tgModelTextures.empty());
    }
}

// A refusal says why in one line of the report; a file read says nothing.
TEST_F(ModelImportTest, ARefusedFileIsReportedInOneLineNamingItAndWhy) {
    folder.Write("empty.obj", std::string());
    folder.Write("spaced.obj", " " + Triangle);
    folder.Write("bad.x", std::string("xof 0303txt 0032\nMesh {\n 3;\n 1;2;"));
    folder.Write("bad.dae", std::string("<COLLADA"));
    // Besides the good file, this creates the folder "inner", which serves below as the case of a
    // path that exists but is not a file.
    folder.Write("inner/good.obj", Triangle);
    const struct {
        const char* name;
        // Only the beginning of the message is compared, so the x and dae cases leave open the
        // details that follow the reader's refusal.
        std::string reason;  // what the line says after the file's name
    } cases[] = {
        {"empty.obj", "the file is empty."},
        {"spaced.obj", "no reader takes a file whose first byte is 0x20."},
        {"missing.obj", "there is no such file."},
        {"inner", "it is not a file."},
        {"bad.x", "the x reader refused it: "},
        {"bad.dae", "the dae reader refused it"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Graphic graphic;
        // Capturing has to start before the import and be ended by fetching the text before it can
        // be started again, so each import gets its own pair of calls.
        testing::internal::CaptureStderr();
        EXPECT_EQ(calvix::ModelImport(folder.File(c.name).c_str(), graphic), 0);
        const std::string said = testing::internal::GetCapturedStderr();
        const std::string start = "ModelImport: \"" + folder.File(c.name) + "\": " + c.reason;
        EXPECT_EQ(said.substr(0, start.size()), start) << said;
        // The first line break has to be the last character, which rules out a second line.
        EXPECT_EQ(said.find('\n'), said.size() - 1) << said;  // one line
        EXPECT_EQ(said.substr(said.size() - 2), ".\n") << said;
        EXPECT_EQ(graphic.tgMesh, 0u);
    }
    testing::internal::CaptureStderr();
    // A null name is reported in a sentence of its own, as there is no path to quote. The
    // temporary graphic lives until the end of the statement and so outlasts the call.
    EXPECT_EQ(calvix::ModelImport(nullptr, *std::make_unique<Graphic>()), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "ModelImport: no file was named.\n");
    Graphic graphic;
    testing::internal::CaptureStderr();
    EXPECT_EQ(calvix::ModelImport(folder.File("inner/good.obj").c_str(), graphic), -1);
    // The refused imports above must not leave anything behind that a later successful one would
    // print.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    calvix::ModelUnload(graphic);
}

TEST_F(ModelImportTest, ImportOverALoadedGraphicReleasesWhatItHeld) {
    folder.Write("box.x", XText);
    folder.Write("wood.png", PngBytes);
    Graphic graphic;
    // Loading works from the bytes held in the graphic, and the textured section refers to texture
    // 0, so that entry has to hold the picture before the load.
    graphic.tgModel = folder.Read("box.x");
    graphic.tgModelTextures.resize(1);
    graphic.tgModelTextures[0].tgmtPicture = PngBytes;
    calvix::ModelLoad(graphic);
    const calvix::MeshHandle loaded = graphic.tgMesh;
    ASSERT_NE(loaded, 0u);
    ASSERT_EQ(device.LiveResources(), 3u);  // two buffers and the texture
    ASSERT_EQ(calvix::ModelImport(folder.File("box.x").c_str(), graphic), -1);
    // The old handle is looked up by its saved value, since the import has put a new one into the
    // graphic.
    EXPECT_EQ(calvix::detail::FindMesh(loaded), nullptr);
    // The device may hold references of its own to what was last bound. They are dropped before
    // counting, so that anything still alive would be a resource the library kept. The new mesh
    // adds nothing to the count, as an import creates no buffers or textures.
    device.Unbind();
    EXPECT_EQ(device.LiveResources(), 0u);
    calvix::ModelUnload(graphic);
}

}  // namespace
