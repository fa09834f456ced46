#include "examples/demo/art_sprites.h"

#include "examples/demo/demo_art.h"

#include "engine/formats/effect_timeline.h"

#include <algorithm>
#include <array>

namespace tk::demo {

namespace {

constexpr uint32_t Ink = Rgb(34, 26, 34);

// How the figure is seen: the side views face east, the others are
// mirrored from them.
enum class View { Front, FrontSide, Side, BackSide, Back };

struct Direction {
    View view;
    bool mirrored;
};

// Per direction (0 west, clockwise).
constexpr std::array<Direction, DirectionCount> Directions = {{
    {View::Side, true},
    {View::BackSide, true},
    {View::Back, false},
    {View::BackSide, false},
    {View::Side, false},
    {View::FrontSide, false},
    {View::Front, false},
    {View::FrontSide, true},
}};

// One frame of motion: swing -1, 0 or 1 (which leg is ahead), bob 0 or 1
// (the body raised by a pixel).
struct Motion {
    int swing = 0;
    int bob = 0;
};

constexpr std::array<Motion, WalkFrames> WalkMotions = {{{1, 0}, {0, 1}, {-1, 0}, {0, 1}}};
constexpr std::array<Motion, IdleFrames> IdleMotions = {{{0, 0}, {0, 1}}};

void DrawHead(Canvas& c, const FigureLook& look, View view, int bob) {
    const int top = 3 - bob;
    switch (view) {
        case View::Front:
        case View::FrontSide: {
            // Turned toward the east, the face moves over and the hair shows west of it.
            const int turn = view == View::FrontSide ? 1 : 0;
            c.FillEllipse(8, top, 16, 11, look.hair);
            c.FillEllipse(10 + turn, top + 4, 12, 11, look.skin);
            c.FillRect(10 + turn, top + 3, 12 - turn, 3, look.hair);
            if (turn != 0) c.FillRect(9, top + 5, 3, 6, look.hair);
            c.FillRect(13 + 2 * turn, top + 9, 1, 2, Ink);
            c.FillRect(18 + 2 * turn, top + 9, 1, 2, Ink);
            c.FillRect(15 + 3 * turn, top + 12, 2, 1, Scaled(look.skin, 80));
            break;
        }
        case View::Side:
            c.FillEllipse(10, top + 2, 13, 13, look.skin);
            c.FillEllipse(8, top, 14, 10, look.hair);
            c.FillRect(8, top + 5, 6, 7, look.hair);
            c.Set(23, top + 9, look.skin);
            c.FillRect(20, top + 8, 1, 2, Ink);
            c.FillRect(16, top + 8, 2, 3, Scaled(look.skin, 88));  // the ear
            break;
        case View::BackSide:
            c.FillEllipse(9, top + 1, 14, 14, look.hair);
            c.FillEllipse(19, top + 6, 4, 6, look.skin);
            c.FillEllipse(8, top, 15, 11, look.hair);
            break;
        case View::Back:
            c.FillEllipse(9, top + 1, 14, 14, look.hair);
            c.FillEllipse(8, top, 16, 11, look.hair);
            c.Line(12, top + 4, 13, top + 11, Scaled(look.hair, 80));
            c.Line(19, top + 4, 18, top + 11, Scaled(look.hair, 80));
            break;
    }
}

// Legs, body and arms of the front and back views: the leg ahead is
// lifted, the arms swing against the legs.
void DrawFacing(Canvas& c, const FigureLook& look, const Motion& m, bool back) {
    const int bob = m.bob;
    const auto leg = [&](int x, bool lifted) {
        const int bottom = 47 - (lifted ? 2 : 0);
        c.FillRect(x, 31 - bob, 4, bottom - 31 + bob - 2, look.trousers);
        c.FillRect(x, bottom - 2, 4, 3, look.shoes);
    };
    leg(11, m.swing > 0);
    leg(17, m.swing < 0);
    const auto arm = [&](int x, int drop) {
        c.FillRect(x, 19 - bob + drop, 3, 9, Scaled(look.shirt, 90));
        c.FillRect(x, 28 - bob + drop, 3, 2, look.skin);
    };
    arm(7, m.swing < 0 ? 1 : 0);
    arm(22, m.swing > 0 ? 1 : 0);
    c.FillRect(10, 18 - bob, 12, 13, look.shirt);
    c.FillRect(10, 18 - bob, 2, 13, Scaled(look.shirt, 84));
    c.FillRect(10, 29 - bob, 12, 2, Scaled(look.trousers, 70));
    if (!back) {
        c.FillRect(14, 18 - bob, 4, 2, look.skin);  // the neck
        c.Set(16, 22 - bob, Scaled(look.shirt, 70));
        c.Set(16, 25 - bob, Scaled(look.shirt, 70));
    }
}

// The side view: legs apart on the swings, together between them; the
// near arm swings against the near leg.
void DrawSideways(Canvas& c, const FigureLook& look, const Motion& m) {
    const int bob = m.bob;
    const auto leg = [&](int x, uint32_t trousers) {
        c.FillRect(x, 31 - bob, 4, 14 + bob, trousers);
        c.FillRect(x, 45, 5, 3, look.shoes);
    };
    leg(14 - m.swing * 3, Scaled(look.trousers, 80));
    leg(14 + m.swing * 3, look.trousers);
    c.FillRect(12, 18 - bob, 9, 13, look.shirt);
    c.FillRect(12, 18 - bob, 2, 13, Scaled(look.shirt, 84));
    c.FillRect(12, 29 - bob, 9, 2, Scaled(look.trousers, 70));
    const int armX = 15 - m.swing * 2;
    c.FillRect(armX, 19 - bob, 4, 9, Scaled(look.shirt, 90));
    c.FillRect(armX, 28 - bob, 4, 2, look.skin);
}

Canvas DrawFrame(const FigureLook& look, View view, const Motion& m) {
    Canvas c(FigureWidth, FigureHeight);
    // A figure seen from behind has its head drawn before nothing else
    // overlaps it; seen from the front, the head goes over the body.
    if (view == View::Side)
        DrawSideways(c, look, m);
    else
        DrawFacing(c, look, m, view == View::Back || view == View::BackSide);
    DrawHead(c, look, view, m.bob);
    c.Outline(Ink, false);
    return c;
}

// The strip of the frames side by side.
template <size_t N>
calvix::Graphic DrawStrip(const FigureLook& look, const Direction& d, const std::array<Motion, N>& motions) {
    Canvas strip(FigureWidth * int(N), FigureHeight);
    for (size_t f = 0; f < N; ++f) {
        const Canvas frame = DrawFrame(look, d.view, motions[f]);
        if (d.mirrored)
            strip.DrawMirrored(frame, int(f) * FigureWidth, 0);
        else
            strip.Draw(frame, int(f) * FigureWidth, 0);
    }
    return PictureOf(strip);
}

template <size_t N>
SpritePose DrawPose(const FigureLook& look, const std::array<Motion, N>& motions, int32_t duration) {
    SpritePose pose;
    pose.FrameWidth = FigureWidth;
    pose.FrameHeight = FigureHeight;
    pose.FrameCount = int32_t(N);
    pose.FrameDuration = duration;
    for (size_t d = 0; d < size_t(DirectionCount); ++d) {
        // Everything in the layer the part colour leaves alone: the figure
        // keeps the colours it is drawn in.
        pose.Directions[d].Graphics[1] = DrawStrip(look, Directions[d], motions);
        pose.Directions[d].Frames.assign(N, SpriteFrame{});
    }
    return pose;
}

// A four-pointed star of rays reaching `reach` pixels from the middle of a
// 32-pixel cell, fading outward.
void DrawStar(Canvas& c, int left, int top, int reach, uint32_t colour) {
    const int mx = left + 15, my = top + 15;
    for (int r = 0; r <= reach; ++r) {
        const uint32_t a = uint32_t(255 * (reach + 1 - r) / (reach + 1));
        const uint32_t ray = WithAlpha(colour, a);
        c.Blend(mx + r, my, ray), c.Blend(mx - r, my, ray);
        c.Blend(mx, my + r, ray), c.Blend(mx, my - r, ray);
        if (r > 0 && r <= reach / 2) {
            const uint32_t diagonal = WithAlpha(colour, a / 2);
            c.Blend(mx + r, my + r, diagonal), c.Blend(mx - r, my - r, diagonal);
            c.Blend(mx + r, my - r, diagonal), c.Blend(mx - r, my + r, diagonal);
        }
    }
    if (reach > 2) c.FillEllipse(mx - 2, my - 2, 5, 5, WithAlpha(Rgb(255, 255, 240), 220));
}

}  // namespace

SpriteSet DrawFigure(const FigureLook& look, const UniqueId& id, const QString& name) {
    SpriteSet set;
    set.Id = id;
    set.Name = set.DisplayName = name;
    const SpritePose idle = DrawPose(look, IdleMotions, 500);
    set.Poses.assign(size_t(StandardPoseCount), idle);
    set.Poses[size_t(WalkPose)] = DrawPose(look, WalkMotions, 80);
    set.Collision.x1 = -12;
    set.Collision.y1 = -8;
    set.Collision.x2 = 12;
    set.Collision.y2 = 16;
    set.Collision.z1 = 0;
    set.Collision.z2 = FigureHeight;
    return set;
}

DoorSet DrawDoorSet() {
    constexpr int W = 32, H = 64, Sheet = 256;
    Canvas full(Sheet, Sheet), wood(Sheet, Sheet), metal(Sheet, Sheet);
    // The closed door: a frame, planks, two iron bands and a ring.
    {
        const int x = DoorClosedColumn * W, y = DoorRow * H;
        wood.FillRect(x, y, W, H, Rgb(92, 62, 38));
        for (int p = 0; p < 4; ++p) {
            const int px = x + 3 + p * 7;
            for (int j = y + 3; j < y + H; ++j)
                for (int i = px; i < px + 6; ++i) wood.Set(i, j, Scaled(Rgb(158, 108, 62), 92 + PointNoise(i / 2, j, 71) / 24));
        }
        for (int band : {y + 14, y + 46}) {
            metal.FillRect(x + 3, band, 26, 3, Rgb(70, 72, 80));
            metal.FillRect(x + 3, band, 26, 1, Rgb(120, 124, 134));
            for (int n = 0; n < 4; ++n) metal.Set(x + 5 + n * 7, band + 1, Rgb(170, 170, 178));
        }
        metal.FillEllipse(x + 21, y + 31, 5, 5, Rgb(200, 170, 70));
        metal.FillEllipse(x + 22, y + 32, 3, 3, Rgb(92, 62, 38));
    }
    // The open doorway: the frame around darkness, the leaf's edge at the side.
    {
        const int x = DoorOpenColumn * W, y = DoorRow * H;
        wood.FillRect(x, y, W, H, Rgb(92, 62, 38));
        wood.FillRect(x + 3, y + 3, 26, H - 3, Rgb(26, 20, 18));
        for (int j = y + 3; j < y + H; ++j) wood.Set(x + 3 + (j - y) / 16, j, Rgb(44, 34, 28));
        wood.FillRect(x + 3, y + 3, 4, H - 3, Rgb(130, 90, 52));
    }
    full.Draw(wood, 0, 0);
    full.Draw(metal, 0, 0);
    DoorSet set;
    set.Id = DoorSetId;
    set.Name = set.DisplayName = QStringLiteral("Wooden door");
    set.Pictures = {PictureOf(full), PictureOf(wood), PictureOf(metal)};
    return set;
}

Canvas DrawCrystal(int side) {
    // Drawn on a 48-pixel grid, then the points scaled to the side.
    const auto at = [&](int x, int y) { return std::pair<int, int>{x * side / 48, y * side / 48}; };
    Canvas gem(side, side);
    gem.FillPolygon({at(24, 3), at(40, 18), at(24, 44), at(8, 18)}, Rgb(176, 24, 40));
    gem.FillPolygon({at(24, 3), at(40, 18), at(24, 18)}, Rgb(236, 84, 96));
    gem.FillPolygon({at(24, 3), at(24, 18), at(8, 18)}, Rgb(214, 52, 68));
    gem.FillPolygon({at(8, 18), at(24, 18), at(24, 44)}, Rgb(140, 16, 32));
    gem.FillPolygon({at(18, 8), at(22, 6), at(16, 16)}, Argb(200, 255, 230, 232));
    gem.Outline(Rgb(60, 8, 16), false);
    // Its shadow on the ground, under it.
    Canvas c(side, side);
    c.FillEllipse(side / 4, side * 38 / 48, side / 2, side / 8, Argb(90, 0, 0, 0));
    c.Draw(gem, 0, 0);
    return c;
}

Effect DrawSparkle() {
    constexpr int Frames = 8, Columns = 4, Rows = 2;
    static constexpr std::array<int, Frames> Reach = {2, 5, 9, 13, 11, 8, 5, 2};
    Canvas sheet(32 * Columns, 32 * Rows);
    Noise noise(0x5BA2u);
    for (int f = 0; f < Frames; ++f) {
        const int left = f % Columns * 32, top = f / Columns * 32;
        DrawStar(sheet, left, top, Reach[size_t(f)], Rgb(255, 236, 140));
        // Two small twinkles that come and go about the star.
        for (int n = 0; n < 2; ++n) {
            const int x = left + noise.Between(4, 27), y = top + noise.Between(4, 27);
            DrawStar(sheet, x - 15, y - 15, 1 + (f + n) % 3, Rgb(255, 255, 255));
        }
    }
    EffectFrame frame;
    frame.Picture = PictureOf(sheet);
    frame.Width = 32;
    frame.Height = 32;
    frame.TilesPerRow = Columns;
    frame.TilesPerColumn = Rows;
    frame.FrameCount = Frames;
    frame.FrameDuration = 60;
    frame.DrawingMode = 1;  // additive: a sparkle brightens what is behind it
    frame.Mode = 0;
    frame.Radius = 0.75f * float(std::max(frame.Width, frame.Height));
    Effect effect;
    effect.Id = SparkleEffectId;
    effect.Name = effect.DisplayName = QStringLiteral("Sparkle");
    effect.Graphics.push_back(std::move(frame));
    BuildEffectFrames(effect);
    return effect;
}

}  // namespace tk::demo
