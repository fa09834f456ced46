/*
 * Drives a ScriptTextView with synthetic keys, mouse events and clipboard data, then checks its
 * text, caret, colours, member list and argument tip. The fixture loads an object model before it
 * builds the view, since the member and argument lists come from it, and puts the earlier model
 * back afterwards. SetText fills the view without counting as typing, while Key and Type send
 * events straight to it and return once they are handled. Most checks are therefore exact
 * character positions, counted from 0 over the whole text with each line break as one character.
 */
#include "editor/script_editor/windows/script_text_view.h"

#include "editor/script/object_model_loader.h"
#include "editor/script_editor/text_color_scheme.h"
#include "editor_test_support.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QTextBlock>

#include <gtest/gtest.h>

namespace tk {
namespace {

using test::TemporaryHome;

class ScriptTextViewTest : public TemporaryHome {
protected:
    void SetUp() override {
        TemporaryHome::SetUp();
        // The model is a global, so the current one is moved aside here and moved back in
        // TearDown, after the view is gone.
        saved_ = std::move(ObjectModel);
        ObjectModelSources sources;
        sources.folder = QStringLiteral(TK_OBJECT_MODEL_FOLDER);
        ASSERT_TRUE(LoadObjectModel(sources).empty());
        view_ = std::make_unique<ScriptTextView>();
        view_->resize(600, 400);
        view_->show();
    }
    void TearDown() override {
        view_.reset();
        ObjectModel = std::move(saved_);
        TemporaryHome::TearDown();
    }

    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {}) {
        // The text argument is what gets typed. A key sent without it acts as a bare key code, and
        // tests pass a text along with Ctrl to prove that it is not inserted.
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QCoreApplication::sendEvent(view_.get(), &press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
        QCoreApplication::sendEvent(view_.get(), &release);
    }
    // Types the text key by key, as the keyboard sends it.
    void Type(const QString& text) {
        for (QChar c : text) {
            // Letters map to their key codes, so n gives Key_A + 13, while the text keeps the case
            // as written and no Shift is sent. Digits and signs such as = go as Key_unknown with
            // just their text.
            if (c == u'(' || c == u')')
                Key(c == u'(' ? Qt::Key_ParenLeft : Qt::Key_ParenRight, Qt::ShiftModifier, QString(c));
            else if (c == u'.')
                Key(Qt::Key_Period, Qt::NoModifier, ".");
            else if (c == u',')
                Key(Qt::Key_Comma, Qt::NoModifier, ",");
            else if (c == u' ')
                Key(Qt::Key_Space, Qt::NoModifier, " ");
            else
                Key(c.isLetter() ? Qt::Key_A + (c.toUpper().unicode() - u'A') : Qt::Key_unknown, Qt::NoModifier,
                    QString(c));
        }
    }
    void SetText(const QString& text, int caret) {
        // Updating stays true while the text and caret are placed and drops before the first key.
        // Modified is still false afterwards, which the arrow key test relies on.
        view_->Updating = true;
        view_->setPlainText(text);
        Place(caret);
        view_->Updating = false;
    }
    void Place(int caret, int anchor = -1) {
        QTextCursor cursor = view_->textCursor();
        cursor.setPosition(anchor < 0 ? caret : anchor);
        // The selection runs from anchor to caret, so Place(16, 2) leaves the caret at its far
        // end.
        if (anchor >= 0) cursor.setPosition(caret, QTextCursor::KeepAnchor);
        view_->setTextCursor(cursor);
    }
    QString Text() const { return view_->toPlainText(); }
    int Caret() const { return view_->textCursor().position(); }
    // Qt separates the lines of a selection with U+2029, so these are turned into \n to compare
    // with plain strings.
    QString Selected() const { return view_->textCursor().selectedText().replace(QChar::ParagraphSeparator, u'\n'); }
    QStringList Entries() const {
        QStringList texts;
        for (int i = 0; i < view_->listMembers()->count(); ++i) texts << view_->listMembers()->item(i)->text();
        return texts;
    }
    // isHidden() asks for the widget's own flag, so the answer does not depend on whether the
    // parent window is on screen.
    bool ListShown() const { return !view_->listMembers()->isHidden(); }
    bool TipShown() const { return !view_->tip()->isHidden(); }
    int SelectedRow() const {
        // The selected items are asked rather than the current row, so a list that is open with
        // nothing picked gives -1.
        const QList<QListWidgetItem*> items = view_->listMembers()->selectedItems();
        return items.isEmpty() ? -1 : view_->listMembers()->row(items.front());
    }

    std::unique_ptr<ScriptTextView> view_;
    std::unique_ptr<colObjectModel> saved_;
};

TEST_F(ScriptTextViewTest, EnterIndentsLikeTheTextBeforeTheCaret) {
    SetText("    IF x", 8);
    Key(Qt::Key_Return);
    EXPECT_EQ(Text(), "    IF x\n    ");
    // The break takes position 8 and four copied blanks follow it, which puts the caret at 13.
    EXPECT_EQ(Caret(), 13);
    // In the middle of the indentation only the part before the caret counts.
    SetText("        SET b", 2);
    Key(Qt::Key_Return);
    // The blank line left behind is re-coloured to nothing; the new line
    // starts with the two blanks before the caret and the six after it.
    EXPECT_EQ(Text(), "\n        SET b");
    EXPECT_EQ(Caret(), 3);
    // At the very start a bare line break.
    SetText("    IF x", 0);
    Key(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(Text(), "\n    IF x");
    EXPECT_FALSE(Text().contains(u'\t'));
}

// The scheme colour of a colour number.
QColor SchemeColour(int32_t number) {
    // Colour numbers count from 0 but Item counts from 1, so number 1, the keyword colour, is
    // Item(2).
    const ColorScheme scheme = TextColorScheme();
    return SchemeQColor(scheme.Item(number + 1)->Color());
}

QColor ColourAt(QTextDocument* document, int position) {
    QTextCursor probe(document);
    // charFormat() describes the character before the cursor, so the probe stands one position
    // past the character asked for.
    probe.setPosition(position + 1);
    return probe.charFormat().foreground().color();
}

TEST_F(ScriptTextViewTest, EnterColoursTheFinishedLine) {
    SetText("    if x", 8);
    Key(Qt::Key_Return);
    EXPECT_EQ(Text(), "    IF x\n    ");
    // If the two colours were equal, the checks below could not tell a keyword from plain text.
    ASSERT_NE(SchemeColour(1), SchemeColour(0));
    EXPECT_EQ(ColourAt(view_->document(), 4), SchemeColour(1));
    EXPECT_EQ(ColourAt(view_->document(), 7), SchemeColour(0));
    // What is typed next is plain.
    EXPECT_EQ(view_->currentCharFormat().foreground().color(), SchemeColour(0));
}

TEST_F(ScriptTextViewTest, AClickAPasteOfLinesAndALineMoveRecolour) {
    SetText("set x=5\nexit\nset y=1", 0);
    // The click lands on the first line, yet all three lines are re-coloured, unlike the move by
    // Down below, which leaves the fourth line as typed.
    test::SendMouse(view_->viewport(), QEvent::MouseButtonPress, QPointF(2, 2), Qt::LeftButton, Qt::LeftButton);
    test::SendMouse(view_->viewport(), QEvent::MouseButtonRelease, QPointF(2, 2), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(Text(), "SET x = 5\nExit\nSET y = 1");

    SetText("set x=5\nexit\nset y=1\nset z=2", 2);
    Key(Qt::Key_Down);
    // The new caret's line and its neighbours only.
    EXPECT_EQ(Text(), "SET x = 5\nExit\nSET y = 1\nset z=2");

    SetText("", 0);
    auto* data = new QMimeData;
    data->setText("set a=1\r\nexit");
    // The clipboard takes ownership of the data, so each paste needs a new object and the test
    // deletes none.
    QGuiApplication::clipboard()->setMimeData(data);
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Text(), "SET a = 1\nExit");
    // A paste within one line is left as typed.
    data = new QMimeData;
    data->setText(" set b=2");
    QGuiApplication::clipboard()->setMimeData(data);
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Text(), "SET a = 1\nExit set b=2");
}

TEST_F(ScriptTextViewTest, TabAndShiftTabMoveSelectedLinesAndKeepThemSelectedAndColoured) {
    SetText("IF a\nSET x\n    ENDIF\nEXIT", 0);
    QTextCursor paint(view_->document());
    paint.setPosition(5);
    paint.setPosition(8, QTextCursor::KeepAnchor);
    QTextCharFormat red;
    red.setForeground(QColor(255, 0, 0));
    paint.mergeCharFormat(red);

    // The caret and anchor lie inside the first and third lines. Tab still moves these lines as a
    // whole, and the selection widens to cover them in full.
    Place(16, 2);  // from inside "IF a" into "    ENDIF"
    Key(Qt::Key_Tab);
    EXPECT_EQ(Text(), "    IF a\n    SET x\n        ENDIF\nEXIT");
    EXPECT_EQ(Selected(), "    IF a\n    SET x\n        ENDIF");
    QTextCursor probe(view_->document());
    // The indented first line and its break take 9 characters, so 14 stands after the S. The red
    // painted by hand shows that the blanks are inserted without re-colouring the rest of the
    // line.
    probe.setPosition(14);  // after "    S" of the indented second line
    EXPECT_EQ(probe.charFormat().foreground().color(), QColor(255, 0, 0));

    Key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(Text(), "IF a\nSET x\n    ENDIF\nEXIT");
    EXPECT_EQ(Selected(), "IF a\nSET x\n    ENDIF");
    // Only the indented line moves out.
    Key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(Text(), "IF a\nSET x\nENDIF\nEXIT");
    EXPECT_EQ(Selected(), "IF a\nSET x\nENDIF");
}

TEST_F(ScriptTextViewTest, TabInsideOneLineTypesFourSpaces) {
    SetText("SET x = 1", 0);
    // Only the x at position 4 is selected. A selection within one line is replaced by the blanks
    // instead of indenting the line.
    Place(5, 4);
    Key(Qt::Key_Tab);
    EXPECT_EQ(Text(), "SET " + IndentSpaces + " = 1");
    EXPECT_FALSE(Text().contains(u'\t'));
}

TEST_F(ScriptTextViewTest, HomeTogglesBetweenTheIndentationAndTheLineStart) {
    SetText("IF a\n        SET x = 1", 22);
    Key(Qt::Key_Home);
    // The second line starts at 5 and has eight blanks, so its text begins at 13.
    EXPECT_EQ(Caret(), 13);
    Key(Qt::Key_Home);
    EXPECT_EQ(Caret(), 5);
    Key(Qt::Key_Home);
    EXPECT_EQ(Caret(), 13);
    // With Shift the selection reaches back to where the caret was.
    Place(22);
    Key(Qt::Key_Home, Qt::ShiftModifier);
    EXPECT_EQ(Selected(), "SET x = 1");
    // A one-character line leaves the caret.
    SetText("a\nb", 3);
    Key(Qt::Key_Home);
    EXPECT_EQ(Caret(), 3);
}

TEST_F(ScriptTextViewTest, CtrlVPastesPlainText) {
    SetText("SET x = ", 8);
    auto* data = new QMimeData;
    data->setHtml("<b style=\"color:#00ff00\">Foo</b>");
    data->setText("Foo\r\nBar");
    QGuiApplication::clipboard()->setMimeData(data);
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Text(), "SET x = Foo\nBar");
    QTextCursor probe(view_->document());
    // The probe reads the first o of the pasted Foo. With both formats on the clipboard the plain
    // text is taken, so neither bold nor green may show up.
    probe.setPosition(10);
    EXPECT_NE(probe.charFormat().fontWeight(), QFont::Bold);
    EXPECT_NE(probe.charFormat().foreground().color(), QColor(0, 255, 0));

    // No text on the clipboard: nothing happens and nothing is typed.
    QGuiApplication::clipboard()->setMimeData(new QMimeData);
    Key(Qt::Key_V, Qt::ControlModifier, "v");
    EXPECT_EQ(Text(), "SET x = Foo\nBar");
}

TEST_F(ScriptTextViewTest, AnArrowKeyAloneLeavesTheScriptUnchanged) {
    SetText("SET a = 1\nSET b = 2", 0);
    // Down and Up change lines, which re-colours them, and that must not count as an edit by the
    // user. The script is already in its finished form, so its text stays the same too.
    for (int key : {Qt::Key_Right, Qt::Key_Down, Qt::Key_Left, Qt::Key_Up}) Key(key);
    Key(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_FALSE(view_->Modified);
    EXPECT_EQ(Text(), "SET a = 1\nSET b = 2");
    Key(Qt::Key_X, Qt::NoModifier, "x");
    EXPECT_TRUE(view_->Modified);
}

TEST_F(ScriptTextViewTest, UpAndDownMoveTheCaretWhileTheListIsHidden) {
    SetText("SET a = 1\nSET b = 2\nEXIT", 2);
    Key(Qt::Key_Down);
    EXPECT_EQ(view_->textCursor().blockNumber(), 1);
    Key(Qt::Key_Down);
    Key(Qt::Key_Up);
    EXPECT_EQ(view_->textCursor().blockNumber(), 1);
}

TEST_F(ScriptTextViewTest, AfterAnIndexedObjectsFullStopTheListShowsItsMembers) {
    SetText("", 0);
    Type("Actor(1).");
    ASSERT_TRUE(ListShown());
    const QStringList members = Entries();
    EXPECT_TRUE(members.contains("Name"));
    EXPECT_TRUE(members.contains("Say"));
    for (const QString& member : members) EXPECT_FALSE(member.startsWith(u'_')) << member.toStdString();
    EXPECT_EQ(SelectedRow(), -1);
    // The list's left edge stands right after the ".".
    QTextCursor dot(view_->document());
    dot.setPosition(9);
    // cursorRect() is relative to the viewport while the list is placed in the view, so the
    // viewport's offset is added.
    EXPECT_EQ(view_->listMembers()->x(), view_->viewport()->x() + view_->cursorRect(dot).x());
    EXPECT_GT(view_->listMembers()->y(), view_->viewport()->y() + view_->cursorRect(dot).bottom());

    // Typing picks the first entry that begins with the word, Down the next.
    Type("na");
    // The lower-case "na" finds "Name", so the match ignores case.
    EXPECT_EQ(SelectedRow(), static_cast<int>(members.indexOf("Name")));
    Key(Qt::Key_Down);
    EXPECT_EQ(SelectedRow(), static_cast<int>(members.indexOf("Name")) + 1);
    // While the list is open, Down moves the pick and leaves the caret after "na", at 9 + 2 = 11.
    EXPECT_EQ(Caret(), 11);
    Key(Qt::Key_Up);
    // A blank puts the picked name in place of the word, then is typed.
    Key(Qt::Key_Space, Qt::NoModifier, " ");
    EXPECT_EQ(Text(), "Actor(1).Name ");
    EXPECT_FALSE(ListShown());
}

TEST_F(ScriptTextViewTest, ADoubleClickOnTheListInsertsTheEntry) {
    SetText("", 0);
    Type("Actor(1).Na");
    ASSERT_TRUE(ListShown());
    QListWidget* list = view_->listMembers();
    QListWidgetItem* say = list->findItems("Say", Qt::MatchExactly).value(0);
    ASSERT_NE(say, nullptr);
    const QPoint at = list->visualItemRect(say).center();
    // Item views get their mouse events on the viewport, so the clicks are sent there, in the
    // order Qt delivers a double click.
    test::SendMouse(list->viewport(), QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    test::SendMouse(list->viewport(), QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    test::SendMouse(list->viewport(), QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
    // "Na" had been typed, but the clicked entry replaces that word. Nothing is added after it,
    // unlike a pick made with the space bar.
    EXPECT_EQ(Text(), "Actor(1).Say");
    EXPECT_FALSE(ListShown());
    EXPECT_EQ(list->focusPolicy(), Qt::NoFocus);
}

TEST_F(ScriptTextViewTest, TheGlobalObjectTypedOutShowsNoList) {
    SetText("", 0);
    Type("System.");
    EXPECT_FALSE(ListShown());
    SetText("", 0);
    Type("SYSTEM.");
    EXPECT_FALSE(ListShown());
}

TEST_F(ScriptTextViewTest, CtrlSpaceOnAnEmptyLineListsTheGlobals) {
    SetText("Wait(1)\n", 8);
    // Position 8 is the empty second line. The event carries a blank as text, and the unchanged
    // text below shows that it is not typed.
    Key(Qt::Key_Space, Qt::ControlModifier, " ");
    ASSERT_TRUE(ListShown());
    const QStringList globals = Entries();
    EXPECT_TRUE(globals.contains("Actor"));
    EXPECT_TRUE(globals.contains("Print"));
    EXPECT_FALSE(globals.contains("_If"));
    // "Beep" is a member without an entry of its own: left out, no failure.
    EXPECT_FALSE(globals.contains("Beep"));
    EXPECT_EQ(Text(), "Wait(1)\n");
    // Escape hides the list; Tab with a picked entry inserts it.
    Key(Qt::Key_Space, Qt::ControlModifier, " ");
    // Nothing is picked when the list opens, so the first Down goes to row 0, which is why
    // globals.front() is inserted.
    Key(Qt::Key_Down);
    Key(Qt::Key_Tab);
    EXPECT_FALSE(ListShown());
    EXPECT_EQ(Text(), "Wait(1)\n" + globals.front());
    Key(Qt::Key_Space, Qt::ControlModifier, " ");
    Key(Qt::Key_Escape);
    EXPECT_FALSE(ListShown());
}

TEST_F(ScriptTextViewTest, TheTipUnderlinesTheArgumentBeingTyped) {
    QStringList asked;
    // The view asks this callback for the values of an argument by its type keyword. An entry has
    // a shown text and a tag, here "NUMBER value" and "v".
    view_->ArgumentValues = [&asked](const QString& keyword, ValueListSink& sink) {
        asked << keyword;
        sink.add({keyword + " value", {}, "v"});
    };
    SetText("", 0);
    Type("Actor(1).Jump(");
    ASSERT_TRUE(TipShown());
    EXPECT_EQ(view_->tip()->text().count("<u>"), 1);
    EXPECT_TRUE(view_->tip()->text().contains("<u>Height NUMBER</u>"));
    EXPECT_TRUE(ListShown());
    EXPECT_EQ(Entries(), QStringList{"NUMBER value"});
    QTextCursor paren(view_->document());
    paren.setPosition(14);
    EXPECT_EQ(view_->tip()->x(), view_->viewport()->x() + view_->cursorRect(paren).x());

    Type("2,");
    EXPECT_TRUE(view_->tip()->text().contains("<u>Wait_for_it BOOL</u>"));
    EXPECT_EQ(view_->tip()->text().count("<u>"), 1);
    // "Actor(" itself offered the index first.
    EXPECT_EQ(asked, (QStringList{"ENUM:ACTOR", "NUMBER", "BOOL"}));
    // A pick inserts the entry's tag.
    Key(Qt::Key_Down);
    Key(Qt::Key_Return);
    // Return inserts the picked tag and then still breaks the line, whereas Tab in the test above
    // just inserts the entry.
    EXPECT_EQ(Text(), "Actor(1).Jump(2,v\n");

    Key(Qt::Key_Escape);
    EXPECT_FALSE(TipShown());
    EXPECT_FALSE(ListShown());
}

TEST_F(ScriptTextViewTest, TheListOffersTheArgumentsValuesOfItsType) {
    SetText("", 0);
    Type("_If(a, ");
    ASSERT_TRUE(TipShown());
    EXPECT_TRUE(view_->tip()->text().contains("<u>Comparison SPECIAL:COMPARESIGN</u>"));
    // ArgumentValues is not set here, so the view supplies the comparison signs itself.
    EXPECT_EQ(Entries(), (QStringList{"=", "<>", "<", ">", "<=", ">="}));
    EXPECT_TRUE(ListShown());
}

TEST_F(ScriptTextViewTest, TheSaveButtonIsTheDefaultOnlyWhileTheTextHasNoFocus) {
    QWidget window;
    auto* view = new ScriptTextView(&window);
    auto* other = new QPushButton("Other", &window);
    // The button is a local declared after its parent, so it is destroyed first and leaves the
    // window before the window deletes its children. The other two are on the heap and belong to
    // the window.
    QPushButton save("Save", &window);
    view->SaveButton = &save;
    window.show();
    QApplication::setActiveWindow(&window);
    view->setFocus();
    // Pending events are handled before each check, so that the focus change has reached the view.
    QCoreApplication::processEvents();
    EXPECT_FALSE(save.isDefault());
    other->setFocus();
    QCoreApplication::processEvents();
    EXPECT_TRUE(save.isDefault());
}

}  // namespace
}  // namespace tk
