// ModelImport: .x files through our own reader, the other formats through
// Assimp, with the reader that the file's first byte names.

#include "models/mesh.h"

#include <calvix/calvix.h>

#include <assimp/DefaultIOSystem.h>
#include <assimp/Importer.hpp>
#include <assimp/material.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>

namespace calvix {

namespace detail {

namespace {

constexpr uint64_t MaxModelFileBytes = 256ull << 20;

// Assimp chooses its reader by the extension of the name it is given: the
// model is offered under its own name plus the extension of the reader the
// first byte asks for, so that neither the file's name nor its contents
// choose another. Every other file (materials, parts) is the real one.
class NamedReaderFiles : public Assimp::DefaultIOSystem {
public:
    NamedReaderFiles(std::string offered, std::string real) : offered_(std::move(offered)), real_(std::move(real)) {}
    bool Exists(const char* file) const override {
        return Assimp::DefaultIOSystem::Exists(offered_ == file ? real_.c_str() : file);
    }
    Assimp::IOStream* Open(const char* file, const char* mode) override {
        return Assimp::DefaultIOSystem::Open(offered_ == file ? real_.c_str() : file, mode);
    }

private:
    std::string offered_, real_;
};

using VertexKey = std::array<double, 8>;  // position, normal, u, v; ordered component by component

struct ImportPolygon {
    std::vector<uint32_t> keys;  // in the file's vertex order
    int64_t material = -1;       // the scene's material number, -1 none
    std::string texture;         // the diffuse texture's file name, empty none
};

double Finite(float value) { return std::isfinite(value) ? value : 0.0; }

tk::gfx::Material ReadMaterial(const aiMaterial& source) {
    tk::gfx::Material out;
    out.diffuse = out.ambient = {1, 1, 1, 1};
    int shading = aiShadingMode_Gouraud;
    source.Get(AI_MATKEY_SHADING_MODEL, shading);
    aiColor3D colour;
    if (source.Get(AI_MATKEY_COLOR_AMBIENT, colour) == AI_SUCCESS) out.ambient = {colour.r, colour.g, colour.b, 1};
    if (source.Get(AI_MATKEY_COLOR_DIFFUSE, colour) == AI_SUCCESS) out.diffuse = {colour.r, colour.g, colour.b, 1};
    if (source.Get(AI_MATKEY_COLOR_EMISSIVE, colour) == AI_SUCCESS)
        out.emissive = {colour.r, colour.g, colour.b, 0};
    float opacity = 1;
    if (source.Get(AI_MATKEY_OPACITY, opacity) == AI_SUCCESS) out.diffuse.a = opacity;
    if (shading == aiShadingMode_Phong || shading == aiShadingMode_Blinn) {
        if (source.Get(AI_MATKEY_COLOR_SPECULAR, colour) == AI_SUCCESS)
            out.specular = {colour.r, colour.g, colour.b, 0};
        float power = 0;
        if (source.Get(AI_MATKEY_SHININESS, power) == AI_SUCCESS) out.power = power;
    }
    return out;
}

// A node's meshes, joined: equal vertices are one, polygons sorted by
// material, one section per material.
void ConvertNode(Graphic& graphic, Mesh& mesh, const std::string& folder, const aiScene& scene, const aiNode& node) {
    if (node.mNumMeshes == 0) return;
    std::map<VertexKey, uint32_t> keys;  // key -> its number in the order met
    std::vector<ImportPolygon> polygons;
    for (unsigned m = 0; m < node.mNumMeshes; ++m) {
        if (node.mMeshes[m] >= scene.mNumMeshes || !scene.mMeshes[node.mMeshes[m]]) continue;
        const aiMesh& source = *scene.mMeshes[node.mMeshes[m]];
        int64_t material = -1;
        std::string texture;
        if (source.mMaterialIndex < scene.mNumMaterials && scene.mMaterials[source.mMaterialIndex]) {
            const aiMaterial& found = *scene.mMaterials[source.mMaterialIndex];
            // The material the reader makes up for polygons that name none.
            if (found.GetName() != aiString(AI_DEFAULT_MATERIAL_NAME)) {
                material = source.mMaterialIndex;
                aiString path;
                if (found.GetTexture(aiTextureType_DIFFUSE, 0, &path) == AI_SUCCESS) texture = path.C_Str();
            }
        }
        for (unsigned f = 0; f < source.mNumFaces; ++f) {
            const aiFace& face = source.mFaces[f];
            if (face.mNumIndices < 3) continue;  // points and lines draw no triangle
            ImportPolygon polygon{{}, material, texture};
            bool valid = true;
            for (unsigned i = 0; i < face.mNumIndices && valid; ++i) {
                const unsigned v = face.mIndices[i];
                if (v >= source.mNumVertices) {
                    valid = false;
                    break;
                }
                VertexKey key{};
                key[0] = Finite(source.mVertices[v].x);
                key[1] = Finite(source.mVertices[v].y);
                key[2] = Finite(source.mVertices[v].z);
                if (source.mNormals) {
                    key[3] = Finite(source.mNormals[v].x);
                    key[4] = Finite(source.mNormals[v].y);
                    key[5] = Finite(source.mNormals[v].z);
                }
                if (source.mTextureCoords[0]) {
                    key[6] = Finite(source.mTextureCoords[0][v].x);
                    key[7] = Finite(source.mTextureCoords[0][v].y);
                }
                const auto [it, added] = keys.try_emplace(key, static_cast<uint32_t>(keys.size()));
                polygon.keys.push_back(it->second);
            }
            if (valid) polygons.push_back(std::move(polygon));
        }
    }

    // Vertices in key order; a key's vertex index is its place in tmVertices.
    const uint32_t before = static_cast<uint32_t>(mesh.tmVertices.size());
    std::vector<uint32_t> vertexOf(keys.size());
    uint32_t place = before;
    for (const auto& [key, number] : keys) {
        vertexOf[number] = place++;
        MeshVertex v;
        v.x = 32 * static_cast<float>(key[0]);
        v.y = 32 * static_cast<float>(key[2]);
        v.z = 32 * static_cast<float>(key[1]);
        // The normals turn with the positions, or the lighting would come from the wrong side.
        v.nx = static_cast<float>(key[3]);
        v.ny = static_cast<float>(key[5]);
        v.nz = static_cast<float>(key[4]);
        v.u = static_cast<float>(key[6]);
        v.v = static_cast<float>(key[7]);
        mesh.tmVertices.push_back(v);
    }

    std::stable_sort(polygons.begin(), polygons.end(), [](const ImportPolygon& a, const ImportPolygon& b) {
        return a.material != b.material ? a.material < b.material : a.texture < b.texture;
    });

    MeshSection section;
    bool underWay = false;
    const auto finish = [&] {
        if (underWay) mesh.tmSections.push_back(section);
    };
    for (size_t p = 0; p < polygons.size(); ++p) {
        const ImportPolygon& polygon = polygons[p];
        if (p == 0 || polygon.material != polygons[p - 1].material || polygon.texture != polygons[p - 1].texture) {
            finish();
            section = MeshSection{};
            section.material.diffuse = section.material.ambient = {1, 1, 1, 1};
            section.startIndex = static_cast<int32_t>(mesh.tmIndices.size());
            section.firstVertex = static_cast<int32_t>(before);
            section.vertexCount = static_cast<int32_t>(keys.size());
            if (polygon.material >= 0) section.material = ReadMaterial(*scene.mMaterials[polygon.material]);
            if (!polygon.texture.empty()) {
                const auto [texture, index] = GetModelTexture(polygon.texture, folder, graphic, true);
                section.texture = texture;
                section.textureIndex = index;
            }
            underWay = true;
        }
        // Polygons of more than three vertices become fans of triangles.
        for (size_t i = 1; i + 1 < polygon.keys.size(); ++i) {
            mesh.tmIndices.push_back(vertexOf[polygon.keys[0]]);
            mesh.tmIndices.push_back(vertexOf[polygon.keys[i]]);
            mesh.tmIndices.push_back(vertexOf[polygon.keys[i + 1]]);
            ++section.triangleCount;
        }
    }
    if (!underWay) {  // a mesh without polygons has one empty section
        section = MeshSection{};
        section.material.diffuse = section.material.ambient = {1, 1, 1, 1};
        section.startIndex = static_cast<int32_t>(mesh.tmIndices.size());
        section.firstVertex = static_cast<int32_t>(before);
        underWay = true;
    }
    finish();
}

// Each import answers why it refused the file, or nothing when it read it.
using Refusal = std::string;

// Reader messages may run over lines; the report keeps to one.
std::string OneLine(std::string text) {
    std::replace_if(text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

Refusal ImportScene(Graphic& graphic, Mesh& mesh, const std::string& file, const std::string& folder,
                    const char* extension) {
    ModelState& state = Models();
    if (!state.importer) return "the model readers have not been started (GraphicsInit)";
    Assimp::Importer& importer = *state.importer;
    importer.FreeScene();
    const std::string offered = file + "." + extension;
    // The importer owns its file system: the next one set, or its own end, deletes this one.
    importer.SetIOHandler(new NamedReaderFiles(offered, file));
    const aiScene* scene = importer.ReadFile(offered, aiProcess_Triangulate | aiProcess_ValidateDataStructure);
    if (!scene || !scene->mRootNode) {
        const std::string error = OneLine(importer.GetErrorString());
        importer.FreeScene();
        return std::string("the ") + extension + " reader refused it" + (error.empty() ? "" : ": " + error);
    }
    // Depth first, children in order; a stack rather than recursion, as files may nest deeply.
    std::vector<const aiNode*> pending{scene->mRootNode};
    while (!pending.empty()) {
        const aiNode* node = pending.back();
        pending.pop_back();
        ConvertNode(graphic, mesh, folder, *scene, *node);
        for (unsigned c = node->mNumChildren; c-- > 0;)
            if (node->mChildren[c]) pending.push_back(node->mChildren[c]);
    }
    importer.FreeScene();
    return {};
}

Refusal ImportX(Graphic& graphic, Mesh& mesh, const std::string& file, const std::string& folder) {
    std::error_code error;
    const uint64_t size = std::filesystem::file_size(file, error);
    if (error) return "its size cannot be read: " + error.message();
    if (size > MaxModelFileBytes) return "it is larger than the 256 MiB a model file may hold";
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    std::ifstream in(file, std::ios::binary);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!in || static_cast<uint64_t>(in.gcount()) != size) return "it cannot be read whole";
    XMesh data;
    try {
        data = ReadXFile(bytes);
    } catch (const XFormatError& e) {
        return "the x reader refused it: " + OneLine(e.what());
    }
    FillMesh(mesh, data, graphic, &folder);
    // Into the engine's axes: the file's y is up.
    for (MeshVertex& v : mesh.tmVertices) {
        const MeshVertex o = v;
        v.x = 32 * o.x;
        v.y = -32 * o.z;
        v.z = 32 * o.y;
        v.nx = o.nx;
        v.ny = -o.nz;
        v.nz = o.ny;
    }
    return {};
}

// Why the file cannot be offered to a reader at all, or nothing; first is its first byte.
Refusal CheckModelFile(const std::string& file, char& first) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(file, error);
    if (!std::filesystem::exists(status)) return "there is no such file";
    if (!std::filesystem::is_regular_file(status)) return "it is not a file";
    std::ifstream in(file, std::ios::binary);
    if (!in) return "it cannot be opened";
    if (!in.get(first)) return "the file is empty";
    return {};
}

const char* ReaderExtension(char first) {
    switch (first) {
        case ';': case 'F': case 'K': return "fbx";
        case '0': return "dxf";
        case 'M': return "3ds";
        case '#': case 'm': case 'v': return "obj";
        case '<': return "dae";
        case 'x': return "x";
        default: return nullptr;
    }
}

int32_t Refuse(const std::string& file, const std::string& reason) {
    Report("ModelImport: \"" + file + "\": " + reason + ".");
    return 0;
}

}  // namespace

}  // namespace detail

using namespace detail;

int32_t ModelImport(const char* fileName, Graphic& graphic) {
    if (!fileName) {
        Report("ModelImport: no file was named.");
        return 0;
    }
    const std::string file(fileName);
    char first = 0;
    if (const Refusal refusal = CheckModelFile(file, first); !refusal.empty()) return Refuse(file, refusal);
    const char* const extension = ReaderExtension(first);
    if (!extension) {
        char byte[8];
        std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned>(static_cast<unsigned char>(first)));
        return Refuse(file, std::string("no reader takes a file whose first byte is ") + byte);
    }
    const size_t slash = file.find_last_of("/\\");
    const std::string folder = slash == std::string::npos ? std::string() : file.substr(0, slash + 1);

    // A mesh or texture objects held from before would otherwise be lost.
    ModelUnload(graphic);
    graphic.tgModelTextures.clear();
    Mesh& mesh = AttachMesh(graphic);
    Refusal refusal;
    try {
        refusal = std::string(extension) == "x" ? ImportX(graphic, mesh, file, folder)
                                                : ImportScene(graphic, mesh, file, folder, extension);
    } catch (const std::exception& e) {
        refusal = "the " + std::string(extension) + " reader failed: " + OneLine(e.what());
    }
    if (!refusal.empty()) {
        ModelUnload(graphic);
        return Refuse(file, refusal);
    }
    return -1;
}

}  // namespace calvix
