#include "examples/demo/art_skin.h"

#include <algorithm>
#include <array>

namespace tk::demo {

namespace {

constexpr int Piece = 32;

// A rounded rectangle of opaque white, its corners of radius r smoothed.
Canvas RoundedShape(int w, int h, int r) {
    Canvas shape(w, h);
    const uint32_t white = Rgb(255, 255, 255);
    shape.FillRect(r, 0, w - 2 * r, h, white);
    shape.FillRect(0, r, w, h - 2 * r, white);
    shape.FillEllipse(0, 0, 2 * r, 2 * r, white);
    shape.FillEllipse(w - 2 * r, 0, 2 * r, 2 * r, white);
    shape.FillEllipse(0, h - 2 * r, 2 * r, 2 * r, white);
    shape.FillEllipse(w - 2 * r, h - 2 * r, 2 * r, 2 * r, white);
    return shape;
}

// The colour's alpha times the shape's at each point, the shape at (x, y).
void PaintThrough(Canvas& canvas, const Canvas& shape, int x, int y, uint32_t (*colour)(int, int, int, int)) {
    for (int j = 0; j < shape.Height(); ++j) {
        for (int i = 0; i < shape.Width(); ++i) {
            const uint32_t a = AlphaOf(shape.At(i, j));
            if (a == 0) continue;
            const uint32_t c = colour(i, j, shape.Width(), shape.Height());
            canvas.Blend(x + i, y + j, WithAlpha(c, AlphaOf(c) * a / 255));
        }
    }
}

// The outer shape less the inner one, placed inset within it.
Canvas Ring(int w, int h, int r, int width) {
    Canvas ring = RoundedShape(w, h, r);
    const Canvas inner = RoundedShape(w - 2 * width, h - 2 * width, std::max(r - width, 1));
    for (int j = 0; j < inner.Height(); ++j)
        for (int i = 0; i < inner.Width(); ++i) {
            const uint32_t outer = ring.At(i + width, j + width);
            const uint32_t a = AlphaOf(outer) * (255 - AlphaOf(inner.At(i, j))) / 255;
            ring.Set(i + width, j + width, WithAlpha(outer, a));
        }
    return ring;
}

// The background: near-white so that the box's colour tints it, a little
// darker toward its edges. The middle is one colour, as it is repeated.
uint32_t Background(int i, int j, int w, int h) {
    const int edge = std::min({i, j, w - 1 - i, h - 1 - j});
    return edge < 6 ? Argb(224, 200 + edge * 8, 200 + edge * 8, 210 + edge * 6) : Argb(224, 248, 248, 252);
}

uint32_t BorderColour(int, int j, int, int h) { return j < h / 2 ? Rgb(255, 255, 255) : Rgb(214, 220, 232); }

uint32_t EntryColour(int, int j, int, int h) { return j >= h - 3 ? Argb(200, 230, 236, 248) : Argb(170, 16, 20, 40); }

}  // namespace

Canvas DrawWindowSkin() {
    Canvas skin(256, 256);
    PaintThrough(skin, RoundedShape(3 * Piece, 3 * Piece, 12), 0, 0, Background);
    PaintThrough(skin, Ring(3 * Piece, 3 * Piece, 12, 4), 3 * Piece, 0, BorderColour);
    // The entry field: one rounded box cut into its three cells.
    PaintThrough(skin, RoundedShape(3 * Piece, Piece - 6, 6), 3 * Piece, 3 * Piece + 3, EntryColour);
    return skin;
}

Canvas DrawWindowIcons() {
    Canvas icons(256, 256);
    // The jump picture: a puff of dust about the feet.
    for (const auto& [x, y, w, h, a] : {std::array<int, 5>{18, 96, 40, 22, 110}, {44, 100, 44, 24, 140},
                                        {74, 96, 38, 22, 110}, {34, 88, 26, 16, 80}, {70, 88, 24, 14, 80}})
        icons.FillEllipse(x, y, w, h, Argb(uint32_t(a), 232, 226, 214));
    // Money: a stack of gold coins.
    for (int n = 0; n < 3; ++n) {
        const int y = 36 - n * 9;
        icons.FillEllipse(128 + 12, y + 3, 40, 16, Rgb(150, 110, 20));
        icons.FillEllipse(128 + 12, y, 40, 16, Rgb(240, 196, 60));
        icons.FillEllipse(128 + 20, y + 4, 24, 8, Rgb(250, 224, 120));
    }
    // Experience: a star.
    icons.FillPolygon({{224, 6}, {231, 24}, {250, 24}, {235, 36}, {241, 56}, {224, 44}, {207, 56}, {213, 36},
                       {198, 24}, {217, 24}},
                      Rgb(120, 200, 255));
    icons.FillPolygon({{224, 14}, {228, 26}, {224, 38}, {220, 26}}, Rgb(220, 244, 255));
    // Points: a medal on its ribbon.
    icons.FillPolygon({{146, 68}, {156, 68}, {164, 90}, {154, 94}}, Rgb(200, 40, 60));
    icons.FillPolygon({{174, 68}, {184, 68}, {176, 94}, {166, 90}}, Rgb(40, 80, 200));
    icons.FillEllipse(144, 84, 32, 32, Rgb(170, 120, 30));
    icons.FillEllipse(148, 88, 24, 24, Rgb(248, 208, 80));
    icons.Outline(Argb(160, 30, 24, 20), false);
    return icons;
}

Canvas DrawLogo() {
    constexpr int W = 512, H = 256;
    Canvas logo(W, H);
    for (int y = 0; y < H; ++y) logo.FillRect(0, y, W, 1, Mixed(Rgb(70, 120, 200), Rgb(250, 200, 150), y, H));
    logo.FillEllipse(360, 30, 72, 72, Argb(70, 255, 240, 200));
    logo.FillEllipse(372, 42, 48, 48, Rgb(255, 236, 170));
    logo.FillEllipse(-80, 150, 420, 200, Rgb(84, 150, 80));
    logo.FillEllipse(220, 140, 400, 220, Rgb(70, 132, 64));
    logo.FillRect(0, 210, W, H - 210, Rgb(82, 148, 58));
    // A path to the house.
    logo.FillPolygon({{232, 256}, {300, 256}, {262, 200}, {250, 200}}, Rgb(180, 146, 98));
    // The house: timber walls, a roof, the door.
    logo.FillRect(206, 132, 100, 72, Rgb(150, 102, 58));
    for (int x = 206; x < 306; x += 8) logo.FillRect(x + 7, 132, 1, 72, Rgb(92, 60, 34));
    logo.FillPolygon({{194, 136}, {256, 86}, {318, 136}}, Rgb(160, 52, 44));
    logo.FillRect(242, 162, 22, 42, Rgb(92, 62, 38));
    logo.FillRect(245, 165, 16, 39, Rgb(158, 108, 62));
    logo.FillEllipse(256, 182, 3, 3, Rgb(200, 170, 70));
    logo.FillRect(216, 148, 16, 14, Rgb(250, 230, 150));
    logo.FillRect(280, 148, 16, 14, Rgb(250, 230, 150));
    // Trees either side.
    for (const auto& [x, y, s] : {std::array<int, 3>{90, 120, 60}, {130, 150, 44}, {380, 130, 56}, {430, 156, 40}}) {
        logo.FillRect(x + s / 2 - 4, y + s - 8, 8, 30, Rgb(96, 64, 36));
        logo.FillEllipse(x, y, s, s, Rgb(44, 104, 48));
        logo.FillEllipse(x + s / 6, y + s / 8, s / 2, s / 2, Rgb(72, 140, 66));
    }
    // The water at the foot of the hill, and a frame about it all.
    logo.FillEllipse(330, 220, 160, 40, Rgb(50, 104, 178));
    logo.FillEllipse(350, 226, 60, 10, Rgb(128, 184, 232));
    const Canvas frame = Ring(W, H, 24, 6);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (const uint32_t a = AlphaOf(frame.At(x, y)); a > 0) logo.Blend(x, y, WithAlpha(Rgb(48, 40, 60), a));
    // Round the corners off outside the frame.
    const Canvas shape = RoundedShape(W, H, 24);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            logo.Set(x, y, WithAlpha(logo.At(x, y), AlphaOf(logo.At(x, y)) * AlphaOf(shape.At(x, y)) / 255));
    return logo;
}

}  // namespace tk::demo
