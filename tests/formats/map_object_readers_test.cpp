// Doors, zones, blocking boxes, pick-ups, lights, speakers and spawn points
// read from the bytes old versions store: each gate's field or default, the
// conversions of old files, and truncation.

#include "engine/formats/event_script_block.h"
#include "engine/formats/map_fields_templates.h"
#include "engine/formats/map_read_context.h"
#include "legacy_actor_builder.h"
#include "map_test_support.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tk {
namespace {

using testing::ByteBuilder;
using testing::IdOf;
using testing::OldScriptBlock;

// Builds the bytes of one map record by hand for a given format version, reads them back through
// the matching Describe function and compares the fields. The Stored builders put each value
// behind the version gate that introduced, changed or dropped it, and the tests repeat those gates
// as conditions on v, so a changed gate has to be changed in both places. ReadOne carries the
// bytes through a reader and checks that they are used up; ExpectEveryCutFails feeds it shortened
// ones. References resolve against the global resource lists, so a test that expects an index
// fills its list before it reads.
class MapObjectReadersTest : public testing::MapTest {};

// An empty script block of the form given: the project form in an old
// layout, the saved form (which stores the run state and statements) as the
// block writer writes it.
void ScriptBlock(ByteBuilder& b, bool saved, const QString& text = {}) {
    // The text reaches the bytes only in the project form; in the saved form the block is empty
    // whatever text is passed.
    if (!saved) {
        OldScriptBlock(b, text, "script");
        return;
    }
    ByteStream stream;
    // The flag is global, so its old value is put back once the block is written; otherwise the
    // reads and writes that follow would run as if a game were being played.
    const bool playing = PlayingFlag;
    PlayingFlag = true;  // only the engine writes saved games
    WriteEventScript(stream, EventScript{}, true, true);
    PlayingFlag = playing;
    stream.Trim();
    // The buffer is appended at its full length, so it has to be trimmed to the written bytes
    // first; spare bytes at its end would shift the fields that follow.
    b.Raw(stream.buffer, "saved script");
}

// Reads a single record from the start of the bytes and returns it for the field checks. The
// version and the form select the layout, and map is handed on for conversions that depend on the
// map holding the record; without one it stays null.
template <typename T, typename Describe>
T ReadOne(const Bytes& bytes, int32_t version, Describe describe, bool saved = false, const GameMap* map = nullptr) {
    ByteStream stream(bytes);
    FieldReader reader(stream, {version, saved ? StoredForm::Saved : StoredForm::Project}, QStringLiteral("a.qmp"));
    reader.form.Map = map;
    // The record starts from its defaults, so a field that the version does not store shows either
    // its default or what the reader derived for it.
    T record{};
    describe(reader, record);
    // Catches a gate at the wrong version even where the fields look right: a reader that skips a
    // stored value leaves bytes over. It does not stop the test, so the field checks still run and
    // show where the record went wrong.
    EXPECT_TRUE(stream.atEnd()) << version << ": read " << stream.cursor << " of " << bytes.size();
    return record;
}

// Tries each length from 0 up to one byte short of the whole record and expects an Error for it.
// The full record is left out because it must succeed. This works for layouts whose last byte is
// really needed; a reader that treated the tail as optional would fail here.
template <typename Describe>
void ExpectEveryCutFails(const Bytes& whole, int32_t version, Describe describe, bool saved = false) {
    for (size_t cut = 0; cut < whole.size(); ++cut) {
        const Bytes part(whole.begin(), whole.begin() + std::ptrdiff_t(cut));
        // A new stream and reader for each cut, so no position or state is carried over from the
        // read that failed before.
        ByteStream stream(part);
        FieldReader reader(stream, {version, saved ? StoredForm::Saved : StoredForm::Project});
        EXPECT_THROW(describe(reader), Error) << version << " cut at " << cut;
    }
}

// ---------------------------------------------------------------- doors

ByteBuilder StoredDoor(int32_t v, bool saved = false) {
    // The order of the calls is the stored order. The numbers differ from field to field, so two
    // neighbouring fields of the same type read in the wrong order show up as wrong values.
    ByteBuilder b;
    b.Text(QStringLiteral("Gate"), "Name");
    if (v >= 100629) b.Text(QStringLiteral("Front gate"), "Title");
    b.Byte(2, "DisableLighting").Long(301, "Color").Long(302, "Specular").Byte(3, "FlipH").Byte(4, "FlipV");
    b.Single(0.25f, "OpenAmount");
    // A project file has no target of its own; the saved one is 0.75 against an amount of 0.25 so
    // that a mix-up of the two is visible.
    if (saved) b.Single(0.75f, "OpenTarget");
    b.Byte(5, "OpenStyle");
    // Older doors store whole-number positions and no height. Both forms of X and Y take four
    // bytes, so a wrong gate would misread the values and then be off by the four bytes of Z.
    if (v < 100352)
        b.Long(100, "X").Long(200, "Y");
    else
        b.Single(100.5f, "X").Single(200.5f, "Y").Single(8.5f, "Z");
    b.Byte(6, "Shadow").Long(303, "ShadowColor").Long(304, "ShadowSpecular");
    if (v < 100389)
        b.Long(3, "DoorSetIndex");
    else
        b.Id(IdOf(0x71), "DoorSetId");
    b.Byte(7, "TileX").Byte(8, "TileY");
    // The newest form is tested first, because 100667 also passes the test for 100540. Before
    // 100540 a door stores no destination at all.
    if (v >= 100667)
        b.Text(QStringLiteral("Cellar"), "Destination");
    else if (v >= 100540)
        b.Id(IdOf(0x72), "Destination");
    if (v >= 100540) b.Long(305, "DestinationX").Long(306, "DestinationY");
    if (v >= 100569) b.Long(307, "DestinationZ");
    for (int i = 0; i < 10; ++i) ScriptBlock(b, saved);
    b.Byte(9, "NoDraw").Byte(10, "NoRect");
    if (v >= 100360) b.Text(QStringLiteral("1234"), "RequiredCode").Id(IdOf(0x73), "KeyItem");
    if (v >= 100529) {
        b.Long(308, "AutoCloseTime");
        // Written inside the gate of AutoCloseTime: a saved door older than 100529 has neither
        // value.
        if (saved) b.Long(309, "AutoCloseTimer");
    }
    return b;
}

TEST_F(MapObjectReadersTest, DoorsReadEveryVersion) {
    // Apart from the first and the last, the versions come in pairs, the last one before a gate
    // and the first one at it, so a gate that is off by one fails. A new gate needs its own pair
    // here.
    for (const int32_t v : {100300, 100351, 100352, 100359, 100360, 100388, 100389, 100528, 100529, 100539, 100540,
                            100568, 100569, 100628, 100629, 100666, 100667, 100711}) {
        SCOPED_TRACE(v);
        const Door d = ReadOne<Door>(StoredDoor(v).bytes(), v, [](FieldReader& io, Door& r) { DescribeDoor(io, r); });
        // Files without a title show the name as the title.
        EXPECT_EQ(d.Title, v < 100629 ? QStringLiteral("Gate") : QStringLiteral("Front gate"));
        EXPECT_EQ(d.Color, 301);
        // The project form stores no target, so it takes the stored amount; a door that is half
        // open in the file does not start to move when loaded.
        EXPECT_FLOAT_EQ(d.OpenTarget, 0.25f);
        EXPECT_FLOAT_EQ(d.OpenAmountAtLoad, 0.25f);
        EXPECT_EQ(d.OpenStyle, 5);
        EXPECT_FLOAT_EQ(d.X, v < 100352 ? 100.0f : 100.5f);
        EXPECT_FLOAT_EQ(d.Y, v < 100352 ? 200.0f : 200.5f);
        EXPECT_FLOAT_EQ(d.Z, v < 100352 ? 0.0f : 8.5f);
        EXPECT_EQ(d.ShadowSpecular, 304);
        // From 100389 an identifier is stored. IdOf(0x71) is in no list here, so the index becomes
        // -2, the mark for a reference that was stored but not found.
        EXPECT_EQ(d.DoorSetIndex, v < 100389 ? 3 : -2);
        EXPECT_EQ(d.TileY, 8);
        if (v < 100540) {
            // Without a stored destination the kind is none and the position falls back to 16, 16.
            EXPECT_EQ(d.Destination.Kind, -1);
            EXPECT_EQ(d.DestinationX, 16);
            EXPECT_EQ(d.DestinationY, 16);
        } else {
            // The kind tells how the destination is held: -4 by identifier, -2 by name. The reader
            // does not need the target map to exist for either.
            EXPECT_EQ(d.Destination.Kind, v < 100667 ? -4 : -2);
            if (v < 100667) {
                EXPECT_EQ(d.Destination.Id, IdOf(0x72));
            } else {
                EXPECT_EQ(d.Destination.Name, QStringLiteral("Cellar"));
            }
            EXPECT_EQ(d.DestinationY, 306);
        }
        EXPECT_EQ(d.DestinationZ, v < 100569 ? 0 : 307);
        EXPECT_EQ(d.NoRect, 10);
        EXPECT_EQ(d.RequiredCode, v < 100360 ? QString() : QStringLiteral("1234"));
        // -1 means that no key item was stored, -2 that one was stored and could not be found.
        EXPECT_EQ(d.KeyItemIndex, v < 100360 ? -1 : -2);
        EXPECT_EQ(d.AutoCloseTime, v < 100529 ? 0 : 308);
    }
    // 100529 is the first version with an auto-close timer, so this one saved door covers both
    // values that only saved games hold.
    const Door saved = ReadOne<Door>(StoredDoor(100529, true).bytes(), 100529,
                                     [](FieldReader& io, Door& r) { DescribeDoor(io, r); }, true);
    EXPECT_FLOAT_EQ(saved.OpenTarget, 0.75f);
    EXPECT_EQ(saved.AutoCloseTimer, 309);
    ExpectEveryCutFails(StoredDoor(100351).bytes(), 100351, [](FieldReader& io) {
        Door d;
        DescribeDoor(io, d);
    });
}

// ---------------------------------------------------------------- zones

ByteBuilder StoredZone(int32_t v, const std::array<QString, 12>& scripts = {}, bool saved = false,
                       const std::vector<std::pair<UniqueId, uint8_t>>& passes = {}) {
    // The sixth and later parameters of the record follow the same gates as the zone reader;
    // scripts and passes that the version has no room for are silently left out of the bytes.
    ByteBuilder b;
    b.Text(QStringLiteral("Pit"), "Name");
    if (v >= 100629) b.Text(QStringLiteral("The pit"), "Title");
    b.Long(401, "Left").Long(402, "Top").Long(403, "Right").Long(404, "Bottom");
    if (v >= 100567) b.Long(405, "Floor").Long(406, "Ceiling");
    if (v >= 100413) b.Byte(2, "Block");
    if (v >= 100667)
        b.Text(QStringLiteral("Cave"), "Destination");
    else if (v >= 100539)
        b.Id(IdOf(0x81), "Destination");
    if (v >= 100539) b.Long(407, "DestinationX").Long(408, "DestinationY");
    if (v >= 100569) b.Long(409, "DestinationZ");
    if (v < 100626) {
        // The scripts are not stored in the order of their numbers. These eight come first, and 4,
        // 5, 8 and 9 were put behind them in 100424, so an older file ends the scripts after
        // number 11.
        for (int s : {0, 1, 2, 3, 6, 7, 10, 11}) ScriptBlock(b, saved, scripts[size_t(s)]);
        if (v >= 100424)
            for (int s : {4, 5, 8, 9}) ScriptBlock(b, saved, scripts[size_t(s)]);
    }
    if (saved || v >= 100412) b.Byte(3, "NoRect");
    if (v >= 100705) {
        // Lists store their upper bound, not their count: two passes give 1, and an empty list
        // gives -1.
        b.Long(int32_t(passes.size()) - 1, "passes bound");
        for (const auto& [id, flag] : passes) b.Id(id, "template").Byte(flag, "passes");
    }
    // From 100626 the zone stores triggers in place of the twelve scripts; here the list is empty.
    if (v >= 100626) b.Long(-1, "triggers bound");
    return b;
}

Zone ReadZone(const Bytes& bytes, int32_t v, bool saved = false) {
    return ReadOne<Zone>(bytes, v, [](FieldReader& io, Zone& r) { DescribeZone(io, r); }, saved);
}

TEST_F(MapObjectReadersTest, ZonesReadEveryVersion) {
    // Passes are stored by template identifier and held by template index. The bytes below name
    // 0x92, which is entry 1 of this list, and 0xEE, which is not in it, so the expected array is
    // {0, 1}.
    testing::SetListIds(ResourceList::ActorTemplates, 0, {IdOf(0x91), IdOf(0x92)});
    for (const int32_t v : {100300, 100411, 100412, 100413, 100423, 100424, 100538, 100539, 100566, 100567, 100568,
                            100569, 100625, 100626, 100629, 100666, 100667, 100704, 100705, 100711}) {
        SCOPED_TRACE(v);
        // The passes are handed over for all versions, but the builder writes them from 100705 on.
        // Older files still give an array with one zero for each template in the list.
        const Zone z = ReadZone(StoredZone(v, {}, false, {{IdOf(0x92), 1}, {IdOf(0xEE), 1}}).bytes(), v);
        EXPECT_EQ(z.Title, v < 100629 ? QStringLiteral("Pit") : QStringLiteral("The pit"));
        EXPECT_EQ(z.Bottom, 404);
        EXPECT_EQ(z.Floor, v < 100567 ? 0 : 405);
        EXPECT_EQ(z.Ceiling, v < 100567 ? 0 : 406);
        EXPECT_EQ(z.Block, v < 100413 ? 0 : 2);
        // None before 100539, then by identifier (-4), then by name (-2) from 100667.
        EXPECT_EQ(z.Destination.Kind, v < 100539 ? -1 : v < 100667 ? -4 : -2);
        EXPECT_EQ(z.DestinationX, v < 100539 ? 16 : 407);
        EXPECT_EQ(z.DestinationZ, v < 100569 ? 0 : 409);
        EXPECT_EQ(z.NoRect, v < 100412 ? 0 : 3);
        // A template that no longer exists sets nothing.
        EXPECT_EQ(z.TemplatePasses, (std::vector<uint8_t>{0, uint8_t(v < 100705 ? 0 : 1)}));
        // Files before 100626 hold eight or twelve script blocks, all empty here, and an empty
        // script must not become a trigger.
        EXPECT_TRUE(z.Triggers.empty());
        EXPECT_TRUE(z.LegacyScripts.empty());
    }
    // A saved game always stores NoRect.
    EXPECT_EQ(ReadZone(StoredZone(100411, {}, true).bytes(), 100411, true).NoRect, 3);
}

TEST_F(MapObjectReadersTest, OldZoneScriptsBecomeTriggersOnlyWhenTheyHoldSomething) {
    std::array<QString, 12> scripts{};
    scripts[1] = QStringLiteral("MsgBox.Show(\"above\", -1)");
    scripts[7] = QStringLiteral("MsgBox.Show(\"vehicle in\", -1)");
    scripts[9] = QStringLiteral("MsgBox.Show(\"vehicle out\", -1)");
    // 100625 is the last version that stores scripts, so all twelve are read and the three with
    // text are converted.
    const Zone z = ReadZone(StoredZone(100625, scripts).bytes(), 100625);
    ASSERT_EQ(z.Triggers.size(), 3u);
    EXPECT_EQ(z.Triggers[0].Event, BuiltInSymbols.TriggerZoneActionAbove);
    EXPECT_EQ(z.Triggers[1].Event, BuiltInSymbols.TriggerZoneTouchedActor);
    // The old vehicle scripts have no event of their own. They turn into the general actor event,
    // with arguments that narrow it to vehicles; the quotes are part of the argument because it is
    // script text.
    EXPECT_EQ(z.Triggers[1].Arguments, (std::vector<QString>{QStringLiteral("\"Vehicle\""), QStringLiteral("0")}));
    EXPECT_EQ(z.Triggers[2].Event, BuiltInSymbols.TriggerZoneLeftActor);
    EXPECT_EQ(z.Triggers[2].Script.Text, scripts[9]);
    // 100423 stores scripts 4, 5, 8 and 9 not at all.
    EXPECT_EQ(ReadZone(StoredZone(100423, scripts).bytes(), 100423).Triggers.size(), 2u);
}

TEST_F(MapObjectReadersTest, BlockingBoxesGainTheirHeightIn100567) {
    ByteBuilder old;
    old.Long(1, "x1").Long(2, "y1").Long(3, "x2").Long(4, "y2");
    auto read = [](FieldReader& io, BlockingBox& r) { DescribeBlockingBox(io, r); };
    const BlockingBox a = ReadOne<BlockingBox>(old.bytes(), 100566, read);
    EXPECT_EQ(a.y2, 4);
    EXPECT_EQ(a.z1, 0);
    EXPECT_EQ(a.z2, 0);
    // The newer record is the old one with two values added at the end, so the first four fields
    // keep their places.
    ByteBuilder current = old;
    current.Long(5, "z1").Long(6, "z2");
    const BlockingBox b = ReadOne<BlockingBox>(current.bytes(), 100567, read);
    EXPECT_EQ(b.z1, 5);
    EXPECT_EQ(b.z2, 6);
    // The cut after 16 bytes is a complete record of 100566. It must fail here all the same: the
    // version decides the layout, not the number of bytes left.
    ExpectEveryCutFails(current.bytes(), 100567, [](FieldReader& io) {
        BlockingBox box;
        DescribeBlockingBox(io, box);
    });
}

// ---------------------------------------------------------------- pick-ups

struct PickUpValues {
    // The values that the tests vary. The item index is written only before 100355; later files
    // get a fixed identifier instead.
    int32_t itemIndex = 1;
    int32_t count0 = 7, count1 = 8;
    int64_t currency = 25000;  // 2.5 in hundredths of hundredths
    // Stored before 100370, when the return time was one byte; 3 is read as 150000.
    uint8_t returnByte = 3;
};

ByteBuilder StoredPickUp(int32_t v, const PickUpValues& p = {}, bool saved = false) {
    ByteBuilder b;
    if (v < 100524) {
        b.Long(40, "X").Long(50, "Y");
    } else {
        b.Single(40.5f, "X").Single(50.5f, "Y");
        // The height came later than the fractional position, so files from 100524 to 100573 have
        // fractions but no Z.
        if (v >= 100574) b.Single(6.5f, "Z");
    }
    if (v >= 100308) {
        b.Byte(2, "DisableLighting").Long(501, "Color").Long(502, "Specular");
        b.Byte(3, "FlipH").Byte(4, "FlipV").Byte(5, "NoDraw").Byte(6, "Flag").Byte(7, "Shadow");
        // Twenty bytes that the reader has to step over in 100308 to 100421. They are not zero, so
        // a reader that takes them for fields gets visibly wrong values.
        if (v < 100422) b.Fill(0xEE, 20, "unused");
    }
    // The stored order does not follow the age of the gates: the shadow colours of 100425 stand
    // before the effect of 100422.
    if (v >= 100425) b.Long(503, "ShadowColor").Long(504, "ShadowSpecular");
    if (v >= 100422) b.Id(IdOf(0xA9), "Effect");
    if (v < 100355)
        b.Long(p.itemIndex, "ItemIndex");
    else
        b.Id(IdOf(0xAA), "Item");
    // Two versions alone store one Currency in place of the two counts. Both forms take eight
    // bytes, so a wrong gate would still end at the right place and shows only in the value of the
    // count.
    if (v == 100306 || v == 100307)
        b.Currency(p.currency, "Count");
    else
        b.Long(p.count0, "Count0").Long(p.count1, "Count1");
    if (v >= 100370)
        b.Long(505, "ReturnTime");
    else
        b.Byte(p.returnByte, "ReturnTime");
    if (v >= 100428) b.Currency(506, "Money").Long(507, "Experience");
    if (v >= 100555) b.Long(508, "Points");
    if (saved) {
        b.Long(509, "ReturnTimer");
        // The effect time grew from a byte to a Long in the version that brought the effect.
        if (v >= 100422)
            b.Long(510, "EffectTime");
        else
            b.Byte(9, "EffectTime");
    }
    return b;
}

PickUp ReadPickUp(const Bytes& bytes, int32_t v, bool saved = false) {
    return ReadOne<PickUp>(bytes, v, [](FieldReader& io, PickUp& r) { DescribePickUp(io, r); }, saved);
}

TEST_F(MapObjectReadersTest, PickUpsReadEveryVersion) {
    // Index 1 of the old files resolves in this list, while the identifier 0xAA stored from 100355
    // on does not.
    testing::SetListIds(ResourceList::Items, 0, {IdOf(0xA0), IdOf(0xA1)});
    // The size gives the box checked below: half of it, 10, to the side, and all of it, 20,
    // upwards.
    Items[1].PickUpSize = 20;
    for (const int32_t v : {100300, 100306, 100307, 100308, 100339, 100340, 100354, 100355, 100369, 100370, 100421,
                            100422, 100424, 100425, 100427, 100428, 100523, 100524, 100554, 100555, 100573, 100574,
                            100711}) {
        SCOPED_TRACE(v);
        const PickUp p = ReadPickUp(StoredPickUp(v).bytes(), v);
        EXPECT_FLOAT_EQ(p.X, v < 100524 ? 40.0f : 40.5f);
        EXPECT_FLOAT_EQ(p.Z, v < 100574 ? 0.0f : 6.5f);
        EXPECT_EQ(p.DisableLighting, v < 100308 ? 1 : 2);
        EXPECT_EQ(p.Color, v < 100308 ? -1 : 501);
        EXPECT_EQ(p.Flag, v < 100308 ? 0 : 6);
        // The byte is stored from 100308 on, but until 100425 the reader puts 1 in its place,
        // together with the default shadow colour.
        EXPECT_EQ(p.Shadow, v < 100425 ? 1 : 7);
        EXPECT_EQ(p.ShadowColor, v < 100425 ? 0x22000000 : 503);
        EXPECT_EQ(p.EffectIndex, v < 100422 ? -1 : -2);
        EXPECT_EQ(p.Rewards[0].ItemIndex, v < 100355 ? 1 : -2);
        // The Currency of 2.5 rounds to the even neighbour 2; the other versions read the first
        // Long, 7.
        EXPECT_EQ(p.Rewards[0].Count, v == 100306 || v == 100307 ? 2 : 7);
        EXPECT_EQ(p.ReturnTime, v < 100370 ? 150000 : 505);
        EXPECT_EQ(p.Money, v < 100428 ? 0 : 506);
        EXPECT_EQ(p.Experience, v < 100428 ? 0 : 507);
        EXPECT_EQ(p.Points, v < 100555 ? 0 : 508);
        // No effect and a known item: the item's size; an effect: a chest's.
        if (v < 100355) {
            // With X at 40 and no Z the box starts at 30 and reaches up to 20.
            EXPECT_EQ(p.Box.x1, int32_t(std::nearbyint(p.X - 10)));
            EXPECT_EQ(p.Box.z2, int32_t(std::nearbyint(p.Z + 20)));
        } else if (v >= 100422) {
            // The effect is stored but unknown, and that is enough for the chest's box. At 100711,
            // X 40.5 gives 56.5, which rounds to the even 56, and Z 6.5 gives 38.5, which rounds
            // to 38.
            EXPECT_EQ(p.Box.x2, int32_t(std::nearbyint(p.X + 16)));
            EXPECT_EQ(p.Box.z2, int32_t(std::nearbyint(p.Z + 32)));
        } else {
            // Files from 100355 to 100421 have no effect and an item that is not found, so there
            // is no size to take and the box is 24 to the side and 48 high. Y 50 gives 26.
            EXPECT_EQ(p.Box.y1, int32_t(std::nearbyint(p.Y - 24)));
            EXPECT_EQ(p.Box.z2, 48);
        }
    }
}

TEST_F(MapObjectReadersTest, PickUpCountsAndAmmunitionOfOldFiles) {
    testing::SetListIds(ResourceList::Items, 0, {IdOf(0xA0), IdOf(0xA1), IdOf(0xA2)});
    // The ammunition is held as an index and an identifier, and the pick-up's second reward takes
    // over both.
    Items[1].AmmunitionItem = {2, IdOf(0xA2)};
    PickUpValues values;
    values.count0 = 0;
    // Up to 100339 a stored count of 0 means one item; from 100340 it is kept as 0.
    EXPECT_EQ(ReadPickUp(StoredPickUp(100339, values).bytes(), 100339).Rewards[0].Count, 1);
    EXPECT_EQ(ReadPickUp(StoredPickUp(100340, values).bytes(), 100340).Rewards[0].Count, 0);

    // An item with ammunition gives it with the stored count; one without
    // gives none, whatever was stored.
    const PickUp withAmmo = ReadPickUp(StoredPickUp(100354).bytes(), 100354);
    EXPECT_EQ(withAmmo.Rewards[1].ItemIndex, 2);
    EXPECT_EQ(withAmmo.Rewards[1].ItemId, IdOf(0xA2));
    EXPECT_EQ(withAmmo.Rewards[1].Count, 8);
    // Sets the first count back to 7 before the item changes to entry 0, which has no ammunition.
    values = {};
    values.itemIndex = 0;
    const PickUp withoutAmmo = ReadPickUp(StoredPickUp(100354, values).bytes(), 100354);
    EXPECT_EQ(withoutAmmo.Rewards[1].ItemIndex, -1);
    EXPECT_EQ(withoutAmmo.Rewards[1].Count, 0);
    // Banker's rounding of the Currency count: 2.5 is 2, 3.5 is 4.
    values.currency = 35000;
    const PickUp currency = ReadPickUp(StoredPickUp(100307, values).bytes(), 100307);
    EXPECT_EQ(currency.Rewards[0].Count, 4);
    // A Currency file has a single count, and item 0 has no ammunition, so nothing is left for the
    // second reward.
    EXPECT_EQ(currency.Rewards[1].Count, 0);

    const PickUp saved = ReadPickUp(StoredPickUp(100421, {}, true).bytes(), 100421, true);
    EXPECT_EQ(saved.ReturnTimer, 509);
    // The old byte does not hold a time: 9 is stored and 1 comes out. The Long of 100422 is read
    // as it stands.
    EXPECT_EQ(saved.EffectTime, 1);
    EXPECT_EQ(ReadPickUp(StoredPickUp(100422, {}, true).bytes(), 100422, true).EffectTime, 510);
    // 100421 is the newest layout with the filler and the byte-sized effect time, so cuts inside
    // both are tried.
    ExpectEveryCutFails(StoredPickUp(100421, {}, true).bytes(), 100421, [](FieldReader& io) {
        PickUp p;
        DescribePickUp(io, p);
    }, true);
}

// ---------------------------------------------------------------- lights

ByteBuilder StoredLight(int32_t v, float start = 0, float end = 90) {
    ByteBuilder b;
    if (v >= 100358) b.Text(QStringLiteral("Lamp"), "Name");
    if (v >= 100629) b.Text(QStringLiteral("Lamp post"), "Title");
    // Stored as 0 because lights without the field are read as on; a reader that missed the byte
    // would give 1.
    if (v >= 100358) b.Byte(0, "On");
    if (v < 100352)
        b.Long(60, "X").Long(70, "Y");
    else
        b.Single(60.5f, "X").Single(70.5f, "Y").Single(64, "Z");
    b.Long(601, "Radius").Single(start, "StartAngle").Single(end, "EndAngle").Single(0.5f, "Sharpness");
    b.Byte(11, "Red").Byte(12, "Green").Byte(13, "Blue").Byte(14, "Dark");
    if (v >= 100353) {
        // Each amplitude is its own position, so a table that starts one byte off is noticed at
        // any entry.
        for (int i = 0; i < 128; ++i) b.Byte(uint8_t(i), "Amplitudes");
        b.Long(602, "TimeSpan");
    }
    return b;
}

TEST_F(MapObjectReadersTest, LightsReadEveryVersion) {
    for (const int32_t v : {100300, 100351, 100352, 100353, 100357, 100358, 100436, 100437, 100565, 100566, 100628,
                            100629, 100711}) {
        SCOPED_TRACE(v);
        // Angles are degrees before 100437 and radians from then on: 90 has to come out as
        // 1.5707964, while 1.5 must be left alone.
        const float end = v < 100437 ? 90.0f : 1.5f;
        // Read as the first light of a list, as the object lists read it.
        ByteBuilder list;
        // An upper bound of 0 announces one light. The list is needed because a light without a
        // stored name is named after its position, here "0".
        list.Long(0, "bound").Raw(StoredLight(v, 0, end).bytes(), "light");
        Light l;
        {
            ByteStream listStream(list.bytes());
            FieldReader listReader(listStream, {v, StoredForm::Project});
            std::vector<Light> one;
            listReader.List("Lights", "light", one, 1, [&](Light& light) { DescribeLight(listReader, light); });
            ASSERT_EQ(one.size(), 1u);
            l = one[0];
            EXPECT_TRUE(listStream.atEnd());
        }
        EXPECT_EQ(l.Name, v < 100358 ? QStringLiteral("0") : QStringLiteral("Lamp"));
        EXPECT_EQ(l.Title, v < 100629 ? l.Name : QStringLiteral("Lamp post"));
        EXPECT_EQ(l.On, v < 100358 ? 1 : 0);
        EXPECT_FLOAT_EQ(l.X, v < 100352 ? 60.0f : 60.5f);
        // Before 100352 there is no Z and the light gets 48. From 100352 to 100565 the stored 64
        // is lowered by 16, which also gives 48, and from 100566 it stays 64.
        EXPECT_FLOAT_EQ(l.Z, v < 100352 ? 48.0f : v < 100566 ? 48.0f : 64.0f);
        EXPECT_EQ(l.Radius, 601);
        EXPECT_FLOAT_EQ(l.StartAngle, 0.0f);
        EXPECT_FLOAT_EQ(l.EndAngle, v < 100437 ? 1.5707964f : 1.5f);
        EXPECT_EQ(l.Dark, 14);
        EXPECT_EQ(l.Amplitudes[5], v < 100353 ? 255 : 5);
        EXPECT_EQ(l.TimeSpan, v < 100353 ? 2000 : 602);
        // The reader also fills derived values: 601 squared is 361201, plus 1. A light whose
        // radius is set in another way needs the same step.
        EXPECT_FLOAT_EQ(l.LightingCache[1], 601.0f * 601.0f + 1);
    }
}

// ---------------------------------------------------------------- speakers

TEST_F(MapObjectReadersTest, SpeakersLowerOldHeightsAndGainSharpness) {
    for (const int32_t v : {100300, 100546, 100547, 100565, 100566, 100629}) {
        SCOPED_TRACE(v);
        ByteBuilder b;
        b.Text(QStringLiteral("Bell"), "Name");
        if (v >= 100629) b.Text(QStringLiteral("Bell tower"), "Title");
        // Speakers have a Z in all versions tried here; below 100566 the 64 is lowered by 16 to
        // 48.
        b.Byte(2, "On").Single(1, "X").Single(2, "Y").Single(64, "Z");
        b.Long(701, "Radius").Single(0.25f, "StartAngle").Single(0.5f, "EndAngle").Id(IdOf(0xB5), "Sound");
        b.Fill(9, 128, "Amplitudes").Long(702, "TimeSpan");
        // Added at the very end of the record, so the fields before it keep their places; older
        // speakers get 0.
        if (v >= 100547) b.Single(0.75f, "Sharpness");
        const Speaker s =
            ReadOne<Speaker>(b.bytes(), v, [](FieldReader& io, Speaker& r) { DescribeSpeaker(io, r); });
        EXPECT_EQ(s.Title, v < 100629 ? QStringLiteral("Bell") : QStringLiteral("Bell tower"));
        EXPECT_FLOAT_EQ(s.Z, v < 100566 ? 48.0f : 64.0f);
        EXPECT_EQ(s.TimeSpan, 702);
        EXPECT_FLOAT_EQ(s.Sharpness, v < 100547 ? 0.0f : 0.75f);
        // No volume is in the bytes, so this has to come from the record's default or the reader.
        EXPECT_FLOAT_EQ(s.Volume, 1.0f);
    }
}

// ---------------------------------------------------------------- spawn points

ByteBuilder StoredSpawnPoint(int32_t v, int32_t interval, int32_t elapsed, int32_t limit, bool saved) {
    // The interval, the elapsed time and the limit are parameters because old saved games derive
    // the tick count from them; the initial delay stays at 500 throughout.
    ByteBuilder b;
    b.Text(QStringLiteral("Nest"), "Name");
    if (v >= 100629) b.Text(QStringLiteral("The nest"), "Title");
    b.Single(40.5f, "X").Single(63.5f, "Y").Single(12, "Z");
    for (int i = 0; i < 4; ++i) ScriptBlock(b, saved);
    b.Byte(2, "Paused").Long(500, "InitialDelay").Long(interval, "Interval");
    b.Long(limit, "TickLimit").Long(801, "MaxSimultaneous").Long(802, "PlayerDistance");
    if (saved) {
        // The elapsed time is part of the saved form alone, so the value passed for a project file
        // has no effect.
        b.Long(803, "SpawnActor").Long(elapsed, "Elapsed");
        if (v >= 100441) b.Long(804, "TickCount").Long(805, "KilledCount");
    }
    return b;
}

SpawnPoint ReadSpawnPoint(const Bytes& bytes, int32_t v, bool saved, const GameMap* map = nullptr) {
    return ReadOne<SpawnPoint>(bytes, v, [](FieldReader& io, SpawnPoint& r) { DescribeSpawnPoint(io, r); }, saved,
                               map);
}

TEST_F(MapObjectReadersTest, SpawnPointsReadEveryVersion) {
    for (const int32_t v : {100300, 100400, 100401, 100440, 100441, 100584, 100585, 100629}) {
        SCOPED_TRACE(v);
        const SpawnPoint s = ReadSpawnPoint(StoredSpawnPoint(v, 1000, 2500, 0, false).bytes(), v, false);
        EXPECT_EQ(s.Title, v < 100629 ? QStringLiteral("Nest") : QStringLiteral("The nest"));
        // 40.5 rounds to 40 and 63.5 to 64 (halves to even), less 16.
        EXPECT_FLOAT_EQ(s.X, v < 100401 ? 24.0f : 40.5f);
        EXPECT_FLOAT_EQ(s.Y, v < 100401 ? 48.0f : 63.5f);
        EXPECT_FLOAT_EQ(s.Z, 12.0f);
        EXPECT_EQ(s.PlayerDistance, 802);

        // On an interface map, spawn points older than 100585 lose their height. The stored bytes
        // are the same as above; the map given to the reader makes the difference.
        GameMap interfaceMap;
        interfaceMap.IsInterface = true;
        EXPECT_FLOAT_EQ(ReadSpawnPoint(StoredSpawnPoint(v, 1000, 2500, 0, false).bytes(), v, false, &interfaceMap).Z,
                        v < 100585 ? 0.0f : 12.0f);
    }
    // An interval of 0 is raised to 1 in current files too, which keeps it usable as a divisor.
    EXPECT_EQ(ReadSpawnPoint(StoredSpawnPoint(100711, 0, 0, 0, false).bytes(), 100711, false).Interval, 1);
}

TEST_F(MapObjectReadersTest, OldSavedSpawnPointsDeriveTheirTickCount) {
    // The ticks are (elapsed - 500) / interval + 1, held down to the limit unless that is 0. For
    // 2500 and 1000 this is 2 + 1 = 3. For -2000 and 100 the sum would be -24, so a negative
    // result must not reach the count.
    const struct {
        int32_t interval, elapsed, limit, ticks;
    } cases[] = {
        {1000, 2500, 2, 2},  // three ticks, capped at the limit
        {1000, 2500, 0, 3},  // no limit
        {1000, 2500, 5, 3},
        {1000, 100, 0, 1},    // (100 - 500) / 1000 truncates towards zero: 0, plus 1
        {100, -2000, 0, 0},   // no tick: the count stays
        {0, 2500, 0, 2001},   // an interval of 0 reads 1
    };
    for (const auto& c : cases) {
        const SpawnPoint s =
            ReadSpawnPoint(StoredSpawnPoint(100440, c.interval, c.elapsed, c.limit, true).bytes(), 100440, true);
        EXPECT_EQ(s.SpawnActor, 803);
        EXPECT_EQ(s.TickCount, c.ticks) << c.elapsed << " " << c.limit;
        EXPECT_EQ(s.KilledCount, 0);
    }
    // From 100441 the count is stored and taken as it is: 804 stays although the limit is 2 and
    // the old rule would give 2.
    const SpawnPoint current = ReadSpawnPoint(StoredSpawnPoint(100441, 1000, 2500, 2, true).bytes(), 100441, true);
    EXPECT_EQ(current.TickCount, 804);
    EXPECT_EQ(current.KilledCount, 805);
    ExpectEveryCutFails(StoredSpawnPoint(100440, 1000, 2500, 2, true).bytes(), 100440, [](FieldReader& io) {
        SpawnPoint s;
        DescribeSpawnPoint(io, s);
    }, true);
}

}  // namespace
}  // namespace tk
