// Arbitrary bytes through the .x reader. Only XFormatError may leave it; what
// it reads must be a consistent mesh that the writer writes and the reader
// reads back to the same mesh, and that makes sections inside its indices.

#include "models/mesh.h"
#include "models/x_format.h"

#include <cstddef>
#include <cstdint>
#include <vector>

using namespace calvix::detail;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // An exactly sized buffer, so that a read past it is caught.
    const std::vector<uint8_t> bytes(data, data + size);
    XMesh mesh;
    try {
        mesh = ReadXFile(bytes);
    } catch (const XFormatError&) {
        return 0;
    }
    if (mesh.indices.size() != mesh.attributes.size() * 3) __builtin_trap();
    for (const uint32_t index : mesh.indices)
        if (index >= mesh.vertices.size()) __builtin_trap();
    for (const uint32_t attribute : mesh.attributes)
        if (attribute >= mesh.materials.size()) __builtin_trap();

    std::string text;
    try {
        text = WriteXFile(mesh.vertices, mesh.indices, mesh.attributes, mesh.materials);
    } catch (const XFormatError&) {
        // Frames may move vertices past the finite numbers; names may hold a 0.
        text.clear();
    }
    if (!text.empty()) {
        const XMesh again = ReadXFile(std::vector<uint8_t>(text.begin(), text.end()));
        if (again.vertices != mesh.vertices || again.indices != mesh.indices || again.attributes != mesh.attributes ||
            again.materials != mesh.materials)
            __builtin_trap();
    }

    // Sections of a load without a device: no texture is made.
    calvix::Graphic graphic;
    Mesh built;
    FillMesh(built, mesh, graphic, nullptr);
    size_t covered = 0;
    for (const MeshSection& section : built.tmSections) {
        if (section.startIndex != static_cast<int32_t>(covered * 3) || section.triangleCount <= 0) __builtin_trap();
        covered += static_cast<size_t>(section.triangleCount);
        if (section.firstVertex < 0 ||
            static_cast<size_t>(section.firstVertex) + static_cast<size_t>(section.vertexCount) > mesh.vertices.size())
            __builtin_trap();
    }
    if (covered != mesh.attributes.size()) __builtin_trap();
    return 0;
}
