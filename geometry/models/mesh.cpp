/*
 * Turns the .x data of a Graphic into device buffers, textures and draw calls, and releases them
 * again. One process-wide ModelState holds the device, the importer and the maps of Mesh and
 * texture objects; a Graphic stores only handles into those maps, with 0 for none. GraphicsInit
 * has to supply the device before a load can make buffers. ModelLoad then runs ReadXFile,
 * AttachMesh, FillMesh and MakeBuffers in that order, and ModelDraw walks the sections they leave.
 * ModelUnload erases the objects but keeps the texture names and picture bytes, so the Graphic can
 * be loaded again.
 */
#include "models/mesh.h"

#include <calvix/calvix.h>

#include "platform/gfx/texture_loader.h"

#include <assimp/Importer.hpp>

#include <algorithm>
#include <cfenv>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace calvix {

namespace detail {

namespace {

// No texture file a model uses is this large; larger ones are not read.
constexpr uint64_t MaxPictureBytes = 256ull << 20;

// Answers the whole file or nothing: an absent, oversized or partly read file gives an empty
// vector, the same as an empty file. The size is checked before the buffer is allocated.
std::vector<uint8_t> ReadPicture(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return {};
    const uint64_t size = std::filesystem::file_size(path, error);
    if (error || size > MaxPictureBytes) return {};
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A file that shrank after its size was taken reads short and is dropped, not kept with zeros
    // at its end.
    if (static_cast<uint64_t>(in.gcount()) != size) return {};
    return bytes;
}

std::string_view FileNameOf(std::string_view path) {
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

// Defined here and not in the header because the unique_ptr member needs the complete
// Assimp::Importer to destroy it, and the header only declares that class.
ModelState::ModelState() = default;
ModelState::~ModelState() = default;

// The state is built on the first call and shared by all callers. Its maps have no lock around
// them.
ModelState& Models() {
    static ModelState state;
    return state;
}

uint32_t NewHandle() {
    ModelState& state = Models();
    // Handle 0 means no object, so when the counter wraps from 4294967295 to 0 it steps on to 1.
    if (++state.lastHandle == 0) ++state.lastHandle;
    return state.lastHandle;
}

// The pointer stays good while other meshes come and go, since the map holds each Mesh through a
// unique_ptr; it ends when ModelUnload erases this handle.
Mesh* FindMesh(MeshHandle handle) {
    if (handle == 0) return nullptr;
    const auto found = Models().meshes.find(handle);
    return found == Models().meshes.end() ? nullptr : found->second.get();
}

// The Graphic's previous handle is overwritten without erasing its Mesh, so ModelLoad unloads
// first.
Mesh& AttachMesh(Graphic& graphic) {
    const MeshHandle handle = NewHandle();
    auto& slot = Models().meshes[handle];
    slot = std::make_unique<Mesh>();
    graphic.tgMesh = handle;
    return *slot;
}

void Report(std::string_view line) {
    // A string_view need not end in a zero byte, so the length is passed along with the pointer.
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

// Only reports; the caller goes on running and has to return or undo its work itself.
void Assertion(std::string_view check) { Report("Assertion: " + std::string(check) + " in GraphicsQel"); }

std::optional<std::filesystem::path> TextureFile(std::string_view name, const std::string& folder) {
    std::string path(name);
    std::replace(path.begin(), path.end(), '\\', '/');
    // "C:\art\skin.png" has become "C:/art/skin.png" by now and is cut to "skin.png"; "C:skin.png"
    // gives the same result.
    if (path.size() >= 2 && path[1] == ':') path = std::string(FileNameOf(std::string_view(path).substr(2)));
    if (!path.empty() && path.front() == '/') path = std::string(FileNameOf(path));
    if (path.empty()) return std::nullopt;
    // Compares whole path parts, so "a/../b.png" is refused while "a..b.png" passes. A part that
    // runs to the end sets start to size + 1, which ends the loop.
    for (size_t start = 0; start <= path.size();) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        if (std::string_view(path).substr(start, end - start) == "..") return std::nullopt;
        start = end + 1;
    }
    const std::filesystem::path base = folder.empty() ? std::filesystem::path(".") : std::filesystem::path(folder);
    const std::filesystem::path file = base / path;
    // A link inside the folder may still lead out of it.
    std::error_code error;
    const std::filesystem::path root = std::filesystem::weakly_canonical(base, error);
    if (error) return std::nullopt;
    // weakly_canonical also resolves paths whose last parts do not exist, so a missing file passes
    // here and simply yields no bytes in ReadPicture.
    const std::filesystem::path target = std::filesystem::weakly_canonical(file, error);
    if (error) return std::nullopt;
    auto r = root.begin(), t = target.begin();
    // Walks both paths part by part, not as text: with root "/m/art", a target in "/m/art2" fails
    // at "art" against "art2", although its text starts the same.
    for (; r != root.end() && t != target.end(); ++r, ++t) {
        if (r->empty()) break;  // the trailing empty part of a folder path
        if (*r != *t) return std::nullopt;
    }
    // Parts of the root left over mean the target lies above the folder.
    if (r != root.end() && !r->empty()) return std::nullopt;
    return file;
}

std::pair<ModelTextureHandle, int32_t> GetModelTexture(std::string_view name, const std::string& folder,
                                                       Graphic& graphic, bool append) {
    ModelState& state = Models();
    // Each byte is widened with its sign, as stored names were made.
    std::u16string wide;
    wide.reserve(name.size());
    // Byte 0xE9 becomes 0xFFE9, not 0x00E9; widening it without the sign would stop such names
    // from matching stored entries.
    for (const char c : name) wide.push_back(static_cast<char16_t>(static_cast<int16_t>(static_cast<int8_t>(c))));

    std::pair<ModelTextureHandle, int32_t> result{0, -1};
    for (size_t i = 0; i < graphic.tgModelTextures.size(); ++i) {
        ModelTexture& entry = graphic.tgModelTextures[i];
        // An entry without a name matches whatever name is asked for, and the first match ends the
        // search.
        if (!entry.tgmtName.empty() && entry.tgmtName != wide) continue;
        // When loading, the texture object is made on first use, and later sections that match the
        // same entry find its live handle. A handle that is no longer in the map counts as none
        // and is made anew.
        if (!append && !state.textures.count(entry.tgmtTexture)) {
            entry.tgmtTexture = 0;
            std::shared_ptr<tk::gfx::Texture> texture;
            // A picture that does not decode is no error: the section draws untextured.
            if (state.device && !entry.tgmtPicture.empty() &&
                tk::gfx::CreateTextureFromFileInMemoryEx(*state.device, entry.tgmtPicture, 0, 0, 0, 0, 0,
                                                         tk::gfx::PoolManaged, tk::gfx::ImageFilterBox,
                                                         tk::gfx::ImageFilterBox, 0, texture) == tk::gfx::Ok &&
                texture) {
                entry.tgmtTexture = NewHandle();
                state.textures[entry.tgmtTexture] = std::move(texture);
            }
        }
        // The index is answered even when there is no texture object, so a section still knows its
        // entry while its handle is 0.
        result = {state.textures.count(entry.tgmtTexture) ? entry.tgmtTexture : 0, static_cast<int32_t>(i)};
        break;
    }
    if (append) {
        ModelTexture added;
        added.tgmtName = std::move(wide);
        // An unreadable or refused file leaves the picture empty, but the entry is still added and
        // its index stays meaningful.
        if (const auto file = TextureFile(name, folder)) added.tgmtPicture = ReadPicture(*file);
        graphic.tgModelTextures.push_back(std::move(added));
        result.second = static_cast<int32_t>(graphic.tgModelTextures.size() - 1);
    }
    return result;
}

void FillMesh(Mesh& mesh, XMesh& data, Graphic& graphic, const std::string* folder) {
    const size_t faces = data.attributes.size();
    std::vector<uint32_t> order(faces);
    for (size_t f = 0; f < faces; ++f) order[f] = static_cast<uint32_t>(f);
    // Sorts face numbers, not faces. Attributes {1, 0, 1, 0} give the order {1, 3, 0, 2}: each
    // material's faces become one run and keep their file order within it.
    std::stable_sort(order.begin(), order.end(),
                     [&](uint32_t a, uint32_t b) { return data.attributes[a] < data.attributes[b]; });

    mesh.tmVertices = data.vertices;
    mesh.tmIndices.resize(faces * 3);
    for (size_t f = 0; f < faces; ++f)
        std::copy_n(data.indices.begin() + static_cast<ptrdiff_t>(order[f]) * 3, 3, mesh.tmIndices.begin() + f * 3);

    const std::string noFolder;
    for (size_t first = 0; first < faces;) {
        const uint32_t id = data.attributes[order[first]];
        size_t end = first;
        uint32_t low = UINT32_MAX, high = 0;
        // Extends the run while the material stays the same and tracks the lowest and highest
        // vertex it uses. Every run has at least one face, so low and high are always set
        // afterwards.
        while (end < faces && data.attributes[order[end]] == id) {
            for (size_t k = 0; k < 3; ++k) {
                low = std::min(low, mesh.tmIndices[end * 3 + k]);
                high = std::max(high, mesh.tmIndices[end * 3 + k]);
            }
            ++end;
        }
        MeshSection section;
        if (id < data.materials.size()) {
            const XMaterial& material = data.materials[id];
            section.material = material.material;
            if (material.texture) {
                const auto [texture, index] = GetModelTexture(*material.texture, folder ? *folder : noFolder,
                                                              graphic, folder != nullptr);
                section.texture = texture;
                section.textureIndex = index;
            }
        } else {
            section.material.diffuse = {1, 1, 1, 1};
        }
        // Ambient is overwritten with diffuse, whatever the material held before.
        section.material.ambient = section.material.diffuse;
        section.startIndex = static_cast<int32_t>(first * 3);
        section.triangleCount = static_cast<int32_t>(end - first);
        section.firstVertex = static_cast<int32_t>(low);
        // Both ends count: a run using vertices 4, 5 and 7 gets firstVertex 4 and vertexCount 4,
        // which includes the unused vertex 6.
        section.vertexCount = static_cast<int32_t>(high - low + 1);
        mesh.tmSections.push_back(section);
        first = end;
    }
}

bool MakeBuffers(Mesh& mesh, const std::vector<MeshVertex>& vertices) {
    tk::gfx::Device* device = Models().device;
    if (!device) {
        Assertion("gDevice != nullptr");
        return false;
    }
    // An empty model has nothing to draw and needs no buffers.
    if (vertices.empty() || mesh.tmIndices.empty()) return true;
    // The sizes are computed in 64 bits so that the comparison sees the true value before it is
    // narrowed to the 32 bits the device calls take.
    const uint64_t vertexBytes = uint64_t(vertices.size()) * sizeof(MeshVertex);
    const uint64_t indexBytes = uint64_t(mesh.tmIndices.size()) * sizeof(uint32_t);
    if (vertexBytes > UINT32_MAX || indexBytes > UINT32_MAX) {
        Assertion("the model fits in one vertex and one index buffer");
        return false;
    }
    std::shared_ptr<tk::gfx::VertexBuffer> vertexBuffer;
    if (device->CreateVertexBuffer(static_cast<uint32_t>(vertexBytes), 0, MeshVertexFormat, tk::gfx::PoolManaged,
                                   vertexBuffer) != tk::gfx::Ok ||
        !vertexBuffer) {
        Assertion("gDevice->CreateVertexBuffer(vertexBytes, 0, MeshVertexFormat, PoolManaged, vertexBuffer) == Ok");
        return false;
    }
    uint8_t* bytes = nullptr;
    if (vertexBuffer->Lock(0, 0, bytes) != tk::gfx::Ok || !bytes) {
        Assertion("vertexBuffer->Lock(0, 0, bytes) == Ok");
        return false;
    }
    std::memcpy(bytes, vertices.data(), vertexBytes);
    if (vertexBuffer->Unlock() != tk::gfx::Ok) {
        Assertion("vertexBuffer->Unlock() == Ok");
        return false;
    }
    std::shared_ptr<tk::gfx::IndexBuffer> indexBuffer;
    if (device->CreateIndexBuffer(static_cast<uint32_t>(indexBytes), 0, tk::gfx::FormatIndex32,
                                  tk::gfx::PoolManaged, indexBuffer) != tk::gfx::Ok ||
        !indexBuffer) {
        Assertion("gDevice->CreateIndexBuffer(indexBytes, 0, FormatIndex32, PoolManaged, indexBuffer) == Ok");
        return false;
    }
    if (indexBuffer->Lock(0, 0, bytes) != tk::gfx::Ok || !bytes) {
        Assertion("indexBuffer->Lock(0, 0, bytes) == Ok");
        return false;
    }
    std::memcpy(bytes, mesh.tmIndices.data(), indexBytes);
    if (indexBuffer->Unlock() != tk::gfx::Ok) {
        Assertion("indexBuffer->Unlock() == Ok");
        return false;
    }
    // The buffers reach the Mesh only after both are filled, so a failure on the way leaves the
    // Mesh's buffer pointers as they were.
    mesh.tmVertexBuffer = std::move(vertexBuffer);
    mesh.tmIndexBuffer = std::move(indexBuffer);
    return true;
}

}  // namespace detail

using namespace detail;

int32_t GraphicsInit(tk::gfx::Device* device) {
    ModelState& state = Models();
    state.device = device;
    if (!state.importer) {
        try {
            state.importer = std::make_unique<Assimp::Importer>();
        } catch (const std::exception&) {
            return 0;
        }
    }
    // Clears the floating-point exception flags, including ones raised while the importer was
    // being made.
    std::feclearexcept(FE_ALL_EXCEPT);
    return 1;
}

// Releases the importer alone; the meshes, textures and device pointer stay in the state, and a
// later GraphicsInit makes a new importer.
void GraphicsTerminate() { Models().importer.reset(); }

void ModelLoad(Graphic& graphic) {
    if (graphic.tgMesh != 0) ModelUnload(graphic);
    XMesh data;
    // Reading comes before AttachMesh, so bad data leaves the Graphic with handle 0 and no
    // half-made Mesh.
    try {
        data = ReadXFile(graphic.tgModel);
    } catch (const std::exception& error) {
        Assertion(std::string("ReadXFile(graphic.tgModel) (") + error.what() + ")");
        return;
    }
    Mesh& mesh = AttachMesh(graphic);
    FillMesh(mesh, data, graphic, nullptr);
    // Unloading also drops the texture objects that FillMesh has already made for this Graphic.
    if (!MakeBuffers(mesh, mesh.tmVertices)) ModelUnload(graphic);
}

void ModelDraw(const Graphic& graphic, float red, float green, float blue, float alpha) {
    ModelState& state = Models();
    const Mesh* mesh = FindMesh(graphic.tgMesh);
    // An empty model has a Mesh but no buffers and ends here without a report.
    if (!mesh || !mesh->tmVertexBuffer || !mesh->tmIndexBuffer || !state.device) return;
    tk::gfx::Device& device = *state.device;
    device.SetStreamSource(0, mesh->tmVertexBuffer, sizeof(MeshVertex));
    device.SetIndices(mesh->tmIndexBuffer, 0);
    for (const MeshSection& section : mesh->tmSections) {
        const auto texture = state.textures.find(section.texture);
        // Passing nullptr for a missing texture keeps the previous section's texture from being
        // used for this one.
        device.SetTexture(0, texture == state.textures.end() ? nullptr : texture->second);
        const tk::gfx::Material& m = section.material;
        device.SetMaterial(m);
        // Three groups of four floats, one per constant: the tinted diffuse plus emissive, the
        // plain diffuse, and the specular. A diffuse red of 0.5, tinted by 0.5 with an emissive of
        // 0.1, gives 0.35.
        const float constants[12] = {
            m.diffuse.r * red + m.emissive.r,   m.diffuse.g * green + m.emissive.g,
            m.diffuse.b * blue + m.emissive.b,  m.diffuse.a * alpha + m.emissive.a,
            m.diffuse.r,  m.diffuse.g,  m.diffuse.b,  m.diffuse.a,
            m.specular.r, m.specular.g, m.specular.b, m.specular.a,
        };
        device.SetPixelShaderConstant(0, constants, 3);
        if (section.triangleCount > 0)
            device.DrawIndexedPrimitive(tk::gfx::TriangleList, static_cast<uint32_t>(section.firstVertex),
                                        static_cast<uint32_t>(section.vertexCount),
                                        static_cast<uint32_t>(section.startIndex),
                                        static_cast<uint32_t>(section.triangleCount));
    }
}

// Does nothing for a Graphic that is already unloaded, as its handles are 0 by then.
void ModelUnload(Graphic& graphic) {
    ModelState& state = Models();
    if (graphic.tgMesh != 0) {
        state.meshes.erase(graphic.tgMesh);
        graphic.tgMesh = 0;
    }
    for (ModelTexture& texture : graphic.tgModelTextures) {
        if (texture.tgmtTexture != 0) state.textures.erase(texture.tgmtTexture);
        texture.tgmtTexture = 0;
    }
}

}  // namespace calvix
