/*
 * Draws shapes into a row-by-row buffer of ARGB pixels and packs the result as PNG, BMP or icon
 * bytes. The shapes reach the buffer through Set, which replaces a pixel, or Blend, which mixes by
 * alpha; both clip, so a shape may hang over the edge. The encoders read the buffer directly and
 * append to a byte list through the small writers at the top, high byte first for PNG and low byte
 * first for BMP and icons.
 */
#include "examples/demo/art_canvas.h"

#include "engine/base/error.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>

namespace tk::demo {

namespace {

// Shift 24 gives alpha, 16 red, 8 green and 0 blue.
uint32_t Channel(uint32_t c, int shift) { return (c >> shift) & 255u; }

void PutBig32(Bytes& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(v >> shift));
}

// Writes the low byte first and drops what does not fit: 54 in four bytes becomes 54, 0, 0, 0.
void PutLittle(Bytes& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

// The type is a four-letter literal with its closing null, hence the array of 5 of which 4 are
// copied.
void PutChunk(Bytes& out, const char (&type)[5], const Bytes& data) {
    PutBig32(out, uint32_t(data.size()));
    // Taken after the length is written, because a PNG chunk's checksum covers the type and the
    // data but not the length.
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc = crc32(0L, out.data() + start, uInt(out.size() - start));
    PutBig32(out, uint32_t(crc));
}

}  // namespace

uint32_t Scaled(uint32_t c, int percent) {
    const auto channel = [&](int shift) {
        // A channel of 200 at 150 percent gives 300 and is held to 255; a negative percentage
        // gives 0.
        return uint32_t(std::clamp(int(Channel(c, shift)) * percent / 100, 0, 255)) << shift;
    };
    return (c & 0xFF000000u) | channel(16) | channel(8) | channel(0);
}

uint32_t Mixed(uint32_t a, uint32_t b, int step, int steps) {
    // Keeps the division below from dividing by zero.
    if (steps <= 0) return b;
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const int from = int(Channel(a, shift)), to = int(Channel(b, shift));
        // Signed numbers let a channel fall as well as rise: from 200 to 100, step 1 of 3 gives
        // 200 - 33 = 167. The step must lie within 0 to steps, since a result outside 0 to 255
        // would spill into the neighbouring channels.
        out |= uint32_t(from + (to - from) * step / steps) << shift;
    }
    return out;
}

// A state of 0 would give 0 for ever. The constructor replaces a seed of 0, and these steps never
// turn another state into 0.
uint32_t Noise::Next() {
    // xorshift32
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
}

// Keeps no state, so a point gives the same number in whatever order the points are asked for.
// Negative coordinates wrap round in the unsigned casts and work like the others.
int PointNoise(int x, int y, uint32_t seed) {
    uint32_t h = uint32_t(x) * 0x8DA6B343u ^ uint32_t(y) * 0xD8163841u ^ seed * 0xCB1AB31Fu;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return int(h & 255u);
}

// The pixel count uses the two members set before it, so width_ and height_ must stay declared
// ahead of pixels_. A negative side counts as 0 and gives an empty canvas.
Canvas::Canvas(int width, int height, uint32_t fill)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), pixels_(size_t(width_) * size_t(height_), fill) {}

uint32_t Canvas::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Clear;
    return pixels_[size_t(y) * size_t(width_) + size_t(x)];
}

void Canvas::Set(int x, int y, uint32_t c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[size_t(y) * size_t(width_) + size_t(x)] = c;
}

void Canvas::Blend(int x, int y, uint32_t c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint32_t& d = pixels_[size_t(y) * size_t(width_) + size_t(x)];
    const uint32_t sa = AlphaOf(c), da = AlphaOf(d);
    // A clear target has no colour to mix in, so it takes the new one whole. Leaving here also
    // keeps outA255 from being 0 in the division below.
    if (sa == 255 || da == 0) {
        d = c;
        return;
    }
    if (sa == 0) return;
    // Source over destination, neither premultiplied.
    const uint32_t outA255 = sa * 255 + da * (255 - sa);
    // outA255 is the resulting alpha times 255. Half-opaque white (alpha 128) over opaque black
    // gives 65025, so alpha 255, and each channel becomes 255 * 128 * 255 / 65025 = 128.
    uint32_t out = (outA255 / 255) << 24;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t v = (Channel(c, shift) * sa * 255 + Channel(d, shift) * da * (255 - sa)) / outA255;
        out |= std::min(v, 255u) << shift;
    }
    d = out;
}

// Uses Set, so a translucent colour replaces what was there instead of tinting it.
void Canvas::FillRect(int x, int y, int w, int h, uint32_t c) {
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) Set(i, j, c);
}

void Canvas::FillEllipse(int x, int y, int w, int h, uint32_t c) {
    if (w <= 0 || h <= 0) return;
    // In eighths of a pixel: centre (cx, cy), radii rx, ry; a sample point
    // (px, py) is inside when (dx ry)^2 + (dy rx)^2 <= (rx ry)^2.
    const int64_t rx = int64_t(w) * 4, ry = int64_t(h) * 4;
    const int64_t cx = int64_t(x) * 8 + rx, cy = int64_t(y) * 8 + ry;
    // Needs 64 bits: a box of 100 x 100 already gives 400 to the fourth power, more than 32 bits
    // hold.
    const int64_t limit = rx * rx * ry * ry;
    for (int j = y; j < y + h; ++j) {
        for (int i = x; i < x + w; ++i) {
            int inside = 0;
            for (int sy = 0; sy < 4; ++sy) {
                for (int sx = 0; sx < 4; ++sx) {
                    // The samples sit 1, 3, 5 and 7 eighths into the pixel, evenly about its
                    // centre, so the edge comes out alike on opposite sides.
                    const int64_t dx = int64_t(i) * 8 + 1 + sx * 2 - cx, dy = int64_t(j) * 8 + 1 + sy * 2 - cy;
                    if (dx * dx * ry * ry + dy * dy * rx * rx <= limit) ++inside;
                }
            }
            // The covered share scales the alpha. In a 2 x 2 circle each pixel has 13 of 16
            // samples inside, so an opaque colour is blended with alpha 255 * 13 / 16 = 207.
            if (inside > 0) Blend(i, j, WithAlpha(c, AlphaOf(c) * uint32_t(inside) / 16));
        }
    }
}

void Canvas::FillPolygon(const std::vector<std::pair<int, int>>& points, uint32_t c) {
    if (points.size() < 3) return;
    int left = points[0].first, right = left, top = points[0].second, bottom = top;
    for (const auto& [px, py] : points) {
        left = std::min(left, px), right = std::max(right, px);
        top = std::min(top, py), bottom = std::max(bottom, py);
    }
    // Even-odd crossings of a ray to the east, in eighths of a pixel.
    const auto inside = [&](int64_t sx, int64_t sy) {
        bool in = false;
        // b trails a by one point and starts at the last, so the edge that closes the polygon is
        // counted too.
        for (size_t a = 0, b = points.size() - 1; a < points.size(); b = a++) {
            const int64_t ax = int64_t(points[a].first) * 8, ay = int64_t(points[a].second) * 8;
            const int64_t bx = int64_t(points[b].first) * 8, by = int64_t(points[b].second) * 8;
            // Skips edges that do not cross the sample's height, level ones among them, so by - ay
            // is not 0 below. Corners lie on multiples of 8 and samples on odd eighths, so a
            // sample is never level with a corner.
            if ((ay > sy) == (by > sy)) continue;
            // sx < ax + (sy - ay) (bx - ax) / (by - ay), without dividing.
            const int64_t lhs = (sx - ax) * (by - ay), rhs = (sy - ay) * (bx - ax);
            // Multiplying by by - ay turns the comparison round when the edge runs upwards, hence
            // the two cases. Each crossing flips the answer, so an area enclosed twice stays
            // empty.
            if (by > ay ? lhs < rhs : lhs > rhs) in = !in;
        }
        return in;
    };
    // The right and bottom bounds are left out because points are pixel corners: a polygon ending
    // at x = 5 has pixel 4 as its last column.
    for (int j = top; j < bottom; ++j) {
        for (int i = left; i < right; ++i) {
            int count = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx) count += inside(int64_t(i) * 8 + 1 + sx * 2, int64_t(j) * 8 + 1 + sy * 2);
            if (count > 0) Blend(i, j, WithAlpha(c, AlphaOf(c) * uint32_t(count) / 16));
        }
    }
}

// Bresenham's line; dy is kept negative so that one error term serves all slopes.
void Canvas::Line(int x1, int y1, int x2, int y2, uint32_t c) {
    const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    int error = dx + dy;
    for (;;) {
        Blend(x1, y1, c);
        if (x1 == x2 && y1 == y2) return;
        // Taken once for both tests, so that one pass can step in x and y together. From (0, 0) to
        // (2, 1) the pixels are (0, 0), (1, 1) and (2, 1).
        const int e2 = 2 * error;
        if (e2 >= dy) error += dy, x1 += sx;
        if (e2 <= dx) error += dx, y1 += sy;
    }
}

void Canvas::Draw(const Canvas& other, int x, int y) {
    for (int j = 0; j < other.Height(); ++j)
        for (int i = 0; i < other.Width(); ++i) Blend(x + i, y + j, other.At(i, j));
}

void Canvas::DrawMirrored(const Canvas& other, int x, int y) {
    for (int j = 0; j < other.Height(); ++j)
        for (int i = 0; i < other.Width(); ++i) Blend(x + i, y + j, other.At(other.Width() - 1 - i, j));
}

void Canvas::Outline(uint32_t c, bool diagonals) {
    // Neighbours are looked up in this copy. In the live pixels each new border pixel would count
    // as drawn, and the border would spread on to the right and down.
    const std::vector<uint32_t> before = pixels_;
    const auto drawn = [&](int x, int y) {
        // Points outside count as not drawn, and no border appears beyond the edge, so a drawing
        // needs a clear margin to get a whole one.
        return x >= 0 && y >= 0 && x < width_ && y < height_ && AlphaOf(before[size_t(y) * size_t(width_) + size_t(x)]) > 0;
    };
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            if (drawn(x, y)) continue;
            bool near = drawn(x - 1, y) || drawn(x + 1, y) || drawn(x, y - 1) || drawn(x, y + 1);
            if (diagonals) near = near || drawn(x - 1, y - 1) || drawn(x + 1, y - 1) || drawn(x - 1, y + 1) || drawn(x + 1, y + 1);
            if (near) Set(x, y, c);
        }
    }
}

Bytes EncodePng(const Canvas& canvas) {
    const uint32_t w = uint32_t(canvas.Width()), h = uint32_t(canvas.Height());
    Bytes raw;
    // Each row is a filter byte followed by four bytes per pixel.
    raw.reserve(size_t(h) * (size_t(w) * 4 + 1));
    for (uint32_t y = 0; y < h; ++y) {
        raw.push_back(0);  // no filter
        for (uint32_t x = 0; x < w; ++x) {
            const uint32_t p = canvas.Pixels()[size_t(y) * w + x];
            raw.push_back(uint8_t(Channel(p, 16)));
            raw.push_back(uint8_t(Channel(p, 8)));
            raw.push_back(uint8_t(Channel(p, 0)));
            raw.push_back(uint8_t(Channel(p, 24)));
        }
    }
    // The largest size the packed data can take; compress2 overwrites it with the size used, to
    // which the buffer is then cut.
    uLongf packedSize = compressBound(uLong(raw.size()));
    Bytes packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), uLong(raw.size()), 9) != Z_OK)
        Fail(QStringLiteral("A picture of %1 x %2 pixels could not be compressed.").arg(w).arg(h));
    packed.resize(packedSize);

    Bytes header;
    PutBig32(header, w);
    PutBig32(header, h);
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter choice, no interlace
    // The PNG signature comes first; IHDR must be the first chunk and IEND the last.
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    PutChunk(out, "IHDR", header);
    PutChunk(out, "IDAT", packed);
    PutChunk(out, "IEND", {});
    return out;
}

Bytes EncodeBmp(const Canvas& canvas) {
    constexpr uint32_t FileHeader = 14, InfoHeader = 40;
    const uint32_t w = uint32_t(canvas.Width()), h = uint32_t(canvas.Height());
    // Rows of four-byte pixels already end on the four-byte boundary that BMP asks for, so no
    // padding is added.
    const uint32_t pixels = w * h * 4;
    Bytes out;
    out.reserve(FileHeader + InfoHeader + pixels);
    out.push_back('B');
    out.push_back('M');
    PutLittle(out, FileHeader + InfoHeader + pixels, 4);
    PutLittle(out, 0, 4);
    PutLittle(out, FileHeader + InfoHeader, 4);
    PutLittle(out, InfoHeader, 4);
    PutLittle(out, w, 4);
    PutLittle(out, h, 4);  // bottom-up
    PutLittle(out, 1, 2);
    PutLittle(out, 32, 2);
    PutLittle(out, 0, 4);  // BI_RGB: the fourth byte of each pixel is its alpha
    PutLittle(out, pixels, 4);
    PutLittle(out, 2835, 4);  // 72 dpi
    PutLittle(out, 2835, 4);
    PutLittle(out, 0, 4);
    PutLittle(out, 0, 4);
    // The test comes before the decrement, so the unsigned y runs from h - 1 down to 0 and stops.
    // Written low byte first, an ARGB pixel lands as blue, green, red, alpha.
    for (uint32_t y = h; y-- > 0;)
        for (uint32_t x = 0; x < w; ++x) PutLittle(out, canvas.Pixels()[size_t(y) * w + x], 4);
    return out;
}

Bytes EncodeIcon(const std::vector<Canvas>& images) {
    constexpr uint32_t Header = 6, Entry = 16, Info = 40;
    Bytes out;
    PutLittle(out, 0, 2);
    PutLittle(out, 1, 2);  // an icon
    PutLittle(out, uint32_t(images.size()), 2);
    // The bodies are built first because the directory in front of them states their sizes and
    // offsets.
    std::vector<Bytes> bodies;
    for (const Canvas& image : images) {
        const uint32_t w = uint32_t(image.Width()), h = uint32_t(image.Height());
        // Mask rows hold one bit per pixel and are rounded up to 32 bits: a width of 48 needs 6
        // bytes and takes 8.
        const uint32_t maskStride = ((w + 31) / 32) * 4;
        Bytes body;
        PutLittle(body, Info, 4);
        PutLittle(body, w, 4);
        PutLittle(body, h * 2, 4);  // the colours and the mask
        PutLittle(body, 1, 2);
        PutLittle(body, 32, 2);
        PutLittle(body, 0, 4);
        PutLittle(body, w * h * 4 + maskStride * h, 4);
        // The last four fields of the 40-byte header, all 0.
        body.insert(body.end(), 16, 0);
        for (uint32_t y = h; y-- > 0;)
            for (uint32_t x = 0; x < w; ++x) PutLittle(body, image.Pixels()[size_t(y) * w + x], 4);
        for (uint32_t y = h; y-- > 0;) {
            Bytes row(maskStride, 0);
            // The leftmost pixel is the highest bit: x = 10 sets 0x20 in byte 1.
            for (uint32_t x = 0; x < w; ++x)
                if (AlphaOf(image.Pixels()[size_t(y) * w + x]) == 0) row[x / 8] |= uint8_t(0x80u >> (x % 8));
            body.insert(body.end(), row.begin(), row.end());
        }
        bodies.push_back(std::move(body));
    }
    // The first body follows the whole directory: with two images at 6 + 2 * 16 = 38. The bodies
    // must be appended in the order of their entries for the offsets to hold.
    uint32_t offset = Header + Entry * uint32_t(images.size());
    for (size_t i = 0; i < images.size(); ++i) {
        out.push_back(uint8_t(images[i].Width() % 256));  // 0 stands for 256
        out.push_back(uint8_t(images[i].Height() % 256));
        out.push_back(0);  // no palette
        out.push_back(0);
        PutLittle(out, 1, 2);
        PutLittle(out, 32, 2);
        PutLittle(out, uint32_t(bodies[i].size()), 4);
        PutLittle(out, offset, 4);
        offset += uint32_t(bodies[i].size());
    }
    for (const Bytes& body : bodies) out.insert(out.end(), body.begin(), body.end());
    return out;
}

calvix::Graphic PictureOf(const Canvas& canvas) {
    calvix::Graphic graphic;
    graphic.tgKind = calvix::GraphicPicture;
    graphic.tgPicture = EncodePng(canvas);
    return graphic;
}

}  // namespace tk::demo
