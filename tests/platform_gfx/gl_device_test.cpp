/*
 * Draws one quad with its edges halfway between pixel centres and checks the whole 32 by 16
 * target, so a pixel too many or too few fails.
 */
#include "gl_fixture.h"

namespace tk::gfx::test {
namespace {

TEST_F(GlDeviceTest, ScreenQuadCoversThePixelsWhoseCentresItHolds) {
    ASSERT_EQ(device->SetVertexShader(ScreenFvf), Ok);
    ASSERT_EQ(device->Clear(ClearTarget, 0xFF000000u, 1, 0), Ok);
    ASSERT_EQ(device->BeginScene(), Ok);
    // Edges at 9.5 and 15.5 hold the centres of pixels 10 to 15.
    DrawQuad(Quad(9.5f, 2.5f, 15.5f, 6.5f, 0xFFFF0000u));
    ASSERT_EQ(device->EndScene(), Ok);
    const Image image = Read();
    for (uint32_t y = 0; y < 16; ++y)
        for (uint32_t x = 0; x < 32; ++x) {
            // Rows follow the same rule: 2.5 to 6.5 holds centres 3 to 6.
            const bool inside = x >= 10 && x <= 15 && y >= 3 && y <= 6;
            EXPECT_EQ(image.At(x, y), inside ? 0xFFFF0000u : 0xFF000000u) << x << "," << y;
        }
}

}  // namespace
}  // namespace tk::gfx::test
