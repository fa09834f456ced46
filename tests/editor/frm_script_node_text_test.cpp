// The node dialog's choice grid and multi-line text rows driven as a user
// drives them: the cells inside the grid, their line breaks shown and
// stored back; the message text's marks, the spelling menu's suggestion and
// "Add to Dictionary", a picked reference at the caret, and Enter.

#include "editor/script_editor/windows/frm_script_node.h"

#include "editor_test_support.h"
#include "node_dialog_fixture.h"
#include "widget_driving.h"

#include "editor/project/spell_checker.h"
#include "editor/script/object_model.h"
#include "editor/script_editor/windows/frm_script_object.h"
#include "editor/script_editor/windows/node_row_widgets.h"
#include "engine/language/symbol_table.h"
#include "engine/model/game_state.h"
#include "engine/model/globals.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace tk {
namespace {

using test::ActivateWindow;
using test::Find;
using test::NodeOf;
using test::OnPopup;
using test::PickFromMenu;

// Inside a quoted stored text this one character stands for a line break. A choice cell shows it
// as CR LF and the multi-line box as a new line.
const QString Pilcrow = QString(QChar(0x00B6));

// Builds the two methods the tests edit. Ask takes one MULTITEXT and twenty MULTICHOICES
// parameters, so its count is 1 + 20 = 21; Tell takes one MULTITEXT. The counts passed to Add go
// with the name and type pairs in the string, so a change to the loop needs the 21 changed too.
std::unique_ptr<colObjectModel> TextModel() {
    auto model = std::make_unique<colObjectModel>();
    QString choices = QStringLiteral("Question MULTITEXT");
    for (int k = 1; k <= 20; ++k) choices += QStringLiteral(" Choice_%1 MULTICHOICES").arg(k);
    model->Add(QStringLiteral("SYSTEM.Ask"), QStringLiteral("Ask"), ObjectModelStyle::Method, choices, 21);
    model->Add(QStringLiteral("SYSTEM.Tell"), QStringLiteral("Tell"), ObjectModelStyle::Method,
               QStringLiteral("Words MULTITEXT"), 1);
    return model;
}

// The spans of the first block drawn with the spelling underline.
std::vector<std::pair<int, int>> MarkedSpans(QTextEdit* box) {
    // The marks are read from the layouts' extra formats, not from the text's own character
    // formats. A range starts relative to its block, so the block's position is added: in
    // "world\nWrold" the second block begins at 6, and its mark at 0 becomes {6, 5}.
    std::vector<std::pair<int, int>> spans;
    for (QTextBlock block = box->document()->firstBlock(); block.isValid(); block = block.next())
        for (const QTextLayout::FormatRange& range : block.layout()->formats())
            if (range.format.underlineStyle() == QTextCharFormat::SpellCheckUnderline)
                spans.emplace_back(block.position() + range.start, range.length);
    return spans;
}

// Right-clicks the box on the character at the text position.
void RightClick(QTextEdit* box, int position) {
    // A separate cursor finds the spot, so the lookup does not move the box's own caret.
    QTextCursor cursor(box->document());
    cursor.setPosition(position);
    // cursorRect is in viewport coordinates, which is why the events go to the viewport. The two
    // pixels to the right step off the gap before the character and onto the character itself.
    const QPoint at = box->cursorRect(cursor).center() + QPoint(2, 0);
    test::SendMouse(box->viewport(), QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton);
    test::SendMouse(box->viewport(), QEvent::MouseButtonRelease, at, Qt::RightButton, Qt::NoButton);
}

// The tests run the node dialog through Edit, which hands the open dialog to a callback and
// returns whether it was accepted; the edited node is then read from CurrentNode.
class NodeTextDialogTest : public test::NodeDialogFixture {
protected:
    void SetUp() override {
        NodeDialogFixture::SetUp(TextModel());
        ASSERT_TRUE(dictionary_.isValid());
    }

    // A dictionary of the words, opened as the editor's.
    void OpenDictionary(const QByteArray& words) {
        // A Hunspell pair of files: the .dic part begins with its word count, so the words passed
        // in must too. TRY lists the letters to try when looking for suggestions.
        for (const auto& [name, bytes] : {std::pair{"en_US.aff", QByteArray("SET UTF-8\nTRY esianrtolcdugmphbyfvkwz'\n")},
                                          std::pair{"en_US.dic", words}}) {
            // The file is closed as the loop body ends, so both files are complete on disk before
            // the checker opens them.
            QFile file(QDir(dictionary_.path()).filePath(QLatin1String(name)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        ASSERT_TRUE(SpellChecker.Open(SpellingLanguage, {dictionary_.path()}));
    }

    QTemporaryDir dictionary_;
};

// Rows are numbered from 1, so row n edits Arguments[n - 1]: row 1 is the question, rows 2 to 21
// are the twenty cells, and txtTEXT_3 holds Arguments[2].
TEST_F(NodeTextDialogTest, TheChoiceCellsStandInTheirGridAndStoreTheirLineBreaksBack) {
    const bool accepted = Edit(
        NodeOf("Ask", {QStringLiteral("\"Q\""), QStringLiteral("\"Up\""),
                       QStringLiteral("\"A") + Pilcrow + QStringLiteral("B\""), QStringLiteral("\"Yes\"")}),
        [](frmScriptNode* d) {
            auto* grid = Find<QFrame>(d, "picMULTICHOICES_2");
            ASSERT_NE(grid, nullptr);
            EXPECT_TRUE(grid->isVisible());
            QLineEdit* second = Find<QLineEdit>(d, "txtTEXT_3");
            ASSERT_NE(second, nullptr);
            EXPECT_EQ(second->text(), QStringLiteral("A\r\nB"));
            // Four cells stand side by side, 88 pixels apart, and the lines of cells are 20 apart.
            // Cell 6 is row 8 of the dialog, in column 2 of the second line: its text is at (176,
            // 20) and its button at x = 176 + 69 = 245.
            for (int cell = 0; cell < 20; ++cell) {
                SCOPED_TRACE(cell);
                const size_t row = size_t(2 + cell);
                // The temporary byte array lives to the end of the statement, so the pointer stays
                // valid during Find.
                auto* text = Find<QLineEdit>(d, RowName("txtTEXT", row).toLatin1().constData());
                auto* button = Find<QPushButton>(d, RowName("buttonOBJECT", row).toLatin1().constData());
                ASSERT_TRUE(text && button);
                EXPECT_EQ(text->parentWidget(), grid);
                EXPECT_EQ(button->parentWidget(), grid);
                EXPECT_EQ(text->geometry(), QRect(88 * (cell % 4), 20 * (cell / 4), 69, 19));
                EXPECT_EQ(button->pos(), QPoint(88 * (cell % 4) + 69, 20 * (cell / 4)));
                EXPECT_TRUE(text->isVisible());
            }
            EXPECT_EQ(d->findChild<QLabel*>(QStringLiteral("lblParameter_3")), nullptr) << "one label for the run";
            // A wider window leaves the cells as they are.
            d->resize(d->width() + 150, d->height());
            // Lets pending layout work run before the width is read again.
            QCoreApplication::processEvents();
            EXPECT_EQ(second->width(), 69);
            second->setText(QStringLiteral("C\r\nD"));
            Find<QLineEdit>(d, "txtTEXT_21")->setText(QStringLiteral("Last"));
            Find<QPushButton>(d, "cmdOK")->click();
        });
    ASSERT_TRUE(accepted);
    ASSERT_EQ(CurrentNode.Arguments.size(), 21u) << "no argument after the twentieth choice";
    EXPECT_EQ(CurrentNode.Arguments[1], QStringLiteral("\"Up\""));
    EXPECT_EQ(CurrentNode.Arguments[2], QStringLiteral("\"C") + Pilcrow + QStringLiteral("D\""));
    EXPECT_EQ(CurrentNode.Arguments[3], QStringLiteral("\"Yes\""));
    // The node came with four arguments; the cells left empty come back as empty quoted texts,
    // which brings the list to 21.
    EXPECT_EQ(CurrentNode.Arguments[4], QStringLiteral("\"\""));
    EXPECT_EQ(CurrentNode.Arguments[20], QStringLiteral("\"Last\""));
}

TEST_F(NodeTextDialogTest, OnlyTheMisspeltWordOutsideTheReferenceIsMarkedAndTheTextStaysAsTyped) {
    OpenDictionary("2\nworld\nHello\n");
    struct Case {
        const char* name;
        QString stored, shown;
        std::vector<std::pair<int, int>> marks;
    };
    // The marks are document positions. "Helo" starts the first text, hence {0, 4}. In the second
    // the ] inside the quotes must not end the reference, or Nmae would be marked. In the third
    // the words a, b and Helo stand at 0, 2 and 5, with the backslashes and braces outside the
    // marks. In the last the second line starts at 6.
    const std::vector<Case> cases{
        {"a reference", QStringLiteral("\"Helo \\V[Name] world\""), QStringLiteral("Helo \\V[Name] world"), {{0, 4}}},
        {"a quoted ] in a reference", QStringLiteral("\\V[Find(\"a]b\").Nmae] world"),
         QStringLiteral("\\V[Find(\"a]b\").Nmae] world"), {}},
        {"backslashes and braces", QStringLiteral("\"a\\b {Helo} \\\\ world\""),
         QStringLiteral("a\\b {Helo} \\\\ world"), {{0, 1}, {2, 1}, {5, 4}}},
        {"lines", QStringLiteral("\"world") + Pilcrow + QStringLiteral("Wrold\""), QStringLiteral("world\nWrold"),
         {{6, 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Edit(NodeOf("Tell", {c.stored}), [&](frmScriptNode* d) {
            auto* box = Find<QTextEdit>(d, "txtMULTITEXT_1");
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->toPlainText(), c.shown);
            EXPECT_EQ(MarkedSpans(box), c.marks);
            Find<QPushButton>(d, "cmdOK")->click();
        });
        // Unedited, the stored form goes back.
        EXPECT_EQ(CurrentNode.Arguments[0], c.stored);
    }
}

TEST_F(NodeTextDialogTest, ASuggestionReplacesTheWordKeepingTheCaretAndAnAddedWordLosesItsMark) {
    OpenDictionary("3\nworld\nHello\nhelp\n");
    const bool accepted = Edit(NodeOf("Tell", {QStringLiteral("\"Helo \\V[Name] world Zqxv\"")}), [](frmScriptNode* d) {
        auto* box = Find<QTextEdit>(d, "txtMULTITEXT_1");
        ASSERT_NE(box, nullptr);
        // "Helo" is at 0 to 3, the reference at 5 to 12, "world" at 14 to 18 and "Zqxv" at 20 to
        // 23.
        ASSERT_EQ(MarkedSpans(box), (std::vector<std::pair<int, int>>{{0, 4}, {20, 4}}));
        QTextCursor caret(box->document());
        caret.setPosition(16);
        box->setTextCursor(caret);

        // A word spelt correctly opens no menu.
        bool popped = false;
        // The handler is armed before the click because a menu would open and be dealt with while
        // the click is being delivered.
        QTimer* waiting = OnPopup([&popped](QMenu* menu) {
            popped = true;
            PickFromMenu(menu, {});
        });
        RightClick(box, 16);
        EXPECT_FALSE(popped);
        // No menu used up this handler, so it is removed; left waiting, it could take the next
        // menu.
        delete waiting;

        QStringList items;
        OnPopup([&items](QMenu* menu) {
            for (QAction* item : menu->actions())
                if (!item->isSeparator()) items << item->text();
            PickFromMenu(menu, QStringLiteral("Hello"));
        });
        RightClick(box, 1);
        EXPECT_TRUE(items.contains(QStringLiteral("Hello")));
        EXPECT_EQ(items.back(), QStringLiteral("Add to Dictionary"));
        EXPECT_EQ(box->toPlainText(), QStringLiteral("Hello \\V[Name] world Zqxv"));
        // The new word is one character longer, yet the caret keeps its number, 16, so it now
        // stands before the o of "world" rather than the r. The mark of "Zqxv" moves from 20 to
        // 21.
        EXPECT_EQ(box->textCursor().position(), 16);
        EXPECT_EQ(MarkedSpans(box), (std::vector<std::pair<int, int>>{{21, 4}}));

        // No suggestions: the one item is disabled; closing changes nothing.
        bool disabled = false;
        OnPopup([&disabled](QMenu* menu) {
            disabled = menu->actions().front()->text() == QStringLiteral("No Suggestions") &&
                       !menu->actions().front()->isEnabled();
            PickFromMenu(menu, {});
        });
        // Position 22 lies inside "Zqxv", which now covers 21 to 24.
        RightClick(box, 22);
        EXPECT_TRUE(disabled);
        EXPECT_EQ(box->toPlainText(), QStringLiteral("Hello \\V[Name] world Zqxv"));

        OnPopup([](QMenu* menu) { PickFromMenu(menu, QStringLiteral("Add to Dictionary")); });
        RightClick(box, 22);
        EXPECT_EQ(box->toPlainText(), QStringLiteral("Hello \\V[Name] world Zqxv"));
        EXPECT_TRUE(MarkedSpans(box).empty());
        Find<QPushButton>(d, "cmdOK")->click();
    });
    ASSERT_TRUE(accepted);
    // An edited text is stored as shown, without the quotes the node came with; the unedited texts
    // of the previous test kept theirs.
    EXPECT_EQ(CurrentNode.Arguments[0], QStringLiteral("Hello \\V[Name] world Zqxv"));
    // "Add to Dictionary" writes the word to the user's list for the language, one word to a line,
    // and that file must lie under the test's Home().
    QFile userList(UserWordFile(SpellingLanguage));
    ASSERT_TRUE(userList.open(QIODevice::ReadOnly));
    EXPECT_EQ(userList.readAll(), QByteArray("Zqxv\n"));
    EXPECT_TRUE(userList.fileName().startsWith(Home()));
}

TEST_F(NodeTextDialogTest, APickedReferenceGoesInAtTheCaretAndEnterMakesANewLine) {
    // Puts a variable called Gold where the picker's tree will list it.
    GlobalVariables.push_back({InternSymbol(u"Gold"), {}});
    const bool accepted = Edit(NodeOf("Tell", {QStringLiteral("\"Hi there\"")}), [](frmScriptNode* d) {
        // The focus checks below need the dialog to be the active window.
        ASSERT_TRUE(ActivateWindow(d));
        auto* box = Find<QTextEdit>(d, "txtMULTITEXT_1");
        ASSERT_NE(box, nullptr);
        QTextCursor caret(box->document());
        caret.setPosition(3);
        box->setTextCursor(caret);
        test::OnModal<frmScriptObject>([](frmScriptObject* picker) {
            // The search is recursive so that entries nested below others are found as well.
            const auto found = picker->treeObjects->findItems(QStringLiteral("Gold"), Qt::MatchExactly | Qt::MatchRecursive);
            ASSERT_FALSE(found.isEmpty());
            picker->treeObjects->setCurrentItem(found[0]);
            picker->cmdOK->click();
        });
        Find<QPushButton>(d, "buttonOBJECT_1")->click();
        EXPECT_EQ(box->toPlainText(), QStringLiteral("Hi \\V[Gold]there"));
        // The inserted \V[Gold] is 8 characters long, so the caret goes from 3 to 11, just after
        // it.
        EXPECT_EQ(box->textCursor().position(), 11);
        EXPECT_EQ(d->focusWidget(), box);

        QPushButton* ok = Find<QPushButton>(d, "cmdOK");
        ok->setDefault(true);
        ASSERT_TRUE(ActivateWindow(d));
        // The box already has the focus, and setFocus would then send no focus event. Clearing it
        // first makes the box receive one, which is what takes the default from OK.
        box->clearFocus();
        box->setFocus();
        EXPECT_FALSE(ok->isDefault()) << "Enter is the box's while it has the focus";
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        // The break lands at the caret, 11, and the key must not get through to OK and close the
        // dialog.
        QCoreApplication::sendEvent(box, &enter);
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(box->toPlainText(), QStringLiteral("Hi \\V[Gold]\nthere"));
        box->clearFocus();
        EXPECT_TRUE(ok->isDefault());
        ok->click();
    });
    ASSERT_TRUE(accepted);
    // In this unquoted form the line break is stored as CR LF and not as the pilcrow.
    EXPECT_EQ(CurrentNode.Arguments[0], QStringLiteral("Hi \\V[Gold]\r\nthere"));
}

}  // namespace
}  // namespace tk
