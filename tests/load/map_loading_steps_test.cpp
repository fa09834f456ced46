// The steps that surround the records of a map read: the linker's calls in
// their order, doors and lights entered in the bucket grid with each door's
// box, fields finished and effect playbacks started afresh, the weather left
// to its builder, old bullets read by their gates, and the counts of old
// files bounded by what each version's records take.

#include "engine/base/conversions.h"
#include "engine/base/error.h"
#include "engine/base/settings.h"
#include "engine/formats/event_script_block.h"
#include "engine/formats/map_buckets.h"
#include "engine/formats/map_fields.h"
#include "engine/formats/map_file.h"
#include "engine/load/map_linking.h"
#include "engine/formats/map_reader.h"
#include "engine/load/map_loading.h"
#include "engine/load/world_port.h"
#include "support/recording_host.h"
#include "formats/map_test_support.h"
#include "support/byte_builder.h"
#include "support/legacy_objects_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace tk::testing {
namespace {

UniqueId Filled(uint8_t value) {
    UniqueId id;
    FillUniqueId(id, value);
    return id;
}

class RecordingLinker : public NullMapLinker {
public:
    void LinkActor(int32_t map, int32_t actor, bool full) override {
        calls.push_back(QStringLiteral("actor %1 %2 %3").arg(map).arg(actor).arg(full));
    }
    void LinkMapReferences(int32_t map) override { calls.push_back(QStringLiteral("references %1").arg(map)); }
    void ResolveMapReference(MapReference& reference, bool interface, bool loadNow) override {
        calls.push_back(QStringLiteral("parent %1 %2 %3 %4").arg(reference.Name).arg(reference.Kind).arg(interface).arg(loadNow));
        // The resolver may enter a placeholder for a map not loaded yet.
        if (addPlaceholder) {
            GameMap placeholder;
            placeholder.Name = reference.Name;
            placeholder.NotLoaded = true;
            reference.Kind = Maps.Append(std::move(placeholder));
        }
    }
    bool addPlaceholder = false;
    std::vector<QString> calls;
};

class DoorBoxServices : public NullWorldPort {
public:
    void GetDoorBox(int32_t map, int32_t door, float opening, std::array<int32_t, 6>& box) override {
        asked.push_back({map, door, opening});
        box = {door, 2, 3, 4, 5, 6};
    }
    struct Ask {
        int32_t map, door;
        float opening;
    };
    std::vector<Ask> asked;
};

class MapReadStepsTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        InstallPort(&EnginePorts::mapLinker, &linker);
        InstallPort(&EnginePorts::world, &services);
        // One effect of two layers, each limited to five particles.
        Effects.resize(2);
        Effects[1].Id = Filled(0x61);
        Effects[1].Graphics.resize(1);
        Effects[1].Graphics[0].ParticleLimitMin = Effects[1].Graphics[0].ParticleLimitMax = 5;
        Effects[1].Timeline = {{EffectKey{.Layer = 0}, EffectKey{.Layer = 1}}};
    }
    void TearDown() override {
        InstallPort(&EnginePorts::mapLinker, nullptr);
        InstallPort(&EnginePorts::world, nullptr);
        MapTest::TearDown();
    }

    // A map of 8 x 8 cells and one level: a bucket grid of 2 x 2 x 1.
    static GameMap SmallMap() { return SquareMap(8); }

    static void ExpectStartedPlayback(const std::vector<EffectLayerState>& playback) {
        ASSERT_EQ(playback.size(), 2u);
        EXPECT_EQ(playback[0].ParticleLimit, 5);
    }

    RecordingLinker linker;
    DoorBoxServices services;
};

TEST_F(MapReadStepsTest, TheLinkerIsCalledInOrderForTheParentEveryActorAndTheReferences) {
    GameMap map = SmallMap();
    map.ParentMap = {-2, QStringLiteral("Overworld"), {}};
    map.Actors.resize(3);
    const Bytes file = BuildMapFile(map);

    for (const bool playing : {false, true}) {
        SCOPED_TRACE(playing);
        PlayingFlag = playing;
        Maps = MapList();
        Maps.Append();
        Maps.Append();
        linker.calls.clear();
        // In the editor the resolver enters a placeholder while the record is being read.
        linker.addPlaceholder = !playing;
        ReadMap(file, QStringLiteral("Town"), 1, false);
        std::vector<QString> expected;
        // Outside play the parent is looked up among the maps, as IsInterface stood before the settings.
        if (!playing) expected.push_back(QStringLiteral("parent Overworld -2 0 0"));
        for (int32_t actor = 0; actor < 3; ++actor) expected.push_back(QStringLiteral("actor 1 %1 0").arg(actor));
        expected.push_back(QStringLiteral("references 1"));
        EXPECT_EQ(linker.calls, expected);
        EXPECT_EQ(Maps[1].Actors.size(), 3u);
        if (!playing) {
            ASSERT_EQ(Maps.UpperBound(), 2);
            EXPECT_EQ(Maps[1].ParentMap.Kind, 2);
            EXPECT_TRUE(Maps[2].NotLoaded);
        }
    }

    // A saved game's lists link every actor with the full flag and leave the references.
    PlayingFlag = true;
    ByteStream saved;
    WriteMapObjects(saved, map, true);
    saved.Trim();
    linker.calls.clear();
    ByteStream in(saved.buffer);
    ReadMapObjects(in, Maps[0], {FormatVersion, StoredForm::Saved, {.Playing = true}});
    FinishMapObjects(0, true);
    EXPECT_EQ(linker.calls, (std::vector<QString>{"actor 0 0 1", "actor 0 1 1", "actor 0 2 1"}));
}

TEST_F(MapReadStepsTest, DoorsAndLightsAreEnteredInTheirBucketsWithEachDoorsBox) {
    GameMap map = SmallMap();
    map.Doors.resize(3);
    map.Doors[0].X = 100, map.Doors[0].Y = 100, map.Doors[0].OpenAmount = 0.25f;
    map.Doors[1].X = 100, map.Doors[1].Y = 90, map.Doors[1].OpenAmount = -0.5f;
    // Placed outside the map: in no bucket, and the map still reads.
    map.Doors[2].X = 5000, map.Doors[2].Y = 5000;
    map.Lights.resize(1);
    map.Lights[0].X = 60, map.Lights[0].Y = 60, map.Lights[0].Radius = 100;
    Maps.Append();
    ReadMap(BuildMapFile(map), QStringLiteral("Town"), 0, false);

    GameMap& back = Maps[0];
    auto doors = [&](int x, int y) {
        const BucketIndexList& list = BucketAt(back, x, y, 0)->Doors;
        return std::vector<int32_t>(list.Entries.begin(), list.Entries.begin() + (list.Count + 1));
    };
    EXPECT_EQ(doors(0, 1), std::vector<int32_t>{0});
    EXPECT_EQ(doors(0, 0), std::vector<int32_t>{1});
    EXPECT_TRUE(doors(1, 0).empty());
    EXPECT_TRUE(doors(1, 1).empty());
    for (int x = 0; x <= 1; ++x)
        for (int y = 0; y <= 1; ++y) EXPECT_EQ(BucketAt(back, x, y, 0)->Lights.Count, 0) << x << y;

    ASSERT_EQ(services.asked.size(), 3u);
    EXPECT_EQ(services.asked[0].opening, 0.25f);
    EXPECT_EQ(services.asked[1].door, 1);
    EXPECT_EQ(services.asked[1].opening, -0.5f);
    EXPECT_EQ(back.Doors[2].Box, (CollisionBox{2, 2, 3, 4, 5, 6}));
}

TEST_F(MapReadStepsTest, FieldsAreFinishedAndEffectsStartAfresh) {
    GameMap map = SmallMap();
    map.IsInterface = true;
    map.DesignWidth = 800, map.DesignHeight = 600;
    map.CloudParticleUpper = 9, map.RainParticleUpper = 9;
    map.Backgrounds.resize(1);
    map.Backgrounds[0].Effect = 1;
    map.Fields.resize(2);
    map.Fields[0].Disabled = 1;
    map.Fields[0].Color1 = {0, 11, 12, 13, 14};
    map.Fields[0].Height = 30;
    map.Fields[1].Associated = 0;
    map.Fields[1].Color1 = {0, 21, 22, 23, 24};
    map.Fields[1].EffectIndex = 1;
    map.PickUps.resize(1);
    map.PickUps[0].EffectIndex = 1;
    const Bytes file = BuildMapFile(map);

    PlayingFlag = true;
    ReadMap(file, QStringLiteral("Menu"), Maps.Append(), false);
    const GameMap& back = Maps[0];
    // The child read after its disabled parent takes its state and that state's colours.
    EXPECT_EQ(back.Fields[0].State, 3);
    EXPECT_EQ(back.Fields[1].State, 3);
    EXPECT_EQ(back.Fields[1].Color1[0], 24);
    EXPECT_EQ(back.Fields[0].LoadHeight, 30);
    EXPECT_EQ(back.Fields[0].Spawner, -1);
    // The effects found by identifier start their playback; the references wait for the linker.
    EXPECT_EQ(back.Fields[1].EffectIndex, -2);
    ExpectStartedPlayback(back.Fields[1].EffectPlayback);
    EXPECT_TRUE(back.Fields[0].EffectPlayback.empty());
    ExpectStartedPlayback(back.Backgrounds[0].Playback);
    ExpectStartedPlayback(back.PickUps[0].EffectPlayback);
    // No weather until the builder makes it.
    EXPECT_EQ(back.CloudParticleUpper, -1);
    EXPECT_EQ(back.RainParticleUpper, -1);
}

TEST_F(MapReadStepsTest, LegacyDynamicObjectsAreFinishedAsTheirNewRecords) {
    ByteStream script;
    WriteEventScript(script, EventScript{}, false, false);
    script.Trim();
    LegacyObjectLists lists{100600, false, script.buffer};
    // The effect's box stands 16 right of and 32 below its origin.
    Effects[1].BoxLeft = 16, Effects[1].BoxTop = 32;
    Effects[1].Width = 10, Effects[1].Height = 20;
    lists.DynamicObjects = {{.Name = QStringLiteral("Lamp"), .EffectId = Filled(0x61), .Color = 0x0A0B0C0D, .X = 100,
                             .Y = 200, .Z = 7, .ScaleX = 2, .ScaleY = 3, .Anchor = 3}};
    const Bytes bytes = BuildLegacyObjectLists(lists).bytes();
    auto read = [&](bool interface) {
        ByteStream stream(bytes);
        FieldReader reader(stream, {lists.Version, StoredForm::Project});
        GameMap map = SmallMap();
        map.IsInterface = interface;
        DescribeMapObjects(reader, map);
        return map;
    };

    const GameMap menu = read(true);
    ASSERT_EQ(menu.Fields.size(), 1u);
    const InterfaceField& field = menu.Fields[0];
    EXPECT_EQ(field.Width, 20);
    EXPECT_EQ(field.Height, 60);
    EXPECT_EQ(field.FittedHeight, 60);
    EXPECT_EQ(field.LoadHeight, 60);
    EXPECT_EQ(field.Color1[0], 0x0A0B0C0D);
    ExpectStartedPlayback(field.EffectPlayback);

    // On a map a corner-anchored object moves by its effect's offsets and stands on the floor.
    const GameMap town = read(false);
    ASSERT_EQ(town.Actors.size(), 1u);
    EXPECT_EQ(town.Actors[0].X, 84.0f);
    EXPECT_EQ(town.Actors[0].Y, 168.0f);
    EXPECT_EQ(town.Actors[0].Z, 0.0f);
    ExpectStartedPlayback(town.Actors[0].Effects[0].LayerPlayback);
}

// ---------------------------------------------------------------- bullets of older saves

struct BulletCase {
    int32_t version;
    bool skipped, lastHit, effects, sound, explosive;
};

TEST_F(MapReadStepsTest, OldBulletsReadTheirGatesAndTakeTheRestFromTheirItem) {
    Items.resize(1);
    Items[0].ProjectileEffect.Index = 1;
    Items[0].ImpactDelay = 2;
    Items[0].DamageOn = 1;
    Items[0].ResultSound.Index = 7;
    // Each gate below and at its own version.
    for (const BulletCase& c : {BulletCase{100374, true, false, false, false, false},
                                BulletCase{100375, true, true, false, false, false},
                                BulletCase{100390, true, true, false, false, false},
                                BulletCase{100391, false, true, false, false, false},
                                BulletCase{100399, false, true, false, false, false},
                                BulletCase{100400, false, true, true, false, false},
                                BulletCase{100480, false, true, true, false, false},
                                BulletCase{100481, false, true, true, true, false},
                                BulletCase{100507, false, true, true, true, false},
                                BulletCase{100508, false, true, true, true, true},
                                BulletCase{100711, false, true, true, true, true}}) {
        SCOPED_TRACE(c.version);
        ByteBuilder out;
        out.Single(1.5f).Single(2.5f).Single(3.5f).Single(0.25f).Single(4.5f);
        if (c.skipped) out.Fill(0xEE, 4);
        out.Long(12).Long(0).Single(300.5f).Single(0.75f);
        if (c.lastHit) out.Long(13);
        if (c.effects) {
            out.Long(1).Long(14).Byte(99).Byte(2).Byte(0).Byte(0).Byte(0).Long(15).Long(16).Byte(3).Byte(1);
            out.Long(17).Long(18).Single(2).Single(3).Single(4).Byte(1).Long(19);
        }
        if (c.sound) out.Long(20);
        if (c.explosive) out.Byte(3);
        ByteStream stream(out.bytes());
        FieldReader reader(stream, {c.version, StoredForm::Saved});
        Bullet bullet;
        bullet.Damage = 55;  // kept where an old save stores nothing
        DescribeBullet(reader, bullet);
        EXPECT_EQ(stream.remaining(), 0);
        EXPECT_EQ(bullet.X, 1.5f);
        EXPECT_EQ(bullet.ItemValue4, 4.5f);
        EXPECT_EQ(bullet.Owner, 12);
        EXPECT_EQ(bullet.Range, 300.5f);
        EXPECT_EQ(bullet.Speed, 0.75f);
        EXPECT_EQ(bullet.LastHitActor, c.lastHit ? 13 : -1);
        EXPECT_EQ(bullet.EffectIndex, 1);
        EXPECT_EQ(bullet.ItemValue1, c.effects ? 14 : 1);
        EXPECT_EQ(bullet.Mode, c.effects ? 99 : 4);
        EXPECT_EQ(bullet.ItemByte, c.effects ? 2 : 1);
        EXPECT_EQ(bullet.Damage, c.effects ? 15 : 55);
        EXPECT_EQ(bullet.ScaleY, c.effects ? 3.0f : 1.0f);
        EXPECT_EQ(bullet.Marker, c.effects ? 19 : -1);
        EXPECT_EQ(bullet.ItemValue2, c.sound ? 20 : 7);
        EXPECT_EQ(bullet.ExplosiveKind, c.explosive ? 3 : 2);
        ExpectStartedPlayback(bullet.EffectPlayback);
    }

    // Without an item an old bullet has no effect and no sound.
    ByteBuilder out;
    out.Single(0).Single(0).Single(0).Single(0).Single(0).Long(0).Long(-1).Single(0).Single(0).Long(0);
    ByteStream stream(out.bytes());
    FieldReader reader(stream, {100399, StoredForm::Saved});
    Bullet bullet;
    DescribeBullet(reader, bullet);
    EXPECT_EQ(bullet.EffectIndex, -1);
    EXPECT_EQ(bullet.Mode, 0);
    EXPECT_EQ(bullet.ItemValue2, -1);
    EXPECT_EQ(bullet.ExplosiveKind, 0);
}

// ---------------------------------------------------------------- counts of older files

TEST_F(MapReadStepsTest, OldCountsAreBoundedByWhatTheirVersionStores) {
    ByteStream script;
    WriteEventScript(script, EventScript{}, false, false);
    script.Trim();
    // Many blocking boxes of four Longs each, near the end of a 100400 section.
    LegacyObjectLists lists{100400, false, script.buffer};
    lists.BlockingBoxes.assign(100, {1, 2, 3, 4, 0, 0});
    Bytes bytes = BuildLegacyObjectLists(lists).bytes();
    {
        ByteStream stream(bytes);
        FieldReader reader(stream, {100400, StoredForm::Project});
        GameMap map = SmallMap();
        DescribeMapObjects(reader, map);
        EXPECT_EQ(stream.remaining(), 0);
        EXPECT_EQ(map.BlockingBoxes.size(), 100u);
    }
    // A count past what the bytes left can hold is still refused before anything is made.
    const auto at = size_t(4 + 4 + 4);  // after the dynamic objects, doors and zones
    int32_t upper = 1000;
    std::memcpy(bytes.data() + at, &upper, 4);
    ByteStream stream(bytes);
    FieldReader reader(stream, {100400, StoredForm::Project});
    GameMap map = SmallMap();
    EXPECT_THROW(DescribeMapObjects(reader, map), Error);
}

}  // namespace
}  // namespace tk::testing
