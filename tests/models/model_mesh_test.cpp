// ModelExport, ModelLoad, ModelDraw and ModelUnload on the recording device.

#include "model_fixtures.h"

#include "models/x_format.h"

namespace {

using calvix::Graphic;
using calvix::detail::MeshSection;
using tk::gfx::Material;
using namespace model_test;

// Two materials: a plain one on the second face, a textured one on the first.
const char* const XText =
    "xof 0303txt 0032\n"
    "Mesh {\n 4;\n 1.0;2.0;3.0;,\n 4.0;5.0;6.0;,\n 7.0;8.0;9.0;,\n -1.0;-2.0;-3.0;;\n"
    " 2;\n 3;0,1,2;,\n 3;0,2,3;;\n"
    " MeshNormals {\n  1;\n  0.0;1.0;0.0;;\n  2;\n  3;0,0,0;,\n  3;0,0,0;;\n }\n"
    " MeshTextureCoords {\n  4;\n  0.0;0.0;,\n  1.0;0.0;,\n  1.0;1.0;,\n  0.0;1.0;;\n }\n"
    " MeshMaterialList {\n  2;\n  2;\n  1,\n  0;;\n"
    "  Material {\n   0.5;0.25;0.125;1.0;;\n   8.0;\n   0.1;0.2;0.3;;\n   0.0;0.0;0.5;;\n  }\n"
    "  Material {\n   1.0;1.0;1.0;0.5;;\n   0.0;\n   0.0;0.0;0.0;;\n   0.0;0.0;0.0;;\n"
    "   TextureFilename {\n    \"wood.png\";\n   }\n  }\n }\n}\n";

// Stored() sends the model through ModelImport and ModelExport, so tests start from bytes the
// exporter wrote. The Graphic it returns has no mesh and no live texture yet; the test that uses
// it calls ModelLoad and ModelUnload itself.
class ModelMeshTest : public ModelTest {
protected:
    // An imported model, written out and read back as a stored one would be.
    Graphic Stored() {
        folder.Write("box.x", XText);
        folder.Write("wood.png", PngBytes);
        Graphic imported;
        EXPECT_EQ(calvix::ModelImport(folder.File("box.x").c_str(), imported), -1);
        EXPECT_EQ(calvix::ModelExport(folder.File("stored.x").c_str(), imported), -1);
        // Unloading clears the texture handles but keeps names and picture bytes, so the records
        // copied below carry what a load needs and no handle to a released texture.
        calvix::ModelUnload(imported);
        Graphic stored;
        stored.tgModel = folder.Read("stored.x");
        stored.tgModelTextures = imported.tgModelTextures;
        return stored;
    }
};

// Sections come out in material order, not face order. The text gives its first face material 1
// and its second face material 0, so section 0 is the plain second face and section 1 the textured
// first one.
TEST_F(ModelMeshTest, ExportedModelLoadsWithOneSectionPerMaterialAndItsTexture) {
    Graphic graphic = Stored();
    calvix::ModelLoad(graphic);
    const auto& mesh = MeshOf(graphic);
    ASSERT_EQ(mesh.tmSections.size(), 2u);
    EXPECT_EQ(mesh.tmSections[0].textureIndex, -1);
    EXPECT_EQ(mesh.tmSections[0].texture, 0u);
    EXPECT_EQ(mesh.tmSections[0].material.diffuse, (tk::gfx::ColorValue{0.5f, 0.25f, 0.125f, 1}));
    // The material text has diffuse, power, specular and emissive numbers but no ambient ones, and
    // the load fills ambient with the diffuse colour.
    EXPECT_EQ(mesh.tmSections[0].material.ambient, mesh.tmSections[0].material.diffuse);
    EXPECT_EQ(mesh.tmSections[1].textureIndex, 0);
    EXPECT_NE(mesh.tmSections[1].texture, 0u);
    EXPECT_EQ(mesh.tmSections[1].texture, graphic.tgModelTextures[0].tgmtTexture);
    // The stored vertices are the converted ones, in the same order.
    ASSERT_EQ(mesh.tmVertices.size(), 4u);
    // The import scales by 32 and turns the axes: x becomes 32x, y becomes -32z and z becomes 32y.
    // Vertex 0 is (1, 2, 3), so x is 32 and y is -96; vertex 3 is (-1, -2, -3), so z is -64.
    EXPECT_EQ(mesh.tmVertices[0].x, 32);
    EXPECT_EQ(mesh.tmVertices[0].y, -96);
    EXPECT_EQ(mesh.tmVertices[3].z, -64);
    // Triangles are regrouped so that each section is one run of indices: face 0,2,3 with material
    // 0 moves to the front and face 0,1,2 follows. The corner order within a face is kept.
    EXPECT_EQ(mesh.tmIndices, (std::vector<uint32_t>{0, 2, 3, 0, 1, 2}));
    calvix::ModelUnload(graphic);
}

TEST_F(ModelMeshTest, DrawSetsTextureMaterialConstantsAndDrawsEachSection) {
    Graphic graphic = Stored();
    calvix::ModelLoad(graphic);
    const auto& mesh = MeshOf(graphic);
    device.draws.clear();
    calvix::ModelDraw(graphic, 0.5f, 0.25f, 1, 0.5f);

    // With the draw colour (0.5, 0.25, 1, 0.5) the plain material's first constant is 0.5 * 0.5 =
    // 0.25, 0.25 * 0.25 = 0.0625, 0.125 * 1 + 0.5 = 0.625 and alpha 1 * 0.5. The white one has no
    // emissive, so it gives the colour itself and alpha 0.5 * 0.5 = 0.25.
    const Material& plain = mesh.tmSections[0].material;
    const Material& white = mesh.tmSections[1].material;
    const auto material = [](const Material& m) {
        return DrawCall{"SetMaterial",
                        {m.diffuse.r, m.diffuse.g, m.diffuse.b, m.diffuse.a, m.ambient.r, m.ambient.g, m.ambient.b,
                         m.ambient.a, m.specular.r, m.specular.g, m.specular.b, m.specular.a, m.emissive.r,
                         m.emissive.g, m.emissive.b, m.emissive.a, m.power}};
    };
    const void* texture = calvix::detail::Models().textures.at(graphic.tgModelTextures[0].tgmtTexture).get();
    // The buffers are bound once and serve both sections. The untextured section sets a null
    // texture explicitly, since one bound by an earlier draw would otherwise still apply to it.
    const std::vector<DrawCall> expected{
        {"SetStreamSource", {0, 32}, mesh.tmVertexBuffer.get()},
        {"SetIndices", {0}, mesh.tmIndexBuffer.get()},
        {"SetTexture", {0}, nullptr},
        material(plain),
        // diffuse x colour + emissive; diffuse; specular
        {"SetPixelShaderConstant",
         {0, 3, 0.25f, 0.0625f, 0.125f + 0.5f, 0.5f, 0.5f, 0.25f, 0.125f, 1, 0.1f, 0.2f, 0.3f, 0}},
        {"DrawIndexedPrimitive", {4, 0, 4, 0, 1}},
        {"SetTexture", {0}, texture},
        material(white),
        {"SetPixelShaderConstant", {0, 3, 0.5f, 0.25f, 1, 0.25f, 1, 1, 1, 0.5f, 0, 0, 0, 0}},
        {"DrawIndexedPrimitive", {4, 0, 3, 3, 1}},
    };
    // The whole ordered list is compared, so an extra, missing or moved call fails. In the draw
    // calls the first section uses vertices 0, 2 and 3, a span of 4, and starts at index 0; the
    // second uses 0, 1 and 2, a span of 3, and starts at index 3.
    EXPECT_EQ(device.draws, expected);
    calvix::ModelUnload(graphic);
}

TEST_F(ModelMeshTest, UnloadLeavesNoLiveTextureOrBuffer) {
    Graphic graphic = Stored();
    const size_t before = device.made.size();
    calvix::ModelLoad(graphic);
    EXPECT_EQ(device.made.size() - before, 3u);
    calvix::ModelDraw(graphic, 1, 1, 1, 1);
    calvix::ModelUnload(graphic);
    EXPECT_EQ(graphic.tgMesh, 0u);
    EXPECT_EQ(graphic.tgModelTextures[0].tgmtTexture, 0u);
    EXPECT_EQ(graphic.tgModelTextures[0].tgmtPicture, PngBytes);  // names and bytes stay
    // ModelDraw leaves its buffers and last texture bound on the device. Unbinding them first
    // means that a resource still alive afterwards is held by the model code.
    device.Unbind();
    EXPECT_EQ(device.LiveResources(), 0u);
    EXPECT_TRUE(calvix::detail::Models().meshes.empty());
    EXPECT_TRUE(calvix::detail::Models().textures.empty());
}

TEST_F(ModelMeshTest, LoadAgainGivesTheSameSectionsWithNewTextureObjects) {
    Graphic graphic = Stored();
    calvix::ModelLoad(graphic);
    std::vector<MeshSection> first = MeshOf(graphic).tmSections;
    const calvix::ModelTextureHandle firstTexture = graphic.tgModelTextures[0].tgmtTexture;
    calvix::ModelUnload(graphic);
    calvix::ModelLoad(graphic);
    std::vector<MeshSection> second = MeshOf(graphic).tmSections;
    EXPECT_NE(graphic.tgModelTextures[0].tgmtTexture, firstTexture);
    EXPECT_EQ(second[1].texture, graphic.tgModelTextures[0].tgmtTexture);
    // The two loads made different texture objects, so the handles are cleared on both sides;
    // everything else in the sections must still match.
    for (auto* sections : {&first, &second})
        for (MeshSection& s : *sections) s.texture = 0;
    EXPECT_EQ(first, second);
    calvix::ModelUnload(graphic);
}

// A second load must release what the first one made. The final unload knows only the new handles,
// so zero live resources at the end show that the old buffers and texture went during the second
// load.
TEST_F(ModelMeshTest, LoadOverALoadedGraphicReleasesTheOldMesh) {
    Graphic graphic = Stored();
    calvix::ModelLoad(graphic);
    const calvix::MeshHandle old = graphic.tgMesh;
    calvix::ModelLoad(graphic);
    EXPECT_NE(graphic.tgMesh, old);
    EXPECT_EQ(calvix::detail::FindMesh(old), nullptr);
    calvix::ModelUnload(graphic);
    device.Unbind();
    EXPECT_EQ(device.LiveResources(), 0u);
}

// Copying a Graphic copies handle values, not the mesh. After the first unload the copy still
// holds a non-zero handle, so drawing has to look it up, find nothing and return without touching
// the device.
TEST_F(ModelMeshTest, CopiesOfALoadedGraphicReleaseItOnceAndThenDrawNothing) {
    Graphic graphic = Stored();
    calvix::ModelLoad(graphic);
    Graphic copy = graphic;
    calvix::ModelUnload(graphic);
    device.draws.clear();
    calvix::ModelDraw(copy, 1, 1, 1, 1);
    EXPECT_TRUE(device.draws.empty());
    calvix::ModelUnload(copy);  // finds nothing left to release
    EXPECT_EQ(copy.tgMesh, 0u);
    device.Unbind();
    EXPECT_EQ(device.LiveResources(), 0u);
}

TEST_F(ModelMeshTest, TexturesMatchByNameOrAnEmptyNameAndAreShared) {
    // Both materials name one file: one ModelTexture, one texture object.
    folder.Write("same.x",
                 "xof 0303txt 0032\nMesh {\n 3;\n 0;0;0;,\n 1;0;0;,\n 0;1;0;;\n 2;\n 3;0,1,2;,\n 3;0,2,1;;\n"
                 " MeshMaterialList {\n  2;\n  2;\n  0,\n  1;;\n"
                 "  Material {\n   1;0;0;1;;\n   0;\n   0;0;0;;\n   0;0;0;;\n   TextureFilename { \"Wood.png\"; }\n  }\n"
                 "  Material {\n   0;1;0;1;;\n   0;\n   0;0;0;;\n   0;0;0;;\n   TextureFilename { \"Wood.png\"; }\n  }\n"
                 " }\n}\n");
    struct Case {
        const char* name;
        std::vector<std::u16string> names;
        int32_t index;  // the entry both sections use, -1 none
    };
    // Names are matched exactly, including case, and an empty name matches too: in the second case
    // entry 0 is taken although entry 1 has the equal name. Without a match the section gets -1,
    // even if the entry has picture bytes.
    for (const Case& c : {Case{"equal name", {u"other.png", u"Wood.png"}, 1}, Case{"empty name", {u"", u"Wood.png"}, 0},
                          Case{"case differs", {u"wood.png"}, -1}}) {
        Graphic graphic;
        graphic.tgModel = folder.Read("same.x");
        for (const auto& name : c.names) {
            calvix::ModelTexture texture;
            texture.tgmtName = name;
            texture.tgmtPicture = PngBytes;
            graphic.tgModelTextures.push_back(texture);
        }
        const size_t before = device.made.size();
        calvix::ModelLoad(graphic);
        const auto& sections = MeshOf(graphic).tmSections;
        ASSERT_EQ(sections.size(), 2u) << c.name;
        EXPECT_EQ(sections[0].textureIndex, c.index) << c.name;
        EXPECT_EQ(sections[1].textureIndex, c.index) << c.name;
        EXPECT_EQ(sections[0].texture, sections[1].texture) << c.name;
        // Two buffers, plus one texture when a name matched. A count of 4 would mean that the
        // sections do not share their texture, or that the unused other.png entry got one.
        EXPECT_EQ(device.made.size() - before, c.index >= 0 ? 3u : 2u) << c.name;
        calvix::ModelUnload(graphic);
    }
}

TEST_F(ModelMeshTest, UnloadOfAGraphicNeverLoadedOnlyReleasesItsTextures) {
    Graphic graphic = Stored();
    calvix::ModelLoad(graphic);
    Graphic unloaded;
    unloaded.tgModelTextures = graphic.tgModelTextures;  // names the loaded texture object
    // The original gives up the handle, so one Graphic alone names the texture. Unloading that
    // one, which has no mesh, must leave the original's mesh in place.
    graphic.tgModelTextures[0].tgmtTexture = 0;
    calvix::ModelUnload(unloaded);
    EXPECT_EQ(unloaded.tgModelTextures[0].tgmtTexture, 0u);
    EXPECT_EQ(unloaded.tgModelTextures[0].tgmtName, u"wood.png");
    EXPECT_NE(calvix::detail::FindMesh(graphic.tgMesh), nullptr);
    EXPECT_TRUE(calvix::detail::Models().textures.empty());
    calvix::ModelUnload(graphic);
}

TEST_F(ModelMeshTest, DataThatIsNoModelLeavesNoMeshAndSaysWhy) {
    Graphic graphic;
    graphic.tgModel = {'x', 'o', 'f', ' '};
    testing::internal::CaptureStderr();
    calvix::ModelLoad(graphic);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(graphic.tgMesh, 0u);
    // rfind with position 0 matches only at the very start, so the message has to begin with the
    // failed expression; the place name may come later but must end its line.
    EXPECT_EQ(said.rfind("Assertion: ReadXFile(graphic.tgModel)", 0), 0u) << said;
    EXPECT_NE(said.find(" in GraphicsQel\n"), std::string::npos) << said;
}

TEST_F(ModelMeshTest, ExportFailsWithoutAMeshOrAWritableFolder) {
    Graphic empty;
    testing::internal::CaptureStderr();
    EXPECT_EQ(calvix::ModelExport(folder.File("none.x").c_str(), empty), 0);
    Graphic graphic = Stored();
    calvix::ModelLoad(graphic);
    folder.Write("file", std::string("a file, not a folder"));
    EXPECT_EQ(calvix::ModelExport(folder.File("file/model.x").c_str(), graphic), 0);
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(std::filesystem::exists(folder.File("none.x")));
    // A failed write leaves the file it would have replaced.
    folder.Write("kept.x", std::string("old"));
    // FindMesh gives the live mesh, so this edit changes what the export reads. The model has 4
    // vertices, so the writer refuses index 99 and the export returns 0 with kept.x untouched.
    calvix::detail::Mesh& mesh = *calvix::detail::FindMesh(graphic.tgMesh);
    mesh.tmIndices[0] = 99;  // past the vertices: the format cannot hold it
    testing::internal::CaptureStderr();
    EXPECT_EQ(calvix::ModelExport(folder.File("kept.x").c_str(), graphic), 0);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(folder.Read("kept.x"), (std::vector<uint8_t>{'o', 'l', 'd'}));
    calvix::ModelUnload(graphic);
}

TEST_F(ModelMeshTest, ExportNeverWritesThroughALinkLyingBesideTheTarget) {
    Graphic graphic = Stored();
    calvix::ModelLoad(graphic);
    folder.Write("victim", std::string("keep"));
    // The link has the target's name plus .~tmp. An export that opened that name for writing would
    // follow the link and overwrite victim.
    std::filesystem::create_symlink(folder.File("victim"), folder.File("model.x.~tmp"));
    ASSERT_EQ(calvix::ModelExport(folder.File("model.x").c_str(), graphic), -1);
    EXPECT_EQ(folder.Read("victim"), (std::vector<uint8_t>{'k', 'e', 'e', 'p'}));
    EXPECT_TRUE(std::filesystem::is_symlink(folder.File("model.x.~tmp")));
    EXPECT_FALSE(std::filesystem::is_symlink(folder.File("model.x")));
    EXPECT_GT(std::filesystem::file_size(folder.File("model.x")), 4u);
    calvix::ModelUnload(graphic);
}

TEST_F(ModelMeshTest, ExportGivesFacesNoSectionCoversTheLastSectionsMaterial) {
    Graphic graphic = Stored();
    calvix::ModelLoad(graphic);
    calvix::detail::Mesh& mesh = *calvix::detail::FindMesh(graphic.tgMesh);
    // The mesh has two faces, and sections claim them in order by triangleCount. With {0, 1}
    // section 0 claims none, section 1 claims face 0, and the leftover face 1 goes to the last
    // section, giving {1, 1}. With {3, 3} section 0 runs past both faces, so its claim ends with
    // the mesh and both get 0.
    struct Case {
        const char* name;
        std::vector<int32_t> triangles;  // per section
        std::vector<uint32_t> attributes;
        size_t materials;
    };
    for (const Case& c : {Case{"first covers none", {0, 1}, {1, 1}, 2}, Case{"one section", {1}, {0, 0}, 1},
                          Case{"no sections", {}, {0, 0}, 0}, Case{"more than the faces", {3, 3}, {0, 0}, 2}}) {
        // Each case edits the same live mesh, so its sections are saved here and put back before
        // the next case.
        const std::vector<MeshSection> kept = mesh.tmSections;
        mesh.tmSections.resize(c.triangles.size());
        for (size_t s = 0; s < c.triangles.size(); ++s) mesh.tmSections[s].triangleCount = c.triangles[s];
        ASSERT_EQ(calvix::ModelExport(folder.File("cover.x").c_str(), graphic), -1) << c.name;
        mesh.tmSections = kept;
        const calvix::detail::XMesh written = calvix::detail::ReadXFile(folder.Read("cover.x"));
        EXPECT_EQ(written.indices, mesh.tmIndices) << c.name;
        // An empty material list reads back as one plain white material.
        EXPECT_EQ(written.materials.size(), std::max<size_t>(c.materials, 1)) << c.name;
        EXPECT_EQ(written.attributes, c.attributes) << c.name;
    }
    calvix::ModelUnload(graphic);
}

TEST_F(ModelMeshTest, ExportWritesTheLowBytesOfTextureNamesAndNoneForUntexturedSections) {
    Graphic graphic = Stored();
    calvix::ModelLoad(graphic);
    // The export keeps the low byte of each 16-bit unit: U+0141 becomes 0x41 and U+FFE9 becomes
    // 0xE9.
    graphic.tgModelTextures[0].tgmtName = u"\u0141a\uFFE9.png";  // stored widened from bytes
    ASSERT_EQ(calvix::ModelExport(folder.File("names.x").c_str(), graphic), -1);
    const calvix::detail::XMesh written = calvix::detail::ReadXFile(folder.Read("names.x"));
    ASSERT_EQ(written.materials.size(), 2u);
    EXPECT_FALSE(written.materials[0].texture.has_value());
    // The literal is split after \x41 because a hex escape takes all the hex digits that follow,
    // and the next letter, a, is one.
    EXPECT_EQ(written.materials[1].texture, std::string("\x41" "a\xE9.png"));
    calvix::ModelUnload(graphic);
}

TEST_F(ModelMeshTest, DrawOfAnEmptyOrUnloadedGraphicDrawsNothing) {
    Graphic none;
    Graphic empty;
    empty.tgModel = {};
    const std::string emptyModel = "xof 0303txt 0032\nMesh {\n 0;;\n 0;;\n}\n";
    empty.tgModel.assign(emptyModel.begin(), emptyModel.end());
    calvix::ModelLoad(empty);
    EXPECT_NE(empty.tgMesh, 0u);
    device.draws.clear();
    calvix::ModelDraw(none, 1, 1, 1, 1);
    calvix::ModelDraw(empty, 1, 1, 1, 1);
    EXPECT_TRUE(device.draws.empty());
    calvix::ModelUnload(empty);
}

// Names a model gives its textures, and the file each reads (empty: none).
struct TexturePathCase {
    const char* name;
    const char* texture;
    const char* read;
};

void PrintTo(const TexturePathCase& c, std::ostream* out) { *out << c.name; }

// TestWithParam would bring in a second testing::Test beside the one in ModelTest, so only the
// parameter interface is added.
class TexturePathTest : public ModelTest, public ::testing::WithParamInterface<TexturePathCase> {};

TEST_P(TexturePathTest, OnlyFilesInsideTheModelsFolderAreRead) {
    const TexturePathCase& c = GetParam();
    // The model lies in "model/"; "secret.png" lies beside that folder.
    folder.Write("secret.png", std::string("secret"));
    folder.Write("model/skin.png", std::string("skin"));
    folder.Write("model/sub/deep.png", std::string("deep"));
    // The link makes model/link/secret.png lead to the real secret.png. That path has no parent
    // step, so its refusal must come from where the link resolves, not from its spelling.
    std::filesystem::create_directory_symlink(folder.path(), folder.path() / "model" / "link");
    const std::string absolute = folder.File("secret.png");
    std::string texture = c.texture;
    if (texture == "<absolute>") texture = absolute;
    folder.Write("model/box.x",
                 "xof 0303txt 0032\nMesh {\n 3;\n 0;0;0;,\n 1;0;0;,\n 0;1;0;;\n 1;\n 3;0,1,2;;\n"
                 " MeshMaterialList {\n  1;\n  1;\n  0;;\n"
                 "  Material {\n   1;1;1;1;;\n   0;\n   0;0;0;;\n   0;0;0;;\n   TextureFilename { \"" +
                     texture + "\"; }\n  }\n }\n}\n");
    Graphic graphic;
    // A refused or missing texture does not fail the import: its entry is still made, with the
    // name as the model spells it and no bytes.
    ASSERT_EQ(calvix::ModelImport(folder.File("model/box.x").c_str(), graphic), -1);
    ASSERT_EQ(graphic.tgModelTextures.size(), 1u);
    EXPECT_EQ(graphic.tgModelTextures[0].tgmtName, Wide(texture));
    const std::string read(graphic.tgModelTextures[0].tgmtPicture.begin(), graphic.tgModelTextures[0].tgmtPicture.end());
    EXPECT_EQ(read, c.read);
    calvix::ModelUnload(graphic);
}

// Backslashes count as separators. A path with a parent step is refused even if it would end
// inside, as ./sub/../skin.png would. For a drive-letter path just the file name is looked up
// beside the model: C:\art\skin.png finds skin.png, while D:\secret.png finds nothing, because the
// model's folder has no secret.png.
INSTANTIATE_TEST_SUITE_P(Models, TexturePathTest,
                         ::testing::Values(TexturePathCase{"beside", "skin.png", "skin"},
                                           TexturePathCase{"subfolder", "sub/deep.png", "deep"},
                                           TexturePathCase{"backslashes", "sub\\deep.png", "deep"},
                                           TexturePathCase{"dot inside", "./sub/../skin.png", ""},
                                           TexturePathCase{"parent", "../secret.png", ""},
                                           TexturePathCase{"parent backslash", "..\\secret.png", ""},
                                           TexturePathCase{"absolute", "<absolute>", ""},
                                           TexturePathCase{"drive letter", "C:\\art\\skin.png", "skin"},
                                           TexturePathCase{"drive letter outside", "D:\\secret.png", ""},
                                           TexturePathCase{"link out", "link/secret.png", ""},
                                           TexturePathCase{"missing", "none.png", ""}),
                         CaseName{});

TEST(ModelLibraryTest, StartsStopsTwiceAndImportsAfterStarting) {
    TempFolder folder;
    folder.Write("a.obj", std::string("v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n"));
    TrackingDevice device;
    ASSERT_EQ(calvix::GraphicsInit(&device), 1);
    Graphic graphic;
    EXPECT_EQ(calvix::ModelImport(folder.File("a.obj").c_str(), graphic), -1);
    calvix::ModelUnload(graphic);
    calvix::GraphicsTerminate();
    // Stopping twice in a row has to be harmless, and the library must accept another start
    // afterwards, here with no device at all.
    calvix::GraphicsTerminate();
    // Without the readers an import of a model file fails cleanly.
    EXPECT_EQ(calvix::ModelImport(folder.File("a.obj").c_str(), graphic), 0);
    EXPECT_EQ(graphic.tgMesh, 0u);
    calvix::GraphicsInit(nullptr);
    calvix::GraphicsTerminate();
}

}  // namespace
