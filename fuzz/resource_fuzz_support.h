#pragma once

// What the resource-file fuzz targets share: image operations that keep only
// sizes, and the bound on what the inputs' names may add to the process's
// one symbol table.

#include "engine/io/image_operations.h"
#include "engine/language/symbol_table.h"

#include <cstdint>
#include <memory>

namespace tk::fuzz {

// Images that are only sizes: the steps that measure or rebuild pictures run without pixels.
class SizeImage : public Image {
public:
    SizeImage(int32_t width, int32_t height) : width(width), height(height) {}
    int32_t width, height;
};

class SizeImageOperations : public ImageOperations {
public:
    ImagePtr GraphicToBitmap(const Graphic& graphic) override {
        const Bytes& p = graphic.tgPicture;
        if (graphic.tgKind != calvix::GraphicPicture || p.size() < 4) return nullptr;
        return std::make_unique<SizeImage>(p[0] | (p[1] << 8), p[2] | (p[3] << 8));
    }
    void GetBitmapSize(const Image& image, int32_t& width, int32_t& height) override {
        width = static_cast<const SizeImage&>(image).width;
        height = static_cast<const SizeImage&>(image).height;
    }
    ImagePtr NewBitmap(int32_t width, int32_t height, int32_t, int32_t) override {
        return std::make_unique<SizeImage>(width, height);
    }
    void PasteBitmapRect(Image&, const Image&, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) override {}
    Graphic EncodeGraphicPicture(const Image& image) override {
        const auto& size = static_cast<const SizeImage&>(image);
        Graphic graphic;
        graphic.tgKind = calvix::GraphicPicture;
        graphic.tgPicture = {uint8_t(size.width), uint8_t(size.width >> 8), uint8_t(size.height),
                             uint8_t(size.height >> 8)};
        return graphic;
    }
    ImagePtr FitBitmap(const Image&, int32_t width, int32_t height) override {
        return std::make_unique<SizeImage>(width, height);
    }
};

// Names read from the inputs grow the process's one symbol table; once the
// names added since symbolsBefore, with those of earlier inputs, hold about
// 32 MB, each counted with what the table spends on an entry, it starts
// again. Names are short and many, so the entries weigh most.
inline void BoundSymbolTable(int32_t symbolsBefore) {
    constexpr int64_t SymbolBytesKept = 32 * 1024 * 1024;
    constexpr int64_t SymbolEntryBytes = 256;
    static int64_t symbolBytes = 0;
    for (int32_t symbol = symbolsBefore; symbol < Symbols.Count(); ++symbol)
        symbolBytes += 2 * SymbolName(symbol).size() + SymbolEntryBytes;
    if (symbolBytes > SymbolBytesKept) {
        Symbols = SymbolTable();
        InitializeSymbols();
        symbolBytes = 0;
    }
}

}  // namespace tk::fuzz
