/*
 * Drives VariablesDialogModel, the logic of the variables dialog, without a window. Activate()
 * turns the shared EditedVariables into row views and clears Changed; the edit handlers then take
 * a row index, write into the same list and set Changed. The tests that edit therefore fill the
 * list and activate first. The fixture installs an object model that knows "Map", because typed
 * names are checked against it.
 */
#include "editor/script_editor/variables_dialog.h"

#include "editor/script/object_model.h"
#include "editor/script_editor/script_editor_globals.h"
#include "engine/language/symbol_table.h"

#include <gtest/gtest.h>

#include <memory>

namespace tk {
namespace {

EditedVariable Row(const char* name, Variant value = {}, uint8_t inherited = 0, uint8_t overridden = 0) {
    EditedVariable row;
    row.Symbol = InternSymbol(QString::fromLatin1(name));
    row.Value = std::move(value);
    row.Inherited = inherited;
    row.Overridden = overridden;
    return row;
}

class VariablesDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ScriptEditorGlobals::ResetAll();
        // Moved out before the new model is assigned; the assignment would otherwise destroy the
        // one that TearDown() has to put back.
        saved_ = std::move(ObjectModel);
        ObjectModel = std::make_unique<colObjectModel>();
        ObjectModel->Add(QStringLiteral("SYSTEM.Map"), QStringLiteral("Map"), ObjectModelStyle::Object, {}, 0);
    }
    void TearDown() override {
        ObjectModel = std::move(saved_);
        ScriptEditorGlobals::ResetAll();
    }
    VariablesDialogModel dialog;

private:
    std::unique_ptr<colObjectModel> saved_;
};

TEST_F(VariablesDialogTest, ActivationShowsEveryRowAndClearsChanged) {
    EditedVariables = {Row("gold", Variant(int32_t(5))), Row("hp", Variant("9"), 1, 0), Row("mp", Variant("2"), 1, 1),
                       Row("on", Variant(true))};
    EditedVariables[0].IsStatic = true;
    dialog.Options.Title = QStringLiteral("Actor Variables");
    // Set beforehand, so that the check below sees Activate() clear it.
    dialog.Changed = true;
    const std::vector<VariableRowView> rows = dialog.Activate();
    EXPECT_FALSE(dialog.Changed);
    EXPECT_EQ(dialog.ButtonCaption(), QStringLiteral("Change Amount of Actor Variables"));
    ASSERT_EQ(rows.size(), 4u);
    struct Expected {
        int32_t top;
        const char* name;
        bool readOnly;
        const char* value;
        bool italic, ticked, isStatic;
    };
    // Rows are 20 apart. An inherited name is read-only, and its value is italic until it is
    // overridden, so "hp" is italic and "mp" is not. The tick follows the value: the number 5 and
    // true set it, the texts "9" and "2" do not.
    const Expected expected[] = {{0, "gold", false, "5", false, true, true},
                                 {20, "hp", true, "9", true, false, false},
                                 {40, "mp", true, "2", false, false, false},
                                 {60, "on", false, "True", false, true, false}};
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].top, expected[i].top) << i;
        EXPECT_EQ(rows[i].name, QString::fromLatin1(expected[i].name)) << i;
        EXPECT_EQ(rows[i].nameReadOnly, expected[i].readOnly) << i;
        EXPECT_EQ(rows[i].value, QString::fromLatin1(expected[i].value)) << i;
        EXPECT_EQ(rows[i].valueItalic, expected[i].italic) << i;
        EXPECT_EQ(rows[i].defaultTicked, expected[i].ticked) << i;
        EXPECT_EQ(rows[i].staticTicked, expected[i].isStatic) << i;
    }
}

TEST_F(VariablesDialogTest, HeadingsFollowTheColumns) {
    struct Case {
        bool value, onOff, persistent, valueHeading, staticHeading;
    };
    // The value heading serves both the value and the on/off column; the static heading follows
    // the third flag alone.
    for (const Case c : {Case{true, false, false, true, false}, Case{false, true, false, true, false},
                         Case{false, false, true, false, true}, Case{false, false, false, false, false}}) {
        dialog.Options = {QStringLiteral("x"), c.value, c.onOff, c.persistent};
        EXPECT_EQ(dialog.ValueHeadingVisible(), c.valueHeading);
        EXPECT_EQ(dialog.StaticHeadingVisible(), c.staticHeading);
    }
}

TEST_F(VariablesDialogTest, EditsWriteTheRowsAndSetChanged) {
    EditedVariables = {Row("hp", Variant("9"), 1, 0), Row("b")};
    dialog.Activate();

    // Nothing is written while the rows are filled.
    dialog.Loading = true;
    dialog.ValueChanged(0, QStringLiteral("no"));
    dialog.Loading = false;
    EXPECT_FALSE(dialog.Changed);
    EXPECT_EQ(EditedVariables[0].Value, Variant("9"));

    dialog.ValueChanged(0, QStringLiteral("12"));
    EXPECT_TRUE(dialog.Changed);
    EXPECT_EQ(EditedVariables[0].Value, Variant("12"));  // a text, not a number
    // Typing into an inherited row marks it as overridden, which also takes its value out of
    // italics.
    EXPECT_EQ(EditedVariables[0].Overridden, 1);
    EXPECT_FALSE(dialog.Row(0).valueItalic);

    dialog.DefaultClicked(1, true);
    EXPECT_EQ(EditedVariables[1].Value, Variant(true));
    dialog.DefaultClicked(1, false);
    EXPECT_EQ(EditedVariables[1].Value, Variant(false));
    dialog.StaticClicked(1, true);
    EXPECT_TRUE(EditedVariables[1].IsStatic);
}

TEST_F(VariablesDialogTest, TypedNamesBecomeIdentifiers) {
    EditedVariables = {Row("a")};
    dialog.Activate();
    struct Case {
        const char* typed;
        const char* stored;
    };
    // In "9 lives" the leading digit and the space each become an underscore. An accented letter
    // is allowed and stays. "Map" is taken by the object model and gets an underscore at its end.
    // The empty name comes last because the check after the loop expects symbol 0.
    for (const Case c : {Case{"9 lives", "__lives"}, Case{"Café", "Café"}, Case{"Map", "Map_"}, Case{"", ""}}) {
        EXPECT_EQ(dialog.NameValidated(0, QString::fromUtf8(c.typed)), QString::fromUtf8(c.stored)) << c.typed;
        EXPECT_EQ(KnownSymbolName(EditedVariables[0].Symbol), QString::fromUtf8(c.stored)) << c.typed;
    }
    EXPECT_EQ(EditedVariables[0].Symbol, 0);  // the empty name
    EXPECT_TRUE(dialog.Changed);
}

TEST_F(VariablesDialogTest, TheCountGrowsWithZeroValuedRowsAndShrinksToNone) {
    EditedVariables = {Row("a", Variant("x"))};
    dialog.Activate();
    // The argument is the index of the last row wanted, not a count or a difference: 0 keeps the
    // one row, 9998 makes 9999 rows and -1 leaves none. 9999 would make 10000 rows, one past the
    // limit, and is refused.
    EXPECT_FALSE(dialog.ChangeAmount(0));  // the same count
    EXPECT_FALSE(dialog.Changed);
    EXPECT_FALSE(dialog.ChangeAmount(9999));  // 10000 rows
    EXPECT_TRUE(dialog.ChangeAmount(9998));
    EXPECT_EQ(dialog.RowCount(), 9999);
    EXPECT_TRUE(dialog.Changed);
    EXPECT_EQ(EditedVariables[0].Value, Variant("x"));
    EXPECT_EQ(EditedVariables[1].Symbol, 0);
    EXPECT_EQ(EditedVariables[1].Value, Variant(int16_t(0)));
    EXPECT_TRUE(dialog.ChangeAmount(-1));
    EXPECT_TRUE(EditedVariables.empty());
}

TEST_F(VariablesDialogTest, TheScrollBarTakesTheRowsBeyondTheListArea) {
    struct Case {
        int32_t rows, innerHeight;
        bool enabled;
        int32_t maximum, largeChange;
    };
    for (const Case c : {Case{18, 344, true, 60, 300}, Case{15, 344, false, 0, 0}, Case{16, 344, true, 20, 300},
                         Case{0, 344, false, 0, 0}}) {
        // Layout() needs no Activate() before it: the number of rows comes from the shared list.
        EditedVariables.assign(size_t(c.rows), EditedVariable{});
        // Of the inner height of 344 the list gets 300, and a row takes 20. 18 rows need 360, so
        // 60 can be scrolled; 15 rows fill the 300 exactly and need no bar; 16 rows overflow by
        // 20.
        const VariablesListLayout layout = dialog.Layout(c.innerHeight);
        EXPECT_EQ(layout.listHeight, 300);
        EXPECT_EQ(layout.scrollEnabled, c.enabled) << c.rows;
        EXPECT_EQ(layout.scrollMaximum, c.maximum) << c.rows;
        EXPECT_EQ(layout.scrollLargeChange, c.largeChange) << c.rows;
    }
}

}  // namespace
}  // namespace tk
