// The field table, row by row through AccessObjectProperty on an interface
// "Menu" over the property layer's test world, reached as a Field target and
// as a dynamic object of the interface.

#include "objects/object_world.h"
#include "world/text_layout_fonts.h"

#include "engine/model/game_map.h"
#include "engine/model/interface_field.h"
#include "engine/objects/object_properties.h"

#include <gtest/gtest.h>

#include <QString>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace tk::testing {
namespace {

// The Menu's fields: a window with a caption and a badge attached to it, a
// numeric score, and a picture.
constexpr int32_t PanelField = 0, CaptionField = 1, ScoreField = 2, BadgeField = 3;
constexpr int32_t CaptionWidth = 80;  // ten glyphs of the test font

InterfaceField MakeField(const char* name, FieldKind kind, int32_t associated = -1) {
    InterfaceField field;
    field.Name = QString::fromUtf8(name);
    field.LookupName = field.Name.toLower();
    field.Kind = uint8_t(kind);
    field.Associated = associated;
    return field;
}

int32_t AddMenu() {
    GameMap menu;
    menu.Name = QStringLiteral("Menu");
    menu.IsInterface = true;
    menu.Fields = {MakeField("Panel", FieldKind::Window), MakeField("Caption", FieldKind::TextGraphic, PanelField),
                   MakeField("Score", FieldKind::Units), MakeField("Badge", FieldKind::TextGraphic, PanelField)};
    InterfaceField& caption = menu.Fields[CaptionField];
    caption.FontIndex = 0;
    caption.Width = CaptionWidth;
    caption.Height = 16;
    caption.Value = Variant(QStringLiteral("Hello"));
    return Maps.Append(std::move(menu));
}

class FieldPropertiesTest : public ObjectWorldTest {
protected:
    FieldPropertiesTest() : ObjectWorldTest(RegisterFieldProperties) {}
    void SetUp() override {
        ObjectWorldTest::SetUp();
        LoadTestFont();
        menu = AddMenu();
    }

    ScriptValue FieldOf(int32_t field) const { return {ObjectType::Field, Variant(field), menu}; }
    InterfaceField& Field(int32_t field) { return Maps[menu].Fields.at(size_t(field)); }

    int32_t menu = -1;
};

// ---------------------------------------------------------------- value

TEST_F(FieldPropertiesTest, ValueKeepsTextForTextFieldsAndNumbersForNumericKinds) {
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
        Field(c.field).ValueSetByScript = 0;
        Set(FieldOf(c.field), "Value", c.value);
        EXPECT_EQ(Field(c.field).Value, c.stored);
        EXPECT_EQ(Field(c.field).Value.type(), c.stored.type());
        EXPECT_EQ(Field(c.field).ValueSetByScript, 1);
        EXPECT_EQ(Get(FieldOf(c.field), "Value"), c.stored);
    }
}

TEST_F(FieldPropertiesTest, ValueRefusesAnEmptyValueOnANumericKindAndKeepsTheField) {
    Field(ScoreField).Value = Variant(5.0);
    EXPECT_EQ(SetError(FieldOf(ScoreField), "Value", Variant()), QStringLiteral("Unsupported data-type to convert number."));
    EXPECT_EQ(Field(ScoreField).Value, Variant(5.0));
    EXPECT_EQ(Field(ScoreField).ValueSetByScript, 0);
}

TEST_F(FieldPropertiesTest, ValueLaysTheTextOutAgainAndRestartsItsDisplay) {
    Field(CaptionField).DisplayTime = 900;
    Set(FieldOf(CaptionField), "Value", Variant(QStringLiteral("one two three four")));
    EXPECT_EQ(Field(CaptionField).LineCount, 2);
    EXPECT_EQ(Field(CaptionField).FittedHeight, 32);
    EXPECT_EQ(Field(CaptionField).DisplayTime, 0);
}

TEST_F(FieldPropertiesTest, ADynamicObjectOfTheInterfaceReachesTheFieldTable) {
    const ScriptValue dynamic{ObjectType::DynamicObject, Variant(CaptionField), menu};
    Set(dynamic, "Value", Variant(QStringLiteral("Bye")));
    EXPECT_EQ(Field(CaptionField).Value, Variant(QStringLiteral("Bye")));
    EXPECT_EQ(Get(dynamic, "Value"), Variant(QStringLiteral("Bye")));
}

TEST_F(FieldPropertiesTest, AFieldPastTheListRaisesTheSubscriptError) {
    EXPECT_EQ(GetError(FieldOf(4), "Value"), QStringLiteral("Subscript out of range"));
    EXPECT_EQ(GetError(FieldOf(-1), "Value"), QStringLiteral("Subscript out of range"));
}

}  // namespace
}  // namespace tk::testing
