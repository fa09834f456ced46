// Random scripts of the statements the executor's short ways cover (whole
// number SETs and conditions, GOTO loops, SET o.P = o.P + n on a kept actor
// reference, other statements naming actors by constant IDs, renames that
// change the lists) over a random world, run with the short ways on and off:
// the same answers, the same script log and the same world.

#include "objects/object_world.h"

#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/script_state.h"
#include "engine/language/symbol_table.h"
#include "engine/script/object_shortcuts.h"
#include "engine/script/trigger_runner.h"
#include "engine/script/value_ops.h"
#include "engine/world/collision_grid.h"
#include "engine/world/placement.h"

#include <QStringList>

#include <random>
#include <string>
#include <vector>

namespace tk::testing {
namespace {

constexpr int32_t Slot = 7;
constexpr int32_t ScriptCount = 10000;

const char* const Names[] = {"Guard", "Scout", "guard ", "GUARD", "Hen", "Cart", "Nobody", "Ox"};
const char* const Properties[] = {"X", "Y", "Z", "MovementX", "Speed", "Turning"};
const char* const Variables[] = {"i", "j", "k"};
const char* const Comparisons[] = {"<", ">", "=", "<=", ">=", "<>"};

class ScriptMaker {
public:
    explicit ScriptMaker(uint32_t seed) : random_(seed) {}

    std::string Make() {
        std::string text = "LOCAL i|LOCAL j|LOCAL k|SET i = " + Number() + "|SET j = " + Number() + "|SET k = 0|";
        const int count = Pick(2, 7);
        for (int n = 0; n < count; ++n) text += Statement(1);
        if (Pick(0, 3) == 0) text += Loop();
        text += "RETURN i & \",\" & j & \",\" & k";
        return text;
    }

private:
    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    template <typename T, size_t N>
    const char* From(const T (&list)[N]) {
        return list[size_t(Pick(0, int(N) - 1))];
    }
    std::string Number() {
        switch (Pick(0, 5)) {
            case 0: return std::to_string(Pick(-3, 3));
            case 1: return std::to_string(2147483647 - Pick(0, 2));  // overflows into the general way
            default: return std::to_string(Pick(-100, 100));
        }
    }
    std::string Operand() { return Pick(0, 2) == 0 ? std::string(From(Variables)) : Number(); }
    std::string Reference() {
        const std::string name = From(Names);
        switch (Pick(0, 5)) {
            case 0: return "Actor(\"Character " + name + "\")";
            case 1: return "Vehicle(\"" + name + "\")";
            default: return "Char(\"" + name + "\")";
        }
    }

    // A loop's body (inLoop) leaves its counter k alone, so that it ends.
    std::string Variable(bool inLoop) { return inLoop ? (Pick(0, 1) ? "i" : "j") : From(Variables); }

    std::string Statement(int depth, bool inLoop = false) {
        const std::string v = Variable(inLoop);
        switch (Pick(0, 11)) {
            case 0: return "SET " + v + " = " + v + " + " + Number() + "|";
            case 1: return "SET " + v + " = " + v + " - " + Number() + "|";
            case 2: return "SET " + v + " = " + From(Variables) + " * " + Operand() + "|";
            case 3:
            case 4: {
                const std::string o = Reference();
                const std::string p = From(Properties);
                return "SET " + o + "." + p + " = " + o + "." + p + (Pick(0, 1) ? " + " : " - ") + Number() + "|";
            }
            case 5: {
                const std::string o = Reference();
                const std::string p = From(Properties);
                return "SET " + o + "." + p + " = " + o + "." + p + " * 2 + " + v + "|";
            }
            case 6: return "SET " + v + " = " + Reference() + "." + From(Properties) + "|";
            case 7:
                if (Pick(0, 3) != 0) return "SET " + v + " = " + v + " + 1|";
                return "SET " + Reference() + ".Name = \"" + From(Names) + "\"|";
            default: {
                if (depth > 2) return "SET " + v + " = " + v + " - 1|";
                std::string text =
                    "IF " + v + " " + From(Comparisons) + " " + Operand() + "|" + Statement(depth + 1, inLoop);
                if (Pick(0, 1))
                    text += "ELSEIF " + std::string(From(Variables)) + " < " + Operand() + "|" +
                            Statement(depth + 1, inLoop);
                if (Pick(0, 1)) text += "ELSE|" + Statement(depth + 1, inLoop);
                return text + "ENDIF|";
            }
        }
    }

    std::string Loop() {
        const std::string label = "again" + std::to_string(labels_++);
        std::string text = "SET k = 0|:" + label + "|SET k = k + 1|";
        const int count = Pick(1, 3);
        for (int n = 0; n < count; ++n) text += Statement(2, true);
        return text + "IF k < " + std::to_string(Pick(1, 6)) + "|GOTO " + label + "|ENDIF|";
    }

    std::mt19937 random_;
    int labels_ = 0;
};

// What a pass over the scripts leaves: each run's answer, the script log
// and the actors of every map.
struct Outcome {
    QStringList answers;
    QStringList log;
    QStringList world;
};

class ShortWaysFuzzTest : public ObjectWorldTest {
protected:
    void TearDown() override {
        SetShortWays(true);
        ObjectWorldTest::TearDown();
    }

    // The Keep given more actors of the names the scripts use, and a second
    // map, every number drawn from the seed.
    static void MakeWorld(uint32_t seed) {
        std::mt19937 random(seed);
        auto draw = [&](int low, int high) { return float(std::uniform_int_distribution<int>(low, high)(random)); };
        const char* const stored[] = {"Character Guard", "Character Hen", "Vehicle Ox", "Character Scout",
                                      " character guard"};
        for (int n = 0; n < 4; ++n) {
            Actor actor = Maps[KeepMap].Actors[ScoutActor];
            actor.Name = QString::fromUtf8(stored[size_t(draw(0, 4))]);
            Maps[KeepMap].Actors.push_back(actor);
        }
        AddYardWith(stored[size_t(draw(0, 4))]);
        Maps[1].Actors.push_back(Maps[KeepMap].Actors[GuardActor]);
        Maps[1].Actors.back().Name = QString::fromUtf8(stored[size_t(draw(0, 4))]);
        for (int32_t map = -1; map <= Maps.UpperBound(); ++map) {
            for (Actor& actor : Maps[map].Actors) {
                actor.X = draw(0, 200), actor.Y = draw(0, 200), actor.Z = draw(0, 40);
                actor.MovementX = draw(-5, 5);
                actor.Speed = draw(1, 9);
                actor.Turning = int32_t(draw(-2, 2));
            }
        }
        // The Keep's actors in its buckets, so that a moved box shows there.
        RefreshTileCollision(Maps[KeepMap], -1, -1, -1, -1);
        for (size_t i = 0; i < Maps[KeepMap].Actors.size(); ++i) RegisterActorCollision(KeepMap, int32_t(i));
    }

    static QString Buckets(const GameMap& map) {
        QStringList buckets;
        for (const MapBucket& bucket : map.BucketGrid.Buckets) {
            QStringList actors;
            for (int32_t k = 0; k <= bucket.Actors.Count; ++k) actors << QString::number(bucket.Actors.Entries[size_t(k)]);
            buckets << actors.join(u',');
        }
        return buckets.join(u'|');
    }

    static QStringList World() {
        QStringList world;
        for (int32_t map = -1; map <= Maps.UpperBound(); ++map) {
            for (const Actor& actor : Maps[map].Actors) {
                const CollisionBox& box = actor.BodyBox;
                world << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9")
                             .arg(map)
                             .arg(actor.Name)
                             .arg(double(actor.X))
                             .arg(double(actor.Y))
                             .arg(double(actor.Z))
                             .arg(double(actor.MovementX))
                             .arg(double(actor.Speed))
                             .arg(actor.Turning)
                             .arg(double(actor.Floor))
                      << QStringLiteral("box %1 %2 %3 %4 %5 %6 flags %7")
                             .arg(box.x1)
                             .arg(box.y1)
                             .arg(box.x2)
                             .arg(box.y2)
                             .arg(box.z1)
                             .arg(box.z2)
                             .arg(actor.RunFlags);
            }
            if (map >= 0) world << Buckets(Maps[map]);
        }
        return world;
    }

    Outcome Pass(const std::vector<std::string>& scripts, bool shortWays, uint32_t seed) {
        TearDown();
        SetUp();
        SetShortWays(shortWays);
        MakeWorld(seed);
        Outcome outcome;
        for (const std::string& text : scripts) {
            GlobalScripts[Slot] = CompiledScript(text.c_str());
            // Twice: the second run finds its references kept.
            for (int run = 0; run < 2; ++run) {
                const Variant answer = RunEventScript(ScriptOwnerKind::System, Slot, 0, -1, -1, NoRelated, true, false);
                outcome.answers << (answer.type() == Variant::ErrorCode ? QStringLiteral("error") : ValueText(answer));
            }
        }
        for (const QString& error : reports.errors) outcome.log << error;
        outcome.world = World();
        return outcome;
    }
};

TEST_F(ShortWaysFuzzTest, RandomScriptsLeaveTheSameWorldWithTheShortWaysOnAndOff) {
    constexpr uint32_t seed = 58;
    ScriptMaker maker(seed);
    std::vector<std::string> scripts;
    for (int n = 0; n < ScriptCount; ++n) scripts.push_back(maker.Make());

    const Outcome on = Pass(scripts, true, seed);
    const Outcome off = Pass(scripts, false, seed);
    ASSERT_EQ(on.answers.size(), off.answers.size());
    for (qsizetype n = 0; n < on.answers.size(); ++n)
        ASSERT_EQ(on.answers[n], off.answers[n]) << "script " << n / 2 << ": " << scripts[size_t(n / 2)];
    ASSERT_EQ(on.log.size(), off.log.size());
    for (qsizetype n = 0; n < on.log.size(); ++n) ASSERT_EQ(on.log[n], off.log[n]);
    EXPECT_EQ(on.world, off.world);
    // The scripts reach the world and fail now and then, so that both show.
    EXPECT_FALSE(on.log.isEmpty());
    EXPECT_NE(on.world, Pass({}, true, seed).world);
}

// A property step taken again and again in a loop has the general way's
// effects for each kind of field: a text, a float, a short that overflows
// on the third round, and a reference that a rename in the loop sends
// looking again.
TEST_F(ShortWaysFuzzTest, ALoopedPropertyStepHasTheGeneralWaysEffectsForEachKind) {
    const std::string loop = "LOCAL k|SET k = 0|:again|SET k = k + 1|";
    const std::string end = "IF k < 3|GOTO again|ENDIF|";
    const std::vector<std::string> scripts = {
        "SET Char(\"Guard\").Title = \"5\"|" + loop + "SET Char(\"Guard\").Title = Char(\"Guard\").Title + 7|" +
            end,
        loop + "SET Char(\"Guard\").X = Char(\"Guard\").X - 3|" + end,
        "SET Char(\"Guard\").Turning = 32760|" + loop + "SET Char(\"Guard\").Turning = Char(\"Guard\").Turning + 3|" +
            end,
        loop + "SET Char(\"Guard\").Y = Char(\"Guard\").Y + 4|SET Char(\"Guard\").Name = \"Hen\"|" + end,
    };
    auto titles = [] {
        QStringList titles;
        for (int32_t map = -1; map <= Maps.UpperBound(); ++map)
            for (const Actor& actor : Maps[map].Actors) titles << actor.Name + u'=' + actor.Title;
        return titles;
    };
    const Outcome on = Pass(scripts, true, 9);
    const QStringList onTitles = titles();
    const Outcome off = Pass(scripts, false, 9);
    EXPECT_EQ(on.log, off.log);
    EXPECT_EQ(on.world, off.world);
    EXPECT_EQ(onTitles, titles());
    EXPECT_NE(on.world, Pass({}, true, 9).world);
    // "5" and three times 7, in each of the two runs; the short overflows
    // on each run's third round; the renamed guard is not found again.
    EXPECT_TRUE(onTitles.contains(QStringLiteral("Character Hen=26"))) << onTitles.join(u',').toStdString();
    ASSERT_EQ(on.log.size(), 3);
    EXPECT_TRUE(on.log[0].contains(QStringLiteral("Overflow")));
    EXPECT_TRUE(on.log[1].contains(QStringLiteral("Overflow")));
    EXPECT_TRUE(on.log[2].contains(QStringLiteral("is not valid")));
}

// An assignment through the short ways' property step has the general way's
// effects and errors: a coordinate moves the actor's box, floor and buckets
// (across a bucket's edge, and within one), an actor that is not there
// raises the subscript error, a team, a property without a setter and a
// target named by text take the general way.
TEST_F(ShortWaysFuzzTest, AnAssignmentHasTheGeneralWaysEffects) {
    struct Case {
        ScriptValue target;
        const char* property;
        Variant value;
        bool changes;  // the world
    };
    ScriptValue byText = CharacterOf(ScoutActor);
    byText.Value = Variant(QStringLiteral("1"));
    const std::vector<Case> cases = {
        {CharacterOf(GuardActor), "X", Variant(300.5), true},
        {CharacterOf(ScoutActor), "Y", Variant(int32_t(127)), true},
        {VehicleOf(CartActor), "Z", Variant(QStringLiteral("41")), true},
        {ActorOf(ScoutActor), "X", Variant(-20.25), true},
        {CharacterOf(99), "X", Variant(5.0), false},
        {CharacterOf(ScoutActor, 7), "Y", Variant(5.0), false},
        {TeamOf(), "X", Variant(77.0), true},
        {CharacterOf(GuardActor), "Speed", Variant(11.0), true},
        {byText, "X", Variant(150.0), true},
        {CharacterOf(GuardActor), "X", Variant(QStringLiteral("far")), false},
    };
    for (const Case& c : cases) {
        const int32_t symbol = InternSymbol(QString::fromUtf8(c.property));
        TearDown();
        SetUp();
        MakeWorld(5);
        const QStringList fresh = World();
        ScriptValue object = c.target;
        const QString shortError = ErrorOf([&] { Shortcuts()->Assign(symbol, object, c.value); });
        const QStringList shortWorld = World();
        TearDown();
        SetUp();
        MakeWorld(5);
        const QString generalError = SetError(c.target, c.property, c.value);
        EXPECT_EQ(shortError, generalError) << c.property << " " << ValueText(c.value).toStdString();
        EXPECT_EQ(shortWorld, World()) << c.property << " " << ValueText(c.value).toStdString();
        EXPECT_EQ(shortWorld != fresh, c.changes) << c.property << " " << ValueText(c.value).toStdString();
        EXPECT_EQ(generalError.isEmpty(), c.changes) << c.property;
    }
}

}  // namespace
}  // namespace tk::testing
