#pragma once

// Checks of picture files made on their bytes before FreeImage reads them.
// Its readers of these formats trust fields a damaged file can set and
// allocate from them.

#include <cstdint>
#include <span>

namespace tk::gfx {

// The size of a GIF's first image, the only size its decoder allocates (the
// logical screen, which may claim anything, is not); false when the blocks
// before the image run past the bytes.
bool GifImageSize(std::span<const uint8_t> bytes, uint64_t& width, uint64_t& height);

// A DDS's top level: its header's width and height; false when the bytes
// are too short for them.
bool DdsImageSize(std::span<const uint8_t> bytes, uint64_t& width, uint64_t& height);

// Whether a TGA's bytes hold its header, its identification field, its
// colour map and the least pixel data its size needs.
bool TgaHoldsItsPixels(std::span<const uint8_t> bytes);

}  // namespace tk::gfx
