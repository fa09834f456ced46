// The node editor's multiple-choice grid and multi-line text rows: the
// cells' places, shown and stored texts and the run's end; the message
// text's shown and stored forms, its spelling marks outside references,
// references picked in at the caret, and the spelling menu's answers.

#include "node_text_fixture.h"

#include "editor/script_editor/multitext_spelling.h"
#include "engine/base/user_folders.h"

#include <QSet>

namespace tk::test {
namespace {

// Stored quoted texts hold a line break as this one character. Cells show it as "\r\n" and the
// message box as "\n".
const QString Pilcrow = QString(QChar(0x00B6));

using NodeChoiceRowsTest = NodeTextFixture;

TEST_F(NodeChoiceRowsTest, TwentyCellsShowTheirTextsInAGridOfFourAcrossAndFiveDown) {
    ASSERT_TRUE(Open("SYSTEM._Ask", {QStringLiteral("\"Pick\""), QStringLiteral("\"Yes\""),
                                     QStringLiteral("\"Two") + Pilcrow + QStringLiteral("lines\""),
                                     QStringLiteral("5"), QStringLiteral("Score")}));
    // One more row than arguments: row n edits ArgumentValues[n - 1], so the 21 arguments fill
    // rows 1 to 21 and the choices stand in rows 2 to 21.
    ASSERT_EQ(editor.rows.size(), 22u);
    // The run's first row carries the grid widget that the places of all twenty cells are measured
    // from.
    const NodeWidget& grid = Row(2).choices.grid;
    ASSERT_TRUE(grid.exists && grid.visible);
    EXPECT_EQ(grid.left, 4);
    EXPECT_EQ(grid.top, Row(2).label.top + 17);
    EXPECT_TRUE(Row(2).label.visible);
    for (int32_t cell = 0; cell < 20; ++cell) {
        SCOPED_TRACE(cell);
        NodeRow& row = Row(2 + cell);
        EXPECT_TRUE(row.choices.inGrid);
        EXPECT_EQ(row.choices.cell, cell);
        EXPECT_EQ(row.type, QStringLiteral("MULTICHOICES"));
        EXPECT_EQ(row.textTag, QStringLiteral("TEXT"));
        // Only the run's first row has a label.
        EXPECT_EQ(row.label.exists, cell == 0);
        EXPECT_EQ(row.text.left, 4 + 88 * (cell % 4));
        EXPECT_EQ(row.text.top, grid.top + 20 * (cell / 4));
        EXPECT_EQ(row.text.width, 69);
        // The button touches its text box; the 88 from one cell to the next leaves 19 for it
        // beside the 69 of the text.
        EXPECT_EQ(row.useValue.left, row.text.left + 69);
        EXPECT_EQ(row.useValue.top, row.text.top);
        EXPECT_TRUE(row.text.visible && row.useValue.visible);
    }
    struct Shown {
        int32_t row;
        QString text;
        TextBoxMode mode;
    };
    // The bare 5 shows as a literal just as a quoted text does, while the bare word Score is taken
    // as a reference, here one in error. Row 21 is the last cell, for which nothing was stored.
    for (const Shown& c : std::vector<Shown>{
             {2, QStringLiteral("Yes"), TextBoxMode::Literal},
             {3, QStringLiteral("Two\r\nlines"), TextBoxMode::Literal},
             {4, QStringLiteral("5"), TextBoxMode::Literal},
             {5, QStringLiteral("Score"), TextBoxMode::ReferenceError},
             {21, QString(), TextBoxMode::Literal},
         }) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(Row(c.row).textValue, c.text);
        EXPECT_EQ(Row(c.row).textMode, c.mode);
    }
    // The cells beyond the stored texts take the empty quoted text.
    ASSERT_EQ(editor.ArgumentValues.size(), 21u);
    // Five texts were stored, in slots 0 to 4, so slot 5 (row 6) is the first one filled in and
    // slot 20 the last.
    EXPECT_EQ(editor.ArgumentValues[5], QStringLiteral("\"\""));
    EXPECT_EQ(editor.ArgumentValues[20], QStringLiteral("\"\""));
    // OK and Cancel stand below the grid.
    EXPECT_EQ(editor.ok.top, grid.top - 1 + 104);
}

TEST_F(NodeChoiceRowsTest, TypedCellsStoreQuotedTextsWithTheirLineBreaksAsPilcrows) {
    ASSERT_TRUE(Open("SYSTEM._Ask", {QStringLiteral("\"Pick\""), QStringLiteral("\"Yes\"")}));
    // Row 3 writes slot 2. The typed "\r\n" becomes one pilcrow, the reverse of what showing the
    // cell does.
    editor.TextChanged(3, QStringLiteral("One\r\nTwo"));
    editor.TextChanged(21, QStringLiteral("say \"so\""));
    editor.TextChanged(4, QStringLiteral("12"));
    EXPECT_EQ(editor.ArgumentValues[2], QStringLiteral("\"One") + Pilcrow + QStringLiteral("Two\""));
    // Each typed double quote is stored as two apostrophes, which leaves the enclosing pair as the
    // only double quotes in the stored text.
    EXPECT_EQ(editor.ArgumentValues[20], QStringLiteral("\"say ''so''\""));
    // A typed number is quoted like other text, although a bare number already stored is shown
    // without being rewritten.
    EXPECT_EQ(editor.ArgumentValues[3], QStringLiteral("\"12\""));
    // Edits gather in ArgumentValues, and the checks on CurrentNode come after Accept. An empty
    // refusal means that the values were taken.
    ASSERT_EQ(editor.Accept().refusal, QString());
    ASSERT_EQ(CurrentNode.Arguments.size(), 21u);
    EXPECT_EQ(CurrentNode.Arguments[1], QStringLiteral("\"Yes\""));
    EXPECT_EQ(CurrentNode.Arguments[2], QStringLiteral("\"One") + Pilcrow + QStringLiteral("Two\""));
}

TEST_F(NodeChoiceRowsTest, TheRowAfterTheRunIsARowOfItsOwnAndNoSlotIsInvented) {
    // Slots 0 to 20 are the question and the twenty choices. Slot 21 belongs to the NUMBER
    // argument and so to row 22.
    Texts stored(22, QStringLiteral("\"c\""));
    stored[21] = QStringLiteral("7");
    ASSERT_TRUE(Open("SYSTEM._AskThen", stored));
    ASSERT_EQ(editor.rows.size(), 23u);
    EXPECT_EQ(editor.ArgumentValues.size(), 22u);
    NodeRow& after = Row(22);
    EXPECT_FALSE(after.choices.inGrid);
    EXPECT_EQ(after.type, QStringLiteral("NUMBER"));
    EXPECT_TRUE(after.label.visible);
    EXPECT_EQ(after.caption, QStringLiteral("After:"));
    EXPECT_EQ(after.textValue, QStringLiteral("7"));
    // The next label stands where OK stands when nothing follows the run: 103 below the grid's
    // top.
    EXPECT_EQ(after.label.top, Row(2).choices.grid.top - 1 + 104);

    // Without a following argument the node keeps its twenty-one texts.
    ASSERT_TRUE(Open("SYSTEM._Ask", {}));
    EXPECT_EQ(editor.rows.size(), 22u);
    EXPECT_EQ(editor.ArgumentValues.size(), 21u);
    ASSERT_EQ(editor.Accept().refusal, QString());
    EXPECT_EQ(CurrentNode.Arguments.size(), 21u);

    // A run shorter than the grid ends with the command's arguments.
    ASSERT_TRUE(Open("SYSTEM._AskTwo", {}));
    // Two arguments make rows 1 and 2 besides row 0. The eighteen unused places of the grid must
    // add neither rows nor arguments, or the command would be stored with too many.
    EXPECT_EQ(editor.rows.size(), 3u);
    EXPECT_EQ(editor.ArgumentValues.size(), 2u);
    ASSERT_EQ(editor.Accept().refusal, QString());
    EXPECT_EQ(CurrentNode.Arguments.size(), 2u);
}

TEST_F(NodeChoiceRowsTest, CellsKeepTheirSizesWhenTheWindowWidensAndTakeReferences) {
    ASSERT_TRUE(Open("SYSTEM._AskThen", {}));
    editor.Resize(700);
    EXPECT_EQ(Row(7).text.width, 69);
    // Row 7 is cell 5, in column 1, hence one step of 88. Only the ordinary rows checked below
    // follow the window's width of 700.
    EXPECT_EQ(Row(7).useValue.left, 4 + 88 + 69);
    EXPECT_EQ(Row(22).text.width, 700 - 192);
    EXPECT_EQ(Row(22).useValue.left, 700 - 4 - 19);
    EXPECT_EQ(Row(1).multiText.box.width, 700 - 8);

    // In a cell a picked reference replaces the whole value and is stored without quotes, which is
    // what tells it from a text.
    editor.SetArgumentReference(7, QStringLiteral("Score"));
    EXPECT_NE(Row(7).textMode, TextBoxMode::Literal);
    EXPECT_EQ(editor.ArgumentValues[6], QStringLiteral("Score"));
    // An empty reference turns the cell back into a literal "0", stored quoted. The message box
    // differs: there an empty pick leaves the text alone.
    editor.SetArgumentReference(7, QString());
    EXPECT_EQ(Row(7).textMode, TextBoxMode::Literal);
    EXPECT_EQ(Row(7).textValue, QStringLiteral("0"));
    EXPECT_EQ(editor.ArgumentValues[6], QStringLiteral("\"0\""));
}

// ---- Multi-line texts ----

using NodeMultiTextRowsTest = NodeTextFixture;

TEST_F(NodeMultiTextRowsTest, TheBoxShowsLinesAndTheValueTakesThePlainTextFromTheFirstEdit) {
    const QString stored = QStringLiteral("\"Line one") + Pilcrow + QStringLiteral("Line two\"");
    ASSERT_TRUE(Open("SYSTEM._Tell", {stored, QStringLiteral("\"Bob\"")}));
    // Held by reference so that the checks after an edit see the row's current state. It must not
    // be used once the rows are built anew.
    const MultiTextRowState& box = Row(1).multiText;
    ASSERT_TRUE(box.box.exists && box.box.visible);
    EXPECT_EQ(box.box.left, 4);
    EXPECT_EQ(box.box.top, Row(1).label.top + 17);
    EXPECT_EQ(box.box.height, 59);
    EXPECT_EQ(Row(1).useValue.left, editor.innerWidth - 4 - 19);
    EXPECT_EQ(Row(1).useValue.top, Row(1).label.top - 2);
    // The next row starts 81 below this label; the box ends at 17 + 59 = 76, which leaves a gap of
    // 5.
    EXPECT_EQ(Row(2).label.top, Row(1).label.top + 16 + 65);
    EXPECT_EQ(box.text, QStringLiteral("Line one\nLine two"));
    // Unedited, the stored form goes back as it was.
    EXPECT_EQ(editor.ArgumentValues[0], stored);

    editor.MultiTextChanged(1, QStringLiteral("Line one\nLine 2"));
    // An edit drops the stored form for good: no enclosing quotes, and "\r\n" in place of the
    // pilcrow. Accept then passes on this plain text unchanged.
    EXPECT_EQ(editor.ArgumentValues[0], QStringLiteral("Line one\r\nLine 2"));
    ASSERT_EQ(editor.Accept().refusal, QString());
    EXPECT_EQ(CurrentNode.Arguments[0], QStringLiteral("Line one\r\nLine 2"));
}

TEST_F(NodeMultiTextRowsTest, APickedReferenceGoesInAtTheCaretReplacingTheSelection) {
    ASSERT_TRUE(Open("SYSTEM._Tell", {QStringLiteral("\"Hi there\"")}));
    // Start 3 and length 5 select "there" in "Hi there", the part the reference is to replace.
    editor.MultiTextSelectionChanged(1, 3, 5);
    editor.SetArgumentReference(1, QStringLiteral("Score"));
    const MultiTextRowState& box = Row(1).multiText;
    EXPECT_EQ(box.text, QStringLiteral("Hi \\V[Score]"));
    EXPECT_EQ(editor.ArgumentValues[0], QStringLiteral("Hi \\V[Score]"));
    EXPECT_TRUE(box.selectionPending && box.focusPending);
    // The caret goes behind the inserted text: start 3 plus the 9 characters of \V[Score] gives
    // 12.
    EXPECT_EQ(box.selectionStart, 12);
    EXPECT_EQ(box.selectionLength, 0);
    // "(None)" changes nothing.
    editor.SetArgumentReference(1, QString());
    EXPECT_EQ(box.text, QStringLiteral("Hi \\V[Score]"));
}

TEST(MultiTextSpellingTest, OnlyWordsOutsideReferencesAreChecked) {
    const QSet<QString> known{QStringLiteral("world"), QStringLiteral("It's"), QStringLiteral("dogs"),
                              QStringLiteral("back"),  QStringLiteral("slash"), QStringLiteral("brace"),
                              QStringLiteral("Café"),  QStringLiteral("Hi")};
    struct Case {
        const char* name;
        QString text;
        std::vector<TextSpan> marks;
        QStringList checked;
    };
    // Marks are start and length in the whole text, references included. In the second case the
    // quoted ] at 10 does not close the reference, the one at 24 does, and Wrold is marked at 26.
    // A reference left open hides everything after it.
    const std::vector<Case> cases{
        {"a reference", QStringLiteral("Helo \\V[Name] world"), {{0, 4}}, {"Helo", "world"}},
        {"a quoted ] inside a reference", QStringLiteral("\\V[Find(\"a]b Nmae\").Nmae] Wrold"), {{26, 5}},
         {"Wrold"}},
        {"an apostrophe, digits and punctuation", QStringLiteral("It's 42 dogs!?"), {}, {"It's", "dogs"}},
        {"accented letters", QStringLiteral("Café olé"), {{5, 3}}, {"Café", "olé"}},
        {"backslashes and braces", QStringLiteral("back\\slash {brace}"), {}, {"back", "slash", "brace"}},
        {"a lower-case v opens nothing", QStringLiteral("\\v[Nmae]"), {{1, 1}, {3, 4}}, {"v", "Nmae"}},
        {"a word right before a reference", QStringLiteral("Hi\\V[x]Wrold"), {{7, 5}}, {"Hi", "Wrold"}},
        {"a reference left open", QStringLiteral("Hi \\V[Nmae Wrold"), {}, {"Hi"}},
        {"lines", QStringLiteral("Helo\r\nworld"), {{0, 4}}, {"Helo", "world"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList checked;
        // Recording each word asked about tells a word that was looked up and found known from one
        // that was skipped; the marks alone would be the same for both.
        const auto marks = MisspeltWords(c.text, [&](const QString& word) {
            checked << word;
            return known.contains(word);
        });
        EXPECT_EQ(marks, c.marks);
        EXPECT_EQ(checked, c.checked);
    }
}

TEST(MultiTextSpellingTest, TheWordAtAPositionIsTheOneBeforeItOrStartingAtIt) {
    const QString text = QStringLiteral("Helo, big world");
    struct Case {
        int32_t position;
        TextSpan word;
    };
    // Position 4 is right behind "Helo" and still gives it. Position 5, between the comma and the
    // space, touches no word and gives an empty span there. Position 40 lies past the 15
    // characters and counts as the end, giving "world".
    for (const Case& c : std::vector<Case>{
             {0, {0, 4}}, {2, {0, 4}}, {4, {0, 4}}, {5, {5, 0}}, {6, {6, 3}}, {15, {10, 5}}, {40, {10, 5}}}) {
        SCOPED_TRACE(c.position);
        EXPECT_EQ(SpellingWordAt(text, c.position), c.word);
    }
    EXPECT_EQ(SpellingWordAt(QString(), 0), TextSpan{});
}

TEST_F(NodeMultiTextRowsTest, TheDictionaryMarksMisspeltWordsAndTheMenuReplacesOrAddsThem) {
    // Opened before the node, because the marks are checked right after Open with no edit in
    // between.
    OpenDictionary({QStringLiteral("Hello"), QStringLiteral("world"), QStringLiteral("help")});
    ASSERT_TRUE(Open("SYSTEM._Tell", {QStringLiteral("\"Helo \\V[Name] world\"")}));
    MultiTextRowState& box = Row(1).multiText;
    EXPECT_EQ(box.misspelt, (std::vector<TextSpan>{{0, 4}}));

    // A word spelt correctly opens no menu.
    EXPECT_FALSE(editor.MultiTextRightClicked(1, 17).shown);
    EXPECT_FALSE(editor.MultiTextRightClicked(1, 10).shown) << "a word inside a reference";

    // A suggestion replaces exactly that word; the caret stays.
    editor.MultiTextSelectionChanged(1, 16, 0);
    const NodeSpellingMenu menu = editor.MultiTextRightClicked(1, 2);
    ASSERT_TRUE(menu.shown);
    // The place of "Hello" among the suggestions is up to the spell checker, so it is looked up;
    // the choice is passed back as an index into this list.
    const qsizetype hello = menu.suggestions.indexOf(QStringLiteral("Hello"));
    ASSERT_GE(hello, 0) << menu.suggestions.join(u',').toStdString();
    editor.MultiTextSpellingChosen(1, int32_t(hello));
    EXPECT_EQ(box.text, QStringLiteral("Hello \\V[Name] world"));
    EXPECT_EQ(editor.ArgumentValues[0], QStringLiteral("Hello \\V[Name] world"));
    EXPECT_TRUE(box.misspelt.empty());
    EXPECT_TRUE(box.selectionPending);
    // The caret keeps its offset and is not moved along with the text: "Hello" is one letter
    // longer, so 16 now stands before the o of "world" instead of the r.
    EXPECT_EQ(box.selectionStart, 16);
    EXPECT_EQ(box.selectionLength, 0);

    // Closing the menu without a choice leaves the text.
    editor.MultiTextChanged(1, QStringLiteral("Zqxv Hello"));
    // The menu opens even with nothing to suggest, since the word can still be added.
    ASSERT_TRUE(editor.MultiTextRightClicked(1, 1).shown);
    EXPECT_TRUE(Row(1).multiText.suggestions.isEmpty()) << "no suggestions: \"No Suggestions\"";
    editor.MultiTextSpellingChosen(1, SpellingMenuNothing);
    EXPECT_EQ(box.text, QStringLiteral("Zqxv Hello"));
    EXPECT_EQ(box.misspelt, (std::vector<TextSpan>{{0, 4}}));

    // Added, the word is known from now on and written to the user's list.
    ASSERT_TRUE(editor.MultiTextRightClicked(1, 1).shown);
    editor.MultiTextSpellingChosen(1, SpellingMenuAdd);
    EXPECT_EQ(box.text, QStringLiteral("Zqxv Hello"));
    EXPECT_TRUE(box.misspelt.empty());
    const QString userList = UserWordFile(SpellingLanguage);
    EXPECT_TRUE(userList.startsWith(GetUserFolder()));
    QFile file(userList);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The fixture's new HOME makes this list start out absent, so the added word and its line end
    // are the whole file.
    EXPECT_EQ(file.readAll(), QByteArray("Zqxv\n"));
    // The dictionary's own folder must stay untouched by added words.
    EXPECT_FALSE(QFile::exists(QDir(DictionaryFolder()).filePath(QStringLiteral("en_US.qdc"))));
}

TEST_F(NodeMultiTextRowsTest, WithoutADictionaryNothingIsMarkedAndNoMenuOpens) {
    // OpenDictionary is not called and SetUp resets the spelling state, so even these two misspelt
    // words go unmarked.
    ASSERT_TRUE(Open("SYSTEM._Tell", {QStringLiteral("\"Helo wrold\"")}));
    EXPECT_TRUE(Row(1).multiText.misspelt.empty());
    EXPECT_FALSE(editor.MultiTextRightClicked(1, 2).shown);
}

TEST_F(NodeMultiTextRowsTest, SuggestionsLongerThan255BytesComeWhole) {
    // Ninety three-byte letters: 270 bytes.
    const QString longWord = QString(90, QChar(0x1F00));
    OpenDictionary({longWord});
    // Only the last letter differs from the dictionary's word, close enough for that word to be
    // suggested.
    const QString misspelt = QString(89, QChar(0x1F00)) + QChar(0x1F01);
    const QStringList suggestions = SpellChecker.Suggestions(misspelt);
    // Looks for the exact word: cut at 255 bytes it would have 85 letters instead of 90 and not be
    // found.
    ASSERT_TRUE(suggestions.contains(longWord)) << suggestions.size();
    EXPECT_GT(longWord.toUtf8().size(), 255);
}

}  // namespace
}  // namespace tk::test
