#pragma once

// A plain picture of packed ARGB pixels and the few shapes the demo's art is
// drawn with, all in whole-number arithmetic so that every machine draws the
// same pixels; and the encodings the game's files store them in.

#include "engine/base/types.h"

#include <calvix/records.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace tk::demo {

constexpr uint32_t Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
    return (a << 24) | (r << 16) | (g << 8) | b;
}
constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return Argb(255, r, g, b); }
inline constexpr uint32_t Clear = 0;

constexpr uint32_t AlphaOf(uint32_t c) { return c >> 24; }
// The colour with its alpha replaced.
constexpr uint32_t WithAlpha(uint32_t c, uint32_t a) { return (c & 0xFFFFFFu) | (a << 24); }
// Each colour channel times percent / 100, held to 255; alpha kept.
uint32_t Scaled(uint32_t c, int percent);
// From a (step 0) to b (step steps), channel by channel, alpha too.
uint32_t Mixed(uint32_t a, uint32_t b, int step, int steps);

// A small generator of our own with a fixed seed: the same numbers on every
// run, and none taken from the engine's shared generator.
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
    uint32_t Next();
    // 0 to bound - 1.
    int Below(int bound) { return bound > 0 ? int(Next() % uint32_t(bound)) : 0; }
    // from to to, both included.
    int Between(int from, int to) { return from + Below(to - from + 1); }

private:
    uint32_t state_;
};

// A number from a point alone, for textures that must join seamlessly
// wherever they are cut: 0 to 255.
int PointNoise(int x, int y, uint32_t seed);

class Canvas {
public:
    Canvas(int width, int height, uint32_t fill = Clear);

    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::vector<uint32_t>& Pixels() const { return pixels_; }

    // Points outside the canvas are left out.
    uint32_t At(int x, int y) const;
    void Set(int x, int y, uint32_t c);
    // The colour laid over what is there by its alpha.
    void Blend(int x, int y, uint32_t c);

    void FillRect(int x, int y, int w, int h, uint32_t c);
    // The ellipse inside the box (x, y, w, h), its edge smoothed by the
    // share of 4 x 4 sample points inside each pixel.
    void FillEllipse(int x, int y, int w, int h, uint32_t c);
    // The polygon through the points (pixel corners), smoothed as the
    // ellipse is; its edges may cross.
    void FillPolygon(const std::vector<std::pair<int, int>>& points, uint32_t c);
    // A line one pixel wide from (x1, y1) to (x2, y2), both ends drawn.
    void Line(int x1, int y1, int x2, int y2, uint32_t c);
    // The other canvas laid over this one with its top-left corner at (x, y).
    void Draw(const Canvas& other, int x, int y);
    // The same, mirrored left to right.
    void DrawMirrored(const Canvas& other, int x, int y);
    // Every clear pixel beside a drawn one (diagonals counting when asked)
    // takes the colour: a border around what is drawn.
    void Outline(uint32_t c, bool diagonals);

private:
    int width_, height_;
    std::vector<uint32_t> pixels_;
};

// The canvas as a PNG file (8-bit RGBA, no interlacing, zlib level 9).
Bytes EncodePng(const Canvas& canvas);
// The canvas as a 32-bit bottom-up BMP file, the fourth byte of each pixel
// its alpha (as the engine's texture loader reads it).
Bytes EncodeBmp(const Canvas& canvas);
// The canvases as one Windows icon file: 32-bit images (BMP without the
// file header, its AND mask set where a pixel is fully clear), in order.
Bytes EncodeIcon(const std::vector<Canvas>& images);
// The canvas as a picture graphic (its PNG bytes).
calvix::Graphic PictureOf(const Canvas& canvas);

}  // namespace tk::demo
