// The layout of interface fields: the screen adaptation, sizing to the
// value in the font the field names, the styles' colours and the state
// handed to child fields.

#include "engine/formats/field_layout.h"

#include "engine/base/settings.h"
#include "engine/model/game_state.h"
#include "engine/model/globals.h"
#include "engine/model/resources.h"
#include "engine/formats/render_port.h"
#include "support/font_lines.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace tk {
namespace {

// A layout that breaks a text into its words, one line each, with lines 16 high.
class WordLines final : public NullRenderPort {
public:
    std::vector<int16_t> WrapText(int32_t, const QString& text, int32_t, int32_t& lineCount) override {
        lineCount = int32_t(text.split(QLatin1Char(' ')).size());
        return std::vector<int16_t>(size_t(lineCount), 234);
    }
    int32_t LineHeight(int32_t) override { return 16; }
};

class FieldLayoutTest : public ::testing::Test {
protected:
    void TearDown() override {
        GameSettings = GameSettingsRecord{};
        GameDataGlobals::Reset();
    }
};

using testing::FontLines;

TEST_F(FieldLayoutTest, FieldsOfAnotherScreenSizeMoveAndSnap) {
    const struct {
        int32_t flags;
        uint8_t kind, alignH;
        float x;
        int32_t width;
        float movedX;
        int32_t movedWidth;
    } cases[] = {
        {0, 0, 0, 101, 50, 208, 50},    // centred: 101 + 112 = 213, snapped down to 208
        {1, 0, 0, 101, 50, 96, 50},     // left: stays, snapped
        {4, 0, 0, 101, 50, 320, 50},    // right: 101 + 224 = 325, snapped down
        {5, 0, 0, 100, 100, 96, 128},   // both: 100 wide becomes 128
        {5, 0, 1, 100, 100, 208, 128},  // both and centred: moves by 112
        {5, 0, 2, 100, 100, 320, 128},  // both and right-aligned: moves by 224
        {5, 1, 0, 100, 100, 96, 100},   // a units field keeps its width
    };
    for (const auto& c : cases) {
        InterfaceField field;
        field.EdgeFlags = c.flags;
        field.Kind = c.kind;
        field.AlignH = c.alignH;
        field.X = c.x;
        field.Width = c.width;
        field.Y = 101;
        AdaptFieldToScreen(field, 800, 600, 1024, 768);
        EXPECT_FLOAT_EQ(field.X, c.movedX) << c.flags << " " << int(c.alignH);
        EXPECT_EQ(field.Width, c.movedWidth) << c.flags;
        if (c.flags == 0) {
            EXPECT_FLOAT_EQ(field.Y, 184.0f);  // 101 + 84 = 185, snapped down
        }
    }
    InterfaceField same;
    same.X = 13.5f;
    same.Y = 7.25f;
    same.Width = 100;
    AdaptFieldToScreen(same, 800, 600, 800, 600);
    EXPECT_FLOAT_EQ(same.X, 13.5f);
    EXPECT_FLOAT_EQ(same.Y, 7.25f);
}

TEST_F(FieldLayoutTest, FieldsAreSizedToTheirValue) {
    InterfaceField picture;
    picture.Value = Variant(std::vector<int32_t>{20, 5});
    picture.DisplayTime = 9;
    FitFieldToValue(picture, nullptr);
    EXPECT_EQ(picture.Width, 128);
    EXPECT_EQ(picture.Height, 128);
    EXPECT_EQ(picture.FittedHeight, 128);
    EXPECT_TRUE(picture.GlyphLines.empty());
    EXPECT_EQ(picture.DisplayTime, 0);
    picture.Width = 10;
    picture.Height = 12;
    FitFieldToValue(picture, nullptr);
    EXPECT_EQ(picture.Width, 10);
    EXPECT_EQ(picture.FittedHeight, 12);

    WordLines layout;
    InterfaceField text;
    text.FontIndex = 0;
    text.Height = 40;
    text.Value = Variant(QStringLiteral("one two three four five"));
    text.LineSpacing = 12;
    FitFieldToValue(text, &layout);
    EXPECT_EQ(text.LineCount, 5);
    EXPECT_EQ(text.FittedHeight, 5 * 12 + 4);
    text.LineSpacing = 20;
    FitFieldToValue(text, &layout);
    EXPECT_EQ(text.FittedHeight, 100);
    text.LineSpacing = 0;
    FitFieldToValue(text, &layout);
    EXPECT_EQ(text.FittedHeight, 80);
    // Without a font nothing is wrapped.
    text.FontIndex = -2;
    FitFieldToValue(text, &layout);
    EXPECT_TRUE(text.GlyphLines.empty());
    EXPECT_EQ(text.FittedHeight, 40);
    // Other kinds only take their height.
    InterfaceField graph;
    graph.Kind = 2;
    graph.Height = 33;
    graph.DisplayTime = 4;
    FitFieldToValue(graph, &layout);
    EXPECT_EQ(graph.FittedHeight, 33);
    EXPECT_EQ(graph.DisplayTime, 4);
}

// The line count is that of the glyph list: a field whose text goes, or turns
// into a picture, has no lines left.
TEST_F(FieldLayoutTest, AFieldWithoutLinesCountsNone) {
    WordLines layout;
    const struct {
        const char* what;
        Variant value;
        int32_t font;
    } cases[] = {
        {"empty text", Variant(QString()), 0},
        {"no font", Variant(QStringLiteral("one two")), -1},
        {"a picture", Variant(std::vector<int32_t>{20, 5}), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        InterfaceField text;
        text.FontIndex = 0;
        text.Value = Variant(QStringLiteral("one two three"));
        FitFieldToValue(text, &layout);
        ASSERT_EQ(text.LineCount, 3);
        text.Value = c.value;
        text.FontIndex = c.font;
        FitFieldToValue(text, &layout);
        EXPECT_TRUE(text.GlyphLines.empty());
        EXPECT_EQ(text.LineCount, 0);
    }
}

TEST_F(FieldLayoutTest, StylesTakeTheGameColours) {
    for (size_t i = 0; i < GameSettings.StyleColors.size(); ++i) GameSettings.StyleColors[i] = int32_t(100 + i);
    InterfaceField field;
    field.Color1 = {1, 2, 3, 4, 5};
    field.Style = 0;
    ApplyFieldStyle(field);
    EXPECT_EQ(field.Color1[3], 4);
    field.Style = 3;
    ApplyFieldStyle(field);
    EXPECT_EQ(field.Color1[0], 1);  // the active colours are left
    EXPECT_EQ(field.Color1[1], 102);
    EXPECT_EQ(field.Color2[1], 103);
    EXPECT_EQ(field.Color1[2], 108);
    EXPECT_EQ(field.Color1[3], 111);
    EXPECT_EQ(field.Color2[4], 106);
    EXPECT_EQ(field.ShadowColor[4], 104);
    field.Style = 4;
    ApplyFieldStyle(field);
    EXPECT_EQ(field.Color1[2], 110);
    EXPECT_EQ(field.Color2[3], 113);
    EXPECT_EQ(field.Color1[4], 107);
    EXPECT_EQ(field.ShadowColor[1], 0);
    field.Style = 1;
    ApplyFieldStyle(field);
    EXPECT_EQ(field.Color2[4], 100);
}

TEST_F(FieldLayoutTest, AStateIsHandedToChildrenAndTheirs) {
    std::vector<InterfaceField> fields(4);
    for (auto& f : fields) {
        f.Color1 = {0, 11, 12, 13, 14};
        f.ShadowColor = {0, 31, 32, 33, 34};
    }
    fields[0].State = 2;
    fields[0].Selectable = 7;
    fields[1].Associated = 0;
    fields[2].Associated = 1;
    fields[3].Associated = 0;
    fields[3].State = 2;  // already the parent's: left as it is
    ApplyFieldState(fields, 0);
    EXPECT_EQ(fields[0].Color1[0], 13);
    EXPECT_EQ(fields[0].CurrentSelectable, 7);
    EXPECT_EQ(fields[1].State, 2);
    EXPECT_EQ(fields[1].ShadowColor[0], 33);
    EXPECT_EQ(fields[1].CurrentSelectable, 7);
    EXPECT_EQ(fields[2].State, 2);
    EXPECT_EQ(fields[2].Color1[0], 13);
    EXPECT_EQ(fields[3].Color1[0], 0);

    // Associations in a cycle end.
    fields[0].Associated = 2;
    fields[0].State = 1;
    ApplyFieldState(fields, 0);
    EXPECT_EQ(fields[2].State, 1);
    EXPECT_EQ(fields[0].Color1[0], 12);
}

TEST_F(FieldLayoutTest, AChildReadAfterItsParentTakesItsStateWhilePlaying) {
    for (const bool playing : {true, false}) {
        const FieldForm form{FormatVersion, StoredForm::Project,
                             {.Playing = playing, .ScreenWidth = 1024, .ScreenHeight = 768}};
        GameMap map;
        map.IsInterface = true;
        map.DesignWidth = 800;
        map.DesignHeight = 600;
        map.Fields.resize(2);
        map.Fields[0].Disabled = 1;
        map.Fields[0].Color1 = {0, 11, 12, 13, 14};
        map.Fields[1].Associated = 0;
        map.Fields[1].Color1 = {0, 21, 22, 23, 24};
        map.Fields[1].X = 101;
        map.Fields[1].Height = 30;
        FinishReadField(map, 0, form);
        FinishReadField(map, 1, form);
        EXPECT_EQ(map.Fields[0].State, playing ? 3 : 0);
        EXPECT_EQ(map.Fields[1].State, playing ? 3 : 0);
        EXPECT_EQ(map.Fields[1].Color1[0], playing ? 24 : 21);
        // Only a read for play moves the field onto the game's screen.
        EXPECT_FLOAT_EQ(map.Fields[1].X, playing ? 208.0f : 101.0f);
        EXPECT_EQ(map.Fields[1].LoadHeight, 30);
        EXPECT_EQ(map.Fields[1].Spawner, -1);
    }
}

// The reader leaves a font reference to the linker; the field is laid out
// in the font the game's list holds under that identifier (the first of
// two sharing it) in both forms, and a project field's start height is the
// fitted one. An identifier the list lacks waits, with no lines.
TEST_F(FieldLayoutTest, AFieldIsLaidOutInTheFontItsReferenceNames) {
    const UniqueId shared{{0xF5, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}};
    const UniqueId missing{{0xF6, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}};
    Fonts.SetUpperBound(2);
    Fonts[0].Id = UniqueId{{0xF4, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}};
    Fonts[1].Id = Fonts[2].Id = shared;
    for (const StoredForm stored : {StoredForm::Project, StoredForm::Saved}) {
        for (const bool known : {true, false}) {
            SCOPED_TRACE(::testing::Message() << (stored == StoredForm::Saved ? "saved" : "project")
                                              << (known ? ", known font" : ", unknown font"));
            FontLines layout;
            GameMap map;
            map.Fields.resize(1);
            InterfaceField& field = map.Fields[0];
            field.FontIndex = -2;
            field.FontId = known ? shared : missing;
            field.Value = Variant(QStringLiteral("Go on"));
            field.Height = 5;
            field.LoadHeight = 7;
            FinishReadField(map, 0, FieldForm{FormatVersion, stored, {.Playing = true, .Layout = &layout}});
            EXPECT_EQ(field.FontIndex, known ? 1 : -2);
            EXPECT_EQ(layout.asked, known ? std::vector<int32_t>{1} : std::vector<int32_t>{});
            EXPECT_EQ(field.GlyphLines, known ? (std::vector<int16_t>{41, 234, 41}) : std::vector<int16_t>{});
            EXPECT_EQ(field.FittedHeight, known ? 2 * 11 : 5);
            // A saved field keeps the start height it was saved with.
            EXPECT_EQ(field.LoadHeight, stored == StoredForm::Saved ? 7 : known ? 2 * 11 : 5);
        }
    }
}

}  // namespace
}  // namespace tk
