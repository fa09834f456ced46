// The field dialog's rules: the position text, the representations'
// defaults and controls, the drawn height, the arc and OK's checks.

#include "editor/dialogs/field_rules.h"

#include "engine/model/globals.h"
#include "engine/model/resources.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace tk {
namespace {

// Unlike a missing part, a blank X or Y part counts as 0, so the empty text moves X to 0 and keeps
// Y and Z. A blank Z part keeps Z, as ", ," shows. A part that is no number keeps its own value
// and does not stop the later ones: "abc, 20" still sets Y.
TEST(FieldRules, PositionTextSetsEachNumberPartWithinTheInterface) {
    struct Case {
        const char* text;
        float x, y, z;
    };
    // The field starts at (7, 9, 2) on an 800 x 600 interface.
    const Case cases[] = {
        {"100, 2000, 3.6", 100, 600, 4},
        {"abc, 20", 7, 20, 2},
        {"50", 50, 9, 2},
        {"-5, 30, -2.5", 0, 30, -2},  // Z is rounded halves to even and not limited
        {"900, , 1e9", 800, 0, 1e9f},
        {"1, 2, z", 1, 2, 2},
        {", ,", 0, 0, 2},
        {"", 0, 9, 2},
    };
    for (const Case& c : cases) {
        InterfaceField field;
        field.X = 7, field.Y = 9, field.Z = 2;
        ApplyFieldPositionText(field, QString::fromLatin1(c.text), 800, 600);
        EXPECT_EQ(field.X, c.x) << c.text;
        EXPECT_EQ(field.Y, c.y) << c.text;
        EXPECT_EQ(field.Z, c.z) << c.text;
    }
}

TEST(FieldRules, RepresentationDefaultsAndControls) {
    // Defaults are texts for the dialog's boxes, not numbers, so they are compared as strings.
    const RepresentationDefaults units = DefaultsForRepresentation(1);
    EXPECT_EQ(units.value, QStringLiteral("5"));
    EXPECT_EQ(units.maximum, QStringLiteral("10"));
    EXPECT_EQ(units.width, QStringLiteral("8"));
    EXPECT_EQ(units.height, QStringLiteral("8"));
    EXPECT_EQ(units.pixelCursor, 1);
    const RepresentationDefaults text = DefaultsForRepresentation(0);
    EXPECT_EQ(text.value, QStringLiteral("Field"));
    EXPECT_TRUE(text.maximum.isEmpty());
    EXPECT_EQ(text.width, QStringLiteral("0"));
    // Text has no default height at all, which differs from a default of "0"; check for a value
    // before using it.
    EXPECT_FALSE(text.height.has_value());
    EXPECT_EQ(text.pixelCursor, 0);
    for (int32_t r : {2, 3, 4, 5, 6}) {
        EXPECT_EQ(DefaultsForRepresentation(r).width, QStringLiteral("64")) << r;
        EXPECT_EQ(DefaultsForRepresentation(r).height, QStringLiteral("64")) << r;
    }

    // value, maximum, orientation, effect, collection, text labels
    const std::array<std::array<bool, 6>, 7> enabled{{
        {true, false, false, false, true, true},
        {true, true, true, true, false, false},
        {true, true, true, true, false, false},
        {true, true, false, true, false, false},
        {false, false, false, true, false, false},
        {false, false, false, true, false, false},
        {false, false, false, false, false, false},
    }};
    // The row number is the representation, and the six columns follow the order in which the
    // members are gathered below, so both must change together.
    for (int32_t r = 0; r < 7; ++r) {
        const RepresentationControls c = ControlsForRepresentation(r);
        EXPECT_EQ((std::array<bool, 6>{c.value, c.maximum, c.orientation, c.effect, c.collection, c.textLabels}),
                  enabled[size_t(r)])
            << r;
    }
    EXPECT_EQ(FieldRepresentationTexts().size(), 7);
}

// Spacing below the font's height counts between lines, and the last line keeps its full height: 2
// * 10 + 16 = 36.
TEST(FieldRules, WrappedTextHeight) {
    // Three lines of a font 16 pixels high.
    EXPECT_EQ(WrappedTextHeight(3, 10, 16), 36);
    // Spacing above the font's height counts for each line, the last included: 3 * 20 = 60.
    EXPECT_EQ(WrappedTextHeight(3, 20, 16), 60);
    // A spacing of 0 means the font's own height, 3 * 16 = 48.
    EXPECT_EQ(WrappedTextHeight(3, 0, 16), 48);
    EXPECT_EQ(WrappedTextHeight(3, 16, 16), 48);
    // A very long text must give its full height, 100000 * 1024, without being cut to a smaller
    // range.
    EXPECT_EQ(WrappedTextHeight(100000, 1024, 0), 102400000);
}

class FieldTextLayout : public ::testing::Test {
protected:
    // The fonts are global, so each test here starts without those of another and leaves none
    // behind.
    void SetUp() override { GameDataGlobals::ResetAll(); }
    void TearDown() override { GameDataGlobals::ResetAll(); }
};

// Three lines broken by the pilcrow in a font 16 pixels high.
TEST_F(FieldTextLayout, DrawnHeightFollowsTheLineSpacing) {
    Fonts.Reset(0);
    Font& font = Fonts[0];
    // The pilcrow gets no glyph: it breaks the line and is not drawn.
    for (char16_t c : {u' ', u'a', u'b', u'c'}) font.Glyphs.push_back({int16_t(c), 0, 0, 8.0f / 256, 16.0f / 256});
    font.LineHeight = 16;
    for (const auto& [spacing, height] : {std::pair{10, 36}, {20, 60}, {0, 48}}) {
        InterfaceField field;
        field.FontIndex = 0;
        // 5 matches none of the wrapped heights, so it shows clearly when the field's own height
        // was used.
        field.Height = 5;
        field.LineSpacing = spacing;
        field.Value = Variant(QStringLiteral("a\u00B6b\u00B6c"));
        LayOutFieldText(field);
        EXPECT_EQ(field.LineCount, 3) << spacing;
        EXPECT_EQ(field.FittedHeight, height) << spacing;
        // The same field is laid out again, so the fitted height of the text layout must be
        // replaced and not left standing.
        field.Kind = uint8_t(FieldKind::Units);  // only text is wrapped
        LayOutFieldText(field);
        EXPECT_EQ(field.FittedHeight, 5) << spacing;
    }
}

TEST(FieldRules, LayoutWithoutFontKeepsTheHeight) {
    InterfaceField field;
    field.Height = 40;
    field.FontIndex = 3;  // no such font
    field.Value = Variant(QStringLiteral("Hello"));
    // Leftover lines from an earlier layout; they must go even when there is no font to lay out
    // new ones.
    field.GlyphLines = {1, 2};
    LayOutFieldText(field);
    EXPECT_EQ(field.FittedHeight, 40);
    EXPECT_TRUE(field.GlyphLines.empty());
}

TEST(FieldRules, ArcEndKeptWithinOneTurn) {
    struct Case {
        float start, end, stored;
    };
    // A very small sweep gains a full turn: from 0 to 0.1 is stored as about 6.38, and equal
    // angles become a whole circle. An end before the start gains one too, a sweep of 3 stays, and
    // 7 loses a turn and becomes about 0.72.
    const Case cases[] = {
        {0, 0.1f, 0.1f + 6.2831855f},
        {1, 0.5f, 0.5f + 6.2831855f},
        {0, 7, 7 - 6.2831855f},
        {0, 3, 3},
        {0, 0, 6.2831855f},
    };
    for (const Case& c : cases) {
        // NormalizeArcEnd changes its second argument in place, so it works on a copy of the
        // constant case.
        float end = c.end;
        NormalizeArcEnd(c.start, end);
        EXPECT_EQ(end, c.stored) << c.start << " " << c.end;
    }
}

TEST(FieldRules, StateColorSlots) {
    InterfaceField field;
    // The high digit names the array and the low digit the slot, so a wrong copy can be read from
    // the value.
    for (size_t s = 0; s < 5; ++s) {
        field.Color1[s] = int32_t(0x10 + s);
        field.Color2[s] = int32_t(0x20 + s);
        field.ShadowColor[s] = int32_t(0x30 + s);
    }
    // Slot 0 holds the colours being shown; showing state 3 copies slot 3 of all three arrays into
    // it.
    ShowStateColors(field, 3);
    EXPECT_EQ(field.Color1[0], 0x13);
    EXPECT_EQ(field.Color2[0], 0x23);
    EXPECT_EQ(field.ShadowColor[0], 0x33);
    // Storing writes both the state's slot and slot 0, so the shown colour stays in step; slots 1,
    // 3 and 4 keep theirs.
    StoreStateColor(field.Color2, 2, 0x77);
    EXPECT_EQ(field.Color2, (std::array<int32_t, 5>{0x77, 0x21, 0x77, 0x23, 0x24}));
}

TEST(FieldRules, ColourWarnings) {
    InterfaceField field;
    // Slots 2 and 3 are the pair being compared. They start alike in both colour arrays, and the
    // steps below change one thing at a time.
    field.Color1 = {0, 1, 5, 5, 4};
    field.Color2 = {0, 1, 6, 6, 4};
    EXPECT_FALSE(SelectedColorsIdentical(field));  // not selectable
    field.Selectable = 1;
    EXPECT_TRUE(SelectedColorsIdentical(field));
    field.Color2[3] = 7;  // colour 1 alike, colour 2 differs
    EXPECT_FALSE(SelectedColorsIdentical(field));
    // The low bytes still equal slot 2's 5 and just the top byte differs, so the whole 32-bit
    // value must be compared.
    field.Color1[3] = int32_t(0x80000005);  // opacity counts
    field.Color2[3] = 6;
    EXPECT_FALSE(SelectedColorsIdentical(field));

    // This check sets Color1[1] against Color2[1] within one field, and applies to the Units kind
    // alone.
    EXPECT_FALSE(UnitsColorsIdentical(field));  // text field, Normal colours 1 and 1
    field.Kind = uint8_t(FieldKind::Units);
    EXPECT_TRUE(UnitsColorsIdentical(field));
    field.Color2[1] = 2;
    EXPECT_FALSE(UnitsColorsIdentical(field));
}

TEST(FieldRules, AssociateCycleWalksStoredFieldsAndEnds) {
    // Builds a list in which field i names associated[i] as its associate; -1 stands for none.
    const auto fields = [](std::vector<int32_t> associated) {
        std::vector<InterfaceField> list(associated.size());
        for (size_t i = 0; i < list.size(); ++i) list[i].Associated = associated[i];
        return list;
    };
    struct Case {
        const char* what;
        std::vector<int32_t> stored;
        int32_t edited, associate;
        bool cycle;
    };
    // The walk starts at the proposed associate and follows the stored links until it meets the
    // edited field: 3, 2, 1, 0 is a cycle, while 3, 2, 1, -1 ends. An index past the list ends it
    // too. A loop that never reaches the edited field is no cycle here, but the walk must still
    // stop.
    const Case cases[] = {
        {"none", {-1, -1}, 0, -1, false},
        {"itself", {-1, -1}, 1, 1, true},
        {"B stored pointing back", {1, 0}, 0, 1, true},
        {"a chain to the edited field", {-1, 0, 1, 2}, 0, 3, true},
        {"a chain ending", {-1, -1, 1, 2}, 0, 3, false},
        {"a loop elsewhere", {-1, 2, 1}, 0, 1, false},
        {"a field naming itself elsewhere", {-1, 1}, 0, 1, false},
        {"an index past the list", {-1, 7}, 0, 1, false},
        {"an associate past the list", {-1}, 0, 5, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AssociateCycle(fields(c.stored), c.edited, c.associate), c.cycle) << c.what;
}

TEST(FieldRules, ValueTextAndTypedValue) {
    EXPECT_EQ(FieldValueText(Variant(5.0)), QStringLiteral("5"));
    EXPECT_EQ(FieldValueText(Variant(QStringLiteral("Field"))), QStringLiteral("Field"));
    EXPECT_TRUE(FieldValueText(Variant()).isEmpty());
    struct Case {
        const char* text;
        bool numeric;
        bool number;
    };
    // A number is stored when the field is numeric and the whole text is one; "12abc" and the
    // empty text stay text.
    const Case cases[] = {{"12abc", true, false}, {"12.5", true, true}, {"12.5", false, false}, {"", true, false}};
    for (const Case& c : cases) {
        const Variant v = FieldValueFromText(QString::fromLatin1(c.text), c.numeric);
        EXPECT_EQ(v.isNumber(), c.number) << c.text;
        // Whichever way the text is stored, it must come back unchanged, so that showing and
        // storing a value again does not alter it.
        EXPECT_EQ(FieldValueText(v), QString::fromLatin1(c.text)) << c.text;
    }
}

}  // namespace
}  // namespace tk
