// Arbitrary bytes as a window icon: the directory and the best image either
// decode within their bounds or fail with tk::Error, and the first image's
// check answers without raising.

#include "engine/base/error.h"
#include "engine/io/icon_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    try {
        for (const tk::IconDirectoryEntry& entry : tk::ReadIconDirectory(bytes))
            if (entry.offset < 0 || entry.size <= 0 || size_t(entry.offset) + size_t(entry.size) > size) std::abort();
    } catch (const tk::Error&) {
    }
    try {
        const tk::IconImage image = tk::DecodeIcon(bytes);
        if (image.width < 1 || image.width > tk::IconMaxSide || image.height < 1 || image.height > tk::IconMaxSide)
            std::abort();
        if (image.png.empty() == image.pixels.empty()) std::abort();
        if (!image.pixels.empty() && image.pixels.size() != size_t(image.width) * size_t(image.height)) std::abort();
        if (image.png.size() > size) std::abort();
    } catch (const tk::Error&) {
    }
    // Raises nothing, whatever the bytes.
    (void)tk::IconHoldsItsFirstImage(bytes);
    return 0;
}
