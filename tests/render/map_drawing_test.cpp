// DrawMap on the recording device: the order of its passes and the phase
// each runs under, the visible cells it works out, the shader constants and
// fog it sets, and the default render states.

#include "map_drawing_fixture.h"
#include "render_fixture.h"

#include "engine/base/error.h"
#include "engine/base/settings.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/render/drawing_state.h"
#include "engine/render/map_drawing.h"
#include "engine/world/game_loop.h"
#include "engine/world/globals.h"
#include "engine/world/lighting.h"
#include "engine/world/view_clamp.h"

#include "platform/gfx/math.h"

#include <QStringList>

#include <bit>
#include <optional>
#include <vector>

namespace tk {
namespace {
// What the stand-in passes saw: the phase each ran under, and the view.
std::vector<QString> PassesRun;
std::optional<MapView> SeenView;
std::function<void(const MapView&)> PassExtra;

// Notes the phase when it differs from the last one noted.
void NotePhase() {
    if (PassesRun.empty() || PassesRun.back() != LoopPhase) PassesRun.push_back(LoopPhase);
}
void Ran(const MapView& view) {
    NotePhase();
    SeenView = view;
    if (PassExtra) PassExtra(view);
}
}  // namespace


}  // namespace tk

namespace tk::test {
namespace {

// Makes one string of the phases, so that a failed comparison shows both whole sequences side by
// side.
std::string Joined(const std::vector<QString>& phases) {
    return QStringList(phases.begin(), phases.end()).join(u'|').toStdString();
}

// The editor's views, placing the camera themselves.
class ViewHost : public NullEditorViews {
public:
    bool UpdateEditorCamera(const ViewIdentity&) override { return true; }
    bool IsLightingShown(const ViewIdentity&) override { return lighting; }
    void StoreViewMatrices(const ViewIdentity&, const std::array<float, 16>& world, const std::array<float, 16>& view,
                           const std::array<float, 16>& projection) override {
        // Kept in the order world, view, projection, which the tests read back as indexes 0, 1 and
        // 2.
        stored.push_back({world, view, projection});
    }
    void MapViewDrawn(const ViewIdentity&, int32_t left, int32_t top, int32_t right, int32_t bottom) override {
        drawn.push_back({left, top, right, bottom});
    }
    bool lighting = true;
    std::vector<std::array<std::array<float, 16>, 3>> stored;
    std::vector<std::array<int32_t, 4>> drawn;
};

// A recording device that notes the phase each call is made under.
class PhaseDevice : public gfx::RecordingDevice {
public:
    using RecordingDevice::RecordingDevice;
    // The phase is noted before the call is passed on, and the recording itself stays with the
    // base class. Only the calls overridden here note phases; a transform or a clear alone leaves
    // no trace in the list.
    gfx::HResult SetRenderState(uint32_t state, uint32_t value) override {
        NotePhase();
        return RecordingDevice::SetRenderState(state, value);
    }
    gfx::HResult SetViewport(const gfx::Viewport& viewport) override {
        NotePhase();
        return RecordingDevice::SetViewport(viewport);
    }
    gfx::HResult SetVertexShader(uint32_t handle) override {
        NotePhase();
        return RecordingDevice::SetVertexShader(handle);
    }
    gfx::HResult SetTexture(uint32_t stage, std::shared_ptr<gfx::Texture> texture) override {
        NotePhase();
        return RecordingDevice::SetTexture(stage, std::move(texture));
    }
    gfx::HResult DrawPrimitiveUP(uint32_t type, uint32_t count, const void* vertices, uint32_t stride) override {
        NotePhase();
        return RecordingDevice::DrawPrimitiveUP(type, count, vertices, stride);
    }
};

class MapDrawing : public RecordedDrawing {
protected:
    void SetUp() override {
        RecordedDrawing::SetUp();
        // A device the size of the screen, so that whole views fit.
        gfx::PresentParameters p;
        p.backBufferWidth = 800, p.backBufferHeight = 600, p.windowed = 1;
        auto made = std::make_unique<PhaseDevice>(p);
        // Points the fixture's device at the new one, so that helpers which read recorded calls
        // look at the device that DrawMap draws on.
        device = made.get();
        RenderDevice = std::move(made);
        ASSERT_EQ(RenderDevice->BeginScene(), gfx::Ok);
        PassesRun.clear();
        SeenView.reset();
        PassExtra = nullptr;
        InstallPort(&EnginePorts::views, static_cast<EditorViews*>(&host));
        ScreenWidth = 800, ScreenHeight = 600;
        GameMap holder;
        holder.IsInterface = true;
        holder.Fields.resize(1);
        holder.Fields[0].CameraMode = 2;
        // Must be appended first: Field() and the interface tests count on the holder being map 0.
        Maps.Append(std::move(holder));
        GameMap map;
        map.UpperX = 30, map.UpperY = 30, map.UpperZ = 3;
        // The packed colour and the components are deliberately different lights: 0x40 of 255 is
        // about 0.25, while the red component is 0.5. A test can so tell which of the two reached
        // the render state and which the shader constant.
        map.SunColor = int32_t(0xFF406080);
        map.SunComponents = {0.5f, 0.375f, 0.25f, 1};
        mapIndex = Maps.Append(std::move(map));
        Field().FocusMap = mapIndex;
        ViewOrigin = {100, 200, 0};
        // DrawMap refuses to draw unless all three are installed.
        for (MapPassSlot slot : {MapPassSlot::Fields, MapPassSlot::PickingZones, MapPassSlot::Overlays})
            InstallMapPass(slot, Ran);
        // What counts here is that it is not 0: with 0 there is no depth buffer and DrawMap clears
        // none.
        DepthBufferFormat = 80;
        // Leaves out what the setup itself did, such as BeginScene, so the first recorded call of
        // a test belongs to its own drawing.
        device->ClearCalls();
        PassesRun.clear();
    }
    void TearDown() override {
        // The hook captures local variables of a test by reference, and they are gone by now.
        PassExtra = nullptr;
        RecordedDrawing::TearDown();
    }

    InterfaceField& Field() { return Maps[0].Fields[0]; }
    void Draw(int32_t x = 0, int32_t y = 0, int32_t width = 300, int32_t height = 200) {
        DrawMap(mapIndex, x, y, 0, 0, width, height);
    }
    // The data of the calls of that name whose first argument is reg.
    std::vector<gfx::RecordedCall> CallsAt(const char* name, uint32_t reg) const {
        // Compares the first argument, which for the constant uploads is the start register. An
        // upload that covers reg but starts at a lower register is not found.
        std::vector<gfx::RecordedCall> found;
        for (const auto& call : device->CallsNamed(name))
            if (call.args[0] == reg) found.push_back(call);
        return found;
    }
    // Goes through the whole record, so the last value set wins. Empty means the state was not set
    // since the last ClearCalls, which is not the same as set to 0.
    std::optional<uint32_t> LastState(uint32_t state) const {
        std::optional<uint32_t> value;
        for (const auto& call : device->CallsNamed("SetRenderState"))
            if (call.args[0] == state) value = call.args[1];
        return value;
    }

    ViewHost host;
    int32_t mapIndex = -1;
};

TEST_F(MapDrawing, PassesRunInTheirOrderUnderTheirPhaseNames) {
    // Playing, with fog, so that every pass and the fog's start and end make
    // device calls under their phases.
    PlayingFlag = true;
    Maps[mapIndex].FogOn = 1;
    const QStringList all{"Preparing DirectX",  "Preparing Fog and Starting 3D", "Drawing Floor",
                          "Drawing Medians",    "Drawing Pick-Ups",              "Drawing Characters",
                          "Drawing Doors",      "Drawing Bullets",               "Drawing Fields",
                          "Drawing Shadows",    "Stopping Fog and Going Into 2D", "Drawing Clouds"};
    QStringList noShadows = all;
    noShadows.removeAll(QStringLiteral("Drawing Shadows"));
    // Picking: no backdrops, no fog, and the zones in picking colours.
    const QStringList picking{"Preparing DirectX", "Drawing Floor",  "Drawing Medians",
                              "Drawing Characters", "Drawing Doors", "Drawing Fields",
                              "Stopping Fog and Going Into 2D"};
    const struct {
        const char* name;
        bool picking;
        // Shadows are compared with -1 and not tested for being other than zero, so 1 leaves the
        // shadow pass out.
        Flag shadows;
        QStringList passes;
    } cases[] = {
        {"every pass", false, -1, all},
        {"shadows only at exactly -1", false, 1, noShadows},
        {"picking", true, -1, picking},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PassesRun.clear();
        PickingMode = c.picking;
        GameSettings.DrawShadows = c.shadows;
        Draw();
        // Compares the whole sequence, so a pass that is extra, lacking or moved fails the case.
        EXPECT_EQ(Joined(PassesRun), c.passes.join(u'|').toStdString());
    }
    PickingMode = false;
    Draw();
    EXPECT_EQ(LoopPhase, QStringLiteral("Drawing Clouds")) << "the last phase is left as it was";
}

TEST_F(MapDrawing, AnInterfaceWhilePlayingDrawsOnlyItsFields) {
    PlayingFlag = true;
    // Width and height of -1 stand for the whole screen, which the viewport and the view then show
    // as 800 by 600.
    DrawMap(0, 0, 0, -1, -1, -1, -1);
    EXPECT_EQ(Joined(PassesRun), "Preparing DirectX|Drawing Fields|Stopping Fog and Going Into 2D");
    const auto viewports = device->CallsNamed("SetViewport");
    ASSERT_FALSE(viewports.empty());
    EXPECT_EQ(viewports[0].args, (std::vector<uint32_t>{0, 0, 800, 600})) << "the whole screen";
    ASSERT_TRUE(SeenView);
    EXPECT_EQ(SeenView->Width, 800);
    EXPECT_EQ(SeenView->Height, 600);
}

TEST_F(MapDrawing, NothingIsDrawnForMapMinusOneOrAViewOffTheScreen) {
    LoopPhase = QStringLiteral("before");
    DrawMap(-1, 0, 0, 0, 0, 300, 200);
    EXPECT_TRUE(device->Calls().empty());
    // The phase is untouched, so the return for map -1 comes before DrawMap sets its first phase.
    EXPECT_EQ(LoopPhase, QStringLiteral("before"));
    // The view would start at x 900 on a screen 800 wide, so clipping leaves nothing of it. An
    // empty PassesRun also shows that none of the device calls that note a phase was made.
    Draw(900, 0);
    EXPECT_TRUE(PassesRun.empty());
    EXPECT_TRUE(device->CallsNamed("Clear").empty()) << "no depth cleared for a view clipped to nothing";
}

// Without the frame drawer's passes a map would lose its fields and
// overlays: a map or an interface is refused before anything is drawn.
TEST_F(MapDrawing, AMapOrInterfaceMissingOneOfItsPassesIsRefusedAndNothingIsDrawn) {
    const MapPassSlot passes[] = {MapPassSlot::Fields, MapPassSlot::PickingZones, MapPassSlot::Overlays};
    for (MapPassSlot missing : passes) {
        for (const bool interface : {false, true}) {
            // Installs all three again in each round, which also puts back the one the round
            // before left out. An empty step stands for a pass that is not installed.
            for (MapPassSlot slot : passes) InstallMapPass(slot, slot == missing ? MapPassStep() : MapPassStep(Ran));
            device->ClearCalls();
            PassesRun.clear();
            LoopPhase = QStringLiteral("before");
            const std::string what = "pass " + std::to_string(int(missing)) + (interface ? " interface" : " map");
            try {
                if (interface) DrawMap(0, 0, 0, -1, -1, -1, -1);
                else Draw();
                // Reached only if DrawMap returns without throwing.
                ADD_FAILURE() << "drawn without " << what;
            } catch (const Error& e) {
                EXPECT_EQ(e.number, ObjectNotSet) << what;
                EXPECT_EQ(e.text, QStringLiteral("The map cannot be drawn: its fields and overlays are not installed."));
            }
            EXPECT_TRUE(device->Calls().empty()) << what;
            EXPECT_TRUE(PassesRun.empty()) << what;
            // The refusal comes before the map is entered as being drawn, so no entry is left
            // behind by the exception.
            EXPECT_TRUE(MapsBeingDrawn.empty()) << what;
            EXPECT_EQ(LoopPhase, QStringLiteral("before")) << what;
        }
    }
    // With every pass back the same map is drawn.
    InstallMapPass(MapPassSlot::Overlays, Ran);
    // The last round left out Overlays alone, so putting that one back completes the set.
    Draw();
    EXPECT_FALSE(device->Calls().empty());
}

TEST_F(MapDrawing, TheDepthBufferAloneIsClearedWhenThereIsOne) {
    Draw();
    const auto clears = device->CallsNamed("Clear");
    ASSERT_EQ(clears.size(), 1u);
    // The arguments are flags, colour, depth and stencil, with the depth recorded as the bits of
    // its float. The colour target is not among the flags, so what was drawn there before stays.
    EXPECT_EQ(clears[0].args, (std::vector<uint32_t>{gfx::ClearZBuffer, 0, std::bit_cast<uint32_t>(1.0f), 0}));
    device->ClearCalls();
    DepthBufferFormat = 0;
    Draw();
    EXPECT_TRUE(device->CallsNamed("Clear").empty());
}

// Cells are 32 units wide. In the plain case the left edge 100 / 32 gives first column 3, and the
// width 300 / 32 gives 9 whole cells plus one, so 10 columns; the rows go the same way, 200 / 32 =
// 6 and 6 + 1 = 7. Tilted, the first row moves up by 2 to 4 and the count becomes 7 + 2 + 3 = 12.
// Perspective adds 512 units on the left, top and right and 256 at the bottom, so 100 becomes -412
// and the lower edge 400 becomes 656.
TEST_F(MapDrawing, VisibleCellsWithThePerspectiveMarginsAndTheTiltedExtension) {
    const struct {
        const char* name;
        int32_t mode;
        Vector3 origin;
        float zoom;
        std::array<int32_t, 4> rect;   // left, top, right, bottom
        std::array<int32_t, 6> cells;  // first column, columns, first row, rows, first layer, layers
    } cases[] = {
        {"plain", 2, {100, 200, 0}, 1, {100, 200, 400, 400}, {3, 10, 6, 7, -13, 20}},
        // Raised by ceiling(40 / 32) = 2 cells: rows grow by the map's top layer 3 and 2.
        {"tilted", 0, {100, 200, 40}, 1, {100, 200, 400, 400}, {3, 10, 4, 12, -12, 19}},
        {"perspective", 1, {100, 200, 0}, 1, {-412, -312, 912, 656}, {-13, 42, -10, 31, -37, 68}},
        // (0 + 101) / 2 and (300 + 101) / 2 round to the even neighbour.
        {"zoomed", 2, {101, 200, 0}, 2, {50, 100, 200, 200}, {1, 5, 3, 4, -7, 11}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Field().CameraMode = c.mode;
        ViewOrigin = c.origin;
        ViewZoom = c.zoom;
        // Without this a case in which no pass ran would be checked against the view of the case
        // before.
        SeenView.reset();
        Draw();
        ASSERT_TRUE(SeenView);
        const MapView& v = *SeenView;
        EXPECT_EQ((std::array<int32_t, 4>{v.Left, v.Top, v.Right, v.Bottom}), c.rect);
        EXPECT_EQ((std::array<int32_t, 6>{v.FirstCol, v.Cols, v.FirstRow, v.Rows, v.FirstLayer, v.Layers}), c.cells);
        EXPECT_EQ(v.CameraMode, c.mode);
    }
}

TEST_F(MapDrawing, TheHostKeepsTheViewsMatricesAndIsToldTheRectangleItShowed) {
    Field().CameraMode = 1;
    Draw();
    ASSERT_EQ(host.stored.size(), 1u);
    // The device still holds the transforms of the view after the drawing, so they can be compared
    // with what the host was given.
    EXPECT_EQ(host.stored[0][0], device->GetTransform(gfx::TransformWorld).m);
    EXPECT_EQ(host.stored[0][1], device->GetTransform(gfx::TransformView).m);
    EXPECT_EQ(host.stored[0][2], device->GetTransform(gfx::TransformProjection).m);
    ASSERT_EQ(host.drawn.size(), 1u);
    // The rectangle is in world units and includes the perspective margins; it is the same one as
    // in the perspective case of the visible cells.
    EXPECT_EQ(host.drawn[0], (std::array<int32_t, 4>{-412, -312, 912, 656}));

    // A view clipped to nothing tells the host nothing.
    host.stored.clear(), host.drawn.clear();
    // Far outside the 800 by 600 screen. Both lists were emptied just before, so any entry would
    // come from this draw.
    Draw(5000, 5000);
    EXPECT_TRUE(host.stored.empty());
    EXPECT_TRUE(host.drawn.empty());
}

TEST_F(MapDrawing, ShaderConstantsAreUploadedTransposed) {
    ASSERT_NO_FATAL_FAILURE(MakeLightingShaders(*device));
    device->ClearCalls();
    Field().CameraMode = 0;
    Draw();
    const gfx::Matrix view = device->GetTransform(gfx::TransformView);
    const gfx::Matrix projection = device->GetTransform(gfx::TransformProjection);
    // Guards the test itself: a symmetric view would give the same floats with or without the
    // transposition. The tilted camera of mode 0 is chosen for that.
    ASSERT_NE(view.m, gfx::MatrixTranspose(view).m) << "the view must show a transposition";
    const auto rows = CallsAt("SetVertexShaderConstant", VsViewProjectionRows);
    ASSERT_EQ(rows.size(), 1u);
    // View times projection first, transposed after. Each constant register then holds what the
    // shader needs for one component of the result as a single dot product.
    const gfx::Matrix transposed = gfx::MatrixTranspose(gfx::MatrixMultiply(view, projection));
    EXPECT_EQ(rows[0].floats, std::vector<float>(transposed.m.begin(), transposed.m.end()));
    const auto normal = CallsAt("SetVertexShaderConstant", VsNormalRows);
    const gfx::Matrix drawnWorld = device->GetTransform(gfx::TransformWorld);
    ASSERT_EQ(normal.size(), 1u);
    // The normal rows are the exception: they get the world matrix as it stands, not transposed.
    EXPECT_EQ(normal[0].floats, std::vector<float>(drawnWorld.m.begin(), drawnWorld.m.end()));
    ASSERT_EQ(CallsAt("SetVertexShaderConstant", VsWorldRows).size(), 1u);
    EXPECT_EQ(CallsAt("SetVertexShaderConstant", VsZero)[0].floats, (std::vector<float>{0, 0, 0, 0}));
    EXPECT_EQ(CallsAt("SetVertexShaderConstant", VsOne)[0].floats, (std::vector<float>{1, 1, 1, 1}));
    const auto ambient = CallsAt("SetPixelShaderConstant", PsAmbient);
    ASSERT_FALSE(ambient.empty());
    EXPECT_EQ(ambient[0].floats, (std::vector<float>{0.5f, 0.375f, 0.25f, 1}));
    const auto diffuse = CallsAt("SetPixelShaderConstant", PsDiffuse);
    ASSERT_EQ(diffuse.size(), 1u);
    EXPECT_EQ(diffuse[0].args[1], 4u) << "c1 to c4";
    // Four registers of four floats each, all ones.
    EXPECT_EQ(diffuse[0].floats, std::vector<float>(16, 1.0f));
    EXPECT_EQ(LastState(gfx::RsAmbient), 0xFF406080u);
}

TEST_F(MapDrawing, HiddenLightingIsWhiteAndStableLightingLoadsNoConstants) {
    ASSERT_NO_FATAL_FAILURE(MakeLightingShaders(*device));
    device->ClearCalls();
    host.lighting = false;
    Draw();
    // Hidden lighting replaces the map's ambient by white in both places, the pixel constant here
    // and the render state below.
    EXPECT_EQ(CallsAt("SetPixelShaderConstant", PsAmbient)[0].floats, (std::vector<float>{1, 1, 1, 1}));
    EXPECT_EQ(LastState(gfx::RsAmbient), 0xFFFFFFFFu);
    device->ClearCalls();
    // The host still hides the lighting here; stable lighting by itself is expected to keep both
    // kinds of constants from being uploaded.
    GameSettings.LegacyStableLighting = 1;
    Draw();
    EXPECT_TRUE(device->CallsNamed("SetVertexShaderConstant").empty());
    EXPECT_TRUE(device->CallsNamed("SetPixelShaderConstant").empty());
}

TEST_F(MapDrawing, WhilePlayingOnlyTheTestPlayEnginesCheatHidesTheLighting) {
    // In the rows with playing set, the host answers the opposite of what is expected, so a result
    // taken from the host would fail. The fifth row has the cheat on but no play, and there the
    // host's answer counts again.
    const struct {
        const char* name;
        HostProgram program;
        bool playing, cheat, hostShows, shown;
    } cases[] = {
        {"test play, cheat off", HostProgram::TestPlay, true, false, false, true},
        {"test play, cheat on", HostProgram::TestPlay, true, true, true, false},
        {"player, cheat on", HostProgram::Player, true, true, false, true},
        {"editor playing, cheat on", HostProgram::Editor, true, true, false, true},
        {"test play not playing: the host's answer", HostProgram::TestPlay, false, true, true, true},
        {"editor, lighting hidden", HostProgram::Editor, false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CurrentHost = c.program;
        PlayingFlag = c.playing;
        CheatNoLighting = c.cheat;
        host.lighting = c.hostShows;
        // Starts from the wrong value, so the check passes only if DrawMap writes the flag itself.
        LightingShown = !c.shown;
        device->ClearCalls();
        Draw();
        EXPECT_EQ(LightingShown, c.shown);
        EXPECT_EQ(LastState(gfx::RsAmbient), c.shown ? 0xFF406080u : 0xFFFFFFFFu);
    }
}

TEST_F(MapDrawing, FogRunsFromTheSmallerToTheLargerDistanceAndEndsWithTheView) {
    GameMap& map = Maps[mapIndex];
    map.FogOn = 1;
    map.FogColor = int32_t(0xFF112233);
    // Start and end are given the wrong way round on purpose; the device must get 100 as the start
    // and 300 as the end.
    map.FogStart = 300, map.FogEnd = 100;
    std::optional<uint32_t> fogDuringPasses;
    PassExtra = [&](const MapView&) {
        // Keeps the reading of the first pass only, taken while the view is still being drawn. It
        // stays empty if no pass runs, and then the comparison with 1 fails.
        if (!fogDuringPasses) fogDuringPasses = LastState(gfx::RsFogEnable);
    };
    Draw();
    EXPECT_EQ(fogDuringPasses, 1u);
    EXPECT_EQ(LastState(gfx::RsFogStart), std::bit_cast<uint32_t>(100.0f));
    EXPECT_EQ(LastState(gfx::RsFogEnd), std::bit_cast<uint32_t>(300.0f));
    EXPECT_EQ(LastState(gfx::RsFogColor), 0xFF112233u);
    EXPECT_EQ(LastState(gfx::RsFogVertexMode), uint32_t(gfx::FogLinear));
    EXPECT_EQ(LastState(gfx::RsFogEnable), 0u) << "switched off again";
    // In the editor with lighting hidden no fog is drawn.
    device->ClearCalls();
    host.lighting = false;
    Draw();
    // Empty rather than 0: with the lighting hidden the fog state is not touched at all, not even
    // to switch it off.
    EXPECT_FALSE(LastState(gfx::RsFogEnable));
}

TEST_F(MapDrawing, AModelsMaterialIsTakenBackOutOfThePixelConstants) {
    ASSERT_NO_FATAL_FAILURE(MakeLightingShaders(*device));
    device->ClearCalls();
    size_t restoredAt = 0;
    PassExtra = [&](const MapView& view) {
        // What drawing a model leaves: its material in c0 to c2.
        const float material[12] = {9, 9, 9, 9, 8, 8, 8, 8, 7, 7, 7, 7};
        // An assertion inside the lambda leaves only the lambda. restoredAt is then not written in
        // that pass, and the check after Draw stops the test if it is still 0.
        ASSERT_EQ(device->SetPixelShaderConstant(0, material, 3), gfx::Ok);
        RestoreViewPixelConstants(view);
        // A count and not a pointer, because the record goes on growing after the pass and may
        // move in memory. If several passes run, the last one's count stays.
        restoredAt = device->Calls().size();
    };
    Draw();
    ASSERT_GT(restoredAt, 0u);
    const gfx::RecordedCall& last = device->Calls()[restoredAt - 1];
    EXPECT_EQ(last.name, "SetPixelShaderConstant");
    // Three registers from c0, as many as the material overwrote: the ambient in c0 and ones in c1
    // and c2.
    EXPECT_EQ(last.args, (std::vector<uint32_t>{0, 3}));
    EXPECT_EQ(last.floats, (std::vector<float>{0.5f, 0.375f, 0.25f, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
}

TEST_F(MapDrawing, PickingIsOffUnlessTheHostSwitchesItOn) { EXPECT_FALSE(PickingMode); }

TEST_F(MapDrawing, HighlightsBlinkOnEvenTicksOutsidePlayOnly) {
    const struct {
        bool playing;
        int32_t tick;
        bool blink;
    } cases[] = {{false, 1000, true}, {false, 1001, false}, {true, 1000, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tick);
        PlayingFlag = c.playing;
        LastFrameTick = c.tick;
        SeenView.reset();
        Draw();
        ASSERT_TRUE(SeenView);
        // The view handed to the passes and the global must agree: even tick 1000 blinks outside
        // play, while odd tick 1001 and tick 1000 during play do not.
        EXPECT_EQ(SeenView->HighlightBlink, c.blink);
        EXPECT_EQ(HighlightBlink, c.blink);
    }
}

TEST_F(MapDrawing, BackgroundAndForegroundAreDrawnWithScreenVertices) {
    Draw();
    const auto shaders = device->CallsNamed("SetVertexShader");
    ASSERT_FALSE(shaders.empty());
    // The first and the last shader set in the frame both take screen vertices, whatever the
    // passes between them use.
    EXPECT_EQ(shaders.front().args[0], uint32_t(ScreenVertexFormat));
    EXPECT_EQ(shaders.back().args[0], uint32_t(ScreenVertexFormat));
    EXPECT_EQ(CurrentVertexShader, uint32_t(ScreenVertexFormat));
    // The globals that remember the current shaders must match what the last pass left, since
    // other drawing code reads them to know what to put back.
    EXPECT_EQ(CurrentPixelShader, 0u);
}

TEST_F(MapDrawing, DefaultRenderStatesInTheirOrder) {
    // With both details off, specular is 0 and the shade mode is set twice, Gouraud and then flat,
    // so flat is what remains in force.
    DetailSpecular = false;
    DetailShade = false;
    ApplyDefaultRenderStates();
    std::vector<std::vector<uint32_t>> states, stages;
    for (const auto& call : device->CallsNamed("SetRenderState")) states.push_back(call.args);
    for (const auto& call : device->CallsNamed("SetTextureStageState")) stages.push_back(call.args);
    using namespace gfx;
    const std::vector<std::vector<uint32_t>> expectedStates{
        {RsLighting, 0},          {RsSpecularEnable, 0},
        {RsAlphaBlendEnable, 1},  {RsSrcBlend, BlendSrcAlpha},
        {RsDestBlend, BlendInvSrcAlpha}, {RsShadeMode, ShadeGouraud},
        {RsShadeMode, ShadeFlat}, {RsCullMode, CullCounterClockwise},
        {RsMultisampleAntialias, 0}, {RsRangeFogEnable, 0},
        {RsFogTableMode, FogNone}, {RsAlphaTestEnable, 1},
        {RsAlphaRef, 1},          {RsAlphaFunc, CmpGreaterEqual},
        {RsLastPixel, 1},
    };
    // Compares values, order and repeats together, so a state set once more or in another place
    // fails too. With the alpha reference at 1 and greater-or-equal, pixels of alpha 0 are dropped
    // and those of alpha 1 and up are drawn.
    EXPECT_EQ(states, expectedStates);
    const std::vector<std::vector<uint32_t>> expectedStages{
        {0, TssAlphaOp, TopModulate},  {0, TssMinFilter, FilterPoint}, {0, TssMagFilter, FilterPoint},
        {0, TssAddressU, AddressWrap}, {0, TssAddressV, AddressWrap},  {0, TssColorOp, TopModulate},
        {0, TssColorArg1, TaTexture},  {0, TssAlphaOp, TopModulate},   {0, TssAlphaArg1, TaTexture},
    };
    // The alpha operation stands twice in the expected list because it is set twice; taking one of
    // them out changes no state but fails this comparison.
    EXPECT_EQ(stages, expectedStages);
    EXPECT_EQ(device->GetVertexShader(), uint32_t(WorldVertexFormat));
    EXPECT_EQ(device->GetPixelShader(), 0u);
}

}  // namespace
}  // namespace tk::test
