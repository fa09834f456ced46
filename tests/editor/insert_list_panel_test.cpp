// The insert lists' control: its lists, the class buttons, the category
// labels, typing a search and the requests it makes of its window.

#include "editor/script_editor/windows/insert_list_panel.h"

#include "editor/script_editor/script_editor_globals.h"
#include "editor_script_editor/insert_list_fixture.h"
#include "editor_test_support.h"
#include "engine/io/ini.h"
#include "engine/model/game_state.h"
#include "engine/model/globals.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace tk::test {
namespace {

// The entries' texts, group headers in brackets.
QStringList Shown(QTreeWidget* list) {
    // A group header is told apart by its missing selectable flag. The iterator visits each parent
    // before its children, so the texts come out in display order.
    QStringList shown;
    for (QTreeWidgetItemIterator it(list); *it; ++it) {
        const bool header = !((*it)->flags() & Qt::ItemIsSelectable);
        shown << (header ? u'[' + (*it)->text(0) + u']' : (*it)->text(0));
    }
    return shown;
}

// Gives the first item with exactly this text in column 0, or null when there is none. The tests
// use the null to show that a command is not listed.
QTreeWidgetItem* Entry(QTreeWidget* list, const QString& text) {
    for (QTreeWidgetItemIterator it(list); *it; ++it) {
        if ((*it)->text(0) == text) return *it;
    }
    return nullptr;
}

// Sends a press without a release. sendEvent delivers it before returning, so the caller can check
// the panel on the next line.
void Key(QWidget* widget, int key, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
}

// Runs the panel over a small object model of its own and a settings file in the temporary home.
// The global model is parked in saved_ and put back in TearDown, so nothing leaks into other
// tests.
class InsertListPanelTest : public TemporaryHome {
protected:
    void SetUp() override {
        TemporaryHome::SetUp();
        Reset();
        saved_ = std::move(ObjectModel);
        ObjectModel = InsertListModel();
        settings_ = Home() + QStringLiteral("/SETTINGS.INI");
    }
    void TearDown() override {
        ObjectModel = std::move(saved_);
        Reset();
        TemporaryHome::TearDown();
    }
    static void Reset() {
        GameDataGlobals::ResetAll();
        ScriptEditorGlobals::ResetAll();
    }

    // Each call builds a new panel over the same settings file, so a second call within a test
    // stands for the next opening of the window. The legacy flag is read here, so a test has to
    // set it before calling.
    std::unique_ptr<InsertListPanel> Open() {
        auto panel = std::make_unique<InsertListPanel>();
        panel->resize(600, 400);
        panel->Initialise(GameSettings.LegacyTypedEvents != 0, settings_);
        panel->Load();
        panel->show();
        return panel;
    }

    QString settings_;
    std::unique_ptr<colObjectModel> saved_;
};

TEST_F(InsertListPanelTest, OpensWithTheSideListGroupedAndTheClassButtonsAsStored) {
    std::unique_ptr<InsertListPanel> panel = Open();
    EXPECT_TRUE(panel->lvwInsert[0]->isVisible());
    EXPECT_FALSE(panel->lvwInsert[1]->isVisible());
    EXPECT_FALSE(panel->picInsertCategory->isVisible());
    EXPECT_EQ(Shown(panel->lvwInsert[0]),
              (QStringList{"[Custom Events]", "Give Reward", "[Variables]", "If", "[System]", "Message Box",
                           "Show Cursor", "[Party Members]", "Heal Member", "Take Pick-up", "Wait a while"}));
    EXPECT_EQ(panel->txtInsertCategory.size(), 23u);
    // The labels are keyed by category number, not by position: 140 is a valid key although there
    // are just 23 labels.
    EXPECT_EQ(panel->txtInsertCategory.at(140)->text(), QStringLiteral("Doors"));
    EXPECT_GT(panel->txtInsertCategory.at(140)->y(), panel->txtInsertCategory.at(130)->y());
    EXPECT_TRUE(panel->classButtons[0]->isChecked());
    EXPECT_FALSE(panel->classButtons[3]->isChecked());
    EXPECT_EQ(panel->txtboxSearch->text(), QStringLiteral("Search"));
    EXPECT_EQ(panel->timerSearch->interval(), 300);
    EXPECT_FALSE(panel->timerSearch->isActive());

    // The flag adds four labels, 23 + 4 = 27, on a newly opened panel.
    GameSettings.LegacyTypedEvents = 1;
    EXPECT_EQ(Open()->txtInsertCategory.size(), 27u);
}

TEST_F(InsertListPanelTest, PressingSpecificsListsItsCommandsAtOnceAndIsRememberedAtTheNextOpening) {
    std::unique_ptr<InsertListPanel> panel = Open();
    panel->SetExpanded(true);
    // Checked before the press, so that finding the command afterwards is due to the button alone.
    EXPECT_EQ(Entry(panel->lvwInsert[1], QStringLiteral("Jump Actor")), nullptr);
    panel->classButtons[3]->trigger();
    EXPECT_NE(Entry(panel->lvwInsert[1], QStringLiteral("Jump Actor")), nullptr);
    // The choice is in the file while the panel is still open, so it is written at the press and
    // not on closing.
    EXPECT_EQ(ReadIniString(settings_, QStringLiteral("Editor"), QStringLiteral("Event Class v2 D"), {}),
              QStringLiteral("1"));
    // The side list is filled only when the window loads.
    EXPECT_EQ(Entry(panel->lvwInsert[0], QStringLiteral("Jump Actor")), nullptr);
    EXPECT_TRUE(Open()->classButtons[3]->isChecked());

    // Groups take their label's caption, as the window's translation set it.
    panel->txtInsertCategory.at(140)->setText(QStringLiteral("Portes"));
    // The caption is read while the list is filled, so a changed label needs this refill before
    // its group shows the new text.
    panel->FillInsertList(InsertListElement::Expanded, 140);
    EXPECT_EQ(Shown(panel->lvwInsert[1]), (QStringList{"[Portes]", "Lock Door Tight", "Open Door"}));
}

TEST_F(InsertListPanelTest, ASearchListsAllCategoriesAtOnceAndBackspaceRefillsAfterTheTimer) {
    std::unique_ptr<InsertListPanel> panel = Open();
    panel->SetExpanded(true);
    QLabel* doors = panel->txtInsertCategory.at(140);
    SendMouse(doors, QEvent::MouseButtonPress, QPoint(3, 3), Qt::LeftButton, Qt::LeftButton);
    SendMouse(doors, QEvent::MouseButtonRelease, QPoint(3, 3), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(Shown(panel->lvwInsert[1]), (QStringList{"[Doors]", "Lock Door Tight", "Open Door"}));
    EXPECT_EQ(panel->State().HighlightedCategory, 140);

    // The first character searches every category at once.
    Key(panel->lvwInsert[1], Qt::Key_T, QStringLiteral("t"));
    // The key goes to the list but its text lands in the search box, where it replaces the
    // placeholder instead of being added to it.
    EXPECT_EQ(panel->txtboxSearch->text(), QStringLiteral("t"));
    EXPECT_EQ(panel->State().CurrentInsertCategory, 0);
    // The match ignores case and may lie inside a word: "Take Pick-up" matches by its capital and
    // "Wait a while" by the end of "Wait". "Open Door" has no t and drops out.
    EXPECT_EQ(Shown(panel->lvwInsert[1]), (QStringList{"[Doors]", "Lock Door Tight", "Take Pick-up", "Wait a while"}));
    EXPECT_TRUE(panel->timerSearch->isActive());

    // Backspace on the last character brings the placeholder back, and the
    // timer refills without a filter.
    Key(panel->lvwInsert[1], Qt::Key_Backspace);
    EXPECT_EQ(panel->txtboxSearch->text(), QStringLiteral("Search"));
    EXPECT_TRUE(panel->timerSearch->isActive());
    // The refill waits for the timer, so the list still shows the result for "t" at this point.
    EXPECT_FALSE(Shown(panel->lvwInsert[1]).contains(QStringLiteral("Open Door")));
    QElapsedTimer clock;
    clock.start();
    // The timer needs a running event loop to fire. The limit of 2000 ms, well above the 300 ms
    // interval, keeps the test from hanging if the timer stays active.
    while (panel->timerSearch->isActive() && clock.elapsed() < 2000) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    EXPECT_FALSE(panel->timerSearch->isActive());
    EXPECT_TRUE(Shown(panel->lvwInsert[1]).contains(QStringLiteral("Open Door")));

    // A label clears an active search.
    panel->TypeCharacter(QChar(u'x'));
    // The release alone is enough to choose the category; no press comes before it here.
    SendMouse(doors, QEvent::MouseButtonRelease, QPoint(3, 3), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(panel->txtboxSearch->text(), QStringLiteral("Search"));
    EXPECT_EQ(Shown(panel->lvwInsert[1]), (QStringList{"[Doors]", "Lock Door Tight", "Open Door"}));
}

TEST_F(InsertListPanelTest, CollapsingClearsTheSearchAndStopsTheTimer) {
    std::unique_ptr<InsertListPanel> panel = Open();
    panel->SetExpanded(true);
    panel->TypeCharacter(QChar(u'z'));
    // No entry contains a z, and a group without matches loses its header too, so the list is
    // completely empty.
    EXPECT_TRUE(Shown(panel->lvwInsert[1]).isEmpty());
    panel->SetExpanded(false);
    EXPECT_FALSE(panel->timerSearch->isActive());
    EXPECT_EQ(panel->txtboxSearch->text(), QStringLiteral("Search"));
    EXPECT_TRUE(panel->lvwInsert[0]->isVisible());
    // No events are processed after the collapse and the timer is stopped, so the unfiltered
    // refill must have happened inside SetExpanded.
    EXPECT_FALSE(Shown(panel->lvwInsert[1]).isEmpty());
}

TEST_F(InsertListPanelTest, EntriesAskToBeInsertedAndEscAsksToCollapse) {
    std::unique_ptr<InsertListPanel> panel = Open();
    std::vector<int> inserts;
    int collapses = 0;
    QObject::connect(panel.get(), &InsertListPanel::InsertRequested, [&](int list) { inserts.push_back(list); });
    QObject::connect(panel.get(), &InsertListPanel::CollapseRequested, [&] { ++collapses; });
    // With no current entry there is no key to give, and the result tests as false.
    EXPECT_FALSE(panel->PickedKey(InsertListElement::Side));

    QTreeWidget* side = panel->lvwInsert[0];
    // The signal carries just the number of the list. The window asks PickedKey for the command,
    // which follows the current item, so that has to be set as well.
    side->setCurrentItem(Entry(side, QStringLiteral("If")));
    emit side->itemDoubleClicked(Entry(side, QStringLiteral("If")), 0);
    emit side->itemDoubleClicked(Entry(side, QStringLiteral("[Variables]")), 0);
    EXPECT_EQ(inserts, std::vector<int>{0});
    EXPECT_EQ(panel->PickedKey(InsertListElement::Side), QStringLiteral("_If"));

    panel->SetExpanded(true);
    QTreeWidget* expanded = panel->lvwInsert[1];
    EXPECT_TRUE(panel->PickedKey(InsertListElement::Expanded)) << "the first entry is ready for Enter";
    expanded->setCurrentItem(Entry(expanded, QStringLiteral("Open Door")));
    Key(expanded, Qt::Key_Return);
    EXPECT_EQ(inserts, (std::vector<int>{0, 1}));
    EXPECT_EQ(panel->PickedKey(InsertListElement::Expanded), QStringLiteral("Door(*).Open"));
    // A space is taken as search text and does not act on the current entry.
    Key(expanded, Qt::Key_Space, QStringLiteral(" "));
    EXPECT_EQ(panel->txtboxSearch->text(), QStringLiteral(" "));
    // One press asks for the collapse even though a search for a space is active; it is not used
    // up by clearing the search.
    Key(expanded, Qt::Key_Escape);
    EXPECT_EQ(collapses, 1);
    // The search box hands its focus to the expanded list.
    EXPECT_EQ(panel->txtboxSearch->focusProxy(), expanded);
}

}  // namespace
}  // namespace tk::test
