// The script text view re-coloured: the lines around the caret or all of
// them, in the scheme's colours, with the caret, the selection and the
// scroll position kept; expression boxes coloured valid or invalid.

#include "editor/script_editor/windows/script_text_refresh.h"

#include "editor_test_support.h"

#include "editor/project/editor_options.h"
#include "editor/script/object_model.h"
#include "editor/script/object_model_loader.h"
#include "editor/script_editor/text_color_scheme.h"
#include "engine/model/globals.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace tk {
namespace {

const QColor Black(0, 0, 0), Blue(0, 0, 255), Green(0, 255, 0), Red(255, 0, 0);

class ScriptTextRefresh : public ::testing::Test {
protected:
    void SetUp() override {
        Reset();
        ObjectModelSources sources;
        sources.folder = QStringLiteral(TK_OBJECT_MODEL_FOLDER);
        ObjectModel = BuildObjectModel(sources).model;
        // A failed ASSERT leaves SetUp at once, so Add is not called on a null model. GoogleTest
        // then skips the test body but still runs TearDown.
        ASSERT_NE(ObjectModel, nullptr);
        ObjectModel->Add(QStringLiteral("SYSTEM.Return"), QStringLiteral("Return"), ObjectModelStyle::Function,
                         QStringLiteral("Value VARIANT"), 1);
        // The view is kept low on purpose of the scrolling test: its 60-odd lines must overflow
        // for the scroll bar to have a range.
        view_.resize(300, 120);
    }
    void TearDown() override { Reset(); }
    static void Reset() {
        GameDataGlobals::ResetAll();
        EditorOptionGlobals::Reset();
        TextColorSchemeGlobals::Reset();
        ObjectModel.reset();
    }

    void Show(const QString& text, int caret, int anchor = -1) {
        view_.setPlainText(text);
        QTextCursor cursor(view_.document());
        // The anchor is set first and the caret is then moved with KeepAnchor, which selects the
        // text between them. With the default anchor both positions are equal and nothing is
        // selected. The cursor is a copy, so it has to be handed back with setTextCursor.
        cursor.setPosition(anchor < 0 ? caret : anchor);
        cursor.setPosition(caret, QTextCursor::KeepAnchor);
        view_.setTextCursor(cursor);
    }

    // The colour of each character of a line; black where none was set.
    std::vector<std::pair<QString, QColor>> Colours(int line) const {
        std::vector<std::pair<QString, QColor>> pieces;
        const QTextBlock block = view_.document()->findBlockByNumber(line);
        // A fragment is a run of characters with one format, so neighbours of the same colour come
        // back as one piece, such as "a = b".
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            // A run without a foreground gives the invalid QColor(), which does not equal Black.
            // That is how the tests tell an untouched line from one that was coloured black.
            const QColor color =
                format.hasProperty(QTextFormat::ForegroundBrush) ? format.foreground().color() : QColor();
            pieces.emplace_back(it.fragment().text(), color);
        }
        return pieces;
    }

    QPlainTextEdit view_;
};

TEST_F(ScriptTextRefresh, AnEmptyViewStaysAsItIs) {
    Show(QString(), 0);
    // The revision is read after Show, since setPlainText raises it too. Even a change of format
    // alone would raise it again.
    const int revision = view_.document()->revision();
    RefreshCode(view_, true);
    RefreshCode(view_, false);
    EXPECT_EQ(view_.toPlainText(), QString());
    EXPECT_EQ(view_.document()->revision(), revision);
    EXPECT_FALSE(view_.document()->isUndoAvailable());
}

TEST_F(ScriptTextRefresh, TheCaretOnTheFirstLineRecoloursTwoLines) {
    Show(QStringLiteral("if a=b\n'note\nif c"), 0);
    RefreshCode(view_, false);
    EXPECT_EQ(view_.toPlainText(), "IF a = b\n'note\nif c");
    using Pieces = std::vector<std::pair<QString, QColor>>;
    EXPECT_EQ(Colours(0), (Pieces{{"IF ", Blue}, {"a = b", Black}}));
    EXPECT_EQ(Colours(1), (Pieces{{"'note", Green}}));
    EXPECT_EQ(Colours(2), (Pieces{{"if c", QColor()}})) << "the third line is not touched";
    EXPECT_EQ(view_.textCursor().position(), 0);
    EXPECT_TRUE(view_.updatesEnabled());
}

TEST_F(ScriptTextRefresh, TheLinesAroundTheCaretAreRecolouredInTheSchemesColours) {
    // The values are laid out as alpha, red, green, blue. The text below reaches entry 0 for plain
    // text, 1 for keywords and 5 for "foo.bar". The colours come out opaque whether the top byte
    // is 00 or FF.
    colColors = {0x000010, 0x000020, 0x000030, 0x000040, 0x000050, static_cast<int32_t>(0xFF102030u)};
    Show(QStringLiteral("if x\nfoo.bar\n  exit\nif y\nif z"), 9);
    RefreshCode(view_, false);
    EXPECT_EQ(view_.toPlainText(), "IF x\nfoo.bar\n  Exit\nif y\nif z");
    using Pieces = std::vector<std::pair<QString, QColor>>;
    EXPECT_EQ(Colours(0), (Pieces{{"IF ", QColor(0, 0, 0x20)}, {"x", QColor(0, 0, 0x10)}}));
    EXPECT_EQ(Colours(1), (Pieces{{"foo.bar", QColor(0x10, 0x20, 0x30)}})) << "red is the scheme's high byte";
    EXPECT_EQ(Colours(2), (Pieces{{"  ", QColor(0, 0, 0x10)}, {"Exit", QColor(0, 0, 0x20)}}));
    EXPECT_EQ(Colours(3), (Pieces{{"if y", QColor()}}));
}

TEST_F(ScriptTextRefresh, TheWholeTextKeepsCaretSelectionAndScrollPosition) {
    QString text = QStringLiteral("\tfoo\nif a=b\n");
    for (int i = 0; i < 60; ++i) text += QStringLiteral("if x%1\n").arg(i);
    view_.show();
    // The caret after "=" on the second line, selecting "b".
    Show(text, 11, 10);
    // The vertical bar of a QPlainTextEdit counts lines, so 20 puts the caret's line out of view.
    // The refresh must not scroll back to it.
    view_.verticalScrollBar()->setValue(20);
    ASSERT_EQ(view_.verticalScrollBar()->value(), 20);
    RefreshCode(view_, true);
    EXPECT_TRUE(view_.toPlainText().startsWith("    foo\nIF a = b\nIF x0\n"));
    // The tab becomes four blanks, so the first line with its break grows from 5 to 8 characters.
    // In "IF a = b" the b stands at offset 7, so the selection moves from 10..11 to 15..16.
    EXPECT_EQ(view_.textCursor().selectionStart(), 8 + 7);
    EXPECT_EQ(view_.textCursor().selectionEnd(), 8 + 8);
    EXPECT_EQ(view_.textCursor().selectedText(), "b");
    EXPECT_EQ(view_.verticalScrollBar()->value(), 20);
    EXPECT_TRUE(view_.updatesEnabled());

    // One undo step gives the text back; coloured lines are left alone after.
    const int steps = view_.document()->availableUndoSteps();
    RefreshCode(view_, true);
    EXPECT_EQ(view_.document()->availableUndoSteps(), steps) << "nothing left to re-colour";
    // setPlainText cleared the undo history, so the step undone here is the refresh itself, with
    // its spacing, capitals and colours together.
    view_.document()->undo();
    EXPECT_EQ(view_.toPlainText(), text);
}

TEST_F(ScriptTextRefresh, EveryCharacterIsKeptAsTyped) {
    // A non-breaking space is a name's character in the projects' code page.
    const QString name = QStringLiteral("my\u00A0gold");
    Show(QStringLiteral("'a\u00A0b\nif ") + name, 0);
    RefreshCode(view_, true);
    // The blocks are read one by one because toPlainText() turns a non-breaking space into an
    // ordinary blank and would hide a lost character.
    EXPECT_EQ(view_.document()->findBlockByNumber(0).text(), QStringLiteral("'a\u00A0b"));
    EXPECT_EQ(view_.document()->findBlockByNumber(1).text(), QStringLiteral("IF ") + name);
}

TEST_F(ScriptTextRefresh, ExpressionBoxesShowInvalidTextInRed) {
    QLineEdit box;
    const QPalette system = QApplication::palette();
    struct Case {
        const char* text;
        bool error;
    };
    const Case cases[] = {{"", false}, {"a +", true}, {"a + 1", false}, {"a,b", true}, {"actor(1).name", false}};
    // One box runs through the cases, so a valid text that follows an invalid one also checks that
    // the red is taken back.
    for (const Case& c : cases) {
        box.setText(QString::fromUtf8(c.text));
        ColorizeExpressionBox(box);
        EXPECT_EQ(box.text(), QString::fromUtf8(c.text)) << "the text is not changed";
        EXPECT_EQ(box.palette().color(QPalette::Base), c.error ? Red : system.color(QPalette::Button)) << c.text;
        EXPECT_EQ(box.palette().color(QPalette::Text), c.error ? QColor(255, 255, 255) : system.color(QPalette::WindowText))
            << c.text;
    }
    // Without an object model even the empty box is valid.
    ObjectModel.reset();
    box.setText(QString());
    ColorizeExpressionBox(box);
    EXPECT_EQ(box.palette().color(QPalette::Base), system.color(QPalette::Button));
}

TEST_F(ScriptTextRefresh, TheBackgroundIsTheSchemesBackground) {
    SetTextViewBackground(view_);
    EXPECT_EQ(view_.palette().color(QPalette::Base), QColor(255, 255, 255)) << "white without settings";
    // Six zeros would give black if the background came from this list. The expected 20, 40, 60
    // shows that it is read from TextScriptBackColor.
    colColors = {0, 0, 0, 0, 0, 0};
    TextScriptBackColor = static_cast<int32_t>(0xFF204060u);
    SetTextViewBackground(view_);
    EXPECT_EQ(view_.palette().color(QPalette::Base), QColor(0x20, 0x40, 0x60));
}

}  // namespace
}  // namespace tk
