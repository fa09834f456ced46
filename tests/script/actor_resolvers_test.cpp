/*
 * Checks how scripting IDs, the texts by which scripts name actors, vehicles, party members, teams
 * and the like, are resolved to a ScriptValue of type, index and container. Maps, players, items,
 * settings and the call stack are globals, so the fixtures build a small world there and the
 * resolvers read it. The special IDs and name rules run as tables: for each case RunCases rebuilds
 * the world, applies the setup, makes the call and compares rendered text. Search order, map
 * preparation, dynamic objects, party members and teams are checked by direct calls. The last
 * tests strip the kind prefix from an ID and need only the call stack.
 */
#include "script/resolver_world.h"

#include "engine/base/error.h"
#include "engine/formats/map_file.h"
#include "engine/io/data_package.h"
#include "engine/load/map_references.h"
#include "engine/script/actor_resolvers.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tk::testing {
namespace {

// Runs the call and returns the text of the Error it throws, or a null string when it throws none.
// Qt compares null and empty strings as equal, so callers test for "no error" against QString().
// Other exception types are not caught and reach GoogleTest.
QString ErrorOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const Error& error) {
        EXPECT_EQ(error.number, -1);
        return error.text;
    }
    return QString();
}

// Writes a value as type:value@container, so that two values compare as text and a failed check
// prints both readably. An unset Variant gives "empty" and an array without elements gives "[]",
// which keeps "nothing found" apart from "a team with no members". The list 0, 1 in container 0
// ends in "[0 1 ]@0".
std::string Render(const ScriptValue& value) {
    QString text = QString::number(static_cast<int32_t>(value.ObjectType)) + QStringLiteral(":");
    if (value.Value.isEmpty()) {
        text += QStringLiteral("empty");
    } else if (value.Value.isArray()) {
        text += QStringLiteral("[");
        for (const int32_t i : value.Value.asLongs()) text += QString::number(i) + QStringLiteral(" ");
        text += QStringLiteral("]");
    } else {
        text += QString::number(value.Value.asLong());
    }
    return (text + QStringLiteral("@") + QString::number(value.Container)).toStdString();
}

// The text for one found object. The container is the index of its map, with -1 for the global
// map; for a party member it is the number of the player.
std::string Expect(ObjectType type, int32_t index, int32_t container) {
    return Render({type, Variant(index), container});
}
// The text for a list of actors. The order of the list counts, since the rendered texts are
// compared as a whole.
std::string ExpectTeam(std::vector<int32_t> actors, int32_t container) {
    return Render({ObjectType::Team, Variant(std::move(actors)), container});
}
std::string None(ObjectType type) { return Render(NoneValue(type)); }

// The world of most cases:
//   map 0 "Town": 0 Character Bob (member 0, controlled), 1 Character Ann
//   (member 1, drives the car), 2 Vehicle Car, 3 Turret Gun;
//   map 1 "Field": 0 Character Bob, 1 Character Guard.
// A script of Town runs, relating to nothing.
class ActorResolvers : public ResolverWorld {
protected:
    void SetUp() override {
        ResolverWorld::SetUp();
        BuildWorld();
    }
    static void BuildWorld() {
        PlayingFlag = true;
        AddMap(QStringLiteral("Town"));
        AddMap(QStringLiteral("Field"));
        AddActor(0, QStringLiteral("Character Bob"));
        AddActor(0, QStringLiteral("Character Ann"));
        AddActor(0, QStringLiteral("Vehicle Car"));
        AddActor(0, QStringLiteral("Turret Gun"));
        AddActor(1, QStringLiteral("Character Bob"));
        AddActor(1, QStringLiteral("Character Guard"));
        // The driver is linked from both ends and both are needed: a character ID goes from the
        // car to its driver through Child, a vehicle ID goes from the rider to the car through
        // InVehicle.
        ActorOf(0, 2).Child = 1;
        ActorOf(0, 1).InVehicle = 2;
        // Player 0 on map 0, with actors 0 and 1 as members and member 0 controlled.
        SetParty(0, 0, {0, 1}, 0);
        // Item indices 0 to 6 are valid; the item cases use 6 as the last one and 7 as the first
        // outside.
        Items.resize(7);
        PushFrame(0);
    }
};

// One case: a change to the world, the call (with its raise flag), and the
// result expected; with an error text, the raising call gives that error
// and the silent one the result.
struct Case {
    const char* label;
    // May be null when the case takes the world as it was built.
    std::function<void()> setup;
    // The resolver call, put off until the world is ready. The argument tells the resolver whether
    // to raise an error or to return a none value.
    std::function<ScriptValue(bool raise)> call;
    std::string result;
    QString error;
};

// Runs each case on a freshly built world. Without an error text, the raising call alone is made
// and has to succeed. With one, the raising call comes first and the silent call follows on the
// same world, so a failed lookup must also leave the world fit for a second try.
void RunCases(const std::vector<Case>& cases, const std::function<void()>& reset) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        reset();
        if (c.setup) c.setup();
        if (c.error.isEmpty()) {
            // Stays unset if the call throws. ErrorOf then reports the failure and the comparison
            // below is skipped, so no missing value is rendered.
            std::optional<ScriptValue> value;
            EXPECT_EQ(ErrorOf([&] { value = c.call(true); }), QString());
            if (value) {
                EXPECT_EQ(Render(*value), c.result);
            }
        } else {
            EXPECT_EQ(ErrorOf([&] { c.call(true); }), c.error);
            std::optional<ScriptValue> value;
            EXPECT_EQ(ErrorOf([&] { value = c.call(false); }), QString());
            if (value) {
                EXPECT_EQ(Render(*value), c.result);
            }
        }
    }
}

// Binds the arguments of a resolver call and leaves only the raise flag open, as Case::call needs.
// The text is held as a pointer, so it has to outlive the case; the tables pass string literals. A
// map of -1 searches all maps.
auto Actor(const char* text, int32_t map = -1, bool allowEmpty = false) {
    return [=](bool raise) { return ResolveActorId(QString::fromUtf8(text), map, raise, allowEmpty); };
}
auto Character(const char* text, int32_t map = -1, bool allowEmpty = false) {
    return [=](bool raise) { return ResolveCharacterId(QString::fromUtf8(text), map, raise, allowEmpty); };
}
// Vehicles and turrets have no allow-empty argument, unlike actors and characters.
auto Vehicle(const char* text, int32_t map = -1) {
    return [=](bool raise) { return ResolveVehicleId(QString::fromUtf8(text), map, raise); };
}
auto Turret(const char* text, int32_t map = -1) {
    return [=](bool raise) { return ResolveTurretId(QString::fromUtf8(text), map, raise); };
}

// Frame fields a case sets.
auto Related(int32_t actor) {
    // The returned function looks up TopFrame when it runs, not when the table is built. That
    // matters because each case gets a new call stack after the table already exists.
    return [=] { TopFrame().Related[RelatedActor] = actor; };
}
auto ThisActor(int32_t actor) {
    return [=] { TopFrame().ThisActor = actor; };
}
auto Controlled(int32_t member) {
    // The value is a position in the party, not an actor index: with two members, 2 is already
    // outside.
    return [=] { Players[0].ControlledMember = member; };
}
void Attached() {
    // Points at Guard, actor 1 of map 1. No relation is set in the frame, so a "relate" that
    // answers 1@1 can only have come from here.
    AttachedInterfaceActorMap = 1;
    AttachedInterfaceActor = 1;
}

class ActorCases : public ActorResolvers {
protected:
    void Run(const std::vector<Case>& cases) {
        // The old world has to go before BuildWorld runs, or AddMap would append to it and the
        // indices expected by the cases would shift. The recorded preparations are emptied as
        // well, so each case starts with none.
        RunCases(cases, [this] {
            ClearWorld();
            prepared.calls.clear();
            BuildWorld();
        });
    }
};

// The four reserved words as actor IDs. While no game is being played each of them gives a none
// value and raises nothing, even if the caller asked for errors.
TEST_F(ActorCases, ActorSpecialIds) {
    const ObjectType A = ObjectType::Actor;
    const QString noMain = QStringLiteral("Actor \"main\" cannot be used as there is no controlled party member.");
    const QString noRelate =
        QStringLiteral("Actor \"relate\" cannot be used as this script does not relate to an actor.");
    const QString noThis = QStringLiteral("Actor \"this\" cannot be used as this script does not belong to an actor.");
    const QString noParty = QStringLiteral("Actor \"party\" cannot be used as there is no existant party.");
    // For "main", a related actor wins only if it belongs to the party: Ann (1) does, the gun (3)
    // does not, so the latter falls back to the controlled member. Town has actors 0 to 3, so a
    // related index of 4 is the first outside. As related values, -2 is handed back unchanged and
    // -3 stands for an item, which an actor ID refuses.
    Run({
        {"main: the controlled member", nullptr, Actor(" MAIN "), Expect(A, 0, 0), {}},
        {"main: a related party member", Related(1), Actor("main"), Expect(A, 1, 0), {}},
        {"main: a related actor of no party", Related(3), Actor("main"), Expect(A, 0, 0), {}},
        {"main: the legacy first member",
         [] {
             // Ann is related and would be the answer in the case before; with the setting on, the
             // relation is passed over and the answer is actor 0.
             Related(1)();
             GameSettings.LegacyMainIsFirstMember = -1;
         },
         Actor("main"),
         Expect(A, 0, 0),
         {}},
        {"main: no controlled member", Controlled(-1), Actor("main"), None(A), noMain},
        {"main: a controlled member outside the party", Controlled(2), Actor("main"), None(A), noMain},
        {"main: a member actor outside the map", [] { Players[0].Party[0].ActorIndex = 9; }, Actor("main"), None(A),
         noMain},
        {"relate: the related actor", Related(3), Actor("relate"), Expect(A, 3, 0), {}},
        {"relate: -2 passes through", Related(-2), Actor("relate"), Expect(A, -2, 0), {}},
        {"relate: the attached interface's actor", Attached, Actor("relate"), Expect(A, 1, 1), {}},
        {"relate: nothing related", nullptr, Actor("relate"), None(A), noRelate},
        {"relate: an item is no actor", Related(-3), Actor("relate"), None(A), noRelate},
        {"relate: an index outside the map", Related(4), Actor("relate"), None(A), noRelate},
        {"this: the owner", ThisActor(2), Actor("this"), Expect(A, 2, 0), {}},
        {"this: no owner", nullptr, Actor("this"), None(A), noThis},
        {"this: an owner outside the map", ThisActor(40), Actor("this"), None(A), noThis},
        {"party: every member that exists", nullptr, Actor("party"), ExpectTeam({0, 1}, 0), {}},
        {"party: one gone", [] { ActorOf(0, 0).NonExistent = 1; }, Actor("party"), ExpectTeam({1}, 0), {}},
        {"party: all gone",
         [] { ActorOf(0, 0).NonExistent = ActorOf(0, 1).NonExistent = 1; },
         Actor("party"),
         ExpectTeam({}, 0),
         {}},
        {"party: no controlled member", Controlled(-1), Actor("party"), None(A), noParty},
        {"party: no local player", [] { LocalPlayer = 3; }, Actor("party"), None(A), noParty},
        {"not playing: main", [] { PlayingFlag = false; }, Actor("main"), None(A), {}},
        {"not playing: relate",
         [] {
             // The relation is set and valid here, so the none value comes from the flag alone.
             PlayingFlag = false;
             Related(3)();
         },
         Actor("relate"),
         None(A),
         {}},
        {"not playing: this",
         [] {
             // Actor 2 is a valid owner, so here too only the flag leads to the none value.
             PlayingFlag = false;
             ThisActor(2)();
         },
         Actor("this"),
         None(A),
         {}},
        {"not playing: party", [] { PlayingFlag = false; }, Actor("party"), None(A), {}},
        {"no running script: this", [] { CallStack.clear(); }, Actor("this"), None(A), noThis},
    });
}

TEST_F(ActorCases, ActorNamesAndPartyNumbers) {
    const ObjectType A = ObjectType::Actor;
    // Turns party numbers on and gives the party a third member whose position, 2, differs from
    // its actor index, 3. A case can then tell which of the two was returned.
    auto wildcard = [] {
        GameSettings.LegacyActorPWildcard = -1;
        SetParty(0, 0, {0, 1, 3}, 0);
    };
    // An actor ID is compared as a whole after trimming and lowering, kind prefix included. A
    // party number is "p" and a number, at most three characters together, and counts from 0. If
    // it does not lead to an existing member actor, the text is searched as an ordinary name: "p3"
    // is past a party of three, so it is found only once an actor has that name.
    Run({
        {"the whole ID, any case and spaces", nullptr, Actor("  character ANN "), Expect(A, 1, 0), {}},
        {"the highest map first", nullptr, Actor("character bob"), Expect(A, 0, 1), {}},
        {"one map asked for", nullptr, Actor("character bob", 0), Expect(A, 0, 0), {}},
        {"the bare name is not the ID", nullptr, Actor("Ann"), None(A), QStringLiteral("Actor \"Ann\" is not valid.")},
        {"inner spaces count", nullptr, Actor("character  ann"), None(A),
         QStringLiteral("Actor \"character  ann\" is not valid.")},
        // Beyond ASCII the stored name is lowered as a whole, as the ID is.
        {"a name beyond ASCII, any case", [] { AddActor(0, QString::fromUtf8("  Character \u00C9LISE ")); },
         Actor("character \u00E9lise"), Expect(A, 4, 0), {}},
        {"a name beyond ASCII, another name", [] { AddActor(0, QString::fromUtf8("Character \u00C9lise")); },
         Actor("character elise"), None(A), QStringLiteral("Actor \"character elise\" is not valid.")},
        {"an ASCII prefix of the stored name", nullptr, Actor("character an"), None(A),
         QStringLiteral("Actor \"character an\" is not valid.")},
        {"empty with allow-empty", [] { AddActor(0, QStringLiteral("  ")); }, Actor(" ", -1, true), None(A), {}},
        {"empty without it is a name", [] { AddActor(0, QStringLiteral("  ")); }, Actor(" "), Expect(A, 4, 0), {}},
        {"p2: the third member", wildcard, Actor("p2"), Expect(A, 3, 0), {}},
        {"p.5: halves round to even", wildcard, Actor("p.5"), Expect(A, 0, 0), {}},
        {"p3: past the party, a name",
         [&] {
             // The new actor follows Bob and Guard on map 1 and so gets index 2 there.
             wildcard();
             AddActor(1, QStringLiteral("P3"));
         },
         Actor("p3"),
         Expect(A, 2, 1),
         {}},
        {"p3: past the party, not found", wildcard, Actor("p3"), None(A), QStringLiteral("Actor \"p3\" is not valid.")},
        {"p1.0: four characters, a name", wildcard, Actor("p1.0"), None(A),
         QStringLiteral("Actor \"p1.0\" is not valid.")},
        {"p10: three characters, past the party", wildcard, Actor("p10"), None(A),
         QStringLiteral("Actor \"p10\" is not valid.")},
        {"px: not a number", wildcard, Actor("px"), None(A), QStringLiteral("Actor \"px\" is not valid.")},
        {"p1 without the wildcard", nullptr, Actor("p1"), None(A), QStringLiteral("Actor \"p1\" is not valid.")},
        {"a member actor outside the map",
         [&] {
             // Position 1 exists in the party, but its actor 12 is not among the four of the map.
             // The text is then tried as a name, which no actor has.
             wildcard();
             Players[0].Party[1].ActorIndex = 12;
         },
         Actor("p1"), None(A), QStringLiteral("Actor \"p1\" is not valid.")},
    });
}

TEST_F(ActorCases, CharacterIds) {
    const ObjectType C = ObjectType::Character;
    const QString noMain = QStringLiteral("Character \"main\" cannot be used as there is no controlled party member.");
    const QString noRelate =
        QStringLiteral("Character \"relate\" cannot be used as this script does not relate to a character.");
    const QString noThis =
        QStringLiteral("Character \"this\" cannot be used as this script does not belong to a character.");
    const QString noParty = QStringLiteral("Character \"party\" cannot be used as there is no existant party.");
    auto carInParty = [] {
        // The car counts as one of player 0's actors and is also the related one. "main" then goes
        // on from the car to its driver and answers Ann, actor 1.
        ActorOf(0, 2).PlayerIndex = 0;
        Related(2)();
    };
    // Characters are named without their kind prefix, and party numbers do not apply even with the
    // setting on. When one map is asked for, a special ID that leads to another map raises an
    // error naming the map wanted, here "Field". Unlike for actors, "main" still answers while no
    // game is being played.
    Run({
        {"the bare name", nullptr, Character(" bob "), Expect(C, 0, 1), {}},
        {"the bare name in one map", nullptr, Character("Bob", 0), Expect(C, 0, 0), {}},
        {"the whole ID is not a character name", nullptr, Character("Character Bob"), None(C),
         QStringLiteral("Character \"Character Bob\" is not valid.")},
        {"a vehicle is no character", nullptr, Character("car"), None(C),
         QStringLiteral("Character \"car\" is not valid.")},
        {"empty with allow-empty", nullptr, Character("", -1, true), None(C), {}},
        {"no party numbers", [] { GameSettings.LegacyActorPWildcard = -1; }, Character("p1"), None(C),
         QStringLiteral("Character \"p1\" is not valid.")},
        {"main: the controlled member", nullptr, Character("main"), Expect(C, 0, 0), {}},
        {"main: the controlled member in its map", nullptr, Character("main", 0), Expect(C, 0, 0), {}},
        {"main: played even when not playing", [] { PlayingFlag = false; }, Character("main"), Expect(C, 0, 0), {}},
        {"main: a related party member", Related(1), Character("main"), Expect(C, 1, 0), {}},
        {"main: a related driven vehicle gives its driver", carInParty, Character("main"), Expect(C, 1, 0), {}},
        {"main: the related branch needs the script's map", carInParty, Character("main", 1), None(C),
         QStringLiteral("Character \"main\" cannot be used as the controlled party member is in a different map "
                        "from \"Field\".")},
        {"main: no controlled member", Controlled(-1), Character("main"), None(C), noMain},
        {"relate: the related actor", Related(0), Character("relate"), Expect(C, 0, 0), {}},
        {"relate: a driven vehicle gives its driver", Related(2), Character("relate"), Expect(C, 1, 0), {}},
        {"relate: a driver outside the map gives the vehicle",
         [] {
             // The map has no actor 30, so the step from the car to its driver fails and the car
             // itself, actor 2, is returned as the character.
             Related(2)();
             ActorOf(0, 2).Child = 30;
         },
         Character("relate"),
         Expect(C, 2, 0),
         {}},
        {"relate: -2 passes through", Related(-2), Character("relate"), Expect(C, -2, 0), {}},
        {"relate: another map", Related(0), Character("relate", 1), None(C),
         QStringLiteral("Character \"relate\" cannot be used as the related character is in a different map from "
                        "\"Field\".")},
        {"relate: an item",
         [] {
             // The -3 sends the lookup on to the related item, so the result has the type Item.
             // Index 6 is the last of the seven items.
             Related(-3)();
             Frame().Related[RelatedItem] = 6;
         },
         Character("relate"),
         Expect(ObjectType::Item, 6, 0),
         {}},
        {"relate: an item past the items is none",
         [] {
             // One past the last item. The result keeps the type Item with index -1, which is not
             // the none value of a character, and no error is raised.
             Related(-3)();
             Frame().Related[RelatedItem] = 7;
         },
         Character("relate"),
         Expect(ObjectType::Item, -1, 0),
         {}},
        {"relate: the attached interface's actor", Attached, Character("relate"), Expect(C, 1, 1), {}},
        {"relate: nothing related", nullptr, Character("relate"), None(C), noRelate},
        {"this: the owner", ThisActor(1), Character("this", 0), Expect(C, 1, 0), {}},
        {"this: no owner", nullptr, Character("this"), None(C), noThis},
        {"this: another map", ThisActor(1), Character("this", 1), None(C),
         QStringLiteral("Character \"this\" cannot be used as this character is in a different map from \"Field\".")},
        {"party: the members", nullptr, Character("party", 0), ExpectTeam({0, 1}, 0), {}},
        {"party: another map", nullptr, Character("party", 1), None(C),
         QStringLiteral("Character \"party\" cannot be used as the party is in a different map from \"Field\".")},
        {"party: no controlled member", Controlled(-1), Character("party"), None(C), noParty},
    });
}

TEST_F(ActorCases, VehicleIds) {
    const ObjectType V = ObjectType::Vehicle;
    // Puts the controlled member into the car without making him its driver, as Child still names
    // Ann. The vehicle behind "main" is found through the member's own InVehicle.
    auto bobInCar = [] { ActorOf(0, 0).InVehicle = 2; };
    const QString noRelate =
        QStringLiteral("Vehicle \"relate\" cannot be used as this script does not relate to a vehicle.");
    // A related actor that rides in a vehicle is exchanged for that vehicle; another one is
    // returned as it is, so the gun gives 3. Here -2 counts as nothing related, while actor and
    // character IDs hand it back. "party" has no special meaning and is searched as a name.
    Run({
        {"the bare name", nullptr, Vehicle(" CAR "), Expect(V, 2, 0), {}},
        {"a character is no vehicle", nullptr, Vehicle("bob"), None(V),
         QStringLiteral("Vehicle \"bob\" is not loaded.")},
        {"party is a name", nullptr, Vehicle("party"), None(V), QStringLiteral("Vehicle \"party\" is not loaded.")},
        {"main: the controlled member's vehicle", bobInCar, Vehicle("main", 0), Expect(V, 2, 0), {}},
        {"main: not in a vehicle", nullptr, Vehicle("main"), None(V),
         QStringLiteral("Vehicle \"main\" cannot be used as the player is not in a vehicle now. Check if the player "
                        "is in a vehicle before using this.")},
        {"main: a vehicle outside the map", [] { ActorOf(0, 0).InVehicle = 8; }, Vehicle("main"), None(V),
         QStringLiteral("Vehicle \"main\" cannot be used as the player is not in a vehicle now. Check if the player "
                        "is in a vehicle before using this.")},
        {"main: another map", bobInCar, Vehicle("main", 1), None(V),
         QStringLiteral("Vehicle \"main\" cannot be used as the controlled party member is in a different map from "
                        "\"Field\".")},
        {"main: no controlled member", Controlled(-1), Vehicle("main"), None(V),
         QStringLiteral("Vehicle \"main\" cannot be used as there is no controlled party member.")},
        {"relate: a rider gives the vehicle", Related(1), Vehicle("relate"), Expect(V, 2, 0), {}},
        {"relate: the related actor", Related(3), Vehicle("relate"), Expect(V, 3, 0), {}},
        {"relate: another map", Related(1), Vehicle("relate", 1), None(V),
         QStringLiteral("Vehicle \"relate\" cannot be used as the related vehicle is in a different map from "
                        "\"Field\".")},
        {"relate: -2 is nothing related", Related(-2), Vehicle("relate"), None(V), noRelate},
        {"relate: the attached interface's actor", Attached, Vehicle("relate"), Expect(V, 1, 1), {}},
        {"this: the owner", ThisActor(2), Vehicle("this"), Expect(V, 2, 0), {}},
        {"this: another map", ThisActor(2), Vehicle("this", 1), None(V),
         QStringLiteral("Vehicle \"this\" cannot be used as this vehicle is in a different map from \"Field\".")},
        {"this: no owner", nullptr, Vehicle("this"), None(V),
         QStringLiteral("Vehicle \"this\" cannot be used as this script does not belong to a vehicle.")},
    });
}

TEST_F(ActorCases, TurretIds) {
    const ObjectType T = ObjectType::Turret;
    // The turret behind "main" is read from the controlled member's InTurret.
    auto bobAtGun = [] { ActorOf(0, 0).InTurret = 3; };
    // A turret has its own entry among the frame's relations, so a related actor does not help
    // "relate", even when that actor is the gun. For "main" the map asked for is ignored: with map
    // 1 the gun on map 0 is still returned.
    Run({
        {"the bare name", nullptr, Turret("gun"), Expect(T, 3, 0), {}},
        {"not found", nullptr, Turret("Cannon"), None(T), QStringLiteral("Turret \"Cannon\" is not loaded.")},
        {"main: the controlled member's turret", bobAtGun, Turret("main"), Expect(T, 3, 0), {}},
        {"main: the map asked for is not compared", bobAtGun, Turret("main", 1), Expect(T, 3, 0), {}},
        {"main: not in a turret", nullptr, Turret("main"), None(T),
         QStringLiteral("Turret \"main\" cannot be used as the player is not in a turret now. Check if the player "
                        "is in a turret before using this.")},
        {"main: no controlled member", Controlled(-1), Turret("main"), None(T),
         QStringLiteral("Turret \"main\" cannot be used as there is no controlled party member.")},
        {"relate: the related turret",
         [] { Frame().Related[RelatedTurret] = 3; },
         Turret("relate"),
         Expect(T, 3, 0),
         {}},
        {"relate: the related actor is not a turret", Related(3), Turret("relate"), None(T),
         QStringLiteral("Turret/Camera \"relate\" cannot be used as this script does not relate to a turret/camera.")},
        {"this: the owner", ThisActor(3), Turret("this"), Expect(T, 3, 0), {}},
        {"this: no owner", nullptr, Turret("this"), None(T),
         QStringLiteral("Turret/Camera \"this\" cannot be used as this script does not belong to a turret/camera.")},
    });
}

TEST_F(ActorCases, MapQualifiedIdsAskedForOneMap) {
    // An ID of the form |map:object names its own map, and that has to be the one the caller asked
    // for. The error quotes the wanted map by its stored name and the other in lower case. The
    // check comes before the object is looked for: Field has no actor called "x" in the Cave case,
    // yet the message is about the maps.
    Run({
        {"the map asked for", nullptr, Character("|town:bob", 0), Expect(ObjectType::Character, 0, 0), {}},
        {"another map than asked for", nullptr, Character("|Field:Bob", 0), None(ObjectType::Character),
         QStringLiteral("Expecting character in map \"Town\" and not \"field\".")},
        {"actor", nullptr, Actor("|field:character bob", 0), None(ObjectType::Actor),
         QStringLiteral("Expecting actor in map \"Town\" and not \"field\".")},
        {"vehicle", nullptr, Vehicle("|town:car", 1), None(ObjectType::Vehicle),
         QStringLiteral("Expecting vehicle in map \"Field\" and not \"town\".")},
        {"turret", nullptr, Turret("|town:gun", 1), None(ObjectType::Turret),
         QStringLiteral("Expecting turret in map \"Field\" and not \"town\".")},
        {"an unread map is not read", [] { Maps[AddMap(QStringLiteral("Cave"))].NotLoaded = true; },
         Actor("|cave:x", 0), None(ObjectType::Actor),
         QStringLiteral("Expecting actor in map \"Town\" and not \"cave\".")},
    });
}

TEST_F(ActorResolvers, TheContainerOfWhatIsFoundIsPreparedButNotAnItemsOrAPlayers) {
    TopFrame().Related[RelatedActor] = -3;
    TopFrame().Related[RelatedItem] = 2;
    // Shortens the list from the seven items of the fixture, which makes item 2 the last valid
    // one.
    Items.resize(3);
    EXPECT_EQ(Render(ResolveCharacterId(QStringLiteral("relate"), -1, true, false)), Expect(ObjectType::Item, 2, 0));
    EXPECT_EQ(Render(ResolvePartyMemberId(QStringLiteral("character ann"), 0, true)),
              Expect(ObjectType::PartyMember, 1, 0));
    // Has to be checked before the next lookups, because the recorder goes on adding. The
    // containers so far, 0 for the item and player 0 for the member, are not maps to prepare.
    EXPECT_TRUE(prepared.calls.empty());
    EXPECT_EQ(Render(ResolveVehicleId(QStringLiteral("car"), 0, true)), Expect(ObjectType::Vehicle, 2, 0));
    EXPECT_EQ(Render(ResolveCharacterId(QStringLiteral("guard"), -1, true, false)),
              Expect(ObjectType::Character, 1, 1));
    // Stops the test before calls[1] is read if a preparation is missing.
    ASSERT_EQ(prepared.calls.size(), 2u);
    EXPECT_EQ(prepared.calls[0].map, 0);
    EXPECT_EQ(prepared.calls[1].map, 1);
    EXPECT_FALSE(prepared.calls[1].showProgress);
}

// Maps 0..3 with Guards on maps 1 and 3 (two on 3) and one on the global map.
class SearchOrder : public ResolverWorld {
protected:
    void SetUp() override {
        ResolverWorld::SetUp();
        PlayingFlag = true;
        for (const char* name : {"Town", "Field", "Cave", "Hill"}) AddMap(QString::fromLatin1(name));
        // Index -1 adds to the global map, which exists apart from the list of maps.
        AddActor(-1, QStringLiteral("Guard"));
        AddActor(1, QStringLiteral("Guard"));
        AddActor(3, QStringLiteral("Guard"));
        AddActor(3, QStringLiteral("Other"));
        // Matches only if stored names are trimmed and lowered too. The "Other" after it keeps the
        // match away from the end of the list, so index 2 shows a search for the highest match and
        // not simply the last actor.
        AddActor(3, QStringLiteral(" GUARD "));
        AddActor(3, QStringLiteral("Other"));
    }
    // The maps in the order they were prepared, with repeats kept.
    std::vector<int32_t> PreparedMaps() const {
        std::vector<int32_t> maps;
        for (const auto& call : prepared.calls) maps.push_back(call.map);
        return maps;
    }
};

TEST_F(SearchOrder, TheHighestMapAndWithinItTheHighestActorWins) {
    EXPECT_EQ(Render(ResolveActorId(QStringLiteral("guard"), -1, true, false)), Expect(ObjectType::Actor, 2, 3));
    EXPECT_EQ(PreparedMaps(), std::vector<int32_t>{3});
    EXPECT_FALSE(prepared.calls[0].showProgress);
    EXPECT_EQ(Render(ResolveActorId(QStringLiteral("guard"), 1, true, false)), Expect(ObjectType::Actor, 0, 1));
    // Map 2 has no actors. A search limited to one map goes on neither to the other maps nor to
    // the global one.
    EXPECT_EQ(Render(ResolveActorId(QStringLiteral("guard"), 2, false, false)), None(ObjectType::Actor));
    // Without any maps the search over all of them still reaches the global map, container -1.
    Maps.Resize(0);
    EXPECT_EQ(Render(ResolveActorId(QStringLiteral("guard"), -1, true, false)), Expect(ObjectType::Actor, 0, -1));
}

TEST_F(SearchOrder, AMapQualifiedIdSearchesOnlyThatMap) {
    EXPECT_EQ(Render(ResolveActorId(QStringLiteral(" |FIELD:Guard "), -1, true, false)),
              Expect(ObjectType::Actor, 0, 1));
    // The map is prepared by the map lookup and again as the container.
    EXPECT_EQ(PreparedMaps(), (std::vector<int32_t>{1, 1}));
    // Cave exists but is empty, and the guards on other maps are not taken in its place.
    EXPECT_EQ(Render(ResolveActorId(QStringLiteral("|cave:guard"), -1, false, false)), None(ObjectType::Actor));
    // No map part: the global map only.
    EXPECT_EQ(Render(ResolveActorId(QStringLiteral("|:guard"), -1, true, false)), Expect(ObjectType::Actor, 0, -1));
    EXPECT_EQ(ErrorOf([] { ResolveActorId(QStringLiteral("|Cave:Guard"), -1, true, false); }),
              QStringLiteral("Actor \"|Cave:Guard\" is not valid."));
}

TEST_F(SearchOrder, AMapPartWithoutAnObjectPartAlwaysRaises) {
    const QString message =
        QStringLiteral("Scripting ID \"|Town\" names a map but no object; write it as |map:object.");
    // The raise flag is false in all three calls and the error still comes, since the ID itself is
    // malformed and not just unknown.
    EXPECT_EQ(ErrorOf([] { ResolveActorId(QStringLiteral("|Town"), -1, false, false); }), message);
    EXPECT_EQ(ErrorOf([] { ResolveCharacterId(QStringLiteral("|Town"), 0, false, false); }), message);
    EXPECT_EQ(ErrorOf([] { ResolveDynamicObjectId(QStringLiteral("|Town"), false); }), message);
    // The ":" must come after the first character.
    EXPECT_EQ(Render(ResolveActorId(QStringLiteral("|:guard"), -1, true, false)), Expect(ObjectType::Actor, 0, -1));
}

TEST_F(SearchOrder, AMapNamedBeforeItIsReadIsReadPreparedAndSearchedAlone) {
    GameMap town;
    town.Name = QStringLiteral("Town");
    // Needs the namespace, because the helper function Actor above hides the type of that name
    // here.
    tk::Actor guard;
    guard.Name = QStringLiteral("Guard");
    // Two actors with the same name, so that the expected index 1 also shows the highest one
    // winning in a map that has just been read.
    town.Actors = {guard, guard};
    PlayingFlag = false;  // the editor writes map files
    PackageEntries = {{QStringLiteral("Marsh.qmp"), BuildMapFile(town)}};
    PlayingFlag = true;
    // Called after each change of PackageEntries, so that nothing remembered about the former
    // entries answers for the new ones.
    ForgetMapHeads();
    const int32_t marsh = AddMap(QStringLiteral("Marsh"));
    // Marks the entry as listed but not read; the lookup below has to read it before it can find
    // any actor.
    Maps[marsh].NotLoaded = true;

    const ScriptValue found = ResolveActorId(QStringLiteral("|Marsh:Guard"), -1, true, false);
    // The entries are taken out before the checks, as the ASSERT below may leave the test early
    // and PackageEntries is global.
    PackageEntries.clear();
    ForgetMapHeads();
    EXPECT_EQ(Render(found), Expect(ObjectType::Actor, 1, marsh));
    EXPECT_FALSE(Maps[marsh].NotLoaded);
    // Reading filled the entry that was already there and appended no other map.
    EXPECT_EQ(Maps.UpperBound(), marsh);
    const std::vector<int32_t> preparedMaps = PreparedMaps();
    ASSERT_FALSE(preparedMaps.empty());
    EXPECT_EQ(preparedMaps.back(), marsh);
}

TEST_F(SearchOrder, TheEmptyTextIsANameUnlessAllowedEmpty) {
    AddActor(2, QString());
    // With empty allowed, blank text gives a none value at once and prepares nothing. Without it,
    // the blank text is trimmed and matches the nameless actor on map 2, so one preparation is
    // recorded for the two calls.
    EXPECT_EQ(Render(ResolveActorId(QStringLiteral("  "), -1, true, true)), None(ObjectType::Actor));
    EXPECT_EQ(Render(ResolveActorId(QStringLiteral("  "), -1, true, false)), Expect(ObjectType::Actor, 0, 2));
    EXPECT_TRUE(prepared.calls.size() == 1);
}

// Dynamic objects: actors in maps, fields (by lookup name) in interfaces.
class DynamicObjects : public ResolverWorld {
protected:
    void SetUp() override {
        ResolverWorld::SetUp();
        AddMap(QStringLiteral("Town"));
        AddMap(QStringLiteral("Field"));
        AddMap(QStringLiteral("Menu"), true);
        AddActor(0, QStringLiteral("Dynamic Object Lamp"));
        AddActor(0, QStringLiteral("Other"));
        AddActor(1, QStringLiteral("Dynamic Object Lamp"));
        // Takes field index 0, so that the lamp field gets index 1 and differs from the lamp
        // actors, which all have index 0 in their maps.
        AddField(2, QStringLiteral("Other"));
        AddField(2, QStringLiteral("Dynamic Object Lamp"));
        AddActor(2, QStringLiteral("Dynamic Object Lamp"));  // an interface's actors are not searched
        AddActor(-1, QStringLiteral("Dynamic Object Post"));
    }
};

// The text is the name without its "Dynamic Object " prefix. The map of the running script comes
// first and the others follow from the highest index down, so the lamp of map 2 wins whenever the
// script's own map has none.
TEST_F(DynamicObjects, TheScriptsMapIsSearchedFirst) {
    const ObjectType D = ObjectType::DynamicObject;
    // No script runs: as a script of the global map, then from the highest entry.
    EXPECT_EQ(Render(ResolveDynamicObjectId(QStringLiteral("lamp"), true)), Expect(D, 1, 2));
    EXPECT_EQ(Render(ResolveDynamicObjectId(QStringLiteral("post"), true)), Expect(D, 0, -1));
    PushFrame(0);
    // Without the script on map 0 the answer would be the field of map 2, as in the first check.
    EXPECT_EQ(Render(ResolveDynamicObjectId(QStringLiteral(" LAMP "), true)), Expect(D, 0, 0));
    TopFrame().MapIndex = 2;
    EXPECT_EQ(Render(ResolveDynamicObjectId(QStringLiteral("lamp"), true)), Expect(D, 1, 2));
    TopFrame().MapIndex = 1;
    EXPECT_EQ(Render(ResolveDynamicObjectId(QStringLiteral("lamp"), true)), Expect(D, 0, 1));
    TopFrame().MapIndex = 7;  // a map that is not there is skipped
    EXPECT_EQ(Render(ResolveDynamicObjectId(QStringLiteral("lamp"), true)), Expect(D, 1, 2));
}

TEST_F(DynamicObjects, MapQualifiedIdsAndMessages) {
    const ObjectType D = ObjectType::DynamicObject;
    PushFrame(0);
    EXPECT_EQ(Render(ResolveDynamicObjectId(QStringLiteral("|field:lamp"), true)), Expect(D, 0, 1));
    EXPECT_EQ(Render(ResolveDynamicObjectId(QStringLiteral("|menu:lamp"), true)), Expect(D, 1, 2));
    // "this" as the map part means the map of the running script, which is 0 here.
    EXPECT_EQ(Render(ResolveDynamicObjectId(QStringLiteral("|this:lamp"), true)), Expect(D, 0, 0));
    // The post stands on the global map, and a search that names Field does not go on to it.
    EXPECT_EQ(Render(ResolveDynamicObjectId(QStringLiteral("|field:post"), false)), None(D));
    // The prefix must not be written by the script, so the full stored name is not found. The
    // message quotes the text as given, with its leading space.
    EXPECT_EQ(ErrorOf([] { ResolveDynamicObjectId(QStringLiteral(" Dynamic Object Lamp"), true); }),
              QStringLiteral("Object \" Dynamic Object Lamp\" is not loaded."));
    EXPECT_EQ(ErrorOf([] { ResolveDynamicObjectId(QStringLiteral("Other"), true); }),
              QStringLiteral("Object \"Other\" is not loaded."));
}

// Party members: player 0 on map 0 with three members.
class PartyMembers : public ResolverWorld {
protected:
    void SetUp() override {
        ResolverWorld::SetUp();
        AddMap(QStringLiteral("Town"));
        AddActor(0, QStringLiteral("Character Bob"));
        AddActor(0, QStringLiteral("Character Ann"));
        AddActor(0, QStringLiteral("Character Cy"));
        // An actor whose name is a number but who is in no party. It makes sure that "2" is
        // answered by a party position and not by a name.
        AddActor(0, QStringLiteral("2"));
        // The order 2, 0, 1 sets position and actor index apart for each member: Bob is actor 0
        // but member 1. The results are positions, with the player as container.
        SetParty(0, 0, {2, 0, 1}, 0);
        SetParty(1, 0, {0}, 0);
    }
    // Resolves without raising, so a text that names no member comes back as a none value that can
    // be compared.
    static std::string Member(const char* text, int32_t player = 0) {
        return Render(ResolvePartyMemberId(QString::fromLatin1(text), player, false));
    }
};

TEST_F(PartyMembers, ByScriptingIdOrLegacyNumber) {
    const ObjectType P = ObjectType::PartyMember;
    const std::string none = Render({P, Variant(), 0});
    EXPECT_EQ(Member(" character BOB "), Expect(P, 1, 0));
    // Bob is in both parties, at position 1 for player 0 and at position 0 for player 1.
    EXPECT_EQ(Member("character bob", 1), Expect(P, 0, 1));
    EXPECT_EQ(Member("bob"), none);
    EXPECT_EQ(Member("p1"), none);
    EXPECT_EQ(Member("1"), none);
    EXPECT_EQ(Member("character bob", 3), none);  // no such player
    // From here on, numbers with or without the "p" are read as positions; the same texts gave
    // nothing above. They must be below the party size of three and written without a leading
    // zero.
    GameSettings.LegacyActorPWildcard = -1;
    EXPECT_EQ(Member("P1"), Expect(P, 1, 0));
    EXPECT_EQ(Member("2"), Expect(P, 2, 0));
    EXPECT_EQ(Member("p3"), none);
    EXPECT_EQ(Member("p01"), none);
    EXPECT_EQ(ErrorOf([] { ResolvePartyMemberId(QStringLiteral("Zed "), 0, true); }),
              QStringLiteral("Party member \"Zed \" is not loaded."));
}

TEST_F(PartyMembers, AMemberActorOutsideTheMapIsNoMatch) {
    // Cy is member 0, and now neither the actor index nor the player's map exists. The lookup has
    // to pass over such a member instead of reading outside the lists.
    Players[0].Party[0].ActorIndex = 50;
    Players[0].MapIndex = 9;
    EXPECT_EQ(Member("character cy"), Render({ObjectType::PartyMember, Variant(), 0}));
}

// Teams: Red 0, Blue 1, and a second "blue" 2.
class TeamIds : public ResolverWorld {
protected:
    void SetUp() override {
        ResolverWorld::SetUp();
        // "Blue" and "blue" are equal once lowered, so a lookup by name has to settle on one of
        // them.
        for (const char* name : {"Red", "Blue", "blue", "Green"}) {
            Team team;
            team.Name = QString::fromLatin1(name);
            Teams.push_back(team);
        }
        for (int i = 0; i < 3; ++i) AddMap(QStringLiteral("M") + QString::number(i));
        AddActor(0, QStringLiteral("a"), 1);
        AddActor(0, QStringLiteral("b"), 0);
        AddActor(2, QStringLiteral("c"), 1);
        AddActor(2, QStringLiteral("d"), 2);
        AddActor(2, QStringLiteral("e"), 1);
        AddActor(-1, QStringLiteral("f"), 0);
    }
};

TEST_F(TeamIds, TheMembersOnTheHighestMapThatHasAny) {
    // The first team of that name, index 1, is taken. Map 2 is the highest map with members, and
    // they are listed from the highest actor down: e (2), then c (0). Actor d belongs to the
    // second "blue", and actor a on map 0 is left out because only one map is used.
    EXPECT_EQ(Render(ResolveTeamId(QStringLiteral(" BLUE "), true)), ExpectTeam({2, 0}, 2));
    EXPECT_EQ(prepared.calls.size(), 1u);
    EXPECT_EQ(Render(ResolveTeamId(QStringLiteral("red"), true)), ExpectTeam({1}, 0));
    // Moves the only Red actor on the listed maps to another team, so the search goes on to the
    // global map and finds f.
    Maps[0].Actors[1].TeamIndex = 3;
    EXPECT_EQ(Render(ResolveTeamId(QStringLiteral("red"), true)), ExpectTeam({0}, -1));
}

TEST_F(TeamIds, MissingTeamsAndEmptyTeams) {
    const std::string none = Render({ObjectType::Team, Variant(), 0});
    EXPECT_EQ(ErrorOf([] { ResolveTeamId(QStringLiteral("Purple"), true); }),
              QStringLiteral("Team \"Purple\" does not exist."));
    EXPECT_EQ(Render(ResolveTeamId(QStringLiteral("Purple"), false)), none);
    // A team that exists but has no members anywhere has an error of its own; silently it gives
    // the same none value as an unknown team.
    EXPECT_EQ(ErrorOf([] { ResolveTeamId(QStringLiteral("Green"), true); }),
              QStringLiteral("There are no characters in the \"Green\" team."));
    EXPECT_EQ(Render(ResolveTeamId(QStringLiteral("Green"), false)), none);
    // A missing team goes on with the index past the last: an actor holding
    // that index (which no game gives one) is its member.
    AddActor(1, QStringLiteral("stray"), 4);
    EXPECT_EQ(Render(ResolveTeamId(QStringLiteral("Purple"), false)), ExpectTeam({0}, 1));
}

// The text is trimmed, then one prefix with a single space is removed, in any case. " Character
// Bob " therefore keeps the second space and gives " Bob", while "Character" alone lacks the space
// and raises. Empty text is returned as it is for every kind in the table, even for Door, which
// raises for other text.
TEST(StripActorIdPrefix, EachKindsPrefix) {
    struct Row {
        const char* text;
        ObjectType type;
        const char* result;  // nullptr: raises the error
        const char* error;
    };
    const Row rows[] = {
        {"", ObjectType::Character, "", nullptr},
        {"", ObjectType::Door, "", nullptr},
        {" Character  Bob ", ObjectType::Character, " Bob", nullptr},
        {"CHARACTER Bob", ObjectType::Character, "Bob", nullptr},
        {"Vehicle Car", ObjectType::Character, nullptr,
         "Cannot identify \"Vehicle Car\" as a character, since the scripting ID does not begin with 'Character '."},
        {"Character", ObjectType::Character, nullptr,
         "Cannot identify \"Character\" as a character, since the scripting ID does not begin with 'Character '."},
        {" vehicle Car ", ObjectType::Vehicle, "Car", nullptr},
        {"Car", ObjectType::Vehicle, nullptr,
         "Cannot identify \"Car\" as a vehicle, since the scripting ID does not begin with 'Vehicle '."},
        {"Turret Gun", ObjectType::Turret, "Gun", nullptr},
        {"Gun", ObjectType::Turret, nullptr,
         "Cannot identify \"Gun\" as a turret, since the scripting ID does not begin with 'Turret '."},
        {"  Anything Else ", ObjectType::Actor, "Anything Else", nullptr},
        {"Door", ObjectType::Door, nullptr, "Cannot identify \"Door\"."},
    };
    // The owner of the top frame can change which prefixes are accepted, so a frame left in the
    // global stack could alter the rows.
    CallStack.clear();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        const QString text = QString::fromLatin1(row.text);
        // Tests the pointer, not the text: a row with "" expects an empty result, and only a null
        // pointer expects an error.
        if (row.result) {
            EXPECT_EQ(StripActorIdPrefix(text, row.type), QString::fromLatin1(row.result));
        } else {
            EXPECT_EQ(ErrorOf([&] { StripActorIdPrefix(text, row.type); }), QString::fromLatin1(row.error));
        }
    }
}

TEST(StripActorIdPrefix, TheWeaponDamageScriptTakesVehiclesAsCharacters) {
    // One blank frame, whose owner is then changed step by step. Vehicles pass as characters only
    // when the owner is of kind System and has index 2; the two changes further down each break
    // one of these conditions.
    CallStack.assign(1, CallFrame{});
    TopFrame().OwnerKind = static_cast<int32_t>(ScriptOwnerKind::System);
    TopFrame().OwnerIndex = 2;
    EXPECT_EQ(StripActorIdPrefix(QStringLiteral(" Vehicle Car"), ObjectType::Character), QStringLiteral("Car"));
    EXPECT_EQ(StripActorIdPrefix(QStringLiteral("Character Bob"), ObjectType::Character), QStringLiteral("Bob"));
    TopFrame().OwnerIndex = 1;
    // Any error will do here, as its text is not compared.
    EXPECT_NE(ErrorOf([] { StripActorIdPrefix(QStringLiteral("Vehicle Car"), ObjectType::Character); }), QString());
    TopFrame().OwnerKind = static_cast<int32_t>(ScriptOwnerKind::Map);
    TopFrame().OwnerIndex = 2;
    EXPECT_NE(ErrorOf([] { StripActorIdPrefix(QStringLiteral("Vehicle Car"), ObjectType::Character); }), QString());
    // No fixture cleans up after a plain TEST, so the global stack is emptied by hand for the
    // tests that follow.
    CallStack.clear();
}

}  // namespace
}  // namespace tk::testing
