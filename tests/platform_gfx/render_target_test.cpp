/*
 * Checks how a device swaps its colour target and depth buffer, and which bytes a lock of a colour
 * surface returns afterwards. The first three tests draw through the fixture's GL device, whose
 * back buffer is 32 x 16, and compare locked bytes or a read of the back buffer with the colours
 * drawn. The last one makes the same kind of calls on a RecordingDevice and also inspects the list
 * of calls it keeps. A successful SetRenderTarget moves the viewport to the full size of the new
 * target, while a refused one leaves the binding as it was, so the order of the calls matters.
 */
#include "gl_fixture.h"

#include "platform/gfx/recording.h"

#include <array>
#include <cstring>

namespace tk::gfx::test {
namespace {

// The pixel at (x, y) of a locked 32-bit surface as its four bytes in memory.
std::array<uint8_t, 4> BytesAt(const LockedRect& locked, uint32_t x, uint32_t y) {
    std::array<uint8_t, 4> bytes{};
    // The pitch is the distance between rows in bytes: with a pitch of 128, pixel (31, 3) starts
    // at 3 * 128 + 31 * 4 = 508. Nothing is range checked, so the caller must hold the lock and
    // keep x and y inside the surface.
    std::memcpy(bytes.data(), locked.bits + static_cast<size_t>(y) * static_cast<size_t>(locked.pitch) + x * 4, 4);
    return bytes;
}

using Bgra = std::array<uint8_t, 4>;

TEST_F(GlDeviceTest, RenderTargetReadsBackWhatWasDrawnAndTheBackBufferStaysAsItWas) {
    ASSERT_EQ(device->SetVertexShader(ScreenFvf), Ok);
    // This green is the marker for the loop at the end of the test: a later clear or quad that
    // landed in the back buffer would replace it.
    ASSERT_EQ(device->Clear(ClearTarget, 0xFF00FF00u, 1, 0), Ok);
    std::shared_ptr<Surface> backBuffer, depth, target;
    ASSERT_EQ(device->GetRenderTarget(backBuffer), Ok);
    ASSERT_EQ(device->GetDepthStencilSurface(depth), Ok);
    ASSERT_TRUE(backBuffer && depth);
    EXPECT_EQ(backBuffer->Width(), 32u);
    EXPECT_EQ(backBuffer->Height(), 16u);
    LockedRect locked;
    EXPECT_EQ(backBuffer->LockRect(locked), ErrInvalidCall) << "the back buffer was not made lockable";

    ASSERT_EQ(device->CreateRenderTarget(32, 32, FormatA8R8G8B8, true, target), Ok);
    ASSERT_EQ(target->LockRect(locked), Ok);
    EXPECT_EQ(BytesAt(locked, 31, 31), (Bgra{0, 0, 0, 0})) << "a new target holds zeros";
    ASSERT_EQ(target->UnlockRect(), Ok);

    // The null takes the depth buffer away with the switch, which is why the combined clear below
    // is refused and the colour clear alone goes through.
    ASSERT_EQ(device->SetRenderTarget(target, nullptr), Ok);
    EXPECT_EQ(device->GetViewport(), (Viewport{0, 0, 32, 32, 0, 1}));
    EXPECT_EQ(device->Clear(ClearTarget | ClearZBuffer, 0, 1, 0), ErrInvalidCall) << "no depth buffer now";
    ASSERT_EQ(device->Clear(ClearTarget, 0xFF123456u, 1, 0), Ok);
    // The top four rows, half transparent (the alpha of the vertices): rows run top first.
    ASSERT_EQ(device->SetTextureStageState(0, TssAlphaArg1, TaDiffuse), Ok);
    ASSERT_EQ(device->BeginScene(), Ok);
    // The quad covers x 0 to 31 and y 0 to 3, so (31, 3) is its last pixel and (0, 4) the first
    // that keeps the clear colour. A flipped target would swap these results.
    DrawQuad(Quad(0, 0, 32, 4, 0x80ABCDEFu));
    ASSERT_EQ(device->EndScene(), Ok);

    ASSERT_EQ(device->SetRenderTarget(backBuffer, depth), Ok);
    EXPECT_EQ(device->GetViewport(), (Viewport{0, 0, 32, 16, 0, 1}));
    std::shared_ptr<Surface> now;
    ASSERT_EQ(device->GetRenderTarget(now), Ok);
    EXPECT_EQ(now, backBuffer);

    ASSERT_EQ(target->LockRect(locked), Ok);
    // 32 pixels of 4 bytes each give 128 bytes a row.
    EXPECT_EQ(locked.pitch, 128);
    EXPECT_EQ(target->LockRect(locked), ErrInvalidCall) << "locked already";
    // Colours are written as 0xAARRGGBB but lie in memory with the lowest byte first, so
    // 0x80ABCDEF reads EF, CD, AB, 80.
    EXPECT_EQ(BytesAt(locked, 0, 0), (Bgra{0xEF, 0xCD, 0xAB, 0x80}));
    EXPECT_EQ(BytesAt(locked, 31, 3), (Bgra{0xEF, 0xCD, 0xAB, 0x80}));
    EXPECT_EQ(BytesAt(locked, 0, 4), (Bgra{0x56, 0x34, 0x12, 0xFF}));
    EXPECT_EQ(BytesAt(locked, 17, 31), (Bgra{0x56, 0x34, 0x12, 0xFF}));
    ASSERT_EQ(target->UnlockRect(), Ok);
    EXPECT_EQ(target->UnlockRect(), ErrInvalidCall);

    const Image image = Read();
    for (uint32_t pixel : image.pixels) ASSERT_EQ(pixel, 0xFF00FF00u);
}

TEST_F(GlDeviceTest, ALargerDepthBufferServesASmallerTargetButNotTheOtherWay) {
    ASSERT_EQ(device->SetVertexShader(ScreenFvf), Ok);
    std::shared_ptr<Surface> depth, large, small;
    ASSERT_EQ(device->GetDepthStencilSurface(depth), Ok);
    ASSERT_EQ(device->CreateRenderTarget(32, 32, FormatA8R8G8B8, true, large), Ok);
    EXPECT_EQ(device->SetRenderTarget(large, depth), ErrInvalidCall) << "depth 32 x 16 under a 32 x 32 target";
    // The refused switch must not touch the viewport, which still has the size of the back buffer.
    EXPECT_EQ(device->GetViewport(), (Viewport{0, 0, 32, 16, 0, 1}));

    ASSERT_EQ(device->CreateRenderTarget(16, 8, FormatX8R8G8B8, true, small), Ok);
    // The 32 x 16 depth buffer covers 16 x 8 in both directions, so it need not match the target
    // exactly.
    ASSERT_EQ(device->SetRenderTarget(small, depth), Ok);
    EXPECT_EQ(device->GetViewport(), (Viewport{0, 0, 16, 8, 0, 1}));
    ASSERT_EQ(device->Clear(ClearTarget | ClearZBuffer, 0x00000000u, 1, 0), Ok);
    ASSERT_EQ(device->BeginScene(), Ok);
    // The near quad is drawn first on purpose: only the depth test can then keep the later,
    // farther quad out of the left half.
    DrawQuad(Quad(0, 0, 8, 8, 0xFFFF0000u, 0.25f));  // near, left half
    DrawQuad(Quad(0, 0, 16, 8, 0xFF0000FFu, 0.75f));  // far, everywhere
    ASSERT_EQ(device->EndScene(), Ok);

    LockedRect locked;
    ASSERT_EQ(small->LockRect(locked), Ok);
    EXPECT_EQ(BytesAt(locked, 7, 7), (Bgra{0, 0, 0xFF, 0xFF})) << "the near quad stays in front";
    EXPECT_EQ(BytesAt(locked, 8, 0), (Bgra{0xFF, 0, 0, 0xFF})) << "X8R8G8B8 reads opaque";
    ASSERT_EQ(small->UnlockRect(), Ok);
}

TEST_F(GlDeviceTest, AResetDrawsIntoTheNewBackBufferAgain) {
    std::shared_ptr<Surface> backBuffer, target, now, depth;
    ASSERT_EQ(device->GetRenderTarget(backBuffer), Ok);
    ASSERT_EQ(device->CreateRenderTarget(8, 8, FormatA8R8G8B8, true, target), Ok);
    // The reset starts with a foreign target and no depth buffer bound, so the checks after it
    // show that both bindings are replaced.
    ASSERT_EQ(device->SetRenderTarget(target, nullptr), Ok);
    PresentParameters p = device->GetPresentParameters();
    ASSERT_EQ(device->Reset(p), Ok);
    ASSERT_EQ(device->GetRenderTarget(now), Ok);
    ASSERT_EQ(device->GetDepthStencilSurface(depth), Ok);
    EXPECT_NE(now, target);
    EXPECT_NE(now, backBuffer);
    EXPECT_TRUE(depth);
    EXPECT_EQ(device->SetRenderTarget(backBuffer, nullptr), ErrInvalidCall) << "the old back buffer is gone";
    EXPECT_EQ(device->GetViewport(), (Viewport{0, 0, 32, 16, 0, 1}));
    ASSERT_EQ(device->Clear(ClearTarget, 0xFF102030u, 1, 0), Ok);
    // (31, 15) is the last pixel of the back buffer; a clear still limited to the 8 x 8 target's
    // viewport would miss it.
    EXPECT_EQ(Read().At(31, 15), 0xFF102030u);
}

TEST(RecordingRenderTargets, CallsAreKeptAndALockReadsTheClearedColour) {
    PresentParameters p;
    p.backBufferWidth = 64;
    p.backBufferHeight = 32;
    p.backBufferFormat = FormatX8R8G8B8;
    p.enableAutoDepthStencil = 1;
    p.autoDepthStencilFormat = FormatD16;
    RecordingDevice device(p);
    std::shared_ptr<Surface> backBuffer, depth, target, refused;
    ASSERT_EQ(device.GetRenderTarget(backBuffer), Ok);
    ASSERT_EQ(device.GetDepthStencilSurface(depth), Ok);
    ASSERT_TRUE(backBuffer && depth);
    EXPECT_EQ(depth->GetFormat(), uint32_t(FormatD16));

    EXPECT_EQ(device.CreateRenderTarget(32, 32, FormatD16, true, refused), ErrInvalidCall);
    EXPECT_EQ(device.CreateRenderTarget(0, 32, FormatA8R8G8B8, true, refused), ErrInvalidCall);
    EXPECT_FALSE(refused);
    ASSERT_EQ(device.CreateRenderTarget(32, 32, FormatA8R8G8B8, true, target), Ok);
    EXPECT_EQ(device.SetRenderTarget(depth, nullptr), ErrInvalidCall) << "a depth surface is no colour target";
    EXPECT_EQ(device.SetRenderTarget(target, target), ErrInvalidCall) << "nor a colour one a depth buffer";
    ASSERT_EQ(device.SetRenderTarget(target, depth), Ok);
    EXPECT_EQ(device.GetViewport(), (Viewport{0, 0, 32, 32, 0, 1}));
    ASSERT_EQ(device.Clear(ClearTarget, 0xFF123456u, 1, 0), Ok);
    ASSERT_EQ(device.SetRenderTarget(backBuffer, depth), Ok);
    EXPECT_EQ(device.GetViewport(), (Viewport{0, 0, 64, 32, 0, 1}));

    const auto created = device.CallsNamed("CreateRenderTarget");
    // Refused calls are recorded too: two failed creations and the good one make three.
    ASSERT_EQ(created.size(), 3u);
    EXPECT_EQ(created.back().args, (std::vector<uint32_t>{32, 32, FormatA8R8G8B8, 1}));
    const auto set = device.CallsNamed("SetRenderTarget");
    ASSERT_EQ(set.size(), 4u);
    // Entries 0 and 1 are the two refused switches, so the accepted ones start at index 2.
    EXPECT_EQ(set[2].object, target.get());
    EXPECT_EQ(set[3].object, backBuffer.get());

    LockedRect locked;
    // The back buffer is bound again by now, so the clear colour must have stayed with the target
    // it was made on.
    ASSERT_EQ(target->LockRect(locked), Ok);
    EXPECT_EQ(BytesAt(locked, 0, 0), (Bgra{0x56, 0x34, 0x12, 0xFF}));
    EXPECT_EQ(BytesAt(locked, 31, 31), (Bgra{0x56, 0x34, 0x12, 0xFF}));
    ASSERT_EQ(target->UnlockRect(), Ok);
    EXPECT_EQ(depth->LockRect(locked), ErrInvalidCall);
}

}  // namespace
}  // namespace tk::gfx::test
