#pragma once

// The library's side of a loaded model: the Mesh of a Graphic, the texture
// objects of its ModelTextures, and the model state that GraphicsInit sets.

#include "models/x_format.h"

#include <calvix/records.h>

#include "platform/gfx/device.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Assimp {
class Importer;
}

namespace calvix::detail {

// One run of triangles drawn with one texture and one material.
struct MeshSection {
    ModelTextureHandle texture = 0;  // the ModelTexture's object, which owns it; 0 none
    int32_t textureIndex = -1;
    tk::gfx::Material material;
    int32_t startIndex = 0;
    int32_t triangleCount = 0;
    int32_t firstVertex = 0;
    int32_t vertexCount = 0;
    bool operator==(const MeshSection&) const = default;
};

class Mesh {
public:
    std::shared_ptr<tk::gfx::VertexBuffer> tmVertexBuffer;
    std::shared_ptr<tk::gfx::IndexBuffer> tmIndexBuffer;
    std::vector<MeshVertex> tmVertices;
    std::vector<uint32_t> tmIndices;
    std::vector<MeshSection> tmSections;
};

struct ModelState {
    tk::gfx::Device* device = nullptr;
    std::unique_ptr<Assimp::Importer> importer;  // its scene is the one model being imported
    std::unordered_map<MeshHandle, std::unique_ptr<Mesh>> meshes;
    std::unordered_map<ModelTextureHandle, std::shared_ptr<tk::gfx::Texture>> textures;
    uint32_t lastHandle = 0;

    ModelState();
    ~ModelState();
};

ModelState& Models();

// A number no Mesh or texture object has had.
uint32_t NewHandle();

// The Mesh a handle names, nullptr when it names none (any more).
Mesh* FindMesh(MeshHandle handle);

// Stores a new Mesh for the Graphic and answers it.
Mesh& AttachMesh(Graphic& graphic);

// The library's report: one line to stderr.
void Report(std::string_view line);
// Reports "Assertion: <check> in GraphicsQel".
void Assertion(std::string_view check);

// The file a model's texture name reads, or none when the name leads out of
// the model's folder. Backslashes are folder separators; a name with a
// drive letter, or an absolute one, is looked for by its file name alone.
std::optional<std::filesystem::path> TextureFile(std::string_view name, const std::string& folder);

// The texture object and index of the ModelTexture that a texture name
// matches (0 and -1 when none). When appending, a new ModelTexture with the
// name and the bytes of the texture file is added and its index answered;
// otherwise the matched entry gets a texture object made from its bytes.
std::pair<ModelTextureHandle, int32_t> GetModelTexture(std::string_view name, const std::string& folder,
                                                       Graphic& graphic, bool append);

// Makes a Mesh's sections and lists from read .x data: faces sorted by
// material, one section per run; with `folder` the textures are appended
// from files (import), else matched against the Graphic's (load).
void FillMesh(Mesh& mesh, XMesh& data, Graphic& graphic, const std::string* folder);

// Makes the device buffers of a Mesh from its lists, or of the given
// vertices instead; false (and an assertion line) when the device refuses.
bool MakeBuffers(Mesh& mesh, const std::vector<MeshVertex>& vertices);

}  // namespace calvix::detail
