// Arbitrary bytes as a picture from a game's package, made into a texture
// as the resource loader makes every one: nothing may crash, hang or
// allocate past the decoder's limits; a picture that is accepted has a size
// within them, and its texture has that size.

#include "platform/gfx/recording.h"
#include "platform/gfx/resources.h"
#include "platform/gfx/texture_loader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>

namespace {

using namespace tk::gfx;

RecordingDevice& SharedDevice() {
    static RecordingDevice device([] {
        PresentParameters p;
        p.backBufferWidth = 64, p.backBufferHeight = 64, p.windowed = 1;
        return p;
    }());
    return device;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RecordingDevice& device = SharedDevice();
    std::shared_ptr<Texture> texture;
    ImageInfo info;
    const HResult r = CreateTextureFromFileInMemoryEx(device, std::span<const uint8_t>(data, size), 0, 0, 1, 0,
                                                      FormatA8R8G8B8, PoolManaged, ImageFilterPoint,
                                                      ImageFilterPoint, 0xFFFF00FFu, texture, &info);
    device.ClearCalls();
    if (r != Ok) {
        if (texture) std::abort();
        return 0;
    }
    const uint64_t width = info.width, height = info.height;
    if (width == 0 || height == 0 || width > MaxTextureSide || height > MaxTextureSide ||
        width * height > MaxPicturePixels)
        std::abort();
    if (!texture || texture->Width(0) != width || texture->Height(0) != height || texture->LevelCount() != 1)
        std::abort();
    return 0;
}
