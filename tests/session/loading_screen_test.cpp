// The loading screen: the status text in the run log, the progress and its
// bound, when nothing is drawn, the loading interface's frame, and the plain
// screen of the logo and the status text.

#include "engine/session/loading_screen.h"

#include "render/render_fixture.h"
#include "world/loop_fixture.h"
#include "world/text_layout_fonts.h"

#include "engine/base/settings.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/script_state.h"
#include "engine/render/texture_table.h"
#include "engine/session/globals.h"
#include "engine/session/loading_progress.h"
#include "engine/world/update_systems.h"

#include "platform/gfx/resources.h"

#include "session/recorded_draws.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace tk {

namespace {

class PumpingHost : public RecordingHost {
public:
    void PumpEvents() override { ++pumps; }
    bool IsProgressHidden() override { return hidden; }
    int pumps = 0;
    bool hidden = false;
};

class LoadingScreenTest : public test::RecordedDrawing {
protected:
    void SetUp() override {
        kept = InstalledPorts();
        SessionGlobals::ResetAll();
        ClearSystemSlots();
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
        ports.session = &session;
        ports.loop = &loop;
        InstallPorts(ports);
    }
    void TearDown() override {
        ClearSystemSlots();
        RecordedDrawing::TearDown();
        SessionGlobals::ResetAll();
        InstallPorts(kept);
    }

    static TextureRef MakeTexture() {
        auto texture = std::make_shared<gfx::MemoryTexture>();
        EXPECT_TRUE(texture->Init(8, 8, 1, gfx::FormatA8R8G8B8));
        return texture;
    }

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
    ShowLoadingProgress(QStringLiteral("Loading sounds."), 0.1);

    EXPECT_EQ(updatesLoading, (std::vector<bool>{true, true}));
    EXPECT_EQ(loop.drawnElapsed.size(), 2u);
    EXPECT_EQ(host.pumps, 2);
    EXPECT_FALSE(IsLoadingFrame);
    // The loop port drew the frames; the plain screen was not drawn.
    EXPECT_TRUE(device->Calls().empty());

    // Outside play the plain screen is drawn, loading interface or not.
    PlayingFlag = false;
    ShowLoadingProgress(QStringLiteral("Loading map."), 0);
    EXPECT_EQ(loop.drawnElapsed.size(), 2u);
    EXPECT_EQ(host.pumps, 2);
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

}  // namespace

}  // namespace tk
