// Time moves on once per frame however often a map is drawn in it: a later
// drawing of the map in the same frame turns no spinning overlay, ages and
// bears no particle, runs no image-layer clock and draws no random number,
// and shows what the first drawing showed; the next frame moves on again.

#include "characters_pass_fixture.h"

#include "engine/base/random.h"
#include "engine/render/effect_drawing.h"
#include "engine/render/frame_advance.h"
#include "engine/world/frame_stamp.h"
#include "engine/world/lighting.h"

#include <cstring>
#include <random>
#include <tuple>

namespace tk::test {
namespace {

constexpr int32_t HolderIndex = 1;

// Every clock a drawing of the map may move, and the random generator.
struct Clocks {
    double spinPhase = 0, spinRate = 0;
    std::vector<uint32_t> actorEffect, backdropEffect;
    int32_t backdropClock = 0;
    std::mt19937 random;
    bool operator==(const Clocks&) const = default;
};

// The emitters as words: each layer's countdown, count and limit, then
// each particle's fields.
std::vector<uint32_t> Words(const std::vector<EffectLayerState>& emitters) {
    static_assert(sizeof(EffectParticle) == 17 * 4);
    std::vector<uint32_t> words;
    for (const EffectLayerState& e : emitters) {
        words.insert(words.end(), {uint32_t(e.NextParticleTime), uint32_t(e.EmittedCount), uint32_t(e.ParticleLimit),
                                   uint32_t(e.Particles.size())});
        for (const EffectParticle& p : e.Particles) {
            std::array<uint32_t, 17> fields{};
            std::memcpy(fields.data(), &p, sizeof p);
            words.insert(words.end(), fields.begin(), fields.end());
        }
    }
    return words;
}

using CallRecord =
    std::tuple<std::string, std::vector<uint32_t>, std::vector<float>, std::vector<uint8_t>, const void*>;

class FrameAdvance : public CharactersPassTest {
protected:
    void SetUp() override {
        CharactersPassTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(UseDeviceOfSize(800, 600));
        InstallEmptyMapPasses();
        ScreenWidth = 800, ScreenHeight = 600;
        LightingShown = false;
        SeedRandom(57);
        FrameElapsed = 30;

        // Sprite set 0 carries a spinning overlay; its first actor has a
        // driver and an emitter attached.
        SpriteExtension& overlay = SpriteSets[0][0].Extension;
        overlay.Kind = 2;
        overlay.Picture.tgTexture = Named("rotor");
        overlay.Width = 16, overlay.Height = 24;
        Effects.push_back(Emitter());
        Actor& spinner = TheActor();
        spinner.X = 450, spinner.Y = 480;
        spinner.Child = 4;
        spinner.AttachedEffects.resize(1);
        spinner.AttachedEffects[0].EffectIndex = 0;
        spinner.AttachedEffects[0].LayerPlayback.resize(1);
        // The second one jumps.
        Actor jumper;
        jumper.X = 520, jumper.Y = 500;
        jumper.SpritePartIndex[0] = 0;
        jumper.LifeState = 1;
        TheMap().Actors.push_back(jumper);
        SystemTextures[1] = FindTexture(Named("jump"));
        // The map's background layer plays the emitter too and runs a clock.
        ImageLayer layer;
        layer.Effect = 0;
        layer.Playback.resize(1);
        layer.SpeedX = 0.25f;
        TheMap().Backgrounds.push_back(layer);
        TheMap().UpperX = 30, TheMap().UpperY = 30, TheMap().UpperZ = 2;

        GameMap holder;
        holder.IsInterface = true;
        holder.Fields.resize(1);
        holder.Fields[0].CameraMode = 2;
        holder.Fields[0].FocusMap = view.Map;
        ASSERT_EQ(Maps.Append(std::move(holder)), HolderIndex);
    }

    Effect Emitter() {
        EffectFrame frame;
        frame.Picture.tgKind = calvix::GraphicPicture;
        frame.Picture.tgTexture = Named("spark");
        frame.Width = 8, frame.Height = 6;
        frame.TilesPerRow = 1, frame.TilesPerColumn = 1, frame.FrameCount = 1;
        frame.Mode = EffectEmitter;
        frame.ParticleLifetime = {200, 400};
        frame.EmissionInterval = {10, 25};
        frame.StartSize = {1, 2};
        frame.StartSpeed = {0.01f, 0.02f, 0.03f, 0.05f, 0, 0};
        frame.StartColors = {int32_t(0xFF203040u), int32_t(0xFF506070u)};
        frame.EndColors = {int32_t(0x80A0B0C0u), int32_t(0x40D0E0F0u)};
        Effect effect;
        effect.Graphics = {frame};
        effect.Timeline = {{EffectKey{}}};
        effect.Width = 500, effect.Height = 400;
        return effect;
    }

    GameMap& TheMap() { return Maps[view.Map]; }

    void DrawView(int32_t width = 300) {
        device->ClearCalls();
        DrawMap(view.Map, 0, 0, HolderIndex, 0, width, 200);
    }

    Clocks Now() {
        const Actor& spinner = TheMap().Actors[0];
        const GameMap& map = TheMap();
        return {spinner.AnimationPhase,
                spinner.AnimationRate,
                Words(spinner.AttachedEffects[0].LayerPlayback),
                Words(map.Backgrounds[0].Playback),
                map.Backgrounds[0].Clock,
                RandomGenerator()};
    }

    std::vector<CallRecord> Calls() const {
        std::vector<CallRecord> calls;
        for (const gfx::RecordedCall& c : device->Calls())
            calls.emplace_back(c.name, c.args, c.floats, c.data, c.object);
        return calls;
    }

    // The corners of the jump picture; none when it was not drawn.
    std::vector<WorldVertex> JumpCorners() const {
        for (const CharacterDraw& draw : Draws())
            if (draw.texture == "jump") return draw.vertices;
        return {};
    }
};

TEST_F(FrameAdvance, ALaterDrawingInTheFrameMovesNothingOnAndShowsTheSamePicture) {
    // Some frames first, so that particles live and the spin runs.
    for (int i = 0; i < 4; ++i) {
        NextFrameStamp();
        DrawView();
    }
    NextFrameStamp();
    const Clocks before = Now();
    DrawView();
    const Clocks first = Now();
    const std::vector<CallRecord> firstCalls = Calls();
    ASSERT_NE(first.spinPhase, before.spinPhase);
    ASSERT_NE(first.actorEffect, before.actorEffect);
    ASSERT_NE(first.backdropEffect, before.backdropEffect);
    ASSERT_NE(first.backdropClock, before.backdropClock);
    ASSERT_NE(first.random, before.random);
    ASSERT_FALSE(JumpCorners().empty());
    ASSERT_FALSE(device->CallsNamed("DrawPrimitiveUP").empty());

    DrawView();
    const Clocks second = Now();
    EXPECT_EQ(second.spinPhase, first.spinPhase);
    EXPECT_EQ(second.spinRate, first.spinRate);
    EXPECT_EQ(second.actorEffect, first.actorEffect);
    EXPECT_EQ(second.backdropEffect, first.backdropEffect);
    EXPECT_EQ(second.backdropClock, first.backdropClock);
    EXPECT_TRUE(second.random == first.random) << "the generator is where the first drawing left it";
    EXPECT_TRUE(Calls() == firstCalls) << "the same turn, spin and particles, without the one born after them";
    EXPECT_TRUE(DrawingAdvances) << "back after the drawing";

    NextFrameStamp();
    DrawView();
    const Clocks next = Now();
    EXPECT_GT(next.spinPhase, first.spinPhase);
    EXPECT_GT(next.spinRate, first.spinRate);
    EXPECT_NE(next.actorEffect, first.actorEffect);
    EXPECT_NE(next.backdropEffect, first.backdropEffect);
    EXPECT_EQ(next.backdropClock, first.backdropClock + 30);
    EXPECT_FALSE(next.random == first.random);
}

// The editor's frames take no time while it does not play: particles stay
// at their full life, and only the one born in the frame is hidden.
TEST_F(FrameAdvance, AFrameOfNoTimeHidesOnlyTheParticleBornInIt) {
    for (int i = 0; i < 3; ++i) {
        NextFrameStamp();
        DrawView();
    }
    FrameElapsed = 0;
    Actor& spinner = TheMap().Actors[0];
    std::vector<EffectLayerState>& emitters = spinner.AttachedEffects[0].LayerPlayback;
    for (const bool born : {false, true}) {
        SCOPED_TRACE(born);
        // Due now, or not before the next frame.
        emitters[0].NextParticleTime = born ? 0 : 1;
        const int32_t emitted = emitters[0].EmittedCount;
        NextFrameStamp();
        DrawView();
        ASSERT_EQ(emitters[0].EmittedCount, emitted + (born ? 1 : 0));
        const std::vector<CallRecord> first = Calls();
        DrawView();
        EXPECT_TRUE(Calls() == first);
    }
}

TEST_F(FrameAdvance, OutsideTheLoopsFramesEveryDrawingMovesOn) {
    ASSERT_EQ(FrameStamp, 0u);
    DrawView();
    const Clocks first = Now();
    DrawView();
    const Clocks second = Now();
    EXPECT_GT(second.spinPhase, first.spinPhase);
    EXPECT_NE(second.actorEffect, first.actorEffect);
    EXPECT_EQ(second.backdropClock, first.backdropClock + 30);
    EXPECT_FALSE(second.random == first.random);
}

TEST_F(FrameAdvance, AnActorOnlyALaterViewShowsJumpsUnturnedAndDrawsNothingAtRandom) {
    TheMap().Actors[1].X = 720;
    NextFrameStamp();
    DrawView(300);
    ASSERT_TRUE(JumpCorners().empty()) << "out of the first view";
    const Clocks first = Now();
    DrawView(600);
    const std::vector<WorldVertex> corners = JumpCorners();
    ASSERT_EQ(corners.size(), 4u);
    EXPECT_TRUE(Now() == first);
    // Unturned: the picture's left edge is one x, its top one z.
    EXPECT_EQ(Extent(corners, &WorldVertex::x, false), 720 - 80 + 16);
    EXPECT_EQ(Extent(corners, &WorldVertex::x, true), 720 - 80 + 16 + 128);
    EXPECT_EQ(Extent(corners, &WorldVertex::z, true), 48 + 24);
}

}  // namespace
}  // namespace tk::test
