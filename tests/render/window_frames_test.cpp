/*
 * Checks how a window field is tiled from one effect cell cut into thirds: corners, edges and
 * inside, with cut pieces where the size is no whole number of thirds. Most tests collect the
 * pieces that ForEachWindowPiece hands out, without drawing them, and compare positions, scales
 * and texture coordinates in order. One test goes through DrawWindowField instead and reads the
 * vertices back from the recorded device calls. The effect lives in the global Effects list, which
 * the fixture resets before and after each test.
 */
#include "engine/render/window_frames.h"

#include "render_fixture.h"

#include "engine/model/game_map.h"
#include "engine/model/globals.h"
#include "engine/model/interface_field.h"
#include "engine/model/resources.h"
#include "engine/render/texture_table.h"

#include <calvix/calvix.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace tk {
namespace {

// One and two thirds of the cell. Whole pieces are later compared with T by exact equality, so the
// digits have to give the same float as the code under test.
constexpr float T = 0.3333333f, TT = 0.6666667f;

class WindowFrames : public test::RecordedDrawing {
protected:
    void SetUp() override {
        RecordedDrawing::SetUp();
        // The reset comes before the push_back below, so that the new effect gets index 0, which
        // the field's EffectIndex names.
        GameDataGlobals::ResetAll();
        // One cell of 96 x 96 that moves right over its 100 ms, so that a
        // drawn piece tells its clock.
        EffectFrame frame;
        frame.Picture.tgKind = calvix::GraphicPicture;
        frame.Picture.tgTexture = AddTexture(nullptr);
        frame.Width = frame.Height = 96;
        frame.TilesPerRow = frame.TilesPerColumn = frame.FrameCount = 1;
        frame.FrameDuration = 100;
        Effect effect;
        effect.Graphics = {frame};
        EffectKey moved;
        moved.X = 90;
        effect.Timeline = {{EffectKey{}}, {moved}};
        effect.Width = 96;  // thirds of 32
        effect.Height = 96;
        Effects.push_back(effect);
        field.EffectIndex = 0;
        field.Color1[0] = int32_t(0xFF112233u);
        // Seven times the frame's duration, so a piece that followed the field's time would not
        // show clock 0.
        field.DisplayTime = 700;
        map.SunColor = -1;
    }
    void TearDown() override {
        GameDataGlobals::ResetAll();
        RecordedDrawing::TearDown();
    }

    // Lays the field out at (0, 0) with the given size and returns copies of its pieces in the
    // order they are handed out. It overwrites rect, so a test that needs another position sets
    // rect itself and does not call this.
    std::vector<FieldEffect> Pieces(int32_t w, int32_t h) {
        rect = {0, 0, 0, 0, w, h};
        std::vector<FieldEffect> pieces;
        ForEachWindowPiece({view, map, 0, field, rect, Variant()},
                           [&pieces](const FieldEffect& e) { pieces.push_back(e); });
        return pieces;
    }

    MapView view;
    GameMap map;
    InterfaceField field;
    FieldRect rect;
};

// The expected values of one piece: x and y are its centre, the scales are fractions of the 96
// pixel cell, and u and v bound the part of the texture shown. The top left corner of 32 pixels
// therefore has its centre at 16 and a scale of a third.
struct Piece {
    float x, y, scaleX, scaleY, u1, v1, u2, v2;
};

void ExpectPieces(const std::vector<FieldEffect>& drawn, const std::vector<Piece>& expected) {
    // Guards the indexing of expected below. It leaves only this helper, so the calling test goes
    // on after a failure.
    ASSERT_EQ(drawn.size(), expected.size());
    for (size_t i = 0; i < drawn.size(); ++i) {
        SCOPED_TRACE(i);
        const FieldEffect& d = drawn[i];
        const Piece& e = expected[i];
        EXPECT_NEAR(d.X, e.x, 1e-3);
        EXPECT_NEAR(d.Y, e.y, 1e-3);
        EXPECT_FLOAT_EQ(d.ScaleX, e.scaleX);
        EXPECT_FLOAT_EQ(d.ScaleY, e.scaleY);
        EXPECT_FLOAT_EQ(d.U1, e.u1);
        EXPECT_FLOAT_EQ(d.V1, e.v1);
        EXPECT_FLOAT_EQ(d.U2, e.u2);
        EXPECT_FLOAT_EQ(d.V2, e.v2);
    }
}

TEST_F(WindowFrames, ThreeByThreePiecesInDrawingOrder) {
    const auto pieces = Pieces(96, 96);
    ExpectPieces(pieces, {
                             {16, 16, T, T, 0, 0, T, T},       // corners
                             {80, 16, T, T, TT, 0, 1, T},
                             {16, 80, T, T, 0, TT, T, 1},
                             {80, 80, T, T, TT, TT, 1, 1},
                             {16, 48, T, T, 0, T, T, TT},      // left and right edges
                             {80, 48, T, T, TT, T, 1, TT},
                             {48, 16, T, T, T, 0, TT, T},      // top and bottom edges
                             {48, 80, T, T, T, TT, TT, 1},
                             {48, 48, T, T, T, T, TT, TT},     // inside
                         });
    for (const auto& p : pieces) {
        EXPECT_EQ(p.Effect, 0);
        EXPECT_EQ(p.Clock, 0) << "a window shows the first moment";
        EXPECT_EQ(p.Color, int32_t(0xFF112233u));
        EXPECT_EQ(p.Rotation, 0);
    }
}

TEST_F(WindowFrames, HalfAPieceMoreCutsTopBottomAndInside) {
    // 4.5 thirds across: two whole top pieces, then a cut one of 1/6.
    constexpr float fx = 0.5f / 3;
    // The corners take two thirds, which leaves 2.5 for the middle. The cut piece starts at 32 + 2
    // * 32 = 96 and is 96 / 6 = 16 pixels wide, so its centre is 104 and it ends at 112, where the
    // right corner begins.
    ExpectPieces(Pieces(144, 96), {
                                      {16, 16, T, T, 0, 0, T, T},
                                      {128, 16, T, T, TT, 0, 1, T},
                                      {16, 80, T, T, 0, TT, T, 1},
                                      {128, 80, T, T, TT, TT, 1, 1},
                                      {16, 48, T, T, 0, T, T, TT},
                                      {128, 48, T, T, TT, T, 1, TT},
                                      {48, 16, T, T, T, 0, TT, T},
                                      {48, 80, T, T, T, TT, TT, 1},
                                      {80, 16, T, T, T, 0, TT, T},
                                      {80, 80, T, T, T, TT, TT, 1},
                                      {104, 16, fx, T, T, 0, T + fx, T},  // cut top
                                      {104, 80, fx, T, T, TT, T + fx, 1}, // cut bottom
                                      {104, 48, fx, T, T, T, T + fx, TT}, // cut inside column
                                      {48, 48, T, T, T, T, TT, TT},
                                      {80, 48, T, T, T, T, TT, TT},
                                  });
}

TEST_F(WindowFrames, PieceCountsAndCuts) {
    struct Case {
        const char* name;
        int32_t w, h;
        size_t pieces, cutAcross, cutDown, cutCorner;
    };
    // At 144 x 144 there are 4 corners, 4 side pieces, 4 top and bottom pieces and 4 inside, 16
    // whole ones. The cuts add 2 at the top and bottom, 2 at the sides, 2 + 2 inside and 1 in the
    // corner, which makes 25.
    const Case cases[] = {
        {"three by three", 96, 96, 9, 0, 0, 0},
        {"half a piece wider", 144, 96, 15, 3, 0, 0},
        {"half a piece higher", 96, 144, 15, 0, 3, 0},
        {"both: the cut corner", 144, 144, 25, 5, 5, 1},
        {"two pieces, no edge loop, no remainder", 64, 64, 4, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto pieces = Pieces(c.w, c.h);
        EXPECT_EQ(pieces.size(), c.pieces);
        const auto cutAcross = std::count_if(pieces.begin(), pieces.end(), [](const FieldEffect& p) {
            return p.ScaleX != T;
        });
        const auto cutDown = std::count_if(pieces.begin(), pieces.end(), [](const FieldEffect& p) {
            return p.ScaleY != T;
        });
        // The cut corner is cut in both directions, yet its texture part ends at TT. A piece cut
        // only across ends at T + fx = 0.5 instead.
        const auto corner = std::count_if(pieces.begin(), pieces.end(), [](const FieldEffect& p) {
            return p.ScaleX != T && p.ScaleY != T && p.U2 == TT && p.V2 == TT;
        });
        EXPECT_EQ(size_t(cutAcross), c.cutAcross);
        EXPECT_EQ(size_t(cutDown), c.cutDown);
        EXPECT_EQ(size_t(corner), c.cutCorner);
    }
}

TEST_F(WindowFrames, NarrowFieldHasANegativeCut) {
    // 1.5 thirds wide: no top or bottom edge, the cut from a counter of 1.
    const auto pieces = Pieces(48, 96);
    // The corners already take two thirds of the 1.5, so the remainder is -0.5 of a third. The cut
    // pieces get a negative scale, their centre moves left to 32 - 8 = 24, and U2 = 1/6 lies
    // before U1 = 1/3.
    constexpr float fx = -0.5f / 3;
    ASSERT_EQ(pieces.size(), 9u);
    EXPECT_NEAR(pieces[1].X, 32, 1e-3);  // the corners overlap
    const auto topEdges = std::count_if(pieces.begin(), pieces.end(), [](const FieldEffect& p) {
        return p.ScaleX == T && p.U1 == T && p.V1 == 0;
    });
    EXPECT_EQ(topEdges, 0);
    // The first six pieces are the four corners and one edge on each side; the three cut ones
    // follow.
    ExpectPieces({pieces.begin() + 6, pieces.end()}, {
                                                         {32 + 96 * fx / 2, 16, fx, T, T, 0, T + fx, T},
                                                         {32 + 96 * fx / 2, 80, fx, T, T, TT, T + fx, 1},
                                                         {32 + 96 * fx / 2, 48, fx, T, T, T, T + fx, TT},
                                                     });
}

TEST_F(WindowFrames, PiecesAreDrawnAtTheFirstMoment) {
    rect = {10, 20, 0, 0, 96, 96};
    DrawWindowField({view, map, 0, field, rect, Variant()});
    struct Drawn {
        float left, top, size, u1, v1;
        bool operator==(const Drawn&) const = default;
    };
    std::vector<Drawn> drawn;
    for (const auto& call : device->CallsNamed("DrawPrimitiveUP")) {
        std::array<ScreenVertex, 4> v{};
        // The copy below reads exactly four vertices, so a call with another amount of data must
        // stop the test here.
        ASSERT_EQ(call.data.size(), sizeof v);
        std::memcpy(v.data(), call.data.data(), sizeof v);
        EXPECT_EQ(v[0].diffuse, 0xFF112233u);
        // Vertex 1 is the top left corner and vertex 2 lies to its right. Adding 0.5 takes back
        // the half pixel by which the vertices are shifted, so the values compare with whole
        // screen positions.
        drawn.push_back({v[1].x + 0.5f, v[1].y + 0.5f, v[2].x - v[1].x, v[1].u, v[1].v});
    }
    // Each a third of the cell, the corners first; none moved by the clock.
    const std::vector<Drawn> expected{{10, 20, 32, 0, 0},  {74, 20, 32, TT, 0},  {10, 84, 32, 0, TT},
                                      {74, 84, 32, TT, TT}, {10, 52, 32, 0, T},   {74, 52, 32, TT, T},
                                      {42, 20, 32, T, 0},   {42, 84, 32, T, TT},  {42, 52, 32, T, T}};
    ASSERT_EQ(drawn.size(), expected.size());
    for (size_t i = 0; i < drawn.size(); ++i) {
        EXPECT_NEAR(drawn[i].left, expected[i].left, 1e-3) << i;
        EXPECT_NEAR(drawn[i].top, expected[i].top, 1e-3) << i;
        EXPECT_NEAR(drawn[i].size, expected[i].size, 1e-3) << i;
        EXPECT_FLOAT_EQ(drawn[i].u1, expected[i].u1) << i;
        EXPECT_FLOAT_EQ(drawn[i].v1, expected[i].v1) << i;
    }
}

TEST_F(WindowFrames, TooSmallOrMissingEffectDrawsNothing) {
    struct Case {
        int32_t effect, width, height;
        bool drawn;
    };
    // The limit lies between 3 and 4 for either side of the effect. Effects holds one entry, so
    // the indices -1 and 1 are both outside it.
    const Case cases[] = {
        {0, 3, 96, false}, {0, 96, 3, false}, {0, 0, 0, false},
        {0, 4, 4, true},   {-1, 96, 96, false}, {1, 96, 96, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.effect << ": " << c.width << " x " << c.height);
        field.EffectIndex = c.effect;
        // Each case sets both sizes again, so nothing carries over from the case before, even
        // where the index does not name this effect.
        Effects[0].Width = c.width;
        Effects[0].Height = c.height;
        EXPECT_EQ(Pieces(96, 96).empty(), !c.drawn);
    }
}

}  // namespace
}  // namespace tk
