// Boarding and leaving vehicles: the party and its input sets, the search
// for a free side to get out on, the landing of the riders, and a locked
// vehicle's script.

#include "world/collision_fixture.h"
#include "world/world_test.h"

#include "engine/base/clock.h"
#include "engine/base/error.h"
#include "engine/base/settings.h"
#include "engine/formats/map_buckets.h"
#include "engine/hooks/ports.h"
#include "engine/language/builtin_symbols.h"
#include "engine/language/symbol_table.h"
#include "engine/load/session_port.h"
#include "engine/load/world_port.h"
#include "engine/model/script_state.h"
#include "engine/world/placement.h"
#include "engine/world/vehicles.h"

#include <numbers>
#include <tuple>
#include <vector>

namespace tk::testing {
namespace {

// Stands in for the session's speech and keeps what was spoken with its flags, so a test can check
// both the words and the silence.
class RecordingVoice : public NullSessionPort {
public:
    bool SpeechEnabled() override { return enabled; }
    void Speak(const QString& text, int32_t flags) override { spoken.emplace_back(text, flags); }
    bool enabled = true;
    std::vector<std::pair<QString, int32_t>> spoken;
};

// Input sets switched, and the actors registered where the world puts them.
class InputSetWorld : public NullWorldPort {
public:
    // Kept in call order, as the tests check that one set goes off before the other comes on.
    void EnableInputSet(int32_t player, int32_t inputSet, bool enabled) override {
        switched.emplace_back(player, inputSet, enabled);
    }
    void RegisterActorCollision(int32_t mapIndex, int32_t actorIndex) override {
        // The tk:: is needed: without it the name would find this method, which would call itself
        // without end.
        tk::RegisterActorCollision(mapIndex, actorIndex);
    }
    std::vector<std::tuple<int32_t, int32_t, bool>> switched;
};

constexpr float Pi = std::numbers::pi_v<float>;

// Map 0: 16 x 16 cells of ground. The cart (actor 0) faces east at (200,
// 200), its pose 64 wide and 32 high: its left and right sides lie 16 + 29
// units away, its back and front 32 + 29. The hero (1) and the mate (2)
// are player 0's party.
class VehiclesTest : public CollisionTest {
protected:
    // Indexes into the actors of map 0, in the order in which SetUp fills them.
    enum : int32_t { Cart = 0, Hero = 1, Mate = 2 };

    void SetUp() override {
        CollisionTest::SetUp();
        // Must come before the cart's trigger is made, which reads BuiltInSymbols.
        InitializeSymbols();
        CurrentHost = HostProgram::Player;
        PlayingFlag = true;
        // Holds the clock at 1000, so nothing in a test depends on the time it takes to run.
        SetTickCountOverride(1000);
        EnginePorts ports;
        ports.library = &library;
        ports.world = &world;
        ports.session = &voice;
        InstallPorts(ports);
        SpriteSets[PartBody].resize(1);
        SpriteSets[PartBody][0].Collision = DefaultCollisionShape;
        SpriteSets[PartBody][0].Poses.resize(1);
        SpriteSets[PartBody][0].Poses[0].FrameWidth = 64;
        SpriteSets[PartBody][0].Poses[0].FrameHeight = 32;
        // These two numbers come back in world.switched: 2 is the set for walking, 5 the one for
        // driving.
        GameSettings.GameInput.Index = 2;
        GameSettings.VehicleInput.Index = 5;

        map = MakeMap(15, 15, 0);
        std::fill(map.TileLayers[FloorsAndWalls].SlotGrid.begin(), map.TileLayers[FloorsAndWalls].SlotGrid.end(), 1);
        map.Actors.resize(3);
        Actor& cart = map.Actors[Cart];
        cart.Name = "Vehicle Cart";
        cart.X = 200, cart.Y = 200;
        cart.SpritePartIndex[PartBody] = 0;
        cart.BodyShape = DefaultCollisionShape;
        // Logs when the exit event runs, and the log entry also tells which actor it ran for.
        cart.Triggers.push_back({BuiltInSymbols.TriggerActorExited, {}, Script("Log(\"exited\")")});
        for (const int32_t index : {Hero, Mate}) {
            map.Actors[size_t(index)].Name = index == Hero ? "Character Hero" : "Character Mate";
            map.Actors[size_t(index)].BodyShape = DefaultCollisionShape;
            // Both belong to player 0, which is what makes them board and leave together.
            map.Actors[size_t(index)].PlayerIndex = 0;
            // Well away from the cart and its exit points, so a rider who was moved is easy to
            // tell from one who was not.
            map.Actors[size_t(index)].X = 40, map.Actors[size_t(index)].Y = 40;
        }
        Maps = MapList();
        // The map is moved into the list, so from here on it is reached through Maps[0] or At, no
        // longer through map or cart. The buckets and the collision below work on map 0 of the
        // list and so have to follow.
        Maps.Append(std::move(map));
        PrepareMapBuckets(0);
        RefreshTileCollision(0, -1, -1, -1, -1);
        Players.resize(1);
        LocalPlayer = 0;
        Players[0].MapIndex = 0;
        // Member 0 is the hero, who is the one the player controls.
        Players[0].ControlledMember = 0;
        Players[0].Party.emplace_back().ActorIndex = Hero;
        Players[0].Party.emplace_back().ActorIndex = Mate;
    }
    // The ports point to members of this fixture, so they are taken out before those are
    // destroyed. The call stack is cleared because the test of the locked vehicle leaves its frame
    // on it.
    void TearDown() override {
        CallStack.clear();
        InstallPorts({});
        SetTickCountOverride(std::nullopt);
        CollisionTest::TearDown();
    }

    static Actor& At(int32_t index) { return Maps[0].Actors[size_t(index)]; }
    // A box of 20 x 20 units, 64 high, about the point.
    static void Block(float x, float y) {
        Maps[0].BlockingBoxes.push_back({int32_t(x) - 10, int32_t(y) - 10, int32_t(x) + 10, int32_t(y) + 10, 0, 64});
    }

    LoggingLibrary library;
    InputSetWorld world;
    RecordingVoice voice;
};

TEST_F(VehiclesTest, APartyBoardsTogetherAndTheVehicleInputSetTakesOver) {
    // The mate is not named in the call but boards as well. Child holds the driver alone, while
    // InVehicle is set on everyone aboard.
    EnterVehicle(0, Hero, Cart, false);
    EXPECT_EQ(At(Cart).Child, Hero);
    EXPECT_EQ(At(Hero).InVehicle, Cart);
    EXPECT_EQ(At(Mate).InVehicle, Cart);
    using Switch = std::tuple<int32_t, int32_t, bool>;
    // The walking set goes off before the driving set comes on; leaving does the reverse.
    EXPECT_EQ(world.switched, (std::vector<Switch>{{0, 2, false}, {0, 5, true}}));

    // A second driver finds the seat taken; a rider cannot board twice.
    EnterVehicle(0, Mate, Cart, false);
    EXPECT_EQ(At(Cart).Child, Hero);
    EXPECT_EQ(world.switched.size(), 2u);

    // Gives the exit something to clear, as both would otherwise be 0 already.
    At(Cart).Accelerating = At(Cart).Turning = 1;
    world.switched.clear();
    // With -1 for the vehicle, the one the hero sits in is used.
    ExitVehicle(0, Hero, -1, false, false);
    EXPECT_EQ(world.switched, (std::vector<Switch>{{0, 5, false}, {0, 2, true}}));
    EXPECT_EQ(At(Cart).Child, -1);
    EXPECT_EQ(At(Cart).Accelerating, 0);
    EXPECT_EQ(At(Cart).Turning, 0);
    // Out together on the left: the driver put on the grid, the mate on the exit point itself.
    EXPECT_EQ(At(Hero).InVehicle, -1);
    EXPECT_EQ(At(Mate).InVehicle, -1);
    EXPECT_EQ(At(Hero).X, SnapToGrid(200));
    EXPECT_EQ(At(Hero).Y, SnapToGrid(155));
    EXPECT_EQ(At(Mate).X, 200);
    EXPECT_EQ(At(Mate).Y, 155);
    EXPECT_EQ(At(Mate).Direction, Pi / 2);
    // One event for the whole party, run for the driver.
    ASSERT_EQ(library.log.size(), 1u);
    EXPECT_EQ(library.log[0].text, "exited");
    EXPECT_EQ(library.log[0].actor, Hero);

    // Kept controls: the inputs go on and the input set stays.
    EnterVehicle(0, Hero, Cart, true);
    At(Cart).Turning = 1;
    world.switched.clear();
    // Here the rider is -1 and the driver is found from the cart. The last two arguments are no
    // search for a free side and controls kept.
    ExitVehicle(0, -1, Cart, true, true);
    EXPECT_TRUE(world.switched.empty());
    EXPECT_EQ(At(Cart).Turning, 1);
    EXPECT_EQ(At(Hero).X, SnapToGrid(200));  // no search: on the cart's own spot
    EXPECT_EQ(At(Mate).Y, 200);
    EXPECT_EQ(library.log.size(), 1u);  // no exit event without a search
}

TEST_F(VehiclesTest, TheFreeSideIsSearchedLeftRightBackFrontAndABlockedRiderSaysSo) {
    struct Point {
        float x, y;
    };
    // The cart's center plus half its pose and 29 units: 200 - 16 - 29 = 155 and 200 + 45 = 245
    // for the sides, 200 - 32 - 29 = 139 and 200 + 61 = 261 for back and front.
    const Point left{200, 155}, right{200, 245}, back{139, 200}, front{261, 200};
    struct Case {
        const char* name;
        int32_t exits;
        std::vector<Point> blocked;
        bool out;
        // Read only when the rider gets out.
        Point at;
    };
    // The exits are one bit for each side: 15 allows all four, 8 the back alone and 2 the front
    // alone. A side that is not allowed is passed over even when it is free.
    const Case cases[] = {
        {"all free", 15, {}, true, left},
        {"left blocked", 15, {left}, true, right},
        {"left and right", 15, {left, right}, true, back},
        {"only the front", 15, {left, right, back}, true, front},
        {"the back only allowed", 8, {}, true, back},
        {"every side blocked", 15, {left, right, back, front}, false, {}},
        {"no side allowed", 0, {}, false, {}},
        {"the allowed side blocked", 2, {front}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one map, so the boxes, the seat and the position are set anew for each.
        Maps[0].BlockingBoxes.clear();
        for (const Point& p : c.blocked) Block(p.x, p.y);
        At(Cart).Exits = c.exits;
        // Without a player the hero leaves without the mate and sets off no exit event, which the
        // check after the loop relies on.
        At(Hero).PlayerIndex = -1;  // alone
        // Seated by hand, so the row tests the exit alone and does not depend on EnterVehicle.
        At(Hero).InVehicle = Cart, At(Cart).Child = Hero;
        At(Hero).X = At(Hero).Y = 40;
        voice.spoken.clear();
        ExitVehicle(0, Hero, Cart, false, false);
        // Both links change together or not at all: a rider who finds no way out keeps the seat
        // and stays the driver.
        EXPECT_EQ(At(Hero).InVehicle, c.out ? -1 : Cart);
        EXPECT_EQ(At(Cart).Child, c.out ? -1 : Hero);
        if (c.out) {
            EXPECT_EQ(At(Hero).X, SnapToGrid(c.at.x));
            EXPECT_EQ(At(Hero).Y, SnapToGrid(c.at.y));
            EXPECT_TRUE(voice.spoken.empty());
        } else {
            EXPECT_EQ(At(Hero).X, 40);
            using Said = std::pair<QString, int32_t>;
            EXPECT_EQ(voice.spoken, (std::vector<Said>{{"There's no way I can get out!", 3}}));
        }
    }
    EXPECT_TRUE(library.log.empty());  // no party, no exit event

    // Silent with voice off, and outside play.
    for (const bool voiceOn : {false, true}) {
        voice.enabled = voiceOn;
        // First the voice is off during play, then it is on outside play; either one alone is
        // enough for silence.
        PlayingFlag = !voiceOn;
        voice.spoken.clear();
        ExitVehicle(0, Hero, Cart, false, false);
        EXPECT_TRUE(voice.spoken.empty());
        EXPECT_EQ(At(Hero).InVehicle, Cart);
    }
}

TEST_F(VehiclesTest, RidersOfARaisedOrWreckedVehicleComeDownByItsRules) {
    // One row: the height and state of the cart, and what should become of the mate. The mate is
    // checked because the driver's position is snapped to the grid.
    struct Case {
        const char* name;
        float z;
        int32_t exits;
        int32_t hitPoints;
        int32_t physics;
        bool noSearch;
        float x, y;
        float velocityZ;
        int32_t lifeState;
    };
    // A jump lands farther out than a step, at 104 instead of 155, with an upward speed and life
    // state 1. It needs the JumpOutExits flag and a search. With 0 hit points the rider steps out
    // at the usual place but also ends in life state 1, unless NeverJumps is set.
    const Case cases[] = {
        {"raised, jumping out", 40, 15 | JumpOutExits, 10, 65, false, 200, 104, 0.16f, 1},
        {"raised, stepping out", 40, 15, 10, 65, false, 200, 155, 0, 0},
        {"raised, no search", 40, 15 | JumpOutExits, 10, 65, true, 200, 200, 0, 0},
        {"wrecked", 0, 15, 0, 65, false, 200, 155, 0, 1},
        {"wrecked, never jumps", 0, 15, 0, 65 | NeverJumps, false, 200, 155, 0, 0},
        {"whole", 0, 15, 10, 65, false, 200, 155, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        At(Cart).Z = c.z;
        At(Cart).Exits = c.exits;
        At(Cart).StatisticValues = {StatisticValue{10, c.hitPoints}};
        At(Mate).VehicleType = c.physics;
        // A row before may have left the mate in state 1 or with a speed.
        At(Mate).LifeState = 0, At(Mate).VelocityZ = 0;
        At(Hero).InVehicle = At(Mate).InVehicle = Cart, At(Cart).Child = Hero;
        ExitVehicle(0, Hero, Cart, c.noSearch, false);
        EXPECT_EQ(At(Mate).X, c.x);
        EXPECT_EQ(At(Mate).Y, c.y);
        // Leaving does not lower the rider: the height stays that of the cart.
        EXPECT_EQ(At(Mate).Z, c.z);
        EXPECT_EQ(At(Mate).VelocityZ, c.velocityZ);
        EXPECT_EQ(At(Mate).LifeState, c.lifeState);
    }
}

TEST_F(VehiclesTest, ALockedVehicleRunsTheLockedScriptUnlessThePartyHoldsOrTheActorWearsTheKey) {
    Maps[0].Name = "Town";
    // Any item index other than the default would do, as long as the inventory and equipment
    // entries below use the same one.
    At(Cart).KeyItemIndex = 7;
    GlobalScripts[LockedSystemScript] = Script("Log(\"locked\")");
    // The running frame of a trigger of the cart; the scripts run on top of it.
    CallStack.emplace_back();
    // RunVehicleMain takes no arguments: it reads the map, the actor who boards and the vehicle
    // from the top frame, so these must be set first.
    CallStack.back().MapIndex = 0;
    CallStack.back().ThisActor = Hero;
    CallStack.back().Related[RelatedActor] = Cart;

    // Nobody has the key yet, so the locked script runs in place of boarding.
    RunVehicleMain();
    ASSERT_EQ(library.log.size(), 1u);
    EXPECT_EQ(library.log[0].text, "locked");
    EXPECT_EQ(library.log[0].actor, Hero);
    const std::vector<ScriptVariable>& parameters = GlobalScripts[LockedSystemScript].Parameters;
    // Stops the test here if there are fewer, since the next lines index both.
    ASSERT_GE(parameters.size(), 2u);
    EXPECT_EQ(parameters[0].Value.asText(), "");
    // The vehicle is named by its map and its actor name, joined by a colon after a leading bar.
    EXPECT_EQ(parameters[1].Value.asText(), "|Town:Vehicle Cart");
    EXPECT_EQ(At(Cart).Child, -1);
    EXPECT_EQ(At(Hero).InVehicle, -1);

    // The item is in the player's inventory, which the party shares, and that is enough to board.
    Players[0].Inventory.push_back({7, {}, 100, 1, 0});
    RunVehicleMain();
    EXPECT_EQ(At(Cart).Child, Hero);
    EXPECT_EQ(At(Mate).InVehicle, Cart);
    EXPECT_EQ(world.switched.size(), 2u);  // the input sets switched

    // Out without a search, so no exit event adds to the log that is counted below.
    ExitVehicle(0, Hero, Cart, true, false);
    Players[0].Inventory.clear();
    At(Hero).Equipment.resize(2);
    // The key is now only worn, and in the second place, so a look at the first piece of equipment
    // alone would miss it.
    At(Hero).Equipment[1].ItemIndex = 7;
    RunVehicleMain();
    EXPECT_EQ(At(Cart).Child, Hero);
    // Still the one entry from the first try: neither boarding with the key ran the locked script.
    EXPECT_EQ(library.log.size(), 1u);

    // Without a related actor there is no vehicle to board, and the call must raise. Had it not,
    // error would stay empty and the comparison would fail.
    CallStack.back().Related[RelatedActor] = -1;
    QString error;
    try {
        RunVehicleMain();
    } catch (const Error& e) {
        error = e.text;
    }
    EXPECT_EQ(error, "Incorrect usage of VEHICLEMAIN.");
}

}  // namespace
}  // namespace tk::testing
