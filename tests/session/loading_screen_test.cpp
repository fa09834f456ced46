// The loading screen: the status text in the run log, the progress and its
// bound, when nothing is drawn, the loading interface's frame, and the plain
// screen of the logo and the status text, and how often the screen is shown.

#include "engine/session/loading_screen.h"

#include "render/render_fixture.h"
#include "world/loop_fixture.h"
#include "world/text_layout_fonts.h"

#include "engine/base/clock.h"
#include "engine/base/settings.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/script_state.h"
#include "engine/render/texture_table.h"
#include "engine/session/globals.h"
#include "engine/session/loading_progress.h"
#include "engine/world/editor_views.h"
#include "engine/world/update_systems.h"

#include "platform/gfx/resources.h"

#include "session/recorded_draws.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace tk {

namespace {

// The host and its views.
class PumpingHost : public RecordingHost, public NullEditorViews {
public:
    void PumpEvents() override { ++pumps; }
    bool IsProgressHidden(const ViewIdentity&) override { return hidden; }
    int pumps = 0;
    bool hidden = false;
};

class LoadingScreenTest : public test::RecordedDrawing {
protected:
    void SetUp() override {
        kept = InstalledPorts();
        SessionGlobals::ResetAll();
        RecordedDrawing::SetUp();
        // A device of the screen's size, outside a scene, as a loading step finds it.
        ASSERT_NO_FATAL_FAILURE(UseDeviceOfSize(640, 480));
        ASSERT_EQ(RenderDevice->EndScene(), gfx::Ok);
        device->ClearCalls();
        ScreenWidth = 640;
        ScreenHeight = 480;
        DeviceKind = 1;
        PlayingFlag = true;
        GameSettings.LoadingInterface.Kind = -1;
        EnginePorts ports = kept;
        ports.host = &host;
        ports.views = &host;
        ports.session = &session;
        ports.loop = &loop;
        InstallPorts(ports);
        SetTickCountOverride(StartTick);
        ResetLoadingProgress();
    }
    void TearDown() override {
        SetTickCountOverride(std::nullopt);
        RecordedDrawing::TearDown();
        SessionGlobals::ResetAll();
        InstallPorts(kept);
    }

    static TextureRef MakeTexture() {
        auto texture = std::make_shared<gfx::MemoryTexture>();
        EXPECT_TRUE(texture->Init(8, 8, 1, gfx::FormatA8R8G8B8));
        return texture;
    }

    static constexpr int32_t StartTick = 50000;
    // A frame is 1/30 s: 34 ms of whole ticks, 33 too few.
    static constexpr int32_t FrameTicks = 34;

    size_t Presents() const { return CallNames({"Present"}).size(); }

    using Draw = testing::RecordedDraw;
    std::vector<Draw> Draws() const { return testing::RecordedDraws(*device); }
    std::vector<std::string> CallNames(std::initializer_list<const char*> wanted) const {
        std::vector<std::string> names;
        for (const gfx::RecordedCall& call : device->Calls())
            for (const char* name : wanted)
                if (call.name == name) names.push_back(call.name);
        return names;
    }

    EnginePorts kept;
    PumpingHost host;
    testing::RecordingSession session;
    testing::FakeLoop loop;
};

TEST_F(LoadingScreenTest, TheProgressAddsWhilePlayingAndStopsAtOne) {
    const struct {
        const char* name;
        bool playing;
        double before, step, after;
    } cases[] = {
        {"a step adds", true, 0.25, 0.5, 0.75},
        {"0.3 on 0.8 leaves 1", true, 0.8, 0.3, 1.0},
        {"reaching 1 exactly", true, 0.75, 0.25, 1.0},
        // The bound is taken as a Single: a sum that is 1 as a Single stays.
        {"above 1 by less than a Single shows", true, 1.0, 1e-9, 1.0 + 1e-9},
        {"above 1 by a Single's step", true, 1.0, 1.2e-7, 1.0},
        {"a step of 0 does not move", true, 0.4, 0.0, 0.4},
        {"a negative step does not move", true, 0.4, -0.2, 0.4},
        {"not playing does not move", false, 0.4, 0.3, 0.4},
    };
    for (const auto& c : cases) {
        PlayingFlag = c.playing;
        LoadingProgress = c.before;
        ShowLoadingProgress(QStringLiteral("step"), c.step);
        EXPECT_DOUBLE_EQ(LoadingProgress, c.after) << c.name;
    }
}

TEST_F(LoadingScreenTest, TheTextBecomesTheStatusAndGoesToTheRunLog) {
    ShowLoadingProgress(QStringLiteral("Loading font sets."), 0);
    ShowLoadingProgress(QString(), 0.1);
    // Not playing (the editor's loaders): still logged.
    PlayingFlag = false;
    ShowLoadingProgress(QStringLiteral("Loading map."), 0.1);
    EXPECT_EQ(session.log, (std::vector<QString>{QStringLiteral("Loading font sets."), QStringLiteral("Loading map.")}));
    EXPECT_EQ(LoadingStatus, QStringLiteral("Loading map."));
    EXPECT_DOUBLE_EQ(LoadingProgress, 0.1);

    ResetLoadingProgress();
    EXPECT_TRUE(LoadingStatus.isEmpty());
    EXPECT_EQ(LoadingProgress, 0.0);
}

// While a frame is drawn or the host hides the progress, only the text is
// taken; with the software device the progress moves but nothing is drawn.
TEST_F(LoadingScreenTest, WhatStopsTheDrawingAndTheProgress) {
    const struct {
        const char* name;
        int16_t frameInProgress;
        bool hidden;
        int32_t deviceKind;
        double progress;
    } cases[] = {
        {"a frame being drawn", -1, false, 1, 0.0},
        {"the host hides it", 0, true, 1, 0.0},
        {"the software device", 0, false, 2, 0.5},
    };
    for (const auto& c : cases) {
        FrameInProgress = c.frameInProgress;
        host.hidden = c.hidden;
        DeviceKind = c.deviceKind;
        LoadingProgress = 0;
        LoadingStatus.clear();
        session.log.clear();
        device->ClearCalls();
        host.pumps = 0;
        ShowLoadingProgress(QStringLiteral("Loading sounds."), 0.5);
        EXPECT_EQ(session.log, std::vector<QString>{QStringLiteral("Loading sounds.")}) << c.name;
        EXPECT_EQ(LoadingStatus, QStringLiteral("Loading sounds.")) << c.name;
        EXPECT_DOUBLE_EQ(LoadingProgress, c.progress) << c.name;
        EXPECT_TRUE(device->Calls().empty()) << c.name;
        EXPECT_EQ(host.pumps, 0) << c.name;
        EXPECT_TRUE(loop.drawnElapsed.empty()) << c.name;
    }
}

TEST_F(LoadingScreenTest, ALoadingInterfaceIsUpdatedAndDrawnOncePerStepInsteadOfTheLogo) {
    LogoTexture = MakeTexture();
    const int32_t loading = Maps.Append();
    Maps[loading].IsInterface = true;
    GameSettings.LoadingInterface.Kind = loading;
    std::vector<bool> updatesLoading;
    InstallSystem(SystemSlot::Spawn, [&](int32_t) { updatesLoading.push_back(IsLoadingFrame); });
    loop.passes = 100;

    ShowLoadingProgress(QStringLiteral("Loading items."), 0.1);
    SetTickCountOverride(StartTick + FrameTicks);
    ShowLoadingProgress(QStringLiteral("Loading sounds."), 0.1);

    EXPECT_EQ(updatesLoading, (std::vector<bool>{true, true}));
    EXPECT_EQ(loop.drawnElapsed.size(), 2u);
    EXPECT_EQ(host.pumps, 2);
    EXPECT_FALSE(IsLoadingFrame);
    // The loop port drew the frames; the plain screen was not drawn.
    EXPECT_TRUE(device->Calls().empty());

    // Within the frame the step pumps but is not shown; the end of the load shows it.
    ShowLoadingProgress(QStringLiteral("Loading maps."), 0.1);
    EXPECT_EQ(loop.drawnElapsed.size(), 2u);
    EXPECT_EQ(host.pumps, 3);
    FinishLoadingProgress();
    EXPECT_EQ(updatesLoading, (std::vector<bool>{true, true, true}));
    EXPECT_EQ(loop.drawnElapsed.size(), 3u);
    EXPECT_TRUE(device->Calls().empty());

    // Outside play the plain screen is drawn, loading interface or not.
    PlayingFlag = false;
    SetTickCountOverride(StartTick + 2 * FrameTicks);
    ShowLoadingProgress(QStringLiteral("Loading map."), 0);
    EXPECT_EQ(loop.drawnElapsed.size(), 3u);
    EXPECT_EQ(host.pumps, 3);
    EXPECT_EQ(CallNames({"Clear", "Present"}), (std::vector<std::string>{"Clear", "Present"}));
}

TEST_F(LoadingScreenTest, ThePlainScreenIsBlackWithTheLogoAndTheStatusTextOfFont0) {
    const TextureRef logo = MakeTexture(), fontTexture = MakeTexture();
    LogoTexture = logo;
    testing::LoadTestFont(20);
    Fonts[0].Texture = AddTexture(fontTexture);

    ShowLoadingProgress(QStringLiteral("Ab"), 0);

    EXPECT_EQ(host.pumps, 1);
    EXPECT_EQ(CallNames({"Clear", "BeginScene", "EndScene", "Present"}),
              (std::vector<std::string>{"Clear", "BeginScene", "EndScene", "Present"}));
    for (const gfx::RecordedCall& call : device->Calls()) {
        if (call.name != "Clear") continue;
        EXPECT_EQ(call.args[0], uint32_t(gfx::ClearTarget));
        EXPECT_EQ(call.args[1], 0xFF000000u);
    }
    const std::vector<Draw> draws = Draws();
    ASSERT_FALSE(draws.empty());
    EXPECT_EQ(draws[0].texture, logo.get());
    // Vertex 1 is the top left corner.
    EXPECT_FLOAT_EQ(draws[0].vertices[1].x, 320 - 256 - 0.5f);
    EXPECT_FLOAT_EQ(draws[0].vertices[1].y, 240 - 128 - 0.5f);
    EXPECT_EQ(draws[0].vertices[0].diffuse, 0xFFFFFFFFu);
    // Each glyph with its shadow first: two characters, two quads each.
    ASSERT_EQ(draws.size(), 5u);
    for (size_t d = 1; d < draws.size(); ++d) {
        EXPECT_EQ(draws[d].texture, fontTexture.get());
        const bool shadow = d % 2 == 1;
        EXPECT_EQ(draws[d].vertices[0].diffuse, shadow ? 0x80000000u : 0xFF909090u) << d;
    }
    // The unshadowed glyph's top at the screen's height less the line height.
    EXPECT_FLOAT_EQ(draws[2].vertices[1].y, 480 - 20 - 0.5f);
    EXPECT_FLOAT_EQ(draws[2].vertices[1].x, 0 - 0.5f);
}

TEST_F(LoadingScreenTest, WithoutFont0ThePlainScreenShowsTheLogoAlone) {
    const TextureRef logo = MakeTexture();
    LogoTexture = logo;
    ShowLoadingProgress(QStringLiteral("Loading font sets."), 0);
    const std::vector<Draw> draws = Draws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].texture, logo.get());
    EXPECT_EQ(CallNames({"Present"}), std::vector<std::string>{"Present"});
}

// Before the device is made (the loaders of a start that has none yet)
// there is nothing to draw on, and nothing raises.
TEST_F(LoadingScreenTest, WithoutADeviceOnlyTheTextAndTheProgressAreTaken) {
    RenderDevice.reset();
    device = nullptr;
    EXPECT_NO_THROW(ShowLoadingProgress(QStringLiteral("Loading font sets."), 0.2));
    EXPECT_EQ(session.log, std::vector<QString>{QStringLiteral("Loading font sets.")});
    EXPECT_DOUBLE_EQ(LoadingProgress, 0.2);
}

// A frame's time is counted from the step last shown, not the step before,
// across the tick counter's wrap.
TEST_F(LoadingScreenTest, TheScreenIsShownAtMostOncePerFrame) {
    const struct {
        int32_t tick;
        bool shown;
    } steps[] = {
        {-20, true},  // the first step of a load
        {13, false},  // 33 ms on
        {14, true},   // 34 ms on
        {30, false},
        {47, false},  // 17 ms after the step before, 33 after the one shown
        {48, true},
        {48 + 500, true},
    };
    size_t presents = 0;
    for (const auto& step : steps) {
        SetTickCountOverride(step.tick);
        ShowLoadingProgress(QStringLiteral("step"), 0.01);
        if (step.shown) ++presents;
        EXPECT_EQ(Presents(), presents) << step.tick;
    }
    // Every step pumped and advanced, shown or not.
    EXPECT_EQ(host.pumps, int(std::size(steps)));
    EXPECT_NEAR(LoadingProgress, 0.07, 1e-12);

    // A new load shows its first step at once.
    ResetLoadingProgress();
    ShowLoadingProgress(QStringLiteral("step"), 0);
    EXPECT_EQ(Presents(), presents + 1);
}

// Twelve steps 10 ms apart, each text one character longer than the last:
// the end of the load shows the last step's text, once.
TEST_F(LoadingScreenTest, ALoadOfManyStepsPresentsFewerFramesAndEndsWithTheLastText) {
    LogoTexture = MakeTexture();
    testing::LoadTestFont(20);
    Fonts[0].Texture = AddTexture(MakeTexture());
    constexpr int steps = 12;
    for (int i = 0; i < steps; ++i) {
        SetTickCountOverride(StartTick + 10 * i);
        ShowLoadingProgress(QString(i + 1, QLatin1Char('A')), 0);
    }
    // Shown at 0, 40 and 80 ms; the step at 110 is owed.
    EXPECT_EQ(Presents(), 3u);
    device->ClearCalls();
    FinishLoadingProgress();
    EXPECT_EQ(Presents(), 1u);
    // The logo, then a shadow and a glyph for each of the last text's characters.
    EXPECT_EQ(Draws().size(), size_t(1 + 2 * steps));

    // Nothing is owed after that, nor after a load whose last step was shown.
    device->ClearCalls();
    FinishLoadingProgress();
    SetTickCountOverride(StartTick + 1000);
    ShowLoadingProgress(QStringLiteral("Starting game..."), 0);
    FinishLoadingProgress();
    EXPECT_EQ(Presents(), 1u);
}

// An owed step is not shown where the step itself would not have been.
TEST_F(LoadingScreenTest, TheEndOfALoadShowsNothingWhereAStepWouldNot) {
    const struct {
        const char* name;
        int16_t frameInProgress;
        bool hidden;
        int32_t deviceKind;
    } cases[] = {
        {"a frame being drawn", -1, false, 1},
        {"the host hides it", 0, true, 1},
        {"the software device", 0, false, 2},
    };
    for (const auto& c : cases) {
        FrameInProgress = 0;
        host.hidden = false;
        DeviceKind = 1;
        ResetLoadingProgress();
        ShowLoadingProgress(QStringLiteral("Loading items."), 0);
        ShowLoadingProgress(QStringLiteral("Loading sounds."), 0);
        FrameInProgress = c.frameInProgress;
        host.hidden = c.hidden;
        DeviceKind = c.deviceKind;
        device->ClearCalls();
        FinishLoadingProgress();
        EXPECT_EQ(Presents(), 0u) << c.name;
    }
}

}  // namespace

}  // namespace tk
