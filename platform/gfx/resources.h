#pragma once

// Resources kept in memory: the pixels of every texture level and the bytes
// of every buffer stay on this side, so that a lock reads what was written,
// and a device reset or a lost context loses nothing. The OpenGL device
// uploads on unlock; the recording device keeps them only.

#include "platform/gfx/device.h"

#include <vector>

namespace tk::gfx {

class MemoryTexture : public Texture {
public:
    // Fails (false) for a format without a known pixel size or a size of 0.
    bool Init(uint32_t width, uint32_t height, uint32_t levels, uint32_t format);

    uint32_t LevelCount() const override { return static_cast<uint32_t>(levels_.size()); }
    uint32_t Width(uint32_t level) const override { return level < levels_.size() ? levels_[level].width : 0; }
    uint32_t Height(uint32_t level) const override { return level < levels_.size() ? levels_[level].height : 0; }
    uint32_t GetFormat() const override { return format_; }
    HResult LockRect(uint32_t level, LockedRect& locked) override;
    HResult UnlockRect(uint32_t level) override;

    const std::vector<uint8_t>& Pixels(uint32_t level) const { return levels_[level].pixels; }
    uint32_t Pitch(uint32_t level) const;

protected:
    virtual void Uploaded(uint32_t /*level*/) {}

private:
    struct Level {
        uint32_t width = 0, height = 0;
        std::vector<uint8_t> pixels;
        bool locked = false;
    };
    std::vector<Level> levels_;
    uint32_t format_ = 0;
};

// The formats a device renders colour into, and those of depth buffers.
bool IsRenderTargetFormat(uint32_t format);
bool IsDepthFormat(uint32_t format);

// A surface whose pixels are kept in memory, as the recording device keeps
// its back buffer and render targets; the OpenGL device's surfaces fetch
// them from the driver at each lock. A colour surface starts as zeros. Only
// a lockable colour surface of 4-byte pixels locks, once at a time.
class MemorySurface : public Surface {
public:
    MemorySurface(uint32_t width, uint32_t height, uint32_t format, bool lockable)
        : width_(width), height_(height), format_(format), lockable_(lockable) {}

    uint32_t Width() const override { return width_; }
    uint32_t Height() const override { return height_; }
    uint32_t GetFormat() const override { return format_; }
    HResult LockRect(LockedRect& locked) override;
    HResult UnlockRect() override;

    bool IsDepth() const { return IsDepthFormat(format_); }
    // Writes one colour into the rectangle, as a clear does; nothing on a
    // depth surface or one that cannot be locked.
    void Fill(uint32_t x, uint32_t y, uint32_t width, uint32_t height, uint32_t argb);

protected:
    // Brings the pixels (width x height x 4 bytes, rows top first) up to
    // date before a lock; false when they cannot be read.
    virtual bool Fetch(std::vector<uint8_t>& /*pixels*/) { return true; }

private:
    bool Colour32() const { return BytesPerPixel(format_) == 4 && !IsDepth(); }

    uint32_t width_, height_, format_;
    bool lockable_;
    bool locked_ = false;
    std::vector<uint8_t> pixels_;
};

class MemoryVertexBuffer : public VertexBuffer {
public:
    MemoryVertexBuffer(uint32_t length, uint32_t fvf) : bytes_(length), fvf_(fvf) {}
    uint32_t Length() const override { return static_cast<uint32_t>(bytes_.size()); }
    uint32_t VertexFormat() const override { return fvf_; }
    HResult Lock(uint32_t offset, uint32_t size, uint8_t*& data) override;
    HResult Unlock() override;
    const std::vector<uint8_t>& Bytes() const { return bytes_; }

protected:
    virtual void Uploaded() {}

private:
    std::vector<uint8_t> bytes_;
    uint32_t fvf_;
    bool locked_ = false;
};

class MemoryIndexBuffer : public IndexBuffer {
public:
    MemoryIndexBuffer(uint32_t length, uint32_t format) : bytes_(length), format_(format) {}
    uint32_t Length() const override { return static_cast<uint32_t>(bytes_.size()); }
    uint32_t IndexFormat() const override { return format_; }
    HResult Lock(uint32_t offset, uint32_t size, uint8_t*& data) override;
    HResult Unlock() override;
    const std::vector<uint8_t>& Bytes() const { return bytes_; }

protected:
    virtual void Uploaded() {}

private:
    std::vector<uint8_t> bytes_;
    uint32_t format_;
    bool locked_ = false;
};

// The vertex count of a primitive count; 0 for an unknown type.
uint32_t VertexCountOf(uint32_t type, uint32_t primitiveCount);

// The largest texture side and buffer the devices make, so that no size
// from a file can ask for unbounded memory.
constexpr uint32_t MaxTextureSide = 8192;
constexpr uint32_t MaxBufferLength = 256u << 20;

}  // namespace tk::gfx
