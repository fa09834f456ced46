// The trigger list shown over CurrentTriggers and InheritedTriggers: the
// read-only inherited rows, the keys and the main window's Edit menu, and
// the round trips through fake script and node editors.

#include "editor/dialogs/windows/uc_trigger_list.h"

#include "editor_dialogs/trigger_test_support.h"
#include "object_dialog_test_support.h"

#include "editor/dialogs/trigger_globals.h"
#include "editor/script/object_model.h"
#include "editor/shell/controls/uc_graphic_list.h"
#include "editor/shell/editor_globals.h"
#include "editor/shell/mdi_main.h"
#include "editor/shell/system_colors.h"
#include "engine/language/symbol_table.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>

namespace tk {
namespace {

using test::MakeTrigger;

// What the fake editors were asked.
struct EditorCalls {
    int scripts = 0;
    // -1 means not called yet; 0 is a real kind and a real trigger index, so it could not tell the
    // two apart.
    int32_t scriptKind = -1, scriptEvent = -1;
    int arguments = 0;
    QString command;
    int32_t argumentKind = -1;
    size_t argumentCount = 0;
};

// The list under test works on globals: the own and inherited triggers, the clipboard, the object
// model and the installed editors. A test fills those first, then calls Show, then acts through
// keys, buttons or menu events and reads the globals back. The fake editors record their calls in
// calls_ and answer as InstallEditors was told, so no real editor window opens.
class TriggerListTest : public test::TemporaryHome {
protected:
    // The object model is created after Reset, which would otherwise drop it again, and before
    // AddEvent, which writes into it. Two events belong to zones and one to actors, so tests can
    // check that a list offers just its own kind; Touched alone takes an argument.
    void SetUp() override {
        TemporaryHome::SetUp();
        Reset();
        ObjectModel = std::make_unique<colObjectModel>();
        AddEvent("SYSTEM.Trigger.Zone.Touched", "Touched by Actor", "Template ENUM:ACTORTEMPLATE", 1);
        AddEvent("SYSTEM.Trigger.Zone.Entered", "Entered", "", 0);
        AddEvent("SYSTEM.Trigger.Actor.Killed", "Killed", "", 0);
    }
    // The list goes first, while the globals whose rows it shows still hold their contents.
    void TearDown() override {
        list_.reset();
        Reset();
        TemporaryHome::TearDown();
    }
    // Runs both before and after a test, so neither leftovers from other tests nor those of this
    // one reach the next through the globals.
    static void Reset() {
        test::ResetObjectDialogGroups();
        TriggerEditorGlobals::Reset();
        PopupChoiceGlobals::Reset();
        ObjectModel.reset();
        ucTriggerList::SetMainWindow(nullptr);
    }
    // Needs ObjectModel to exist. The name is the part after the last point, "Touched" for the
    // first event, while the alias is the caption offered in the pop-up menu. count is the number
    // of arguments, and with it the number of slots the node dialog gets to fill.
    static void AddEvent(const char* path, const char* alias, const char* arguments, int32_t count) {
        const QString full = QString::fromLatin1(path);
        ObjectModel->Add(full, full.section(u'.', -1), ObjectModelStyle::Method, QString::fromLatin1(arguments), count)
            .SetAlias(QString::fromLatin1(alias));
    }
    // Fakes of both editors: the script editor stores scriptText, the node
    // dialog fills every argument with argumentText; each accepts as told.
    void InstallEditors(bool acceptScript, bool acceptArguments) {
        // The lambdas capture the fixture, so the texts they write are those scriptText_ and
        // argumentText_ hold at the time of the call, while the answers are fixed here.
        InstalledTriggerEditors.editScript = [this, acceptScript](EventScript& script, int32_t kind, int32_t event,
                                                                  QWidget*) {
            ++calls_.scripts;
            calls_.scriptKind = kind;
            calls_.scriptEvent = event;
            // Written even when the answer is a refusal. A cancelled edit thereby shows that the
            // list discards what the editor left behind, not merely that nothing was written.
            script.Text = scriptText_;
            return acceptScript;
        };
        InstalledTriggerEditors.editArguments = [this, acceptArguments](const QString& command,
                                                                        std::vector<QString>& arguments, int32_t kind,
                                                                        QWidget*) {
            ++calls_.arguments;
            calls_.command = command;
            calls_.argumentKind = kind;
            calls_.argumentCount = arguments.size();
            // The slots are counted before they are filled, and they are filled on a refusal too,
            // as in the script fake.
            for (QString& argument : arguments) argument = argumentText_;
            return acceptArguments;
        };
    }
    // Path and style name whose events are listed: "Actor" goes with 1 and "Zone" with 0, and the
    // editors receive the style as their kind. Both are set before the list is shown. list_ owns
    // the result, so the pointer is valid until the next call or TearDown.
    ucTriggerList* Show(const char* path, int32_t style) {
        list_ = std::make_unique<ucTriggerList>();
        list_->setObjectName(QStringLiteral("utlTriggers"));
        list_->setTriggerPath(QString::fromLatin1(path));
        list_->setTriggerStyle(style);
        list_->resize(300, 200);
        list_->show();
        return list_.get();
    }
    // Goes directly to the inner list widget, so the control needs no keyboard focus and has
    // handled the key when this returns.
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers) {
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QCoreApplication::sendEvent(list_->listEvents, &press);
    }
    // Chooses the item of that caption from the next pop-up menu, noting
    // every item's enabled state; a missing item closes the menu.
    void ChooseFromPopup(const QString& caption) {
        // Call this before the click that opens the menu. The menu blocks the caller in its own
        // event loop, and the zero timer fires inside that loop; set up after the click, it would
        // come too late.
        QTimer::singleShot(0, [this, caption] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            offered_.clear();
            QAction* chosen = nullptr;
            for (QAction* item : menu->actions()) {
                // Only event items carry this object name. Any other caption, such as "Cancel",
                // selects nothing here, and the menu is just closed.
                if (item->objectName() != QLatin1String("mnuActorTemplateValue")) continue;
                offered_ << item->text() + (item->isEnabled() ? QString() : QStringLiteral(" (disabled)"));
                if (item->text() == caption) chosen = item;
            }
            // Triggering a disabled QAction emits nothing, so choosing a disabled event has the
            // same result as closing the menu.
            if (chosen != nullptr) chosen->trigger();
            menu->close();
        });
    }
    // Until the deferred edit has run (at most five seconds, however busy
    // the machine).
    static void WaitForDeferredEdit(ucTriggerList* list) {
        QElapsedTimer clock;
        clock.start();
        // The timer is inactive once it has fired, and processEvents returns after the slot has
        // run, so the edit is complete when the loop ends. If the time limit ends the loop
        // instead, the test goes on and its expectations fail rather than hang.
        while (list->timerEditEdit->isActive() && clock.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }

    std::unique_ptr<ucTriggerList> list_;
    EditorCalls calls_;
    QString scriptText_ = QStringLiteral("edited");
    QString argumentText_ = QStringLiteral("\"Goblin\"");
    QStringList offered_;
};

TEST_F(TriggerListTest, InheritedRowsAreShownFirstAndStayReadOnly) {
    InstallEditors(true, true);
    // These become rows 0 and 1, and the own triggers rows 2 and 3: an own trigger's row is its
    // index plus the number of inherited ones. Row 2 has no script text, so the first selection
    // passes over it to row 3.
    InheritedTriggers = {MakeTrigger("Trigger.Actor.Killed", {}, "a"), MakeTrigger("Trigger.Actor.Killed", {}, "b")};
    CurrentTriggers = {MakeTrigger("Trigger.Actor.Killed"), MakeTrigger("Trigger.Actor.Killed", {}, "own")};
    ucTriggerList* list = Show("Actor", 1);
    EXPECT_EQ(list->listEvents->ListCount(), 4);
    EXPECT_EQ(list->ListIndex(), 3) << "the first own trigger with script text";
    EXPECT_EQ(list->listEvents->ItemHeight(), 18);

    // Inherited rows that are not selected lie on the button face.
    list->setListIndex(1);
    // Samples two pixels from the right edge, at half the height of a row: 1 pixel from the top
    // plus 9 for row 0, and another 18 for row 1.
    const QImage rows = list->listEvents->picControls->grab().toImage();
    const QColor face = DisplayColor(SystemButtonFace);
    EXPECT_EQ(rows.pixelColor(rows.width() - 2, 1 + 9), face) << "row 0";
    EXPECT_NE(rows.pixelColor(rows.width() - 2, 1 + 18 + 9), face) << "row 1 is selected";

    // The button stays enabled on an inherited row; the refusal comes as a message when it is
    // clicked.
    EXPECT_TRUE(list->buttonScript->isEnabled());
    QString title, text;
    // Registered before the click because the message box blocks until it is closed.
    test::OnModal<QMessageBox>([&](QMessageBox* box) {
        title = box->windowTitle();
        text = box->text();
        box->accept();
    });
    list->buttonScript->click();
    EXPECT_EQ(title, QStringLiteral("Template Error"));
    EXPECT_EQ(text, QStringLiteral("You cannot edit triggers stored in a parent actor template."));
    EXPECT_EQ(calls_.scripts, 0);

    // Row 1, an inherited trigger, is still selected. Copying is refused as well as changing, so
    // the clipboard stays empty.
    Key(Qt::Key_Delete, Qt::NoModifier);
    Key(Qt::Key_C, Qt::ControlModifier);
    Key(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(CurrentTriggers.size(), 2u);
    EXPECT_EQ(InheritedTriggers.size(), 2u);
    EXPECT_FALSE(TriggerClipboardFilled);
}

TEST_F(TriggerListTest, KeysCutCopyPasteAndDeleteOwnTriggers) {
    CurrentTriggers = {MakeTrigger("Trigger.Zone.Entered", {}, "one"), MakeTrigger("Trigger.Zone.Touched", {}, "two")};
    // The clipboard is filled by hand with an actor's event, so the first paste below meets a
    // trigger of the wrong kind.
    TriggerClipboard = MakeTrigger("Trigger.Actor.Killed", {}, "actor's");
    TriggerClipboardFilled = true;
    ucTriggerList* list = Show("Zone", 0);
    ASSERT_EQ(list->ListIndex(), 0);

    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(CurrentTriggers.size(), 2u) << "an actor's trigger does not paste into a zone";
    Key(Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    Key(Qt::Key_C, Qt::ShiftModifier);
    EXPECT_EQ(TriggerClipboard.Script.Text, QStringLiteral("actor's")) << "only Ctrl alone copies";

    Key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(TriggerClipboard.Script.Text, QStringLiteral("one"));
    // The copy is appended behind the existing triggers, at index 2, and not next to the row it
    // was copied from.
    Key(Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(CurrentTriggers.size(), 3u);
    EXPECT_EQ(CurrentTriggers[2].Script.Text, QStringLiteral("one"));
    EXPECT_EQ(list->ListIndex(), 2) << "the pasted row is selected";

    // Shift does not stop Delete, unlike the copy key. The pasted row 2 goes, which leaves "one"
    // and "two".
    Key(Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(CurrentTriggers.size(), 2u);
    EXPECT_EQ(list->ListIndex(), -1) << "deleting leaves no row selected";
    EXPECT_FALSE(list->buttonScript->isEnabled());
    EXPECT_EQ(list->listEvents->ListCount(), 2);
    Key(Qt::Key_Delete, Qt::NoModifier);
    EXPECT_EQ(CurrentTriggers.size(), 2u) << "nothing selected";

    // A deletion clears the selection, so a row has to be chosen again before the next key can act
    // on anything.
    list->setListIndex(1);
    Key(Qt::Key_X, Qt::ControlModifier);
    ASSERT_EQ(CurrentTriggers.size(), 1u);
    EXPECT_EQ(TriggerClipboard.Script.Text, QStringLiteral("two")) << "cut copies first";
    list->setListIndex(0);
    Key(Qt::Key_Delete, Qt::NoModifier);
    EXPECT_TRUE(CurrentTriggers.empty()) << "deleting the only trigger empties the list";
    EXPECT_EQ(list->listEvents->ListCount(), 0);
}

TEST_F(TriggerListTest, TheMainWindowsEditMenuFollowsTheShownList) {
    mdiMain main;
    ucTriggerList::SetMainWindow(&main);
    InheritedTriggers = {MakeTrigger("Trigger.Actor.Killed", {}, "a")};
    CurrentTriggers = {MakeTrigger("Trigger.Actor.Killed", {}, "own")};
    ucTriggerList* list = Show("Actor", 1);
    // One digit for each item in the order undo, redo, cut, copy, delete, edit, paste; "0011110"
    // means that the middle four are enabled and paste is not.
    const auto states = [&main] {
        QString text;
        for (QAction* item : {main.mnuEditUndo, main.mnuEditRedo, main.mnuEditCut, main.mnuEditCopy,
                              main.mnuEditDelete, main.mnuEditEdit, main.mnuEditPaste})
            text += item->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        return text;
    };
    // Enabled by hand so that the leading 0 below proves that opening the menu switches Undo off.
    main.mnuEditUndo->setEnabled(true);
    main.mnuEdit_Click();
    EXPECT_EQ(states(), QStringLiteral("0011110")) << "own trigger, empty clipboard";
    list->setListIndex(0);
    main.mnuEdit_Click();
    EXPECT_EQ(states(), QStringLiteral("0000000")) << "inherited trigger";

    // The items still have the disabled states of the inherited row. They are worked out anew when
    // the menu opens, and a disabled action ignores trigger, so the click in the next line has to
    // come before the copy.
    list->setListIndex(1);
    main.mnuEdit_Click();  // the menu opens before an item is chosen
    main.mnuEditCopy->trigger();
    EXPECT_TRUE(TriggerClipboardFilled);
    main.mnuEdit_Click();
    EXPECT_EQ(states(), QStringLiteral("0011111"));
    main.mnuEditPaste->trigger();
    ASSERT_EQ(CurrentTriggers.size(), 2u);
    // The paste becomes own trigger 1, shown at row 2 because one inherited row precedes it. The
    // cut that follows acts on this new selection.
    EXPECT_EQ(list->ListIndex(), 2);
    main.mnuEditCut->trigger();
    EXPECT_EQ(CurrentTriggers.size(), 1u);
    EXPECT_EQ(list->ListIndex(), -1);

    // While a script is edited, and once hidden, the list hears nothing.
    InstallEditors(false, false);
    // Replaces just the script fake and asks for a deletion while the editor is open. If the list
    // listened, it would remove the very trigger whose script is being edited.
    InstalledTriggerEditors.editScript = [&](EventScript&, int32_t, int32_t, QWidget*) {
        main.mnuEditDelete->setEnabled(true);
        emit main.mnuEditDeleteEvent();
        return false;
    };
    list->setListIndex(1);
    list->buttonScript->click();
    EXPECT_EQ(CurrentTriggers.size(), 1u);
    list->hide();
    // Selects the own trigger again so that a deletion would have a target. The unchanged count
    // then comes from the list being hidden and not from a missing selection.
    list->setListIndex(1);
    emit main.mnuEditDeleteEvent();
    EXPECT_EQ(CurrentTriggers.size(), 1u);
    list->show();
    list->setListIndex(1);
    emit main.mnuEditDeleteEvent();
    EXPECT_TRUE(CurrentTriggers.empty()) << "shown again, subscribed again";
}

TEST_F(TriggerListTest, TheContextMenuIsTheMainWindowsEditMenu) {
    mdiMain main;
    ucTriggerList::SetMainWindow(&main);
    CurrentTriggers = {MakeTrigger("Trigger.Zone.Entered", {}, "one")};
    ucTriggerList* list = Show("Zone", 0);
    // The context menu blocks inside the mouse events sent below, so its checks must be queued
    // beforehand and run in the menu's own loop. Paste is disabled because the clipboard is empty.
    QTimer::singleShot(0, [&main] {
        ASSERT_EQ(QApplication::activePopupWidget(), main.mnuEdit);
        EXPECT_EQ(main.mnuEdit->defaultAction(), main.mnuEditEdit);
        EXPECT_TRUE(main.mnuEditDelete->isEnabled());
        EXPECT_FALSE(main.mnuEditPaste->isEnabled());
        main.mnuEditDelete->trigger();
        main.mnuEdit->close();
    });
    test::SendMouse(list->listEvents->picControls, QEvent::MouseButtonPress, QPointF(5, 5), Qt::RightButton,
                    Qt::RightButton);
    test::SendMouse(list->listEvents->picControls, QEvent::MouseButtonRelease, QPointF(5, 5), Qt::RightButton,
                    Qt::NoButton);
    EXPECT_TRUE(CurrentTriggers.empty()) << "the chosen Delete reached the list";
    // Edit is the default action only while the menu serves as the list's context menu; it is
    // taken back afterwards, so the menu bar shows no default.
    EXPECT_EQ(main.mnuEdit->defaultAction(), nullptr);
}

TEST_F(TriggerListTest, AddingAnEventWithArgumentsGoesThroughBothEditors) {
    InstallEditors(true, true);
    ucTriggerList* list = Show("Zone", 0);
    ChooseFromPopup(QStringLiteral("Touched by Actor"));
    list->buttonAddTrigger->click();
    // "Killed" is missing because its path belongs to actors and this list shows a zone.
    EXPECT_EQ(offered_, (QStringList{"Touched by Actor", "Entered"}));
    EXPECT_EQ(calls_.arguments, 1);
    // The command is the model's path without the leading "SYSTEM.", the same form as the name of
    // the stored event symbol.
    EXPECT_EQ(calls_.command, QStringLiteral("Trigger.Zone.Touched"));
    EXPECT_EQ(calls_.argumentKind, 0);
    EXPECT_EQ(calls_.argumentCount, 1u);
    ASSERT_EQ(CurrentTriggers.size(), 1u);
    EXPECT_EQ(SymbolName(CurrentTriggers[0].Event), QStringLiteral("Trigger.Zone.Touched"));
    EXPECT_EQ(CurrentTriggers[0].Arguments, std::vector<QString>{argumentText_});
    EXPECT_EQ(calls_.scripts, 1) << "then the script editor";
    EXPECT_EQ(calls_.scriptKind, 0);
    EXPECT_EQ(calls_.scriptEvent, 0) << "the trigger's index";
    EXPECT_EQ(CurrentTriggers[0].Script.Text, QStringLiteral("edited"));
    EXPECT_EQ(list->ListIndex(), 0);

    // The node dialog cancelled: nothing is added.
    InstallEditors(true, false);
    // The node dialog comes first, so its refusal also keeps the script editor shut:
    // calls_.scripts stays at 1 while calls_.arguments goes to 2.
    ChooseFromPopup(QStringLiteral("Touched by Actor"));
    list->buttonAddTrigger->click();
    EXPECT_EQ(CurrentTriggers.size(), 1u);
    EXPECT_EQ(calls_.scripts, 1);
    // The menu cancelled: neither editor opens.
    ChooseFromPopup(QStringLiteral("Cancel"));
    list->buttonAddTrigger->click();
    EXPECT_EQ(CurrentTriggers.size(), 1u);
    EXPECT_EQ(calls_.arguments, 2);
}

TEST_F(TriggerListTest, AnEventWithoutArgumentsIsAddedAtOnce) {
    // The script editor refuses and the node dialog would accept, but an event without arguments
    // skips the dialog. The trigger is kept although its script was cancelled, with an empty text
    // in place of the fake's "edited".
    InstallEditors(false, true);
    ucTriggerList* list = Show("Zone", 0);
    ChooseFromPopup(QStringLiteral("Entered"));
    list->buttonAddTrigger->click();
    EXPECT_EQ(calls_.arguments, 0);
    EXPECT_EQ(calls_.scripts, 1);
    ASSERT_EQ(CurrentTriggers.size(), 1u);
    EXPECT_TRUE(CurrentTriggers[0].Script.Text.isEmpty()) << "the script editor was cancelled";

    // No such item is offered, so this merely opens and closes the menu and records its captions.
    ChooseFromPopup(QStringLiteral("Killed"));
    list->buttonAddTrigger->click();
    EXPECT_EQ(offered_, (QStringList{"Touched by Actor", "Entered"})) << "only the zone's events";
}

TEST_F(TriggerListTest, EditChangesOnlyTheArgumentsAndEditScriptTheScript) {
    InstallEditors(true, true);
    CurrentTriggers = {MakeTrigger("Trigger.Zone.Touched", {QStringLiteral("\"Orc\"")}, "kept"),
                       MakeTrigger("Trigger.Zone.Entered", {}, "")};
    ucTriggerList* list = Show("Zone", 0);
    ASSERT_EQ(list->ListIndex(), 0);
    // Starts timerEditEdit and returns; the editor opens when the timer fires. The count is
    // therefore still 0 here, and results may be read only after WaitForDeferredEdit.
    list->MDIParent_mnuEditEdit();
    EXPECT_EQ(calls_.arguments, 0) << "deferred";
    WaitForDeferredEdit(list);
    EXPECT_EQ(calls_.arguments, 1);
    EXPECT_EQ(calls_.command, QStringLiteral("Trigger.Zone.Touched"));
    EXPECT_EQ(CurrentTriggers[0].Arguments, std::vector<QString>{argumentText_});
    // New arguments mark the script for compiling even though its text has not changed.
    EXPECT_TRUE(CurrentTriggers[0].Script.NeedsCompile);
    EXPECT_EQ(CurrentTriggers[0].Script.Text, QStringLiteral("kept"));
    EXPECT_EQ(calls_.scripts, 0);

    // A trigger without arguments is edited in the script editor.
    list->setListIndex(1);
    list->MDIParent_mnuEditEdit();
    WaitForDeferredEdit(list);
    EXPECT_EQ(calls_.scripts, 1);
    EXPECT_EQ(CurrentTriggers[1].Script.Text, QStringLiteral("edited"));

    // Cancelled, the script stays.
    InstallEditors(false, false);
    list->setListIndex(0);
    list->buttonScript->click();
    // The refused call is counted as well, but the "edited" it wrote does not reach the trigger.
    EXPECT_EQ(calls_.scripts, 2);
    EXPECT_EQ(CurrentTriggers[0].Script.Text, QStringLiteral("kept"));
    list->MDIParent_mnuEditEdit();
    WaitForDeferredEdit(list);
    EXPECT_EQ(CurrentTriggers[0].Arguments, std::vector<QString>{argumentText_}) << "node dialog cancelled";
}

// InstallEditors is not called here. An event that needs the node dialog is then offered disabled,
// while one without arguments can still be added, with no script editor opening after it.
TEST_F(TriggerListTest, WithoutEditorsOnlyEventsWithoutArgumentsAreAdded) {
    CurrentTriggers = {MakeTrigger("Trigger.Zone.Touched", {QStringLiteral("\"Orc\"")}, "kept")};
    ucTriggerList* list = Show("Zone", 0);
    EXPECT_EQ(list->ListIndex(), 0);
    EXPECT_FALSE(list->buttonScript->isEnabled());
    // Counts message boxes and other modal windows until the end of the test; the missing editors
    // must not be reported by any.
    test::ModalGuard guard;
    ChooseFromPopup(QStringLiteral("Touched by Actor"));
    list->buttonAddTrigger->click();
    EXPECT_EQ(offered_, (QStringList{"Touched by Actor (disabled)", "Entered"}));
    EXPECT_EQ(CurrentTriggers.size(), 1u);
    ChooseFromPopup(QStringLiteral("Entered"));
    list->buttonAddTrigger->click();
    ASSERT_EQ(CurrentTriggers.size(), 2u);
    EXPECT_EQ(list->ListIndex(), 1);
    EXPECT_FALSE(list->buttonScript->isEnabled());
    list->setListIndex(0);
    // With no node dialog to open, the deferred edit has to leave the arguments alone and must not
    // mark the script for compiling.
    list->MDIParent_mnuEditEdit();
    WaitForDeferredEdit(list);
    EXPECT_EQ(CurrentTriggers[0].Arguments, std::vector<QString>{QStringLiteral("\"Orc\"")});
    EXPECT_FALSE(CurrentTriggers[0].Script.NeedsCompile);
    EXPECT_EQ(guard.Shown(), 0);
}

}  // namespace
}  // namespace tk
