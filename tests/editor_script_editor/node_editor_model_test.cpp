/*
 * Drives the node editor's model without a window: a test opens a command with stored texts, calls
 * the handlers the widgets would call, and checks what OK writes back, what it refuses and where
 * the rows lie. Data goes from CurrentNode into ArgumentValues at Load and returns to CurrentNode
 * in Accept, while DialogAccepted tells whether the window closed with OK. Rows count from 1 and
 * ArgumentValues from 0. The fixture rebuilds the object model for every test, but the cases
 * inside a loop share one editor, so they set or clear the flags and globals they depend on.
 */
#include "node_editor_fixture.h"

#include "editor/script/argument_types.h"

#include <functional>
#include <string>

namespace tk::test {
namespace {

using Action = std::function<void(NodeEditorModel&)>;

// ---- Write-back ----

struct WriteBackCase {
    const char* command;
    Texts stored;
    Action edit;
    Texts expected;
    // 0 means that the edit leaves the delay alone; the loop then expects the 1 it opened the node
    // with.
    int32_t expectedDelay = 0;
};

// Typed text is not stored as it stands. A TEXT row is wrapped in double quotes and the quotes
// inside become pairs of single quotes, which leaves the outer pair as the only double quotes; a
// number typed as .5 gets its leading zero.
TEST_F(NodeEditorFixture, OkWritesTheEditedRowsBack) {
    AddGlobalVariable("Gold");
    const std::vector<WriteBackCase> cases = {
        {"_Say", {"\"Hi\"", "5"},
         [](NodeEditorModel& e) {
             e.TextChanged(1, QStringLiteral("Hello \"you\""));
             e.TextChanged(2, QStringLiteral(".5"));
         },
         {"\"Hello ''you''\"", "0.5"}},
        {"_Say", {}, [](NodeEditorModel&) {}, {"\"\"", "0"}},
        {"_Wait", {"2500", "1000"},
         [](NodeEditorModel& e) {
             // The 2 comes back as the node's delay in Tag, so it names a delay and not a row; the
             // 1 given to TimeChanged is a row.
             e.DelayClicked(2, true);
             e.TimeChanged(1, 300);
         },
         {"300", "1000"}, 2},
        {"_If", {"Score", "0", "3"},
         [](NodeEditorModel& e) {
             e.ComparisonClicked(2, 4);
             e.TextChanged(3, QStringLiteral("4"));
         },
         {"Score", "<=", "4"}},
        {"_SetVar", {"0", "on"},
         [](NodeEditorModel& e) {
             e.ListClicked(1, 0);
             e.SwitchValueClicked(2, 1);
         },
         {"Gold", "off"}},
        {"Actor(*).Speed", {"\"Bob\"", "3", "0", "500"},
         [](NodeEditorModel& e) {
             // The object's index takes row 1, which pushes the property's value, operator and
             // duration to rows 2, 3 and 4.
             e.TextChanged(2, QStringLiteral("4"));
             e.OperatorClicked(3, 1);
             e.TimeChanged(4, 750);
         },
         {"\"Bob\"", "4", "+", "750"}},
        // A reference picked for a row, and one handed back to the value.
        {"_Say", {"\"Hi\"", "Score"},
         [](NodeEditorModel& e) {
             // A reference replaces the typed text and is stored without quotes. An empty name
             // does the reverse: the row returns to a plain value, and the number row, which held
             // no number, starts from 0.
             e.SetArgumentReference(1, QStringLiteral("Score"));
             e.SetArgumentReference(2, QString());
         },
         {"Score", "0"}},
    };
    for (const WriteBackCase& c : cases) {
        SCOPED_TRACE(c.command);
        ASSERT_TRUE(Open(c.command, c.stored, QStringLiteral("Note"), 1));
        c.edit(editor);
        const NodeAcceptance acceptance = editor.Accept();
        EXPECT_EQ(acceptance.refusal, QString());
        EXPECT_EQ(acceptance.close, NodeCloseAction::Close);
        EXPECT_TRUE(DialogAccepted);
        EXPECT_EQ(CurrentNode.Arguments, c.expected);
        EXPECT_EQ(CurrentNode.Tag, c.expectedDelay ? c.expectedDelay : 1);
        EXPECT_EQ(CurrentNode.SecondText, QStringLiteral("Note"));
        // The fields the editor never changes go back as they came.
        EXPECT_EQ(CurrentNode.Path, QString::fromLatin1(c.command));
        EXPECT_EQ(CurrentNode.Outputs, (std::vector<int32_t>{3, -1}));
        EXPECT_EQ(CurrentNode.X, 12.5f);
        // Cleared by hand, because the next round would otherwise find the true left by this one
        // and pass without Accept having set it.
        DialogAccepted = false;
    }
}

// The placeholder is shown through commentText itself, so commentPlaceholder is what tells it
// apart from a typed comment when OK stores the text. The calls follow the order of real use:
// focus-in clears the placeholder, and focus-out brings it back if the box was left empty.
TEST_F(NodeEditorFixture, TheCommentBoxStoresOnlyWhatWasTyped) {
    // An emptied box shows its placeholder again, which is never stored.
    ASSERT_TRUE(Open("_Say", {"\"a\"", "1"}, QStringLiteral("Old")));
    EXPECT_FALSE(editor.commentPlaceholder);
    EXPECT_EQ(editor.commentText, QStringLiteral("Old"));
    editor.CommentFocusIn();
    editor.CommentChanged(QString());
    editor.CommentFocusOut();
    EXPECT_TRUE(editor.commentPlaceholder);
    EXPECT_EQ(editor.commentText, CommentPlaceholder);
    editor.Accept();
    EXPECT_EQ(CurrentNode.SecondText, QString());

    // The placeholder clears when the box takes the focus.
    ASSERT_TRUE(Open("_Say", {"\"a\"", "1"}));
    EXPECT_TRUE(editor.commentPlaceholder);
    editor.CommentFocusIn();
    EXPECT_EQ(editor.commentText, QString());
    editor.CommentChanged(QStringLiteral("New"));
    editor.CommentFocusOut();
    editor.Accept();
    EXPECT_EQ(CurrentNode.SecondText, QStringLiteral("New"));

    // The member-arguments form hides the box: nothing is stored.
    editor.MemberArgumentsMode = true;
    ASSERT_TRUE(Open("_Say", {"\"a\"", "1"}, QStringLiteral("Kept out")));
    EXPECT_FALSE(editor.comment.visible);
    editor.Accept();
    EXPECT_EQ(CurrentNode.SecondText, QString());
}

// Without argument rows there is nothing to edit, yet the stored texts must survive OK. The one
// entry in rows is row 0, which is not an argument. Hiding the comment box makes the window 24
// pixels lower, 29 instead of 53.
TEST_F(NodeEditorFixture, ACommandWithoutArgumentsKeepsTheStoredTexts) {
    for (const Texts& stored : {Texts{}, Texts{"\"a\"", "b"}}) {
        ASSERT_TRUE(Open("_Nothing", stored));
        EXPECT_EQ(editor.rows.size(), 1u);
        EXPECT_EQ(editor.innerHeight, 53);  // the comment, OK and Cancel
        editor.Accept();
        EXPECT_EQ(CurrentNode.Arguments, stored);
    }
    editor.MemberArgumentsMode = true;
    ASSERT_TRUE(Open("_Nothing", {}));
    EXPECT_EQ(editor.innerHeight, 29);
}

// The first node leaves four texts, a typed comment and a cancelled edit in the same editor. The
// second stores one text for two arguments, so a leftover would show up either as a third text or
// in place of the default 0.
TEST_F(NodeEditorFixture, ANodeOpenedAfterALongerOneWritesOnlyItsOwnTexts) {
    ASSERT_TRUE(Open("_Place", {"16", "32", "0", "\"Far\""}, QStringLiteral("First")));
    editor.TextChanged(4, QStringLiteral("Typed"));
    editor.CommentChanged(QStringLiteral("Typed comment"));
    editor.Cancel();

    ASSERT_TRUE(Open("_Say", {"\"Near\""}));
    EXPECT_EQ(editor.ArgumentValues, (Texts{"\"Near\"", "0"}));
    EXPECT_TRUE(editor.commentPlaceholder);
    editor.Accept();
    EXPECT_EQ(CurrentNode.Arguments, (Texts{"\"Near\"", "0"}));
    EXPECT_EQ(CurrentNode.SecondText, QString());
}

// _IfCase declares one argument, so "extra" gets no row. Accept has to write the edited row and
// put the remaining stored text behind it; dropping it would lose data that the editor does not
// show.
TEST_F(NodeEditorFixture, StoredTextsBeyondTheRowsGoBackAsTheNodeHeldThem) {
    ASSERT_TRUE(Open("_IfCase", {"Score", "\"extra\""}));
    editor.TextChanged(1, QStringLiteral("Score + 1"));
    editor.Accept();
    EXPECT_EQ(CurrentNode.Arguments, (Texts{"Score + 1", "\"extra\""}));
}

// ---- Checks ----

struct CheckCase {
    const char* name;
    const char* command;
    Texts stored;
    Action setUp;
    const char* refusal;  // empty: accepted
    bool trigger = false;
};

// Gives a row the enum list state that the check looks at. The numbers are a place and a size; the
// outcome turns on visible, on the count of selected entries and, for the wording of the message,
// on multi.
void FillEnum(NodeRow& row, bool visible, bool multi, int32_t selected) {
    row.enumList = {true, visible, true, 4, row.label.top + 16, 300, 73};
    row.enumMultiSelect = multi;
    row.enumSelectedCount = selected;
}

TEST_F(NodeEditorFixture, OkRefusesRowsWithoutAChoiceAndConstantBranches) {
    AddGlobalVariable("Gold");
    const char* const something = "You must specify something for the Item Kind option.";
    // An empty enum selection passes in three cases: a continuing command, a list hidden behind a
    // reference and an unticked trigger argument. Comparisons follow two rules. The operator has
    // to be a real one, so the default 0 is refused; and two quoted texts are refused because both
    // sides would be constant, while a reference on one side is enough.
    const std::vector<CheckCase> cases = {
        {"enum without a selection", "_Pick", {"0"}, [](NodeEditorModel& e) { FillEnum(e.rows[1], true, false, 0); },
         something},
        {"multi-select enum without a selection", "_Pick", {"0"},
         [](NodeEditorModel& e) { FillEnum(e.rows[1], true, true, 0); },
         "You must specify at least one thing for the Item Kind option."},
        {"enum with a selection", "_Pick", {"0"}, [](NodeEditorModel& e) { FillEnum(e.rows[1], true, false, 1); }, ""},
        {"enum of a continuing command", "_PickAny", {"0"},
         [](NodeEditorModel& e) { FillEnum(e.rows[1], true, false, 0); }, ""},
        {"enum shown as a reference", "_Pick", {"Score"},
         [](NodeEditorModel& e) { FillEnum(e.rows[1], false, false, 0); }, ""},
        {"unticked trigger enum", "_Pick", {""}, [](NodeEditorModel& e) { FillEnum(e.rows[1], true, false, 0); }, "",
         true},
        {"ticked trigger enum", "_Pick", {"\"Sword\""},
         [](NodeEditorModel& e) { FillEnum(e.rows[1], true, false, 0); }, something, true},
        {"movement left empty", "_Walk", {""},
         [](NodeEditorModel& e) {
             // This control is hidden and the row is refused all the same, unlike a hidden enum
             // list, which counts as a reference.
             e.rows[1].complexFlag = {true, false, true, 168, 0, 189, 21};
             e.rows[1].complexFlagKind = QStringLiteral("CHARMOVE");
         },
         "You must specify at least one movement for the Route option."},
        {"movement given", "_Walk", {"1,2"},
         [](NodeEditorModel& e) {
             e.rows[1].complexFlag = {true, true, true, 168, 0, 189, 21};
             e.rows[1].complexFlagKind = QStringLiteral("CHARMOVE");
         },
         ""},
        {"variable matching no entry", "_SetVar", {"Silver", "on"}, [](NodeEditorModel&) {},
         "You must specify something for the Target option."},
        {"variable picked", "_SetVar", {"Silver", "on"}, [](NodeEditorModel& e) { e.ListClicked(1, 0); }, ""},
        {"unticked trigger variable", "_SetVar", {"", "on"}, [](NodeEditorModel&) {}, "", true},
        {"comparison left at its default", "_If", {"Score", "0", "3"}, [](NodeEditorModel&) {},
         "You must specify something for the Comparison option."},
        {"comparison of two typed texts", "_If", {"\"a\"", "=", "\"b\""}, [](NodeEditorModel&) {},
         "You cannot specify constant values for both parameters in a \"Comparison Branch\". Use the \"Use "
         "Value\" boxes to refer to a variable, rather than text."},
        {"comparison of a text with a reference", "_If", {"\"a\"", "=", "Name"}, [](NodeEditorModel&) {}, ""},
        {"comparison of a reference with a text", "_If", {"\"a\"", "=", "\"b\""},
         [](NodeEditorModel& e) { e.SetArgumentReference(1, QStringLiteral("Name")); }, ""},
        {"comparison of numbers", "_If", {"Score", "=", "3"}, [](NodeEditorModel&) {}, ""},
        {"multi-comparison of a constant", "_IfCase", {"\"x\""}, [](NodeEditorModel&) {},
         "You cannot specify a constant value for the \"Expression\" parameter in a \"Multi-Comparison Branch\". "
         "Use the \"Use Value\" boxes to refer to a variable, rather than text."},
        {"multi-comparison of a reference", "_IfCase", {"Score"}, [](NodeEditorModel&) {}, ""},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        editor.TriggerArgumentMode = c.trigger;
        ASSERT_TRUE(Open(c.command, c.stored));
        c.setUp(editor);
        // The node is emptied after the load, so the Path checked below can come only from Accept:
        // filled when it accepts, still empty when it refuses.
        CurrentNode = ScriptNode{};
        DialogAccepted = false;
        const NodeAcceptance acceptance = editor.Accept();
        EXPECT_EQ(acceptance.refusal, QString::fromUtf8(c.refusal));
        if (acceptance.refusal.isEmpty()) {
            EXPECT_EQ(acceptance.close, NodeCloseAction::Close);
            EXPECT_TRUE(DialogAccepted);
            EXPECT_EQ(CurrentNode.Path, QString::fromLatin1(c.command));
        } else {
            // A refusal keeps the window open and writes nothing.
            EXPECT_EQ(acceptance.close, NodeCloseAction::Stay);
            EXPECT_FALSE(DialogAccepted);
            EXPECT_EQ(CurrentNode.Path, QString());
        }
    }
}

// ---- Layout ----

TEST_F(NodeEditorFixture, RowsFollowTheCommandsArguments) {
    struct LayoutCase {
        const char* command;
        bool memberArguments;
        std::vector<const char*> captions;
        std::vector<const char*> types;
    };
    const std::vector<LayoutCase> cases = {
        // An indexed object's index comes first; a command's actor list takes several.
        {"Actor(*).Speak", false, {"Actor: (you may select multiple)", "Words:"}, {"ENUM:ACTOR", "TEXT"}},
        // A property from the picker asks only for its index; as a node it
        // also asks the value, the operation and the duration.
        {"Actor(*).Speed", true, {"Actor:"}, {"ENUM:ACTOR"}},
        {"Actor(*).Speed", false, {"Actor: (you may select multiple)", "Value:", "Operation:", "Duration:"},
         {"ENUM:ACTOR", "NUMBER", "OPERATOR", "LERP"}},
        // The second value of a comparison takes the first one's type.
        {"_If", false, {"Value A:", "Comparison:", "Value B:"}, {"VARIANTA", "COMPARISON", "NUMBER"}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(std::string(c.command) + (c.memberArguments ? " from the picker" : ""));
        editor.MemberArgumentsMode = c.memberArguments;
        editor.PickerMode = c.memberArguments;
        // One text, a reference, is stored for the first row, and the other rows take their
        // defaults. In _If that reference decides the type of the second value: Score returns
        // NUMBER, so the VARIANTB row becomes a NUMBER row.
        ASSERT_TRUE(Open(c.command, {"Score"}));
        ASSERT_EQ(editor.rows.size(), c.captions.size() + 1);
        for (size_t r = 0; r < c.captions.size(); ++r) {
            EXPECT_EQ(editor.RowType(int32_t(r + 1)), QString::fromLatin1(c.types[r]));
            EXPECT_EQ(Row(int32_t(r + 1)).caption, QString::fromLatin1(c.captions[r]));
        }
    }
    // These checks read the state left by the last case, so _If has to stay at the end of the
    // table.
    EXPECT_EQ(editor.VariantBType, QStringLiteral("NUMBER"));
    EXPECT_TRUE(Row(3).label.exists);
    EXPECT_EQ(editor.RowLabel(1), QStringLiteral("Value A"));
    EXPECT_EQ(editor.Caption, QStringLiteral("_If"));
    EXPECT_EQ(editor.IconKey, QStringLiteral("_If"));
}

// The default depends on the argument's type: 1000 for TIME, a quoted empty text for TEXT and 0
// for NUMBER. Stored texts are matched by position, so 250 stays with the first row.
TEST_F(NodeEditorFixture, MissingStoredTextsGiveTheDefaults) {
    ASSERT_TRUE(Open("_Wait", {"250"}));
    EXPECT_EQ(editor.ArgumentValues, (Texts{"250", "1000"}));
    ASSERT_TRUE(Open("_Say", {}));
    EXPECT_EQ(editor.ArgumentValues, (Texts{"\"\"", "0"}));
    EXPECT_EQ(editor.Caption, QStringLiteral("Say Something"));
    // The picker's member dialog starts every row from its default.
    editor.PickerMode = editor.MemberArgumentsMode = true;
    ASSERT_TRUE(Open("_Say", {"\"Hi\"", "7"}));
    EXPECT_EQ(editor.ArgumentValues, (Texts{"\"\"", "0"}));
}

// With rows 22 apart, two rows starting at 28 put the buttons at 28 + 2 * 22 = 72, and the window
// ends 25 pixels below that, at 97. A command without rows follows the same sum: 28 + 25 = 53.
TEST_F(NodeEditorFixture, RowsStackUnderTheCommentAndResizeWithTheWindow) {
    ASSERT_TRUE(Open("_Say", {"\"Hi\"", "5"}));
    // Label at NextTop, the row's widgets 18 above the next line, 22 a row.
    EXPECT_EQ(Row(1).label.top, 28);
    EXPECT_EQ(Row(1).text.top, 26);
    EXPECT_EQ(Row(2).label.top, 50);
    EXPECT_EQ(editor.ok.top, 72);
    EXPECT_EQ(editor.cancel.top, 72);
    EXPECT_EQ(editor.innerHeight, 97);
    EXPECT_EQ(editor.innerWidth, 361);

    editor.Resize(500);
    // The distances to the right edge are fixed: 500 - 192 = 308 for the text box's width, 500 -
    // 23 = 477 for useValue, 500 - 8 = 492 for the comment's width.
    EXPECT_EQ(Row(1).text.width, 308);
    EXPECT_EQ(Row(1).useValue.left, 477);
    EXPECT_EQ(editor.cancel.left, 428);
    EXPECT_EQ(editor.ok.left, 356);
    EXPECT_EQ(editor.comment.width, 492);
    // Too narrow for a width: the widget keeps its last one.
    editor.Resize(100);
    // 100 - 192 would be negative, so the box keeps 308, while the comment still has 100 - 8 = 92.
    EXPECT_EQ(Row(1).text.width, 308);
    EXPECT_EQ(editor.comment.width, 92);
}

TEST_F(NodeEditorFixture, TheWindowFitsTheWidestTextBox) {
    ASSERT_TRUE(Open("_Say", {"\"Hi\"", "5"}));
    EXPECT_EQ(editor.innerWidth, 361);
    EXPECT_TRUE(editor.centreRequested);
    // Cleared by hand, so that the next check sees a new request and not this one. A rebuild that
    // leaves the width alone must not ask again, or the window would jump back to the centre on
    // such an edit.
    editor.centreRequested = false;
    editor.RebuildDialog();
    EXPECT_FALSE(editor.centreRequested);

    // 30 characters of 7 pixels: 210 + 32 + 192.
    editor.TextChanged(1, QString(30, QLatin1Char('w')));
    EXPECT_EQ(editor.innerWidth, 434);
    EXPECT_TRUE(editor.centreRequested);
    EXPECT_EQ(Row(1).text.width, 242);

    // Long texts stop at 784, hidden boxes and the comment count too.
    ASSERT_TRUE(Open("_Wait", {"Score * 2000 + Score * 2000 + Score * 2000 + Score * 2000 + Score * 2000 + Score"}));
    EXPECT_EQ(editor.innerWidth, 784);
    ASSERT_TRUE(Open("_Nothing", {}, QString(40, QLatin1Char('c'))));
    EXPECT_EQ(editor.innerWidth, 192 + 280 + 32);
}

// Value B takes the type of Value A, so a new reference in row 1 means building the rows again.
// The comment is typed but the focus has not left its box, so the rebuild has to carry the text
// over. Loading has to be off again afterwards, since the editor is still in use.
TEST_F(NodeEditorFixture, ARebuildFollowsTheFirstValuesTypeAndKeepsTheComment) {
    ASSERT_TRUE(Open("_If", {"\"a\"", "=", "\"b\""}));
    editor.Resize(500);
    EXPECT_EQ(editor.RowType(3), QStringLiteral("TEXT"));
    editor.CommentFocusIn();
    editor.CommentChanged(QStringLiteral("Typed"));
    const int32_t generation = editor.generation;
    editor.SetArgumentReference(1, QStringLiteral("Score"));
    EXPECT_GT(editor.generation, generation);
    EXPECT_EQ(editor.RowType(3), QStringLiteral("NUMBER"));
    EXPECT_EQ(editor.VariantBType, QStringLiteral("NUMBER"));
    EXPECT_EQ(editor.commentText, QStringLiteral("Typed"));
    EXPECT_FALSE(editor.commentPlaceholder);
    // The rebuilt rows fit the window to their texts again.
    EXPECT_EQ(editor.innerWidth, 361);
    EXPECT_EQ(Row(1).text.width, 169);
    EXPECT_FALSE(editor.Loading);
}

// Both texts have 30 characters, so the second load leaves innerWidth at 434. The new rows must
// still be laid out for that width, 434 - 192 = 242 and 434 - 8 = 426, and not for the 361 of a
// node with short texts.
TEST_F(NodeEditorFixture, ANewNodeTakesTheWindowsWidth) {
    ASSERT_TRUE(Open("_Say", {QStringLiteral("\"%1\"").arg(QString(30, QLatin1Char('w'))), "5"}));
    EXPECT_EQ(editor.innerWidth, 434);
    ASSERT_TRUE(Open("_Say", {QStringLiteral("\"%1\"").arg(QString(30, QLatin1Char('v'))), "5"}));
    EXPECT_EQ(Row(2).text.width, 242);
    EXPECT_EQ(editor.comment.width, 426);
}

// ---- Location groups ----

TEST_F(NodeEditorFixture, ALocationGroupSwapsItsRowsForThePositionPicker) {
    struct GroupCase {
        const char* command;
        Texts stored;
        int32_t below;  // the first row after the group
        // The pixels by which the picker is taller than the rows it replaces. At 22 a row, three
        // rows take 66 and two take 44, so both shifts lead to the same picker height: 66 + 58 =
        // 44 + 80 = 124.
        int32_t shift;
    };
    const std::vector<GroupCase> cases = {
        {"_Place", {"16", "Score", "0", "\"a\""}, 4, 58},
        {"_Place2", {"16", "Score", "\"a\""}, 3, 80},
    };
    for (const GroupCase& c : cases) {
        SCOPED_TRACE(c.command);
        ShownMap = 0;
        // Score in the second row keeps the group as separate rows: one reference among the
        // coordinates is enough to hide the picker.
        ASSERT_TRUE(Open(c.command, c.stored));
        EXPECT_EQ(editor.LocationRow, 1);
        EXPECT_FALSE(Row(1).map.visible);
        const int32_t labelTop = Row(c.below).label.top, textTop = Row(c.below).text.top;
        const int32_t okTop = editor.ok.top, height = editor.innerHeight;

        // The last reference of the group goes: the picker comes back.
        editor.SetArgumentReference(2, QString());
        EXPECT_EQ(editor.ArgumentValues[1], QStringLiteral("0"));
        EXPECT_TRUE(Row(1).map.visible);
        EXPECT_FALSE(Row(1).text.visible);
        EXPECT_FALSE(Row(2).text.visible);
        EXPECT_FALSE(Row(2).label.visible);
        EXPECT_TRUE(Row(1).useValue.visible);
        EXPECT_EQ(Row(1).caption, QStringLiteral("Position:"));
        EXPECT_EQ(Row(c.below).label.top, labelTop + c.shift);
        EXPECT_EQ(Row(c.below).text.top, textTop + c.shift);
        EXPECT_EQ(editor.ok.top, okTop + c.shift);
        EXPECT_EQ(editor.cancel.top, okTop + c.shift);
        EXPECT_EQ(editor.innerHeight, height + c.shift);
        // Again: nothing more moves.
        editor.SetArgumentReference(3, QString());
        // Row 3 is Z in _Place but the name below the group in _Place2, and in both it already
        // shows a value. The shift belongs to the change of layout, not to the call, so it must
        // not be added twice.
        EXPECT_EQ(editor.innerHeight, height + c.shift);

        // A reference for the first row: separate rows again.
        editor.SetArgumentReference(1, QStringLiteral("Score"));
        EXPECT_EQ(editor.ArgumentValues[0], QStringLiteral("Score"));
        EXPECT_FALSE(Row(1).map.visible);
        EXPECT_TRUE(Row(2).text.visible);
        EXPECT_EQ(Row(1).caption, QStringLiteral("X:"));
        EXPECT_EQ(Row(c.below).label.top, labelTop);
        EXPECT_EQ(editor.ok.top, okTop);
        EXPECT_EQ(editor.innerHeight, height);
        editor.SetArgumentReference(1, QStringLiteral("Other"));
        EXPECT_EQ(editor.innerHeight, height);
    }
}

TEST_F(NodeEditorFixture, WithoutAShownMapTheLocationRowsStaySeparate) {
    // The reference is dropped as in the test before, but with -1 for the shown map the picker
    // does not appear, so the rows stay separate although no reference is left.
    ShownMap = -1;
    ASSERT_TRUE(Open("_Place", {"16", "Score", "0", "\"a\""}));
    const int32_t height = editor.innerHeight;
    editor.SetArgumentReference(2, QString());
    EXPECT_FALSE(Row(1).map.visible);
    EXPECT_TRUE(Row(2).text.visible);
    EXPECT_EQ(editor.innerHeight, height);
}

// ---- References of widget rows ----

TEST_F(NodeEditorFixture, ATimeRowSwapsItsControlForAReferenceInPlace) {
    // The time control keeps its own value while it is hidden, so 2500 comes back; a number row
    // starts again from 0. Both forms of the row have the same height, so nothing below moves.
    ASSERT_TRUE(Open("_Wait", {"2500", "1000"}));
    const int32_t below = Row(2).label.top, height = editor.innerHeight;
    editor.SetArgumentReference(1, QStringLiteral("Score"));
    EXPECT_TRUE(Row(1).text.visible);
    EXPECT_FALSE(Row(1).time.visible);
    EXPECT_NE(Row(1).textMode, TextBoxMode::Literal);
    EXPECT_EQ(editor.ArgumentValues[0], QStringLiteral("Score"));
    EXPECT_EQ(Row(2).label.top, below);
    editor.SetArgumentReference(1, QString());
    EXPECT_FALSE(Row(1).text.visible);
    EXPECT_TRUE(Row(1).time.visible);
    EXPECT_EQ(editor.ArgumentValues[0], QStringLiteral("2500"));
    EXPECT_EQ(editor.innerHeight, height);
}

TEST_F(NodeEditorFixture, ANumberRowBackFromAReferenceShowsASelectedZero) {
    ASSERT_TRUE(Open("_Say", {"\"Hi\"", "Score"}));
    EXPECT_NE(Row(2).textMode, TextBoxMode::Literal);
    editor.SetArgumentReference(2, QString());
    EXPECT_EQ(Row(2).textMode, TextBoxMode::Literal);
    EXPECT_EQ(Row(2).textValue, QStringLiteral("0"));
    EXPECT_EQ(Row(2).textCaret, 0);
    EXPECT_TRUE(Row(2).textSelectAll);
    EXPECT_EQ(editor.ArgumentValues[1], QStringLiteral("0"));
    // A row already showing a value is left as it is.
    Row(2).textSelectAll = false;
    // The repeated call shows that the reset belongs to the change from a reference to a value:
    // without such a change the text must not be selected anew.
    editor.SetArgumentReference(2, QString());
    EXPECT_FALSE(Row(2).textSelectAll);
}

// ---- Trigger arguments ----

TEST_F(NodeEditorFixture, TriggerRowsCanBeLeftOut) {
    // An empty text means that the argument is left out, which is not the same as a quoted empty
    // text. Row 1 therefore loads unticked with its controls off, and ticking it stores the two
    // quotes; unticking row 2 drops its 5. The tick box takes the label's place, at the same
    // height.
    editor.TriggerArgumentMode = true;
    ASSERT_TRUE(Open("_Say", {"", "5"}));
    EXPECT_FALSE(Row(1).label.visible);
    ASSERT_TRUE(Row(1).parameter.exists);
    EXPECT_TRUE(Row(1).parameter.visible);
    EXPECT_EQ(Row(1).parameter.top, Row(1).label.top);
    EXPECT_FALSE(Row(1).parameterTicked);
    EXPECT_FALSE(Row(1).text.enabled);
    EXPECT_FALSE(Row(1).useValue.enabled);
    EXPECT_TRUE(Row(1).parameter.enabled);
    EXPECT_TRUE(Row(2).parameterTicked);
    EXPECT_TRUE(Row(2).text.enabled);

    editor.ParameterClicked(1, true);
    EXPECT_TRUE(Row(1).text.enabled);
    EXPECT_TRUE(Row(1).useValue.enabled);
    EXPECT_EQ(editor.ArgumentValues[0], QStringLiteral("\"\""));
    editor.ParameterClicked(2, false);
    EXPECT_FALSE(Row(2).text.enabled);
    EXPECT_FALSE(Row(2).label.enabled);
    EXPECT_EQ(editor.ArgumentValues[1], QString());
    editor.Accept();
    EXPECT_EQ(CurrentNode.Arguments, (Texts{"\"\"", ""}));
}

TEST_F(NodeEditorFixture, AnOperatorTakesNoTriggerBox) {
    // The operator sits on the line of its value row without a label: it
    // gets no box of its own and keeps its text.
    editor.TriggerArgumentMode = true;
    ASSERT_TRUE(Open("_Add", {"", "+"}));
    EXPECT_FALSE(Row(2).parameter.exists);
    EXPECT_TRUE(Row(2).operators.exists);
    EXPECT_TRUE(Row(2).operators.enabled);
    EXPECT_FALSE(Row(1).text.enabled);
    editor.Accept();
    EXPECT_EQ(CurrentNode.Arguments, (Texts{"", "+"}));
}

// ---- Closing and a failed load ----

TEST_F(NodeEditorFixture, CancelAndTheCloseBoxAcceptNothing) {
    ASSERT_TRUE(Open("_Say", {"\"Hi\"", "5"}));
    // Set to true first, so that the check shows Cancel clearing the flag and not a value that was
    // false all along.
    DialogAccepted = true;
    EXPECT_EQ(editor.Cancel(), NodeCloseAction::Close);
    EXPECT_FALSE(DialogAccepted);
    DialogAccepted = true;
    EXPECT_EQ(editor.CloseFromTitleBar(), NodeCloseAction::Close);
    EXPECT_FALSE(DialogAccepted);

    // A live preview ends first; the window closes after its loop.
    ASSERT_TRUE(Open("_Place", {"16", "32", "0", "\"a\""}));
    // The position group holds constants alone, so the preview is live and the window has to stay
    // until its loop has ended. Accept sets DialogAccepted before that, so the delayed close still
    // counts as OK.
    EXPECT_EQ(editor.Cancel(), NodeCloseAction::StopPreview);
    EXPECT_EQ(editor.CloseFromTitleBar(), NodeCloseAction::StopPreview);
    EXPECT_EQ(editor.Accept().close, NodeCloseAction::StopPreview);
    EXPECT_TRUE(DialogAccepted);
}

TEST_F(NodeEditorFixture, ClosingGivesTheGlobalMapBackTheMapItShowed) {
    // A map or actor row changed the shown map: every close restores it,
    // unless a live preview's end restores the view itself.
    using Close = std::function<void(NodeEditorModel&)>;
    const std::vector<Close> closes = {
        [](NodeEditorModel& e) { e.Accept(); },
        [](NodeEditorModel& e) { e.Cancel(); },
        [](NodeEditorModel& e) { e.CloseFromTitleBar(); },
    };
    for (const Close& close : closes) {
        for (const bool actorRow : {false, true}) {
            ASSERT_TRUE(Open("_Say", {"\"Hi\"", "5"}));
            // _Say has no map or actor row, so the fields that such a row would use are set by
            // hand.
            editor.SavedViewMap = 5;
            (actorRow ? editor.ActorVariableRow : editor.MapVariableRow) = 1;
            ShownMap = 2;
            close(editor);
            EXPECT_EQ(ShownMap, 5);
        }
        ASSERT_TRUE(Open("_Say", {"\"Hi\"", "5"}));
        ShownMap = 2;
        close(editor);
        EXPECT_EQ(ShownMap, 2);
        ASSERT_TRUE(Open("_Place", {"16", "32", "0", "\"a\""}));
        editor.MapVariableRow = 1;
        ShownMap = 2;
        close(editor);
        EXPECT_EQ(ShownMap, 2);
    }
}

// _Broken declares two arguments but its list names one, so the second cannot be read. Three
// entries remain in rows: row 0, the finished row 1 and the one at which the load stopped.
TEST_F(NodeEditorFixture, AFailedLoadOffersCancelOnly) {
    EXPECT_FALSE(Open("_Broken", {"\"Hi\"", "2"}));
    EXPECT_EQ(editor.LoadError, QStringLiteral("Failed to read an argument correctly.  It may be in your best "
                                               "interest to remove the node altogether."));
    EXPECT_TRUE(editor.Loading);
    EXPECT_FALSE(editor.ok.enabled);
    EXPECT_TRUE(editor.cancel.enabled);
    // The rows built so far stay, with Cancel below them.
    ASSERT_EQ(editor.rows.size(), 3u);
    EXPECT_TRUE(Row(1).text.exists);
    EXPECT_GT(editor.cancel.top, Row(1).text.top);
    // The handlers stay inactive and OK writes nothing.
    editor.TimeChanged(1, 5);
    editor.ListClicked(1, 0);
    CurrentNode = ScriptNode{};
    DialogAccepted = false;
    const NodeAcceptance acceptance = editor.Accept();
    EXPECT_EQ(acceptance.close, NodeCloseAction::Stay);
    EXPECT_FALSE(DialogAccepted);
    EXPECT_EQ(CurrentNode.Path, QString());

    // A command the model does not know fails the same way.
    EXPECT_FALSE(Open("_Missing", {"1"}));
    EXPECT_FALSE(editor.ok.enabled);
    EXPECT_EQ(editor.Caption, QStringLiteral("_Missing"));

    // The next node loads whole again.
    EXPECT_TRUE(Open("_Say", {"\"Hi\"", "2"}));
    EXPECT_TRUE(editor.ok.enabled);
    EXPECT_EQ(editor.LoadError, QString());
    EXPECT_FALSE(editor.Loading);
}


TEST_F(NodeEditorFixture, EveryArgumentTypeGetsTheRowOfItsFamily) {
    // Each type of the catalogue, new and with a reference stored: the row
    // loads whole and shows a widget of its own beside its label; only the
    // SPECIAL kinds, which no family claims, keep the label alone.
    std::vector<QString> types = ArgumentTypes();
    types.push_back(QStringLiteral("COMPLEXFLAG:AUTOMOVE"));
    types.push_back(QStringLiteral("RANGE:-1;0;1;1;1"));
    types.push_back(QStringLiteral("GATES:2;2;25"));
    types.push_back(QStringLiteral("BOOL:Shown;Hidden"));
    for (const QString& type : types) {
        SCOPED_TRACE(type.toStdString());
        // The same path serves all the types, so the command of the round before is removed first.
        if (ObjectModel->ContainsKey(QStringLiteral("SYSTEM._Every"))) ObjectModel->Remove(QStringLiteral("SYSTEM._Every"));
        // A VARIANTB row takes its type from a VARIANTA row before it.
        const QString arguments = type == QLatin1String("VARIANTB") ? "First VARIANTA Second " + type : "Only " + type;
        const int32_t last = type == QLatin1String("VARIANTB") ? 2 : 1;
        Command("SYSTEM._Every", arguments.toLatin1().constData(), last);
        for (const Texts& stored : {Texts{}, Texts(size_t(last), QStringLiteral("Score"))}) {
            ASSERT_TRUE(Open("_Every", stored)) << editor.LoadError.toStdString();
            ASSERT_GE(editor.rows.size(), size_t(last) + 1);
            NodeRow& row = Row(last);
            bool ownWidget = false;
            for (NodeWidget* widget : row.Widgets())
                ownWidget |= widget->exists && widget != &row.label && widget != &row.parameter;
            const bool special = type.startsWith(QLatin1String("SPECIAL:"));
            // An operator or timed change without a value row before it
            // takes no widget, as it takes no place.
            const bool placeless = type == QLatin1String("OPERATOR") || type == QLatin1String("LERP");
            EXPECT_EQ(ownWidget, !special && !placeless);
            // The answer is not checked, because a refusal is a valid result for a row without a
            // choice; the call has to run through for the type, with a default as well as with a
            // reference.
            editor.Accept();
        }
    }
}

}  // namespace
}  // namespace tk::test
