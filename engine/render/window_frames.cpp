/*
 * Cuts one effect into thirds and lays the pieces out to fill a field's rectangle.
 * ForEachWindowPiece works out how many whole thirds fit between the corners and how much is left
 * over, then hands out corners, edges, cut strips and middle pieces one by one. DrawWindowField
 * passes a sink that draws each piece at once, so the order of the calls is the drawing order.
 */
#include "engine/render/window_frames.h"

#include "engine/model/interface_field.h"
#include "engine/model/resources.h"

#include <cmath>
#include <cstdint>

namespace tk {

namespace {

// The frame is cut at these Singles, so that neighbouring pieces meet on
// the same texels in every build.
constexpr float Third = 0.3333333f;
constexpr float TwoThirds = 0.6666667f;
constexpr float Sixth = 0.1666667f;

// The smallest frame that still cuts into three by three pieces.
constexpr int32_t MinimumFrameSize = 4;

// Borrows the field and the sink for one run of ForEachWindowPiece. Scales and texture edges are
// fractions of the whole effect, and x and y are the centre of the piece.
struct Window {
    const InterfaceField* field = nullptr;
    const std::function<void(const FieldEffect&)>* sink = nullptr;

    void Piece(double x, double y, float scaleX, float scaleY, float u1, float v1, float u2, float v2) const {
        FieldEffect e;
        e.Effect = field->EffectIndex;
        e.Clock = 0;  // a window shows the effect's first moment
        e.Color = field->Color1[0];
        e.X = float(x);
        e.Y = float(y);
        e.ScaleX = scaleX;
        e.ScaleY = scaleY;
        e.U1 = u1;
        e.V1 = v1;
        e.U2 = u2;
        e.V2 = v2;
        (*sink)(e);
    }
};

// The whole pieces between the two corners of a side `pieces` thirds long.
int32_t EdgeCount(double pieces) { return int32_t(std::floor(pieces)) - 2; }

}  // namespace

void ForEachWindowPiece(const FieldDrawing& d, const std::function<void(const FieldEffect&)>& sink) {
    const InterfaceField& field = d.Field;
    if (field.EffectIndex < 0 || size_t(field.EffectIndex) >= Effects.size()) return;
    const Effect& effect = Effects[size_t(field.EffectIndex)];
    // The size test comes before the remainders below: a side under 3 would give an integer third
    // of 0 and a division by zero.
    if (effect.Width < MinimumFrameSize || effect.Height < MinimumFrameSize) return;
    const Window window{&field, &sink};
    const double ew = effect.Width, eh = effect.Height;
    const double left = d.Rect.Left, top = d.Rect.Top, w = d.Rect.Width, h = d.Rect.Height;
    const double across = w / (ew / 3), down = h / (eh / 3);
    const int32_t nH = EdgeCount(across), nV = EdgeCount(down);
    const int32_t sideRemainder = d.Rect.Height % (effect.Height / 3);
    const int32_t topRemainder = d.Rect.Width % (effect.Width / 3);
    // Where the edge loops end; a loop that did not run leaves its counter at 1.
    const int32_t cH = nH >= 1 ? nH + 1 : 1, cV = nV >= 1 ? nV + 1 : 1;
    // The cut strip as a fraction of the effect. A 48 wide effect in a 104 wide window gives
    // across 6.5, nH 4 and cH 5, so fx is 0.5 / 3, or 8 pixels: six thirds of 16 and the strip
    // make 104.
    const float fx = float((across - cH - 1) / 3), fy = float((down - cV - 1) / 3);

    // The first and last centres sit a sixth of the effect, half a piece, inside the rectangle.
    const double x0 = left + ew * Sixth, x1 = left + w - ew * Sixth;
    const double y0 = top + eh * Sixth, y1 = top + h - eh * Sixth;
    const auto column = [&](int32_t k) { return x0 + k * ew * Third; };
    const auto row = [&](int32_t j) { return y0 + j * eh * Third; };
    // The strip starts after the corner and the whole pieces. In the 104 wide window that is 80
    // pixels in, and its centre is at 84, against the right corner that begins at 88.
    const double cutX = left + cH * ew * Third + ew * fx / 2;
    const double cutY = top + cV * eh * Third + eh * fy / 2;

    window.Piece(x0, y0, Third, Third, 0, 0, Third, Third);
    window.Piece(x1, y0, Third, Third, TwoThirds, 0, 1, Third);
    window.Piece(x0, y1, Third, Third, 0, TwoThirds, Third, 1);
    window.Piece(x1, y1, Third, Third, TwoThirds, TwoThirds, 1, 1);
    for (int32_t j = 1; j <= nV; ++j) {
        window.Piece(x0, row(j), Third, Third, 0, Third, Third, TwoThirds);
        window.Piece(x1, row(j), Third, Third, TwoThirds, Third, 1, TwoThirds);
    }
    if (sideRemainder != 0) {
        // The strip keeps its texels unscaled by ending at Third + fy, so the pattern is cut off
        // rather than squeezed.
        window.Piece(x0, cutY, Third, fy, 0, Third, Third, Third + fy);
        window.Piece(x1, cutY, Third, fy, TwoThirds, Third, 1, Third + fy);
        for (int32_t k = 1; k <= nH; ++k) window.Piece(column(k), cutY, Third, fy, Third, Third, TwoThirds, Third + fy);
    }
    for (int32_t k = 1; k <= nH; ++k) {
        window.Piece(column(k), y0, Third, Third, Third, 0, TwoThirds, Third);
        window.Piece(column(k), y1, Third, Third, Third, TwoThirds, TwoThirds, 1);
    }
    if (topRemainder != 0) {
        window.Piece(cutX, y0, fx, Third, Third, 0, Third + fx, Third);
        window.Piece(cutX, y1, fx, Third, Third, TwoThirds, Third + fx, 1);
        for (int32_t j = 1; j <= nV; ++j) window.Piece(cutX, row(j), fx, Third, Third, Third, Third + fx, TwoThirds);
    }
    for (int32_t k = 1; k <= nH; ++k)
        for (int32_t j = 1; j <= nV; ++j)
            window.Piece(column(k), row(j), Third, Third, Third, Third, TwoThirds, TwoThirds);
    // The cut corner squeezes the whole middle third into its place.
    if (sideRemainder >= 1 && topRemainder >= 1) window.Piece(cutX, cutY, fx, fy, Third, Third, TwoThirds, TwoThirds);
}

void DrawWindowField(const FieldDrawing& field) {
    ForEachWindowPiece(field, [&field](const FieldEffect& piece) { DrawFieldEffect(field, piece); });
}

}  // namespace tk
