// A whole game loaded as each host loads it: packed (the player) and from
// the project folder (the test-play engine). The same project must give the
// same lists, links and placeholders; a corrupt file is named; a quit stops.

#include "engine/load/load_order.h"

#include "engine/base/error.h"
#include "engine/load/map_linker.h"
#include "engine/load/map_references.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"
#include "load/load_fixture.h"
#include "support/recording_host.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace tk::testing {
namespace {

class LoadProjectTest : public LoadOrderFixture, public ::testing::WithParamInterface<bool> {
protected:
    bool Packed() const { return GetParam(); }

    void SetUp() override {
        LoadOrderFixture::SetUp();
        ASSERT_TRUE(dir.isValid());
        files = BuildTestProject();
        // As a game's start-up does: the map reader links what it reads.
        static LoadMapLinker mapLinker;
        InstallPort(&EnginePorts::mapLinker, &mapLinker);
    }
    void TearDown() override {
        InstallPort(&EnginePorts::mapLinker, nullptr);
        folderSource.reset();
        LoadOrderFixture::TearDown();
    }

    // The project as the host finds it: the player's package, loaded as
    // the player loads it, or the test-play engine's folder.
    void Install() {
        const QString project = QDir(dir.path()).filePath("project");
        ASSERT_TRUE(QDir().mkpath(project));
        if (Packed()) {
            CurrentHost = HostProgram::Player;
            const QString packageFile = QDir(dir.path()).filePath("DATA.qRC");
            WriteProjectPackage(files, project, packageFile);
            ASSERT_EQ(LoadDataPackage(packageFile, true), 0);
            // The player reads nothing loose.
            QDir(project).removeRecursively();
            InstallPort(&EnginePorts::gameFiles, nullptr);
        } else {
            CurrentHost = HostProgram::TestPlay;
            TestMode = 1;
            WriteProjectFolder(files, project);
            GameFolder = project;
            folderSource = std::make_unique<FolderFileSource>(project);
            InstallPort(&EnginePorts::gameFiles, folderSource.get());
        }
    }

    // The order of a game's start: fonts, sounds and effects, the sets, the
    // interfaces, the maps' references.
    bool Load() {
        LoadFontSets();
        LoadSoundAndEffectSets();
        if (!LoadSets(false)) return false;
        LoadInterfaces();
        LinkAllMaps();
        return true;
    }

    int32_t MapNamed(const QString& name) const {
        for (int32_t m = 0; m <= Maps.UpperBound(); ++m) {
            if (Maps[m].Name == name) return m;
        }
        return -1;
    }

    QTemporaryDir dir;
    std::vector<ProjectFile> files;
    std::unique_ptr<FolderFileSource> folderSource;
};

TEST_P(LoadProjectTest, ListsLinksAndPlaceholders) {
    GameSettings.DefaultInterface = MapReference{-2, "Menu", {}};
    Install();
    // An old door on the global map names the cave by identifier.
    Maps[-1].Doors.resize(1);
    Maps[-1].Doors[0].Destination = MapReference{-4, {}, CaveId};
    ASSERT_TRUE(Load());

    const struct {
        const char* list;
        size_t size;
        size_t expected;
    } bounds[] = {
        {"fonts", size_t(Fonts.UpperBound() + 1), 1},
        {"sounds", Sounds.size(), 1},
        {"effects", Effects.size(), 1},
        {"templates", ActorTemplates.size(), ProjectTemplateCount},
        {"floor tile sets", TileSets[0].size(), 1},
        {"lower tile sets", TileSets[1].size(), 0},
        {"bodies", SpriteSets[0].size(), 2},
        {"arms", SpriteSets[9].size(), 2},
        {"shirts", SpriteSets[8].size(), 1},
        {"sleeves", SpriteSets[10].size(), 1},
        {"category 1", SpriteSets[1].size(), 0},
        {"category 11", SpriteSets[11].size(), 0},
        {"door sets", DoorSets.size(), 1},
        {"items (3.qit after the gap)", Items.size(), 2},
        {"vehicle sets", VehicleSets.size(), 0},
        {"input sets", InputSets.size(), 1},
        {"custom events", CustomEvents.size(), 1},
    };
    for (const auto& b : bounds) EXPECT_EQ(b.size, b.expected) << b.list;
    EXPECT_EQ(SpriteSets[9][1].FaceGraphics[0].tgPicture, Picture(0x4B).tgPicture) << "arms from the body files";
    EXPECT_EQ(SpriteSets[10][0].FaceGraphics[0].tgPicture, Picture(0x4D).tgPicture);

    // Links by identifier, and the identifier of one that found nothing kept.
    ASSERT_EQ(Items.size(), 2u);
    EXPECT_EQ(Items[0].UseSound.Index, 0);
    EXPECT_EQ(Items[0].AmmunitionItem.Index, 1);
    EXPECT_EQ(Items[1].UseSound.Index, -2);
    EXPECT_EQ(Items[1].UseSound.Id, MissingSoundId);
    // Parents by identifier, every cycle broken at its highest index.
    std::vector<int32_t> parents;
    for (const ActorTemplate& t : ActorTemplates) parents.push_back(t.Parent());
    EXPECT_EQ(parents, (std::vector<int32_t>{-1, 0, 3, -1, 5, 6, -1, -1}));

    // The interfaces: the test copy skipped, the corrupt one dropped.
    const int32_t menu = MapNamed("Menu");
    ASSERT_GE(menu, 0);
    EXPECT_TRUE(Maps[menu].IsInterface);
    EXPECT_EQ(MapNamed("test~Menu"), -1);
    EXPECT_EQ(MapNamed("Broken"), -1);
    EXPECT_EQ(GameSettings.DefaultInterface.Kind, menu);
    EXPECT_EQ(Maps[menu].Shown, 1);
    EXPECT_EQ(recorder.scripts, (std::vector<std::pair<int32_t, int32_t>>{{menu, 0}}));

    // One placeholder per map only named, not read.
    const int32_t town = MapNamed("Town");
    const int32_t cave = MapNamed("Cave");
    ASSERT_GE(town, 0);
    ASSERT_GE(cave, 0);
    EXPECT_EQ(Maps.UpperBound(), 2) << "Menu and two placeholders";
    for (int32_t m : {town, cave}) {
        EXPECT_TRUE(Maps[m].NotLoaded);
        EXPECT_FALSE(Maps[m].IsInterface);
        EXPECT_TRUE(Maps[m].Doors.empty() && Maps[m].Actors.empty() && Maps[m].Fields.empty());
    }
    EXPECT_EQ(Maps[cave].Id, CaveId) << "the identifier from the head of its file";
    EXPECT_EQ(Maps[-1].Doors[0].Destination.Kind, cave);
    ASSERT_EQ(Maps[menu].Doors.size(), 2u);
    for (const Door& door : Maps[menu].Doors) EXPECT_EQ(door.Destination.Kind, town);

    // The bar moved by 1/120 per step of the sets, not at all for sounds and effects.
    int32_t steps = 0;
    for (const auto& p : recorder.progress) {
        if (p.step != 0) {
            EXPECT_EQ(p.step, LoadSetsStep) << p.text.toStdString();
            ++steps;
        }
    }
    EXPECT_EQ(steps, 20);
}

TEST_P(LoadProjectTest, ACorruptFileIsNamedInThePhase) {
    Bytes& item = FileOf(files, "1.qit");
    item.resize(item.size() / 2);
    Install();
    LoadFontSets();
    LoadSoundAndEffectSets();
    EXPECT_THROW(LoadSets(false), Error);
    EXPECT_EQ(LoopPhase, "1.qit");
}

TEST_P(LoadProjectTest, AQuitRequestStopsTheLoad) {
    Install();
    // The yield before the first item file.
    yields.quitAt = ProjectTemplateCount + 1 + 3 + 1 + 1;
    EXPECT_FALSE(Load());
    EXPECT_EQ(yields.phases.back(), "0.qdo");
    EXPECT_EQ(recorder.progress.back().text, "Loading item sets...");
    EXPECT_TRUE(InputSets.empty());
    EXPECT_EQ(Maps.UpperBound(), -1) << "no interface was read";
}

TEST_P(LoadProjectTest, AMapFileAddedBetweenLoadsIsFound) {
    Install();
    ASSERT_TRUE(Load());
    const UniqueId mineId = TestId(0x72);
    const Bytes mine = InterfaceFile("Mine", mineId, false);
    if (Packed()) {
        PackageEntries.push_back({QStringLiteral("Mine.qmp"), mine});
    } else {
        WriteProjectFolder({{QStringLiteral("Mine.qmp"), mine}}, GameFolder);
    }
    ClearGameData();
    Maps[-1].Doors.resize(1);
    Maps[-1].Doors[0].Destination = MapReference{-4, {}, mineId};
    ASSERT_TRUE(Load());
    const int32_t found = Maps[-1].Doors[0].Destination.Kind;
    ASSERT_GE(found, 0);
    EXPECT_EQ(Maps[found].Name, "Mine");
    EXPECT_TRUE(Maps[found].NotLoaded);
}

INSTANTIATE_TEST_SUITE_P(Hosts, LoadProjectTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "PlayerPackage" : "TestPlayFolder";
                         });

}  // namespace
}  // namespace tk::testing
