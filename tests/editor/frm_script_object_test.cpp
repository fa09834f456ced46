// The "Use Value" picker: typing into the window, double-clicks, closing and
// its opener.

#include "editor/script_editor/windows/frm_script_object.h"

#include "editor/map/map_editor_globals.h"
#include "editor/map/map_panel_state.h"
#include "editor/script_editor/node_editor_model.h"
#include "editor/script_editor/windows/frm_script_node.h"
#include "editor/shell/translate_form.h"
#include "editor_script_editor/value_picker_fixture.h"
#include "editor_test_support.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTimer>
#include <QTreeWidget>

namespace tk::test {
namespace {

// A null item gives a null string, which compares equal to "", the key of the tree's first entry.
QString KeyOf(const QTreeWidgetItem* node) { return node ? node->data(0, TreeNodeKeyRole).toString() : QString(); }

// Lists the keys depth first, a parent before its children, so comparing two lists checks the
// order as well as the entries.
QStringList TreeKeys(QTreeWidget* tree) {
    QStringList keys;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) keys << KeyOf(*it);
    return keys;
}

// Returns the first match, or null when the tree has no such key; tests use the null to show that
// an entry is absent.
QTreeWidgetItem* NodeOf(QTreeWidget* tree, const QString& key) {
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        if (KeyOf(*it) == key) return *it;
    }
    return nullptr;
}

// Lets the event loop run until the tree shows the keys, two seconds at most.
QStringList KeysOnceShown(QTreeWidget* tree, const QStringList& keys) {
    // On a timeout the list is returned as it stands, so the caller's comparison fails and prints
    // the difference.
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 2000 && TreeKeys(tree) != keys) QApplication::processEvents(QEventLoop::AllEvents, 10);
    return TreeKeys(tree);
}

// A press alone, sent straight to the widget and handled before the call returns, whatever has the
// focus.
void Key(QWidget* widget, int key, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
}

// The key code comes from the upper-case letter, as Qt numbers its letter keys, while the text
// keeps the case typed: "p" is sent as Qt::Key_P with the text "p".
void Type(QWidget* widget, const QString& text) {
    for (const QChar c : text) Key(widget, c.toUpper().unicode(), QString(c));
}

void DoubleClick(QTreeWidget* tree, const QString& key) {
    QTreeWidgetItem* node = NodeOf(tree, key);
    ASSERT_NE(node, nullptr) << key.toStdString();
    // The item's rectangle is relative to the viewport, so an entry out of view has to be scrolled
    // in before its centre can be clicked.
    tree->scrollToItem(node);
    const QPoint at = tree->visualItemRect(node).center();
    QWidget* view = tree->viewport();
    // These are the four events Qt delivers for a real double-click: the second press arrives as a
    // double-click event.
    SendMouse(view, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    SendMouse(view, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    SendMouse(view, QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
    SendMouse(view, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}

class FrmScriptObjectTest : public PickerFixture {
protected:
    void SetUp() override {
        PickerFixture::SetUp();
        // The editor's globals outlive a test, so they are reset before and after it.
        // DialogAccepted starts as true so that a test can see a cancelled dialog turn it to
        // false.
        MapEditorGlobals::ResetAll();
        NodeEditorWindowGlobals::Reset();
        DialogAccepted = true;
    }
    void TearDown() override {
        MapEditorGlobals::ResetAll();
        NodeEditorWindowGlobals::Reset();
        PickerFixture::TearDown();
    }

    // A picker shown without its own event loop.
    std::unique_ptr<frmScriptObject> Shown(const QString& required) {
        // The tree is filled by the time show() returns, and tests read it without waiting. The
        // caller owns the picker, so its result and PickedValue can be read after it closes.
        auto picker = std::make_unique<frmScriptObject>();
        picker->RequiredType = required;
        picker->show();
        return picker;
    }
};

TEST_F(FrmScriptObjectTest, DesignTextsAndPlaces) {
    auto picker = Shown("NUMBER");
    EXPECT_EQ(picker->windowTitle(), "Use Value");
    EXPECT_EQ(picker->size(), QSize(253, 501));
    EXPECT_EQ(picker->treeObjects->geometry(), QRect(4, 24, 245, 445));
    EXPECT_EQ(picker->cmdOK->text(), "Select");
    EXPECT_TRUE(picker->cmdOK->isDefault());
    EXPECT_EQ(picker->chkAll->text(), "Include All");
    EXPECT_EQ(picker->txtboxSearch->text(), "Search");
    EXPECT_EQ(picker->timerSearch->interval(), 300);
    // The empty value is the current entry at the start, and it may be selected as it is.
    EXPECT_EQ(KeyOf(picker->treeObjects->currentItem()), "");
    EXPECT_TRUE(picker->cmdOK->isEnabled());
    // The search box takes no focus; typed keys reach it through the window, as the next test
    // shows.
    EXPECT_EQ(picker->txtboxSearch->focusPolicy(), Qt::NoFocus);
}

TEST_F(FrmScriptObjectTest, TypingRebuildsAfterTheTimerAndBackspaceRestoresSearch) {
    auto picker = Shown("NUMBER");
    const QStringList everything = TreeKeys(picker->treeObjects);
    // Thirteen characters in mixed case, which the 13 Backspaces below take away again.
    Type(picker->treeObjects, "points HEALTH");
    EXPECT_EQ(picker->txtboxSearch->text(), "points HEALTH");
    EXPECT_NE(picker->txtboxSearch->palette().color(QPalette::Text),
              picker->txtboxSearch->palette().color(QPalette::PlaceholderText));
    // Nothing is rebuilt per key.
    EXPECT_TRUE(picker->timerSearch->isActive());
    // The keys were sent without running the event loop, so the 300 ms timer has had no chance to
    // fire.
    EXPECT_EQ(TreeKeys(picker->treeObjects), everything);
    // One value matches. Its parent object stays to hold it, and the empty value and the empty
    // text remain during a search.
    const QStringList found{"", "\"\"", "SYSTEM.Actor(*)", "SYSTEM.Actor(*).Health"};
    EXPECT_EQ(KeysOnceShown(picker->treeObjects, found), found);
    EXPECT_FALSE(picker->timerSearch->isActive());

    // Keys typed while the check box has the focus go to the search too.
    picker->chkAll->setFocus();
    for (int i = 0; i < 13; ++i) Key(picker->chkAll, Qt::Key_Backspace, "\b");
    EXPECT_EQ(picker->txtboxSearch->text(), "Search");
    EXPECT_EQ(picker->txtboxSearch->palette().color(QPalette::Text),
              picker->txtboxSearch->palette().color(QPalette::PlaceholderText));
    // The keys must go to the search without toggling the check box they were sent to.
    EXPECT_FALSE(picker->chkAll->isChecked());
    EXPECT_TRUE(picker->timerSearch->isActive());
    EXPECT_EQ(KeysOnceShown(picker->treeObjects, everything), everything);
}

TEST_F(FrmScriptObjectTest, IncludeAllRebuildsTheTree) {
    auto picker = Shown("NUMBER");
    EXPECT_EQ(NodeOf(picker->treeObjects, "Swi"), nullptr);
    picker->chkAll->click();
    // The rebuild is immediate here, with no timer to wait for.
    EXPECT_NE(NodeOf(picker->treeObjects, "Swi"), nullptr);
    EXPECT_NE(NodeOf(picker->treeObjects, "SYSTEM.Actor(*).Name"), nullptr);
}

TEST_F(FrmScriptObjectTest, DoubleClickSelectsAValueButNotAnObject) {
    auto picker = Shown("NUMBER");
    // An object cannot be picked as a value, so making it current disables Select and the
    // double-click leaves the picker open.
    DoubleClick(picker->treeObjects, "SYSTEM.Actor(*)");
    EXPECT_FALSE(picker->cmdOK->isEnabled());
    EXPECT_TRUE(picker->isVisible());

    DoubleClick(picker->treeObjects, "SYSTEM.Gold");
    EXPECT_FALSE(picker->isVisible());
    EXPECT_EQ(picker->result(), QDialog::Accepted);
    EXPECT_TRUE(DialogAccepted);
    // The picked reference drops the "SYSTEM." that begins the tree key.
    EXPECT_EQ(picker->PickedValue, "Gold");
}

TEST_F(FrmScriptObjectTest, CancelAndCloseBoxAreNotAccepted) {
    auto cancelled = Shown("NUMBER");
    cancelled->cmdCancel->click();
    EXPECT_FALSE(cancelled->isVisible());
    EXPECT_FALSE(DialogAccepted);

    // Set back to true, as the first half left it false; otherwise the last check would hold
    // whatever close() did.
    DialogAccepted = true;
    auto closed = Shown("NUMBER");
    closed->close();
    EXPECT_FALSE(closed->isVisible());
    EXPECT_FALSE(DialogAccepted);
}

TEST_F(FrmScriptObjectTest, CancelledArgumentDialogKeepsThePickerOpen) {
    auto picker = Shown("NUMBER");
    picker->treeObjects->setCurrentItem(NodeOf(picker->treeObjects, "SYSTEM.Map(*).Variable(*)"));
    // Armed before Select is clicked, because the node dialog opens during that click.
    OnModal<frmScriptNode>([](frmScriptNode* dialog) { dialog->findChild<QPushButton*>("cmdCancel")->click(); });
    ASSERT_TRUE(picker->cmdOK->isEnabled());
    picker->cmdOK->click();
    EXPECT_TRUE(picker->isVisible());
    // The cancelled dialog leaves its false in the shared flag, and CurrentNode still holds the
    // member with its five arguments.
    EXPECT_FALSE(DialogAccepted);
    EXPECT_EQ(CurrentNode.Path, "Map(*).Variable(*)");
    EXPECT_EQ(CurrentNode.Arguments.size(), 5u);
}

TEST_F(FrmScriptObjectTest, MemberArgumentsComeFromTheNodeDialog) {
    auto picker = Shown("NUMBER");
    picker->treeObjects->setCurrentItem(NodeOf(picker->treeObjects, "SYSTEM.Game.Sum"));
    OnModal<frmScriptNode>([](frmScriptNode* dialog) {
        for (const char* name : {"txtTEXT_1", "txtTEXT_2"}) {
            auto* box = dialog->findChild<QLineEdit*>(name);
            ASSERT_NE(box, nullptr) << name;
            // Comparing with a std::string compares the characters; two plain pointers would be
            // compared as addresses.
            box->setText(name == std::string("txtTEXT_1") ? "Gold" : "3");
        }
        dialog->findChild<QPushButton*>("cmdOK")->click();
    });
    picker->cmdOK->click();
    EXPECT_TRUE(DialogAccepted);
    EXPECT_FALSE(picker->isVisible());
    // The typed arguments are joined with a comma and no space, and Gold goes in without quotes.
    EXPECT_EQ(picker->PickedValue, "Game.Sum(Gold,3)");
}

TEST_F(FrmScriptObjectTest, PickValueHandsBackTheReference) {
    struct Case {
        const char* key;
        const char* expected;
    };
    for (const Case c : {Case{"SYSTEM.Score", "Score"}, Case{"", ""}, Case{"\"\"", "\"\""}}) {
        OnModal<frmScriptObject>([&](frmScriptObject* picker) {
            EXPECT_EQ(picker->RequiredType, "NUMBER");
            picker->treeObjects->setCurrentItem(NodeOf(picker->treeObjects, c.key));
            picker->cmdOK->click();
        });
        // The marker text tells a stored empty value apart from a string left alone, which matters
        // for the "" case.
        QString picked = "unchanged";
        EXPECT_TRUE(PickValue("NUMBER", picked, nullptr));
        EXPECT_EQ(picked, c.expected);
    }

    // A cancelled picker returns false and must not touch the caller's string.
    OnModal<frmScriptObject>([](frmScriptObject* picker) { picker->cmdCancel->click(); });
    QString picked = "unchanged";
    EXPECT_FALSE(PickValue("NUMBER", picked, nullptr));
    EXPECT_EQ(picked, "unchanged");
}

}  // namespace
}  // namespace tk::test
