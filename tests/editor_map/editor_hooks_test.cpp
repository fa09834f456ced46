/*
 * Calls EditorHooks directly and checks both its answers and the global view state it changes:
 * scroll position, screen size, view origin, side view and the stored matrices. Because that state
 * is global, the fixture resets it before and after each test, and a test then sets the panel,
 * shown map and toggles its case depends on. The camera tests add a box size and scroll bar
 * ranges, call UpdateViewSize or UpdateEditorCamera, and read the globals back. Two further tests
 * use an EditorHost with stub windows, to follow a refused map load and the marker callbacks.
 */
#include "editor/map/editor_hooks.h"
#include "editor/map/map_view_state.h"
#include "editor/project/editor_host.h"
#include "editor/project/editor_state.h"
#include "engine/render/direct3d.h"
#include "engine/base/settings.h"
#include "engine/hooks/ports.h"
#include "engine/load/map_loading.h"
#include "engine/model/game_map.h"
#include "engine/world/view_clamp.h"
#include "support/recording_host.h"

#include <gtest/gtest.h>

#include <cstring>

namespace tk {
namespace {

class EditorHooksTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override {
        Reset();
        // One test installs a port that points at a host on its own stack. That host is gone when
        // TearDown runs, so the ports are reset here before another test can use them.
        PortGlobals::Reset();
    }
    static void Reset() {
        MapViewGlobals::Reset();
        EditorHookGlobals::Reset();
        EditorStateGlobals::Reset();
        ViewOrigin = {};
        ViewOriginRounded = {};
    }
    static void SetToggle(DisplayToggle toggle, bool on) { DisplayToggles[size_t(toggle)] = on; }
    // Fills in the map number and leaves the other fields at their defaults. ShownMap is a
    // separate global, so tests that vary the map set both to the same number.
    static ViewIdentity ViewOf(int32_t map) {
        ViewIdentity view;
        view.Map = map;
        return view;
    }
    EditorHooks hooks;
};

TEST_F(EditorHooksTest, DisplayTogglesFollowThePanelAndTheShownMap) {
    struct Case {
        int32_t panel, map;
        bool toggle;  // the toggle each question reads
        bool lit, grid, background;
    };
    const Case cases[] = {
        {2, 0, true, true, true, false},
        {2, 0, false, false, false, false},
        {2, 1, false, false, false, false},   // a preview opened from the map panel follows "light"
        {2, 1, true, true, false, false},     // but never shows the grid
        {2, 2, true, false, false, false},    // the script-node preview is always unlit
        {4, 0, true, true, true, true},
        {4, 0, false, true, false, false},    // the interface panel's light ignores the toggle
        {4, 1, true, false, false, false},
        {12, 1, true, false, false, false},   // another panel's object preview is unlit
        {12, 0, false, true, false, false},
        {14, 4, false, true, false, false},   // a location picker's map
        {0, 2, true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.panel << " " << c.map << " " << c.toggle);
        PanelKind = c.panel;
        ShownMap = c.map;
        // All four toggles get the same value, so the single lit column can serve for lighting and
        // weather alike. A mix-up between those two buttons would not show here; the next test
        // sets them apart.
        for (DisplayToggle t : {DisplayToggle::Light, DisplayToggle::Weather, DisplayToggle::Grid,
                                DisplayToggle::Background})
            SetToggle(t, c.toggle);
        EXPECT_EQ(hooks.IsLightingShown(ViewOf(c.map)), c.lit);
        EXPECT_EQ(hooks.IsWeatherShown(ViewOf(c.map)), c.lit);
        EXPECT_EQ(IsGridShown(), c.grid);
        EXPECT_EQ(hooks.IsBackgroundShown(ViewOf(c.map)), c.background);
        EXPECT_FALSE(hooks.IsProgressHidden(ViewOf(c.map)));
    }
}

// The two toggles are given opposite values, so a hook that read the other one's button would
// fail.
TEST_F(EditorHooksTest, WeatherAndLightReadTheirOwnButtons) {
    PanelKind = 2;
    SetToggle(DisplayToggle::Light, false);
    SetToggle(DisplayToggle::Weather, true);
    EXPECT_FALSE(hooks.IsLightingShown(ViewOf(0)));
    EXPECT_TRUE(hooks.IsWeatherShown(ViewOf(0)));
}

class EditorCameraTest : public EditorHooksTest {
protected:
    void SetUp() override {
        EditorHooksTest::SetUp();
        PanelKind = 2;
        // The odd width is deliberate for the checks: half of 401 is 200.5, so the view origin
        // gets a fraction and its rounded copy has to round a tie.
        MapBoxSize = {401, 300};
        // Each bar is lowest value, highest value, current value. The panel and picker ranges
        // differ, so a clamped result shows which pair was used: 5000 becomes 1000 with the
        // panel's bars and 300 with the picker's.
        MapPanelScrollBars = {{200, 1000, 0}, {150, 800, 0}};
        PickerScrollBars = {{100, 300, 0}, {50, 250, 0}};
    }
};

// The origin is the clamped scroll position less half the view. In the first row x goes from 5000
// to 1000 and then to 1000 - 200.5 = 799.5, while y goes from -10 to 150 and then to 0.
TEST_F(EditorCameraTest, TheCameraFollowsTheActiveWindowsScrollBars) {
    struct Case {
        EditorWindowKind active;
        int32_t map, scrollX, scrollY;
        int32_t clampedX, clampedY;
    };
    const Case cases[] = {
        {EditorWindowKind::MapPanel, 0, 5000, -10, 1000, 150},
        {EditorWindowKind::MainWindow, 0, 500, 400, 500, 400},
        {EditorWindowKind::LocationPicker, 0, 5000, -10, 300, 50},  // the picker's bars, not the panel's
        {EditorWindowKind::Other, 0, 5000, -10, 5000, -10},
        {EditorWindowKind::Other, 2, -70, 9000, -70, 9000},        // the script-node preview, unclamped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.active));
        ActiveWindow = c.active;
        ShownMap = c.map;
        MapScrollX = c.scrollX;
        MapScrollY = c.scrollY;
        hooks.UpdateViewSize(ViewOf(c.map));
        // For map 0 the checks below rely on UpdateViewSize alone to clamp the scroll position and
        // place the camera. The preview row asks for the camera explicitly.
        if (c.map != 0) {
            EXPECT_TRUE(hooks.UpdateEditorCamera(ViewOf(c.map)));
        }
        EXPECT_EQ(ScreenWidth, 401);
        EXPECT_EQ(ScreenHeight, 300);
        EXPECT_EQ(MapScrollX, c.clampedX);
        EXPECT_EQ(MapScrollY, c.clampedY);
        EXPECT_EQ(ViewOrigin, (Vector3{float(c.clampedX - 200.5), float(c.clampedY - 150), 0}));
        // 299.5 and 799.5 round to even.
        EXPECT_EQ(ViewOriginRounded[0], int32_t(std::nearbyint(c.clampedX - 200.5)));
        // Clamping also writes the result back to the bars of the active window, and the other
        // window's bars must keep their value.
        if (c.active == EditorWindowKind::MapPanel) {
            EXPECT_EQ(MapPanelScrollBars.horizontal.value, c.clampedX);
            EXPECT_EQ(MapPanelScrollBars.vertical.value, c.clampedY);
            EXPECT_EQ(PickerScrollBars.horizontal.value, 0);
        }
        if (c.active == EditorWindowKind::LocationPicker) {
            EXPECT_EQ(PickerScrollBars.vertical.value, 50);
        }
    }
}

// Side on, the vertical scroll position drives z with its sign turned, and y stays 0. With a 400 x
// 300 view, x is 500 - 200 = 300 and z is -(400 - 150) = -250.
TEST_F(EditorCameraTest, SideOnTheVerticalBarMovesZReversed) {
    ActiveWindow = EditorWindowKind::MapPanel;
    SideView = true;
    MapScrollX = 500;
    MapScrollY = 400;
    // With a size of zero there is no half view to subtract, so the origin is the bare scroll
    // position, 500 and -400.
    ScreenWidth = ScreenHeight = 0;  // a view not sized yet
    EXPECT_TRUE(hooks.UpdateEditorCamera(ViewOf(0)));
    EXPECT_EQ(ViewOrigin, (Vector3{500, 0, -400}));
    MapBoxSize = {400, 300};
    hooks.UpdateViewSize(ViewOf(0));
    EXPECT_EQ(ViewOrigin, (Vector3{300, 0, -250}));
    EXPECT_EQ(ViewOriginRounded, (std::array<int32_t, 3>{300, 0, -250}));
}

// The answer and the movement are separate facts. True means the editor has dealt with the camera,
// which includes leaving it where a preview put it; false hands it to the engine with the origin
// untouched.
TEST_F(EditorCameraTest, OtherViewsLeaveTheCameraToTheEngine) {
    struct Case {
        int32_t panel, map;
        bool answer, moved;
    };
    const Case cases[] = {
        {2, 1, true, false},    // an object preview places its own camera
        {12, 0, false, false},  // no map view in this panel: the engine clamps
        {12, 4, false, false},
        {26, 0, true, true},    // the general settings' view
        {4, 0, true, true},
        {12, 2, true, true},    // the script-node preview follows the scroll position
        {12, 3, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.panel << " " << c.map);
        PanelKind = c.panel;
        ShownMap = c.map;
        MapScrollX = 640;
        MapScrollY = 480;
        // A marker value that the scroll position 640, 480 is not expected to produce, so any
        // difference afterwards means that the hook moved the camera.
        ViewOrigin = {1, 2, 3};
        EXPECT_EQ(hooks.UpdateEditorCamera(ViewOf(c.map)), c.answer);
        EXPECT_EQ(ViewOrigin == (Vector3{1, 2, 3}), !c.moved);
    }
}

// Records the overlay passes it would draw.
class OverlayRecordingHooks : public EditorHooks {
public:
    std::vector<std::array<int32_t, 4>> drawn;

protected:
    // Replaces the real drawing, so MapViewDrawn can be tested without a render device and the
    // rectangle it passes on can be compared.
    void DrawOverlays(int32_t left, int32_t top, int32_t right, int32_t bottom) override {
        drawn.push_back({left, top, right, bottom});
    }
};

// During an export the hook still answers true, so the engine does not place the camera either.
// The scroll position of 5000 is above the panel bar's limit of 1000 and must stay unclamped.
TEST_F(EditorCameraTest, MapExportKeepsTheCameraAndDrawsNoOverlays) {
    OverlayRecordingHooks recording;
    ActiveWindow = EditorWindowKind::MapPanel;
    MapScrollX = 5000;
    ViewOrigin = {7, 8, 9};
    MapExportInProgress = true;
    EXPECT_TRUE(recording.UpdateEditorCamera(ViewOf(0)));
    EXPECT_EQ(ViewOrigin, (Vector3{7, 8, 9}));
    EXPECT_EQ(MapScrollX, 5000);
    recording.MapViewDrawn(ViewOf(0), 0, 0, 640, 480);
    EXPECT_TRUE(recording.drawn.empty());
    // The same call with the flag off shows that the flag alone held the overlays back, and that
    // the rectangle arrives unchanged.
    MapExportInProgress = false;
    recording.MapViewDrawn(ViewOf(0), 1, 2, 640, 480);
    EXPECT_EQ(recording.drawn, (std::vector<std::array<int32_t, 4>>{{1, 2, 640, 480}}));
}

TEST_F(EditorCameraTest, TheViewTakesTheTopPreviewBoxSize) {
    // A depth of 2 makes index 1 the top box, so the 100 x 80 box below it must be ignored. 64.5
    // rounds to 64 and 33.5 to 34.
    PreviewDepth = 2;
    PreviewBoxes[0] = {100, 80};
    PreviewBoxes[1] = {64.5, 33.5};
    ShownMap = 1;
    ViewOrigin = {1, 1, 1};
    hooks.UpdateViewSize(ViewOf(1));
    EXPECT_EQ(ScreenWidth, 64);  // halves to even
    EXPECT_EQ(ScreenHeight, 34);
    EXPECT_EQ(ViewOrigin, (Vector3{1, 1, 1}));  // a preview's camera is left alone
}

TEST_F(EditorHooksTest, TheLastDrawnMatricesAreKeptForPicking) {
    // The three matrices use separate ranges, 0 to 15, 20 to 35 and 40 to 55, so storing one in
    // another's place would be noticed.
    std::array<float, 16> world{}, view{}, projection{};
    for (size_t i = 0; i < 16; ++i) {
        world[i] = float(i);
        view[i] = float(i + 20);
        projection[i] = float(i + 40);
    }
    hooks.StoreViewMatrices(ViewOf(0), world, view, projection);
    EXPECT_TRUE(Picking.valid);
    EXPECT_EQ(Picking.world.m, world);
    EXPECT_EQ(Picking.view.m, view);
    EXPECT_EQ(Picking.projection.m, projection);
}

TEST_F(EditorHooksTest, TheLayerHooksAnswerFromTheLayerState) {
    hooks.SetSideView(ViewOf(0), 2);
    EXPECT_TRUE(SideView);
    hooks.SetSideView(ViewOf(0), 1);
    EXPECT_FALSE(SideView);
    PanelKind = 2;
    MapExtent = {640, 640, 640};
    SetToggle(DisplayToggle::Layers, true);
    EditorLayer = 3;
    // Layer 4 is one above editor layer 3, which gives the first tint step of the top view. The
    // result is signed, so it is cast before it is compared with a value that has the top bit set.
    EXPECT_EQ(uint32_t(hooks.GetLayerTint(ViewOf(0), 0, 0, 4)), 0x9FFF00FFu);
}

// The editor's windows as the program's answer: No to every question, the
// panel closed, the pointer calls in order.
class DecliningWindows : public EditorWindows {
public:
    void ShowMessage(const QString&, const QString&, MessageIcon) override {}
    bool AskYesNo(const QString&) override { return false; }
    SlowScriptAnswer AskSlowScript(const QString&, const QString&) override { return SlowScriptAnswer::Ignore; }
    void ShowBusyPointer() override { calls.push_back("busy"); }
    void RestorePointer() override { calls.push_back("default"); }
    // Changes the global as well as recording the call, so the test can see the panel close and
    // when it happened.
    void ResetPanelKind() override {
        PanelKind = 0;
        calls.push_back("panel");
    }
    std::vector<std::string> calls;
};

TEST_F(EditorHooksTest, ADeclinedMapOfAnotherVersionClosesThePanel) {
    DecliningWindows windows;
    EditorHost host;
    host.SetWindows(&windows);
    InstallPort(&EnginePorts::host, static_cast<HostPort*>(&host));
    PanelKind = 2;
    PlayingFlag = false;
    Bytes file(4);
    // The first four bytes of the file are read as its version. This number makes the loader ask a
    // question, which the stub windows answer with No.
    const int32_t newer = 100999;
    std::memcpy(file.data(), &newer, 4);
    // Taken before the load, to show that a refused map leaves the map list at its old size.
    const int32_t upper = Maps.UpperBound();
    ReadMap(file, QStringLiteral("Town"), 0, false);
    EXPECT_EQ(PanelKind, 0);
    EXPECT_EQ(Maps.UpperBound(), upper);
    // Busy pointer, panel reset and default pointer make at least three calls. Just the first and
    // last are fixed, so the pointer must be restored even though the load was refused.
    ASSERT_GE(windows.calls.size(), 3u);
    EXPECT_EQ(windows.calls.front(), "busy");
    EXPECT_EQ(windows.calls.back(), "default");
    // Leaves the flag false for later tests, whatever the load did to it.
    QuitRequest = false;
}

TEST_F(EditorHooksTest, MarkersAreTheHostsLoaders) {
    DecliningWindows windows;
    EditorHost host;
    host.SetWindows(&windows);
    host.LoadEditorMarkers();  // no loader: no markers, nothing else done
    host.ReleaseEditorMarkers();
    EXPECT_TRUE(windows.calls.empty());
    std::vector<std::string> markers;
    // Load comes first and release second. With both set, each host method must run its own
    // callback once and still make no call on the windows.
    host.markers = {[&] { markers.push_back("load"); }, [&] { markers.push_back("release"); }};
    host.LoadEditorMarkers();
    host.ReleaseEditorMarkers();
    EXPECT_EQ(markers, (std::vector<std::string>{"load", "release"}));
    EXPECT_TRUE(windows.calls.empty());
}

}  // namespace
}  // namespace tk
