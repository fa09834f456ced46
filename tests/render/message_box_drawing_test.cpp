#include "engine/render/message_box_drawing.h"

#include "render_fixture.h"
#include "world/text_layout_fonts.h"

#include "engine/base/settings.h"
#include "engine/model/globals.h"
#include "engine/model/message_boxes.h"
#include "engine/render/texture_table.h"
#include "engine/world/frame_update.h"
#include "engine/world/text_layout.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

namespace tk {
namespace {

// One piece as drawn: its top-left corner, size, texture corner and colour.
struct Piece {
    float x, y, size, u, v;
    uint32_t colour;
};

class MessageBoxDrawingTest : public test::RecordedDrawing {
protected:
    void SetUp() override {
        RecordedDrawing::SetUp();
        GameDataGlobals::ResetAll();
        MessageBoxes = {};
        ScreenWidth = 640;
        ScreenHeight = 480;
        FrameElapsed = 16;
        TextInterval = 15;
    }
    void TearDown() override {
        MessageBoxes = {};
        FrameElapsed = 0;
        TextInterval = 15;
        GameDataGlobals::ResetAll();
        RecordedDrawing::TearDown();
    }

    std::vector<Piece> Pieces() {
        std::vector<Piece> pieces;
        for (const auto& call : device->CallsNamed("DrawPrimitiveUP")) {
            std::array<ScreenVertex, 4> v{};
            std::memcpy(v.data(), call.data.data(), sizeof v);
            pieces.push_back({v[1].x + 0.5f, v[1].y + 0.5f, v[3].x - v[1].x, v[1].u, v[1].v, v[1].diffuse});
        }
        device->ClearCalls();
        return pieces;
    }

    // A 17 x 4 box centred across and near the top, as a script's message box.
    BuiltInMessageBox& Box(int32_t index = 0) {
        BuiltInMessageBox& box = MessageBoxes[size_t(index)];
        box.Visible = true;
        box.Width = 17;
        box.Height = 4;
        box.HorizontalPosition = 1.0f;
        box.VerticalPosition = 0.1f;
        box.BackgroundColor = int32_t(0xC00000FFu);
        box.BorderColor = int32_t(0xFFFFFFFFu);
        box.TextSpeed = 1.0f;
        return box;
    }
};

TEST_F(MessageBoxDrawingTest, AWindowFrameIsNinePiecesOfTheSkin) {
    DrawWindowFrame(10, 20, 3, 2, 32, 0, 0, 0.125f, int32_t(0xFF112233u));
    const std::vector<Piece> pieces = Pieces();
    // 4 x 3 pieces: each spot's piece of the 3 x 3 set.
    ASSERT_EQ(pieces.size(), 12u);
    std::map<std::pair<float, float>, std::pair<float, float>> drawn;
    for (const Piece& p : pieces) {
        EXPECT_EQ(p.size, 32);
        EXPECT_EQ(p.colour, 0xFF112233u);
        drawn[{p.x, p.y}] = {p.u, p.v};
    }
    const float s = 0.125f;
    const std::map<std::pair<float, float>, std::pair<float, float>> expected = {
        {{10, 20}, {0, 0}},     {{42, 20}, {s, 0}},     {{74, 20}, {s, 0}},     {{106, 20}, {2 * s, 0}},
        {{10, 52}, {0, s}},     {{42, 52}, {s, s}},     {{74, 52}, {s, s}},     {{106, 52}, {2 * s, s}},
        {{10, 84}, {0, 2 * s}}, {{42, 84}, {s, 2 * s}}, {{74, 84}, {s, 2 * s}}, {{106, 84}, {2 * s, 2 * s}},
    };
    EXPECT_EQ(drawn, expected);
}

TEST_F(MessageBoxDrawingTest, TheBorderComesFromTheSkinsSecondBlockOfCells) {
    DrawWindowFrame(0, 0, 1, 1, 16, 0.375f, 0, 0.125f, -1);
    const std::vector<Piece> pieces = Pieces();
    ASSERT_EQ(pieces.size(), 4u);
    EXPECT_EQ(pieces[0].u, 0.375f);
    EXPECT_EQ(pieces[3].x, 16);
    EXPECT_EQ(pieces[3].y, 16);
    EXPECT_EQ(pieces[3].u, 0.625f);
    EXPECT_EQ(pieces[3].v, 0.25f);
}

TEST_F(MessageBoxDrawingTest, ABoxIsPlacedOnTheScreenAndRevealsItsText) {
    testing::LoadTestFont();
    BuiltInMessageBox& box = Box();
    int32_t lines = 0;
    box.TextGlyphs = WrapText(0, QStringLiteral("Hello"), 0, lines);
    DrawMessageBoxes(nullptr);
    const std::vector<Piece> pieces = Pieces();
    // Background and border, 18 x 5 pieces each, then the glyphs shown so
    // far (each with its shadow): one frame of 16 ms at 15 ms a glyph.
    const size_t frame = 18 * 5;
    ASSERT_EQ(pieces.size(), 2 * frame + 2 * 2);
    EXPECT_EQ(pieces[0].x, 32);
    EXPECT_EQ(pieces[0].y, 16);
    EXPECT_EQ(pieces[3].x, 32 + 17 * 32);
    EXPECT_EQ(pieces[3].y, 16 + 4 * 32);
    EXPECT_EQ(pieces[0].colour, 0xC00000FFu);
    EXPECT_EQ(pieces[frame].colour, 0xFFFFFFFFu);
    EXPECT_EQ(pieces[frame].u, 0.375f);
    // The text at x + 16, its glyphs centred in a 32-pixel row.
    const Piece& first = pieces[2 * frame + 1];
    EXPECT_EQ(first.x, 48);
    EXPECT_EQ(first.y, 16 + 8 + 16);
    EXPECT_FALSE(box.TextRevealed);
    // Three more frames show the rest; then the text is complete.
    for (int i = 0; i < 3; ++i) DrawMessageBoxes(nullptr);
    EXPECT_TRUE(box.TextRevealed);
}

TEST_F(MessageBoxDrawingTest, WithoutAFontOnlyTheFramesAndTheSelectorAreDrawn) {
    BuiltInMessageBox& box = Box();
    box.Width = 4;
    box.Height = 2;
    box.OptionsUpper = 1;
    box.Options.resize(2);
    box.Columns = 0;
    box.OptionWidth = 1;
    DrawMessageBoxes(nullptr);
    EXPECT_TRUE(box.TextRevealed);
    EXPECT_EQ(box.Columns, 1);
    const std::vector<Piece> pieces = Pieces();
    // Two window frames of 5 x 3, then per option a frame of 6 x 2 half
    // pieces, then the selector's.
    ASSERT_EQ(pieces.size(), 2 * 15 + 3 * 12u);
    const Piece& selector = pieces.back();
    EXPECT_EQ(selector.size, 16);
    EXPECT_EQ(selector.colour, uint32_t(GameSettings.StyleColors[MessageBoxSelectedSelectorColor]));
    // The second option's frame lies one row below the first.
    EXPECT_EQ(pieces[30].y + 32, pieces[42].y);
}

}  // namespace
}  // namespace tk
