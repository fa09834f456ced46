#pragma once

// Pictures decoded ahead of their textures: decoding is most of the cost of
// a texture and needs no device, so a stretch of pictures is decoded on
// several threads, all joined before Decode returns; the textures are then
// made one by one on the device's thread, in their own order.

#include "platform/gfx/texture_loader.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

namespace tk {

class PicturesAhead {
public:
    // The most decoded pixel bytes one stretch holds (one picture always fits).
    static constexpr uint64_t Budget = uint64_t(64) << 20;

    // Whether a stretch already holding these pixel bytes takes a picture of
    // this many more.
    static bool Fits(uint64_t held, uint64_t more) { return held == 0 || held + more <= Budget; }

    // Forgets what was decoded before and decodes these pictures, each taken
    // later by the same bytes; the bytes stay unchanged until then.
    void Decode(const std::vector<std::span<const uint8_t>>& pictures, uint32_t colorKey);

    // The picture decoded from exactly these bytes, once; nothing when they
    // were not decoded ahead.
    std::optional<gfx::DecodedPicture> Take(std::span<const uint8_t> bytes);

    void Clear() { ready_.clear(); }

private:
    struct Ready {
        size_t size = 0;
        gfx::DecodedPicture picture;
    };
    std::unordered_map<const uint8_t*, Ready> ready_;
};

// The decoded pixel bytes a picture's header declares; 0 when it tells none.
uint64_t DecodedBytes(std::span<const uint8_t> bytes);

}  // namespace tk
