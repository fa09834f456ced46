// The field table, row by row through AccessObjectProperty on an interface
// "Menu" over the property layer's test world, reached as a Field target and
// as a dynamic object of the interface; then the field-name key through the
// map writer, the reader and the resolvers, and a script.

#include "objects/object_world.h"
#include "objects/property_table.h"
#include "world/text_layout_fonts.h"

#include "engine/base/conversions.h"
#include "engine/formats/map_file.h"
#include "engine/model/actor.h"
#include "engine/model/game_map.h"
#include "engine/model/interface_field.h"
#include "engine/model/resources.h"
#include "engine/objects/object_properties.h"
#include "engine/script/map_resolvers.h"
#include "engine/script/value_ops.h"
#include "engine/world/interface_systems.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <cctype>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace tk::testing {
namespace {

// The shared Menu (after the Keep) and, after its own fields, a window with
// a text caption and a badge attached to it and a copy the score spawned;
// the Shop holds one field.
constexpr int32_t MenuMap = 1, ShopMap = 2;
// These indices follow the five fields AddMenuInterface creates (0 to 4) and then the push order
// in BuildMenus. Associated, Spawner and the script targets all store plain indices, so reordering
// the pushes breaks them together.
constexpr int32_t PanelField = 5, CaptionField = 6, BadgeField = 7, CopyField = 8;
constexpr int32_t CaptionWidth = 80;  // ten glyphs of the test font, 16 high
// Spark is the one effect BuildMenus loads, which makes index 1 the first invalid one in the
// texture rows.
constexpr int32_t SparkEffect = 0;

// The lookup key is only lower-cased here, not trimmed. For "\tScore " it would keep the trailing
// blank, which lets the name-key test see that the reader makes its own key. An associated value
// of -1 means no parent.
InterfaceField MakeField(const char* name, FieldKind kind, int32_t associated = -1) {
    InterfaceField field;
    field.Name = QString::fromUtf8(name);
    field.LookupName = field.Name.toLower();
    field.Kind = uint8_t(kind);
    field.Associated = associated;
    return field;
}

// Takes the fields by value and moves them in, so a caller can pass a braced list directly.
GameMap MakeInterface(const char* name, std::vector<InterfaceField> fields) {
    GameMap map;
    map.Name = QString::fromUtf8(name);
    map.IsInterface = true;
    map.Fields = std::move(fields);
    return map;
}

// The ASSERT macros need a function returning void, and a failed one leaves only this function, so
// SetUp would go on with a half-built menu in a test already marked as failed.
void BuildMenus() {
    ASSERT_EQ(AddMenuInterface(), MenuMap);
    // The last use of this reference comes before Maps.Append below, so it need not survive the
    // growth of the map list.
    std::vector<InterfaceField>& fields = Maps[MenuMap].Fields;
    fields.push_back(MakeField("Panel", FieldKind::Window));
    fields.push_back(MakeField("Caption", FieldKind::TextGraphic, PanelField));
    fields.push_back(MakeField("Badge", FieldKind::TextGraphic, PanelField));
    fields.push_back(MakeField("Score 1", FieldKind::Units));
    ASSERT_EQ(fields.size(), size_t(CopyField) + 1);
    // The active colour, then the four states' own.
    for (InterfaceField& field : fields) field.Color1 = {1, 0x100, 0x200, 0x300, 0x400};
    // The caption starts as one line that fits its box. Its DisplayTime of 900 is a marker: laying
    // the text out again resets it to 0, so a row that still finds 900 knows that no layout took
    // place.
    InterfaceField& caption = fields[CaptionField];
    caption.FontIndex = 0;
    caption.Width = CaptionWidth;
    caption.Height = 16;
    caption.Value = Variant(QStringLiteral("Hello"));
    caption.DisplayTime = 900;
    // A place other than zero makes it visible if a move of the Panel drags its child along.
    fields[BadgeField].X = 40, fields[BadgeField].Y = 50;
    // This link alone marks the field as a copy of Score, and UnspawnFields is expected to find it
    // by that and not by its name.
    fields[CopyField].Spawner = ScoreField;
    ASSERT_EQ(Maps.Append(MakeInterface("Shop", {MakeField("Frame", FieldKind::Window)})), ShopMap);
    Effect spark;
    spark.Name = QStringLiteral("Spark");
    spark.Id = FilledUniqueId(0x40);
    spark.Timeline = {{EffectKey{}}};
    tk::Effects = {spark};
}

// Uses at(), so a wrong index throws, including -1, which becomes a huge size_t, instead of
// touching memory outside the list.
InterfaceField& Field(int32_t field, int32_t map = MenuMap) { return Maps[map].Fields.at(size_t(field)); }
// Builds the script-side target for a field, where Field gives the stored record. The index is not
// checked here, and the test of fields past the list relies on that.
ScriptValue MenuField(int32_t field) { return FieldOf(MenuMap, field); }
// The rows' targets.
const ScriptValue Panel = MenuField(PanelField), Caption = MenuField(CaptionField), Score = MenuField(ScoreField),
                  Badge = MenuField(BadgeField);

// The fields' names, "" for an emptied one.
QString Names(int32_t map) {
    // An emptied field keeps its slot, so it shows as a gap between two commas, as in
    // "View,,Caption", and the positions of the others can still be read off.
    QStringList names;
    for (const InterfaceField& field : Maps[map].Fields) names << field.Name;
    return names.join(u',');
}

// The cast to unsigned prints a negative colour as its bit pattern: -1 gives "ffffffff" and not
// "-1".
QString Hex(int32_t value) { return QString::number(uint32_t(value), 16); }

class FieldPropertiesTest : public ObjectWorldTest {
protected:
    FieldPropertiesTest() : ObjectWorldTest(RegisterFieldProperties) {}
    // The base must run first so that the Menu lands at index 1, right after the Keep; BuildMenus
    // asserts this. The font has to be loaded before a row measures text.
    void SetUp() override {
        ObjectWorldTest::SetUp();
        LoadTestFont();
        BuildMenus();
    }
};

using Row = PropertyCase;
using FieldTable = PropertyTable<FieldPropertiesTest>;

// A row reads: description, a step that prepares the world, target, property, arguments, mode,
// value, expected error, a probe of the world afterwards and the text it must give. In GetMode the
// value is the expected answer, in SetMode it is the value written.
TEST_P(FieldTable, AnswersChangesOrRefuses) { CheckRow(); }

// ---------------------------------------------------------------- names and parents

QString CaptionNames() { return Field(CaptionField).Name + u'/' + Field(CaptionField).LookupName; }

// Setting a name stores the text as given and derives the key from it: " Big\tTitle " keeps its
// blanks in Name, while the key becomes "big\ttitle" with the inner tab kept. Lookups ignore case,
// so "|menu:PANEL" finds the Panel, index 5. The refused rows also probe the field, to show that
// nothing was stored before the error.
INSTANTIATE_TEST_SUITE_P(
    NamesAndParents, FieldTable,
    ::testing::Values(
        Row{"name", {}, Caption, "Name", {}, GetMode, Text("Caption"), "", {}, ""},
        Row{"name set keeps its key trimmed of blanks only", {}, Caption, "Name", {}, SetMode,
            Text(" Big\tTitle "), "", CaptionNames, " Big\tTitle /big\ttitle"},
        Row{"name set from a number", {}, Caption, "Name", {}, SetMode, V(12.5), "", CaptionNames,
            "12.5/12.5"},
        Row{"full name", {}, Caption, "FullName", {}, GetMode, Text("|Menu:Caption"), "", {}, ""},
        Row{"full name cannot be set", {}, Caption, "FullName", {}, SetMode, Text("X"),
            "You cannot change the full name of something.", CaptionNames, "Caption/caption"},
        Row{"title set as text", {}, Caption, "Title", {}, SetMode, V(int32_t(7)), "",
            [] { return Field(CaptionField).Title; }, "7"},
        Row{"associate", {}, Caption, "Associate", {}, GetMode, Text("Panel"), "", {}, ""},
        Row{"associate full", {}, Caption, "AssociateFull", {}, GetMode, Text("|Menu:Panel"), "", {}, ""},
        Row{"associate of a field without a parent", {}, Score, "AssociateFull", {}, GetMode, Text(""), "", {},
            ""},
        Row{"associate past the fields", [] { Field(CaptionField).Associated = CopyField + 1; }, Caption,
            "Associate", {}, GetMode, None, "The index given to Associate is out of range.", {}, ""},
        Row{"associate set to the empty text clears it", {}, Caption, "Associate", {}, SetMode, Text(""), "",
            [] { return QString::number(Field(CaptionField).Associated); }, "-1"},
        Row{"associate set by full name", {}, Score, "AssociateFull", {}, SetMode, Text("|menu:PANEL"), "",
            [] { return QString::number(Field(ScoreField).Associated); }, "5"},
        Row{"associate set hands the parent's state down",
            [] { Field(PanelField).State = uint8_t(FieldState::Disabled); }, Score, "Associate", {}, SetMode,
            Text("Panel"), "",
            [] {
                // The Panel is disabled, state 3, and its colour for that state is 0x400. The
                // Score takes both over on being attached. The Caption, a child already, turns to
                // 400 as well, so the state goes to all of the parent's children and not just to
                // the new one.
                return QStringLiteral("%1 %2 %3")
                    .arg(Field(ScoreField).State)
                    .arg(Hex(Field(ScoreField).Color1[0]))
                    .arg(Hex(Field(CaptionField).Color1[0]));
            },
            "3 400 400"},
        Row{"associate set to a field of another interface", {}, Score, "Associate", {}, SetMode,
            Text("|Shop:Frame"), "Expecting field in interface \"Menu\" and not \"shop\".",
            [] { return QString::number(Field(ScoreField).Associated); }, "-1"},
        Row{"associate set to an unknown field", {}, Score, "Associate", {}, SetMode, Text("Ghost"),
            "Field \"Ghost\" is not loaded.", [] { return QString::number(Field(ScoreField).Associated); }, "-1"},
        Row{"unspawn empties the copies the field spawned", {}, Score, "UnspawnFields", {}, GetMode, None, "",
            [] { return Names(MenuMap) + QStringLiteral(" %1").arg(Field(CopyField).NonExistent); },
            "Heading,Score,Start,Quit,View,Panel,Caption,Badge, 1"},
        Row{"a name the table lacks reads nothing", {}, Caption, "Bogus", {}, GetMode, None, "", {}, ""},
        Row{"a name the table lacks changes nothing", {}, Caption, "Bogus", {}, SetMode, V(1), "",
            CaptionNames, "Caption/caption"}),
    CaseName);

// ---------------------------------------------------------------- colours, flags and place

QString Colors(int32_t field) {
    // Prints the active colour beside slot 3, one of the state colours. Slot 3 must stay 300
    // whatever the row does, which shows that only the active slot was overwritten.
    const InterfaceField& f = Field(field);
    return QStringLiteral("%1 %2 %3 %4")
        .arg(Hex(f.Color1[0]), Hex(f.Color1[3]), Hex(f.Color2[0]), Hex(f.ShadowColor[0]));
}

QString Place(int32_t field) {
    const InterfaceField& f = Field(field);
    return QStringLiteral("%1 %2 %3").arg(f.X).arg(f.Y).arg(f.Z);
}

QString Flags(int32_t field) {
    // Three digits without separators: selectable, disabled, state. "101" is a selectable field in
    // state 1, "013" a disabled one in state 3.
    const InterfaceField& f = Field(field);
    return QStringLiteral("%1%2%3").arg(f.Selectable).arg(f.Disabled).arg(f.State);
}

// The active colour comes from the slot one above the state: selectable is state 1 and takes
// 0x200, selected is state 2 and takes 0x300, disabled is state 3 and takes 0x400. The row with a
// missing coordinate expects "0 0 0", so Position must not store x and y before it finds that z is
// absent.
INSTANTIATE_TEST_SUITE_P(
    ColorsFlagsAndPlace, FieldTable,
    ::testing::Values(
        Row{"colour sets only the active colour 1", {}, Caption, "Color", {}, SetMode, V(int32_t(0xAB)), "",
            [] { return Colors(CaptionField); }, "ab 300 0 0"},
        Row{"colour 1", {}, Caption, "Color1", {}, GetMode, V(int32_t(1)), "", {}, ""},
        Row{"colour 2 set", {}, Caption, "Color2", {}, SetMode, V(int32_t(0xCD)), "",
            [] { return Colors(CaptionField); }, "1 300 cd 0"},
        Row{"shadow colour set", {}, Caption, "ShadowColor", {}, SetMode, V(int32_t(0xEF)), "",
            [] { return Colors(CaptionField); }, "1 300 0 ef"},
        Row{"specular", [] { Field(CaptionField).Specular = 9; }, Caption, "Specular", {}, GetMode,
            V(int32_t(9)), "", {}, ""},
        Row{"face set", {}, Caption, "Face", {}, SetMode, Text("yes"), "",
            [] { return QString::number(Field(CaptionField).DisableLighting); }, "1"},
        Row{"no draw", [] { Field(CaptionField).NoDraw = 1; }, Caption, "NoDraw", {}, GetMode, V(uint8_t(1)),
            "", {}, ""},
        Row{"non-existent set", {}, Caption, "NonExistent", {}, SetMode, V(int32_t(1)), "",
            [] { return QString::number(Field(CaptionField).NonExistent); }, "1"},
        Row{"shadow set to no boolean", {}, Caption, "Shadow", {}, SetMode, Text("maybe"),
            "Boolean \"maybe\" is invalid.", [] { return QString::number(Field(CaptionField).Shadow); }, "0"},
        Row{"selectable set gives the selectable state", {}, Caption, "Selectable", {}, SetMode, Text("yes"),
            "", [] { return Flags(CaptionField) + u' ' + Colors(CaptionField); }, "101 200 300 0 0"},
        Row{"selectable of the selected field",
            [] { Maps[MenuMap].SelectedField = CaptionField; }, Caption, "Selectable", {}, SetMode, V(1), "",
            [] { return Flags(CaptionField); }, "102"},
        Row{"selectable", [] { Field(CaptionField).Selectable = 1; }, Caption, "Selectable", {}, GetMode,
            V(uint8_t(1)), "", {}, ""},
        Row{"disabled set gives the disabled state to the field and its children", {}, Panel, "Disabled", {},
            SetMode, Text("yes"), "",
            [] { return Flags(PanelField) + u' ' + Colors(BadgeField); }, "013 400 300 0 0"},
        Row{"disabled set to no boolean", {}, Panel, "Disabled", {}, SetMode, Text("maybe"),
            "Boolean \"maybe\" is invalid.", [] { return Flags(PanelField); }, "000"},
        Row{"disabled", [] { Field(PanelField).Disabled = 1; }, Panel, "Disabled", {}, GetMode, V(uint8_t(1)),
            "", {}, ""},
        Row{"position leaves the attached fields and the layout", {}, Panel, "Position",
            {V(1.5), V(int32_t(2)), Text("3")}, GetMode, None, "",
            [] {
                // The Badge still at 40 50 0 shows that children are not moved along, and the
                // untouched 900 shows that the caption was not laid out again.
                return Place(PanelField) + u'|' + Place(BadgeField) +
                       QStringLiteral("|%1").arg(Field(CaptionField).DisplayTime);
            },
            "1.5 2 3|40 50 0|900"},
        Row{"position with a missing coordinate changes nothing", {}, Panel, "Position", {V(1), V(2)},
            GetMode, None, "Subscript out of range", [] { return Place(PanelField); }, "0 0 0"},
        Row{"x set", {}, Caption, "X", {}, SetMode, V(2.25), "", [] { return Place(CaptionField); },
            "2.25 0 0"},
        Row{"z", [] { Field(CaptionField).Z = 4; }, Caption, "Z", {}, GetMode, V(4.0f), "", {}, ""},
        Row{"rotation set", {}, Caption, "Rotation", {}, SetMode, V(1.5), "",
            [] { return QString::number(Field(CaptionField).Rotation); }, "1.5"}),
    CaseName);

// ---------------------------------------------------------------- sizes

QString Sizes(int32_t field) {
    // Height is what was asked for and FittedHeight what the content needs. SizeY writes the first
    // but reads the second, so both are printed.
    const InterfaceField& f = Field(field);
    return QStringLiteral("%1 %2 %3 %4").arg(f.Width).arg(f.Height).arg(f.Depth).arg(f.FittedHeight);
}

// Writes the value directly, without a layout, so the line count and fitted height that a row
// finds come from the property it sets.
void LongCaption() { Field(CaptionField).Value = Variant(QStringLiteral("one two three four five")); }

// Width is held to 0..10240 and height to 0..1024, but depth has no such limits: 2e9 and -3 are
// stored as they are. A depth of 3e9 does not fit a 32-bit integer and raises Overflow with the
// sizes still at 0, so the three arguments must be converted before one is stored. At 48 wide a
// line holds six glyphs, so the five words take five lines, 80 high; at 80 wide they take three,
// 48 high.
INSTANTIATE_TEST_SUITE_P(
    Sizes, FieldTable,
    ::testing::Values(
        Row{"resize stores the sizes and fits the field", {}, Badge, "Resize", {V(100), V(20.5), V(7)},
            GetMode, None, "", [] { return Sizes(BadgeField); }, "100 20 7 20"},
        Row{"resize at the largest sizes", {}, Badge, "Resize", {V(10240), V(1024), V(0)}, GetMode, None, "",
            [] { return Sizes(BadgeField); }, "10240 1024 0 1024"},
        Row{"resize beyond the largest sizes is held at them", {}, Badge, "Resize", {V(10241), V(1025), V(1)},
            GetMode, None, "", [] { return Sizes(BadgeField); }, "10240 1024 1 1024"},
        Row{"resize to huge sizes", {}, Badge, "Resize", {V(2e9), V(2e9), V(2e9)}, GetMode, None, "",
            [] { return Sizes(BadgeField); }, "10240 1024 2000000000 1024"},
        Row{"resize to negative sizes", {}, Badge, "Resize", {V(-1), V(-500), V(-3)}, GetMode, None, "",
            [] { return Sizes(BadgeField); }, "0 0 -3 0"},
        Row{"resize beyond a whole number's range changes nothing", {}, Badge, "Resize",
            {V(1), V(1), V(3e9)}, GetMode, None, "Overflow", [] { return Sizes(BadgeField); }, "0 0 0 0"},
        Row{"resize wraps a text anew", LongCaption, Caption, "Resize", {V(48), V(16), V(0)}, GetMode, None,
            "", [] { return Sizes(CaptionField) + QStringLiteral(" %1").arg(Field(CaptionField).LineCount); },
            "48 16 0 80 5"},
        Row{"size x set", {}, Badge, "SizeX", {}, SetMode, V(300), "", [] { return Sizes(BadgeField); },
            "300 0 0 0"},
        Row{"size x set huge", {}, Badge, "SizeX", {}, SetMode, V(1e9), "", [] { return Sizes(BadgeField); },
            "10240 0 0 0"},
        Row{"size x set negative", [] { Field(BadgeField).Width = 5; }, Badge, "SizeX", {}, SetMode, V(-1),
            "", [] { return Sizes(BadgeField); }, "0 0 0 0"},
        Row{"size x", [] { Field(BadgeField).Width = 33; }, Badge, "SizeX", {}, GetMode, V(int32_t(33)), "",
            {}, ""},
        Row{"size y of a field without text is the height set", {}, Badge, "SizeY", {}, SetMode, V(10), "",
            [] { return ValueText(Field(BadgeField).Value) + u' ' + Sizes(BadgeField); }, " 0 10 0 10"},
        Row{"size y set huge", {}, Badge, "SizeY", {}, SetMode, V(5000), "", [] { return Sizes(BadgeField); },
            "0 1024 0 1024"},
        Row{"size y set negative", {}, Badge, "SizeY", {}, SetMode, V(-5000), "",
            [] { return Sizes(BadgeField); }, "0 0 0 0"},
        Row{"size y set on a text that wraps into three lines", LongCaption, Caption, "SizeY", {}, SetMode,
            V(10), "", [] { return Sizes(CaptionField); }, "80 10 0 48"},
        Row{"size y reads the fitted height", [] { Field(BadgeField).FittedHeight = 48; }, Badge, "SizeY", {},
            GetMode, V(int32_t(48)), "", {}, ""},
        Row{"size z set does not fit the field", [] { Field(CaptionField).DisplayTime = 900; }, Caption,
            "SizeZ", {}, SetMode, V(4), "",
            [] { return Sizes(CaptionField) + QStringLiteral(" %1").arg(Field(CaptionField).DisplayTime); },
            "80 16 4 0 900"}),
    CaseName);

// ---------------------------------------------------------------- text, texture and maximum

std::vector<int16_t> Glyphs(const char* text) {
    std::vector<int16_t> glyphs;
    // Each '|' becomes the code 234, which parts the lines in GlyphLines. "Ab c|De f" gives nine
    // entries with 234 as the fifth, read as the two lines "Ab c" and "De f".
    for (const char* c = text; *c != 0; ++c) glyphs.push_back(*c == '|' ? int16_t(234) : TestGlyph(*c));
    return glyphs;
}

QString Texture() {
    // The second number is 1 when the effect ID is empty. An index and an ID that disagree
    // therefore show up: "0 0" is Spark in place, "-1 1" is no texture.
    const InterfaceField& f = Field(CaptionField);
    return QStringLiteral("%1 %2").arg(f.EffectIndex).arg(f.EffectId == UniqueIdNone);
}

void SparkTexture() {
    // An effect in place consists of the index, the ID and a playback entry, so all three are
    // filled in for the rows that remove or keep the texture.
    Field(CaptionField).EffectIndex = SparkEffect;
    Field(CaptionField).EffectId = tk::Effects[SparkEffect].Id;
    Field(CaptionField).EffectPlayback.resize(1);
}

// Lines count from 1, and a number outside the text gives an empty text, not an error. INT32_MIN
// is among the rows because subtracting one from it to get an index would overflow. Only a glyph
// the font lacks raises. The rows for a maximum compare type codes: a text field keeps "12" as
// type 8, while a numeric field turns it into type 5.
INSTANTIATE_TEST_SUITE_P(
    TextTextureAndMaximum, FieldTable,
    ::testing::Values(
        Row{"text at line 2 of 2", [] { Field(CaptionField).GlyphLines = Glyphs("Ab c|De f"); }, Caption,
            "TextAtLine", {V(2)}, GetMode, Text("De f"), "", {}, ""},
        Row{"text at line 1", [] { Field(CaptionField).GlyphLines = Glyphs("Ab c|De f"); }, Caption,
            "TextAtLine", {V(1)}, GetMode, Text("Ab c"), "", {}, ""},
        Row{"text at line 3 of 2", [] { Field(CaptionField).GlyphLines = Glyphs("Ab c|De f"); }, Caption,
            "TextAtLine", {V(3)}, GetMode, Text(""), "", {}, ""},
        Row{"text at line 0", [] { Field(CaptionField).GlyphLines = Glyphs("Ab c|De f"); }, Caption,
            "TextAtLine", {V(0)}, GetMode, Text(""), "", {}, ""},
        Row{"text at line -1", [] { Field(CaptionField).GlyphLines = Glyphs("Ab c|De f"); }, Caption,
            "TextAtLine", {V(-1)}, GetMode, Text(""), "", {}, ""},
        Row{"text at the lowest line number", [] { Field(CaptionField).GlyphLines = Glyphs("Ab c|De f"); },
            Caption, "TextAtLine", {V(int32_t(INT32_MIN))}, GetMode, Text(""), "", {}, ""},
        Row{"text at an empty line between two", [] { Field(CaptionField).GlyphLines = Glyphs("A||B"); },
            Caption, "TextAtLine", {V(2)}, GetMode, Text(""), "", {}, ""},
        Row{"text at a line of a glyph the font lacks",
            [] { Field(CaptionField).GlyphLines = {TestGlyph('A'), 200}; }, Caption, "TextAtLine", {V(1)},
            GetMode, None, "The index given to TextAtLine is out of range.", {}, ""},
        Row{"text lines", [] { Field(CaptionField).LineCount = 3; }, Caption, "TextLines", {}, GetMode,
            V(int32_t(3)), "", {}, ""},
        Row{"texture", SparkTexture, Caption, "Texture", {}, GetMode, Text("Spark"), "", {}, ""},
        Row{"no texture", {}, Caption, "Texture", {}, GetMode, Text(""), "", {}, ""},
        Row{"texture past the effects", [] { Field(CaptionField).EffectIndex = 1; }, Caption, "Texture", {},
            GetMode, None, "The index given to Texture is out of range.", {}, ""},
        Row{"texture set restarts the effect", {}, Caption, "Texture", {}, SetMode, Text("spark"), "",
            [] { return Texture() + QStringLiteral(" %1").arg(Field(CaptionField).EffectPlayback.size()); }, "0 0 1"},
        Row{"texture set to the empty text removes it", SparkTexture, Caption, "Texture", {}, SetMode,
            Text(""), "", Texture, "-1 1"},
        Row{"texture set to an unknown effect", SparkTexture, Caption, "Texture", {}, SetMode, Text("Fog"),
            "Effect \"Fog\" does not exist.", Texture, "0 0"},
        Row{"maximum of a text field keeps the text", {}, Caption, "MaxValue", {}, SetMode, Text("12"), "",
            [] { return QString::number(Field(CaptionField).MaxValue.type()); }, "8"},
        Row{"maximum of a numeric field is a number", {}, Score, "MaxValue", {}, SetMode, Text("12"), "",
            [] {
                // The type is printed beside the text, because "12" alone would look the same for
                // a number and a string.
                const Variant& maximum = Field(ScoreField).MaxValue;
                return QStringLiteral("%1 %2").arg(maximum.type()).arg(ValueText(maximum));
            },
            "5 12"},
        Row{"maximum", [] { Field(ScoreField).MaxValue = Variant(4.5); }, Score, "MaxValue", {}, GetMode,
            V(4.5), "", {}, ""}),
    CaseName);

// ---------------------------------------------------------------- value

TEST_F(FieldPropertiesTest, ValueKeepsTextForTextFieldsAndNumbersForNumericKinds) {
    // The stored column carries the expected type as well as the value: a whole 3 written to the
    // Score must come back as the double 3.0, while the Caption keeps the integer 7 as it came.
    const struct {
        const char* what;
        int32_t field;
        Variant value;
        Variant stored;
    } cases[] = {
        {"text kind keeps the text", CaptionField, Variant(QStringLiteral("12")), Variant(QStringLiteral("12"))},
        {"text kind keeps a number as it is", CaptionField, Variant(int32_t(7)), Variant(int32_t(7))},
        {"numeric kind stores the number of a text", ScoreField, Variant(QStringLiteral("12")), Variant(12.0)},
        {"numeric kind stores a whole number as a double", ScoreField, Variant(int32_t(3)), Variant(3.0)},
        {"numeric kind keeps an array", ScoreField, Variant(std::vector<int32_t>{20, 1}),
         Variant(std::vector<int32_t>{20, 1})},
        {"a missing value empties the field", CaptionField, Variant::MakeError(-1), Variant()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The world is not rebuilt between these cases, so the flag is lowered to make each one
        // prove that its own write raises it.
        Field(c.field).ValueSetByScript = 0;
        Set(MenuField(c.field), "Value", c.value);
        EXPECT_EQ(Field(c.field).Value, c.stored);
        // Compared separately so that a value of the wrong type is caught whatever equality makes
        // of, say, 3 and 3.0.
        EXPECT_EQ(Field(c.field).Value.type(), c.stored.type());
        EXPECT_EQ(Field(c.field).ValueSetByScript, 1);
        EXPECT_EQ(Get(MenuField(c.field), "Value"), c.stored);
    }
}

// An empty Variant is not the same as the missing value above, which empties a text field. Here
// the conversion to a number fails, and it has to fail before the value or the ValueSetByScript
// flag is touched; the 5.0 stored beforehand would show a partial write.
TEST_F(FieldPropertiesTest, ValueRefusesAnEmptyValueOnANumericKindAndKeepsTheField) {
    Field(ScoreField).Value = Variant(5.0);
    EXPECT_EQ(SetError(Score, "Value", Variant()),
              QStringLiteral("Unsupported data-type to convert number."));
    EXPECT_EQ(Field(ScoreField).Value, Variant(5.0));
    EXPECT_EQ(Field(ScoreField).ValueSetByScript, 0);
}

TEST_F(FieldPropertiesTest, AValueSetByScriptIsKeptOverTheFieldsValueScript) {
    Field(CaptionField).Scripts[FieldRetrieveValue] = CompiledScript("Return(\"from script\")");
    Field(CaptionField).RealTime = 1;  // asked every frame
    // The first run proves that the value script works at all. Without it, the check after the
    // second run would also pass if the script were never asked.
    RunFieldSystem(MenuMap);
    ASSERT_EQ(Field(CaptionField).Value, Variant(QStringLiteral("from script")));
    Set(Caption, "Value", Variant(QStringLiteral("mine")));
    // With RealTime still on, this run would put "from script" back if the value written in
    // between did not take precedence.
    RunFieldSystem(MenuMap);
    EXPECT_EQ(Field(CaptionField).Value, Variant(QStringLiteral("mine")));
    EXPECT_EQ(FirstErrorLine(), QString());
}

TEST_F(FieldPropertiesTest, AColourSetGivesWayToTheStateColourAtTheNextChangeOfState) {
    Set(Caption, "Color1", Variant(int32_t(0xAB)));
    EXPECT_EQ(Field(CaptionField).Color1[0], 0xAB);
    // The selection has to be in place before Selectable is written, because that write works out
    // the state. The Caption then becomes selected and not merely selectable, and its active
    // colour comes from slot 3 instead of slot 2.
    Maps[MenuMap].SelectedField = CaptionField;
    Set(Caption, "Selectable", Variant(1));
    EXPECT_EQ(Get(Caption, "Color1"), Variant(int32_t(0x300))) << "the selected state's colour";
}

TEST_F(FieldPropertiesTest, ValueLaysTheTextOutAgainAndTextAtLineReadsItsLines) {
    Set(Caption, "Value", Variant(QStringLiteral("one two three four")));
    // A line of 80 holds ten glyphs. "one two" has seven and cannot take " three" as well, while
    // "three four" fills the second line exactly. Two lines of 16 make the fitted height 32.
    EXPECT_EQ(Field(CaptionField).LineCount, 2);
    EXPECT_EQ(Field(CaptionField).FittedHeight, 32);
    EXPECT_EQ(Field(CaptionField).DisplayTime, 0) << "the text is shown again from its start";
    EXPECT_EQ(Get(Caption, "TextAtLine", {Variant(2)}), Variant(QStringLiteral("three four")));
    // The box is still 16 high; SizeY answers with the fitted height instead.
    EXPECT_EQ(Get(Caption, "SizeY"), Variant(int32_t(32)));
}

TEST_F(FieldPropertiesTest, ADynamicObjectOfTheInterfaceReachesTheFieldTable) {
    // A dynamic object carries the same field index and map index as a Field target. That the map
    // is an interface is what sends it to the field table.
    const ScriptValue dynamic{ObjectType::DynamicObject, Variant(CaptionField), MenuMap};
    Set(dynamic, "Value", Variant(QStringLiteral("Bye")));
    EXPECT_EQ(Field(CaptionField).Value, Variant(QStringLiteral("Bye")));
    EXPECT_EQ(Get(dynamic, "FullName"), Variant(QStringLiteral("|Menu:Caption")));
}

TEST_F(FieldPropertiesTest, AFieldPastTheListRaisesTheSubscriptError) {
    // The two indices just outside the list: one before the first field, and 9, right after the
    // nine fields of the Menu. Both reading and writing must raise.
    for (const int32_t field : {-1, CopyField + 1}) {
        EXPECT_EQ(GetError(MenuField(field), "Value"), QStringLiteral("Subscript out of range")) << field;
        EXPECT_EQ(SetError(MenuField(field), "Selectable", Variant(1)), QStringLiteral("Subscript out of range"))
            << field;
    }
}

// ---------------------------------------------------------------- waits, moves and activation

TEST_F(FieldPropertiesTest, WaitDisplayWaitsForTheFieldAlone) {
    // WaitDisplay is used like a call and hands back a signal for the script to wait on; it does
    // not wait here.
    const ScriptValue result = Access(Caption, "WaitDisplay", false);
    EXPECT_EQ(result.ObjectType, ObjectType::Signal);
    std::vector<int32_t> signal;
    // The elements are converted to whole numbers first, so the comparison below doesn't depend on
    // which numeric type the array holds.
    for (const Variant& element : ArrayElements(result.Value)) signal.push_back(ValueToLong(element));
    // The sixth element names the interface and the eighth the field. The order is part of what is
    // checked, so the list can't be rearranged without changing whatever reads the signal.
    EXPECT_EQ(signal, (std::vector<int32_t>{0, 1, 0, -1, 0, MenuMap, -1, CaptionField, -1}));
}

TEST_F(FieldPropertiesTest, Position2MovesTheFieldToAnotherInterface) {
    // The arguments are the interface and then x, y and z. The lower-case "shop" must still find
    // the Shop.
    Get(Panel, "Position2", {Variant(QStringLiteral("shop")), Variant(7), Variant(8), Variant(9)});
    ASSERT_EQ(Maps[ShopMap].Fields.size(), 2u);
    EXPECT_EQ(Field(1, ShopMap).Name, QStringLiteral("Panel"));
    EXPECT_EQ(Place(PanelField), QStringLiteral("7 8 9")) << "the husk keeps the place it was given";
    EXPECT_EQ(Field(1, ShopMap).X, 7.0f);
    // The Panel's slot is emptied, not erased. Erasing it would shift the Caption and all fields
    // after it, and the stored indices that point at them would go wrong.
    EXPECT_EQ(Names(MenuMap), QStringLiteral("Heading,Score,Start,Quit,View,,Caption,Badge,Score 1"));
    EXPECT_EQ(Field(BadgeField).Associated, -1) << "its children stay behind without a parent";
}

TEST_F(FieldPropertiesTest, Position2OnItsOwnInterfaceOnlyMovesTheField) {
    Get(Panel, "Position2", {Variant(QStringLiteral("menu")), Variant(7), Variant(8), Variant(9)});
    EXPECT_EQ(Place(PanelField), QStringLiteral("7 8 9"));
    EXPECT_EQ(Place(BadgeField), QStringLiteral("40 50 0"));
    // Naming the field's own interface must not append a second copy anywhere; the Shop still has
    // just its Frame.
    EXPECT_EQ(Maps[ShopMap].Fields.size(), 1u);
    // An interface that is not loaded is looked for as a file under its name with ".qui" added,
    // which is why the message speaks of a file.
    EXPECT_EQ(GetError(Panel, "Position2", {Variant(QStringLiteral("Cellar")), Variant(1), Variant(1),
                                                          Variant(1)}),
              QStringLiteral("Interface file \"Cellar.qui\" cannot be found."));
}

TEST_F(FieldPropertiesTest, ActivateRunsTheFieldsActivatedScript) {
    // The script changes another field, so its effect can be told apart from anything Activate
    // might do to the Caption itself.
    Field(CaptionField).Scripts[FieldActivated] = CompiledScript("SET Field(\"Badge\").Title = \"hit\"");
    Get(Caption, "Activate");
    EXPECT_EQ(FirstErrorLine(), QString());
    EXPECT_EQ(Field(BadgeField).Title, QStringLiteral("hit"));
}

// ---------------------------------------------------------------- the name key

TEST_F(FieldPropertiesTest, ANameWithATabIsOneKeyForTheReaderTheResolversAndNameSet) {
    // Through the map writer and reader.
    GameMap written = MakeInterface("Tabs", {MakeField("\tScore ", FieldKind::Units)});
    // The map goes through the file format in memory, so the key checked next is the one the
    // reader arrives at.
    GameMap read = ReadMapFile(BuildMapFile(written), QStringLiteral("Tabs.qui"));
    ASSERT_EQ(read.Fields.size(), 1u);
    // The leading tab stays and the trailing blank goes. The field passed to the writer had the
    // key "\tscore " with its blank, so this one was derived anew.
    EXPECT_EQ(read.Fields[0].LookupName, QStringLiteral("\tscore"));
    const int32_t tabs = Maps.Append(std::move(read));
    Maps[tabs].IsInterface = true;

    // Index 0 is a valid hit, so a failed lookup has to be told apart by the empty value and is
    // mapped to -1.
    const auto found = [](const QString& text, int32_t map) {
        const ScriptValue value = ResolveFieldId(text, map, false);
        return value.Value.isEmpty() ? -1 : ValueToLong(value.Value);
    };
    // The searched text is treated like the name: the leading blanks are dropped, the tab is kept
    // and case is ignored.
    EXPECT_EQ(found(QStringLiteral("  \tSCORE"), tabs), 0);
    EXPECT_EQ(found(QStringLiteral("Score"), tabs), -1) << "the tab belongs to the name";

    // Through Name, on the Menu.
    Set(Badge, "Name", Variant(QStringLiteral("Big\tBadge ")));
    // Setting the name must replace the key along with it. The new name finds the Badge with its
    // trailing blank trimmed, and the old name finds nothing any more.
    EXPECT_EQ(found(QStringLiteral("big\tbadge"), MenuMap), BadgeField);
    EXPECT_EQ(found(QStringLiteral("Badge"), MenuMap), -1);
}

// ---------------------------------------------------------------- scripts

TEST_F(FieldPropertiesTest, AScriptResizesAFieldWithinItsLimits) {
    // The bars part the statements. The limits apply to a script's call too: 99999 is cut to 10240
    // and -4 is raised to 0, so the two sizes joined with a comma read "10240,0".
    const Variant answer = RunScript(
        "Field(\"Badge\").Resize(99999, -4, 2)|SET Field(\"Badge\").Value = \"x\"|"
        "Return(Field(\"Badge\").SizeX & \",\" & Field(\"Badge\").SizeY)");
    EXPECT_EQ(FirstErrorLine(), QString());
    EXPECT_EQ(answer, Variant(QStringLiteral("10240,0")));
    // Confirms that SET in a script marks the value just as the direct property write does.
    EXPECT_EQ(Field(BadgeField).ValueSetByScript, 1);
}

}  // namespace
}  // namespace tk::testing
