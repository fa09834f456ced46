// The later steps of a character's frame on a small map with ground: the
// fall and the jump with their landing and the dead pose, an actor falling
// off the map, the zones and touches a move meets, the action on a door,
// and the map-edge and camera-edge events. Scripts log through the world
// tests' library.

#include "world/bullet_fixture.h"

#include "engine/language/builtin_symbols.h"
#include "engine/world/character_later.h"
#include "engine/world/frame_update.h"
#include "engine/world/pickups_doors.h"
#include "engine/world/placement.h"
#include "engine/world/terraformation.h"

#include <cmath>
#include <vector>

namespace tk {
namespace {

using Texts = std::vector<QString>;

EventTrigger Logs(int32_t event, const char* text) {
    EventTrigger trigger;
    trigger.Event = event;
    trigger.Script = testing::Script((QStringLiteral("Log(\"") + text + "\")").toUtf8().constData());
    return trigger;
}

// Clear() empties map 0's zones and the running actor's triggers, as a
// script that rebuilds them would; Open() takes zone 0 out of the
// collisions (NoRect).
class ClearingLibrary : public testing::BulletLibrary {
public:
    void AccessGlobalCommand(int32_t symbol, ScriptValue& object, std::vector<ScriptValue>& arguments,
                             int32_t lastArgument, ScriptValue& result, bool isSet, const Variant& newValue,
                             bool discardResult) override {
        if (symbol == InternSymbol(u"Clear")) {
            Maps[0].Zones.clear();
            const int32_t self = TopFrame().ThisActor;
            if (self >= 0 && size_t(self) < Maps[0].Actors.size()) Maps[0].Actors[size_t(self)].Triggers.clear();
            return;
        }
        if (symbol == InternSymbol(u"Open")) {
            Maps[0].Zones[0].NoRect = 1;
            return;
        }
        BulletLibrary::AccessGlobalCommand(symbol, object, arguments, lastArgument, result, isSet, newValue,
                                           discardResult);
    }
};

class CharacterLaterTest : public testing::BulletTest {
protected:
    void SetUp() override {
        BulletTest::SetUp();
        EnginePorts ports;
        ports.library = &clearing;
        ports.session = &session;
        InstallPorts(ports);
    }

    // A character of the default shape at (x, y, z), registered there.
    int32_t Place(float x, float y, float z) {
        Actor& a = Maps[0].Actors.emplace_back();
        a.Name = QStringLiteral("Character %1").arg(Maps[0].Actors.size() - 1);
        a.X = x, a.Y = y, a.Z = z;
        a.BodyShape = DefaultCollisionShape;
        const auto index = int32_t(Maps[0].Actors.size()) - 1;
        RegisterActorCollision(0, index);
        return index;
    }
    Actor& A(int32_t index) { return Maps[0].Actors[size_t(index)]; }

    // The frame as the character system starts it for the actor.
    CharacterFrame Frame(int32_t actor) {
        CharacterFrame frame;
        frame.Moved = (A(actor).RunFlags & ActorMoved) != 0;
        const GameMap& m = Maps[0];
        frame.MapWidth = float((m.UpperX + 1) * 32);
        frame.MapHeight = float((m.UpperY + 1) * 32);
        frame.MapDepth = float((m.UpperZ + 1) * 32);
        return frame;
    }
    void Fall(int32_t actor) {
        CharacterFrame frame = Frame(actor);
        RunVerticalMotion(0, actor, frame);
    }
    void Contacts(int32_t actor) {
        CharacterFrame frame = Frame(actor);
        frame.Moved = true;
        RunContactSteps(0, actor, frame);
    }
    void Scan(int32_t actor) {
        CharacterFrame frame = Frame(actor);
        RunTriggerScan(0, actor, frame);
    }
    Texts Log() { return clearing.Take(); }

    ClearingLibrary clearing;
};

// ---- Vertical motion ----

// Falling 4 x 0.0003136 units per ms squared from 100 units, in frames of
// 20 ms: z after n frames is 100 - 0.50176 n (n + 1) / 2, below 0 first at
// frame 20, where the actor stands on the ground again.
TEST_F(CharacterLaterTest, AFallLandsOnTheGroundInTheFrameItPassesIt) {
    const int32_t a = Place(100, 100, 100);
    Fall(a);
    EXPECT_FLOAT_EQ(A(a).VelocityZ, -0.025088f);
    EXPECT_FLOAT_EQ(A(a).Z, 99.49824f);
    for (int n = 2; n <= 19; ++n) Fall(a);
    EXPECT_NEAR(A(a).Z, 100 - 0.50176 * 190, 1e-3);
    Fall(a);
    EXPECT_EQ(A(a).Z, 0);
    EXPECT_EQ(A(a).VelocityZ, 0);
    EXPECT_EQ(A(a).LifeState, 0);
    Fall(a);
    EXPECT_EQ(A(a).Z, 0);
    EXPECT_EQ(A(a).VelocityZ, 0);
}

// A jump of 0.3 units per ms falls back at an eighth of that gravity: z
// after n frames is 20 (0.3 n - 0.001568 n (n + 1)), back below 0 at 191.
TEST_F(CharacterLaterTest, AJumpRisesFallsAtAnEighthOfGravityAndEndsOnLanding) {
    const int32_t a = Place(100, 100, 0);
    A(a).LifeState = 1;
    A(a).VelocityZ = 0.3f;
    Fall(a);
    EXPECT_FLOAT_EQ(A(a).VelocityZ, 0.296864f);
    for (int n = 2; n <= 190; ++n) Fall(a);
    EXPECT_NEAR(A(a).Z, 20 * (0.3 * 190 - 0.001568 * 190 * 191), 0.05);
    EXPECT_EQ(A(a).LifeState, 1);
    Fall(a);
    EXPECT_EQ(A(a).Z, 0);
    EXPECT_EQ(A(a).LifeState, 0);
}

// What landing makes of each state, and the dead pose's time: its frames
// times its frame time, counted down from the frame of the landing on.
TEST_F(CharacterLaterTest, LandingChangesTheStateAndStartsTheDeadPose) {
    SpriteSets[PartBody].resize(1);
    SpriteSets[PartBody][0].Poses.resize(14);
    SpritePose& dying = SpriteSets[PartBody][0].Poses[13];
    dying.FrameCount = 5, dying.FrameDuration = 120;
    for (SpriteDirection& d : dying.Directions) d.Graphics[0].tgTexture = 1;
    struct Case {
        int32_t state, hp;
        bool withPose;
        int32_t state2, poseTime;
    };
    const Case cases[] = {
        {1, 10, true, 0, 0},    // jumping stands again
        {2, 0, true, 3, 580},   // dying without hit points dies: 600 ms less this frame
        {2, 0, false, 3, 0},    // no dead pose to show
        {2, 4, true, 0, 0},     // dying with hit points stands again
        {3, 0, true, 3, 0},     // the dead stay dead
        {3, 4, true, 0, 0},     // the dead with hit points stand again
        {4, 10, true, 0, 0},    // any other state
    };
    float x = 20;
    for (const Case& c : cases) {
        // Just above the ground, apart from the others.
        const int32_t a = Place(x += 30, 100, 0.05f);
        A(a).LifeState = c.state;
        A(a).StatisticValues[0].Current = c.hp;
        A(a).SpritePartIndex[PartBody] = c.withPose ? 0 : -1;
        Fall(a);
        EXPECT_EQ(A(a).Z, 0) << c.state << " " << c.hp;
        EXPECT_EQ(A(a).LifeState, c.state2) << c.state << " " << c.hp;
        EXPECT_EQ(A(a).DyingTime, c.poseTime) << c.state << " " << c.hp;
    }
    // The clock runs down to 0 and stops there.
    const int32_t dead = 1;
    for (int n = 0; n < 28; ++n) Fall(dead);
    EXPECT_EQ(A(dead).DyingTime, 20);
    Fall(dead), Fall(dead);
    EXPECT_EQ(A(dead).DyingTime, 0);
    EXPECT_EQ(A(dead).Z, 0);
}

// Flying, or a push with a rise, spares a living actor gravity.
TEST_F(CharacterLaterTest, FliersAndRisingPushesAreSparedGravity) {
    const int32_t flier = Place(100, 100, 50);
    A(flier).VehicleType = 4;
    const int32_t pushed = Place(150, 100, 50);
    A(pushed).Supports.push_back({0, 0, 0.1f, 100});
    for (int32_t a : {flier, pushed}) Fall(a);
    EXPECT_EQ(A(flier).Z, 50);
    EXPECT_EQ(A(pushed).Z, 50);
    A(flier).LifeState = 2;  // a dying flier falls
    Fall(flier);
    EXPECT_LT(A(flier).Z, 50);
}

// With no ground under it an actor falls to one layer below the map and
// stays there, reported once, until a script lifts it back.
TEST_F(CharacterLaterTest, AnActorFallingOffTheMapStopsBelowItAndIsReportedOnce) {
    const int32_t a = Place(-200, 100, 10);
    ASSERT_FALSE(HasFloor(A(a).Floor));
    for (int n = 0; n < 2000; ++n) {
        Fall(a);
        ASSERT_GE(A(a).Z, -32) << n;
        ASSERT_TRUE(std::isfinite(A(a).VelocityZ)) << n;
    }
    EXPECT_EQ(A(a).Z, -32);
    EXPECT_EQ(A(a).VelocityZ, 0);
    EXPECT_EQ(A(a).FallenOut, 1);
    ASSERT_EQ(session.errors.size(), 1u);
    EXPECT_TRUE(session.errors[0].contains("Character 0")) << session.errors[0].toStdString();

    // Put back on the map by a script: it falls and lands as anyone does.
    A(a).X = 100, A(a).Z = 30;
    RegisterActorCollision(0, a);
    for (int n = 0; n < 30; ++n) Fall(a);
    EXPECT_EQ(A(a).Z, 0);
    EXPECT_EQ(A(a).FallenOut, 0);
    EXPECT_EQ(session.errors.size(), 1u);
}

// Falling into something it cannot rise out of (the closed west side of
// the map), the actor climbs a unit at a time only up to the top of the
// map, and then its fall is undone.
TEST_F(CharacterLaterTest, AnActorStuckInSomethingSolidRisesNoHigherThanTheMap) {
    Maps[0].Boundaries[SideWest] = 1;
    const int32_t a = Place(-100, 100, 50);
    A(a).LifeState = 2, A(a).StatisticValues[0].Current = 0;
    A(a).VelocityZ = -1;
    Fall(a);
    EXPECT_EQ(A(a).Z, 50);
    EXPECT_EQ(A(a).LifeState, 3);
}

// ---- Contacts ----

// A zone entered by a moving actor is touched once while the actor stays,
// left once when it goes, and its freed entry is used again.
TEST_F(CharacterLaterTest, AZoneIsTouchedOnceAndLeftOnce) {
    Zone& zone = Maps[0].Zones.emplace_back();
    zone.Left = 96, zone.Top = 96, zone.Right = 160, zone.Bottom = 160, zone.Ceiling = 64;
    zone.Triggers = {Logs(BuiltInSymbols.TriggerZoneTouchedActor, "in"),
                     Logs(BuiltInSymbols.TriggerZoneLeftActor, "out")};
    const int32_t a = Place(40, 128, 0);
    Texts seen;
    for (float x : {40.f, 80.f, 110.f, 128.f, 150.f, 200.f, 240.f, 128.f}) {
        A(a).X = x;
        Contacts(a);
        for (const QString& text : Log()) seen.push_back(QString::number(x) + " " + text);
    }
    EXPECT_EQ(seen, (Texts{"110 in", "200 out", "128 in"}));
    EXPECT_EQ(A(a).Zones, std::vector<int32_t>{0});

    // A zone that stops taking part while the actor is inside sees it leave.
    Maps[0].Zones[0].NoRect = 1;
    Contacts(a);
    EXPECT_EQ(Log(), Texts{"out"});
    EXPECT_EQ(A(a).Zones, std::vector<int32_t>{-1});
}

// A player's actor stepping into a zone with a target map goes there, at
// the zone's target position.
TEST_F(CharacterLaterTest, AZoneWithATargetMapTakesAPlayersActorThere) {
    const int32_t harbour = Maps.Append();
    Zone& zone = Maps[0].Zones.emplace_back();
    zone.Left = 96, zone.Top = 96, zone.Right = 160, zone.Bottom = 160, zone.Ceiling = 64;
    zone.Destination.Kind = harbour;
    zone.DestinationX = 48, zone.DestinationY = 80, zone.DestinationZ = 0;
    zone.Triggers = {Logs(BuiltInSymbols.TriggerZoneTouchedActor, "gate")};
    Players.resize(1);
    const int32_t walker = Place(128, 128, 0);
    const int32_t member = Place(128, 128, 0);
    A(member).PlayerIndex = 0;
    Contacts(walker);
    EXPECT_EQ(A(walker).NonExistent, 0);
    EXPECT_TRUE(Maps[harbour].Actors.empty());
    Contacts(member);
    EXPECT_EQ(Log(), (Texts{"gate", "gate"}));
    ASSERT_EQ(Maps[harbour].Actors.size(), 1u);
    EXPECT_EQ(Maps[harbour].Actors[0].X, 48);
    EXPECT_EQ(Maps[harbour].Actors[0].Y, 80);
    EXPECT_EQ(A(member).NonExistent, 1);
    EXPECT_EQ(A(member).RemovalRequest, 0);
}

// A script that empties the lists under the walk ends it cleanly.
TEST_F(CharacterLaterTest, ScriptsThatEmptyTheListsEndTheWalks) {
    for (int k = 0; k < 3; ++k) {
        Zone& zone = Maps[0].Zones.emplace_back();
        zone.Left = 96, zone.Top = 96, zone.Right = 160, zone.Bottom = 160, zone.Ceiling = 64;
        zone.Triggers = {Logs(BuiltInSymbols.TriggerZoneTouchedActor, "in")};
    }
    Maps[0].Zones[0].Triggers[0].Script = testing::Script("Log(\"in\")|Clear()");
    const int32_t a = Place(128, 128, 0);
    Contacts(a);
    EXPECT_EQ(Log(), Texts{"in"});
    EXPECT_TRUE(Maps[0].Zones.empty());

    A(a).Triggers = {Logs(BuiltInSymbols.TriggerActorInterval, "tick"),
                     Logs(BuiltInSymbols.TriggerActorInterval, "tock")};
    A(a).Triggers[0].Script = testing::Script("Log(\"tick\")|Clear()");
    Scan(a);
    EXPECT_EQ(Log(), Texts{"tick"});
}

// What the horizontal move met: the touch reported once on both, a solid
// stop, and a stop by a team mate that does not count as solid.
TEST_F(CharacterLaterTest, TheMovesTouchesAndSolidStopsAreReported) {
    const int32_t a = Place(100, 100, 0);
    const int32_t b = Place(124, 100, 0);
    A(a).Triggers = {Logs(BuiltInSymbols.TriggerActorTouchedActor, "a touched"),
                     Logs(BuiltInSymbols.TriggerActorTouchedSolid, "a solid")};
    A(b).Triggers = {Logs(BuiltInSymbols.TriggerActorTouchedActor, "b touched")};
    struct Case {
        int32_t teamA, teamB;
        int16_t ownTouchOnly;
        Texts log;
        int32_t walk;
    };
    const Case cases[] = {
        {1, 2, 0, {"b touched", "a touched", "a solid"}, 0},
        {1, 1, 0, {"b touched", "a touched"}, 77},  // a team mate does not block
        {-1, -1, 0, {"b touched", "a touched", "a solid"}, 0},
        {1, 2, 1, {"b touched", "a solid"}, 0},     // only the touched one hears of it
    };
    for (const Case& c : cases) {
        A(a).TeamIndex = c.teamA, A(b).TeamIndex = c.teamB, A(a).LastTouchedActor = -1, A(a).WalkTime = 0;
        GameSettings.LegacyCollisionOnResponsibleActor = c.ownTouchOnly;
        CharacterFrame frame = Frame(a);
        frame.FirstActorTouched = b, frame.Blocked = true, frame.WalkValue = 77;
        RunContactSteps(0, a, frame);
        EXPECT_EQ(Log(), c.log) << c.teamA << " " << c.teamB;
        EXPECT_EQ(A(a).LastTouchedActor, b);
        EXPECT_TRUE(frame.TouchReported);
        EXPECT_EQ(A(a).WalkTime, c.walk) << c.teamA << " " << c.teamB;
    }
    GameSettings.LegacyCollisionOnResponsibleActor = 0;

    // Touching the same actor again is not news; the walk clock takes the
    // move's value when nothing solid stopped it.
    A(a).TeamIndex = A(b).TeamIndex = 1;
    CharacterFrame frame = Frame(a);
    frame.FirstActorTouched = b, frame.Blocked = true, frame.WalkValue = 77;
    RunContactSteps(0, a, frame);
    EXPECT_EQ(Log(), Texts{"a solid"});
    frame = Frame(a);
    frame.FirstActorTouched = b, frame.WalkValue = 77;
    RunContactSteps(0, a, frame);
    EXPECT_EQ(A(a).WalkTime, 77);
    // The scan forgets the touch once a frame goes by without one.
    RunTriggerScan(0, a, frame);
    EXPECT_EQ(A(a).LastTouchedActor, -1);
}

// A blocking zone the move ran into hears of it; when its script lets the
// actor through, the stop no longer counts as solid. With the setting that
// spares blocking zones it hears nothing.
TEST_F(CharacterLaterTest, AZoneThatStoppedTheMoveHearsOfIt) {
    Zone& zone = Maps[0].Zones.emplace_back();
    zone.Left = 200, zone.Right = 240, zone.Bottom = 240, zone.Ceiling = 64, zone.Block = 1;
    zone.Triggers = {Logs(BuiltInSymbols.TriggerZoneTouchedActor, "zone")};
    const int32_t a = Place(100, 100, 0);
    A(a).Triggers = {Logs(BuiltInSymbols.TriggerActorTouchedSolid, "solid")};
    auto meet = [&] {
        CharacterFrame frame = Frame(a);
        frame.FirstZoneTouched = 0, frame.Blocked = true;
        RunContactSteps(0, a, frame);
        return Log();
    };
    EXPECT_EQ(meet(), (Texts{"zone", "solid"}));
    GameSettings.LegacyNoTouchInBlockingZones = -1;
    EXPECT_EQ(meet(), Texts{"solid"});
    GameSettings.LegacyNoTouchInBlockingZones = 0;
    Maps[0].Zones[0].Triggers[0].Script = testing::Script("Log(\"zone\")|Open()");
    EXPECT_EQ(meet(), Texts{"zone"});
}

// Only a player's actor with a hit rectangle takes the pick-ups it moves
// onto; the moved mark is used up.
TEST_F(CharacterLaterTest, AMovingPlayersActorTakesThePickUpsItTouches) {
    Players.resize(1);
    GlobalScripts[PickUpSystemScript] = testing::Script("Log(\"taken\")");
    PickUp& pickUp = Maps[0].PickUps.emplace_back();
    pickUp.ReturnTime = 3000, pickUp.Box = {90, 90, 110, 110, 0, 20};
    const int32_t stranger = Place(100, 100, 0);
    const int32_t ghost = Place(100, 100, 0);
    A(ghost).PlayerIndex = 0, A(ghost).NoRect = 1;
    const int32_t member = Place(100, 100, 0);
    A(member).PlayerIndex = 0;
    for (int32_t a : {stranger, ghost}) Contacts(a);
    EXPECT_TRUE(Log().empty());
    EXPECT_EQ(Maps[0].PickUps[0].ReturnTimer, 0);
    // Neither moved this frame nor marked: nothing is looked at.
    A(member).RunFlags = 0;
    CharacterFrame still = Frame(member);
    RunContactSteps(0, member, still);
    EXPECT_TRUE(Log().empty());
    A(member).RunFlags = ActorMoved;
    CharacterFrame moved = Frame(member);
    RunContactSteps(0, member, moved);
    EXPECT_EQ(Log(), Texts{"taken"});
    EXPECT_EQ(Maps[0].PickUps[0].ReturnTimer, 3000);
    EXPECT_EQ(A(member).RunFlags & ActorMoved, 0);
}

// ---- Action request ----

class DoorActionTest : public CharacterLaterTest {
protected:
    void SetUp() override {
        CharacterLaterTest::SetUp();
        Maps[0].Name = "Keep";
        Door& door = Maps[0].Doors.emplace_back();
        door.Name = "Gate";
        door.OpenStyle = 7;
        door.Box = {140, 90, 172, 110, 0, 64};
        door.Scripts[0] = testing::Script("Log(\"went\")");
        door.Scripts[1] = testing::Script("Log(\"opening\")");
        GlobalScripts[DoorCodeSystemScript] = testing::Script("Log(\"door code\")");
        GlobalScripts[DoorLockedSystemScript] = testing::Script("Log(\"locked\")");
        Items.resize(3);
        Players.resize(1);
        actor = Place(120, 100, 0);
        A(actor).ActionBox = {136, 88, 156, 112, 0, 64};
        A(actor).ActionRequest = -1;
    }
    void Act() {
        CharacterFrame frame = Frame(actor);
        RunActionRequest(0, actor, frame);
    }
    QString Parameter(int32_t script, size_t k) {
        return GlobalScripts[size_t(script)].Parameters[k].Value.asText();
    }
    Door& Gate() { return Maps[0].Doors[0]; }

    int32_t actor = -1;
};

TEST_F(DoorActionTest, ALockedDoorRunsTheLockedOrTheCodeScript) {
    struct Case {
        const char* what;
        int32_t player, key, inventoryItem, equippedItem;
        const char* code;
        Texts log;
        bool opens, handled;
    };
    const Case cases[] = {
        {"key missing", 0, 2, 1, 1, "42", {"went", "locked"}, false, true},
        {"key in the party's items", 0, 2, 2, -1, "  42 ", {"went", "door code"}, false, true},
        {"key equipped, no code", 0, 2, -1, 2, " ", {"went", "opening"}, true, false},
        {"no key, no code", 0, -1, -1, -1, "", {"went", "opening"}, true, false},
        {"no player: nothing checked", -1, 2, -1, -1, "42", {"went", "opening"}, true, false},
    };
    for (const Case& c : cases) {
        Gate().KeyItemIndex = c.key, Gate().RequiredCode = c.code, Gate().OpenTarget = 0;
        Players[0].ActionHandled = false;
        Players[0].Inventory.clear();
        if (c.inventoryItem >= 0) Players[0].Inventory.emplace_back().ItemIndex = c.inventoryItem;
        A(actor).PlayerIndex = c.player;
        A(actor).Equipment.assign(1, {});
        A(actor).Equipment[0].ItemIndex = c.equippedItem;
        A(actor).ActionRequest = -1;
        Act();
        EXPECT_EQ(Log(), c.log) << c.what;
        EXPECT_EQ(Gate().OpenTarget != 0, c.opens) << c.what;
        EXPECT_EQ(Players[0].ActionHandled, c.handled) << c.what;
        EXPECT_EQ(A(actor).ActionRequest, 0) << c.what;
    }
    EXPECT_EQ(Parameter(DoorLockedSystemScript, 0), "|Keep:Gate");
    EXPECT_EQ(Parameter(DoorLockedSystemScript, 1), "");
    EXPECT_EQ(Parameter(DoorCodeSystemScript, 0), "42");
    EXPECT_EQ(Parameter(DoorCodeSystemScript, 1), "|Keep:Gate");
}

// A player whose action was taken up this frame gets no second scan, and
// an actor whose CanMove is not 1 none at all.
TEST_F(DoorActionTest, TheScanRunsOncePerPlayerAndOnlyForAMovableActor) {
    A(actor).PlayerIndex = 0;
    Gate().KeyItemIndex = 2;
    Act();
    EXPECT_EQ(Log(), (Texts{"went", "locked"}));
    A(actor).ActionRequest = -1;
    Act();
    EXPECT_TRUE(Log().empty());
    EXPECT_EQ(A(actor).ActionRequest, 0);

    Players[0].ActionHandled = false;
    A(actor).ActionRequest = -1, A(actor).CanMove = 2;
    Act();
    EXPECT_TRUE(Log().empty());
    EXPECT_EQ(A(actor).ActionRequest, -1);
    A(actor).CanMove = 1;
    Act();
    EXPECT_EQ(Log(), (Texts{"went", "locked"}));
}

// The action reaches a chest, a zone and characters: a living one through
// the action box or the bodies' overlap, a dead one even without a hit
// rectangle, the acting actor itself included.
TEST_F(DoorActionTest, TheActionReachesChestsZonesAndCharacters) {
    Maps[0].Doors.clear();
    PickUp& chest = Maps[0].PickUps.emplace_back();
    chest.EffectIndex = 1, chest.ReturnTime = 5, chest.Box = {140, 90, 160, 110, 0, 20};
    GlobalScripts[PickUpSystemScript] = testing::Script("Log(\"chest\")");
    Zone& zone = Maps[0].Zones.emplace_back();
    zone.Left = 100, zone.Top = 80, zone.Right = 150, zone.Bottom = 120, zone.Ceiling = 64;
    zone.Triggers = {Logs(BuiltInSymbols.TriggerZoneActionAbove, "above"),
                     Logs(BuiltInSymbols.TriggerZoneActionBeside, "beside")};
    A(actor).Triggers = {Logs(BuiltInSymbols.TriggerActorAction, "self")};
    const int32_t ahead = Place(150, 100, 0);
    A(ahead).Triggers = {Logs(BuiltInSymbols.TriggerActorAction, "ahead")};
    const int32_t inside = Place(116, 100, 0);  // overlapping, behind the box
    A(inside).Triggers = {Logs(BuiltInSymbols.TriggerActorAction, "inside")};
    const int32_t corpse = Place(150, 104, 0);
    A(corpse).LifeState = 3, A(corpse).NoRect = 1;
    A(corpse).Triggers = {Logs(BuiltInSymbols.TriggerActorChecked, "corpse"),
                          Logs(BuiltInSymbols.TriggerActorAction, "corpse acts")};
    const int32_t rider = Place(150, 96, 0);
    A(rider).InVehicle = 0;
    A(rider).Triggers = {Logs(BuiltInSymbols.TriggerActorAction, "rider")};
    Act();
    EXPECT_EQ(Log(), (Texts{"chest", "above", "beside", "self", "ahead", "inside", "corpse"}));
    EXPECT_EQ(Maps[0].PickUps[0].ReturnTimer, 5);
}

// ---- Edges ----

// The actor at x, what it fires there and its two edge states after.
struct EdgeStep {
    float x;
    Texts log;
    uint8_t inside, crossing;
};

class EdgeTest : public CharacterLaterTest {
protected:
    // Walks actor a through the steps, its triggers logging the crossing
    // and the leaving or entering.
    void Walk(int32_t a, int32_t crossedEvent, int32_t leftEnteredEvent, const std::vector<EdgeStep>& steps,
              uint8_t Actor::*inside, uint8_t Actor::*crossing) {
        A(a).Triggers = {Logs(crossedEvent, "crossing"), Logs(leftEnteredEvent, "in or out")};
        for (const EdgeStep& step : steps) {
            A(a).X = step.x;
            Scan(a);
            EXPECT_EQ(Log(), step.log) << step.x;
            EXPECT_EQ(A(a).*inside, step.inside) << step.x;
            EXPECT_EQ(A(a).*crossing, step.crossing) << step.x;
        }
    }
};

// The map is 256 x 256 x 64 units; the default shape is 24 units wide
// around x.
TEST_F(EdgeTest, MapEdgeEventsFollowTheActorAcrossTheEdge) {
    const int32_t a = Place(100, 100, 0);
    Walk(a, BuiltInSymbols.TriggerActorCrossedMapEdge, BuiltInSymbols.TriggerActorLeftEnteredMap,
         {
             {100, {"in or out"}, 1, 0},              // entered
             {5, {"crossing"}, 1, 1},                 // straddles the west edge
             {-5, {}, 1, 1},                          // still straddling
             {-40, {"in or out"}, 0, 0},              // gone
             {250, {"crossing", "in or out"}, 1, 1},  // back, across the east edge
             {200, {}, 1, 0},
         },
         &Actor::InMap, &Actor::CrossingMapEdge);
    // Without the triggers the states are kept as they are.
    A(a).Triggers.clear();
    A(a).X = -100;
    Scan(a);
    EXPECT_EQ(A(a).InMap, 1);
}

// A view whose last drawing shows world x and y halved on a 100 x 100
// viewport: the actor is visible from 0 to 200.
TEST_F(EdgeTest, CameraEdgeEventsFollowTheActorAcrossTheView) {
    const int32_t hud = Maps.Append();
    Maps[hud].IsInterface = true;
    InterfaceField& view = Maps[hud].Fields.emplace_back();
    view.ViewMatricesValid = -1;
    view.LastViewport = {0, 0, 100, 100, 0, 1};
    view.LastWorld = view.LastView = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    view.LastProjection = {0.01f, 0, 0, 0, 0, -0.01f, 0, 0, 0, 0, 1, 0, -1, 1, 0, 1};
    Viewers.assign(1, {Viewer{0, 0, 0, hud, 0}});
    const int32_t a = Place(100, 100, 0);
    Walk(a, BuiltInSymbols.TriggerActorCrossedCameraEdge, BuiltInSymbols.TriggerActorLeftEnteredCamera,
         {
             {100, {"in or out"}, 1, 0},
             {195, {"crossing"}, 1, 1},  // reaches past the right side
             {198, {}, 1, 1},
             {260, {"in or out"}, 0, 0},
             {100, {"in or out"}, 1, 0},
         },
         &Actor::InCamera, &Actor::CrossingCameraEdge);
    // A view never drawn shows nothing.
    Maps[hud].Fields[0].ViewMatricesValid = 0;
    Scan(a);
    EXPECT_EQ(Log(), Texts{"in or out"});
    EXPECT_EQ(A(a).InCamera, 0);
}

}  // namespace
}  // namespace tk
