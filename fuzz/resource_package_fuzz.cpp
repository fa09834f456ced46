// Arbitrary bytes as a resource package: the reader either reads it or fails
// with tk::Error, never reads past the input or allocates from a length it
// has not checked. What is read is written back and must read the same.

#include "engine/base/error.h"
#include "engine/formats/resource_package.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const tk::Bytes bytes(data, data + size);
    tk::ResourcePackage package;
    try {
        package = tk::ReadResourcePackage(bytes, QStringLiteral("fuzz.qrs"));
    } catch (const tk::Error&) {
        return 0;
    }
    const tk::ResourcePackage again = tk::ReadResourcePackage(tk::BuildResourcePackage(package.Entries));
    if (again.Entries.size() != package.Entries.size()) std::abort();
    for (size_t i = 0; i < again.Entries.size(); ++i) {
        if (again.Entries[i].Name != package.Entries[i].Name || again.Entries[i].Data != package.Entries[i].Data)
            std::abort();
    }
    return 0;
}
