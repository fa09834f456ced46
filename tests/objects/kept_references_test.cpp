// An actor a statement names by a constant scripting ID is kept between runs
// and looked up again once the lists it was found in changed: after each
// change the script reaches exactly the actor a fresh lookup finds.

#include "objects/object_world.h"

#include "engine/formats/map_file.h"
#include "engine/hooks/ports.h"
#include "engine/io/game_files.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/script_state.h"
#include "engine/script/actor_resolvers.h"
#include "engine/script/object_shortcuts.h"
#include "engine/script/trigger_runner.h"
#include "engine/world/actor_indices.h"
#include "engine/world/character_system.h"
#include "engine/world/map_moves.h"
#include "engine/world/map_reset.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <vector>

namespace tk::testing {
namespace {

constexpr int32_t Slot = 7;

// The first statement takes the property form's short step, the second the
// general way with both references kept.
constexpr const char* Script =
    "SET Char(\"Guard\").X = Char(\"Guard\").X + 1|SET Char(\"Guard\").Y = Char(\"Guard\").Y * 2 + 1";

struct Place {
    float x, y;
};

class KeptReferenceTest : public ObjectWorldTest {
public:
    using ObjectWorldTest::Access;
    using ObjectWorldTest::Set;

protected:
    void SetUp() override {
        ObjectWorldTest::SetUp();
        // Every actor at its own place, so that a swapped pair shows.
        float x = 3;
        for (Actor& actor : Maps[KeepMap].Actors) {
            actor.X = x, actor.Y = x + 100;
            x += 7;
        }
        GlobalScripts[Slot] = CompiledScript(Script);
    }
    void TearDown() override {
        SetShortWays(true);
        ObjectWorldTest::TearDown();
    }

    void Run() { RunEventScript(ScriptOwnerKind::System, Slot, 0, -1, -1, NoRelated, true, false); }

    static std::vector<std::vector<Place>> Places() {
        std::vector<std::vector<Place>> places;
        for (int32_t map = -1; map <= Maps.UpperBound(); ++map) {
            places.emplace_back();
            for (const Actor& actor : Maps[map].Actors) places.back().push_back({actor.X, actor.Y});
        }
        return places;
    }

    // Runs the script once more and checks that it moved exactly the actor a
    // fresh lookup of "Guard" finds, and nothing else.
    void ExpectRunReachesFreshLookup() {
        const ScriptValue fresh = ResolveCharacterId(QStringLiteral("Guard"), -1, false, false);
        ASSERT_EQ(fresh.Value.type(), Variant::Long);
        const int32_t map = fresh.Container, actor = fresh.Value.asLong();
        ASSERT_GE(actor, 0);
        std::vector<std::vector<Place>> expected = Places();
        Place& target = expected[size_t(map + 1)][size_t(actor)];
        target.x += 1;
        target.y = target.y * 2 + 1;
        reports.errors.clear();
        Run();
        EXPECT_EQ(FirstErrorLine(), QString());
        const std::vector<std::vector<Place>> after = Places();
        ASSERT_EQ(after.size(), expected.size());
        for (size_t m = 0; m < after.size(); ++m) {
            ASSERT_EQ(after[m].size(), expected[m].size()) << "map " << int(m) - 1;
            for (size_t a = 0; a < after[m].size(); ++a) {
                EXPECT_EQ(after[m][a].x, expected[m][a].x) << "map " << int(m) - 1 << " actor " << a;
                EXPECT_EQ(after[m][a].y, expected[m][a].y) << "map " << int(m) - 1 << " actor " << a;
            }
        }
    }
};

// A stored Keep whose guard is the second actor, for the reset to read.
class MapFile {
public:
    MapFile() {
        GameMap stored = Maps[KeepMap];
        stored.Actors.resize(2);
        stored.Actors[0].Name = QStringLiteral("Character Hen");
        stored.Actors[1].Name = QStringLiteral("Character Guard");
        stored.Actors[1].X = 61, stored.Actors[1].Y = 67;
        const Bytes bytes = BuildMapFile(stored);
        QFile file(QDir(folder_.path()).filePath(QStringLiteral("Keep.qmp")));
        if (file.open(QIODevice::WriteOnly)) file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
        source_ = std::make_unique<FolderFileSource>(folder_.path());
        EnginePorts ports = before_;
        ports.gameFiles = source_.get();
        InstallPorts(ports);
    }
    ~MapFile() { InstallPorts(before_); }
    MapFile(const MapFile&) = delete;
    MapFile& operator=(const MapFile&) = delete;

private:
    EnginePorts before_ = InstalledPorts();
    QTemporaryDir folder_;
    std::unique_ptr<FolderFileSource> source_;
};

struct DropCase {
    const char* name;
    std::function<void()> before;  // the world before the first run
    std::function<void(KeptReferenceTest&)> change;
};

TEST_F(KeptReferenceTest, AChangeOfTheListsLooksTheActorUpAgain) {
    const std::vector<DropCase> cases = {
        {"nothing changed", [] {}, [](KeptReferenceTest&) {}},
        {"the actor removed",
         [] { Maps[KeepMap].Actors[ScoutActor].Name = QStringLiteral("Character Guard"); },
         [](KeptReferenceTest&) {
             Maps[KeepMap].Actors[ScoutActor].RemovalRequest = RemovedByScript;
             RemoveMarkedActors(KeepMap);
         }},
        {"another actor given its name", [] {},
         [](KeptReferenceTest& test) { test.Set(CharacterOf(ScoutActor), "Name", Variant(QStringLiteral("Guard"))); }},
        {"the actor moved to another map", [] { AddYardWith("Character Hen"); },
         [](KeptReferenceTest&) { MoveActorToMap(GuardActor, KeepMap, 1, false, true); }},
        {"the map reset", [] {},
         [](KeptReferenceTest&) {
             const MapFile file;
             ResetMap(KeepMap, true, false, false);
         }},
        {"the map renamed", [] {},
         [](KeptReferenceTest& test) { test.Set(InterfaceOf(KeepMap), "Name", Variant(QStringLiteral("Fort"))); }},
        {"a second actor of the name found before it", [] {},
         [](KeptReferenceTest& test) {
             test.Access(InterfaceOf(KeepMap), "SpawnActor", false, Variant(),
                         {Variant(QStringLiteral("Character Scout")), Variant(QStringLiteral("Character Guard")),
                          Variant(11.0), Variant(13.0), Variant(0.0), Variant(0.0)});
         }},
        {"a later map holding one of the name", [] {}, [](KeptReferenceTest&) { AddYardWith("Character Guard"); }},
        {"a test copy of the map", [] {},
         [](KeptReferenceTest&) {
             GameMap copy = Maps[KeepMap];
             copy.Name = QStringLiteral("test~Keep");
             copy.Actors[GuardActor].X = 91;
             Maps.Append(std::move(copy));
         }},
    };
    for (const DropCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        c.before();
        Run();  // keeps the references
        ASSERT_EQ(FirstErrorLine(), QString());
        c.change(*this);
        ExpectRunReachesFreshLookup();
    }
}

// The lists unchanged, the kept actor is used without a lookup: an actor of
// the name put in place behind the lists' back is not seen, as it is with the
// short ways off.
TEST_F(KeptReferenceTest, TheKeptActorIsUsedWhileTheListsAreUnchanged) {
    for (const bool shortWays : {true, false}) {
        SCOPED_TRACE(shortWays ? "short ways on" : "short ways off");
        TearDown();
        SetUp();
        SetShortWays(shortWays);
        Run();
        const uint64_t generation = LookupGeneration;
        Maps[KeepMap].Actors.reserve(Maps[KeepMap].Actors.size() + 1);
        Actor hidden = Maps[KeepMap].Actors[ScoutActor];
        hidden.Name = QStringLiteral("Character Guard");
        hidden.X = 500, hidden.Y = 600;
        Maps[KeepMap].Actors.push_back(hidden);
        ASSERT_EQ(LookupGeneration, generation);
        const float guardX = ActorAt(GuardActor).X;
        Run();
        const int32_t hiddenIndex = int32_t(Maps[KeepMap].Actors.size()) - 1;
        EXPECT_EQ(ActorAt(GuardActor).X, shortWays ? guardX + 1 : guardX);
        EXPECT_EQ(ActorAt(hiddenIndex).X, shortWays ? 500.0f : 501.0f);
        EXPECT_EQ(ActorAt(hiddenIndex).Y, shortWays ? 600.0f : 1201.0f);
    }
}

// A name the lists do not hold is refused as the Char command refuses it,
// and one that is special ("this") is never kept.
TEST_F(KeptReferenceTest, NamesThatFindNothingOrDependOnTheScriptTakeTheGeneralWay) {
    GlobalScripts[Slot] = CompiledScript("SET Char(\"Nobody\").X = Char(\"Nobody\").X + 1");
    Run();
    EXPECT_EQ(FirstErrorLine(), QStringLiteral("Error: Character \"Nobody\" is not valid."));
    EXPECT_TRUE(GlobalScripts[Slot].Statements.Get()[0].References.size() == 2);
    GlobalScripts[Slot] = CompiledScript("SET Char(\"this\").X = Char(\"this\").X + 1");
    EXPECT_TRUE(GlobalScripts[Slot].Statements.Get()[0].References.empty());
}

}  // namespace
}  // namespace tk::testing
