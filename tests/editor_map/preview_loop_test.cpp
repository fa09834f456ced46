/*
 * Runs preview loops, nested ones included, without a real window or any waiting. The fixture
 * installs a loop port that notes each drawn frame and a host port whose event pump calls a
 * script. The script is told the depth and the pass, and from inside the pump it starts further
 * previews or stops running ones, as a dialog's event handler would. The tests then compare the
 * frames, the order of closing and the view globals, which must be back to the panel's values once
 * the outermost loop returns.
 */
#include "editor/map/editor_hooks.h"
#include "editor/map/map_view_state.h"
#include "editor/map/preview_loop.h"
#include "editor/project/editor_state.h"
#include "engine/render/direct3d.h"
#include "engine/base/settings.h"
#include "engine/hooks/ports.h"
#include "engine/model/game_map.h"
#include "engine/model/globals.h"
#include "engine/render/drawing_state.h"
#include "engine/world/loop_port.h"
#include "support/recording_host.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace tk {
namespace {

// Stands in for a dialog's preview area with a fixed handle and size. The size is fractional on
// purpose in one test: a width of 50.5 is drawn as 50.
class FakeBox : public PreviewBox {
public:
    FakeBox(gfx::WindowHandle window, double width, double height) : window_(window), w_(width), h_(height) {}
    gfx::WindowHandle Window() override { return window_; }
    double InnerWidth() override { return w_; }
    double InnerHeight() override { return h_; }

private:
    gfx::WindowHandle window_;
    double w_, h_;
};

// A loop with a device that never sleeps; each frame drawn is noted with
// the view it was drawn for.
class FrameLoop : public NullLoopPort {
public:
    struct Frame {
        int32_t depth, shownMap, width, height;
        friend bool operator==(const Frame&, const Frame&) = default;
    };
    void Sleep(int32_t) override {}
    bool DeviceExists() override { return true; }
    // The view size is brought up to date before it is noted, since a nested preview may have left
    // the size of another box behind.
    void DrawFrame() override {
        UpdateViewSize();
        frames.push_back({PreviewDepth, ShownMap, ScreenWidth, ScreenHeight});
    }
    std::vector<Frame> frames;
};

// The dialogs' event handlers: what runs at each pump, by how many passes
// each depth has made.
class DialogHost : public NullHost {
public:
    // The pass is counted before the script runs, because the script may start a nested loop that
    // pumps again before this call returns. Counts are kept by depth, so a second preview at the
    // same depth carries on from the first one's count.
    void PumpEvents() override {
        const int32_t pass = ++passes[PreviewDepth];
        if (script) script(PreviewDepth, pass);
    }
    std::function<void(int32_t depth, int32_t pass)> script;
    std::map<int32_t, int32_t> passes;
};

class PreviewLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        Reset();
        Maps.Append();
        Maps.Append();
        Maps.Append();
        // The upper values are last indices, so this map has 6 by 4 by 1 cells.
        Maps[1].UpperX = 5, Maps[1].UpperY = 3, Maps[1].UpperZ = 0;
        // Maps accepts index -1; the first field there carries the camera mode that a later test
        // watches.
        Maps[-1].Fields.resize(1);
        ShownMap = 0;
        PanelKind = 2;
        MapBoxSize = {640, 480};
        MapScrollX = 320;
        MapScrollY = 240;
        MapExtent = {1024, 768, 256};
        // Differs from the zoom of 1 that a preview without its own zoom gets, so a view that is
        // not put back shows up.
        ViewZoom = 0.5f;
        EditorLayer = 3;
        InstallPort(&EnginePorts::loop, static_cast<LoopPort*>(&loop));
        InstallPort(&EnginePorts::host, static_cast<HostPort*>(&host));
    }
    // The ports point at members of this fixture and must not stay installed once it is gone.
    void TearDown() override {
        Reset();
        PortGlobals::Reset();
    }
    static void Reset() {
        GameDataGlobals::ResetAll();
        MapViewGlobals::Reset();
        EditorHookGlobals::Reset();
        EditorStateGlobals::Reset();
        PreviewLoopGlobals::Reset();
        QuitRequest = false;
        ViewZoom = 1;
    }

    FrameLoop loop;
    DialogHost host;
};

TEST_F(PreviewLoopTest, NestedPreviewsEachDrawIntoTheirOwnBox) {
    FakeBox outer(11, 100, 80), inner(22, 50.5, 40);
    std::vector<std::string> closed;
    host.script = [&](int32_t depth, int32_t pass) {
        if (depth == 1 && pass == 2) {
            PreviewRequest request;
            request.map = 2;
            request.zoom = 0.25f;
            request.closeDialog = [&] { closed.push_back("inner"); };
            EXPECT_EQ(RunPreviewLoop(inner, request), PreviewOutcome::Ended);
            EXPECT_EQ(ShownMap, 1);  // the outer preview's view is back
            EXPECT_EQ(ViewZoom, 1);
        }
        if (depth == 2 && pass == 1) {
            // Activated again while its own loop runs.
            EXPECT_EQ(RunPreviewLoop(inner, {}), PreviewOutcome::AlreadyRunning);
            // The refused start leaves the depth alone, so the running loop still counts as the
            // second.
            EXPECT_EQ(PreviewDepth, 2);
        }
        if (depth == 2 && pass == 2) {
            EXPECT_TRUE(StopPreview(inner));
        }
        if (depth == 1 && pass == 4) {
            EXPECT_TRUE(StopPreview(outer));
        }
    };
    PreviewRequest request;
    request.closeDialog = [&] { closed.push_back("outer"); };
    EXPECT_EQ(RunPreviewLoop(outer, request), PreviewOutcome::Ended);
    using Frame = FrameLoop::Frame;
    // Each pass pumps before it draws, and a pass that stops its preview draws nothing. The outer
    // draws on pass 1, the inner draws once during the outer's pass 2, then the outer draws for
    // passes 2 and 3 and stops on pass 4.
    const std::vector<Frame> expected = {
        {1, 1, 100, 80}, {2, 2, 50, 40}, {1, 1, 100, 80}, {1, 1, 100, 80},
    };
    EXPECT_EQ(loop.frames, expected);
    // Each closeDialog runs once, when its own loop ends, so the inner comes first.
    EXPECT_EQ(closed, (std::vector<std::string>{"inner", "outer"}));
    // The map panel's view as it was.
    EXPECT_EQ(PreviewDepth, 0);
    EXPECT_EQ(ShownMap, 0);
    EXPECT_EQ(ViewZoom, 0.5f);
    EXPECT_EQ(EditorLayer, 3);
    EXPECT_EQ(MapExtent.width, 1024);
    EXPECT_FALSE(QuitRequest);
    // With no loop running for the box there is nothing to stop, and the call returns false.
    EXPECT_FALSE(StopPreview(outer));
}

TEST_F(PreviewLoopTest, StoppingTheOuterPreviewWaitsForTheInnerOne) {
    FakeBox outer(11, 100, 80), inner(22, 50, 40);
    host.script = [&](int32_t depth, int32_t pass) {
        // The inner loop runs inside the outer's pump, so the outer cannot return before it, even
        // when already told to stop.
        if (depth == 1 && pass == 1) RunPreviewLoop(inner, {});
        if (depth == 2 && pass == 1) StopPreview(outer);  // the outer dialog's close, from the inner's pump
        if (depth == 2 && pass == 3) StopPreview(inner);
    };
    RunPreviewLoop(outer, {});
    EXPECT_EQ(host.passes[2], 3);  // the inner ran on
    EXPECT_EQ(host.passes[1], 1);  // the outer ended as soon as it resumed
    EXPECT_EQ(PreviewDepth, 0);
}

TEST_F(PreviewLoopTest, ASixthNestedPreviewIsRefused) {
    std::vector<std::unique_ptr<FakeBox>> boxes;
    for (int i = 0; i < 6; ++i) boxes.push_back(std::make_unique<FakeBox>(100 + i, 10 + i, 10));
    std::vector<PreviewOutcome> sixth;
    host.script = [&](int32_t depth, int32_t pass) {
        if (pass != 1) return;
        // Depth counts from 1 and the boxes from 0, so boxes[depth] is the next box and
        // boxes[depth - 1] the one now running.
        if (depth < 5) RunPreviewLoop(*boxes[size_t(depth)], {});
        if (depth == 5) {
            sixth.push_back(RunPreviewLoop(*boxes[5], {}));
            EXPECT_EQ(PreviewDepth, 5);
        }
        // Reached only after the nested call has returned, so the previews end from the innermost
        // outwards.
        StopPreview(*boxes[size_t(depth - 1)]);
    };
    RunPreviewLoop(*boxes[0], {});
    EXPECT_EQ(sixth, std::vector<PreviewOutcome>{PreviewOutcome::TooDeep});
    EXPECT_EQ(PreviewDepth, 0);
}

TEST_F(PreviewLoopTest, AnInterfaceWithoutVideoSizeIsPreviewedAtEightHundredBySixHundred) {
    QTemporaryDir project;
    // A fresh, empty project folder, so nothing stored there can supply a size.
    GameFolder = project.path();
    Maps[2].IsInterface = true;
    Maps[1].ViewMode = -1;
    FakeBox box(5, 30, 30);
    std::vector<MapExtentRecord> during;
    host.script = [&](int32_t, int32_t) {
        during.push_back(MapExtent);
        StopPreview(box);
    };
    PreviewRequest request;
    request.map = 2;
    request.setDesignSize = true;
    RunPreviewLoop(box, request);
    // The script stops the preview at its first pump; the design size is already in place by then.
    ASSERT_EQ(during.size(), 1u);
    EXPECT_EQ(during[0].width, 800);
    EXPECT_EQ(during[0].height, 600);
    EXPECT_EQ(during[0].depth, 0);
    EXPECT_EQ(MapExtent.width, 1024);
    EXPECT_EQ(MapExtent.depth, 256);
    // A map takes its cells' size, and a view mode -1 is previewed tilted.
    request.map = 1;
    // Starts from 2 so that both the change to 0 and the return can be seen.
    Maps[-1].Fields[0].CameraMode = 2;
    host.script = [&](int32_t, int32_t) {
        during.push_back(MapExtent);
        EXPECT_EQ(Maps[-1].Fields[0].CameraMode, 0);
        StopPreview(box);
    };
    RunPreviewLoop(box, request);
    ASSERT_EQ(during.size(), 2u);
    // Cells are 32 units wide: (5 + 1) * 32 = 192, (3 + 1) * 32 = 128 and (0 + 1) * 32 = 32.
    EXPECT_EQ(during[1].width, 192);
    EXPECT_EQ(during[1].height, 128);
    EXPECT_EQ(during[1].depth, 32);
    EXPECT_EQ(Maps[-1].Fields[0].CameraMode, 2);  // the root field's camera is back
}

}  // namespace
}  // namespace tk
