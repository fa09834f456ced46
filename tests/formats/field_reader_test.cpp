// Interface fields read from the bytes old versions store: each gate's field
// or default, the conversions of old files (shared colours, effects, old
// transitions' alignments, edge flags, actions by identifier), and truncation.

#include "engine/formats/map_fields_templates.h"
#include "engine/formats/map_read_context.h"
#include "legacy_actor_builder.h"
#include "map_test_support.h"

#include <gtest/gtest.h>

namespace tk {
namespace {

using testing::ByteBuilder;
using testing::IdOf;
using testing::OldScriptBlock;

class FieldReaderTest : public testing::MapTest {
protected:
    // One test writes the name of the vehicle display into the global settings, so they go back to
    // their defaults before the base class cleans up. Otherwise a later test whose map has that
    // name could lose its edge flags.
    void TearDown() override {
        GameSettings = GameSettingsRecord{};
        MapTest::TearDown();
    }
};

// The few values the tests vary; StoredField writes fixed numbers for the rest. The defaults
// already exercise conversions: the name has blanks to trim, and the edge flags hold both 1 and 4,
// the pair that old versions lose.
struct FieldValues {
    QString name = QStringLiteral(" Score ");
    uint8_t kind = 1;
    uint8_t alignH = 0, alignV = 1;
    int32_t edgeFlags = 1 | 4 | 8;
    int32_t columns = 3;
};

// Writes one field in the order the reader takes it, leaving out what version v does not store.
// Nearly every value differs from its neighbours, so a value skipped or read twice shows up as a
// wrong number further on. A new gate in the reader needs the same gate here, at the same place in
// the order.
ByteBuilder StoredField(int32_t v, const FieldValues& f = {}) {
    ByteBuilder b;
    b.Text(f.name, "Name");
    if (v >= 100629) b.Text(QStringLiteral("Score title"), "Title");
    b.Byte(2, "DisableLighting");
    // The five colours are stored in pairs, 900, 910, 901, 911 and so on, not as two separate
    // runs.
    if (v >= 100496) {
        for (int i = 0; i < 5; ++i) b.Long(900 + i, "Color1").Long(910 + i, "Color2");
    } else {
        b.Long(900, "Color1").Long(910, "Color2");
    }
    b.Single(10.5f, "X").Single(20.5f, "Y").Single(30.5f, "Z");
    b.Long(101, "Width").Long(102, "Height").Long(103, "Depth");
    if (v >= 100550) b.Long(104, "LineSpacing");
    b.Byte(3, "Shadow");
    if (v >= 100496) {
        for (int i = 0; i < 5; ++i) b.Long(920 + i, "ShadowColor");
    } else {
        b.Long(920, "ShadowColor");
    }
    b.Byte(4, "NoDraw");
    if (v >= 100505) b.Byte(5, "NonExistent");
    if (v >= 100513) b.Long(105, "OffsetX").Long(106, "OffsetY").Long(f.columns, "Columns");
    // Indexed by script number, not by the position in the file: from[5] is the first version that
    // stores script 5.
    const int32_t from[14] = {100499, 100499, 100499, 0, 100434, 100519, 100513, 100513, 100513,
                              100554, 100554, 100586, 100696, 100696};
    // The stored order of the scripts, which differs from their numbers. At 100513, for example,
    // the scripts written are 3, 4, 6, 7, 8, 1, 2, 0; script 5 joins between 4 and 6 at 100519.
    for (int s : {3, 4, 5, 6, 7, 8, 1, 2, 0, 9, 10, 11, 12, 13})
        if (v >= from[s]) OldScriptBlock(b, {}, "script " + std::to_string(s));
    b.TaggedLong(107, "Value");
    if (v >= 100434) b.TaggedLong(108, "MaxValue");
    b.Byte(f.kind, "Kind").Id(IdOf(0xF1), "Font");
    if (v >= 100552) b.Byte(6, "DisplayStyle");
    if (v >= 100434) {
        b.Id(IdOf(0xF2), "Effect");
        // The filler is not zero, so a reader that fails to skip these 16 bytes finds 0xEE in
        // Fractions instead of 7.
        if (v < 100636) b.Fill(0xEE, 16, "unused");
        b.Byte(7, "Fractions");
    }
    if (v >= 100435) b.Byte(8, "Shape");
    if (v >= 100440) b.Single(0.25f, "StartAngle").Single(0.5f, "EndAngle");
    b.Byte(f.alignH, "AlignH");
    if (v >= 100436) b.Byte(f.alignV, "AlignV").Byte(9, "Orientation");
    if (v >= 100445) b.Long(f.edgeFlags, "EdgeFlags");
    if (v >= 100496) b.Byte(10, "Style");
    if (v >= 100636) b.Long(109, "Specular").Long(110, "ShadowSpecular").Single(0.75f, "Rotation");
    if (v >= 100498) b.Byte(11, "Selectable");
    if (v >= 100506) b.Byte(12, "Disabled");
    if (v >= 100578) b.Byte(13, "RealTime");
    if (v >= 100697) b.Byte(14, "PixelCursor");
    if (v >= 100579) b.Byte(15, "InterfacesAfterTriggers");
    if (v >= 100504) b.Long(2, "Associated");
    if (v >= 100575) {
        // The list is stored by its upper bound, so 0 means that one action follows.
        b.Long(0, "actions bound");
        if (v >= 100667)
            b.Text(QStringLiteral("Shop"), "InterfaceName");
        else
            b.Id(IdOf(0xF3), "InterfaceId");
        b.Long(3, "ActionKind");
    }
    if (v >= 100682) b.Long(1, "Player");
    return b;
}

// Reads one field as a project file's and checks that no bytes are left over, which catches a gate
// that reads too little even when the values it did read look right. The map is set on the form
// before DescribeField runs, because some conversions depend on it; null reads the field without
// one.
InterfaceField Read(const Bytes& bytes, int32_t v, const GameMap* map = nullptr) {
    ByteStream stream(bytes);
    FieldReader reader(stream, {v, StoredForm::Project}, QStringLiteral("a.qui"));
    reader.form.Map = map;
    InterfaceField field;
    DescribeField(reader, field);
    EXPECT_TRUE(stream.atEnd()) << v << ": read " << stream.cursor << " of " << bytes.size();
    return field;
}

TEST_F(FieldReaderTest, EachVersionReadsItsFieldsAndTheDefaultsOfTheRest) {
    // Each gate appears with the version just before it, such as 100495 and 100496, so a gate that
    // is off by one fails here.
    for (const int32_t v : {100433, 100434, 100435, 100436, 100439, 100440, 100444, 100445, 100495, 100496, 100497,
                            100498, 100499, 100503, 100504, 100505, 100506, 100512, 100513, 100518, 100519, 100549,
                            100550, 100551, 100552, 100553, 100554, 100574, 100575, 100577, 100578, 100579, 100584,
                            100585, 100586, 100628, 100629, 100635, 100636, 100666, 100667, 100677, 100678, 100681,
                            100682, 100695, 100696, 100697, 100711}) {
        SCOPED_TRACE(v);
        const InterfaceField f = Read(StoredField(v).bytes(), v);
        EXPECT_EQ(f.LookupName, QStringLiteral("score"));
        // Without a stored title the name takes its place, with its blanks kept.
        EXPECT_EQ(f.Title, v < 100629 ? QStringLiteral(" Score ") : QStringLiteral("Score title"));
        // The single colour of an old file fills all five entries, so the last one is 900 as well;
        // later files give 900 + 4.
        EXPECT_EQ(f.Color1[4], v < 100496 ? 900 : 904);
        EXPECT_EQ(f.Color2[3], v < 100496 ? 910 : 913);
        EXPECT_EQ(f.ShadowColor[2], v < 100496 ? 920 : 922);
        EXPECT_FLOAT_EQ(f.Z, 30.5f);  // a field of a map keeps its height
        EXPECT_EQ(f.Depth, 103);
        EXPECT_EQ(f.LineSpacing, v < 100550 ? 0 : 104);
        EXPECT_EQ(f.NonExistent, v < 100505 ? 0 : 5);
        EXPECT_EQ(f.CollectionOffsetY, v < 100513 ? 0 : 106);
        EXPECT_EQ(f.CollectionColumns, v < 100513 ? 1 : 3);
        EXPECT_EQ(f.MaxValue.isEmpty(), v < 100434);
        // The reader only takes the font's identifier; the index stays at -2 until the reference
        // is resolved.
        EXPECT_EQ(f.FontIndex, -2);
        EXPECT_EQ(f.DisplayStyle, v < 100552 ? 0 : 6);
        // 100433 stores no effect: none, not the game's first.
        EXPECT_EQ(f.EffectIndex, v < 100434 ? -1 : -2);
        EXPECT_EQ(f.EffectId, v < 100434 ? UniqueIdNone : IdOf(0xF2));
        EXPECT_EQ(f.Fractions, v < 100434 ? 0 : 7);
        EXPECT_EQ(f.Shape, v < 100435 ? 0 : 8);
        EXPECT_FLOAT_EQ(f.StartAngle, v < 100440 ? 0.0f : 0.25f);
        // Fields without stored angles cover the full circle, from 0 to two pi.
        EXPECT_FLOAT_EQ(f.EndAngle, v < 100440 ? 6.2831855f : 0.5f);
        EXPECT_EQ(f.AlignV, v < 100436 ? 0 : 1);
        EXPECT_EQ(f.Orientation, v < 100436 ? 0 : 9);
        // Left and right together lose both before 100678.
        EXPECT_EQ(f.EdgeFlags, v < 100445 ? 0 : v < 100678 ? 8 : 13);
        EXPECT_EQ(f.Style, v < 100496 ? 0 : 10);
        EXPECT_EQ(f.Specular, v < 100636 ? 0 : 109);
        EXPECT_FLOAT_EQ(f.Rotation, v < 100636 ? 0.0f : 0.75f);
        EXPECT_EQ(f.Selectable, v < 100498 ? 0 : 11);
        EXPECT_EQ(f.Disabled, v < 100506 ? 0 : 12);
        EXPECT_EQ(f.RealTime, v < 100578 ? 1 : 13);
        EXPECT_EQ(f.PixelCursor, v < 100697 ? 1 : 14);
        EXPECT_EQ(f.InterfacesAfterTriggers, v < 100579 ? 0 : 15);
        EXPECT_EQ(f.Associated, v < 100504 ? -1 : 2);
        if (v < 100575) {
            EXPECT_TRUE(f.Actions.empty());
        } else {
            ASSERT_EQ(f.Actions.size(), 1u);
            // The index tells how the target is referred to: -4 goes with an identifier, -2 with a
            // name.
            EXPECT_EQ(f.Actions[0].InterfaceIndex, v < 100667 ? -4 : -2);
            if (v < 100667) {
                EXPECT_EQ(f.Actions[0].InterfaceId, IdOf(0xF3));
            } else {
                EXPECT_EQ(f.Actions[0].InterfaceName, QStringLiteral("Shop"));
            }
            EXPECT_EQ(f.Actions[0].ActionKind, 3);
        }
        EXPECT_EQ(f.Player, v < 100682 ? 0 : 1);
    }
}

TEST_F(FieldReaderTest, TheNameKeyIsTrimmedOfBlanksOnlyAsTheResolversTrimTheirNames) {
    FieldValues values;
    values.name = QStringLiteral(" \tScore\n ");
    const InterfaceField f = Read(StoredField(100711, values).bytes(), 100711);
    EXPECT_EQ(f.Name, values.name);
    // Only the outer blanks go. The tab and the line break stay in the key, and the letters become
    // lower case.
    EXPECT_EQ(f.LookupName, QStringLiteral("\tscore\n"));
}

TEST_F(FieldReaderTest, OldKindsAndInterfacesAreConverted) {
    FieldValues values;
    // A text field of an old file has no pixel cursor; a graph of one before
    // 100647 loses its effect.
    values.kind = 0;
    // 100696 is the last version that stores no pixel cursor, so the value comes from the kind: 0
    // for text, while the units field of the test above gets 1.
    EXPECT_EQ(Read(StoredField(100696, values).bytes(), 100696).PixelCursor, 0);
    values.kind = 2;
    EXPECT_EQ(Read(StoredField(100646, values).bytes(), 100646).EffectIndex, -1);
    EXPECT_EQ(Read(StoredField(100647, values).bytes(), 100647).EffectIndex, -2);

    // Transitions before 100490 shift their alignments: 0 to 1, 1 to 2, 2 stays.
    values.kind = 3;
    values.alignH = 0;
    values.alignV = 1;
    InterfaceField f = Read(StoredField(100489, values).bytes(), 100489);
    EXPECT_EQ(f.AlignH, 1);
    EXPECT_EQ(f.AlignV, 2);
    values.alignH = 2;
    EXPECT_EQ(Read(StoredField(100489, values).bytes(), 100489).AlignH, 2);
    EXPECT_EQ(Read(StoredField(100490, values).bytes(), 100490).AlignV, 1);

    // Columns of 100513 to 100517 are at least 1.
    values = {};
    values.columns = 0;
    EXPECT_EQ(Read(StoredField(100516, values).bytes(), 100516).CollectionColumns, 1);
    // A stored 0 is kept from 100518 on, so code that uses the columns can meet a zero.
    EXPECT_EQ(Read(StoredField(100518, values).bytes(), 100518).CollectionColumns, 0);

    // Top and bottom together lose both.
    values = {};
    values.edgeFlags = 2 | 8 | 4;
    // 2 | 8 | 4 is 14; without 2 and 8 only 4 is left, as its partner 1 is not set.
    EXPECT_EQ(Read(StoredField(100677, values).bytes(), 100677).EdgeFlags, 4);

    // An interface drops the heights of old fields; the old heads-up
    // displays drop their edges.
    GameMap hud;
    hud.IsInterface = true;
    hud.Name = QStringLiteral("Vehicle HUD");
    // The display is recognised by its map's name matching the one in the settings, so both must
    // be set before reading.
    GameSettings.VehicleHudInterface.Name = hud.Name;
    f = Read(StoredField(100485).bytes(), 100485, &hud);
    EXPECT_FLOAT_EQ(f.Z, 0.0f);
    EXPECT_EQ(f.EdgeFlags, 0);
    f = Read(StoredField(100486).bytes(), 100486, &hud);
    // From 100486 on the display is treated like other maps: 13 loses only 1 and 4.
    EXPECT_EQ(f.EdgeFlags, 8);
    EXPECT_FLOAT_EQ(Read(StoredField(100585).bytes(), 100585, &hud).Z, 30.5f);
}

TEST_F(FieldReaderTest, ACutFieldFailsWhereverItIsCut) {
    for (const int32_t v : {100433, 100500, 100711}) {
        const Bytes whole = StoredField(v).bytes();
        // The cut stays below the full size, since a whole field must not throw. Steps of three
        // bytes also land inside longer values, and the first cut tests an empty stream.
        for (size_t cut = 0; cut < whole.size(); cut += 3) {
            const Bytes part(whole.begin(), whole.begin() + std::ptrdiff_t(cut));
            ByteStream stream(part);
            FieldReader reader(stream, {v, StoredForm::Project});
            InterfaceField field;
            EXPECT_THROW(DescribeField(reader, field), Error) << v << " cut at " << cut;
        }
    }
}

}  // namespace
}  // namespace tk
