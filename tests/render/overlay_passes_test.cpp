// The last passes of a map's drawing on the recording device: zones in
// picking colours, clouds and rain, the tops (attached interfaces with each
// actor's own copy of their state, popup numbers), the view's transition
// and flash, and the test-play engine's collision view.

#include "render_fixture.h"
#include "world/text_layout_fonts.h"

#include "engine/base/error.h"
#include "engine/language/builtin_symbols.h"
#include "engine/language/symbol_table.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"
#include "engine/model/script_state.h"
#include "engine/render/drawing_state.h"
#include "engine/render/effect_drawing.h"
#include "engine/render/field_drawing.h"
#include "engine/render/frame_advance.h"
#include "engine/render/map_drawing.h"
#include "engine/render/overlay_passes.h"
#include "engine/render/screen_drawing.h"
#include "engine/render/texture_table.h"
#include "engine/render/tops_pass.h"
#include "engine/world/collision_grid.h"
#include "engine/world/frame_stamp.h"
#include "engine/world/update_systems.h"

#include "platform/gfx/math.h"

#include <calvix/calvix.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace tk {

namespace test {
namespace {

// Smaller than the 800 x 600 screen set in SetUp. Half the difference, 100 each way, comes back as
// the offset in the expected badge positions.
constexpr int32_t ViewWidth = 600, ViewHeight = 400;
// These indices are the order in which SetUp appends the three maps, so a map added or moved there
// has to be matched here.
constexpr int32_t HolderIndex = 0, MapIndex = 1, BadgeIndex = 2;

// What a nested drawing of the badge interface saw.
struct BadgeDrawing {
    int32_t x = 0, y = 0;
    // Taken from Maps[BadgeIndex] while the pass runs, as are the tint and the spawns. They show
    // whose state stood in the shared interface at that moment.
    int32_t displayTime = 0;
    int32_t tint = 0;
    size_t spawns = 0;
};
// Global because the passes and systems that SetUp installs are lambdas without captures. A test
// that installs its own Fields pass replaces the one that fills this list, which then stays empty.
std::vector<BadgeDrawing> BadgeDrawings;
// The owner context each field update of the badge ran with.
std::vector<std::pair<int32_t, int32_t>> BadgeUpdates;

// One quad drawn: its corners in strip order and their colours.
struct DrawnQuad {
    // Index 0 is bottom left, 1 top left, 2 bottom right and 3 top right. The tests below
    // therefore read the top edge from corners 1 and 3, and a bottom colour from corner 0.
    std::vector<ScreenVertex> corners;
    uint32_t primitiveType = 0;
};

// Sets up three maps: a holder interface whose field the view belongs to, an ordinary map that is
// drawn, and a badge interface that actors of that map carry. Tests add actors, weather or zones
// to the map, run the passes on the view, and then look at the device's recorded calls or at what
// the installed lambdas noted.
class OverlayPassesTest : public RecordedDrawing {
protected:
    void SetUp() override {
        RecordedDrawing::SetUp();
        // An ASSERT inside the helper leaves just the helper, so without this wrapper SetUp would
        // carry on with a device of the wrong size.
        ASSERT_NO_FATAL_FAILURE(UseDeviceOfSize(800, 600));
        // As the map drawer leaves it for these passes.
        CurrentVertexShader = ScreenVertexFormat, CurrentPixelShader = 0;
        // Follows the two assignments above because it works from those current values. The test
        // that swaps the device calls it again for the new one.
        ApplyCurrentShaders();
        InitializeSymbols();
        PlayingFlag = true;
        ScreenWidth = 800, ScreenHeight = 600;
        // Both lists are globals and outlive a test, so entries of the test before would be
        // counted in this one.
        BadgeDrawings.clear();
        BadgeUpdates.clear();

        GameMap holder;
        holder.IsInterface = true;
        holder.Fields.resize(1);
        holder.Fields[0].CameraMode = 2;
        Maps.Append(std::move(holder));
        GameMap map;
        // Upper bounds are inclusive: 9 gives columns 0 to 9 and UpperZ 1 gives layers 0 and 1,
        // which matches the 10 columns, 10 rows and 2 layers of the view below.
        map.UpperX = 9, map.UpperY = 9, map.UpperZ = 1;
        Maps.Append(std::move(map));
        GameMap badge;
        badge.IsInterface = true;
        badge.Fields.resize(1);
        // The badge's own clock, its single spawn point and its colour differ from what the
        // carriers get in the tests that check restoring. State left over from an actor would show
        // up there.
        badge.Fields[0].DisplayTime = 5;
        badge.SpawnPoints.resize(1);
        badge.SunColor = int32_t(0xFF112233u);
        Maps.Append(std::move(badge));

        view.Map = MapIndex, view.Holder = HolderIndex, view.Field = 0;
        view.Width = ViewWidth, view.Height = ViewHeight;
        view.Left = 0, view.Top = 0, view.Right = ViewWidth, view.Bottom = ViewHeight;
        view.FirstCol = 0, view.Cols = 10, view.FirstRow = 0, view.Rows = 10, view.FirstLayer = 0, view.Layers = 2;
        // World units land on the same screen pixels.
        view.Transform.Viewport = {0, 0, uint32_t(ViewWidth), uint32_t(ViewHeight), 0, 1};
        view.Transform.World = view.Transform.View = gfx::MatrixIdentity();
        // Left 0 and right 600 map to the edges of a viewport 600 wide, so x = 300 lands on pixel
        // 300. Passing the height as bottom and 0 as top makes y grow downwards, as on the screen.
        view.Transform.Projection = gfx::MatrixOrthoOffCenterLH(0, float(ViewWidth), float(ViewHeight), 0, -1000, 1000);

        // Has to come before the installs that follow, since emptying the slots afterwards would
        // remove the recording pass again.
        InstallEmptyMapPasses();
        // Records nested drawings of the badge and ignores other maps. The state is read from Maps
        // and not from the view, because the passes lend the actor's copy to the shared interface
        // while it is drawn.
        InstallMapPass(MapPassSlot::Fields, [](const MapView& drawn) {
            if (drawn.Map != BadgeIndex) return;
            const GameMap& b = Maps[BadgeIndex];
            BadgeDrawings.push_back({drawn.X, drawn.Y, b.Fields[0].DisplayTime, b.SunColor, b.SpawnPoints.size()});
        });
        InstallSystem(SystemSlot::Field, [](int32_t map) {
            if (map != BadgeIndex) return;
            BadgeUpdates.push_back({AttachedInterfaceActorMap, AttachedInterfaceActor});
            ++Maps[BadgeIndex].Fields[0].DisplayTime;
        });
        // Drops what the setup itself sent to the device, so a test's first look at the calls
        // finds just its own.
        device->ClearCalls();
    }

    GameMap& TheMap() { return Maps[MapIndex]; }
    InterfaceField& ViewField() { return Maps[HolderIndex].Fields[0]; }

    // An actor carrying the badge, with its own copy of the badge's state.
    Actor& AddCarrier(float x, float y, int32_t displayTime, int32_t tint, size_t spawns) {
        Actor actor;
        actor.X = x, actor.Y = y;
        actor.Interface.Kind = BadgeIndex;
        actor.InterfaceFields.resize(1);
        actor.InterfaceFields[0].DisplayTime = displayTime;
        // The actor's counterpart of the interface's SunColor: the recording pass finds this value
        // there while the badge is drawn for this actor.
        actor.InterfaceState = tint;
        actor.InterfaceSpawnPoints.resize(spawns);
        TheMap().Actors.push_back(actor);
        // The reference holds until the list next grows. Callers change the actor in the same
        // statement and do not keep the reference across a second AddCarrier.
        return TheMap().Actors.back();
    }

    // An effect of one 32 x 16 quad layer.
    int32_t AddQuadEffect() {
        auto texture = std::make_shared<gfx::MemoryTexture>();
        EXPECT_TRUE(texture->Init(8, 8, 1, gfx::FormatA8R8G8B8));
        EffectFrame frame;
        frame.Picture.tgKind = calvix::GraphicPicture;
        // The frame refers to its picture by the index AddTexture returns, so the texture must be
        // in the table before an effect uses it.
        frame.Picture.tgTexture = AddTexture(std::move(texture));
        frame.Width = 32, frame.Height = 16;
        frame.TilesPerRow = 1, frame.TilesPerColumn = 1, frame.FrameCount = 1, frame.FrameDuration = 100;
        frame.Mode = EffectWorldQuad;
        Effect effect;
        effect.Graphics = {frame};
        effect.SequenceFrameDuration = 100;
        // One step with one default key is enough for the effect to show its single graphic.
        effect.Timeline.push_back({EffectKey{}});
        Effects.push_back(effect);
        // The effect was appended last, so its index is the size less one. Clouds and the map's
        // RainEffect refer to it by this number.
        return int32_t(Effects.size()) - 1;
    }

    // Returns the immediate draws recorded since the last ClearCalls, in drawing order. The bytes
    // are cut up as ScreenVertex, so the picking test, whose zones use WorldVertex, decodes its
    // calls itself.
    std::vector<DrawnQuad> Draws() const {
        std::vector<DrawnQuad> draws;
        for (const gfx::RecordedCall& call : device->CallsNamed("DrawPrimitiveUP")) {
            DrawnQuad quad;
            // The first recorded argument of DrawPrimitiveUP is the primitive type.
            quad.primitiveType = call.args.empty() ? 0 : call.args[0];
            quad.corners.resize(call.data.size() / sizeof(ScreenVertex));
            std::memcpy(quad.corners.data(), call.data.data(), quad.corners.size() * sizeof(ScreenVertex));
            draws.push_back(quad);
        }
        return draws;
    }

    MapView view;
};

// ---- attached interfaces ----

TEST_F(OverlayPassesTest, EachActorDrawsTheInterfaceWithItsOwnStateAndTheInterfaceGetsItsOwnBack) {
    // Two carriers with different clocks, colours and spawn counts, so that a mix-up between them,
    // or with the badge's own 5 and one spawn point, changes at least one expected value.
    AddCarrier(300, 200, 10, int32_t(0xFF0000AAu), 2);
    AddCarrier(100, 50, 20, int32_t(0xFF00BB00u), 3);
    DrawOverlayPasses(view);

    ASSERT_EQ(BadgeDrawings.size(), 2u);
    // Design 800 x 600 centred on the actor, the view 200 x 200 smaller.
    EXPECT_EQ(BadgeDrawings[0].x, 300 - 400 + 100);
    // Worked out, the first drawing starts at (0, 0) and the second at (-200, -150). A start left
    // of or above the view is allowed.
    EXPECT_EQ(BadgeDrawings[0].y, 200 - 300 + 100);
    EXPECT_EQ(BadgeDrawings[1].x, 100 - 400 + 100);
    EXPECT_EQ(BadgeDrawings[1].y, 50 - 300 + 100);
    // Updated from the actor's copy, before the drawing.
    EXPECT_EQ(BadgeDrawings[0].displayTime, 11);
    EXPECT_EQ(BadgeDrawings[1].displayTime, 21);
    EXPECT_EQ(BadgeDrawings[0].tint, int32_t(0xFF0000AAu));
    EXPECT_EQ(BadgeDrawings[1].tint, int32_t(0xFF00BB00u));
    EXPECT_EQ(BadgeDrawings[0].spawns, 2u);
    EXPECT_EQ(BadgeDrawings[1].spawns, 3u);
    // The update can tell which actor it runs for: each entry is the actor's map and its index in
    // that map, in list order.
    EXPECT_EQ(BadgeUpdates, (std::vector<std::pair<int32_t, int32_t>>{{MapIndex, 0}, {MapIndex, 1}}));
    // The owner context is cleared after the last actor, so later field updates do not take
    // themselves for an actor's.
    EXPECT_EQ(AttachedInterfaceActor, -1);

    // The actors keep what the update made of their copies.
    EXPECT_EQ(TheMap().Actors[0].InterfaceFields[0].DisplayTime, 11);
    EXPECT_EQ(TheMap().Actors[1].InterfaceFields[0].DisplayTime, 21);
    EXPECT_EQ(TheMap().Actors[0].InterfaceSpawnPoints.size(), 2u);
    // The interface itself is as it was.
    EXPECT_EQ(Maps[BadgeIndex].Fields[0].DisplayTime, 5);
    EXPECT_EQ(Maps[BadgeIndex].SunColor, int32_t(0xFF112233u));
    EXPECT_EQ(Maps[BadgeIndex].SpawnPoints.size(), 1u);

    // The next frame goes on from each actor's own state.
    BadgeDrawings.clear();
    // No new frame stamp and no MapDrawingTime here, yet both clocks move on again, from 11 to 12
    // and from 21 to 22. Holding them still within a frame depends on the scope that the next test
    // sets up.
    DrawOverlayPasses(view);
    ASSERT_EQ(BadgeDrawings.size(), 2u);
    EXPECT_EQ(BadgeDrawings[0].displayTime, 12);
    EXPECT_EQ(BadgeDrawings[1].displayTime, 22);
}

TEST_F(OverlayPassesTest, EachActorsInterfaceMovesOnOnceAFrameHoweverOftenTheMapIsDrawn) {
    AddCarrier(300, 200, 10, -1, 1);
    AddCarrier(100, 50, 20, -1, 1);
    std::vector<bool> advancing;
    // Takes the place of the recording pass of SetUp and notes the DrawingAdvances flag as it
    // stands during each nested drawing of the badge.
    InstallMapPass(MapPassSlot::Fields, [&advancing](const MapView& drawn) {
        if (drawn.Map == BadgeIndex) advancing.push_back(DrawingAdvances);
    });
    struct Step {
        bool newFrame;
        bool advances;                  // both actors' drawings of the badge
        int32_t firstTime, secondTime;  // their copies' clocks after it
        size_t updates;                 // the badge's updates so far
    };
    // The first frame takes the clocks from 10 and 20 to 11 and 21 with two updates. The same
    // frame drawn again changes nothing, and a new stamp brings 12 and 22 with four updates in
    // all.
    const std::vector<Step> steps = {{true, true, 11, 21, 2}, {false, false, 11, 21, 2}, {true, true, 12, 22, 4}};
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        const Step& step = steps[i];
        // Skipped in the second step, which makes that step a repeated drawing of the same frame.
        if (step.newFrame) NextFrameStamp();
        advancing.clear();
        {
            // As the map drawer decides for the map the actors stand in.
            const MapDrawingTime time(TheMap());
            // The scope object must be alive during this call, and the braces end it before the
            // clocks are checked and the next step begins.
            DrawOverlayPasses(view);
        }
        // Two entries are expected in every step, so a repeated drawing still draws both badges;
        // it merely does not advance them. The parentheses matter: this is a count and a fill
        // value, not a list of elements.
        EXPECT_EQ(advancing, std::vector<bool>(2, step.advances));
        EXPECT_EQ(TheMap().Actors[0].InterfaceFields[0].DisplayTime, step.firstTime);
        EXPECT_EQ(TheMap().Actors[1].InterfaceFields[0].DisplayTime, step.secondTime);
        EXPECT_EQ(BadgeUpdates.size(), step.updates);
    }
}

TEST_F(OverlayPassesTest, AMapThatTwoActorsInterfacesShowMovesOnInTheFirstOfThemOnly) {
    GameMap other;
    other.UpperX = 9, other.UpperY = 9, other.UpperZ = 1;
    const int32_t otherIndex = Maps.Append(std::move(other));
    InterfaceField camera;
    camera.Kind = uint8_t(FieldKind::CameraView);
    camera.FocusMap = otherIndex;
    camera.CameraMode = 2;
    // On the screen over both actors.
    camera.X = 400, camera.Y = 300, camera.Width = 100, camera.FittedHeight = 80;
    // The badge's own fields are replaced as well as the carriers'. What is drawn comes from each
    // actor's copy, so the camera has to be in those copies to show the other map.
    Maps[BadgeIndex].Fields = {camera};
    AddCarrier(300, 200, 0, -1, 1).InterfaceFields = {camera};
    AddCarrier(100, 50, 0, -1, 1).InterfaceFields = {camera};
    std::vector<std::pair<int32_t, bool>> passes;
    // Notes the map first and then really draws its fields, which leads into this same pass for
    // the map the camera shows. The list therefore runs from outer to inner: badge, other map,
    // badge, other map.
    InstallMapPass(MapPassSlot::Fields, [&passes](const MapView& drawn) {
        passes.emplace_back(drawn.Map, DrawingAdvances);
        DrawFieldsPass(drawn);
    });
    // One stamp covers both actors. The other map advances inside the first badge and is found
    // already drawn in this frame inside the second, hence true and then false.
    NextFrameStamp();
    {
        const MapDrawingTime time(TheMap());
        DrawOverlayPasses(view);
    }
    // Each actor's copy of the badge is its own, the map they show is one.
    EXPECT_EQ(passes, (std::vector<std::pair<int32_t, bool>>{
                          {BadgeIndex, true}, {otherIndex, true}, {BadgeIndex, true}, {otherIndex, false}}));
}

TEST_F(OverlayPassesTest, TheActorListGrowingDuringTheInterfacesUpdateKeepsEachActorsCopy) {
    AddCarrier(300, 200, 10, -1, 1);
    // A field script that makes actors moves the list while the copy is out.
    InstallSystem(SystemSlot::Field, [](int32_t map) {
        if (map != BadgeIndex) return;
        ++Maps[BadgeIndex].Fields[0].DisplayTime;
        // Growing by 64 is meant to move the actors to new storage. A reference or pointer to the
        // carrier taken before the update would dangle, so its copy has to be put back through the
        // map and actor indices.
        Maps[MapIndex].Actors.resize(Maps[MapIndex].Actors.size() + 64);
    });
    DrawOverlayPasses(view);
    // The 64 added actors are default ones and carry no badge, so the carrier's drawing remains
    // the single one.
    ASSERT_EQ(BadgeDrawings.size(), 1u);
    EXPECT_EQ(BadgeDrawings[0].x, 0);
    EXPECT_EQ(TheMap().Actors[0].InterfaceFields[0].DisplayTime, 11);
    EXPECT_EQ(Maps[BadgeIndex].Fields[0].DisplayTime, 5);
}

TEST_F(OverlayPassesTest, AFailingDrawingOfTheInterfaceStillGivesItsOwnStateBack) {
    AddCarrier(300, 200, 10, int32_t(0xFF0000AAu), 2);
    InstallMapPass(MapPassSlot::Fields, [](const MapView& drawn) {
        // Thrown while the actor's copy stands in the shared interface, the moment at which a
        // plain swap back after the drawing would be skipped.
        if (drawn.Map == BadgeIndex) throw Error(-1, QStringLiteral("The device is lost."));
    });
    EXPECT_THROW(DrawOverlayPasses(view), Error);
    // The phase names the nested pass that failed, not the tops pass around it, and it is left
    // standing for whoever reports the error.
    EXPECT_EQ(LoopPhase, QStringLiteral("Drawing Fields"));
    // The update before the drawing stays with the actor; the interface is as it was.
    EXPECT_EQ(TheMap().Actors[0].InterfaceFields[0].DisplayTime, 11);
    EXPECT_EQ(TheMap().Actors[0].InterfaceState, int32_t(0xFF0000AAu));
    EXPECT_EQ(Maps[BadgeIndex].Fields[0].DisplayTime, 5);
    EXPECT_EQ(Maps[BadgeIndex].SunColor, int32_t(0xFF112233u));
    EXPECT_EQ(Maps[BadgeIndex].SpawnPoints.size(), 1u);
}

TEST_F(OverlayPassesTest, AnInterfaceIsDrawnOverAnActorOnlyWhenItShowsNoneOtherwise) {
    struct Case {
        const char* name;
        std::function<void(Actor&)> change;
        bool drawn;
    };
    // The margin around the view is a quarter of the 800 x 600 design, 200 across and 150 down,
    // and its edge counts as outside. On the right 600 + 200 = 800 is not drawn and 799 is; above,
    // -150 is not drawn and -149 is.
    const std::vector<Case> cases = {
        {"standing in view", [](Actor&) {}, true},
        {"riding a vehicle", [](Actor& a) { a.InVehicle = 0; }, false},
        {"in a turret", [](Actor& a) { a.InTurret = 0; }, false},
        {"its interface is on as a screen interface", [](Actor&) { Maps[BadgeIndex].Shown = 1; }, false},
        {"not existing", [](Actor& a) { a.NonExistent = 1; }, false},
        {"no interface", [](Actor& a) { a.Interface.Kind = -1; }, false},
        {"a quarter design width right of the view", [](Actor& a) { a.X = ViewWidth + 200; }, false},
        {"just inside the quarter on the right", [](Actor& a) { a.X = ViewWidth + 199; }, true},
        {"a quarter design height above the view", [](Actor& a) { a.Y = -150; }, false},
        {"just inside the quarter above", [](Actor& a) { a.Y = -149; }, true},
        {"not playing", [](Actor&) { PlayingFlag = false; }, false},
    };
    for (const Case& c : cases) {
        // Some cases change the badge or the playing flag instead of the actor, so these are put
        // back along with the list before each case.
        TheMap().Actors.clear();
        Maps[BadgeIndex].Shown = 0;
        PlayingFlag = true;
        BadgeDrawings.clear();
        // The change is applied to the actor already in the map's list, through the reference
        // AddCarrier returns, not to a copy.
        c.change(AddCarrier(300, 200, 10, -1, 1));
        DrawOverlayPasses(view);
        EXPECT_EQ(BadgeDrawings.size(), c.drawn ? 1u : 0u) << c.name;
    }
}

TEST_F(OverlayPassesTest, AnInterfaceOverAnActorShowingTheActorsOwnMapDrawsEachOnce) {
    // The badge's one field is a camera view of the map its carrier stands in.
    InterfaceField view;
    // This local hides the fixture's view of the same name. That is harmless here, as the test
    // goes through DrawMap, which is given the holder and the size directly.
    view.Kind = uint8_t(FieldKind::CameraView);
    view.FocusMap = MapIndex;
    view.CameraMode = 2;
    view.X = 0, view.Y = 0, view.Width = 100, view.FittedHeight = 80;
    Maps[BadgeIndex].Fields = {view};
    AddCarrier(300, 200, 0, -1, 1).InterfaceFields = {view};
    // The holder's field shows the map as well, so the chain is a loop: the map carries an actor,
    // whose badge shows the map, which carries the actor again.
    ViewField().FocusMap = MapIndex;
    std::vector<int32_t> fieldPasses;
    InstallMapPass(MapPassSlot::Fields, [&fieldPasses](const MapView& drawn) {
        fieldPasses.push_back(drawn.Map);
        DrawFieldsPass(drawn);
    });
    // SetUp left this slot empty. With the real passes in it, DrawMap reaches the actors'
    // interfaces by itself.
    InstallMapPass(MapPassSlot::Overlays, DrawOverlayPasses);
    DrawMap(MapIndex, 0, 0, HolderIndex, 0, ViewWidth, ViewHeight);
    // The map is not entered a second time from inside the badge, which ends the loop after one
    // drawing of each.
    EXPECT_EQ(fieldPasses, (std::vector<int32_t>{MapIndex, BadgeIndex}));
    // Each map entered has to be taken off this list again, or later drawings would take it for
    // one still in progress.
    EXPECT_TRUE(MapsBeingDrawn.empty());
    EXPECT_EQ(Maps[BadgeIndex].Fields[0].Kind, uint8_t(FieldKind::CameraView));
}

// ---- popup numbers ----

TEST(PopupNumber, ColoursLightenAsTheNumberRisesAndVanishThroughTheBorrow) {
    struct Case {
        int32_t value;
        float height;  // k = 2 x height, rounded
        const char* text;
        uint32_t top, bottom;
    };
    // The start colour gets k added to red, green and blue as one 32-bit sum. At height 10, k is
    // 20 or 0x14, so 0x7F4444 becomes 0x935858. At k = 129 red overflows, 0x7F + 0x81 = 0x100, and
    // the carry turns alpha 0xFF into 0. Negative values start with red 0 and last until k = 255;
    // height 400 gives the same result, so k stops there. The sign is dropped from the text, and
    // the lowest int32 has a magnitude that int32 cannot hold.
    const std::vector<Case> cases = {
        {0, 0, "0", 0xFF7F4444u, 0xFF7F0000u},
        {-5, 0, "5", 0xFF00457Fu, 0xFF00007Fu},
        {12, 10, "12", 0xFF935858u, 0xFF931414u},
        // A value of 0 or more: still opaque at k = 128, gone from 129.
        {3, 64, "3", 0xFFFFC4C4u, 0xFFFF8080u},
        {3, 64.5f, "3", 0x0000C5C5u, 0x00008181u},
        // A negative value: opaque at 254, gone at 255 and beyond.
        {-3, 127, "3", 0xFFFF447Du, 0xFFFEFF7Du},
        {-3, 127.5f, "3", 0x0000457Eu, 0x0000007Eu},
        {-3, 400, "3", 0x0000457Eu, 0x0000007Eu},
        {int32_t(0x80000000u), 0, "2147483648", 0xFF00457Fu, 0xFF00007Fu},
    };
    for (const Case& c : cases) {
        const PopupNumberLook look = PopupNumber(c.value, c.height);
        EXPECT_EQ(look.Text, QString::fromLatin1(c.text)) << c.value << " at " << c.height;
        EXPECT_EQ(uint32_t(look.TopColor), c.top) << c.value << " at " << c.height;
        EXPECT_EQ(uint32_t(look.BottomColor), c.bottom) << c.value << " at " << c.height;
    }
}

TEST_F(OverlayPassesTest, APopupNumberIsDrawnCentredAboveTheActorWhileItRuns) {
    testing::LoadTestFont(16);
    // The font needs an entry in the texture table for its glyphs to be drawn; the recording
    // device does not need a picture behind it.
    Fonts[0].Texture = AddTexture(nullptr);
    Actor actor;
    actor.X = 300, actor.Y = 200;
    actor.HopTime = 100, actor.HopHeight = 10, actor.PopupValue = 7;
    TheMap().Actors.push_back(actor);
    struct Case {
        const char* name;
        int16_t numbers;
        int32_t hopTime;
        bool drawn;
    };
    // Both conditions must hold: the setting is on (-1) and the actor's hop still has time left.
    // Each of the other two cases takes away one of them.
    for (const Case& c : {Case{"shown", -1, 100, true}, Case{"numbers off", 0, 100, false},
                          Case{"no time left", -1, 0, false}}) {
        GameSettings.ShowFloatingNumbers = c.numbers;
        TheMap().Actors[0].HopTime = c.hopTime;
        device->ClearCalls();
        DrawOverlayPasses(view);
        const std::vector<DrawnQuad> draws = Draws();
        ASSERT_EQ(draws.size(), c.drawn ? 1u : 0u) << c.name;
        if (!c.drawn) continue;
        // One glyph 8 wide, centred on x; its top 10 risen and half a line up.
        const std::vector<ScreenVertex>& q = draws[0].corners;
        ASSERT_EQ(q.size(), 4u);
        // Screen vertices are moved by half a pixel so that texels meet pixels, as Direct3D 9
        // requires. Adding 0.5 gives back the whole-pixel position.
        EXPECT_EQ(q[1].x + 0.5f, 300 - 4) << c.name;
        EXPECT_EQ(q[1].y + 0.5f, 200 - 10 - 8) << c.name;
        // A rise of 10 gives k = 20, so these are the colours of the height 10 row in the
        // PopupNumber table: the lighter one at the top corner, the other at the bottom.
        EXPECT_EQ(q[1].diffuse, 0xFF935858u) << c.name;
        EXPECT_EQ(q[0].diffuse, 0xFF931414u) << c.name;
    }
}

// ---- clouds and rain ----

TEST(RainDropAngle, TheWindTiltsTheDropsByMinusTheArcTangentOfItsCosine) {
    struct Case {
        float wind, drop, expected;
    };
    const float pi = std::numbers::pi_v<float>;
    // The result is the drop's own angle less atan(cos(wind)). Wind pi / 2 has cosine 0 and adds
    // no tilt, wind 0 gives -atan(1) = -pi / 4, and wind pi has cosine -1 and tilts the other way.
    for (const Case& c : {Case{pi / 2, 0, 0}, Case{pi / 2, 0.3f, 0.3f}, Case{0, 0, -pi / 4}, Case{0, 0.3f, 0.3f - pi / 4},
                          Case{pi, 0, pi / 4}}) {
        // The tolerance is needed because pi / 2 as a float is not exact, so its cosine is a tiny
        // number instead of 0.
        EXPECT_NEAR(RainDropAngle(c.wind, c.drop), c.expected, 1e-6f) << c.wind << ", " << c.drop;
    }
}

TEST_F(OverlayPassesTest, RainDrawsOneTurnedQuadPerDropAndNothingWithoutARainEffect) {
    const int32_t effect = AddQuadEffect();
    RainDrop drop;
    drop.X = 100, drop.Y = 80, drop.Color = -1;
    // Two equal drops, so the expected count of two shows one quad for each drop without any
    // merging.
    TheMap().RainDrops = {drop, drop};
    struct Case {
        int32_t rainEffect;
        float wind;
        size_t quads;
        float angle;  // of the quad's top edge
    };
    const float pi = std::numbers::pi_v<float>;
    // A rain effect of -1 stands for none and leaves the drops undrawn although they are in the
    // list. The other two cases use the winds pi / 2 and 0 with the tilts worked out above.
    for (const Case& c : {Case{-1, 0, 0, 0}, Case{effect, pi / 2, 2, 0}, Case{effect, 0, 2, -pi / 4}}) {
        TheMap().RainEffect = c.rainEffect;
        TheMap().Wind = c.wind;
        device->ClearCalls();
        DrawOverlayPasses(view);
        const std::vector<DrawnQuad> draws = Draws();
        ASSERT_EQ(draws.size(), c.quads) << c.rainEffect << ", " << c.wind;
        for (const DrawnQuad& d : draws) {
            ASSERT_EQ(d.corners.size(), 4u);
            const ScreenVertex &topLeft = d.corners[1], &topRight = d.corners[3];
            // With y growing downwards, a negative angle means that the right end of the top edge
            // is higher on the screen than the left.
            EXPECT_NEAR(std::atan2(topRight.y - topLeft.y, topRight.x - topLeft.x), c.angle, 0.05) << c.wind;
        }
    }
}

TEST_F(OverlayPassesTest, CloudsAndRainAreNeverDrawnOnInterfacesOrInPicking) {
    const int32_t effect = AddQuadEffect();
    CloudParticle cloud;
    cloud.X = 50, cloud.Y = 40, cloud.Effect = effect, cloud.Color = -1;
    RainDrop drop;
    drop.X = 100, drop.Y = 80, drop.Color = -1;
    // One cloud and one drop, so the 2 quads expected in the drawn cases mean that both passes
    // ran.
    TheMap().CloudParticles = {cloud};
    TheMap().RainDrops = {drop};
    TheMap().RainEffect = effect;
    struct Case {
        const char* name;
        bool isInterface, picking, playing;
        size_t quads;
    };
    for (const Case& c : {Case{"a map in play", false, false, true, 2}, Case{"a map in the editor", false, false, false, 2},
                          Case{"an interface", true, false, true, 0}, Case{"picking", false, true, true, 0}}) {
        // The flag is set on the view alone; the map's own IsInterface stays false, so it is the
        // view's flag that the cloud and rain passes go by.
        view.IsInterface = c.isInterface;
        PickingMode = c.picking;
        PlayingFlag = c.playing;
        device->ClearCalls();
        DrawOverlayPasses(view);
        EXPECT_EQ(Draws().size(), c.quads) << c.name;
    }
}

// A device whose draws all fail, as a lost one does.
class FailingDevice : public gfx::RecordingDevice {
public:
    using RecordingDevice::RecordingDevice;
    // Just this call fails. The rest of the device goes on recording and succeeding, so the passes
    // get as far as their first draw.
    gfx::HResult DrawPrimitiveUP(uint32_t, uint32_t, const void*, uint32_t) override { return gfx::ErrInvalidCall; }
};

TEST_F(OverlayPassesTest, AFailedDrawIsReportedUnderThePhaseOfItsPass) {
    const int32_t effect = AddQuadEffect();
    testing::LoadTestFont(16);
    Fonts[0].Texture = AddTexture(nullptr);
    gfx::PresentParameters p;
    p.backBufferWidth = 800, p.backBufferHeight = 600, p.windowed = 1;
    RenderDevice = std::make_unique<FailingDevice>(p);
    // The new device has no scene open and none of the shader state applied in SetUp, so both
    // steps are repeated before anything is drawn.
    ASSERT_EQ(RenderDevice->BeginScene(), gfx::Ok);
    ApplyCurrentShaders();
    // The fixture's pointer referred to the device that was just replaced. Cleared, it cannot be
    // used by mistake; it also means that Draws is not available in this test.
    device = nullptr;
    GameSettings.ShowFloatingNumbers = -1;
    struct Case {
        const char* name;
        std::function<void()> add;
        const char* phase;
    };
    const std::vector<Case> cases = {
        {"a cloud",
         [effect] {
             CloudParticle cloud;
             cloud.Effect = effect, cloud.Color = -1;
             Maps[MapIndex].CloudParticles = {cloud};
         },
         "Drawing Clouds"},
        {"a rain drop",
         [effect] {
             Maps[MapIndex].RainEffect = effect;
             Maps[MapIndex].RainDrops = {RainDrop{}};
         },
         "Drawing Rain"},
        {"a popup number",
         [] {
             Actor actor;
             actor.X = 300, actor.Y = 200, actor.HopTime = 100, actor.PopupValue = 4;
             Maps[MapIndex].Actors = {actor};
         },
         "Drawing Tops"},
    };
    for (const Case& c : cases) {
        // Each case must be the sole source of draws. A cloud left from the first case would fail
        // in its own pass before the rain or the numbers were reached.
        TheMap().CloudParticles.clear(), TheMap().RainDrops.clear(), TheMap().Actors.clear();
        c.add();
        // Emptied so that the phase found afterwards was set by this run and not by the case
        // before.
        LoopPhase.clear();
        EXPECT_THROW(DrawOverlayPasses(view), Error) << c.name;
        EXPECT_EQ(LoopPhase, QString::fromLatin1(c.phase)) << c.name;
    }
}

// ---- the view's transition and flash ----

TEST(ViewOverlays, TransitionAmounts) {
    struct Case {
        int32_t mode, elapsed, duration;
        // An empty value means there is no overlay at all, which differs from 0: mode 2 at its end
        // still yields 0.0.
        std::optional<float> amount;
    };
    // Mode 1 rises as elapsed / duration, so 100 of 400 gives 0.25, and mode 2 falls as one less
    // that, giving 0.75. With a duration of zero or less there is nothing to divide by: mode 1
    // counts as complete and mode 2 as over. Modes 0 and 3 have no amount.
    for (const Case& c : {Case{1, 400, 400, 1.0f}, Case{1, 100, 400, 0.25f}, Case{2, 400, 400, 0.0f},
                          Case{2, 100, 400, 0.75f}, Case{0, 100, 400, std::nullopt}, Case{3, 100, 400, std::nullopt},
                          Case{1, 0, 0, 1.0f}, Case{1, 100, -5, 1.0f}, Case{2, 0, 0, std::nullopt}}) {
        EXPECT_EQ(TransitionAmount(c.mode, c.elapsed, c.duration), c.amount)
            << c.mode << ": " << c.elapsed << " of " << c.duration;
    }
}

TEST(ViewOverlays, AFlashOfTwoPulsesOverASecondPeaksAtAQuarterAndThreeQuarters) {
    struct Case {
        int32_t elapsed, duration, count;
        std::optional<float> amount;
    };
    // Two pulses over 1000 last 500 each: an amount of 0 at the start, 0.5 at 125, 1 at 250 and 0
    // again at 500. A single pulse peaks at 500 instead. No pulses or no duration gives no amount,
    // which also keeps the division away from zero.
    for (const Case& c : {Case{0, 1000, 2, 0.0f}, Case{250, 1000, 2, 1.0f}, Case{500, 1000, 2, 0.0f},
                          Case{750, 1000, 2, 1.0f}, Case{1000, 1000, 2, 0.0f}, Case{125, 1000, 2, 0.5f},
                          Case{500, 1000, 1, 1.0f}, Case{250, 1000, 0, std::nullopt},
                          Case{250, 0, 2, std::nullopt}}) {
        const std::optional<float> amount = FlashAmount(c.elapsed, c.duration, c.count);
        ASSERT_EQ(amount.has_value(), c.amount.has_value()) << c.elapsed << " of " << c.duration << " / " << c.count;
        if (amount) {
            EXPECT_NEAR(*amount, *c.amount, 1e-6f) << c.elapsed << " of " << c.duration << " / " << c.count;
        }
    }
}

TEST_F(OverlayPassesTest, ACutAtTheEndOfItsDurationCoversTheViewAndAFlashWithoutPulsesDrawsNothing) {
    struct Case {
        const char* name;
        std::function<void(InterfaceField&)> set;
        size_t quads;
        uint32_t colour;
    };
    const std::vector<Case> cases = {
        {"cut of mode 1 at its full duration",
         [](InterfaceField& f) {
             // Time equal to duration makes the transition amount 300 / 300 = 1, at which the cut
             // fills the view with the plain fade colour.
             f.FadeState = 1, f.FadeValue = OverlayCut, f.FadeColor = int32_t(0xFF204060u);
             f.FadeTime = 300, f.FadeDuration = 300;
         },
         1, 0xFF204060u},
        {"flash of no pulses", [](InterfaceField& f) { f.FlashPeriod = 1000, f.FlashTime = 250, f.FlashCount = 0; },
         0, 0},
        {"flash at its peak",
         [](InterfaceField& f) {
             f.FlashPeriod = 1000, f.FlashTime = 250, f.FlashCount = 2, f.FlashColor = int32_t(0xFFFFFFFFu);
         },
         1, 0xFFFFFFFFu},
    };
    for (const Case& c : cases) {
        // A fresh field for each case, since the fade of the first would otherwise still be drawn
        // along with the flashes.
        ViewField() = InterfaceField{};
        c.set(ViewField());
        device->ClearCalls();
        DrawOverlayPasses(view);
        const std::vector<DrawnQuad> draws = Draws();
        ASSERT_EQ(draws.size(), c.quads) << c.name;
        if (c.quads == 0) continue;
        EXPECT_EQ(draws[0].corners[0].diffuse, c.colour) << c.name;
        // Clipped to the view.
        const auto viewports = device->CallsNamed("SetViewport");
        ASSERT_FALSE(viewports.empty()) << c.name;
        // The arguments are x, y, width and height. The last viewport set is the one checked, so
        // the clip is the 600 x 400 view and not the 800 x 600 screen.
        EXPECT_EQ(viewports.back().args, (std::vector<uint32_t>{0, 0, uint32_t(ViewWidth), uint32_t(ViewHeight)}));
    }
}

// ---- picking ----

TEST_F(OverlayPassesTest, OnlyZonesWithMouseTriggersAreDrawnForPicking) {
    const BuiltInSymbolTable& b = BuiltInSymbols;
    struct Case {
        const char* name;
        std::vector<int32_t> events;
        bool drawn;
    };
    // One mouse trigger of the zone kind is enough, wherever it stands in the list. The touch
    // trigger does not count, nor does a mouse trigger that belongs to actors.
    const std::vector<Case> cases = {
        {"mouse down", {b.TriggerZoneMouseDown}, true},
        {"mouse enter", {b.TriggerZoneMouseEnter}, true},
        {"mouse leave", {b.TriggerZoneMouseLeave}, true},
        {"mouse up after another", {b.TriggerZoneTouchedActor, b.TriggerZoneMouseUp}, true},
        {"touched only", {b.TriggerZoneTouchedActor}, false},
        {"an actor's mouse trigger", {b.TriggerActorMouseDown}, false},
        {"no triggers", {}, false},
    };
    PickingMode = true;
    for (const Case& c : cases) {
        Zone zone;
        zone.Left = 10, zone.Top = 20, zone.Right = 40, zone.Bottom = 70, zone.Floor = 0, zone.Ceiling = 32;
        for (int32_t event : c.events) zone.Triggers.push_back(EventTrigger{event, {}, {}});
        TheMap().Zones = {zone};
        device->ClearCalls();
        DrawPickingZonesPass(view);
        const auto draws = device->CallsNamed("DrawPrimitiveUP");
        ASSERT_EQ(draws.size(), c.drawn ? 1u : 0u) << c.name;
        if (!c.drawn) continue;
        // Twelve triangles of world vertices spanning the box.
        EXPECT_EQ(draws[0].args[0], uint32_t(gfx::TriangleList));
        // A box has six faces of two triangles each, and as a triangle list these take 12 x 3 = 36
        // vertices.
        EXPECT_EQ(draws[0].args[1], 12u);
        std::vector<WorldVertex> v(draws[0].data.size() / sizeof(WorldVertex));
        // Checked before the copy and the reads of v[0] below, which need the vertices to be
        // there.
        ASSERT_EQ(v.size(), 36u);
        std::memcpy(v.data(), draws[0].data.data(), v.size() * sizeof(WorldVertex));
        float minX = v[0].x, maxX = v[0].x, minY = v[0].y, maxY = v[0].y, minZ = v[0].z, maxZ = v[0].z;
        for (const WorldVertex& w : v) {
            minX = std::min(minX, w.x), maxX = std::max(maxX, w.x);
            minY = std::min(minY, w.y), maxY = std::max(maxY, w.y);
            minZ = std::min(minZ, w.z), maxZ = std::max(maxZ, w.z);
        }
        EXPECT_EQ(std::vector<float>({minX, minY, minZ, maxX, maxY, maxZ}),
                  std::vector<float>({10, 20, 0, 40, 70, 32}));
        // Through everything: the depth test is off around the zones only.
        std::vector<uint32_t> depthTest;
        for (const auto& call : device->CallsNamed("SetRenderState"))
            if (call.args[0] == gfx::RsZEnable) depthTest.push_back(call.args[1]);
        // Exactly two changes in this order: off before the zone and on again after it, so that
        // later drawing is depth-tested as before.
        EXPECT_EQ(depthTest, (std::vector<uint32_t>{0, 1}));
    }
    // Not picking: nothing.
    PickingMode = false;
    device->ClearCalls();
    DrawPickingZonesPass(view);
    EXPECT_TRUE(device->CallsNamed("DrawPrimitiveUP").empty());
}

// ---- the test-play engine's collision view ----

TEST_F(OverlayPassesTest, TheCollisionViewIsOffByDefaultAndOnlyInTheTestPlayEngine) {
    // Has to be read before the cases below set the flag, since it checks the default.
    EXPECT_FALSE(CheatAiCollisionView);
    GameMap& map = TheMap();
    const GridExtents e = CollisionExtents(map);
    // Both grids are sized from the extents computed for this map, and the indices below are valid
    // just for those extents.
    map.CollisionGrid.assign(e.Bytes(), 0);
    map.PathGrid.assign(e.Bytes(), 0);
    const auto at = [&e](int32_t x, int32_t y, int32_t z) {
        // Layers are outermost, then rows, then columns: sub-cell (6, 2) on layer 1 is at (Rows +
        // 2) * Columns + 6. The casts come before the products so that these are formed in size_t.
        return (size_t(z) * size_t(e.Rows) + size_t(y)) * size_t(e.Columns) + size_t(x);
    };
    // On layer 0 sub-cell (3, 2) solid, (4, 2) blocked for paths only, (5, 2)
    // a floor; on layer 1 sub-cell (6, 2) solid.
    map.CollisionGrid[at(3, 2, 0)] = 20;
    // Path blocking lives in a grid of its own, so this cell is empty in the collision grid and
    // comes out blue instead of red.
    map.PathGrid[at(4, 2, 0)] = 1;
    // 255 marks a floor and draws nothing, whereas 254, one less, on the next layer counts as
    // solid and is drawn red.
    map.CollisionGrid[at(5, 2, 0)] = 255;
    map.CollisionGrid[at(6, 2, 1)] = 254;
    PlayingFlag = false;
    constexpr uint32_t red = 0x7FFF0000u, blue = 0x7F0000FFu;
    struct Case {
        const char* name;
        HostProgram host;
        bool cheat;
        int32_t viewMode;
        std::vector<uint32_t> colours;
    };
    // The colours come in grid order: on layer 0 the solid cell and then the path cell, and after
    // them the solid cell of layer 1. View mode 0 leaves just that last one. The player and the
    // editor draw none even with the cheat on.
    for (const Case& c : {Case{"test play, cheat off", HostProgram::TestPlay, false, 1, {}},
                          Case{"test play, every layer", HostProgram::TestPlay, true, 1, {red, blue, red}},
                          Case{"test play, tilted view: layer 1 alone", HostProgram::TestPlay, true, 0, {red}},
                          Case{"player", HostProgram::Player, true, 1, {}},
                          Case{"editor", HostProgram::Editor, true, 1, {}}}) {
        CurrentHost = c.host;
        CheatAiCollisionView = c.cheat;
        map.ViewMode = c.viewMode;
        device->ClearCalls();
        DrawOverlayPasses(view);
        std::vector<uint32_t> colours;
        for (const DrawnQuad& d : Draws()) colours.push_back(d.corners[0].diffuse);
        EXPECT_EQ(colours, c.colours) << c.name;
    }
    // One sub-cell wide, from its corner projected to the screen.
    CheatAiCollisionView = true, CurrentHost = HostProgram::TestPlay, map.ViewMode = 0;
    device->ClearCalls();
    DrawOverlayPasses(view);
    const std::vector<DrawnQuad> draws = Draws();
    ASSERT_EQ(draws.size(), 1u);
    // A sub-cell is 16 units wide and world units fall on pixels here, so column 6 spans x from 96
    // to 112.
    EXPECT_EQ(draws[0].corners[1].x + 0.5f, 6 * 16);
    EXPECT_EQ(draws[0].corners[3].x + 0.5f, 7 * 16);
    // An interface shows it too, though it has no clouds, rain or tops.
    map.IsInterface = true, map.ViewMode = 1;
    MapView onInterface = view;
    // This time both the map and the view are marked as interfaces, and the same three quads are
    // still expected, unlike the clouds and the rain, which the view's flag turns off.
    onInterface.IsInterface = true;
    device->ClearCalls();
    DrawOverlayPasses(onInterface);
    std::vector<uint32_t> colours;
    for (const DrawnQuad& d : Draws()) colours.push_back(d.corners[0].diffuse);
    EXPECT_EQ(colours, (std::vector<uint32_t>{red, blue, red}));
}

}  // namespace
}  // namespace test
}  // namespace tk
