// The actor read from every stored version: each gate's field or default,
// the conversions of old files (name prefix, compass directions, centred and
// side-view positions, fixed item values, equipment from the inventory,
// teams, vehicle types, legacy scripts as triggers), the run-time start
// values, the saved form's gates, and truncation anywhere.

#include "engine/formats/map_fields_templates.h"
#include "engine/formats/map_file.h"
#include "engine/formats/map_read_context.h"
#include "legacy_actor_builder.h"
#include "map_test_support.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tk {
namespace {

using testing::ByteBuilder;
using testing::IdOf;
using testing::StoredActor;
using testing::StoredActorValues;

// Gives the game three statistics, two equipment areas and three teams, which the reader matches
// stored identifiers and positions against. The sizes of these lists decide the sizes of
// StatisticValues and Equipment in the actor that is read, so a test that needs other lists
// replaces them before it calls Read().
class ActorReaderTest : public testing::MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        testing::SetLists({
            {{ResourceList::Statistics, 0}, {IdOf(0xA1), IdOf(0xA2), IdOf(0xA3)}},
            {{ResourceList::EquipmentAreas, 0}, {IdOf(0xB1), IdOf(0xB2)}},
            {{ResourceList::Teams, 0}, {IdOf(0x61), IdOf(0x62), IdOf(0x63)}},
        });
        GameSettings.GridCellSize = 16;
        GameSettings.GridOffset = 0;
        // Old versions take some fields from this global actor, so a test that changes it must not
        // pass the change on to the next one.
        ActorDefaults = Actor{};
    }
    void TearDown() override {
        ActorDefaults = Actor{};
        MapTest::TearDown();
    }
};

// Reads one actor from the bytes of the given version. The actor is passed in already filled, so a
// caller can see which fields the reader leaves alone. The check for the end of the stream catches
// a gate that reads too little; one that reads too much runs out of bytes.
Actor Read(const Bytes& bytes, int32_t version, bool saved = false, Actor actor = {}, const GameMap* map = nullptr) {
    ByteStream stream(bytes);
    FieldReader reader(stream, {version, saved ? StoredForm::Saved : StoredForm::Project}, QStringLiteral("a.qmp"));
    // Has to be set before DescribeActor(), because the map's view mode decides how old positions
    // are converted.
    reader.form.Map = map;
    DescribeActor(reader, actor);
    EXPECT_TRUE(stream.atEnd()) << version << ": read " << stream.cursor << " of " << bytes.size();
    return actor;
}

// Every gate's boundary, read from the bytes that version stores.
TEST_F(ActorReaderTest, EachVersionReadsItsFieldsAndTheDefaultsOfTheRest) {
    // Neighbours such as 100354 and 100355 stand on either side of one gate, so a gate that is off
    // by one version fails here. A new gate needs both of its sides in this list.
    const int32_t versions[] = {100300, 100305, 100306, 100340, 100341, 100354, 100355, 100356, 100357, 100358,
                                100359, 100363, 100364, 100366, 100367, 100368, 100369, 100370, 100371, 100381,
                                100382, 100384, 100385, 100396, 100397, 100482, 100483, 100484, 100520, 100521,
                                100542, 100543, 100554, 100555, 100594, 100595, 100599, 100600, 100601, 100602,
                                100603, 100604, 100610, 100611, 100613, 100614, 100617, 100618, 100619, 100620,
                                100621, 100622, 100628, 100629, 100635, 100636, 100637, 100638, 100642, 100643,
                                100656, 100657, 100662, 100663, 100666, 100667, 100693, 100694, 100699, 100700,
                                100701, 100703, 100704, 100707, 100708, 100709, 100711};
    // One set of values serves all versions; StoredActor() lays it out as the given version stores
    // it.
    const StoredActorValues a;
    for (const int32_t v : versions) {
        SCOPED_TRACE(v);
        const Actor r = Read(StoredActor(a, v).bytes(), v);
        EXPECT_EQ(r.SourceVersion, v);
        EXPECT_EQ(r.Name, v < 100601 ? QStringLiteral("Character Bob") : QStringLiteral("Bob"));
        // Before 100629 there is no title and the name takes its place, in its converted form with
        // the prefix where there is one.
        EXPECT_EQ(r.Title, v < 100629 ? r.Name : a.Title);
        EXPECT_EQ(r.DisableLighting, a.DisableLighting);
        EXPECT_EQ(r.SpritePartColor[1], a.Colors[1]);
        EXPECT_EQ(r.SpritePartColor[11], a.Colors[11]);
        EXPECT_EQ(r.AutoMoveStyle, a.AutoMoveStyle);
        EXPECT_FLOAT_EQ(r.Direction, v < 100543 ? 0.0f : a.Direction);
        EXPECT_EQ(r.FlipHorizontal, a.FlipHorizontal);
        EXPECT_EQ(r.FlipVertical, a.FlipVertical);
        ASSERT_EQ(r.StatisticValues.size(), 3u);
        EXPECT_EQ(r.StatisticValues[0].Current, 11);
        EXPECT_EQ(r.StatisticValues[0].Maximum, 12);
        EXPECT_EQ(r.StatisticValues[1].Current, 21);
        EXPECT_EQ(r.StatisticValues[1].Maximum, 22);
        // Two statistics are stored and the game has three, so the last one stays at 0.
        EXPECT_EQ(r.StatisticValues[2].Current, 0);
        // Before 100397 a position is rounded, halves to even, and moved by 16: 40.5 gives 40 + 16
        // = 56, and 63.5 gives 64 + 16 = 80.
        EXPECT_FLOAT_EQ(r.X, v < 100397 ? 56.0f : a.X);
        EXPECT_FLOAT_EQ(r.Y, v < 100397 ? 80.0f : a.Y);
        EXPECT_FLOAT_EQ(r.Z, v < 100371 ? 0.0f : a.Z);
        EXPECT_EQ(r.NavCellX, v < 100397 ? 64 : 48);  // 56 / 16 rounds to 4 (halves even); 40.5 / 16 to 3
        // The navigation cell is kept as a position on the grid, not as a cell number: 63.5 / 16
        // rounds to 4, and 4 * 16 is 64.
        EXPECT_EQ(r.NavCellY, v < 100397 ? 80 : 64);
        EXPECT_FLOAT_EQ(r.NavDirection, r.Direction);
        EXPECT_EQ(r.ShadowColor, a.ShadowColor);
        EXPECT_FLOAT_EQ(r.Speed, a.Speed);
        // Up to 100354 a reference is stored as a position in a list. Later files store an
        // identifier, and the index is then -2, which means that the identifier counts. The same
        // pair of forms returns below for items, teams and templates.
        if (v < 100355) {
            EXPECT_EQ(r.SpritePartIndex[0], 201);
            EXPECT_EQ(r.SpritePartIndex[11], 212);
        } else {
            EXPECT_EQ(r.SpritePartIndex[0], -2);
            EXPECT_EQ(r.SpritePartId[0], IdOf(0x30));
            EXPECT_EQ(r.SpritePartId[11], IdOf(0x3B));
        }
        if (v < 100357 && v >= 100355) {
            EXPECT_EQ(r.SpritePartId[PartArms], IdOf(0x39));
        }
        EXPECT_EQ(r.WeaponInterval, a.WeaponInterval);
        // Files before equipment areas equip one of the first entry, which
        // goes when none is left (no count stored: 0; the oldest: 1).
        const size_t held = v < 100341 ? 1 : 2;
        ASSERT_EQ(r.Inventory.size(), held);
        if (held == 2) {
            // One of the 31 has moved into the first equipment area; from 100382 on equipment is
            // stored by itself and the inventory stays whole.
            EXPECT_EQ(r.Inventory[0].Count, v < 100382 ? 30 : 31);
        }
        const InventoryEntry& last = r.Inventory.back();
        if (v < 100355)
            EXPECT_EQ(last.ItemIndex, 0);
        else
            EXPECT_EQ(last.ItemId, IdOf(0xC2));
        EXPECT_EQ(last.Count, v <= 100305 ? 1 : v < 100341 ? 0 : 32);
        EXPECT_EQ(last.DropChance, v < 100359 ? 100 : 42);
        EXPECT_EQ(last.LoadedAmmo, v < 100483 ? 0 : 52);
        ASSERT_EQ(r.Equipment.size(), 2u);
        // Before 100382 the first area holds the item taken from the inventory and the second is
        // empty, which is -1. Later files store the areas themselves, here with nothing in the
        // first and an item in the second.
        if (v < 100382) {
            EXPECT_EQ(r.Equipment[0].ItemIndex, v < 100355 ? 1 : -2);
            EXPECT_EQ(r.Equipment[1].ItemIndex, -1);
        } else {
            EXPECT_EQ(r.Equipment[0].ItemIndex, -1);
            EXPECT_EQ(r.Equipment[1].ItemId, IdOf(0xC3));
            EXPECT_EQ(r.Equipment[1].ItemIndex, -2);
            EXPECT_EQ(r.Equipment[1].LoadedAmmo, v < 100484 ? 0 : 61);
        }
        // Bit 0 needs an item identifier in the first area in files before
        // 100521: only the equipped entry of 100355 to 100381 holds one.
        EXPECT_EQ(r.AIFlags, v < 100521 && !(v >= 100355 && v < 100382) ? 1016 : 1017);
        EXPECT_EQ(r.Route, (std::vector<int32_t>{7, 8}));
        EXPECT_EQ(r.NonExistent, v < 100385 ? 0 : a.NonExistent);
        EXPECT_EQ(r.NoDraw, a.NoDraw);
        EXPECT_EQ(r.NoRect, a.NoRect);
        EXPECT_EQ(r.Block, v < 100704 ? 1 : 0);
        if (v < 100643) {
            EXPECT_EQ(r.TeamIndex, 1);
        } else {
            EXPECT_EQ(r.TeamIndex, -2);
            EXPECT_EQ(r.TeamId, a.TeamId);
        }
        EXPECT_EQ(r.Experience, v < 100369 ? 0 : a.Experience);
        EXPECT_EQ(r.Money, v < 100369 ? 0 : a.Money);
        EXPECT_EQ(r.Points, v < 100555 ? 0 : a.Points);
        EXPECT_EQ(r.KeyItemIndex, v < 100595 ? -1 : -2);
        // Files before 100600 hold no vehicle fields, so these are fixed start values. 75 is 64 +
        // 8 + 3, the same type that a stored 1 turns into in version 100629.
        if (v < 100600) {
            EXPECT_EQ(r.Exits, 15);
            EXPECT_FLOAT_EQ(r.ReverseSpeed, -0.15f);
            EXPECT_EQ(r.VehicleType, 75);
        } else {
            EXPECT_FLOAT_EQ(r.Gas, a.Gas);
            EXPECT_FLOAT_EQ(r.MaxGas, a.MaxGas);
            EXPECT_FLOAT_EQ(r.Acceleration, a.Acceleration);
            // Before 100708 the rise and fall speeds are worked out from the turn speed, as 20 and
            // 100 times its value.
            EXPECT_FLOAT_EQ(r.RiseSpeed, v < 100708 ? a.TurnSpeed * 20 : a.RiseSpeed);
            EXPECT_FLOAT_EQ(r.FallSpeed, v < 100708 ? a.TurnSpeed * 100 : a.FallSpeed);
            EXPECT_EQ(r.Exits, a.Exits);
            EXPECT_EQ(r.VehicleType, v < 100709 ? (a.VehicleType | 64) : a.VehicleType);
        }
        if (v < 100604) {
            EXPECT_EQ(r.ManualControl, 1);
            EXPECT_EQ(r.VisualDistance, 640);
            // The angles are in radians: a quarter turn for the field of view and a full turn for
            // the turning range.
            EXPECT_FLOAT_EQ(r.FieldOfView, 1.5707964f);
            EXPECT_FLOAT_EQ(r.TurningRange, 6.2831855f);
        } else {
            EXPECT_EQ(r.ManualControl, a.ManualControl);
            EXPECT_EQ(r.Turning, a.Turning);
            EXPECT_EQ(r.Strafing, a.Strafing);
            EXPECT_EQ(r.AutomaticControl, a.AutomaticControl);
            EXPECT_EQ(r.VisualDistance, a.VisualDistance);
            EXPECT_FLOAT_EQ(r.TurningRange, a.TurningRange);
        }
        EXPECT_FLOAT_EQ(r.ScaleZ, v < 100636 ? 1.0f : a.ScaleZ);
        if (v < 100637) {
            EXPECT_EQ(r.Effects.size(), ActorDefaults.Effects.size());
        } else {
            ASSERT_EQ(r.Effects.size(), 1u);
            EXPECT_EQ(r.Effects[0].EffectId, a.EffectId);
            EXPECT_EQ(r.Effects[0].EffectIndex, -2);
            EXPECT_EQ(r.Effects[0].IsActorGraphic, a.EffectIsGraphic);
            EXPECT_EQ(r.Effects[0].Shadow, v < 100638 ? 0 : a.EffectShadow);
            EXPECT_EQ(r.Effects[0].ShadowColor, v < 100638 ? 0x22000000 : a.EffectShadowColor);
        }
        EXPECT_EQ(r.TemplateIndex, -2);
        EXPECT_EQ(r.TemplateId, v < 100611 ? IdOf(1) : a.TemplateId);
        // The interface has had three forms: none stored, which gives the name "*"; an identifier
        // from 100618 on; and a name from 100667 on. Kind tells them apart.
        if (v < 100618) {
            EXPECT_EQ(r.Interface.Kind, -3);
            EXPECT_EQ(r.Interface.Name, QStringLiteral("*"));
        } else if (v < 100667) {
            EXPECT_EQ(r.Interface.Kind, -4);
            EXPECT_EQ(r.Interface.Id, a.InterfaceId);
        } else {
            EXPECT_EQ(r.Interface.Kind, -2);
            EXPECT_EQ(r.Interface.Name, a.InterfaceName);
        }
        EXPECT_EQ(r.ActionIconIndex, v < 100657 ? -3 : -2);
        EXPECT_EQ(r.DeadActionIconId, v < 100657 ? UniqueIdAny : a.DeadActionIcon);
        // The stored values hold no script text here, so no version may make a trigger.
        EXPECT_TRUE(r.Triggers.empty());
        EXPECT_TRUE(r.LegacyScripts.empty());
        if (v < 100694) {
            EXPECT_TRUE(r.Variables.empty());
        } else {
            ASSERT_EQ(r.Variables.size(), 1u);
            EXPECT_EQ(SymbolName(r.Variables[0].Symbol), a.VariableName);
            EXPECT_EQ(r.Variables[0].Inherited, v < 100700 ? 0 : a.VariableFlag);
        }
        EXPECT_EQ(r.CursorIgnoreObstructions, v < 100701 ? 0 : a.CursorIgnoreObstructions);
        // The run-time start values of a project read.
        EXPECT_EQ(r.PlayerIndex, -1);
        EXPECT_EQ(r.FollowActor, -1);
        EXPECT_EQ(r.CanMove, 1);
        // The box is worked out from the position and rounded with halves to even: an X of 40.5
        // gives -231.5 and so -232.
        EXPECT_EQ(r.RegionBox.x1, int32_t(std::nearbyint(r.X - 272)));
        EXPECT_EQ(r.RegionBox.z2, int32_t(std::nearbyint(r.Z + 256)));
    }
}

TEST_F(ActorReaderTest, CompassPointsBecomeAnglesAndSideViewMapsMoveOldYs) {
    StoredActorValues a;
    // The eight compass points are an eighth of a turn apart and start at -pi, so the angle is
    // point * pi / 4 - pi: point 2 gives -pi / 2 and point 7 gives 3 * pi / 4.
    const struct {
        int32_t point;
        float direction;
    } points[] = {{0, -3.1415927f}, {4, 0.0f}, {2, -1.5707964f}, {7, 2.3561945f}};
    for (const auto& p : points) {
        a.CompassPoint = p.point;
        EXPECT_FLOAT_EQ(Read(StoredActor(a, 100542).bytes(), 100542).Direction, p.direction) << p.point;
    }

    GameMap sideView;
    sideView.ViewMode = 2;
    // 63.5 rounds to 64, plus 16 is 80; 80 / 32 truncates to 2, plus 16.
    EXPECT_FLOAT_EQ(Read(StoredActor(a, 100396).bytes(), 100396, false, {}, &sideView).Y, 18.0f);
    a.Y = 100.0f;
    // 100 / 32 truncates to 3, plus 16 is 19. From 100660 on the stored Y stands, even on a
    // side-view map.
    EXPECT_FLOAT_EQ(Read(StoredActor(a, 100659).bytes(), 100659, false, {}, &sideView).Y, 19.0f);
    EXPECT_FLOAT_EQ(Read(StoredActor(a, 100660).bytes(), 100660, false, {}, &sideView).Y, 100.0f);
}

TEST_F(ActorReaderTest, StatisticsAreMatchedByIdentifierAndUnknownOnesSkipped) {
    StoredActorValues a;
    // The stored order differs from the game's. 0xA3 comes first but is the game's third
    // statistic, so its 31 has to land in place 2. The game has no 0xEE; its entry is dropped, but
    // its bytes must still be read or the fields after it would shift.
    a.Statistics = {{IdOf(0xA3), 31, 32}, {IdOf(0xA1), 11, 12}, {IdOf(0xA2), 21, 22}, {IdOf(0xEE), 91, 92}};
    const Actor r = Read(StoredActor(a, 100711).bytes(), 100711);
    ASSERT_EQ(r.StatisticValues.size(), 3u);
    EXPECT_EQ(r.StatisticValues[0].Maximum, 12);
    EXPECT_EQ(r.StatisticValues[1].Maximum, 22);
    EXPECT_EQ(r.StatisticValues[2].Current, 31);

    // A game with one statistic passes over the second unnamed pair.
    testing::SetListIds(ResourceList::Statistics, 0, {IdOf(0xA1)});
    const Actor old = Read(StoredActor(StoredActorValues{}, 100366).bytes(), 100366);
    ASSERT_EQ(old.StatisticValues.size(), 1u);
    EXPECT_EQ(old.StatisticValues[0].Current, 11);
}

// Records sharing an identifier: the k-th entry stored with it lands on the
// k-th record holding it; an entry beyond them is dropped, and a unique
// identifier still takes its first entry.
TEST_F(ActorReaderTest, EntriesSharingAnIdentifierLandOnTheirOwnRecords) {
    testing::SetListIds(ResourceList::Statistics, 0, {IdOf(0xA1), IdOf(0xA2), IdOf(0xA1)});
    StoredActorValues a;
    // The first 0xA1 goes to record 0, the second to record 2, and the third finds no record left,
    // so 41 is dropped. 0xA2 has one record, which takes 21, and its second entry with 51 is
    // dropped.
    a.Statistics = {{IdOf(0xA1), 11, 12}, {IdOf(0xA2), 21, 22}, {IdOf(0xA1), 31, 32},
                    {IdOf(0xA1), 41, 42}, {IdOf(0xA2), 51, 52}};
    const Actor r = Read(StoredActor(a, 100711).bytes(), 100711);
    ASSERT_EQ(r.StatisticValues.size(), 3u);
    EXPECT_EQ(r.StatisticValues[0].Current, 11);
    EXPECT_EQ(r.StatisticValues[1].Current, 21);
    EXPECT_EQ(r.StatisticValues[2].Current, 31);

    // Through the writer: statistics and equipment areas that share one.
    testing::SetListIds(ResourceList::Statistics, 0, {IdOf(0xA1), IdOf(0xA1)});
    testing::SetListIds(ResourceList::EquipmentAreas, 0, {IdOf(0xB1), IdOf(0xB1)});
    testing::SetListIds(ResourceList::Items, 0, {IdOf(0xC1), IdOf(0xC2)});
    Actor actor;
    // Here the maximum comes first and the current value second, the other way round from the
    // stored entries above.
    actor.StatisticValues = {{1, 2}, {3, 4}};
    actor.Equipment.resize(2);
    // Set as a position in the item list; the writer stores the identifier found there, so
    // position 1 comes back as 0xC2.
    actor.Equipment[0].ItemIndex = 1;
    actor.Equipment[1].ItemIndex = 0;
    ByteStream stream;
    WriteActor(actor, stream, false);
    // Read() expects the bytes to end with the actor, so nothing may follow it in the buffer.
    stream.Trim();
    const Actor back = Read(stream.buffer, 100711);
    ASSERT_EQ(back.StatisticValues.size(), 2u);
    EXPECT_EQ(back.StatisticValues[0].Maximum, 1);
    EXPECT_EQ(back.StatisticValues[1].Maximum, 3);
    EXPECT_EQ(back.StatisticValues[1].Current, 4);
    ASSERT_EQ(back.Equipment.size(), 2u);
    EXPECT_EQ(back.Equipment[0].ItemId, IdOf(0xC2));
    EXPECT_EQ(back.Equipment[1].ItemId, IdOf(0xC1));
}

TEST_F(ActorReaderTest, TheOldestFilesNameItemsByFixedIdentifiers) {
    const UniqueId gold{{0xda, 0x79, 0x06, 0xd3, 0xfe, 0xf6, 0x16, 0x4f, 0xc3, 0x3e, 0xbc, 0x20, 0x4c, 0xf6, 0xde, 0x21}};
    const UniqueId potion{{0x62, 0x3c, 0x3a, 0x11, 0xca, 0xd2, 0x55, 0x6b, 0xfe, 0xb2, 0x7d, 0xd5, 0x57, 0x27, 0xe7, 0x82}};
    // The order gives the positions expected below: the potion is item 1 and gold is item 2.
    testing::SetListIds(ResourceList::Items, 0, {IdOf(0x01), potion, gold});
    testing::SetListIds(ResourceList::EquipmentAreas, 0, {});
    StoredActorValues a;
    a.Inventory = {{0, {}, 0, 0, 0}, {1, {}, 0, 0, 0}};
    // Position 0 appends gold, 1 names an item the game lacks, 3 sets the
    // potion's count, 2 with 0 and 13 (past the table) do nothing.
    a.FixedItemValues = {5, 6, 0, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 44};
    const Actor r = Read(StoredActor(a, 100305).bytes(), 100305);
    // The two entries held are items 0 and 1. The potion is already among them and only gets its
    // count; gold is not, so it is added at the end. Item 0 is not in the table and keeps the
    // count of 1.
    ASSERT_EQ(r.Inventory.size(), 3u);
    EXPECT_EQ(r.Inventory[0].Count, 1);
    EXPECT_EQ(r.Inventory[1].ItemIndex, 1);
    EXPECT_EQ(r.Inventory[1].Count, 9);
    EXPECT_EQ(r.Inventory[1].DropChance, 100);
    EXPECT_EQ(r.Inventory[2].ItemIndex, 2);
    EXPECT_EQ(r.Inventory[2].Count, 5);
    EXPECT_TRUE(r.Equipment.empty());  // no areas: the first item stays held
}

TEST_F(ActorReaderTest, BeforeEquipmentAreasTheFirstItemIsEquipped) {
    StoredActorValues a;
    a.Inventory = {{3, {}, 2, 0, 0}, {4, {}, 1, 0, 0}};
    // 100354 is the last version that names items by position, so the equipped item can be checked
    // by its index.
    Actor r = Read(StoredActor(a, 100354).bytes(), 100354);
    ASSERT_EQ(r.Inventory.size(), 2u);  // two held, one now equipped
    EXPECT_EQ(r.Inventory[0].Count, 1);
    EXPECT_EQ(r.Equipment[0].ItemIndex, 3);

    a.Inventory = {{3, {}, 1, 0, 0}, {4, {}, 1, 0, 0}};
    r = Read(StoredActor(a, 100354).bytes(), 100354);
    // Equipping took the only one of item 3. Its entry went with it, and item 4 moved up to the
    // front.
    ASSERT_EQ(r.Inventory.size(), 1u);
    EXPECT_EQ(r.Inventory[0].ItemIndex, 4);

    // A fresh record (the model's PlayerIndex is -1) takes the count path too.
    a.Inventory = {{3, {}, 2, 0, 0}};
    r = Read(StoredActor(a, 100340).bytes(), 100340);
    ASSERT_EQ(r.Inventory.size(), 0u);  // no count stored: 0, and equipping takes the entry
    EXPECT_EQ(r.Equipment[0].ItemIndex, 3);
}

TEST_F(ActorReaderTest, OldTeamsAreCappedAndOldVehicleTypesConverted) {
    StoredActorValues a;
    // Up to the last team a stored index stands; past it, it becomes the last.
    for (const auto& [stored, read] : {std::pair{1, 1}, std::pair{2, 2}, std::pair{3, 2}, std::pair{9, 2}}) {
        a.TeamIndex = stored;
        // 100642 is the last version that stores a team as a position. The game has three teams,
        // so 2 is the highest index and both 3 and 9 become 2.
        EXPECT_EQ(Read(StoredActor(a, 100642).bytes(), 100642).TeamIndex, read) << stored;
    }

    a.Acceleration = 0;
    // Three steps apply in turn, each up to its own version: 1 becomes 3 up to 100629, 3 gains the
    // 8 up to 100660, and the 64 is added up to 100708. In 100629 a stored 1 passes through all
    // three: 1, 3, 11, 75. In 100630 it only gains the 64.
    const struct {
        int32_t version, stored, read;
    } cases[] = {
        {100629, 1, 3 | 8 | 64}, {100630, 1, 1 | 64}, {100660, 3, 11 | 64},
        {100661, 3, 3 | 64},     {100708, 2, 2 | 64}, {100709, 2, 2},
    };
    for (const auto& c : cases) {
        a.VehicleType = c.stored;
        EXPECT_EQ(Read(StoredActor(a, c.version).bytes(), c.version).VehicleType, c.read) << c.version;
    }
}

TEST_F(ActorReaderTest, OldEffectsComeFromTheDefaultActorAndColourABodilessActor) {
    ActorDefaults.Effects = DefaultActorEffects();
    // Values of the test's own, which show that the effect was copied from ActorDefaults and not
    // made anew.
    ActorDefaults.Effects[0].Color = 0x11223344;
    ActorDefaults.Effects[0].Specular = 0x55;
    StoredActorValues a;
    a.HasEffect = false;
    testing::SetListIds(ResourceList::SpriteSets, 0, {});
    const Actor r = Read(StoredActor(a, 100662).bytes(), 100662);
    ASSERT_EQ(r.Effects.size(), 1u);
    EXPECT_EQ(r.Effects[0].Color, 0x11223344);
    // The body is an unresolved sprite (-2), not none: its colour stays.
    EXPECT_EQ(r.SpritePartColor[PartBody], a.Colors[0]);

    // One version later a stored list without effects is taken as it is, and the default actor's
    // effect is no longer put in.
    EXPECT_TRUE(Read(StoredActor(a, 100663).bytes(), 100663).Effects.empty());
}

TEST_F(ActorReaderTest, LegacyScriptsBecomeTriggersInTheirOrder) {
    StoredActorValues a;
    a.LegacyScripts[0] = QStringLiteral("MsgBox.Show(\"act\", -1)");
    a.LegacyScripts[7] = QStringLiteral("MsgBox.Show(\"touch\", -1)");
    a.LegacyScripts[5] = QStringLiteral("MsgBox.Show(\"exit\", -1)");
    a.LegacyScripts[2] = QStringLiteral("MsgBox.Show(\"lost\", -1)");
    // 100619 is the last version whose scripts are turned into triggers. The triggers do not
    // follow the order of the script numbers: 0, 7, 2, 5 is the order expected. The event
    // arguments are source text, so the quotes around Character belong to the value.
    const Actor r = Read(StoredActor(a, 100619).bytes(), 100619);
    ASSERT_EQ(r.Triggers.size(), 4u);
    EXPECT_EQ(r.Triggers[0].Event, BuiltInSymbols.TriggerActorAction);
    EXPECT_TRUE(r.Triggers[0].Arguments.empty());
    EXPECT_EQ(r.Triggers[1].Event, BuiltInSymbols.TriggerActorTouchedActor);
    EXPECT_EQ(r.Triggers[1].Arguments, (std::vector<QString>{QStringLiteral("\"Character\""), QStringLiteral("0")}));
    EXPECT_EQ(r.Triggers[2].Event, BuiltInSymbols.TriggerActorLostEnemy);
    EXPECT_EQ(r.Triggers[2].Arguments, (std::vector<QString>{QStringLiteral("\"Character\"")}));
    EXPECT_EQ(r.Triggers[3].Event, BuiltInSymbols.TriggerActorExited);
    EXPECT_EQ(r.Triggers[3].Script.Text, a.LegacyScripts[5]);

    // 100601 has no exit script; 100620 and 100621 drop theirs for the list.
    EXPECT_EQ(Read(StoredActor(a, 100601).bytes(), 100601).Triggers.size(), 3u);
    EXPECT_TRUE(Read(StoredActor(a, 100621).bytes(), 100621).Triggers.empty());
}

TEST_F(ActorReaderTest, TheSavedFormGatesItsRunTimeState) {
    StoredActorValues a;
    a.NonExistent = 1;
    for (const int32_t v : {100622, 100669, 100670, 100687, 100688, 100689, 100690, 100711}) {
        SCOPED_TRACE(v);
        // Filled before reading to tell two cases apart: a field that the version does not store
        // keeps its old value, as PoseDuration does before 100670.
        Actor before;
        before.PoseDuration = 5;
        before.InCamera = 6;
        // Unlike those fields this list must not survive: before 100690 it comes back empty.
        before.Supports = {Push{}};
        before.RegionBox.z2 = 77;
        const Actor r = Read(StoredActor(a, v, true).bytes(), v, true, before);
        // A saved actor brings its own navigation cell, so it is taken as stored and not worked
        // out from the position as in a project.
        EXPECT_EQ(r.NavCellX, a.NavCellX);
        EXPECT_EQ(r.NavCellY, a.NavCellY);
        EXPECT_FLOAT_EQ(r.NavDirection, a.Direction);
        // The expected numbers differ from field to field, so a value read from a neighbour's
        // place would show.
        EXPECT_EQ(r.RemovalRequest, 3001);
        EXPECT_EQ(r.RegionBox.x1, 3013);
        EXPECT_EQ(r.RegionBox.z2, 77);  // only the four Longs are stored
        EXPECT_EQ(r.FollowActor, -1);   // a non-existent actor follows nobody
        EXPECT_EQ(r.PlayerIndex, 3020);
        EXPECT_EQ(r.PoseDuration, v < 100670 ? 5 : 3029);
        // The field is one byte wide and keeps the low 8 bits: 3044 - 11 * 256 = 228.
        EXPECT_EQ(r.InCamera, v < 100688 ? 6 : uint8_t(3044));
        EXPECT_EQ(r.Supports.size(), v < 100690 ? 0u : 1u);
    }
}

TEST_F(ActorReaderTest, ACutActorFailsWhereverItIsCut) {
    const StoredActorValues a;
    for (const int32_t v : {100300, 100400, 100600, 100650, 100711}) {
        const Bytes whole = StoredActor(a, v).bytes();
        // Starts with no bytes at all and goes on in steps of 7, which reaches many kinds of field
        // without trying each length. The full length is left out, since a whole actor has to read
        // without an error.
        for (size_t cut = 0; cut < whole.size(); cut += 7) {
            const Bytes part(whole.begin(), whole.begin() + std::ptrdiff_t(cut));
            ByteStream stream(part);
            FieldReader reader(stream, {v, StoredForm::Project}, QStringLiteral("a.qmp"));
            Actor actor;
            // A short file has to end in an Error and must not pass as an actor whose last fields
            // hold defaults.
            EXPECT_THROW(DescribeActor(reader, actor), Error) << v << " cut at " << cut;
        }
    }
}

}  // namespace
}  // namespace tk
