// The system triggers page: its list (Weapon Damage only with the legacy
// flag), a script edited over the page's copy and kept only when accepted,
// and Save putting every system script back and writing them.

#include "editor/shell/frm_mini_system_scripts.h"

#include "editor/project/script_editor_kinds.h"
#include "editor/script_editor/windows/frm_script.h"
#include "settings_page_test_support.h"

#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tk {
namespace {

// A script that the game-state file stores (it has a cluster list).
EventScript Script(const QString& text) {
    EventScript script;
    script.Text = text;
    script.HasClusterList = true;
    return script;
}

// A different text for each index, so a script stored in the wrong place is noticed.
QString Original(size_t k) { return QStringLiteral("system %1").arg(k); }

class SystemScriptsPage : public test::SettingsPageTest {
protected:
    void SetUp() override {
        SettingsPageTest::SetUp();
        // Fills the entries that the page does not list as well, since Save has to keep those too.
        for (size_t k = 0; k < GlobalScripts.size(); ++k) GlobalScripts[k] = Script(Original(k));
    }

    // Records each call of the script editor; the answer and the edit are
    // the test's.
    struct Editor {
        bool accept = false;
        QString newText;
        std::vector<std::array<int32_t, 2>> calls;  // kind, event
        QString shownText;
        frmMiniSystemScripts::ScriptEdit Function() {
            // The function reads the Editor at each call, so a test can change the answer and the
            // text between clicks. The Editor must stay alive while the page can still call it.
            return [this](EventScript& script, int32_t kind, int32_t event, QWidget*) {
                calls.push_back({kind, event});
                shownText = script.Text;
                // The text is overwritten even when the answer is no. A page that passed its own
                // script instead of a copy would therefore show the cancelled text.
                script.Text = newText;
                return accept;
            };
        }
    };
};

std::vector<int32_t> ItemIndexes(const frmMiniSystemScripts& page) {
    std::vector<int32_t> indexes;
    for (int row = 0; row < page.listScripts->count(); ++row)
        indexes.push_back(page.listScripts->item(row)->data(Qt::UserRole).toInt());
    return indexes;
}

TEST_F(SystemScriptsPage, ListsTheOfferedScriptsAndWeaponDamageOnlyWithTheLegacyFlag) {
    const struct {
        Flag flag;
        std::vector<int32_t> indexes;
    } cases[] = {{0, {0, 5, 8, 9, 10, 11, 12}}, {-1, {0, 5, 8, 9, 10, 11, 12, 2}}};
    for (const auto& c : cases) {
        // The list is built in the constructor, so the flag is set first and each case gets a new
        // page. With the flag at -1, script 2 is added at the end and not in index order.
        GameSettings.LegacyWeaponDamageScript = c.flag;
        frmMiniSystemScripts page(nullptr, Editor{}.Function());
        EXPECT_EQ(ItemIndexes(page), c.indexes) << c.flag;
        EXPECT_EQ(page.listScripts->currentRow(), 0);
        EXPECT_EQ(page.listScripts->item(1)->text(),
                  QStringLiteral("Party Member Level - any party member levels up (or down if scripted)"));
        EXPECT_EQ(page.windowTitle(), QStringLiteral("System Triggers"));
        EXPECT_EQ(page.buttonScript->text(), QStringLiteral("&Edit Script"));
        EXPECT_FALSE(page.Dirty());
    }
}

TEST_F(SystemScriptsPage, AnEditIsKeptInThePageCopyOnlyWhenAccepted) {
    Editor editor;
    frmMiniSystemScripts page(nullptr, editor.Function());

    // Introduction, cancelled: the editor's changes are dropped.
    editor.newText = QStringLiteral("cancelled");
    // Row 0 is selected from the start, so the button edits script 0.
    page.buttonScript->click();
    ASSERT_EQ(editor.calls.size(), 1u);
    EXPECT_EQ(editor.calls[0], (std::array<int32_t, 2>{ScriptKindSystem, 0}));
    EXPECT_EQ(editor.shownText, Original(0));
    EXPECT_EQ(page.Scripts().PageScripts[0].Text, Original(0));
    EXPECT_FALSE(page.Dirty());

    // Locked, accepted through a double click: entry 12 only, and only in
    // the page's copy.
    editor.accept = true;
    editor.newText = QStringLiteral("accepted");
    // Row 6 of the seven listed scripts is index 12.
    page.listScripts->setCurrentRow(6);
    emit page.listScripts->itemDoubleClicked(page.listScripts->item(6));
    ASSERT_EQ(editor.calls.size(), 2u);
    // The editor is given the script's index, 12, and not its row.
    EXPECT_EQ(editor.calls[1], (std::array<int32_t, 2>{ScriptKindSystem, 12}));
    EXPECT_TRUE(page.Dirty());
    for (size_t k = 0; k < GlobalScripts.size(); ++k) {
        EXPECT_EQ(page.Scripts().PageScripts[k].Text, k == 12 ? QStringLiteral("accepted") : Original(k)) << k;
        // The globals keep their old text after an accepted edit; only Save writes them.
        EXPECT_EQ(GlobalScripts[k].Text, Original(k)) << k;
    }
}

TEST_F(SystemScriptsPage, WithoutAnEditFunctionTheScriptEditorOpensOnTheSystemScript) {
    frmMiniSystemScripts page;
    // Row 2 is script 8 in the list, the event number expected below.
    page.listScripts->setCurrentRow(2);
    std::array<int32_t, 2> opened{-1, -1};
    // Set up before the click, which blocks until the editor closes. Cancelling from inside is
    // what lets the click return, and the initial -1 values would remain if no editor had opened.
    test::OnModal<frmScript>([&opened](frmScript* editor) {
        opened = {editor->ScriptEditorKind, editor->ScriptEventIndex};
        editor->buttonCancel_Click();
    });
    page.buttonScript->click();
    EXPECT_EQ(opened, (std::array<int32_t, 2>{ScriptKindSystem, 8}));
    EXPECT_FALSE(page.Dirty());
}

TEST_F(SystemScriptsPage, SaveWritesEveryScriptBackTheUnofferedOnesUnchanged) {
    QTemporaryDir game;
    ASSERT_TRUE(game.isValid());
    GameFolder = game.path();
    Editor editor;
    editor.accept = true;
    editor.newText = QStringLiteral("locked");
    frmMiniSystemScripts page(nullptr, editor.Function());
    page.listScripts->setCurrentRow(6);
    page.buttonScript->click();
    test::SaveQuietly(page);
    EXPECT_FALSE(page.Dirty());

    // Reads back what was written. Script 1 is offered with neither flag value, so its original
    // text here shows that the entries outside the list are saved too.
    test::ReadSavedState();
    // The file holds entries 0, 8, 5, 1, 2, 9, 10, 11 and 12.
    for (size_t k : {0, 1, 2, 5, 8, 9, 10, 11, 12})
        EXPECT_EQ(GlobalScripts[k].Text, k == 12 ? QStringLiteral("locked") : Original(k)) << k;
}

TEST_F(SystemScriptsPage, FailedSaveIsReportedAndKeepsThePageDirty) {
    Editor editor;
    editor.accept = true;
    frmMiniSystemScripts page(nullptr, editor.Function());
    // The accepted text is empty, so this blanks script 0, which is enough to make the page dirty.
    page.buttonScript->click();
    // Fatal, because the last check proves nothing if the page was clean before the save.
    ASSERT_TRUE(page.Dirty());
    EXPECT_FALSE(test::FailedSaveMessage(page, Home()).isEmpty());
    EXPECT_TRUE(page.Dirty());
}

}  // namespace
}  // namespace tk
