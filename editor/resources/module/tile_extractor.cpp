/*
 * Turns a press on the scaled view of a source picture into pixels of a tile set. SourceSquareAt
 * finds the square in view pixels, SourceBlockRect maps it back to source pixels, CutSourceBlock
 * copies that block and brings it to the square's size, and CopySourceBlock pastes it at the
 * palette selection. The same tile scale has to be used for the view and for the cut, or the block
 * taken is not the one shown.
 */
#include "editor/resources/module/tile_extractor.h"

#include "engine/base/error.h"
#include "engine/base/long_arithmetic.h"

#include <FreeImage.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace tk {
namespace {

int32_t ViewExtent(int32_t sourceExtent, int32_t tileScale) {
    // 100 source pixels at scale 24 give 133.33, so 133 view pixels. A negative extent counts as
    // 0.
    const double extent = double(TileSide) * std::max(0, sourceExtent) / std::clamp(tileScale, 1, MaximumTileScale);
    return ClampedRoundedLong(extent);
}

// Each pixel of the result takes the source pixel under its centre, so the
// block keeps its colours (the colour key included) as the view shows them.
Bitmap ResampleNearest(FIBITMAP* block, int32_t width, int32_t height) {
    const int32_t bitsPerPixel = int32_t(FreeImage_GetBPP(block));
    const int64_t sourceWidth = FreeImage_GetWidth(block), sourceHeight = FreeImage_GetHeight(block);
    Bitmap resampled(
        FreeImage_Allocate(width, height, bitsPerPixel, FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK));
    if (!resampled) Fail(QStringLiteral("Not enough memory for an image of %1 x %2 pixels.").arg(width).arg(height));
    // Pixels are copied as whole bytes, which is why the block must come in with 24 or 32 bits.
    const int32_t bytes = bitsPerPixel / 8;
    for (int32_t y = 0; y < height; ++y) {
        const int64_t sourceY = (2 * int64_t(y) + 1) * sourceHeight / (2 * int64_t(height));
        // FreeImage keeps the bottom line first.
        const BYTE* from = FreeImage_GetScanLine(block, int(sourceHeight - 1 - sourceY));
        BYTE* to = FreeImage_GetScanLine(resampled.get(), height - 1 - y);
        for (int32_t x = 0; x < width; ++x) {
            const int64_t sourceX = (2 * int64_t(x) + 1) * sourceWidth / (2 * int64_t(width));
            std::memcpy(to + int64_t(x) * bytes, from + sourceX * bytes, size_t(bytes));
        }
    }
    return resampled;
}

}  // namespace

QSize SourceViewSize(int32_t sourceWidth, int32_t sourceHeight, int32_t tileScale) {
    return QSize(ViewExtent(sourceWidth, tileScale), ViewExtent(sourceHeight, tileScale));
}

int32_t ScrollOverflow(int32_t extent, int32_t visible) {
    const int64_t overflow = int64_t(extent) - int64_t(visible);
    return overflow > 0 ? int32_t(std::min<int64_t>(overflow, std::numeric_limits<int32_t>::max())) : 0;
}

std::optional<QRect> SourceSquareAt(double x, double y, QSize view, QSize selection) {
    // A view 128 wide and a selection 64 wide give 96: a press at 95 starts at 64 and ends exactly
    // at 128.
    const double right = double(view.width()) - double(selection.width()) + TileSide;
    // Written as a negated test so that a NaN position is refused too. The selection's height is
    // not tested here; CutSourceBlock refuses a block that reaches past the source.
    if (!(x >= 0 && x < right && y >= 0 && y < double(view.height()))) return std::nullopt;
    const int32_t left = ClampedRoundedLong(x) / TileSide * TileSide;
    const int32_t top = ClampedRoundedLong(y) / TileSide * TileSide;
    return QRect(left, top, selection.width(), selection.height());
}

QRect SourceBlockRect(const QRect& square, int32_t tileScale) {
    const int64_t scale = std::clamp(tileScale, 1, MaximumTileScale);
    // Squares are cell-aligned, so the source pixels are whole.
    auto source = [scale](int32_t view) { return int32_t(int64_t(view) * scale / TileSide); };
    return QRect(source(square.left()), source(square.top()), source(square.width()), source(square.height()));
}

Bitmap CutSourceBlock(FIBITMAP* source, const QRect& square, int32_t tileScale) {
    if (source == nullptr || square.width() <= 0 || square.height() <= 0) return {};
    const QRect block = SourceBlockRect(square, tileScale);
    const int64_t right = int64_t(block.left()) + block.width(), bottom = int64_t(block.top()) + block.height();
    if (block.left() < 0 || block.top() < 0 || block.width() <= 0 || block.height() <= 0 ||
        right > int64_t(FreeImage_GetWidth(source)) || bottom > int64_t(FreeImage_GetHeight(source)))
        return {};
    // The right and bottom edges are exclusive, so they may equal the source's width and height.
    Bitmap cut(FreeImage_Copy(source, block.left(), block.top(), int(right), int(bottom)));
    if (!cut) return {};
    // 32-bit blocks keep their fourth channel; other depths and image types are brought to 24
    // bits.
    const bool thirtyTwoBits = FreeImage_GetBPP(cut.get()) == 32 && FreeImage_GetImageType(cut.get()) == FIT_BITMAP;
    if (!thirtyTwoBits && (FreeImage_GetBPP(cut.get()) != 24 || FreeImage_GetImageType(cut.get()) != FIT_BITMAP)) {
        cut = ConvertToSheetDepth(cut.get(), 24);
        if (!cut) Fail(QStringLiteral("Could not convert a part of the source image."));
    }
    // At scale 32 the sizes already agree and the pixels are used as they are.
    if (cut.Width() == square.width() && cut.Height() == square.height()) return cut;
    return ResampleNearest(cut.get(), square.width(), square.height());
}

bool CopySourceBlock(TileSet& set, FIBITMAP* source, const QRect& square, int32_t tileScale,
                     const TileSelection& selection) {
    const Bitmap block = CutSourceBlock(source, square, tileScale);
    if (!block) return false;
    const QRect target = selection.Square();
    PasteIntoTileSet(set, block.get(), target.left(), target.top(), target.width(), target.height());
    return true;
}

}  // namespace tk
