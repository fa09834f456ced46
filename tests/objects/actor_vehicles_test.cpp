// The actor names of vehicles and turrets, through the property layer on the
// shared test world, with a turret "Turret Gun" beside the cart.

#include "objects/object_world.h"

#include "engine/model/game_map.h"
#include "engine/model/resources.h"
#include "engine/model/script_state.h"
#include "engine/objects/object_properties.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace tk {
namespace {

using testing::ActorOf;
using testing::AddYardWith;
using testing::CartActor;
using testing::CharacterOf;
using testing::GuardActor;
using testing::KeepMap;
using testing::ScoutActor;
using testing::VehicleOf;

// This index is the place SetUp's push_back gives the gun in the Keep's actor list, so it holds
// only while the shared map has exactly three actors ahead of it. An actor added to that map
// shifts the gun and makes the turret rows look at the wrong actor.
constexpr int32_t GunActor = 3;

// Gives a string Variant even for "". The seat rows need that: Text("") is a text that empties a
// seat, while {} is a Variant with no value at all.
Variant Text(const char* text) { return Variant(QString::fromUtf8(text)); }

class ActorVehiclesTest : public testing::ObjectWorldTest {
protected:
    ActorVehiclesTest() : ObjectWorldTest(RegisterActorVehicleProperties) {}

    // The base SetUp has to come first, because the gun is appended to a map that must already be
    // there with its other actors.
    void SetUp() override {
        ObjectWorldTest::SetUp();
        Actor gun = ActorDefaults;
        gun.Name = QStringLiteral("Turret Gun");
        gun.X = 160;
        gun.Y = 160;
        Maps[KeepMap].Actors.push_back(gun);
    }

    // Google Test sets the world up once per TEST_F, but the tables run many rows inside one test.
    // Rebuilding here keeps one row's seats and fuel from leaking into the next; the framework's
    // own final TearDown then pairs with the last SetUp.
    void Fresh() {
        TearDown();
        SetUp();
    }

    static Actor& At(int32_t actor) { return ActorAt(actor); }

    // Guard sits in the cart.
    static void Board() {
        // A ride is stored at both ends: the rider holds the vehicle's index and the vehicle holds
        // the rider's. Both are written directly, so rows that start with a rider don't depend on
        // the setters under test.
        At(GuardActor).InVehicle = CartActor;
        At(CartActor).Child = GuardActor;
    }
};

TEST_F(ActorVehiclesTest, FuelIsClampedIntoItsBounds) {
    struct Row {
        const char* what;
        const char* name;
        Variant value;
        float gas, maxGas;
    };
    // The column a row does not set shows the cart's starting values, 50 of 100. Lowering MaxGas
    // to 0 is expected to leave Gas at 50, so the fuel is clamped when Gas itself is written and
    // not when the maximum changes.
    const std::vector<Row> rows = {
        {"above the maximum", "Gas", Variant(120), 100, 100},
        {"below 0", "Gas", Variant(-3), 0, 100},
        {"within", "Gas", Variant(42.5), 42.5f, 100},
        {"a negative maximum", "MaxGas", Variant(-1), 50, 0},
        {"a maximum has no upper bound", "MaxGas", Variant(1e30), 50, 1e30f},
    };
    for (const Row& row : rows) {
        Fresh();
        Set(VehicleOf(CartActor), row.name, row.value);
        EXPECT_EQ(At(CartActor).Gas, row.gas) << row.what;
        EXPECT_EQ(At(CartActor).MaxGas, row.maxGas) << row.what;
        // The first letter tells "Gas" from "MaxGas" and so picks the column the getter must
        // answer with.
        EXPECT_EQ(Get(VehicleOf(CartActor), row.name), Variant(row.name[0] == 'G' ? row.gas : row.maxGas)) << row.what;
    }
}

TEST_F(ActorVehiclesTest, SeatsAreTakenAndLeft) {
    // Both ends of each link are listed, so a setter that updates only the rider or only the
    // vehicle fails its row. A value of -1 means nobody is there.
    struct Seats {
        int32_t guardVehicle, scoutVehicle, cartChild, guardTurret, gunChild;
    };
    struct Row {
        const char* what;
        bool guardInCart;
        ScriptValue target;
        const char* name;
        // False reaches the property as a read or a call, which is how Exit is used; value is then
        // left empty.
        bool isSet;
        Variant value;
        std::vector<Variant> arguments;
        Seats after;
    };
    // The refusing rows expect the seats they started with. When the Scout tries the cart the
    // Guard drives, the result is still driving: the Guard keeps the cart and scoutVehicle stays
    // -1.
    const Seats empty{-1, -1, -1, -1, -1}, driving{CartActor, -1, GuardActor, -1, -1};
    const std::vector<Row> rows = {
        {"a character boards by the vehicle's ID", false, CharacterOf(GuardActor), "InVehicle", true, Text("Cart"), {},
         driving},
        {"an actor boards by the stored name", false, ActorOf(GuardActor), "InVehicle", true, Text("Vehicle Cart"), {},
         driving},
        {"the empty text gets out", true, CharacterOf(GuardActor), "InVehicle", true, Text(""), {}, empty},
        {"the empty text out of no vehicle", false, CharacterOf(GuardActor), "InVehicle", true, Text(""), {}, empty},
        {"a taken seat stays taken", true, CharacterOf(ScoutActor), "InVehicle", true, Text("Cart"), {}, driving},
        {"the vehicle takes an occupant", false, VehicleOf(CartActor), "Child", true, Text("Guard"), {}, driving},
        {"a taken driver's seat", true, VehicleOf(CartActor), "Child", true, Text("Scout"), {}, driving},
        {"the occupant is put out", true, VehicleOf(CartActor), "Child", true, Text(""), {}, empty},
        {"exit puts out whoever is inside", true, VehicleOf(CartActor), "Exit", false, {}, {}, empty},
        {"exit in place", true, VehicleOf(CartActor), "Exit", false, {}, {Text("yes")}, empty},
        {"exit of an empty vehicle", false, VehicleOf(CartActor), "Exit", false, {}, {}, empty},
        {"a character mans the turret", false, CharacterOf(GuardActor), "InTurret", true, Text("Gun"), {},
         {-1, -1, -1, GunActor, GuardActor}},
        {"one who rides mans nothing", true, CharacterOf(GuardActor), "InTurret", true, Text("Gun"), {}, driving},
    };
    for (const Row& row : rows) {
        Fresh();
        // Boarding has to follow Fresh, which would otherwise wipe the ride again.
        if (row.guardInCart) Board();
        // The cart's place is copied before the access, so the rider's exit spot is compared with
        // where the cart stood beforehand.
        const float cartX = At(CartActor).X, cartY = At(CartActor).Y;
        Access(row.target, row.name, row.isSet, row.value, row.arguments);
        EXPECT_EQ(At(GuardActor).InVehicle, row.after.guardVehicle) << row.what;
        EXPECT_EQ(At(ScoutActor).InVehicle, row.after.scoutVehicle) << row.what;
        EXPECT_EQ(At(CartActor).Child, row.after.cartChild) << row.what;
        EXPECT_EQ(At(GuardActor).InTurret, row.after.guardTurret) << row.what;
        EXPECT_EQ(At(GunActor).Child, row.after.gunChild) << row.what;
        // Only rows that began with a rider and end with an empty cart have an exit spot to check.
        // The row with the taken driver's seat is skipped, since its Child is still the Guard.
        if (row.guardInCart && row.after.cartChild < 0) {
            // Without a body to search around, the rider gets out on the
            // vehicle's own spot.
            EXPECT_EQ(At(GuardActor).X, cartX) << row.what;
            EXPECT_EQ(At(GuardActor).Y, cartY) << row.what;
        }
    }

    // The turret is left by its gunner, and by Exit on the turret.
    for (const char* name : {"InTurret", "Exit"}) {
        // The second pass needs an unmanned turret again, whatever the first one left behind.
        Fresh();
        // Board covers only the cart, so the gunner is seated through the property, which the
        // table above has already checked.
        Set(CharacterOf(GuardActor), "InTurret", Text("Gun"));
        // InTurret is written with the empty text on the character, while Exit is called on the
        // gun itself. Both ways must clear both ends of the link.
        if (name[0] == 'I')
            Set(CharacterOf(GuardActor), name, Text(""));
        else
            Get(ActorOf(GunActor), name);
        EXPECT_EQ(At(GuardActor).InTurret, -1) << name;
        EXPECT_EQ(At(GunActor).Child, -1) << name;
    }
}

TEST_F(ActorVehiclesTest, OccupantsAreNamedAsTheTargetKindNamesThem) {
    struct Row {
        const char* what;
        ScriptValue target;
        const char* name;
        QString expected;
    };
    // The same link reads differently by target: a Character or Vehicle target gives the bare ID
    // "Cart", an Actor target the map and the stored name, "|Keep:Vehicle Cart". An empty seat
    // reads as an empty text and not as an error.
    const std::vector<Row> rows = {
        {"a character's vehicle by its ID", CharacterOf(GuardActor), "InVehicle", QStringLiteral("Cart")},
        {"an actor's vehicle map-qualified", ActorOf(GuardActor), "InVehicle", QStringLiteral("|Keep:Vehicle Cart")},
        {"the vehicle's occupant by its ID", VehicleOf(CartActor), "Child", QStringLiteral("Guard")},
        {"the occupant map-qualified", ActorOf(CartActor), "Child", QStringLiteral("|Keep:Character Guard")},
        {"no vehicle", CharacterOf(ScoutActor), "InVehicle", QString()},
        {"no turret", CharacterOf(GuardActor), "InTurret", QString()},
    };
    // One boarding serves all rows because they only read.
    Board();
    for (const Row& row : rows) EXPECT_EQ(Get(row.target, row.name), Variant(row.expected)) << row.what;
}

TEST_F(ActorVehiclesTest, BadNamesAndIndicesRaiseAndChangeNothing) {
    struct Row {
        const char* what;
        std::function<void()> arrange;
        ScriptValue target;
        const char* name;
        bool isSet;
        Variant value;
        const char* error;
    };
    const auto board = [] { Board(); };
    // The Keep has four actors here, 0 to 3, so index 9 lies past the list. A foreign map is
    // quoted in lower case, "yard", although the row writes "Yard", so the expected messages must
    // keep that form.
    const std::vector<Row> rows = {
        {"a vehicle named without its kind", [] { Board(), At(CartActor).Name = QStringLiteral("Cart"); },
         CharacterOf(GuardActor), "InVehicle", false, {},
         "Cannot identify \"Cart\" as a vehicle, since the scripting ID does not begin with 'Vehicle '."},
        {"an unknown vehicle", [] {}, CharacterOf(GuardActor), "InVehicle", true, Text("Wagon"),
         "Vehicle \"Wagon\" is not loaded."},
        {"a vehicle of another map", [] {}, CharacterOf(GuardActor), "InVehicle", true, Text("|Yard:Wagon"),
         "Expecting vehicle in map \"Keep\" and not \"yard\"."},
        {"a vehicle index past the actors", [] { At(GuardActor).InVehicle = 9; }, CharacterOf(GuardActor), "InVehicle",
         false, {}, "The index given to InVehicle is out of range."},
        {"an occupant index past the actors", [] { At(CartActor).Child = 9; }, VehicleOf(CartActor), "Child", false, {},
         "The index given to Child is out of range."},
        // The script's own actor lives on the yard, not in the keep.
        {"this actor of another map", [] { CallStack.back().ThisActor = 0, CallStack.back().MapIndex = 1; },
         ActorOf(ScoutActor), "InVehicle", true, Text("this"), "The index given to InVehicle is out of range."},
        {"a turret of another map", board, CharacterOf(ScoutActor), "InTurret", true, Text("|Yard:Wagon"),
         "Expecting turret in map \"Keep\" and not \"yard\"."},
    };
    for (const Row& row : rows) {
        Fresh();
        AddYardWith("Vehicle Wagon");
        // The row about "this" writes to CallStack.back(), which needs a frame to exist before
        // arrange runs.
        CallStack.emplace_back();
        row.arrange();
        const QString error = row.isSet ? SetError(row.target, row.name, row.value) : GetError(row.target, row.name);
        EXPECT_EQ(error, QString::fromUtf8(row.error)) << row.what;
        // The Scout is the one who tries the foreign vehicle and turret, so these fields catch a
        // seat that was stored before the error was raised.
        EXPECT_EQ(At(ScoutActor).InVehicle, -1) << row.what;
        EXPECT_EQ(At(ScoutActor).InTurret, -1) << row.what;
        // The wagon is the yard's first actor; it must not have gained an occupant from a refused
        // boarding.
        EXPECT_EQ(Maps[1].Actors[0].Child, -1) << row.what;
    }
}

TEST_F(ActorVehiclesTest, ScriptsBoardAndFuelThroughTheCompilerAndExecutor) {
    EXPECT_EQ(RunScript("SET Char(\"Guard\").InVehicle = \"Cart\"|SET Vehicle(\"Cart\").Gas = "
                        "120|Return(Char(\"Guard\").InVehicle)"),
              Variant(QStringLiteral("Cart")));
    EXPECT_EQ(At(CartActor).Child, GuardActor);
    // The script asks for 120, and the clamp to 100 must hold on this path as well.
    EXPECT_EQ(At(CartActor).Gas, 100);
    EXPECT_TRUE(reports.errors.empty()) << FirstErrorLine().toStdString();
    // A call without SET or arguments, run as a second script so that the seats can be checked in
    // between.
    RunScript("Vehicle(\"Cart\").Exit");
    EXPECT_EQ(At(GuardActor).InVehicle, -1);
    EXPECT_TRUE(reports.errors.empty()) << FirstErrorLine().toStdString();
}

}  // namespace
}  // namespace tk
