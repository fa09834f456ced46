// One frame: the clear by the depth format, the interfaces in their drawing
// order, the loading frame's logo, the message log, the boxes and the
// cursor, the present, and the flag the loading screen waits on.

#include "engine/session/frame_drawing.h"

#include "render/render_fixture.h"
#include "world/text_layout_fonts.h"

#include "engine/base/error.h"
#include "engine/base/random.h"
#include "engine/base/settings.h"
#include "engine/load/resource_release.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/message_boxes.h"
#include "engine/model/message_log.h"
#include "engine/model/resources.h"
#include "engine/model/script_state.h"
#include "engine/render/drawing_state.h"
#include "engine/render/effect_drawing.h"
#include "engine/render/frame_advance.h"
#include "engine/render/map_drawing.h"
#include "engine/render/screen_drawing.h"
#include "engine/render/texture_table.h"
#include "engine/world/editor_views.h"
#include "engine/world/frame_stamp.h"
#include "engine/world/input_system.h"
#include "engine/world/text_layout.h"

#include "platform/gfx/resources.h"

#include "session/recorded_draws.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

namespace tk {

namespace {

// Stands in for the editor's views: it answers each background question with the white flag and
// keeps the views it was asked about, in order.
class BackgroundHost : public NullEditorViews {
public:
    bool IsBackgroundShown(const ViewIdentity& view) override {
        asked.push_back(view);
        return white;
    }
    bool white = false;
    std::vector<ViewIdentity> asked;
};

// Prepares a 640 x 480 playing session on a recording device. Tests read the outcome from the maps
// the fields pass was given and from the device calls made since the last ClearCalls.
class FrameDrawingTest : public test::RecordedDrawing {
protected:
    void SetUp() override {
        RecordedDrawing::SetUp();
        // A device of the screen's size, outside a scene, as a frame starts.
        ASSERT_NO_FATAL_FAILURE(UseDeviceOfSize(640, 480));
        // DrawFrame begins and ends its own scene, so the one left open by the set-up has to be
        // closed first.
        ASSERT_EQ(RenderDevice->EndScene(), gfx::Ok);
        ScreenWidth = 640;
        ScreenHeight = 480;
        PlayingFlag = true;
        // The fields slot records which map each view drew.
        test::InstallEmptyMapPasses();
        InstallMapPass(MapPassSlot::Fields, [this](const MapView& view) {
            drawn.push_back(view.Map);
            // Keeps the flag's value from the middle of the drawing, which cannot be seen once
            // DrawFrame has returned.
            inProgress.push_back(FrameInProgress);
        });
        // Drops the calls made by the set-up, among them its own EndScene, so that tests can count
        // the calls of DrawFrame alone.
        device->ClearCalls();
    }
    void TearDown() override { RecordedDrawing::TearDown(); }

    // Returns the index of the new map, which is the value the fields pass records when it is
    // drawn.
    static int32_t AddInterface(uint8_t shown, int32_t priority) {
        GameMap map;
        map.IsInterface = true;
        map.Shown = shown;
        map.Priority = priority;
        return Maps.Append(std::move(map));
    }

    static TextureRef MakeTexture() {
        auto texture = std::make_shared<gfx::MemoryTexture>();
        EXPECT_TRUE(texture->Init(8, 8, 1, gfx::FormatA8R8G8B8));
        return texture;
    }

    // An effect of one screen quad of the texture, as the cursor.
    static int32_t AddCursorEffect(const TextureRef& texture) {
        EffectFrame frame;
        frame.Picture.tgKind = calvix::GraphicPicture;
        frame.Picture.tgTexture = AddTexture(texture);
        frame.Width = 16, frame.Height = 16;
        frame.TilesPerRow = frame.TilesPerColumn = 1;
        frame.FrameCount = 1;
        frame.FrameDuration = 100;
        frame.Mode = EffectWorldQuad;
        Effect effect;
        effect.Graphics = {frame};
        effect.SequenceFrameDuration = 100;
        effect.Timeline.push_back({EffectKey{}});
        Effects.push_back(effect);
        return int32_t(Effects.size()) - 1;
    }

    using Draw = testing::RecordedDraw;
    // Every user-memory draw with the texture bound at stage 0 then.
    std::vector<Draw> Draws() const { return testing::RecordedDraws(*device); }
    // Compares texture addresses, so each layer under test needs a texture of its own to be told
    // apart.
    size_t DrawsWith(const TextureRef& texture) const {
        size_t n = 0;
        for (const Draw& d : Draws()) n += d.texture == texture.get();
        return n;
    }

    std::vector<int32_t> drawn;
    std::vector<int16_t> inProgress;
};

TEST_F(FrameDrawingTest, InterfacesAreDrawnByPriorityThenIndex) {
    struct Interface {
        uint8_t shown;
        int32_t priority;
    };
    struct Case {
        const char* name;
        std::vector<Interface> interfaces;
        std::vector<int32_t> expected;
    };
    // Expected values are positions in the case's own list. With priorities 5, 1, 3 the order is
    // 1, 2, 0; equal priorities keep the order of the list. The fourth case pins the limit:
    // 2147483134 is still drawn, 2147483135 and above are not, and the lowest integer comes first.
    const Case cases[] = {
        {"ascending priorities", {{1, 5}, {1, 1}, {1, 3}}, {1, 2, 0}},
        {"equal priorities by index", {{1, 2}, {1, 2}, {1, 1}, {1, 2}}, {2, 0, 1, 3}},
        {"only a shown of exactly 1", {{2, 0}, {1, 4}, {0, 1}, {255, 1}}, {1}},
        {"never-drawn priorities", {{1, 2147483135}, {1, 2147483134}, {1, 2147483647}, {1, -2147483647 - 1}},
         {3, 1}},
        {"none on", {{0, 1}, {2, 1}}, {}},
    };
    for (const Case& c : cases) {
        // The size is given as the highest index, so -1 empties the list and the next map appended
        // gets index 0.
        Maps.Resize(-1);
        // A map that is no interface is never drawn on its own.
        GameMap plain;
        plain.Shown = 1;
        Maps.Append(plain);
        std::vector<int32_t> expected;
        for (const Interface& i : c.interfaces) AddInterface(i.shown, i.priority);
        // The plain map took index 0, which moves each interface up by one.
        for (int32_t index : c.expected) expected.push_back(index + 1);
        drawn.clear();
        DrawFrame();
        EXPECT_EQ(drawn, expected) << c.name;
    }
}

TEST_F(FrameDrawingTest, InterfacesAreDrawnAtTheirRoundedScreenOffsets) {
    const int32_t index = AddInterface(1, 0);
    Maps[index].ScreenX = 2.5f;
    Maps[index].ScreenY = 3.5f;
    std::vector<std::pair<int32_t, int32_t>> origins;
    // The pass holds a reference to a local, so it must not run after this test; the next SetUp
    // installs another in its place.
    InstallMapPass(MapPassSlot::Fields, [&](const MapView& view) { origins.emplace_back(view.X, view.Y); });
    DrawFrame();
    // Halves round to the even number: 2.5 gives 2, while 3.5 gives 4.
    EXPECT_EQ(origins, (std::vector<std::pair<int32_t, int32_t>>{{2, 4}}));
}

TEST_F(FrameDrawingTest, TheClearFollowsTheDepthFormatAndTheEditorsBackground) {
    struct Case {
        int32_t depthFormat;
        bool white;
        uint32_t flags;
    };
    constexpr uint32_t all = gfx::ClearTarget | gfx::ClearZBuffer | gfx::ClearStencil;
    constexpr uint32_t depth = gfx::ClearTarget | gfx::ClearZBuffer;
    // Three groups of formats: those that clear colour, depth and stencil, those that clear colour
    // and depth, and those that clear colour alone. White and black are mixed through the groups
    // to show that the background does not depend on the format.
    const Case cases[] = {
        {75, false, all},   {79, false, all},   {73, true, all},   {80, false, depth},
        {77, true, depth},  {71, false, depth}, {0, false, gfx::ClearTarget},
        {72, false, gfx::ClearTarget}, {74, true, gfx::ClearTarget},
    };
    BackgroundHost host;
    InstallPort(&EnginePorts::views, &host);
    for (const Case& c : cases) {
        DepthBufferFormat = c.depthFormat;
        host.white = c.white;
        device->ClearCalls();
        DrawFrame();
        const auto clears = device->CallsNamed("Clear");
        ASSERT_EQ(clears.size(), 1u) << c.depthFormat;
        EXPECT_EQ(clears[0].args[0], c.flags) << c.depthFormat;
        // The background is opaque white or opaque black.
        EXPECT_EQ(clears[0].args[1], c.white ? 0xFFFFFFFFu : 0xFF000000u) << c.depthFormat;
    }
    // The host is a local, so the port must be emptied before it goes out of scope.
    InstallPort(&EnginePorts::views, nullptr);
}

// The clear is asked of the program's view that the frame is drawn into.
TEST_F(FrameDrawingTest, TheClearAsksTheViewsForTheTargetDrawn) {
    BackgroundHost views;
    InstallPort(&EnginePorts::views, &views);
    ViewTarget = 4;
    DrawFrame();
    ViewIdentity target;
    target.Target = 4;
    // Comparing the whole list also checks that the question is asked just once in the frame.
    EXPECT_EQ(views.asked, std::vector<ViewIdentity>{target});
    InstallPort(&EnginePorts::views, nullptr);
}

TEST_F(FrameDrawingTest, TheMessageLogFadesFromTenSecondsWithItsShadowAtHalf) {
    testing::LoadTestFont();
    const TextureRef fontTexture = MakeTexture();
    Fonts[0].Texture = AddTexture(fontTexture);
    struct Case {
        int32_t age;
        uint32_t top, bottom, shadow;
    };
    // The opacity falls from full at 10000 ms to nothing at 15000 ms. At 12500 half is left, 0x80,
    // and the shadow has half of that, 0x40. At 14000 a fifth is left, 0x33, and the shadow has a
    // tenth, 25.5, rounded up to 0x1A.
    const Case cases[] = {
        {0, 0xFFFFFFFFu, 0xFF909090u, 0x80000000u},
        {12500, 0x80FFFFFFu, 0x80909090u, 0x40000000u},
        {14000, 0x33FFFFFFu, 0x33909090u, 0x1A000000u},
    };
    for (const Case& c : cases) {
        MessageLog.clear();
        MessageLogEntry entry;
        entry.Text = QStringLiteral("A");
        entry.Glyphs = {testing::TestGlyph('A')};
        entry.LineCount = 1;
        entry.Age = c.age;
        MessageLog.push_back(entry);
        device->ClearCalls();
        DrawFrame();
        std::vector<Draw> glyphs;
        // The returned vector lives until the loop ends, so its draws can be moved out.
        for (Draw& d : Draws())
            if (d.texture == fontTexture.get()) glyphs.push_back(std::move(d));
        // The shadow, then the glyph, on the bottom line.
        ASSERT_EQ(glyphs.size(), 2u) << c.age;
        EXPECT_EQ(glyphs[0].vertices[0].diffuse, c.shadow) << c.age;
        EXPECT_EQ(glyphs[1].vertices[1].diffuse, c.top) << c.age;     // top left
        EXPECT_EQ(glyphs[1].vertices[0].diffuse, c.bottom) << c.age;  // bottom left
        // The line is 16 pixels high and touches the bottom edge: 480 - 16 = 464, less the half
        // pixel by which screen quads are shifted.
        EXPECT_FLOAT_EQ(glyphs[1].vertices[1].y, 480 - 16 - 0.5f) << c.age;
    }
}

TEST_F(FrameDrawingTest, WithoutAFontTheBoxesAndTheCursorAreStillDrawn) {
    const TextureRef skin = MakeTexture(), cursor = MakeTexture();
    SystemTextures[0] = skin;
    BuiltInMessageBox& box = MessageBoxes[0];
    box.Visible = true;
    box.Width = 4, box.Height = 2;
    // The entry is there so that its absence from the draws comes from the missing font and not
    // from an empty log.
    MessageLogEntry entry;
    entry.Text = QStringLiteral("A");
    entry.Glyphs = {65};
    entry.LineCount = 1;
    MessageLog.push_back(entry);
    CursorEffect.Index = AddCursorEffect(cursor);
    GameCursor = {100, 50};
    CursorColor = int32_t(0xFF336699u);
    DrawFrame();
    const std::vector<Draw> draws = Draws();
    EXPECT_GT(DrawsWith(skin), 0u);
    ASSERT_EQ(DrawsWith(cursor), 1u);
    // The boxes and the cursor are all there is: no log without a font.
    EXPECT_EQ(draws.size(), DrawsWith(skin) + 1);
    // The cursor comes last, so it lies over the boxes.
    EXPECT_EQ(draws.back().texture, cursor.get());
    EXPECT_EQ(draws.back().vertices[0].diffuse, 0xFF336699u);
    // The 16-pixel quad is centred on the cursor position: 100 - 8 - 0.5 = 91.5, and 50 - 8 - 0.5
    // = 41.5 below.
    EXPECT_FLOAT_EQ(draws.back().vertices[1].x, 100 - 8 - 0.5f);
    EXPECT_FLOAT_EQ(draws.back().vertices[1].y, 50 - 8 - 0.5f);
}

TEST_F(FrameDrawingTest, TheLoadingFrameFadesTheLogoOverThreeSeconds) {
    const TextureRef logo = MakeTexture(), cursor = MakeTexture();
    LogoTexture = logo;
    CursorEffect.Index = AddCursorEffect(cursor);
    // This interface is on and would be drawn in an ordinary frame; the loading frame must leave
    // it out, and the cursor too.
    AddInterface(1, 0);
    const int32_t loading = AddInterface(0, 0);
    GameSettings.LoadingInterface.Kind = loading;
    IsLoadingFrame = true;
    // Pairs of elapsed time and expected alpha. The time is added before the logo is drawn and
    // sums up over the frames: 750 of 3000 ms leaves 191 (0xBF), 1500 leaves 127.5, rounded to
    // 0x80, and 3000 leaves 0. The last frame goes past the end, where the alpha must stay at 0
    // and not wrap round.
    const std::pair<int32_t, uint32_t> frames[] = {{0, 0xFFu}, {750, 0xBFu}, {750, 0x80u}, {1500, 0x00u}, {40, 0x00u}};
    for (const auto& [elapsed, alpha] : frames) {
        FrameElapsed = elapsed;
        drawn.clear();
        device->ClearCalls();
        DrawFrame();
        // Only the loading interface, turned on or not, then the logo over it.
        EXPECT_EQ(drawn, std::vector<int32_t>{loading});
        const std::vector<Draw> draws = Draws();
        ASSERT_EQ(draws.size(), 1u) << elapsed;
        EXPECT_EQ(draws[0].texture, logo.get());
        EXPECT_EQ(draws[0].vertices[0].diffuse >> 24, alpha) << LogoFadeTime;
    }
    // The clock runs on after the fade is over: 750 + 750 + 1500 + 40.
    EXPECT_EQ(LogoFadeTime, 3040);
}

// The logo's fade, a box's reveal and the cursor's particles move on in the
// frame's first drawing only, and the cursor draws its random numbers there.
TEST_F(FrameDrawingTest, TheScreenLayersMoveOnOnceAFrame) {
    struct Case {
        const char* name;
        std::function<void()> setUp;
        std::function<int64_t()> clock;
    };
    // Each case sets up one layer and names a value that changes when that layer moves on, so the
    // same steps can test all of them.
    const std::vector<Case> cases = {
        {"the loading logo",
         [] {
             LogoTexture = MakeTexture();
             IsLoadingFrame = true;
         },
         [] { return int64_t(LogoFadeTime); }},
        {"a box's reveal",
         [] {
             BuiltInMessageBox& box = MessageBoxes[0];
             box.Visible = true;
             box.Width = 4, box.Height = 2;
             box.TextGlyphs = {65, 66, 67};
             box.TextSpeed = 100;
         },
         [] { return int64_t(MessageBoxes[0].RevealTime); }},
        {"the cursor's particles",
         [] {
             CursorEffect.Index = AddCursorEffect(MakeTexture());
             EffectFrame& frame = Effects.back().Graphics[0];
             frame.Mode = EffectEmitter;
             frame.ParticleLifetime = {500, 900};
             frame.EmissionInterval = {5, 15};
             frame.StartSize = {1, 1};
         },
         [] { return CursorPlayback.empty() ? -1 : int64_t(CursorPlayback[0].EmittedCount); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Run by hand so that every case starts from fresh state. The order keeps the calls
        // paired: the first TearDown answers the framework's SetUp, and the framework's TearDown
        // answers the last SetUp here.
        TearDown();
        SetUp();
        testing::LoadTestFont();
        Fonts[0].Texture = AddTexture(MakeTexture());
        SystemTextures[0] = MakeTexture();
        c.setUp();
        SeedRandom(41);
        FrameElapsed = 40;
        NextFrameStamp();
        const int64_t before = c.clock();
        DrawFrame();
        const int64_t first = c.clock();
        // A copy of the generator's whole state; if it still equals the live one after the second
        // drawing, that drawing took no random numbers.
        const std::mt19937 random = RandomGenerator();
        EXPECT_NE(first, before);
        DrawFrame();
        // The stamp has not changed, so this is a second drawing of the same frame and the clock
        // must stand still.
        EXPECT_EQ(c.clock(), first);
        EXPECT_TRUE(RandomGenerator() == random);
        // The second drawing must not leave the switch off, or later drawings would stay frozen.
        EXPECT_TRUE(DrawingAdvances);
        // A new stamp starts the next frame, in which the layer moves on again.
        NextFrameStamp();
        DrawFrame();
        EXPECT_NE(c.clock(), first);
    }
}

TEST_F(FrameDrawingTest, TheEditorDrawsTheMapOfItsRootViewField) {
    PlayingFlag = false;
    // This interface would be drawn during play; the editor must show only the map chosen by the
    // root field.
    AddInterface(1, 0);
    GameMap map;
    map.UpperX = map.UpperY = map.UpperZ = 0;
    const int32_t shown = Maps.Append(map);
    InterfaceField root;
    root.FocusMap = shown;
    // The root view's fields are kept in the map at index -1, and FocusMap of the field there
    // picks the map to draw.
    Maps[-1].Fields = {root};
    DrawFrame();
    EXPECT_EQ(drawn, std::vector<int32_t>{shown});
}

// A drawer that raises ends the frame with its error, yet the loading
// screen is not held back and the scene is ended.
TEST_F(FrameDrawingTest, AFailingDrawerStillClearsTheFrameInProgress) {
    AddInterface(1, 0);
    InstallMapPass(MapPassSlot::Fields, [this](const MapView&) {
        inProgress.push_back(FrameInProgress);
        throw Error(-1, QStringLiteral("drawer failed"));
    });
    EXPECT_THROW(DrawFrame(), Error);
    // FrameInProgress is -1 while a drawer runs and must be 0 again even though the error leaves
    // DrawFrame.
    EXPECT_EQ(inProgress, std::vector<int16_t>{-1});
    EXPECT_EQ(FrameInProgress, 0);
    // The phase keeps the name of the step that failed, so the error can be traced to it.
    EXPECT_EQ(LoopPhase, QStringLiteral("Drawing Fields"));
    EXPECT_EQ(device->CallsNamed("EndScene").size(), 1u);
    EXPECT_TRUE(device->CallsNamed("Present").empty());
    // The next frame draws as usual.
    InstallMapPass(MapPassSlot::Fields, [](const MapView&) {});
    DrawFrame();
    // The calls were not cleared after the failed frame, so a count of 1 also confirms that it
    // presented nothing.
    EXPECT_EQ(device->CallsNamed("Present").size(), 1u);
    EXPECT_EQ(LoopPhase, QStringLiteral("Done Drawing"));
}

// The test-play switches: no window sets them here, so by default neither
// the frame rate nor the picking image reaches the screen.
TEST_F(FrameDrawingTest, TheTestPlaySwitchesAreOffByDefault) {
    testing::LoadTestFont();
    const TextureRef fontTexture = MakeTexture();
    Fonts[0].Texture = AddTexture(fontTexture);
    // Checked before the loop below writes to both switches.
    EXPECT_FALSE(CheatShowFps);
    EXPECT_FALSE(CheatHitTestView);
    struct Case {
        bool showFps, hitTestView, picking, skipPresent;
        size_t textDraws, presents;
    };
    const Case cases[] = {
        {false, false, false, false, 0, 1},
        {true, false, false, false, 4 * 2, 1},  // "0.00" with shadows
        {false, false, true, false, 0, 0},      // a picking frame stays off the screen
        {false, true, true, false, 0, 1},       // unless it is to be shown
        {false, false, false, true, 0, 0},      // the editor's export
    };
    for (const Case& c : cases) {
        CheatShowFps = c.showFps;
        CheatHitTestView = c.hitTestView;
        PickingMode = c.picking;
        SkipPresent = c.skipPresent;
        device->ClearCalls();
        DrawFrame();
        EXPECT_EQ(DrawsWith(fontTexture), c.textDraws) << c.showFps << c.hitTestView << c.picking;
        EXPECT_EQ(device->CallsNamed("Present").size(), c.presents) << c.showFps << c.hitTestView << c.picking;
    }
}

// The installed fields pass draws the interface's fields in the frame.
TEST_F(FrameDrawingTest, InstalledPassesDrawTheFieldsOfTheInterfaces) {
    testing::LoadTestFont();
    const TextureRef fontTexture = MakeTexture();
    Fonts[0].Texture = AddTexture(fontTexture);
    const int32_t index = AddInterface(1, 0);
    Maps[index].SunColor = -1;
    InterfaceField field;
    field.X = 10, field.Y = 20, field.Width = 100, field.FittedHeight = 16;
    field.FontIndex = 0;
    field.Value = Variant(QStringLiteral("Hi"));
    field.GlyphLines = {testing::TestGlyph('H'), testing::TestGlyph('i')};
    field.Color1[0] = field.Color2[0] = -1;
    Maps[index].Fields = {field};
    // With empty passes the field leaves no glyph draws. This first frame is the baseline showing
    // that the later draws come from the passes set by InstallFrameDrawing.
    test::InstallEmptyMapPasses();
    DrawFrame();
    EXPECT_EQ(DrawsWith(fontTexture), 0u);
    InstallFrameDrawing();
    device->ClearCalls();
    DrawFrame();
    // One draw for each of the two glyphs, with no shadows here.
    EXPECT_EQ(DrawsWith(fontTexture), 2u);
}

// The cursor's effect and the logo go with the other resources.
TEST_F(FrameDrawingTest, ReleasedResourcesTakeTheCursorAndTheLogo) {
    RenderResourceReleaser releaser;
    InstallPort(&EnginePorts::releaser, &releaser);
    const TextureRef logo = MakeTexture(), cursor = MakeTexture();
    LogoTexture = logo;
    SystemTextures = {MakeTexture(), MakeTexture()};
    CursorEffect.Index = AddCursorEffect(cursor);
    DrawFrame();
    // The cursor has to be seen once before the release, or the empty frame at the end would prove
    // nothing.
    ASSERT_EQ(DrawsWith(cursor), 1u);
    LoadedResourceKinds = AllResourceKinds;
    TerminateResources(AllResourceKinds);
    EXPECT_TRUE(TextureTable.empty());
    // The test's own reference still holds the texture, so this checks that the engine let go of
    // its one.
    EXPECT_EQ(LogoTexture, nullptr);
    EXPECT_EQ(SystemTextures[0], nullptr);
    EXPECT_EQ(SystemTextures[1], nullptr);
    // The cursor still names its effect, which is gone: nothing is drawn.
    device->ClearCalls();
    DrawFrame();
    EXPECT_TRUE(Draws().empty());
    // The releaser is a local as well, so the port may not outlive it.
    InstallPort(&EnginePorts::releaser, nullptr);
}

}  // namespace
}  // namespace tk
