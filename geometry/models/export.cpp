// ModelExport: the Mesh of a Graphic as a .x file, one material per section.

#include "models/mesh.h"

#include <calvix/calvix.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace calvix {

namespace detail {

namespace {

// Writes a fresh temporary file beside the target, checks every write and
// the sync, and only then renames it over the target, so that a failed write
// leaves the old file as it was. The temporary file is created with O_EXCL
// under a fresh name, so a link already lying in the folder is never written
// through.
bool SaveAtomic(const std::string& file, const std::string& text) {
    static unsigned counter = 0;
    std::string temporary;
    int descriptor = -1;
    for (int attempt = 0; descriptor < 0 && attempt < 100; ++attempt) {
        temporary = file + ".~tmp" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor < 0 && errno != EEXIST) return false;
    }
    if (descriptor < 0) return false;
    bool written = true;
    for (size_t done = 0; written && done < text.size();) {
        const ssize_t n = ::write(descriptor, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        written = n > 0;
        if (written) done += static_cast<size_t>(n);
    }
    written = written && ::fsync(descriptor) == 0;
    written = ::close(descriptor) == 0 && written;
    std::error_code error;
    if (written) std::filesystem::rename(temporary, file, error);
    if (!written || error) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace

}  // namespace detail

using namespace detail;

int32_t ModelExport(const char* fileName, const Graphic& graphic) {
    const Mesh* mesh = FindMesh(graphic.tgMesh);
    if (!fileName || !mesh) {
        Assertion("the graphic holds a mesh");
        return 0;
    }
    const size_t faces = mesh->tmIndices.size() / 3;

    // The sections cover the faces in order; faces past them keep the last
    // section's material rather than none.
    std::vector<uint32_t> attributes(faces, 0);
    size_t face = 0;
    for (size_t s = 0; s < mesh->tmSections.size(); ++s)
        for (int32_t t = 0; t < mesh->tmSections[s].triangleCount && face < faces; ++t)
            attributes[face++] = static_cast<uint32_t>(s);
    if (!mesh->tmSections.empty())
        for (; face < faces; ++face) attributes[face] = static_cast<uint32_t>(mesh->tmSections.size() - 1);

    std::vector<XMaterial> materials;
    materials.reserve(mesh->tmSections.size());
    for (const MeshSection& section : mesh->tmSections) {
        XMaterial material{section.material, std::nullopt};
        if (section.textureIndex >= 0 && static_cast<size_t>(section.textureIndex) < graphic.tgModelTextures.size()) {
            // Names are stored widened from bytes: each code unit gives its low byte back.
            std::string name;
            for (const char16_t unit : graphic.tgModelTextures[section.textureIndex].tgmtName)
                name.push_back(static_cast<char>(unit & 0xFF));
            material.texture = std::move(name);
        }
        materials.push_back(std::move(material));
    }

    std::string text;
    try {
        text = WriteXFile(mesh->tmVertices, std::span(mesh->tmIndices).first(faces * 3), attributes, materials);
    } catch (const XFormatError& error) {
        Assertion(std::string("WriteXFile(mesh) (") + error.what() + ")");
        return 0;
    }
    if (!SaveAtomic(fileName, text)) {
        Assertion("SaveAtomic(fileName, text)");
        return 0;
    }
    return -1;
}

}  // namespace calvix
