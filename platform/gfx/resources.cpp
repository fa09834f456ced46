#include "platform/gfx/resources.h"

#include <algorithm>

namespace tk::gfx {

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

uint32_t MemoryTexture::Pitch(uint32_t level) const {
    return levels_[level].width * static_cast<uint32_t>(BytesPerPixel(format_));
}

HResult MemoryTexture::LockRect(uint32_t level, LockedRect& locked) {
    if (level >= levels_.size() || levels_[level].locked) return ErrInvalidCall;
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
