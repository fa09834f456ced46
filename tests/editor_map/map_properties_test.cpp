/*
 * Checks the rules behind the map properties dialog and the update of references after a map is
 * renamed. The first fixture covers calculations on a GameMap in memory: the volume limit,
 * warnings, captions, sliders, sun colour and parallax layers. The second builds on it and fills a
 * temporary game folder with small map files, then follows a rename from the search through the
 * question to the rewritten files. Both share the global Maps, GameSettings and GameFolder, so
 * these are put in place and cleared around each test.
 */
#include "editor/map/map_properties.h"

#include "editor_map/fixture_map.h"

#include "engine/base/settings.h"
#include "engine/formats/game_state_file.h"
#include "engine/formats/map_file.h"
#include "engine/io/atomic_file.h"
#include "engine/io/byte_stream.h"
#include "engine/model/game_state.h"
#include "engine/world/collision_grid.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>

namespace tk {
namespace {

// The US English locale fixes the thousands separators in the messages, so "3,000,000" does not
// depend on the machine. The C locale is put back afterwards.
class MapPropertiesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetMapEditorGlobals();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    void TearDown() override {
        QLocale::setDefault(QLocale::c());
        ResetMapEditorGlobals();
    }
    // Takes cell counts but stores last indexes, so 10 cells become an upper bound of 9.
    static GameMap Sized(int32_t cellsX, int32_t cellsY, int32_t cellsZ) {
        GameMap map;
        map.UpperX = cellsX - 1, map.UpperY = cellsY - 1, map.UpperZ = cellsZ - 1;
        return map;
    }
};

TEST_F(MapPropertiesTest, VolumeOfLastCellIndexesIsCheckedAtItsBound) {
    struct Case {
        int32_t x, y, z;
        int64_t volume;
        bool accepted;
    };
    // The volume multiplies last indexes, not cell counts: 500 x 500 x 12 cells give 499 x 499 x
    // 11 = 2,739,011. The limit of 3,000,000 is itself accepted, as 501 x 501 x 13 shows. A map
    // one cell deep has volume 0 whatever its width and height.
    for (const Case c : {Case{500, 500, 12, 2739011, true}, Case{500, 500, 13, 2988012, true},
                         Case{501, 501, 13, 3000000, true}, Case{502, 502, 13, 3012012, false},
                         Case{1000, 1000, 4, 2994003, true}, Case{1000, 1000, 5, 3992004, false},
                         Case{1000, 1000, 1000, 997002999, false}, Case{1000, 1000, 1, 0, true}}) {
        SCOPED_TRACE(testing::Message() << c.x << "x" << c.y << "x" << c.z);
        const GameMap map = Sized(c.x, c.y, c.z);
        EXPECT_EQ(MapVolume(map), c.volume);
        EXPECT_EQ(MapVolumeMessage(map).isEmpty(), c.accepted);
    }
    // The message has three lines: the limit, the volume asked for and examples of sizes that fit.
    const QStringList lines = MapVolumeMessage(Sized(502, 502, 13)).split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].contains(QStringLiteral("(3,000,000)"))) << lines[0].toStdString();
    EXPECT_EQ(lines[1], "You currently are attempting to have a volume of 3,012,012 units.");
    EXPECT_EQ(lines[2], "Acceptable: 500x500x12, 140x140x140, 500x12x500, etc...");
}

TEST_F(MapPropertiesTest, LargestAcceptedMapGetsItsGrids) {
    // 1000 x 1000 x 4 cells is the most the volume check lets through.
    Maps.Resize(0);
    GameMap& map = Maps[0];
    map = Sized(1000, 1000, 4);
    ASSERT_TRUE(MapVolumeMessage(map).isEmpty());
    // The count of cells may exceed 3,000,000 although the volume passes: 999 x 999 x 3 =
    // 2,994,003, but 1000 x 1000 x 4 = 4,000,000.
    const int64_t cells = MapCellCount(map);
    EXPECT_EQ(cells, 4000000);
    // The layer grids get one entry per cell before the collision grid is built from the map.
    for (TileLayer& layer : map.TileLayers) {
        layer.SlotGrid.assign(size_t(cells), 0);
        layer.TileGrid.assign(size_t(cells), 0);
    }
    RefreshTileCollision(map, -1, -1, -1, -1);
    // Only width and height are divided into sub-cells, hence k twice and not three times. The
    // product is taken in 64 bits: with k = 32 it would be 4,096,000,000, too much for an int32_t.
    const int64_t k = GridSubCells();
    EXPECT_EQ(int64_t(map.CollisionGrid.size()), k * k * cells);
    EXPECT_NE(CollisionHead(map).CollisionGrid.data, nullptr) << "the grid is seen whole";
}

TEST_F(MapPropertiesTest, DepthWarningAndNameCheck) {
    // Five cells high and eight deep. The warning needs more depth than height; equal values do
    // not raise it, nor does an interface.
    GameMap map = Sized(10, 5, 8);
    map.ViewMode = 0;
    EXPECT_TRUE(DepthWarningApplies(map));
    map.ViewMode = 2;
    EXPECT_FALSE(DepthWarningApplies(map)) << "seen from the front";
    map.ViewMode = 0;
    map.IsInterface = true;
    EXPECT_FALSE(DepthWarningApplies(map));
    EXPECT_FALSE(DepthWarningApplies(Sized(10, 8, 8))) << "as deep as high";

    struct Case {
        const char* stored;
        const char* name;
        bool checked;
    };
    // The stored file name and the new name are compared without regard to case. A map with no
    // stored file name needs the check, while "Level1" to "level1" does not.
    for (const Case c : {Case{"", "Level1", true}, Case{"Level1", "level1", false}, Case{"Level1", "Level1", false},
                         Case{"Level1", "Level2", true}}) {
        map.FileName = QString::fromLatin1(c.stored);
        map.Name = QString::fromLatin1(c.name);
        EXPECT_EQ(NameCheckNeeded(map), c.checked) << c.stored << " -> " << c.name;
    }
}

TEST_F(MapPropertiesTest, ScrollRectangleCaption) {
    EXPECT_EQ(ScrollRectangleCaption({}), "None");
    EXPECT_EQ(ScrollRectangleCaption({10, 20, 300, 200}), "(10, 20) - (300, 200)");
    // One nonzero field is enough for a rectangle to be shown; "None" is for the one with four
    // zeros.
    EXPECT_EQ(ScrollRectangleCaption({0, 0, 0, 5}), "(0, 0) - (0, 5)");
}

TEST_F(MapPropertiesTest, SlidersShowTheFieldTimesTheirFactorAndRoundTrip) {
    EXPECT_EQ(SliderPosition(2.5f, DensitySlider), 25);
    EXPECT_EQ(SliderField(7, DensitySlider), 0.7f);
    EXPECT_EQ(SliderPosition(0.006f, SpeedSlider), 3);
    EXPECT_EQ(SliderField(4, SpeedSlider), 0.008f);
    // 0.25 x 10 = 2.5 goes to 2, while 0.75 x 10 = 7.5 goes to 8. Rounding halves up would give 3
    // for the first.
    EXPECT_EQ(SliderPosition(0.25f, DensitySlider), 2) << "halves to even";
    EXPECT_EQ(SliderPosition(0.75f, DensitySlider), 8);
    for (const WeatherSlider& slider :
         {DensitySlider, RainDensitySlider, SpeedSlider, OpacitySlider, VariationSlider, FogSlider}) {
        // Each position must survive the way to a float field and back, or a slider would shift
        // when its stored value is shown again.
        for (int32_t p = slider.minimum; p <= slider.maximum; ++p)
            ASSERT_EQ(SliderPosition(SliderField(p, slider), slider), p) << slider.factor;
    }
}

// The components are stored blue first, the reverse of their order in the hexadecimal number: 0xCC
// / 255 = 0.8, 0x66 / 255 = 0.4 and 0x33 / 255 = 0.2. The top byte 0xFF does not reach the fourth
// component.
TEST_F(MapPropertiesTest, SunColorSetsItsBlueGreenAndRedComponents) {
    GameMap map;
    map.SunComponents[3] = 0.5f;
    SetSunColor(map, int32_t(0xFF3366CCu));
    EXPECT_EQ(map.SunColor, int32_t(0xFF3366CCu));
    EXPECT_EQ(map.SunComponents[0], float(0xCC) / 255.0f);
    EXPECT_EQ(map.SunComponents[1], float(0x66) / 255.0f);
    EXPECT_EQ(map.SunComponents[2], float(0x33) / 255.0f);
    EXPECT_EQ(map.SunComponents[3], 0.5f) << "the fourth is not the dialog's";
}

TEST_F(MapPropertiesTest, ParallaxLayerCounts) {
    GameMap map;
    // A reference into the map, so resizing it changes the map itself. Index 1 selects the
    // foregrounds.
    std::vector<ImageLayer>& layers = ParallaxLayers(map, 0);
    EXPECT_EQ(&ParallaxLayers(map, 1), &map.Foregrounds);
    layers.resize(3);
    layers[0].Effect = 4;
    layers[0].ScrollX = 0.5f;
    // The argument is the last index, not the count: 2 asks for three layers, which are already
    // there, and the result false reports no change.
    EXPECT_FALSE(ResizeParallaxLayers(layers, 2)) << "the same count";
    EXPECT_TRUE(ResizeParallaxLayers(layers, 0));
    ASSERT_EQ(layers.size(), 1u);
    EXPECT_EQ(layers[0].Effect, 4);
    EXPECT_EQ(layers[0].ScrollX, 0.5f);
    EXPECT_TRUE(ResizeParallaxLayers(layers, 2));
    ASSERT_EQ(layers.size(), 3u);
    // Layers added by growing start with no values from those cut off earlier: effect -1 and
    // zeros, while layer 0 kept its own.
    EXPECT_EQ(layers[2].Effect, -1);
    EXPECT_EQ(layers[2].ScrollX, 0.0f);
    EXPECT_EQ(layers[2].TileHorizontal, 0);
    // A negative last index means no layers, however far below zero it is.
    EXPECT_TRUE(ResizeParallaxLayers(layers, -5));
    EXPECT_TRUE(layers.empty());
}

// ---- references to a renamed map

class MapNameUsesTest : public MapPropertiesTest {
protected:
    // Fills the folder with two maps that refer to Level1, one that does not, two that must be
    // left out and one that cannot be read. The start map in the settings refers to Level1 too.
    void SetUp() override {
        MapPropertiesTest::SetUp();
        ASSERT_TRUE(folder_.isValid());
        GameFolder = folder_.path();
        GameMap cave;
        cave.Doors.resize(2);
        cave.Doors[0].Destination = {-2, QStringLiteral("Level1"), {}};
        cave.Doors[1].Destination = {-2, QStringLiteral("Forest"), {}};
        cave.Zones.resize(1);
        // The different case is deliberate: references match the old name without regard to case,
        // so this zone counts like the door above.
        cave.Zones[0].Destination = {-2, QStringLiteral("LEVEL1"), {}};
        Write("Cave.qmp", cave);
        GameMap forest;
        forest.ParentMap = {-2, QStringLiteral("level1"), {}};
        Write("Forest.qmp", forest);
        GameMap plain;
        plain.Doors.resize(1);
        plain.Doors[0].Destination = {-3, QStringLiteral("*"), {}};
        Write("Plain.qmp", plain);
        // A test copy and the renamed map's own file are never touched.
        Write("test~Cave.qmp", cave);
        // Has the same contents as Cave, so when it is left out that is due to its file name and
        // not to what it refers to.
        Write("Level2.qmp", cave);
        // A file that does not parse as a map must not stop the search or appear among the uses.
        QFile bad(Path("Bad.qmp"));
        ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
        bad.write("not a map");
        bad.close();
        GameSettings.StartMap = {-2, QStringLiteral("Level1"), {}};
    }
    // The normal write calls are restored here as well, in case a test returns early while its
    // failing ones are installed.
    void TearDown() override {
        SetFileWriteCalls({});
        GameFolder.clear();
        MapPropertiesTest::TearDown();
    }
    QString Path(const char* name) const { return QDir(folder_.path()).filePath(QString::fromLatin1(name)); }
    // ASSERT_TRUE returns from the function it stands in, so this helper has to be void, and a
    // failed open ends only the helper. The file is closed when it goes out of scope, before a
    // test reads it.
    void Write(const char* name, const GameMap& map) const {
        const Bytes bytes = BuildMapFile(map);
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    }
    // A file that cannot be opened gives an empty array.
    QByteArray Contents(const char* name) const {
        QFile file(Path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    GameMap Read(const char* name) const {
        const QByteArray data = Contents(name);
        return ReadMapFile(Bytes(data.begin(), data.end()), QString::fromLatin1(name));
    }
    // Offers the rename Level1 -> Level2 with that answer; the question asked.
    QString Offer(bool answer, bool* updated = nullptr, QStringList* failures = nullptr) {
        // Stays empty if the question callback is not called, which is how the tests tell that
        // nothing was asked.
        QString asked;
        const bool result = OfferMapNameUpdate(
            GameFolder, QStringLiteral("Level1"), QStringLiteral("Level2"),
            [&](const QString& question) {
                asked = question;
                return answer;
            },
            [&](const QStringList& reported) {
                if (failures) *failures = reported;
            });
        if (updated) *updated = result;
        return asked;
    }

    // The directory and its files are removed with the fixture object. GoogleTest creates a new
    // one for each test, so no test sees files another has rewritten.
    QTemporaryDir folder_;
};

TEST_F(MapNameUsesTest, ListsTheMapsAndTheStartMapNamingTheOldName) {
    // The new name is needed as well, to leave out the renamed map's own file, Level2.qmp.
    const MapNameUses uses = FindMapNameUses(GameFolder, QStringLiteral("Level1"), QStringLiteral("Level2"));
    ASSERT_EQ(uses.maps.size(), 2u);
    EXPECT_EQ(uses.maps[0].fileName, "Cave.qmp");
    // Cave has two doors, but the second leads to Forest and is not counted.
    EXPECT_EQ(uses.maps[0].doors, 1);
    EXPECT_EQ(uses.maps[0].zones, 1);
    EXPECT_FALSE(uses.maps[0].parent);
    EXPECT_EQ(uses.maps[1].fileName, "Forest.qmp");
    EXPECT_EQ(uses.maps[1].doors, 0);
    EXPECT_TRUE(uses.maps[1].parent);
    EXPECT_TRUE(uses.startMap);
    EXPECT_EQ(MapNameUsesQuestion(uses, QStringLiteral("Level1"), QStringLiteral("Level2")),
              "These still refer to \"Level1\" by its old name:\n\nCave (1 door, 1 zone)\nForest (its parent map)\n"
              "the game's start map\n\nUpdate them to \"Level2\"?");

    // The start map now names Cave, so neither the files nor the settings hold the name searched
    // for.
    GameSettings.StartMap = {-2, QStringLiteral("Cave"), {}};
    EXPECT_TRUE(FindMapNameUses(GameFolder, QStringLiteral("Nowhere"), QStringLiteral("Else")).empty());
}

TEST_F(MapNameUsesTest, DeclinedLeavesEveryFileAsItWas) {
    const QByteArray cave = Contents("Cave.qmp"), forest = Contents("Forest.qmp");
    // Starts as true, so the false below must come from the declined offer.
    bool updated = true;
    EXPECT_FALSE(Offer(false, &updated).isEmpty());
    EXPECT_FALSE(updated);
    EXPECT_EQ(Contents("Cave.qmp"), cave);
    EXPECT_EQ(Contents("Forest.qmp"), forest);
    EXPECT_EQ(GameSettings.StartMap.Name, "Level1");
    EXPECT_FALSE(QFile::exists(Path("INTRO.qst")));
}

TEST_F(MapNameUsesTest, AcceptedRewritesTheReferencesAndKeepsBackups) {
    // Taken before the offer, to compare the backup and the untouched files byte for byte.
    const QByteArray cave = Contents("Cave.qmp"), testCopy = Contents("test~Cave.qmp"), own = Contents("Level2.qmp");
    bool updated = false;
    Offer(true, &updated);
    EXPECT_TRUE(updated);
    const GameMap back = Read("Cave.qmp");
    EXPECT_EQ(back.Doors[0].Destination.Name, "Level2");
    EXPECT_EQ(back.Doors[1].Destination.Name, "Forest");
    EXPECT_EQ(back.Zones[0].Destination.Name, "Level2");
    EXPECT_EQ(Read("Forest.qmp").ParentMap.Name, "Level2");
    EXPECT_EQ(Contents("Cave.qmp.BAK"), cave);
    EXPECT_EQ(Contents("test~Cave.qmp"), testCopy);
    EXPECT_EQ(Contents("Level2.qmp"), own);
    // A backup appears only beside a file that was rewritten, and Plain had nothing to change.
    EXPECT_FALSE(QFile::exists(Path("Plain.qmp.BAK")));

    // The start map is saved with the game's settings.
    ASSERT_TRUE(QFile::exists(Path("INTRO.qst")));
    // Cleared first, so the name found below must have been read from the file and not left over
    // in memory.
    GameSettings.StartMap = {};
    const QByteArray state = Contents("INTRO.qst");
    ByteStream stream;
    stream.buffer.assign(state.begin(), state.end());
    ReadGameState(stream, false, QStringLiteral("INTRO.qst"), true);
    EXPECT_EQ(GameSettings.StartMap.Name, "Level2");

    // Nothing names the old name any more: no second question.
    EXPECT_TRUE(Offer(true).isEmpty());
}

TEST_F(MapNameUsesTest, AFailedWriteIsReportedAndLeavesTheFile) {
    const QByteArray cave = Contents("Cave.qmp");
    // Each write fails as if the disk were full, with errno set for the caller to read.
    SetFileWriteCalls({[](int, const void*, size_t, off_t) -> ssize_t {
                           errno = ENOSPC;
                           return -1;
                       },
                       nullptr});
    QStringList failures;
    Offer(true, nullptr, &failures);
    // Normal writing returns before the first ASSERT, which could leave the test early.
    SetFileWriteCalls({});
    // One entry each for Cave, Forest and the settings file, in that order: a failed write does
    // not keep the following files from being tried.
    ASSERT_EQ(failures.size(), 3) << failures.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(failures[0].startsWith(QStringLiteral("Cave.qmp: ")));
    EXPECT_TRUE(failures[2].startsWith(QStringLiteral("INTRO.qst: ")));
    EXPECT_EQ(Contents("Cave.qmp"), cave);
    EXPECT_EQ(GameSettings.StartMap.Name, "Level1") << "the settings keep what their file holds";
}

// References match without regard to case, so they still find the map after such a rename. The
// callback would accept the update, but being called at all fails the test.
TEST_F(MapNameUsesTest, ACaseOnlyRenameOffersNothing) {
    EXPECT_FALSE(OfferMapNameUpdate(GameFolder, QStringLiteral("Level1"), QStringLiteral("LEVEL1"),
                                    [](const QString&) {
                                        ADD_FAILURE() << "asked";
                                        return true;
                                    },
                                    {}));
}

}  // namespace
}  // namespace tk
