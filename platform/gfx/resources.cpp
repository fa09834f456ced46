/*
 * Implements the lock and unlock rules of surfaces, textures and buffers whose contents live in
 * vectors, with the size arithmetic they share. A lock checks its range and a flag, sets the flag
 * and hands out a pointer into the vector; the unlock clears the flag and, for textures and
 * buffers, calls the Uploaded hook so that a derived class can pass the new contents on. A second
 * lock before the unlock is refused.
 */
#include "platform/gfx/resources.h"

#include <algorithm>
#include <cstring>

namespace tk::gfx {

// The result 0 means an unknown format; Init relies on it to refuse a texture, and Colour32 to
// refuse a lock.
int32_t BytesPerPixel(uint32_t format) {
    switch (format) {
        case FormatA8R8G8B8:
        case FormatX8R8G8B8: return 4;
        case FormatR8G8B8: return 3;
        case FormatR5G6B5:
        case FormatX1R5G5B5:
        case FormatA1R5G5B5:
        case FormatA4R4G4B4:
        case FormatX4R4G4B4: return 2;
        case FormatA8: return 1;
        default: return 0;
    }
}

bool IsRenderTargetFormat(uint32_t format) { return format == FormatA8R8G8B8 || format == FormatX8R8G8B8; }

bool IsDepthFormat(uint32_t format) {
    switch (format) {
        case FormatD16:
        case FormatD15S1:
        case FormatD24X8:
        case FormatD24X4S4:
        case FormatD24S8:
        case FormatD32: return true;
        default: return false;
    }
}

HResult MemorySurface::LockRect(LockedRect& locked) {
    if (!lockable_ || !Colour32() || locked_) return ErrInvalidCall;
    pixels_.resize(static_cast<size_t>(width_) * height_ * 4);
    // The flag is set only after Fetch succeeds, so a failed read leaves the surface unlocked and
    // a later attempt is possible.
    if (!Fetch(pixels_)) return ErrInvalidCall;
    locked_ = true;
    locked.pitch = static_cast<int32_t>(width_ * 4);
    locked.bits = pixels_.data();
    return Ok;
}

HResult MemorySurface::UnlockRect() {
    if (!locked_) return ErrInvalidCall;
    locked_ = false;
    return Ok;
}

void MemorySurface::Fill(uint32_t x, uint32_t y, uint32_t width, uint32_t height, uint32_t argb) {
    // What cannot be locked is never read: a frame's clears cost nothing.
    if (!lockable_ || !Colour32()) return;
    pixels_.resize(static_cast<size_t>(width_) * height_ * 4);
    // X8 has no alpha of its own, so the top byte is forced to opaque: 0x00102030 is stored as
    // 0xFF102030.
    if (format_ == FormatX8R8G8B8) argb |= 0xFF000000u;
    for (uint32_t row = y; row < std::min(y + height, height_); ++row)
        for (uint32_t column = x; column < std::min(x + width, width_); ++column)
            std::memcpy(&pixels_[(static_cast<size_t>(row) * width_ + column) * 4], &argb, 4);
}

// Adds up the bytes of one vertex, or gives 0 without a position. Each texture coordinate set
// counts as two floats: xyz, normal, diffuse and two sets make 12 + 12 + 4 + 16 = 44.
uint32_t FvfStride(uint32_t fvf) {
    uint32_t stride = 0;
    if (fvf & FvfXyzRhw) stride += 16;
    else if (fvf & FvfXyz) stride += 12;
    else return 0;
    if (fvf & FvfNormal) stride += 12;
    if (fvf & FvfPointSize) stride += 4;
    if (fvf & FvfDiffuse) stride += 4;
    if (fvf & FvfSpecular) stride += 4;
    stride += 8 * ((fvf & FvfTexCountMask) >> FvfTexCountShift);
    return stride;
}

// Lists use fresh vertices for each primitive, while strips and fans share them: 4 triangles take
// 12 vertices as a list and 6 as a strip.
uint32_t VertexCountOf(uint32_t type, uint32_t primitiveCount) {
    switch (type) {
        case PointList: return primitiveCount;
        case LineList: return primitiveCount * 2;
        case LineStrip: return primitiveCount + 1;
        case TriangleList: return primitiveCount * 3;
        case TriangleStrip:
        case TriangleFan: return primitiveCount + 2;
        default: return 0;
    }
}

bool MemoryTexture::Init(uint32_t width, uint32_t height, uint32_t levels, uint32_t format) {
    const int32_t bytes = BytesPerPixel(format);
    if (bytes == 0 || width == 0 || height == 0 || width > MaxTextureSide || height > MaxTextureSide) return false;
    uint32_t full = 1;
    // Counts the full mip chain by halving each side, never below 1, until both are 1. An 8x2
    // texture has 8x2, 4x1, 2x1 and 1x1, so 4 levels; a request for 0 or 9 levels becomes 4.
    for (uint32_t w = width, h = height; w > 1 || h > 1; w = std::max(1u, w / 2), h = std::max(1u, h / 2)) ++full;
    if (levels == 0 || levels > full) levels = full;
    format_ = format;
    levels_.resize(levels);
    uint32_t w = width, h = height;
    for (Level& level : levels_) {
        level.width = w;
        level.height = h;
        level.pixels.assign(static_cast<size_t>(w) * h * static_cast<size_t>(bytes), 0);
        w = std::max(1u, w / 2);
        h = std::max(1u, h / 2);
    }
    return true;
}

// Rows are packed without padding: 5 pixels of 3 bytes give 15. The level must exist, which
// LockRect checks first.
uint32_t MemoryTexture::Pitch(uint32_t level) const {
    return levels_[level].width * static_cast<uint32_t>(BytesPerPixel(format_));
}

HResult MemoryTexture::LockRect(uint32_t level, LockedRect& locked) {
    if (level >= levels_.size() || levels_[level].locked) return ErrInvalidCall;
    // Each level has its own flag, so different levels can be locked at the same time.
    levels_[level].locked = true;
    locked.pitch = static_cast<int32_t>(Pitch(level));
    locked.bits = levels_[level].pixels.data();
    return Ok;
}

HResult MemoryTexture::UnlockRect(uint32_t level) {
    if (level >= levels_.size() || !levels_[level].locked) return ErrInvalidCall;
    levels_[level].locked = false;
    Uploaded(level);
    return Ok;
}

namespace {
HResult LockBytes(std::vector<uint8_t>& bytes, bool& locked, uint32_t offset, uint32_t size, uint8_t*& data) {
    // The offset is tested before it is subtracted, and nothing is added, so huge values cannot
    // wrap round. With 100 bytes and offset 90, a size of 10 passes and 20 is refused.
    if (locked || offset > bytes.size() || size > bytes.size() - offset) return ErrInvalidCall;
    locked = true;
    data = bytes.data() + offset;
    return Ok;
}
}  // namespace

HResult MemoryVertexBuffer::Lock(uint32_t offset, uint32_t size, uint8_t*& data) {
    return LockBytes(bytes_, locked_, offset, size, data);
}

HResult MemoryVertexBuffer::Unlock() {
    if (!locked_) return ErrInvalidCall;
    locked_ = false;
    Uploaded();
    return Ok;
}

HResult MemoryIndexBuffer::Lock(uint32_t offset, uint32_t size, uint8_t*& data) {
    return LockBytes(bytes_, locked_, offset, size, data);
}

HResult MemoryIndexBuffer::Unlock() {
    if (!locked_) return ErrInvalidCall;
    locked_ = false;
    Uploaded();
    return Ok;
}

}  // namespace tk::gfx
