/*
 * Exercises the device layer step by step: choosing a display mode and depth format, creating the
 * device, presenting and resetting it, and loading textures, along with small helpers for frame
 * rate, cursor, boxes and directions. Most device tests give a recording adapter its desktop mode,
 * mode list and depth formats, make the call, then read the arguments that reached the device.
 * ChooseDisplayMode's results feed CreateRenderDevice, where format 0 means windowed and depth 0
 * means no depth buffer. Plain tests without a fixture put back the globals they change
 * themselves.
 */
#include "render_fixture.h"

#include "engine/base/clock.h"
#include "engine/io/data_package.h"

namespace tk::test {
namespace {

TEST(FormatBitDepth, FollowsTheFormatTable) {
    // Formats outside the table answer 0, negative numbers included. So do 71 and 75, which the
    // tests below use as depth formats.
    const struct {
        int32_t format, bits;
    } cases[] = {{20, 24}, {21, 32}, {22, 32}, {23, 16}, {24, 16}, {25, 16}, {26, 16}, {27, 8}, {28, 8},
                 {29, 16}, {30, 16}, {40, 8},  {41, 8},  {71, 0},  {75, 0},  {0, 0},   {31, 0}, {-1, 0}};
    for (const auto& c : cases) EXPECT_EQ(GetFormatBitDepth(c.format), c.bits) << c.format;
}

// With y growing downward, west, north-west, north and so on runs clockwise. Entries four apart
// are opposites: 0 is {-1, 0} and 4 is {1, 0}.
TEST(DirectionVectors, AreTheUnitStepsFromWestClockwise) {
    // The answer is ignored because there is no platform and the call fails; it is made for the
    // table it fills.
    CreateDirectX();
    const DirectionStep expected[8] = {{-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}};
    for (size_t d = 0; d < 8; ++d) EXPECT_EQ(DirectionVectors[d], expected[d]) << d;
    // Without a platform the root object is not made, but the table is.
    EXPECT_EQ(CreateDirectX(), ObjectNotSet);
    ResetRenderGlobals();
}

using DisplayModeChoice = RecordedPlatform;

// A size of 0 by 0 asks for the desktop's own format, 22. Format 80 is listed first but has no
// stencil, so 75 is taken. Depth starts at 99 so that a value left unwritten would show.
TEST_F(DisplayModeChoice, NoModeAskedTakesTheDesktopWithAStencilFormat) {
    Install({FakeAdapter({1280, 1024, 60, 22}, {}, {80, 75})});
    int32_t format = 0, depth = 99;
    ChooseDisplayMode(0, 0, 0, 0, format, depth, true, true);
    EXPECT_EQ(format, 22);
    EXPECT_EQ(depth, 75);
}

// Both 800x600 modes run at 75 Hz, so the search for 60 Hz finds nothing and a second one ignores
// the refresh. The 32 bits asked for then pick format 22 over 23, which has 16.
TEST_F(DisplayModeChoice, ARefreshNoModeHasIsTriedAgainWithAnyRefresh) {
    Install({FakeAdapter({1024, 768, 60, 22}, {{800, 600, 75, 22}, {800, 600, 75, 23}, {640, 480, 60, 22}}, {75})});
    int32_t format = 0, depth = 0;
    ChooseDisplayMode(800, 600, 32, 60, format, depth, true, true);
    EXPECT_EQ(format, 22);
    EXPECT_EQ(depth, 75);
}

// Neither 77 nor 71 has a stencil, so the request for one fails and is repeated for depth alone,
// which must still find a format and not give up with 0.
TEST_F(DisplayModeChoice, WithoutAStencilFormatTheChoiceIsMadeAgainForDepthAlone) {
    Install({FakeAdapter({1024, 768, 60, 22}, {{800, 600, 60, 22}}, {77, 71})});
    int32_t format = 0, depth = 0;
    ChooseDisplayMode(800, 600, 32, 0, format, depth, true, true);
    EXPECT_EQ(format, 22);
    EXPECT_EQ(depth, 77);
    // Depth alone tries the depth-only formats first, in their order.
    ChooseDisplayMode(0, 0, 0, 0, format, depth, true, false);
    EXPECT_EQ(depth, 77);
}

// The adapter lists 73 before 79 yet 79 is chosen: the order of preference is the chooser's own,
// not the adapter's.
TEST_F(DisplayModeChoice, StencilCandidatesComeInTheirOrder) {
    Install({FakeAdapter({1024, 768, 60, 22}, {}, {73, 79})});
    int32_t format = 0, depth = 0;
    ChooseDisplayMode(0, 0, 0, 0, format, depth, true, true);
    EXPECT_EQ(depth, 79);
}

TEST_F(DisplayModeChoice, NoModeOfTheSizeGivesFormatAndDepthZeroAndAWindowedDevice) {
    Install({FakeAdapter({1024, 768, 60, 22}, {{640, 480, 60, 22}}, {75})});
    // Starts at 5 to show that a failed search writes 0 and does not leave the caller's value.
    int32_t format = 0, depth = 5;
    ChooseDisplayMode(800, 600, 32, 60, format, depth, true, true);
    EXPECT_EQ(format, 0);
    EXPECT_EQ(depth, 0);
    ASSERT_EQ(CreateRenderDevice(3, 800, 600, format, 60, 1, depth, false), 0);
    const auto args = LastCreateDevice();
    // Four creation arguments followed by the thirteen present parameters, so parameter n is found
    // at index 4 + n. The check also guards the indexing below.
    ASSERT_EQ(args.size(), 17u);
    EXPECT_EQ(args[11], 1u);  // windowed
    EXPECT_EQ(args[12], 0u);  // no depth buffer
    EXPECT_EQ(DepthBufferFormat, 0);
}

// Both modes match in size and bits but no depth format exists. The answer keeps the format of the
// last match tried, 21, so a non-zero format does not promise a depth format.
TEST_F(DisplayModeChoice, AMatchingModeWithoutDepthLeavesTheLastMatchingFormat) {
    Install({FakeAdapter({1024, 768, 60, 22}, {{800, 600, 60, 22}, {800, 600, 60, 21}}, {})});
    int32_t format = 0, depth = 0;
    ChooseDisplayMode(800, 600, 32, 0, format, depth, true, true);
    EXPECT_EQ(format, 21);
    EXPECT_EQ(depth, 0);
}

using DeviceCreation = RecordedPlatform;

TEST_F(DeviceCreation, WindowedDeviceTakesTheDesktopFormatAndTheWindowsSize) {
    Install({FakeAdapter({1024, 768, 60, 22}, {}, {75})});
    StartVertexFormat = 452;
    ASSERT_EQ(CreateRenderDevice(9, 800, 600, 0, 60, 1, 75, false), 0);
    // The 800x600 and the 60 Hz asked for are dropped: a windowed device is given size 0 by 0,
    // which Direct3D reads as the window's own size, and refresh 0. The format 22 comes from the
    // desktop, as 0 was passed.
    const std::vector<uint32_t> expected = {
        0, 1, 9, gfx::CreateHardwareVertexProcessing,  // adapter, type, focus window, behaviour
        0, 0, 22, 0, 0, 1, 9, 1, 1, 75, 0, 0, 0};
    EXPECT_EQ(LastCreateDevice(), expected);
    EXPECT_EQ(DepthBufferFormat, 75);
    ASSERT_NE(RenderDevice, nullptr);
    EXPECT_EQ(RenderDevice->GetVertexShader(), 452u);
    EXPECT_EQ(DesktopMode.format, 22u);
}

TEST_F(DeviceCreation, FullScreenDeviceFlipsTheGivenMode) {
    Install({FakeAdapter({1024, 768, 60, 22}, {{800, 600, 60, 23}}, {80})});
    // Without the hardware capability the device must be created with software vertex processing,
    // the first difference from the windowed case.
    graphics->SetDevCaps(0);
    ASSERT_EQ(CreateRenderDevice(9, 800, 600, 23, 60, 1, 80, true), 0);
    // In full screen the given size, format 23 and 60 Hz pass through unchanged, even though the
    // desktop is in format 22.
    const std::vector<uint32_t> expected = {0, 1, 9, gfx::CreateSoftwareVertexProcessing,
                                            800, 600, 23, 1, 0, 2, 9, 0, 1, 80, 1, 60, 0};
    EXPECT_EQ(LastCreateDevice(), expected);
}

// Format 41 has 8 bits in the format table. The refusal comes before CreateDevice is called, so
// there is nothing to undo.
TEST_F(DeviceCreation, APalettisedDesktopRefusesWindowedCreationBeforeAnythingIsMade) {
    Install({FakeAdapter({1024, 768, 60, 41}, {}, {75})});
    EXPECT_EQ(static_cast<uint32_t>(CreateRenderDevice(9, 0, 0, 0, 0, 1, 75, false)), 0x8876086Bu);
    EXPECT_EQ(CreateDeviceCalls(), 0u);
    EXPECT_EQ(RenderDevice, nullptr);
}

// The adapter supports 80 but 75 is asked for. That costs the depth buffer and one message, while
// creation itself still answers 0.
TEST_F(DeviceCreation, ARefusedDepthFormatWarnsAndGoesOnWithoutADepthBuffer) {
    Install({FakeAdapter({1024, 768, 60, 22}, {}, {80})});
    ASSERT_EQ(CreateRenderDevice(9, 0, 0, 0, 0, 1, 75, false), 0);
    ASSERT_EQ(hooks.messages.size(), 1u);
    EXPECT_EQ(hooks.messages[0].text, QStringLiteral("Could not create depth buffer."));
    EXPECT_EQ(hooks.messages[0].caption, QStringLiteral("Depth Buffer Warning"));
    EXPECT_EQ(hooks.messages[0].icon, MessageIcon::Information);
    const auto args = LastCreateDevice();
    EXPECT_EQ(args[12], 0u);   // no automatic depth buffer
    EXPECT_EQ(args[13], 75u);  // the asked format stays in the parameters
    // Nothing can clear a depth buffer the device does not have.
    EXPECT_EQ(DepthBufferFormat, 0);
}

TEST_F(DeviceCreation, AFailedCreationAnswersItsNumber) {
    Install({FakeAdapter({1024, 768, 60, 22}, {}, {75})});
    graphics->SetCreateDeviceResult(gfx::ErrNotAvailable);
    EXPECT_EQ(CreateRenderDevice(9, 0, 0, 0, 0, 1, 75, false), gfx::ErrNotAvailable);
    EXPECT_EQ(RenderDevice, nullptr);
}

TEST_F(DeviceCreation, ResetsAndPresentsFollowTheCooperativeLevel) {
    Install({FakeAdapter({1024, 768, 60, 22}, {}, {75})});
    ASSERT_EQ(CreateRenderDevice(9, 0, 0, 0, 0, 1, 75, false), 0);
    auto* device = graphics->LastDevice();
    // While the device is lost, neither presenting nor resetting may reach it.
    device->SetCooperativeLevel(gfx::ErrDeviceLost);
    PresentFrame(0);
    ResetDeviceWindow(0);
    EXPECT_TRUE(device->CallsNamed("Present").empty());
    EXPECT_TRUE(device->CallsNamed("Reset").empty());
    // Once it reports that it can be reset, the same call goes through.
    device->SetCooperativeLevel(gfx::ErrDeviceNotReset);
    ResetDeviceWindow(0);
    ASSERT_EQ(device->CallsNamed("Reset").size(), 1u);
    PresentFrame(4);
    ASSERT_EQ(device->CallsNamed("Present").size(), 1u);
    EXPECT_EQ(device->CallsNamed("Present")[0].args[0], 4u);
    // A new window becomes the device window and the device is reset for it.
    ResetDeviceWindow(12);
    EXPECT_EQ(PresentParameters.deviceWindow, 12u);
    // Reset is recorded with its own argument order: the device window is at index 4 here but at
    // index 10 for CreateDevice.
    EXPECT_EQ(device->CallsNamed("Reset").back().args[4], 12u);
}

TEST(FrameRate, CountsFramesOverTheWindowAndRestartsEveryFiveSeconds) {
    FrameRateWindowStart = FrameRateTick = FrameRateFrames = 0;
    FrameRate = 0;
    SetTickCountOverride(1000);
    // The window start is still 0, so the first of these calls has to open the window at 1000.
    // Measured from 0, a full second would already have passed and a rate would appear too early.
    for (int i = 0; i < 8; ++i) UpdateFrameRate();
    SetTickCountOverride(1100);
    UpdateFrameRate();
    EXPECT_EQ(FrameRate, 0.0f) << "nothing before more than 100 ms";
    SetTickCountOverride(1150);
    UpdateFrameRate();
    // Eight calls at 1000, one at 1100 and one at 1150 make 10 frames in 150 ms. At 1100 exactly
    // 100 ms had passed, which is not yet enough.
    EXPECT_FLOAT_EQ(FrameRate, 10 / 0.15f);
    FrameRateWindowStart = 1000;
    // The next call counts itself first, giving 9 frames over 0.15 s, or 60.
    FrameRateFrames = 8;
    UpdateFrameRate();
    EXPECT_FLOAT_EQ(FrameRate, 60.0f);
    // 5001 ms after the start at 1000, so the window restarts at the current tick with no frames.
    SetTickCountOverride(6001);
    UpdateFrameRate();
    EXPECT_EQ(FrameRateWindowStart, 6001);
    EXPECT_EQ(FrameRateFrames, 0);
    // Hands the clock back to real time for the tests that follow.
    SetTickCountOverride(std::nullopt);
    FrameRateWindowStart = FrameRateTick = FrameRateFrames = 0;
}

TEST(MouseCursor, ShowingRaisesTheCountToZeroOrMoreHidingBelowZero) {
    int32_t count = 0;
    MediaPlatform platform;
    // Stands in for the system's cursor counter, which answers the new count; the cursor is
    // visible while that is 0 or more.
    platform.showCursor = [&](bool show) { return show ? ++count : --count; };
    UseMediaPlatform(platform);
    ShowMouseCursor(false);
    EXPECT_EQ(count, -1);
    ShowMouseCursor(false);
    ShowMouseCursor(false);
    ShowMouseCursor(true);
    // However far the repeated hiding took the count down, one request to show must bring it back
    // to 0.
    EXPECT_EQ(count, 0);
    // From 3, hiding has to step down four times and stop at the first negative count.
    count = 3;
    ShowMouseCursor(false);
    EXPECT_EQ(count, -1);
    ResetRenderGlobals();
}

TEST(Boxes, OffsetMovesBothEdgesOfEachAxis) {
    calvix::CollisionBox box = MakeBox(1, 2, 3, 4, 5, 6);
    OffsetBox(box, 10, 20, 30);
    // The fields run x, y, x, y, z, z: 1 and 3 move by 10, 2 and 4 by 20, 5 and 6 by 30.
    EXPECT_EQ(box, (calvix::CollisionBox{11, 22, 13, 24, 35, 36}));
    EXPECT_EQ(MakeRectFromSize(5, 6, 10, 20), (calvix::CollisionRect{5, 6, 15, 26}));
}

// Bytes that are no picture give null when passed directly. From the package, a missing name also
// gives null, but an entry that is found and cannot be read throws.
TEST_F(DeviceCreation, TexturesFromBytesOrThePackage) {
    Install({FakeAdapter({1024, 768, 60, 22}, {}, {75})});
    ASSERT_EQ(CreateRenderDevice(9, 0, 0, 0, 0, 1, 75, false), 0);
    const Bytes garbage{1, 2, 3, 4, 5};
    EXPECT_EQ(CreateTextureFromBytes(garbage, 0, 0, 0xFFFF00FFu, 21, 2, 1, 2), nullptr);
    PackageEntries = {{QStringLiteral("s0.bmp"), garbage}};
    EXPECT_EQ(CreateTextureFromPackage(QStringLiteral("s1.bmp"), 0, 0, 0xFFFF00FFu, 21, 2, 1, 2), nullptr);
    // The entry is stored in lower case, so the throw also shows that names match without regard
    // to case; an unmatched name would have given null.
    EXPECT_THROW(CreateTextureFromPackage(QStringLiteral("S0.BMP"), 0, 0, 0xFFFF00FFu, 21, 2, 1, 2), Error);
    PackageEntries.clear();
}

}  // namespace
}  // namespace tk::test
