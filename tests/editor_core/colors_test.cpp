// The editor colour (red lowest) and the renderer's ARGB colour.

#include "editor/project/colors.h"

#include <gtest/gtest.h>

namespace tk {
namespace {

TEST(EditorColors, ArgbAndEditorColoursConvertBothWays) {
    EXPECT_EQ(ColorToArgb(0x665544, 0x80), static_cast<int32_t>(0x80445566u));
    // The editor colour's top byte is ignored.
    EXPECT_EQ(ColorToArgb(static_cast<int32_t>(0x7F665544u), 0xFF), static_cast<int32_t>(0xFF445566u));

    int32_t color = static_cast<int32_t>(0x12000000u);
    uint8_t opacity = 0;
    ArgbToColor(static_cast<int32_t>(0x80445566u), color, opacity);
    EXPECT_EQ(opacity, 0x80);
    EXPECT_EQ(color, static_cast<int32_t>(0x12665544u)) << "the colour's top byte stays as it was";

    EXPECT_EQ(SwapRedBlue(0x665544), 0x445566);
    EXPECT_EQ(SwapRedBlue(SwapRedBlue(0x665544)), 0x665544);
    EXPECT_EQ(SwapRedBlue(static_cast<int32_t>(0xFF112233u)), 0x332211) << "no top byte";
}

}  // namespace
}  // namespace tk
