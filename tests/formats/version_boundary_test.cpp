// Each version gate of the map readers read at the gate's own version, from
// the bytes that version stores: a gate that took the old form one version
// too long misreads the stream or the field. One table per reader: the
// version, the field, the value read.

#include "engine/base/error.h"
#include "engine/formats/map_fields.h"
#include "formats/map_test_support.h"
#include "support/legacy_map_builder.h"
#include "support/legacy_objects_builder.h"

#include <gtest/gtest.h>

namespace tk::testing {
namespace {

// One row of a gate table for either reader. Results of different types are all turned into double
// so that one table can hold them; a double represents 32-bit integers and floats exactly, and
// comparisons such as a matching name become 1 or 0.
template <typename Record>
struct GateRow {
    int32_t version;
    // A label for failure messages. The value checked is chosen by the function below, not by this
    // text.
    const char* field;
    // A plain function pointer, which is enough because the lambdas in the tables capture nothing.
    double (*value)(const Record&);
    double expected;
};

// ---------------------------------------------------------------- header and settings

using MapGate = GateRow<GameMap>;

const MapGate mapGates[] = {
    // header
    {100355, "TileLayers[0].Slots[0]", [](const GameMap& m) { return double(m.TileLayers[0].Slots.at(0)); }, -2},
    {100446, "TileLayers[0].TileGrid[3]", [](const GameMap& m) { return double(m.TileLayers[0].TileGrid.at(3)); },
     0xC3},
    {100469, "Id", [](const GameMap& m) { return double(m.Id == IdOf(0xA1)); }, 1},
    {100471, "ParentMap.Kind", [](const GameMap& m) { return double(m.ParentMap.Kind); }, -4},
    {100563, "UpperZ", [](const GameMap& m) { return double(m.UpperZ); }, 1},
    {100563, "TileLayers[1].TileGrid[7]", [](const GameMap& m) { return double(m.TileLayers[1].TileGrid.at(7)); },
     17},
    {100633, "DisplayName",
     [](const GameMap& m) { return double(m.DisplayName == QStringLiteral("Shown name")); }, 1},
    {100667, "ParentMap.Kind", [](const GameMap& m) { return double(m.ParentMap.Kind); }, -2},
    {100676, "HeaderFlags", [](const GameMap& m) { return double(m.HeaderFlags); }, 0x40},
    // settings
    {100347, "Music", [](const GameMap& m) { return double(m.Music); }, 1},
    {100349, "Wind", [](const GameMap& m) { return double(m.Wind); }, 1.5},
    {100355, "CloudEffects[0]", [](const GameMap& m) { return double(m.CloudEffects[0]); }, -2},
    {100379, "RainEffect", [](const GameMap& m) { return double(m.RainEffect); }, -2},
    {100405, "Music", [](const GameMap& m) { return double(m.Music); }, -2},
    {100415, "Scripts[0]", [](const GameMap& m) { return double(m.Scripts[0].Text == QStringLiteral("script 0")); },
     1},
    {100420, "FogColor", [](const GameMap& m) { return double(m.FogColor); }, 0x12345678},
    {100429, "Clouds", [](const GameMap& m) { return double(m.Clouds); }, 0.25},
    {100431, "Shown", [](const GameMap& m) { return double(m.Shown); }, 3},
    {100474, "SunColor", [](const GameMap& m) { return double(uint32_t(m.SunColor)); }, 0x7F112233},
    {100487, "FogOn", [](const GameMap& m) { return double(m.FogOn); }, 27},
    {100496, "FreeCamera", [](const GameMap& m) { return double(m.FreeCamera); }, 28},
    {100500, "Scripts[1]", [](const GameMap& m) { return double(m.Scripts[1].Text == QStringLiteral("script 1")); },
     1},
    {100507, "Variables", [](const GameMap& m) { return double(m.Variables.size()); }, 1},
    {100509, "SelectorField", [](const GameMap& m) { return double(m.SelectorField); }, 32},
    {100510, "SelectorOffsetY", [](const GameMap& m) { return double(m.SelectorOffsetY); }, 35},
    {100511, "SelectorSpeed", [](const GameMap& m) { return double(m.SelectorSpeed); }, double(0.1f)},
    {100512, "SelectorSpeed", [](const GameMap& m) { return double(m.SelectorSpeed); }, double(3.2f)},
    {100517, "AutoReload", [](const GameMap& m) { return double(m.AutoReload); }, 30},
    {100520, "ScrollingRectangle.y2", [](const GameMap& m) { return double(m.ScrollingRectangle.y2); }, 39},
    {100533, "Foregrounds", [](const GameMap& m) { return double(m.Foregrounds.size()); }, 1},
    {100534, "BackgroundColor2", [](const GameMap& m) { return double(m.BackgroundColor2); }, 0x22222222},
    {100542, "Scripts[5]", [](const GameMap& m) { return double(m.Scripts[5].Text == QStringLiteral("script 5")); },
     1},
    {100556, "RainSizeVariation", [](const GameMap& m) { return double(m.RainSizeVariation); }, 7.5},
    {100568, "ChangeMusic", [](const GameMap& m) { return double(m.ChangeMusic); }, 0},
    {100568, "ViewMode", [](const GameMap& m) { return double(m.ViewMode); }, 2},
    {100576, "CancelField", [](const GameMap& m) { return double(m.CancelField); }, 33},
    {100669, "Priority", [](const GameMap& m) { return double(m.Priority); }, 17},
    {100677, "DesignWidth", [](const GameMap& m) { return double(m.DesignWidth); }, 1024},
    {100686, "Boundaries[5]", [](const GameMap& m) { return double(m.Boundaries[5]); }, 56},
};

class MapHeaderGateTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        // Gives the three tile sets the ids 0x10, 0x11 and 0x12, one per set, so that a stored id
        // can be matched to its own set.
        for (int t = 0; t < 3; ++t) SetListIds(ResourceList::TileSets, t, {IdOf(uint8_t(0x10 + t))});
        // Tile 3 of the first layer's set moved to 9 when old tile sets were renumbered.
        TileSets[0][0].Tiles[3].Relocation = 10;
        // The two names differ just in case, while the ids differ. The Music row of 100347 expects
        // index 1, so taking the first sound for the second one shows up.
        Sounds.resize(2);
        Sounds[0].Name = QStringLiteral("theme");
        Sounds[0].Id = IdOf(0xD0);
        Sounds[1].Name = QStringLiteral("THEME");
        Sounds[1].Id = IdOf(0xD1);
    }
};

TEST_F(MapHeaderGateTest, EachGateReadsItsNewFormAtItsOwnVersion) {
    for (const MapGate& row : mapGates) {
        // All rows fail at the same source line, so the trace names the row. Field and version are
        // both needed because some fields have several rows and some versions too.
        SCOPED_TRACE(row.field);
        SCOPED_TRACE(row.version);
        // The values differ from field to field, so a reader that takes a neighbouring field gives
        // a wrong number and not a chance match.
        const LegacyMapValues values = DistinctLegacyMapValues(row.version);
        ByteBuilder bytes;
        // Header and settings go into one stream, as the reader takes them. A header gate that
        // reads too much or too little therefore also shifts the settings that follow.
        bytes.Raw(BuildLegacyMapHeader(row.version, values), "header");
        bytes.Raw(BuildLegacyMapBody(row.version, values), "settings");
        ByteStream stream(bytes.bytes());
        FieldReader reader(stream, {row.version, StoredForm::Project}, QStringLiteral("Town.qmp"));
        GameMap map;
        map.Name = QStringLiteral("Town");
        try {
            DescribeMapHeader(reader, map);
            DescribeMapBody(reader, map);
        } catch (const Error& error) {
            ADD_FAILURE() << error.text.toStdString();
            // The map may be half filled after an error, so its value is not checked, but the
            // remaining rows still run.
            continue;
        }
        // A wrong gate can leave the checked field right and still consume the wrong number of
        // bytes. This check finds that case.
        EXPECT_TRUE(stream.atEnd()) << "read " << stream.cursor << " of " << bytes.bytes().size();
        EXPECT_EQ(row.value(map), row.expected);
    }
}

// ---------------------------------------------------------------- object lists

using ListsGate = GateRow<GameMap>;

// Dynamic objects, vehicles and turrets become actors in that order, so with one record of each
// the indices are 0, 1 and 2 and the count is 3. When 100601 drops the old vehicles, the turret
// moves up to index 1; at 100605 just the dynamic object is left, and at 100636 the count is 0.
double ActorCount(const GameMap& m) { return double(m.Actors.size()); }

// Each list is given one record; the gate's list or field shows in what is read.
const ListsGate listGates[] = {
    {100307, "Unused", ActorCount, 3},  // the Long before the turrets is gone
    {100342, "Turret.VisualDistance", [](const GameMap& m) { return double(m.Actors.at(2).VisualDistance); }, 500},
    {100343, "Turret.VisualDistance", [](const GameMap& m) { return double(m.Actors.at(2).VisualDistance); }, 900},
    {100352, "Vehicle.GasFlag", [](const GameMap& m) { return double(m.Actors.at(1).MaxGas); }, 600},
    {100355, "Vehicle.SpriteId", [](const GameMap& m) { return double(m.Actors.at(1).SpritePartIndex[PartBody]); },
     0},
    {100361, "Vehicle.KeyItemId", [](const GameMap& m) { return double(m.Actors.at(1).KeyItemIndex); }, 0},
    {100362, "Vehicle.Gas", [](const GameMap& m) { return double(m.Actors.at(1).Gas); }, 200},
    {100377, "Vehicle.Gas", [](const GameMap& m) { return double(m.Actors.at(1).Gas); }, 2},
    {100380, "Vehicle.Scripts[1]", [](const GameMap& m) { return double(m.Actors.at(1).Triggers.size()); }, 1},
    {100390, "DynamicObject.Unused", [](const GameMap& m) { return double(m.Actors.at(0).X); }, 5},
    {100396, "DynamicObject.Scale", [](const GameMap& m) { return double(m.Actors.at(0).ScaleX); }, 2},
    {100401, "DynamicObject.Anchor", [](const GameMap& m) { return double(m.Actors.at(0).Z); }, 0},
    {100421, "DynamicObject.Z", [](const GameMap& m) { return double(m.Actors.at(0).Z); }, 7},
    {100421, "Vehicle.NonExistent", [](const GameMap& m) { return double(m.Actors.at(1).NonExistent); }, 1},
    {100433, "Fields", ActorCount, 3},
    {100495, "Turret.Turning", [](const GameMap& m) { return double(m.Actors.at(2).Turning); }, -1},
    {100523, "Turret.X", [](const GameMap& m) { return double(m.Actors.at(2).X); }, 12.5},
    {100546, "Speakers", ActorCount, 3},
    {100565, "LegacyWalls", [](const GameMap& m) { return double(m.UpperZ); }, 0},
    {100567, "BlockingBoxes[0].z2", [](const GameMap& m) { return double(m.BlockingBoxes.at(0).z2); }, 6},
    {100590, "LegacyTileObjects", ActorCount, 3},
    {100601, "LegacyVehicles", [](const GameMap& m) { return double(m.Actors.at(1).Name == QStringLiteral("Turret T")); },
     1},
    {100605, "LegacyTurrets", ActorCount, 1},
    {100636, "LegacyDynamicObjects", ActorCount, 0},
};

class MapListsGateTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        // ActorDefaults is shared between tests, so it is reset here as well as in TearDown.
        // Values left by another test would otherwise end up in the actors read.
        ActorDefaults = Actor{};
        emptyScript = EmptyScriptBlock();
        // The ids 7, 9 and 6 are those that ListsOf puts into its records. Each stands at index 0
        // of its list, which is why the rows for SpriteId and KeyItemId expect 0.
        SetListIds(ResourceList::SpriteSets, PartBody, {IdOf(7)});
        SetListIds(ResourceList::Items, 0, {IdOf(9)});
        SetListIds(ResourceList::Effects, 0, {IdOf(6)});
    }
    void TearDown() override {
        ActorDefaults = Actor{};
        MapTest::TearDown();
    }

    // One record of every legacy list the version holds, each with its own values.
    LegacyObjectLists ListsOf(int32_t version) const {
        LegacyObjectLists lists{version, false, emptyScript};
        // Z is 7 here, but the row for 100401 expects 0 and the one for 100421 expects 7: the
        // height reaches the actor from the later gate on.
        lists.DynamicObjects = {{.Name = QStringLiteral("D"), .EffectIndex = 0, .EffectId = IdOf(6), .X = 5,
                                 .Y = 6, .Z = 7, .ScaleX = 2, .ScaleY = 3, .Anchor = 0}};
        lists.BlockingBoxes = {{1, 2, 3, 4, 5, 6}};
        // Gas 2 and MaxGas 6 are small so that scaling shows. The row for 100352 expects 6 to
        // become 600 and the one for 100362 expects 2 to become 200, while at 100377 the 2 stays
        // 2.
        LegacyVehicleRecord vehicle{.Name = QStringLiteral("V"), .GasFlag = 1, .Gas = 2, .MaxGas = 6,
                                    .SpriteIndex = 0, .SpriteId = IdOf(7), .NonExistent = 1, .KeyItemId = IdOf(9)};
        // One script is filled and the others stay blank, so the row for 100380 expects exactly
        // one trigger on the vehicle.
        vehicle.ScriptTexts[1] = QStringLiteral("MsgBox.Show(\"exit\", -1)");
        lists.Vehicles = {vehicle};
        lists.TileObjects = {{.Tile = -1, .TileId = IdOf(0x33), .X = 0, .Y = 0}};
        // The row for 100565 expects UpperZ to be 0 in spite of this wall with height 1.
        lists.Walls = {{.X = 0, .Y = 0, .Kind = 1, .Height = 1}};
        // X has a fraction, so reading it as a whole number would be noticed at 100523. The
        // distance 900 differs from the 500 expected at 100342, which tells the stored value from
        // the one used before it. Turning and TurningCode differ so that the row for 100495 shows
        // which of them was taken.
        lists.Turrets = {{.Name = QStringLiteral("T"), .X = 12.5f, .Turning = -1, .TurningCode = 0,
                          .VisualDistance = 900}};
        return lists;
    }

    Bytes emptyScript;
};

TEST_F(MapListsGateTest, EachGateReadsItsNewFormAtItsOwnVersion) {
    for (const ListsGate& row : listGates) {
        SCOPED_TRACE(row.field);
        SCOPED_TRACE(row.version);
        const Bytes bytes = BuildLegacyObjectLists(ListsOf(row.version)).bytes();
        ByteStream stream(bytes);
        FieldReader reader(stream, {row.version, StoredForm::Project}, QStringLiteral("old.qmp"));
        // This reader handles just the object lists, so the map has to exist with its size before
        // the objects are placed in it.
        GameMap map = SquareMap(4);
        try {
            DescribeMapObjects(reader, map);
        } catch (const Error& error) {
            ADD_FAILURE() << error.text.toStdString();
            continue;
        }
        // Matters most for rows such as 100307, 100433 and 100546, which expect the usual three
        // actors: there, data read by mistake shows mainly as a wrong end position.
        EXPECT_TRUE(stream.atEnd()) << "read " << stream.cursor << " of " << bytes.size();
        EXPECT_EQ(row.value(map), row.expected);
    }
}

}  // namespace
}  // namespace tk::testing
