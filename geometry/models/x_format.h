#pragma once

// The DirectX .x mesh format: the reader of stored models and of imported .x
// files (text, binary and their compressed forms), and the writer of stored
// models (binary compressed form). Both work on one mesh in the position, normal,
// texture-coordinate layout with 32-bit indices.

#include "platform/gfx/types.h"

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace calvix::detail {

// Position, normal and one texture coordinate: 32 bytes, vertex format 0x112.
struct MeshVertex {
    float x = 0, y = 0, z = 0;
    float nx = 0, ny = 0, nz = 0;
    float u = 0, v = 0;
    bool operator==(const MeshVertex&) const = default;
};
static_assert(sizeof(MeshVertex) == 32);

constexpr uint32_t MeshVertexFormat = 0x112;

// One material of a mesh. Ambient is not stored; specular and emissive keep
// alpha 0.
struct XMaterial {
    tk::gfx::Material material;
    std::optional<std::string> texture;  // the texture file name, as bytes
    bool operator==(const XMaterial&) const = default;
};

// A whole model as one mesh: frames are applied and meshes joined.
struct XMesh {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;     // three per triangle
    std::vector<uint32_t> attributes;  // one material number per triangle
    std::vector<XMaterial> materials;
};

// A .x file that cannot be read: what and where.
class XFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads .x data. Faces of more than three vertices become fans of
// triangles; a vertex whose faces give it different normals is split, the
// copies following the file's vertices. Throws XFormatError on bytes that
// are not such a file or are cut short.
XMesh ReadXFile(std::span<const uint8_t> bytes);

// Writes the mesh as binary compressed .x data that ReadXFile reads back to
// the same vertices, indices, attributes and materials. Throws XFormatError
// for a mesh that the format cannot hold (an index past the vertices, an
// attribute past the materials, a value that is not a finite number).
std::string WriteXFile(std::span<const MeshVertex> vertices, std::span<const uint32_t> indices,
                       std::span<const uint32_t> attributes, std::span<const XMaterial> materials);

}  // namespace calvix::detail
