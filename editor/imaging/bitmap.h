#pragma once

// A FreeImage bitmap with one owner: released when its holder goes. The
// editor's picture procedures take a Bitmap by value where they consume
// the picture and a FIBITMAP* where the caller keeps it.

#include <FreeImage.h>

#include <cstdint>
#include <utility>

namespace tk {

class Bitmap {
public:
    Bitmap() = default;
    explicit Bitmap(FIBITMAP* bitmap) : bitmap_(bitmap) {}
    ~Bitmap() { reset(); }
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;
    Bitmap(Bitmap&& other) noexcept : bitmap_(other.release()) {}
    Bitmap& operator=(Bitmap&& other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }

    FIBITMAP* get() const { return bitmap_; }
    explicit operator bool() const { return bitmap_ != nullptr; }
    FIBITMAP* release() { return std::exchange(bitmap_, nullptr); }
    void reset(FIBITMAP* bitmap = nullptr) {
        if (bitmap_ != nullptr && bitmap_ != bitmap) FreeImage_Unload(bitmap_);
        bitmap_ = bitmap;
    }

    int32_t Width() const { return bitmap_ ? int32_t(FreeImage_GetWidth(bitmap_)) : 0; }
    int32_t Height() const { return bitmap_ ? int32_t(FreeImage_GetHeight(bitmap_)) : 0; }
    int32_t BitsPerPixel() const { return bitmap_ ? int32_t(FreeImage_GetBPP(bitmap_)) : 0; }

private:
    FIBITMAP* bitmap_ = nullptr;
};

}  // namespace tk
