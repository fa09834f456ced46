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

QString ErrorOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const Error& error) {
        EXPECT_EQ(error.number, -1);
        return error.text;
    }
    return QString();
}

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

std::string Expect(ObjectType type, int32_t index, int32_t container) {
    return Render({type, Variant(index), container});
}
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
        ActorOf(0, 2).Child = 1;
        ActorOf(0, 1).InVehicle = 2;
        SetParty(0, 0, {0, 1}, 0);
        PushFrame(0);
    }
};

// One case: a change to the world, the call (with its raise flag), and the
// result expected; with an error text, the raising call gives that error
// and the silent one the result.
struct Case {
    const char* label;
    std::function<void()> setup;
    std::function<ScriptValue(bool raise)> call;
    std::string result;
    QString error;
};

void RunCases(const std::vector<Case>& cases, const std::function<void()>& reset) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        reset();
        if (c.setup) c.setup();
        if (c.error.isEmpty()) {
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

auto Actor(const char* text, int32_t map = -1, bool allowEmpty = false) {
    return [=](bool raise) { return ResolveActorId(QString::fromUtf8(text), map, raise, allowEmpty); };
}
auto Character(const char* text, int32_t map = -1, bool allowEmpty = false) {
    return [=](bool raise) { return ResolveCharacterId(QString::fromUtf8(text), map, raise, allowEmpty); };
}
auto Vehicle(const char* text, int32_t map = -1) {
    return [=](bool raise) { return ResolveVehicleId(QString::fromUtf8(text), map, raise); };
}
auto Turret(const char* text, int32_t map = -1) {
    return [=](bool raise) { return ResolveTurretId(QString::fromUtf8(text), map, raise); };
}

// Frame fields a case sets.
auto Related(int32_t actor) {
    return [=] { TopFrame().Related[RelatedActor] = actor; };
}
auto ThisActor(int32_t actor) {
    return [=] { TopFrame().ThisActor = actor; };
}
auto Controlled(int32_t member) {
    return [=] { Players[0].ControlledMember = member; };
}
void Attached() {
    AttachedInterfaceActorMap = 1;
    AttachedInterfaceActor = 1;
}

class ActorCases : public ActorResolvers {
protected:
    void Run(const std::vector<Case>& cases) {
        RunCases(cases, [this] {
            ClearWorld();
            prepared.calls.clear();
            BuildWorld();
        });
    }
};

TEST_F(ActorCases, ActorSpecialIds) {
    const ObjectType A = ObjectType::Actor;
    const QString noMain = QStringLiteral("Actor \"main\" cannot be used as there is no controlled party member.");
    const QString noRelate =
        QStringLiteral("Actor \"relate\" cannot be used as this script does not relate to an actor.");
    const QString noThis = QStringLiteral("Actor \"this\" cannot be used as this script does not belong to an actor.");
    const QString noParty = QStringLiteral("Actor \"party\" cannot be used as there is no existant party.");
    Run({
        {"main: the controlled member", nullptr, Actor(" MAIN "), Expect(A, 0, 0), {}},
        {"main: a related party member", Related(1), Actor("main"), Expect(A, 1, 0), {}},
        {"main: a related actor of no party", Related(3), Actor("main"), Expect(A, 0, 0), {}},
        {"main: the legacy first member",
         [] {
             Related(1)();
             GameSettings.LegacyMainIsFirstMember = -1;
         },
         Actor("main"), Expect(A, 0, 0), {}},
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
         Actor("party"), ExpectTeam({}, 0), {}},
        {"party: no controlled member", Controlled(-1), Actor("party"), None(A), noParty},
        {"party: no local player", [] { LocalPlayer = 3; }, Actor("party"), None(A), noParty},
        {"not playing: main", [] { PlayingFlag = false; }, Actor("main"), None(A), {}},
        {"not playing: relate",
         [] {
             PlayingFlag = false;
             Related(3)();
         },
         Actor("relate"), None(A), {}},
        {"not playing: this",
         [] {
             PlayingFlag = false;
             ThisActor(2)();
         },
         Actor("this"), None(A), {}},
        {"not playing: party", [] { PlayingFlag = false; }, Actor("party"), None(A), {}},
        {"no running script: this", [] { CallStack.clear(); }, Actor("this"), None(A), noThis},
    });
}

TEST_F(ActorCases, ActorNamesAndPartyNumbers) {
    const ObjectType A = ObjectType::Actor;
    auto wildcard = [] {
        GameSettings.LegacyActorPWildcard = -1;
        SetParty(0, 0, {0, 1, 3}, 0);
    };
    Run({
        {"the whole ID, any case and spaces", nullptr, Actor("  character ANN "), Expect(A, 1, 0), {}},
        {"the highest map first", nullptr, Actor("character bob"), Expect(A, 0, 1), {}},
        {"one map asked for", nullptr, Actor("character bob", 0), Expect(A, 0, 0), {}},
        {"the bare name is not the ID", nullptr, Actor("Ann"), None(A), QStringLiteral("Actor \"Ann\" is not valid.")},
        {"inner spaces count", nullptr, Actor("character  ann"), None(A),
         QStringLiteral("Actor \"character  ann\" is not valid.")},
        {"empty with allow-empty", [] { AddActor(0, QStringLiteral("  ")); }, Actor(" ", -1, true), None(A), {}},
        {"empty without it is a name", [] { AddActor(0, QStringLiteral("  ")); }, Actor(" "), Expect(A, 4, 0), {}},
        {"p2: the third member", wildcard, Actor("p2"), Expect(A, 3, 0), {}},
        {"p.5: halves round to even", wildcard, Actor("p.5"), Expect(A, 0, 0), {}},
        {"p3: past the party, a name",
         [&] {
             wildcard();
             AddActor(1, QStringLiteral("P3"));
         },
         Actor("p3"), Expect(A, 2, 1), {}},
        {"p3: past the party, not found", wildcard, Actor("p3"), None(A), QStringLiteral("Actor \"p3\" is not valid.")},
        {"p1.0: four characters, a name", wildcard, Actor("p1.0"), None(A),
         QStringLiteral("Actor \"p1.0\" is not valid.")},
        {"p10: three characters, past the party", wildcard, Actor("p10"), None(A),
         QStringLiteral("Actor \"p10\" is not valid.")},
        {"px: not a number", wildcard, Actor("px"), None(A), QStringLiteral("Actor \"px\" is not valid.")},
        {"p1 without the wildcard", nullptr, Actor("p1"), None(A), QStringLiteral("Actor \"p1\" is not valid.")},
        {"a member actor outside the map",
         [&] {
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
        ActorOf(0, 2).PlayerIndex = 0;
        Related(2)();
    };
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
             Related(2)();
             ActorOf(0, 2).Child = 30;
         },
         Character("relate"), Expect(C, 2, 0), {}},
        {"relate: -2 passes through", Related(-2), Character("relate"), Expect(C, -2, 0), {}},
        {"relate: another map", Related(0), Character("relate", 1), None(C),
         QStringLiteral("Character \"relate\" cannot be used as the related character is in a different map from "
                        "\"Field\".")},
        {"relate: an item",
         [] {
             Related(-3)();
             Frame().Related[RelatedItem] = 6;
         },
         Character("relate"), Expect(ObjectType::Item, 6, 0), {}},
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
    auto bobInCar = [] { ActorOf(0, 0).InVehicle = 2; };
    const QString noRelate =
        QStringLiteral("Vehicle \"relate\" cannot be used as this script does not relate to a vehicle.");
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
    auto bobAtGun = [] { ActorOf(0, 0).InTurret = 3; };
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
        {"relate: the related turret", [] { Frame().Related[RelatedTurret] = 3; }, Turret("relate"),
         Expect(T, 3, 0), {}},
        {"relate: the related actor is not a turret", Related(3), Turret("relate"), None(T),
         QStringLiteral("Turret/Camera \"relate\" cannot be used as this script does not relate to a turret/camera.")},
        {"this: the owner", ThisActor(3), Turret("this"), Expect(T, 3, 0), {}},
        {"this: no owner", nullptr, Turret("this"), None(T),
         QStringLiteral("Turret/Camera \"this\" cannot be used as this script does not belong to a turret/camera.")},
    });
}

TEST_F(ActorCases, MapQualifiedIdsAskedForOneMap) {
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
         Actor("|cave:x", 0), None(ObjectType::Actor), QStringLiteral("Expecting actor in map \"Town\" and not \"cave\".")},
    });
}

}  // namespace
}  // namespace tk::testing
