// The script editor window over CurrentScript, offscreen: opening in its two
// views, Save and its checks, the mode switch, inserting from the insert
// lists, the canvas's events with the node dialog and sub windows, and the
// keys the window takes before its controls.

#include "editor/script_editor/windows/frm_script.h"

#include "script_canvas_fixture.h"
#include "widget_driving.h"

#include "editor/dialogs/trigger_globals.h"
#include "editor/map/map_panel_state.h"
#include "editor/project/default_records.h"
#include "editor/project/editor_options.h"
#include "editor/project/editor_state.h"
#include "editor/project/file_copies.h"
#include "editor/script/object_model_loader.h"
#include "editor/script_editor/script_editor_globals.h"
#include "editor/script_editor/windows/frm_script_node.h"
#include "editor/script_editor/windows/insert_list_panel.h"
#include "editor/script_editor/windows/script_text_view.h"
#include "editor/script_editor/windows/uc_script.h"
#include "editor/shell/editor_media.h"
#include "editor/shell/mdi_main.h"
#include "editor/shell/warning_dialog.h"
#include "engine/base/settings.h"
#include "engine/formats/map_file.h"
#include "engine/hooks/host_port.h"
#include "engine/language/symbol_table.h"
#include "engine/hooks/ports.h"
#include "engine/model/game_state.h"
#include "engine/model/globals.h"
#include "engine/render/device_setup.h"
#include "engine/render/direct3d.h"
#include "engine/render/globals.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextEdit>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace tk {
namespace {

using test::Find;
using test::OnModal;

// Builds a node from its parts. Each output is one exit holding the index of the next node in the
// same cluster, and -1 marks a free exit: {1} leads to node 1, {2, -1} has its second exit free.
ScriptNode Node(const char* path, float x, float y, std::vector<int32_t> outputs, std::vector<QString> arguments = {}) {
    ScriptNode node;
    node.Path = QLatin1String(path);
    node.X = x;
    node.Y = y;
    node.Outputs = std::move(outputs);
    node.Arguments = std::move(arguments);
    return node;
}

// The window under test works on the global CurrentScript, so a test prepares that first, then
// calls Open, and reads the outcome from CurrentScript and DialogAccepted.
class FrmScriptTest : public test::ScriptCanvasFixture {
protected:
    void SetUp() override {
        ScriptCanvasFixture::SetUp();
        // A fatal assertion in the base SetUp leaves just that function, so it has to be checked
        // for here.
        if (HasFatalFailure()) return;
        BuildDefaultRecords();
        // The tests' message box command has three TEXT parameters, a text and two choices. Its
        // alias is the text under which InsertEntry looks it up in the insert list.
        clsObjectModelNode& box = ObjectModel->Add(QStringLiteral("SYSTEM._MsgBox"), QStringLiteral("_MsgBox"),
                                                   ObjectModelStyle::Method,
                                                   QStringLiteral("Text TEXT Choice_1 TEXT Choice_2 TEXT"), 3);
        box.SetAlias(QStringLiteral("Message Box"));
        box.SetMAlias(QStringLiteral("Message Box"));
        box.PNC = box.OriginalPNC = QStringLiteral("A");
        UseScriptEditorMedia(&media_);
    }
    void TearDown() override {
        // The window holds a pointer to media_, so it is destroyed before the base fixture is
        // taken down.
        window_.reset();
        ScriptCanvasFixture::TearDown();
    }

    // The window loaded on the cluster of CurrentScript, shown in front.
    frmScript* Open(int32_t cluster = 0, int32_t kind = 10) {
        // Replaces the window of an earlier call, so a pointer returned before is dangling from
        // here on. A second call stands for reopening the editor.
        window_ = std::make_unique<frmScript>(&media_);
        // Kind and cluster are set before Form_Load, since loading depends on them: the cluster
        // chooses what is shown, and both go into the caption.
        window_->ScriptEditorKind = kind;
        window_->SetCluster(cluster);
        window_->Form_Load();
        ShowInFront(window_.get());
        return window_.get();
    }
    static void Key(QWidget* to, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {}) {
        // A press alone, delivered at once to the given widget, so that keys can be aimed at one
        // control.
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QCoreApplication::sendEvent(to, &press);
    }
    // A letter typed where the focus is.
    void Type(QChar letter) {
        // The focus is looked up for each letter because the first one may open the insert list
        // and move it.
        QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : window_.get();
        // Works for A to Z: "i" is 8 places after "a", which gives Qt::Key_I.
        Key(focus, Qt::Key_A + (letter.toUpper().unicode() - u'A'), Qt::NoModifier, QString(letter));
    }
    static void Wait(int ms) {
        // Runs the event loop for the whole time, so timers started by earlier keys can fire.
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    static QTreeWidgetItem* Entry(QTreeWidget* list, const QString& text) {
        // The first entry with the text wins. Without one the test is marked as failed, and
        // callers have to check for null.
        for (QTreeWidgetItemIterator it(list); *it; ++it)
            if ((*it)->text(0) == text) return *it;
        ADD_FAILURE() << "no entry " << text.toStdString();
        return nullptr;
    }
    // Picks the entry of the list and inserts it as a double-click does.
    void InsertEntry(int list, const char* text) {
        QTreeWidget* view = window_->insertList->lvwInsert[size_t(list)];
        QTreeWidgetItem* item = Entry(view, QLatin1String(text));
        ASSERT_NE(item, nullptr);
        // Emitting the signal does not select the entry, so it is made current first. The
        // connected slots run inside the emit, so a handler for the dialog it opens must be armed
        // beforehand.
        view->setCurrentItem(item);
        emit view->itemDoubleClicked(item, 0);
    }
    static void AcceptNode(frmScriptNode* dialog) { Find<QPushButton>(dialog, "cmdOK")->click(); }
    static void CancelNode(frmScriptNode* dialog) { Find<QPushButton>(dialog, "cmdCancel")->click(); }
    // Answers the next question box with the button.
    static void Answer(QMessageBox::StandardButton button, QString* text = nullptr) {
        // Has to be called before the step that opens the box. The string behind text is written
        // when the box appears, so it must live until then.
        OnModal<QMessageBox>([button, text](QMessageBox* box) {
            if (text) *text = box->text();
            box->button(button)->click();
        });
    }
    // Refers into CurrentScript, so it is called afresh after a step that replaces the script or
    // adds nodes.
    static std::vector<ScriptNode>& Nodes(int32_t cluster = 0) {
        return CurrentScript.NodeClusters[size_t(cluster)].Nodes;
    }
    static std::vector<int32_t> Selected(int32_t cluster = 0) {
        // Indexes in node order, so a test can compare them with a plain list.
        std::vector<int32_t> selected;
        for (size_t i = 0; i < Nodes(cluster).size(); ++i)
            if (Nodes(cluster)[i].Selected) selected.push_back(int32_t(i));
        return selected;
    }

    // A script of the nodes in cluster 0, with no text.
    static void Script(std::vector<ScriptNode> nodes) {
        // Starts from an empty script, so text, parameters and further clusters left by an earlier
        // part of a test are gone.
        CurrentScript = EventScript{};
        CurrentScript.HasClusterList = true;
        CurrentScript.NodeClusters.assign(1, NodeCluster{std::move(nodes)});
    }
    bool TextControlsHidden() const {
        // isVisible is also false for the controls of a hidden window, so this tells something
        // only while the window is shown.
        return !window_->checkInsert->isVisible() && !window_->buttonLocal->isVisible() &&
               !window_->insertList->isVisible();
    }

    std::unique_ptr<frmScript> window_;
};

TEST_F(FrmScriptTest, ANewScriptIsBuiltFromTheInsertListsSavedAndReopened) {
    frmScript* window = Open();
    // The new script opens as one start node. Its free exit makes it the parent of the next
    // insertion.
    ASSERT_EQ(Nodes().size(), 1u);
    EXPECT_EQ(Selected(), std::vector<int32_t>{0}) << "the start node's exit is free";

    // "if" typed on the canvas searches the expanded list; Enter inserts.
    Type(u'i');
    EXPECT_TRUE(window->checkInsert->isChecked());
    // The key that opened the list was also put into its search, so the box reads "if" and not
    // "f".
    Type(u'f');
    EXPECT_EQ(window->insertList->txtboxSearch->text(), QStringLiteral("if"));
    // The list is searched after a short delay, so the picked entry is read once that has passed.
    Wait(400);
    ASSERT_EQ(window->insertList->PickedKey(InsertListElement::Expanded), QStringLiteral("_If"));
    // Inserting opens the node dialog during the key press, so its answer is arranged first.
    OnModal<frmScriptNode>(AcceptNode);
    Key(QApplication::focusWidget(), Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    ASSERT_EQ(Nodes().size(), 2u);
    EXPECT_EQ(Nodes()[1].Path, QStringLiteral("_If"));
    // The dialog was accepted untouched, so these are the arguments the command starts with.
    EXPECT_EQ(Nodes()[1].Arguments, (std::vector<QString>{"1", "=", "1"}));
    EXPECT_EQ(Nodes()[0].Outputs, std::vector<int32_t>{1});
    EXPECT_FALSE(window->checkInsert->isChecked()) << "an accepted insertion collapses the list";
    // The new node becomes the selection and so the parent of the next one.
    EXPECT_EQ(Selected(), std::vector<int32_t>{1});
    EXPECT_TRUE(window->Modified);

    // A message box with two choices below the test's exit 0.
    OnModal<frmScriptNode>([](frmScriptNode* dialog) {
        test::TypeKeys(Find<QLineEdit>(dialog, "txtTEXT_1"), QStringLiteral("Go on?"));
        test::TypeKeys(Find<QLineEdit>(dialog, "txtTEXT_2"), QStringLiteral("Yes"));
        test::TypeKeys(Find<QLineEdit>(dialog, "txtTEXT_3"), QStringLiteral("No"));
        AcceptNode(dialog);
    });
    InsertEntry(0, "Message Box");
    ASSERT_EQ(Nodes().size(), 3u);
    EXPECT_EQ(Nodes()[2].Path, QStringLiteral("_MsgBox"));
    // The message box went to exit 0, the first free exit; exit 1, the ELSE side, stays free.
    EXPECT_EQ(Nodes()[1].Outputs, (std::vector<int32_t>{2, -1}));
    EXPECT_EQ(Nodes()[2].Outputs, (std::vector<int32_t>{-1, -1})) << "one exit per choice";

    {
        test::ModalGuard guard;
        window->buttonOK->click();
        EXPECT_EQ(guard.Shown(), 0) << "nothing overlaps, everything is connected";
    }
    EXPECT_TRUE(DialogAccepted);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(CurrentScript.NeedsCompile);
    // Exit 0 of the test gives the IF body and the free exit 1 an empty ELSE body. The three
    // message texts are joined into one string with "\Q" between them.
    EXPECT_EQ(CurrentScript.Text, QStringLiteral("IF 1 = 1\r\n"
                                                 "    MsgBox.Show(\"Go on?\" & \"\\Q\" & \"Yes\" & \"\\Q\" & \"No\")\r\n"
                                                 "    MsgBox.Hide\r\n"
                                                 "ELSE\r\n"
                                                 "ENDIF\r\n"))
        << CurrentScript.Text.toStdString();

    // Reopened: the same graph, the highest node with a free exit selected.
    const EventScript saved = CurrentScript;
    // Loading works on CurrentScript itself, so the reopened graph is compared with the copy taken
    // before.
    Open();
    ASSERT_EQ(Nodes().size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(Nodes()[i].Path, saved.NodeClusters[0].Nodes[i].Path);
        EXPECT_EQ(Nodes()[i].Outputs, saved.NodeClusters[0].Nodes[i].Outputs);
        EXPECT_EQ(Nodes()[i].Arguments, saved.NodeClusters[0].Nodes[i].Arguments);
    }
    // Nodes 1 and 2 both have a free exit; the one with the higher index is taken.
    EXPECT_EQ(Selected(), std::vector<int32_t>{2});
    EXPECT_EQ(window_->View(), ScriptView::Graph);
}

TEST_F(FrmScriptTest, ScriptsOpenInTheViewThatShowsThem) {
    // A graph of at most one node opens as the template's start node and
    // keeps its parameters.
    for (size_t count : {0u, 1u}) {
        // With no node and with a single one the outcome is the same: the lone Wait at (50, 60)
        // gives way to _Start at (0, 0). The text is empty here, which is what separates this case
        // from the script of text alone below.
        SCOPED_TRACE(count);
        std::vector<ScriptNode> nodes;
        if (count == 1) nodes.push_back(Node("Wait", 50, 60, {-1}, {"1"}));
        Script(nodes);
        CurrentScript.Parameters.resize(2);
        // A marker value, to show that the parameters come through the change to the template.
        CurrentScript.Parameters[1].Symbol = 7;
        frmScript* window = Open();
        ASSERT_EQ(Nodes().size(), 1u);
        EXPECT_EQ(Nodes()[0].Path, QStringLiteral("_Start"));
        EXPECT_EQ(Nodes()[0].X, 0.0f);
        EXPECT_EQ(Nodes()[0].Y, 0.0f);
        ASSERT_EQ(CurrentScript.Parameters.size(), 2u);
        EXPECT_EQ(CurrentScript.Parameters[1].Symbol, 7);
        EXPECT_TRUE(window->mnuModeItem[0]->isChecked());
        EXPECT_TRUE(window->checkInsert->isVisible());
        // Putting in the template does not count as an edit.
        EXPECT_FALSE(window->ucsMain->State().Changed);
    }

    // A cluster marked as text, and a script of text alone, open as text;
    // saved unchanged, the text stays as it was, byte for byte.
    const QString text = QStringLiteral("IF a = 1\r\n    Print(\"hi\")\r\nENDIF\r\n");
    for (bool marked : {true, false}) {
        // Marked, two connected nodes open as text because of the flag. Unmarked, the graph is cut
        // to one node and the text alone decides.
        SCOPED_TRACE(marked);
        Script({Node("_Start", 0, 0, {1}), Node("Wait", 0, 60, {-1}, {"1"})});
        if (!marked) Nodes().resize(1);
        CurrentScript.NodeClusters[0].ShownAsText = marked;
        CurrentScript.Text = text;
        frmScript* window = Open();
        EXPECT_EQ(window->View(), ScriptView::Text);
        EXPECT_TRUE(window->mnuModeItem[1]->isChecked());
        EXPECT_FALSE(window->mnuModeItem[0]->isChecked());
        EXPECT_EQ(window->views->currentWidget(), window->txtboxScript);
        EXPECT_TRUE(TextControlsHidden());
        EXPECT_FALSE(window->ucsMain->State().PaintEnabled);
        // The view shows plain line breaks and drops the final one. After saving, the script has
        // its CR LF pairs and its last line end, which the comparison with text below checks.
        EXPECT_EQ(window->txtboxScript->toPlainText(), QStringLiteral("IF a = 1\n    Print(\"hi\")\nENDIF"));
        Key(window->txtboxScript, Qt::Key_Escape);
        EXPECT_TRUE(window->isVisible()) << "Esc does not close the text view";
        window->buttonOK->click();
        EXPECT_TRUE(DialogAccepted);
        EXPECT_EQ(CurrentScript.Text, text);
        // Holds after both passes, so saving from the text view leaves the mark set even where the
        // script came without it.
        EXPECT_TRUE(CurrentScript.NodeClusters[0].ShownAsText);
    }

    // A graph the canvas refuses (a body that is its own holder) is shown
    // as a fault and opens as text, the graph kept as it was.
    Script({Node("_Start", 0, 0, {1}), Node("_ForLoop", 0, 60, {-1}, {"1", "2"})});
    // The loop's body is the very cluster that holds the loop, so following it would not end.
    Nodes()[1].SubCluster = 0;
    CurrentScript.Text = text;
    QString fault;
    // Armed before Open, because the box appears while the window loads.
    OnModal<QMessageBox>([&fault](QMessageBox* box) {
        fault = box->text();
        box->accept();
    });
    EXPECT_EQ(Open()->View(), ScriptView::Text);
    EXPECT_TRUE(fault.contains(QStringLiteral("names cluster 0"))) << fault.toStdString();
    ASSERT_EQ(Nodes().size(), 2u);
    EXPECT_EQ(Nodes()[1].SubCluster, 0);
    // Falling back to text does not mark the cluster as text.
    EXPECT_FALSE(CurrentScript.NodeClusters[0].ShownAsText);
    EXPECT_TRUE(TextControlsHidden());

    // Closed unchanged: no question, not accepted.
    Script({Node("_Start", 0, 0, {1}), Node("Wait", 0, 60, {-1}, {"1"})});
    {
        frmScript* window = Open();
        test::ModalGuard guard;
        window->buttonCancel->click();
        EXPECT_EQ(guard.Shown(), 0);
        EXPECT_FALSE(window->isVisible());
        EXPECT_FALSE(DialogAccepted);
    }

    // The caption by kind on cluster 0; "Sub Script" on any other.
    CurrentScript.NodeClusters.push_back(DefaultScript.NodeClusters[0]);
    // Cluster 1 was added above so that it can be opened. There the kind has no effect: 10 gives
    // "Map Script" on cluster 0 and "Sub Script" on cluster 1.
    const struct {
        int32_t kind, cluster;
        const char* caption;
    } captions[] = {{10, 0, "Map Script"}, {0, 0, "Zone Script"}, {13, 0, "Field Script"},
                    {14, 0, "Command"},    {10, 1, "Sub Script"}, {6, 1, "Sub Script"}};
    for (const auto& c : captions) EXPECT_EQ(Open(c.cluster, c.kind)->windowTitle(), QLatin1String(c.caption));
}

TEST_F(FrmScriptTest, TheCategoryColumnListsTheLegacyCategoriesOnlyWhenAsked) {
    // The setting is changed before the window is opened, and each pass opens a new one. The
    // legacy setting adds 27 - 23 = 4 labels, and the one under 120 is among them.
    for (const auto& [legacy, labels] : {std::pair{false, 23u}, std::pair{true, 27u}}) {
        GameSettings.LegacyTypedEvents = legacy;
        EXPECT_EQ(Open()->insertList->txtInsertCategory.size(), labels);
        EXPECT_EQ(window_->insertList->txtInsertCategory.count(120), legacy ? 1u : 0u);
    }
}

TEST_F(FrmScriptTest, SaveChecksTheGraphAndTheModeMenuSwitchesTheView) {
    // Overlapping nodes warn; a warning switched off lets Save go on.
    Script({Node("_Start", 0, 0, {1}), Node("Wait", 6, 4, {-1}, {"1"})});
    // Wait lies at (6, 4), almost on top of _Start at (0, 0), which is what Save warns about.
    frmScript* window = Open();
    OnModal<frmWarning>([](frmWarning* warning) {
        EXPECT_EQ(warning->lblText->text(), QStringLiteral("There is a node that is overlapping another node."));
        // The box is ticked before OK, so that its state is there when the warning closes.
        warning->chkAgain->setChecked(true);
        warning->cmdOK->click();
    });
    window->Save();
    EXPECT_TRUE(DialogAccepted);
    // The same overlap in a fresh script and a new window, to show that the switched-off warning
    // stays off beyond the window that showed it.
    Script({Node("_Start", 0, 0, {1}), Node("Wait", 6, 4, {-1}, {"1"})});
    window = Open();
    {
        test::ModalGuard guard;
        window->Save();
        EXPECT_EQ(guard.Shown(), 0);
    }
    EXPECT_TRUE(DialogAccepted) << "the switched-off warning counts as OK";
    EXPECT_FALSE(window->isVisible());

    // A graph the compiler refuses is shown and nothing is stored.
    Script({Node("_Start", 0, 0, {1}), Node("_ExitLoop", 0, 60, {})});
    // An exit-loop node outside a loop is what the compiler refuses. The marker text shows that a
    // failed Save leaves the old text alone.
    CurrentScript.Text = QStringLiteral("kept");
    window = Open();
    window->Save();
    // The compile error is shown through the host and not in a message box of the window, so it is
    // read from host_.
    ASSERT_EQ(host_.shown.size(), 1u);
    EXPECT_TRUE(host_.shown[0].startsWith(QStringLiteral("Compile Error: "))) << host_.shown[0].toStdString();
    EXPECT_FALSE(DialogAccepted);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(CurrentScript.Text, QStringLiteral("kept"));

    // To text: the compiled graph in the text view, the cluster marked.
    Script({Node("_Start", 0, 0, {1}), Node("Wait", 0, 60, {-1}, {"1"})});
    window = Open();
    // Switching to text asks first, and accepting lets it go on.
    OnModal<frmWarning>([](frmWarning* warning) { warning->cmdOK->click(); });
    window->mnuModeItem[1]->trigger();
    EXPECT_EQ(window->View(), ScriptView::Text);
    EXPECT_TRUE(window->mnuModeItem[1]->isChecked());
    // The mark is set by the switch itself, before anything is saved.
    EXPECT_TRUE(CurrentScript.NodeClusters[0].ShownAsText);
    EXPECT_TRUE(TextControlsHidden());
    EXPECT_TRUE(window->Modified);
    // Kept to compare with after the cancelled switch back.
    const QString compiled = window->txtboxScript->toPlainText();
    EXPECT_TRUE(compiled.startsWith(QStringLiteral("Wait"))) << compiled.toStdString();
    {
        test::ModalGuard guard;
        window->mnuModeItem[1]->trigger();
        EXPECT_EQ(guard.Shown(), 0) << "the checked view does nothing";
    }
    // "Graphical" cancelled keeps the text.
    OnModal<frmWarning>([](frmWarning* warning) { warning->cmdCancel->click(); });
    window->mnuModeItem[0]->trigger();
    EXPECT_EQ(window->View(), ScriptView::Text);
    // The menu marks have to agree with the view again after the refused switch.
    EXPECT_TRUE(window->mnuModeItem[1]->isChecked());
    EXPECT_FALSE(window->mnuModeItem[0]->isChecked());
    EXPECT_EQ(window->txtboxScript->toPlainText(), compiled);
    // Saved as text: the view's text and one CR LF.
    window->txtboxScript->setPlainText(QStringLiteral("Wait 2\nWait 3"));
    window->Save();
    EXPECT_EQ(CurrentScript.Text, QStringLiteral("Wait 2\r\nWait 3\r\n"));

    // Accepted "Graphical": the template, reloaded.
    window = Open();
    // The saved cluster is marked as text, so the window opened in the text view. Accepting drops
    // the text, and the graph becomes the start template rather than the old nodes.
    OnModal<frmWarning>([](frmWarning* warning) { warning->cmdOK->click(); });
    window->mnuModeItem[0]->trigger();
    EXPECT_EQ(window->View(), ScriptView::Graph);
    EXPECT_TRUE(CurrentScript.Text.isEmpty());
    ASSERT_EQ(Nodes().size(), 1u);
    EXPECT_EQ(Nodes()[0].Path, QStringLiteral("_Start"));
    EXPECT_TRUE(window->Modified);

    // A sub window offers no switch.
    CurrentScript.NodeClusters.push_back(DefaultScript.NodeClusters[0]);
    window = Open(1);
    EXPECT_FALSE(window->mnuModeItem[0]->isEnabled());
    EXPECT_FALSE(window->mnuModeItem[1]->isEnabled());
    test::ModalGuard guard;
    // Triggering a disabled action does nothing in Qt, so the handler is called directly to check
    // that it refuses by itself.
    window->mnuModeItem_Click(1);
    EXPECT_EQ(guard.Shown(), 0);
    EXPECT_EQ(window->View(), ScriptView::Graph);
    EXPECT_FALSE(CurrentScript.NodeClusters[1].ShownAsText);
}

TEST_F(FrmScriptTest, ClosingAChangedScriptAsksWhetherToSave) {
    // Cancel keeps the window open, No closes it without saving, and Yes saves, which is the one
    // case that leaves DialogAccepted true.
    const struct {
        QMessageBox::StandardButton answer;
        bool open, accepted;
    } cases[] = {{QMessageBox::Cancel, true, false}, {QMessageBox::No, false, false}, {QMessageBox::Yes, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.answer));
        Script({Node("_Start", 0, 0, {1}), Node("Wait", 0, 60, {-1}, {"1"})});
        frmScript* window = Open();
        // Set by hand, since nothing was edited; an unmodified window would close without asking.
        window->Modified = true;
        QString question;
        Answer(c.answer, &question);
        window->buttonCancel->click();
        EXPECT_EQ(question, QStringLiteral("Would you like to save the script before closing?"));
        EXPECT_EQ(window->isVisible(), c.open);
        EXPECT_EQ(DialogAccepted, c.accepted);
    }
}

TEST_F(FrmScriptTest, InsertedNodesAreEditedAndContainersOpenTheirBody) {
    // With no free exit anywhere the list does not open: the "Problem" box
    // says why.
    {
        // Wait leads back to node 0, so both exits are taken and there is no place for a new node.
        Script({Node("_Start", 0, 0, {1}), Node("Wait", 0, 60, {0}, {"1"})});
        frmScript* full = Open();
        QString problem;
        Answer(QMessageBox::Ok, &problem);
        full->checkInsert->click();
        EXPECT_EQ(problem, QStringLiteral("You must select at least one free event to be the parent first."));
        EXPECT_FALSE(full->checkInsert->isChecked());
        EXPECT_FALSE(full->insertList->Expanded());
    }
    CurrentScript = DefaultScript;

    // The node dialog cancelled: the node goes again, the list stays open.
    frmScript* window = Open();
    window->checkInsert->click();
    ASSERT_TRUE(window->checkInsert->isChecked());
    OnModal<frmScriptNode>(CancelNode);
    InsertEntry(1, "If");
    EXPECT_EQ(Nodes().size(), 1u);
    // Taking the node out also has to free the parent's exit, back to -1, and leave the window
    // unmodified.
    EXPECT_EQ(Nodes()[0].Outputs, std::vector<int32_t>{-1});
    EXPECT_TRUE(window->checkInsert->isChecked());
    EXPECT_FALSE(window->Modified);

    // A container accepted opens its body in a sub window over the same
    // script: accepted, its changes stay and its text goes into the node;
    // cancelled, the script is as it was before the sub window.
    for (bool accept : {true, false}) {
        SCOPED_TRACE(accept);
        // Both passes start from the template, so the new container is node 1 and its body cluster
        // 1.
        CurrentScript = DefaultScript;
        window = Open();
        window->checkInsert->click();
        EventScript before;
        QString caption;
        OnModal<frmScriptNode>([&](frmScriptNode* dialog) {
            // The sub window opens after the node dialog is accepted, so its handler is armed from
            // inside the first handler, before AcceptNode.
            OnModal<frmScript>([&](frmScript* sub) {
                // Taken as the sub window opens, before the handler changes anything in it.
                before = CurrentScript;
                caption = sub->windowTitle();
                Nodes(sub->Cluster())[0].X = 50;
                // The node is changed directly in CurrentScript, past the window, so the flag is
                // set by hand; without it cancelling would not ask.
                sub->Modified = true;
                if (accept) {
                    sub->Save();
                } else {
                    // Cancelling a modified sub window brings up the save question; No throws its
                    // changes away.
                    Answer(QMessageBox::No);
                    sub->buttonCancel_Click();
                }
            });
            AcceptNode(dialog);
        });
        InsertEntry(1, "For Loop");
        EXPECT_EQ(caption, QStringLiteral("Sub Script"));
        // Holds in both passes: cancelling the sub window undoes what was done in it, not the
        // insertion of the container.
        ASSERT_EQ(CurrentScript.NodeClusters.size(), 2u);
        ASSERT_EQ(Nodes().size(), 2u);
        EXPECT_EQ(Nodes()[1].Path, QStringLiteral("_ForLoop"));
        EXPECT_EQ(Nodes()[1].SubCluster, 1);
        if (accept) {
            EXPECT_EQ(Nodes(1)[0].X, 50.0f);
            // The text left by the sub window's Save is also stored in the container node.
            EXPECT_EQ(Nodes()[1].SubClusterText, CurrentScript.Text);
        } else {
            EXPECT_EQ(Nodes(1)[0].X, 0.0f);
            EXPECT_EQ(CurrentScript.Text, before.Text);
        }
        // The accepted insertion marks the outer window as changed, whichever way the sub window
        // ended.
        EXPECT_TRUE(window->Modified);
    }
}

TEST_F(FrmScriptTest, TheCanvasEventsEditNodesAndPlaceTheNextOne) {
    // Node 0 leads to 1 and 1 to 2, whose two exits are free. The loop, node 3, stands apart and
    // gets cluster 1 as its body.
    Script({Node("_Start", 0, 0, {1}), Node("Screen.Shake", 0, 60, {2}), Node("_If", 0, 120, {-1, -1}, {"a", "=", "b"}),
            Node("_ForLoop", 100, 0, {-1}, {"1", "2"})});
    Nodes()[3].SubCluster = 1;
    CurrentScript.NodeClusters.push_back(DefaultScript.NodeClusters[0]);
    frmScript* window = Open();

    // A double-click on a node without arguments opens nothing; the Edit
    // menu opens the node dialog on it.
    {
        test::ModalGuard guard;
        // The flags tell where the request comes from: the second argument is set for a
        // double-click, the third for the Edit menu.
        window->ucsMain_EditNode(1, true, false);
        EXPECT_EQ(guard.Shown(), 0);
    }
    bool edited = false;
    OnModal<frmScriptNode>([&edited](frmScriptNode* dialog) {
        edited = true;
        AcceptNode(dialog);
    });
    window->ucsMain_EditNode(1, false, true);
    EXPECT_TRUE(edited);
    // Accepting the dialog counts as a change even though nothing in it was altered.
    EXPECT_TRUE(window->Modified);

    // A double-clicked container opens a second window on its cluster.
    QString caption;
    int32_t cluster = -1;
    OnModal<frmScript>([&](frmScript* sub) {
        caption = sub->windowTitle();
        cluster = sub->Cluster();
        // The sub window is unchanged and closes without a question, so no handler for one is
        // needed.
        sub->buttonCancel_Click();
    });
    window->ucsMain_EditNode(3, true, false);
    EXPECT_EQ(caption, QStringLiteral("Sub Script"));
    EXPECT_EQ(cluster, 1);

    // An unknown command is refused with the information box.
    Nodes()[1].Path = QStringLiteral("Gone");
    QString title;
    // The node now has a path that the object model does not know.
    OnModal<QMessageBox>([&title](QMessageBox* box) {
        title = box->windowTitle();
        box->accept();
    });
    window->ucsMain_EditNode(1, false, true);
    EXPECT_EQ(title, QStringLiteral("Depricated Feature"));

    // Over an exit the tip tells when the flow leaves through it.
    ScriptCanvasState& state = window->ucsMain->State();
    // The hover is set by hand to exit 1 of the test "a = b". Exit 0 is the way for a match, so
    // the tip for exit 1 words the opposite.
    state.HoverNode = 2;
    state.HoverOutput = 1;
    window->ucsMain_MouseMove(0, 0, 30, 40);
    EXPECT_TRUE(window->tip->isVisible());
    EXPECT_EQ(window->tip->toPlainText(), QStringLiteral("a is not equal to b"));
    // The mouse moves over the surface that holds the insert list, not over the canvas.
    test::SendMouse(window->insertList->parentWidget(), QEvent::MouseMove, QPointF(2, 2), Qt::NoButton, Qt::NoButton);
    EXPECT_FALSE(window->tip->isVisible()) << "the window's own surface hides it";

    // A double-click on the empty canvas opens the expanded list and places
    // the next node at that point, still below the selected parent.
    const QPoint pixel(20, 30);
    // ucsMain_DblClick is given no position, so the pointer is put in place first. The position is
    // read back from the cursor and turned into canvas coordinates by TransformPoint, which
    // changes x and y in place, so the expected point is the one the cursor really has.
    QCursor::setPos(window->ucsMain->mapToGlobal(pixel));
    const QPoint at = window->ucsMain->mapFromGlobal(QCursor::pos());
    int32_t x = at.x(), y = at.y();
    window->ucsMain->TransformPoint(x, y);
    // The selected node 2 becomes the parent, although the pointer decides where the new node is
    // placed.
    window->ucsMain->SelectNode(2, true);
    window->ucsMain_DblClick();
    EXPECT_TRUE(window->checkInsert->isChecked());
    EXPECT_TRUE(window->InsertAtPoint);
    OnModal<frmScriptNode>(AcceptNode);
    InsertEntry(1, "If");
    ASSERT_EQ(Nodes().size(), 5u);
    EXPECT_EQ(Nodes()[4].X, float(x));
    EXPECT_EQ(Nodes()[4].Y, float(y));
    // Four nodes were there, so the new one has index 4, and it is linked to the first free exit
    // of node 2.
    EXPECT_EQ(Nodes()[2].Outputs, (std::vector<int32_t>{4, -1}));
}

TEST_F(FrmScriptTest, TheWindowTakesItsKeysBeforeItsControls) {
    frmScript* window = Open();
    QWidget* canvas = window->ucsMain;
    // Ctrl with a letter is the canvas's.
    Key(canvas, Qt::Key_Z, Qt::ControlModifier, QStringLiteral("z"));
    // The event carries the text "z", so it would open the list if the modifier were not looked
    // at.
    EXPECT_FALSE(window->checkInsert->isChecked());
    // Page Up zooms in, Page Down out.
    const float zoom = window->ucsMain->State().Zoom;
    Key(canvas, Qt::Key_PageUp);
    EXPECT_GT(window->ucsMain->State().Zoom, zoom);
    // Sent twice: the first press takes back the Page Up, the second is there to go below the
    // starting zoom.
    Key(canvas, Qt::Key_PageDown);
    Key(canvas, Qt::Key_PageDown);
    EXPECT_LT(window->ucsMain->State().Zoom, zoom);
    // A letter opens the expanded list and searches for it.
    Key(canvas, Qt::Key_W, Qt::NoModifier, QStringLiteral("w"));
    EXPECT_TRUE(window->checkInsert->isChecked());
    EXPECT_TRUE(window->insertList->lvwInsert[1]->isVisible());
    EXPECT_EQ(window->insertList->txtboxSearch->text(), QStringLiteral("w"));
    // Keys of other controls reach the expanded list; Esc collapses it and
    // leaves the window open.
    Key(window->buttonOK, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    // Although sent to the OK button, the letter is added to the search.
    EXPECT_EQ(window->insertList->txtboxSearch->text(), QStringLiteral("wa"));
    Key(window->buttonOK, Qt::Key_Escape);
    EXPECT_FALSE(window->checkInsert->isChecked());
    EXPECT_TRUE(window->isVisible());
    // Collapsing also empties the search, back to its resting text.
    EXPECT_EQ(window->insertList->txtboxSearch->text(), QStringLiteral("Search"));
}

TEST_F(FrmScriptTest, ATriggersEditOpensItsScriptAndStoresTheSavedOneInThatTriggerOnly) {
    // Connects the trigger list's script button to the real script editor, which the list reaches
    // through this hook.
    InstalledTriggerEditors.editScript = EditScript;
    EventTrigger trigger;
    trigger.Event = InternSymbol(u"Trigger.Zone.Entered");
    trigger.Script.Text = QStringLiteral("Wait 1\r\n");
    // Both triggers have the same event and will differ in their text alone, so a save into the
    // wrong one shows up.
    CurrentTriggers = {trigger, trigger};
    CurrentTriggers[1].Script.Text = QStringLiteral("Wait 2\r\n");
    ucTriggerList list;
    list.setTriggerPath(QStringLiteral("Zone"));
    list.setTriggerStyle(0);
    list.show();
    // The second entry is chosen because a mix-up with index 0 would go unnoticed with the first.
    list.setListIndex(1);
    QString caption, shown;
    int32_t event = -1;
    // The editor runs inside the button's click, so it is driven from this handler. The values are
    // copied out, as the window is not at hand afterwards.
    OnModal<frmScript>([&](frmScript* editor) {
        caption = editor->windowTitle();
        event = editor->ScriptEventIndex;
        shown = editor->txtboxScript->toPlainText();
        editor->txtboxScript->setPlainText(QStringLiteral("Wait 3"));
        editor->buttonOK->click();
    });
    list.buttonScript->click();
    EXPECT_EQ(caption, QStringLiteral("Zone Script"));
    EXPECT_EQ(event, 1) << "the trigger's index";
    EXPECT_EQ(shown, QStringLiteral("Wait 2"));
    // The new text gets its final CR LF on saving, while trigger 0 keeps its own text.
    EXPECT_EQ(CurrentTriggers[1].Script.Text, QStringLiteral("Wait 3\r\n"));
    EXPECT_TRUE(CurrentTriggers[1].Script.NeedsCompile);
    EXPECT_EQ(CurrentTriggers[0].Script.Text, QStringLiteral("Wait 1\r\n"));
}

#ifdef TK_DEMO_PROJECT
// Every script of the generated demo game opens in its view and, saved
// without a change, keeps its text and its graph.
TEST_F(FrmScriptTest, EveryScriptOfTheDemoGameSavesUnchanged) {
    // TK_DEMO_PROJECT has to be a string literal, as QStringLiteral needs one at compile time.
    const QDir demo(QStringLiteral(TK_DEMO_PROJECT));
    // The scripts are copied out of the maps, which are gone after their pass of the loop.
    std::vector<std::pair<QString, EventScript>> scripts;
    // An event without text or graph opens as the template instead.
    const auto take = [&scripts](const QString& where, const EventScript& script) {
        // A lone node counts as no graph, since the editor would replace it with its start
        // template. A text of blanks counts as none.
        const bool graph = !script.NodeClusters.empty() && script.NodeClusters[0].Nodes.size() > 1;
        if (!script.Text.trimmed().isEmpty() || graph) scripts.emplace_back(where, script);
    };
    // Each script is stored with a label made of its file and its place there, which SCOPED_TRACE
    // prints if a check fails.
    for (const QString& name : demo.entryList({QStringLiteral("*.qmp"), QStringLiteral("*.qui")}, QDir::Files)) {
        const GameMap map = ReadMapFile(ReadFileBytes(demo.filePath(name)), name);
        for (size_t k = 0; k < map.Scripts.size(); ++k) take(name + QStringLiteral(" event %1").arg(k), map.Scripts[k]);
        for (const Door& door : map.Doors)
            for (const EventScript& script : door.Scripts) take(name + QStringLiteral(" door ") + door.Name, script);
        for (const SpawnPoint& spawn : map.SpawnPoints)
            for (const EventScript& script : spawn.Scripts) take(name + QStringLiteral(" spawn ") + spawn.Name, script);
        for (const Zone& zone : map.Zones)
            for (const EventTrigger& trigger : zone.Triggers) take(name + QStringLiteral(" zone ") + zone.Name, trigger.Script);
        for (const InterfaceField& field : map.Fields)
            for (const EventScript& script : field.Scripts) take(name + QStringLiteral(" field ") + field.Name, script);
        for (const Actor& actor : map.Actors)
            for (const EventTrigger& trigger : actor.Triggers) take(name + QStringLiteral(" actor ") + actor.Name, trigger.Script);
    }
    // Without this a project folder with no scripts would pass with nothing tested.
    ASSERT_FALSE(scripts.empty());
    for (const auto& [where, script] : scripts) {
        SCOPED_TRACE(where.toStdString());
        // CurrentScript is a second copy, so script keeps the state from before the save to
        // compare with.
        CurrentScript = script;
        frmScript* window = Open();
        {
            test::ModalGuard guard;
            window->buttonOK->click();
            // A warning about overlapping nodes would show up here as well as a question.
            EXPECT_EQ(guard.Shown(), 0);
        }
        ASSERT_TRUE(DialogAccepted);
        EXPECT_EQ(CurrentScript.Text, script.Text);
        // The sizes are asserted before indexing, so that a missing cluster or node ends the test
        // instead of reading past the end.
        ASSERT_EQ(CurrentScript.NodeClusters.size(), script.NodeClusters.size());
        for (size_t c = 0; c < script.NodeClusters.size(); ++c) {
            const auto& before = script.NodeClusters[c].Nodes;
            const auto& after = CurrentScript.NodeClusters[c].Nodes;
            ASSERT_EQ(after.size(), before.size());
            for (size_t i = 0; i < before.size(); ++i) {
                // The comparison covers the command, its arguments and its links; positions and
                // selection are left out.
                EXPECT_EQ(after[i].Path, before[i].Path);
                EXPECT_EQ(after[i].Arguments, before[i].Arguments);
                EXPECT_EQ(after[i].Outputs, before[i].Outputs);
            }
        }
    }
}
#endif

}  // namespace
}  // namespace tk
