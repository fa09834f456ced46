#pragma once

// Pictures for the conversions, made and looked at through FreeImage
// itself: an opaque PNG of one colour with one column of another, and the
// pixels of a converted picture.

#include <calvix/records.h>

#include <FreeImage.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tk::testing {

inline constexpr uint32_t Red = 0xFFFF0000u;
inline constexpr uint32_t Blue = 0xFF0000FFu;

// width x height of colour, column markX (when inside) of mark; 24 bits.
inline calvix::Graphic PictureGraphic(int width, int height, uint32_t colour = Red, int markX = -1,
                                      uint32_t mark = Blue) {
    FIBITMAP* bitmap = FreeImage_Allocate(width, height, 24);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint32_t c = x == markX ? mark : colour;
            RGBQUAD q{BYTE(c), BYTE(c >> 8), BYTE(c >> 16), 0xFF};
            FreeImage_SetPixelColor(bitmap, unsigned(x), unsigned(y), &q);
        }
    FIMEMORY* memory = FreeImage_OpenMemory();
    FreeImage_SaveToMemory(FIF_PNG, bitmap, memory, 0);
    BYTE* data = nullptr;
    DWORD size = 0;
    FreeImage_AcquireMemory(memory, &data, &size);
    calvix::Graphic graphic;
    graphic.tgKind = calvix::GraphicPicture;
    graphic.tgPicture.assign(data, data + size);
    FreeImage_CloseMemory(memory);
    FreeImage_Unload(bitmap);
    return graphic;
}

// A picture decoded for looking at its pixels; null for anything else.
class DecodedPicture {
public:
    explicit DecodedPicture(const calvix::Graphic& graphic) {
        if (graphic.tgPicture.empty()) return;
        FIMEMORY* memory =
            FreeImage_OpenMemory(const_cast<BYTE*>(graphic.tgPicture.data()), DWORD(graphic.tgPicture.size()));
        bitmap_ = FreeImage_LoadFromMemory(FreeImage_GetFileTypeFromMemory(memory, 0), memory, 0);
        FreeImage_CloseMemory(memory);
    }
    ~DecodedPicture() {
        if (bitmap_ != nullptr) FreeImage_Unload(bitmap_);
    }
    DecodedPicture(const DecodedPicture&) = delete;
    DecodedPicture& operator=(const DecodedPicture&) = delete;

    bool Valid() const { return bitmap_ != nullptr; }
    int Width() const { return bitmap_ ? int(FreeImage_GetWidth(bitmap_)) : 0; }
    int Height() const { return bitmap_ ? int(FreeImage_GetHeight(bitmap_)) : 0; }
    // ARGB of (x, y), y from the top.
    uint32_t Pixel(int x, int y) const {
        RGBQUAD q{};
        FreeImage_GetPixelColor(bitmap_, unsigned(x), unsigned(Height() - 1 - y), &q);
        const uint32_t alpha = FreeImage_GetBPP(bitmap_) == 32 ? q.rgbReserved : 0xFF;
        return alpha << 24 | uint32_t(q.rgbRed) << 16 | uint32_t(q.rgbGreen) << 8 | q.rgbBlue;
    }
    // One row of the picture: '.' clear, 'r' the fill, 'b' the mark, '?' any other.
    std::string Row(int y) const {
        std::string row;
        for (int x = 0; x < Width(); ++x) {
            const uint32_t p = Pixel(x, y);
            row += (p >> 24) == 0 ? '.' : p == Red ? 'r' : p == Blue ? 'b' : '?';
        }
        return row;
    }

private:
    FIBITMAP* bitmap_ = nullptr;
};

}  // namespace tk::testing
