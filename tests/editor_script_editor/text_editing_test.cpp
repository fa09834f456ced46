/*
 * Checks how key presses are sorted into actions and how Enter, Home and block indentation treat a
 * text, using plain strings and no view. A TextSelection is written as {start, length} in
 * characters of the whole text, so expected positions count the line breaks too. Indentation works
 * in units of four blanks: Home treats three blanks as none and five as one unit. PlanBlockIndent
 * returns a plan instead of a changed text, and Reselected derives from it the selection that fits
 * after the change.
 */
#include "editor/script_editor/text_editing.h"

#include <gtest/gtest.h>

namespace tk {
namespace {

TEST(TextEditingKeys, ClassifiesTheKeysTheViewTakesOver) {
    using M = Qt::KeyboardModifier;
    // The character is the null QChar for every kind but MemberEnd, which carries the typed sign.
    struct Row {
        int key;
        Qt::KeyboardModifiers modifiers;
        TextKey kind;
        QChar character;
    };
    // Modifiers decide as much as the key does: Ctrl+Space asks for help while Ctrl+Shift+Space is
    // a plain Space, and a parenthesis comes with Shift but turns into Other once Ctrl or Alt
    // joins it. The keypad modifier does not change what Down or Enter mean.
    const Row rows[] = {
        {Qt::Key_V, M::ControlModifier, TextKey::Paste, {}},
        {Qt::Key_V, M::ControlModifier | M::ShiftModifier, TextKey::Paste, {}},
        {Qt::Key_V, M::NoModifier, TextKey::Other, {}},
        {Qt::Key_Up, M::NoModifier, TextKey::LineUp, {}},
        {Qt::Key_Down, M::KeypadModifier, TextKey::LineDown, {}},
        {Qt::Key_Down, M::ShiftModifier, TextKey::Other, {}},
        {Qt::Key_Left, M::ShiftModifier, TextKey::Sideways, {}},
        {Qt::Key_Right, M::NoModifier, TextKey::Sideways, {}},
        {Qt::Key_Tab, M::NoModifier, TextKey::Tab, {}},
        {Qt::Key_Backtab, M::ShiftModifier, TextKey::BackTab, {}},
        {Qt::Key_Home, M::ShiftModifier, TextKey::Home, {}},
        {Qt::Key_Home, M::ControlModifier, TextKey::Other, {}},
        {Qt::Key_Escape, M::NoModifier, TextKey::Escape, {}},
        {Qt::Key_Return, M::NoModifier, TextKey::Enter, {}},
        {Qt::Key_Enter, M::KeypadModifier, TextKey::Enter, {}},
        {Qt::Key_Space, M::ControlModifier, TextKey::HelpRequest, {}},
        {Qt::Key_Space, M::ControlModifier | M::ShiftModifier, TextKey::Space, {}},
        {Qt::Key_Space, M::NoModifier, TextKey::Space, {}},
        {Qt::Key_Comma, M::NoModifier, TextKey::MemberEnd, u','},
        {Qt::Key_Comma, M::ControlModifier, TextKey::Other, {}},
        {Qt::Key_Period, M::NoModifier, TextKey::MemberEnd, u'.'},
        {Qt::Key_ParenLeft, M::ShiftModifier, TextKey::MemberEnd, u'('},
        {Qt::Key_ParenRight, M::ShiftModifier, TextKey::MemberEnd, u')'},
        {Qt::Key_ParenLeft, M::ShiftModifier | M::ControlModifier, TextKey::Other, {}},
        {Qt::Key_ParenLeft, M::ShiftModifier | M::AltModifier, TextKey::Other, {}},
        {Qt::Key_A, M::NoModifier, TextKey::Other, {}},
    };
    for (const Row& row : rows) {
        const TextKeyAction action = ClassifyTextKey(row.key, row.modifiers);
        // std::hex stays in force for the rest of the stream, so the modifiers print in
        // hexadecimal as well.
        EXPECT_EQ(action.kind, row.kind) << std::hex << row.key << " " << row.modifiers.toInt();
        EXPECT_EQ(action.character, row.character) << std::hex << row.key;
    }
}

TEST(TextEditingKeys, MovingAroundLeavesTheScriptUnchanged) {
    for (int key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right, Qt::Key_Home, Qt::Key_End,
                    Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Shift})
        EXPECT_FALSE(KeyMarksModified(key)) << std::hex << key;
    for (int key : {Qt::Key_A, Qt::Key_Return, Qt::Key_Tab, Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Space})
        EXPECT_TRUE(KeyMarksModified(key)) << std::hex << key;
}

TEST(TextEditingIndent, ANewLineTakesTheBlanksBeforeTheCaret) {
    struct Row {
        QString text;
        int32_t caret;
        int32_t indent;
    };
    // In the last row the caret stands on the empty second line, so the two blanks of the first
    // line do not count.
    const Row rows[] = {
        {"    IF x", 8, 4},
        {"SET a = 1\n        SET b = 2", 29, 8},
        // In the middle of the indentation only the part before the caret counts.
        {"        SET b", 2, 2},
        {"    IF x", 0, 0},
        {"", 0, 0},
        {"  \n", 3, 0},
    };
    for (const Row& row : rows) EXPECT_EQ(EnterIndent(row.text, row.caret), row.indent) << row.text.toStdString();
}

TEST(TextEditingHome, TogglesBetweenTheIndentationAndTheLineStart) {
    const QString text = "IF a\n        SET x = 1\nENDIF";
    // "IF a" and its line break take 5 characters. The line holds 8 blanks and 9 more characters,
    // so line + 17 is its end.
    const int32_t line = 5;
    std::optional<TextSelection> home = SmartHome(text, {line + 17, 0}, false);
    ASSERT_TRUE(home);
    EXPECT_EQ(*home, (TextSelection{line + 8, 0}));
    // Each call starts from the former result: 22 goes to 13, 13 to 5, and 5 back to 13.
    home = SmartHome(text, *home, false);
    EXPECT_EQ(*home, (TextSelection{line, 0}));
    home = SmartHome(text, *home, false);
    EXPECT_EQ(*home, (TextSelection{line + 8, 0}));
    // Three blanks are no unit: Home goes to the line start.
    EXPECT_EQ(SmartHome("   x = 1", {6, 0}, false), (TextSelection{0, 0}));
    EXPECT_EQ(SmartHome("     x", {6, 0}, false), (TextSelection{4, 0}));
}

TEST(TextEditingHome, ShortLinesAndEmptyTextsStayPut) {
    // A caret line of fewer than two characters gives no selection; in the third text that line is
    // the lone x from 4 to 5.
    EXPECT_FALSE(SmartHome("", {0, 0}, false));
    EXPECT_FALSE(SmartHome("x", {1, 0}, false));
    EXPECT_FALSE(SmartHome("abc\nx\nabc", {5, 0}, false));
    EXPECT_TRUE(SmartHome("abc\nxy\nabc", {6, 0}, false));
}

TEST(TextEditingHome, ShiftReachesBackToTheOldSelectionsEnd) {
    const QString text = "    SET x = 1";
    // The caret at 10 with 3 selected: the selection runs from 4 to 13.
    EXPECT_EQ(SmartHome(text, {10, 3}, true), (TextSelection{4, 9}));
    // Moving forward past the old end leaves an empty selection.
    EXPECT_EQ(SmartHome(text, {0, 2}, true), (TextSelection{4, 0}));
}

TEST(TextEditingBlock, IndentsEveryLineTheSelectionTouches) {
    const QString text = "IF a\n    SET x\nENDIF\nEXIT";
    // From inside the first line to inside the third.
    const BlockIndent plan = PlanBlockIndent(text, {2, 15}, false);
    // The block grows to whole lines but leaves out the last line break: ENDIF runs from 15 to 20.
    EXPECT_EQ(plan.block, (TextSelection{0, 20}));
    EXPECT_EQ(plan.lineStarts, (std::vector<int32_t>{0, 5, 15}));
    EXPECT_EQ(plan.count, 3);
    // Three lines gain four blanks each, so the length grows from 20 to 32.
    EXPECT_EQ(plan.Reselected(), (TextSelection{0, 32}));
}

TEST(TextEditingBlock, OutdentsOnlyTheIndentedLines) {
    const QString text = "IF a\n    SET x\n      SET y\n   z\nENDIF";
    const BlockIndent plan = PlanBlockIndent(text, {0, 31}, true);
    EXPECT_EQ(plan.block, (TextSelection{0, 31}));
    // The line at 27 has three blanks, less than one unit, and is left alone like the unindented
    // first line.
    EXPECT_EQ(plan.lineStarts, (std::vector<int32_t>{5, 15}));
    EXPECT_EQ(plan.count, -2);
    // A negative count means units removed: 31 - 2 * 4 = 23.
    EXPECT_EQ(plan.Reselected(), (TextSelection{0, 23}));
}

TEST(TextEditingBlock, ASelectionEndingOnALineBreakTakesTheNextLine) {
    const QString text = "a\nb\nc";
    // The selection ends at 2, where the line "b" begins, so that line joins the block up to 3.
    EXPECT_EQ(PlanBlockIndent(text, {0, 2}, false).block, (TextSelection{0, 3}));
    EXPECT_EQ(PlanBlockIndent(text, {0, 1}, false).block, (TextSelection{0, 1}));
    EXPECT_TRUE(SelectionSpansLines(text, {0, 2}));
    EXPECT_FALSE(SelectionSpansLines(text, {0, 1}));
    EXPECT_FALSE(SelectionSpansLines(text, {2, 0}));
}

}  // namespace
}  // namespace tk
