/*
 * Shows CurrentScript either as a graph on the canvas or as text and writes the edited result back
 * to it. An opener sets the kind, the event index and the cluster, then calls Form_Load and exec,
 * in that order. The canvas, the insert lists and the text view report through signals; the
 * handlers change CurrentScript and mark Modified. A switch to the graph runs Form_Load again, so
 * the load has to stand being repeated. The outcome travels in the global DialogAccepted, and a
 * container's body is edited by a nested window over the same global script.
 */
#include "editor/script_editor/windows/frm_script.h"

#include "editor/map/map_panel_state.h"
#include "editor/project/default_records.h"
#include "editor/project/editor_paths.h"
#include "editor/project/editor_state.h"
#include "editor/script/object_model.h"
#include "editor/script_editor/insert_list.h"
#include "editor/script_editor/node_insertion.h"
#include "editor/script_editor/script_window.h"
#include "editor/script_editor/text_color_scheme.h"
#include "editor/script_editor/windows/exit_tip.h"
#include "editor/script_editor/windows/frm_script_test.h"
#include "editor/script_editor/windows/frm_variables.h"
#include "editor/script_editor/windows/insert_list_panel.h"
#include "editor/script_editor/windows/node_editing.h"
#include "editor/script_editor/windows/script_text_refresh.h"
#include "editor/script_editor/windows/script_text_view.h"
#include "editor/script_editor/windows/uc_script.h"
#include "editor/shell/translate_form.h"
#include "editor/shell/warning_dialog.h"
#include "editor/shell/window_utilities.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCursor>
#include <QDir>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tk {

namespace {

// Borrowed, not owned; null until UseScriptEditorMedia has been called. EditCurrentScript hands it
// to the window at construction, so an open window keeps the pointer it was given.
EditorMedia* scriptEditorMedia = nullptr;

// The compiler's catalogue while no object model is loaded.
const colObjectModel& ModelOrEmpty() {
    // Static, so that the reference returned below stays valid after the call.
    static const colObjectModel empty;
    return ObjectModel ? *ObjectModel : empty;
}

// A QDialog lets a focused auto-default button answer Enter. That is turned off here, so the calls
// to setDefault on buttonOK alone decide what Enter presses.
QPushButton* NewButton(QWidget* parent, const char* name, const QString& caption, int width) {
    auto* button = Named(new QPushButton(caption, parent), name);
    button->setAutoDefault(false);
    button->resize(width, 21);
    return button;
}

}  // namespace

void ScriptEditorWindowGlobals::Reset() { scriptEditorMedia = nullptr; }

// What the window remembers between events, apart from the state the canvas keeps itself.
struct frmScript::Private {
    EditorMedia* media = nullptr;
    // The surface below the menu bar that the controls are laid out on.
    QWidget* surface = nullptr;
    // Keeps the one-time half of Form_Load from running again when a switch to the graph reloads
    // the window.
    bool initialised = false;
    // The view on screen; only ShowView changes it, together with the menu checks and the controls
    // that depend on it.
    ScriptView view = ScriptView::Graph;
    ExitTipState tipState;
};

// Builds and connects the controls but loads no script. The kind, the event index and the cluster
// are set after construction, and Form_Load reads them.
frmScript::frmScript(EditorMedia* media, QWidget* owner) : QDialog(owner), d_(std::make_unique<Private>()) {
    d_->media = media;
    setObjectName(QStringLiteral("frmScript"));
    setWindowTitle(QString::fromLatin1(InitialScriptCaption));
    setFont(QFont(QStringLiteral("Courier New")));
    resize(760, 520);

    menuBar = new QMenuBar(this);
    mnuScript = Named(menuBar->addMenu(QStringLiteral("Script")), "mnuScript");
    mnuScriptTest = Named(mnuScript->addAction(QStringLiteral("Test")), "mnuScriptTest");
    mnuMode = Named(menuBar->addMenu(QStringLiteral("Mode")), "mnuMode");
    const char* modes[] = {"Graphical", "Textual"};
    // Item 0 is the graph and item 1 the text; mnuModeItem_Click and ShowView rely on the same
    // order. The action emits triggered when it is chosen and not on setChecked, so ShowView can
    // set the checks without starting another switch.
    for (int32_t i = 0; i < 2; ++i) {
        mnuModeItem[size_t(i)] = Named(mnuMode->addAction(QString::fromLatin1(modes[i])), "mnuModeItem", i);
        mnuModeItem[size_t(i)]->setCheckable(true);
        connect(mnuModeItem[size_t(i)], &QAction::triggered, this, [this, i] { mnuModeItem_Click(i); });
    }
    mnuHelp = Named(menuBar->addAction(QStringLiteral("Help")), "mnuHelp");
    connect(mnuScriptTest, &QAction::triggered, this, &frmScript::mnuScriptTest_Click);
    connect(mnuHelp, &QAction::triggered, this, &frmScript::mnuHelp_Click);

    d_->surface = new QWidget(this);
    // With tracking on, moves arrive without a button held. One that reaches the surface itself,
    // and not the canvas, hides the exit tip in eventFilter.
    d_->surface->setMouseTracking(true);
    d_->surface->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setMenuBar(menuBar);
    layout->addWidget(d_->surface);

    QWidget* surface = d_->surface;
    views = Named(new QStackedWidget(surface), "views");
    ucsMain = Named(new ucScript(media), "ucsMain");
    txtboxScript = Named(new ScriptTextView, "txtboxScript");
    txtboxScript->setFont(QFont(QStringLiteral("Courier New")));
    // The canvas and the text view were created without a parent; addWidget gives them to the
    // stack, which owns them from here on.
    views->addWidget(ucsMain);
    views->addWidget(txtboxScript);
    insertList = new InsertListPanel(surface);
    checkInsert = Named(new QCheckBox(QStringLiteral("Expand &Events"), surface), "checkInsert");
    buttonLocal = NewButton(surface, "buttonLocal", QStringLiteral("Edit &Local Variable"), 137);
    buttonOK = NewButton(surface, "buttonOK", QStringLiteral("Save"), 65);
    buttonCancel = NewButton(surface, "buttonCancel", QStringLiteral("Close"), 65);
    buttonOK->setDefault(true);
    txtboxScript->SaveButton = buttonOK;
    tip = NewExitTip(surface);

    connect(buttonOK, &QPushButton::clicked, this, &frmScript::Save);
    connect(buttonCancel, &QPushButton::clicked, this, &frmScript::buttonCancel_Click);
    connect(buttonLocal, &QPushButton::clicked, this, &frmScript::buttonLocal_Click);
    // Connected to clicked and not to toggled: setChecked emits no click, so ShowView and
    // SetInsertExpanded can set the box without running the handler behind their own steps.
    connect(checkInsert, &QCheckBox::clicked, this, &frmScript::checkInsert_Click);
    connect(insertList, &InsertListPanel::InsertRequested, this, &frmScript::InsertFromList);
    connect(insertList, &InsertListPanel::CollapseRequested, this, [this] { SetInsertExpanded(false); });
    connect(ucsMain, &ucScript::EditNode, this, &frmScript::ucsMain_EditNode);
    connect(ucsMain, &ucScript::DblClick, this, &frmScript::ucsMain_DblClick);
    connect(ucsMain, &ucScript::MouseMove, this, &frmScript::ucsMain_MouseMove);

    // The window sees the keys of its controls before they do.
    for (QWidget* control : std::initializer_list<QWidget*>{ucsMain, insertList->lvwInsert[0], insertList->lvwInsert[1],
                                                             checkInsert, buttonLocal, buttonOK, buttonCancel})
        control->installEventFilter(this);
}

// Defined here because Private is complete only in this file, and the unique_ptr needs the
// complete type to delete it.
frmScript::~frmScript() = default;

// Only stores the index in the canvas state. Nothing is reloaded until Form_Load runs, so the call
// has to come before it.
void frmScript::SetCluster(int32_t cluster) { ucsMain->State().ClusterIndex = cluster; }

int32_t frmScript::Cluster() const { return ucsMain->State().ClusterIndex; }

ScriptView frmScript::View() const { return d_->view; }

// Runs once for a new window and again on each switch to the graph. It clears the three flags that
// ScriptChanged reads, so a caller that wants the reload to count as a change sets Modified
// afterwards.
void frmScript::Form_Load() {
    Modified = false;
    txtboxScript->Modified = false;
    DialogAccepted = false;
    Updating = true;
    // The caption is built from the current window title, as TranslateForm leaves it. A second run
    // would take the finished caption as its input.
    if (!d_->initialised) {
        TextColorScheme().UpdateColors();
        SetTextViewBackground(*txtboxScript);
        insertList->Initialise(GameSettings.LegacyTypedEvents != 0, EditorSettingsFile());
        TranslateForm(this);
        setWindowTitle(ScriptEditorCaption(ScriptEditorKind, Cluster(), windowTitle()));
        d_->initialised = true;
    }
    txtboxScript->ListContext.editorKind = ScriptEditorKind;
    txtboxScript->ListContext.eventIndex = ScriptEventIndex;
    insertList->Load();
    for (QAction* item : mnuModeItem) item->setEnabled(ModeSwitchOffered(Cluster()));
    // This gets CurrentScript before its text is read below, so the text view shows the script as
    // the preparation left it. The view returned is a first choice: a graph that fails to load
    // turns it into Text.
    ScriptView view = PrepareScriptForOpening(CurrentScript, Cluster(), DefaultScript);
    ShowText(CurrentScript.Text);
    if (view == ScriptView::Graph) {
        ShowView(ScriptView::Graph);
        QString fault;
        if (!ucsMain->Model().LoadGraph(fault)) {
            // The graph stays as it is; its script can still be read and
            // saved as text.
            ShowMessageBox(this, QMessageBox::Information, QStringLiteral("Problem"), fault);
            view = ScriptView::Text;
        }
    }
    if (view == ScriptView::Text) ShowView(ScriptView::Text);
    // Cleared after the graph is loaded, so nothing the load did to the canvas state counts as an
    // edit by the user.
    ucsMain->State().Changed = false;
    Updating = false;
}

// Replaces the whole content of the text view and colours it anew. Updating is set around both
// calls because setPlainText emits textChanged for a change the user did not type.
void frmScript::ShowText(const QString& stored) {
    txtboxScript->Updating = true;
    txtboxScript->setPlainText(TextViewText(stored));
    RefreshCode(*txtboxScript, true);
    txtboxScript->Updating = false;
}

// Switches what is on screen and leaves the script alone. The insert list starts collapsed in
// either view. Since setChecked does not run checkInsert_Click, the list, the painting flag, the
// default button and the layout are set here directly.
void frmScript::ShowView(ScriptView view) {
    d_->view = view;
    const bool graph = view == ScriptView::Graph;
    mnuModeItem[0]->setChecked(graph);
    mnuModeItem[1]->setChecked(!graph);
    checkInsert->setChecked(false);
    insertList->SetExpanded(false);
    views->setCurrentWidget(graph ? static_cast<QWidget*>(ucsMain) : txtboxScript);
    ucsMain->State().PaintEnabled = graph;
    buttonLocal->setVisible(graph);
    checkInsert->setVisible(graph);
    insertList->setVisible(graph);
    buttonOK->setDefault(true);
    LayOut();
}

bool frmScript::EscapeCloses() const { return d_->view == ScriptView::Graph && !checkInsert->isChecked(); }

// Places the controls from the surface's size, the buttons' own sizes and the state of the expand
// box, so it can be repeated after any change to one of them. The buttons are only moved, as their
// sizes are inputs to the calculation. The order of the raise calls matters: the insert list goes
// above the views, and the tip, raised last, above both.
void frmScript::LayOut() {
    const ScriptWindowLayout place =
        LayOutScriptWindow(d_->surface->size(), buttonOK->size(), buttonCancel->size(), buttonLocal->size(),
                           checkInsert->sizeHint().height(), checkInsert->isChecked());
    views->setGeometry(d_->view == ScriptView::Text ? place.text : place.canvas);
    insertList->setGeometry(place.insertList);
    insertList->raise();
    buttonCancel->move(place.cancel.topLeft());
    buttonOK->move(place.ok.topLeft());
    buttonLocal->move(place.local.topLeft());
    checkInsert->setGeometry(place.checkInsert);
    tip->raise();
}

// Both callbacks capture this window, so the host must not outlive it; Save uses it for one call
// only. The first returns the warning's answer to the saver, the second selects a node on the
// canvas.
ScriptSaveHost frmScript::SaveHost() {
    return {[this](const QString& text) { return frmWarning::Display(text, QString(), this); },
            [this](int32_t node) { ucsMain->SelectNode(node, true); }};
}

// Stores the edited script and closes the window when that succeeds. A refused save returns before
// anything below runs and leaves the window open with its contents.
void frmScript::Save() {
    RefreshCode(*txtboxScript, true);
    const ScriptCompileContext context{ModelOrEmpty(), CustomEvents};
    const ScriptSaveResult result = SaveEditedScript(CurrentScript, Cluster(), d_->view,
                                                     StoredText(txtboxScript->toPlainText()), context, SaveHost());
    if (!result.saved) return;
    if (d_->view == ScriptView::Graph) {
        // The text view writes the compiled jumps in the form the script
        // compiler reads; what it then holds is stored.
        txtboxScript->Updating = true;
        // The text enters the view with single line feeds, so a stored "a\r\nb" goes in as "a\nb".
        // StoredText later takes the coloured content back to the stored form.
        txtboxScript->setPlainText(QString(CurrentScript.Text).replace(QLatin1String("\r\n"), QLatin1String("\n")));
        RefreshCode(*txtboxScript, true);
        txtboxScript->Updating = false;
        CurrentScript.Text = StoredText(txtboxScript->toPlainText());
    }
    // Hides the window and ends exec. closeEvent tests isVisible after calling Save to learn
    // whether this point was reached.
    done(QDialog::Accepted);
}

// Index 0 asks for the graph, any other index for the text. SwitchScriptView decides whether the
// switch happens; it also gets Updating, which is true while Form_Load is running.
void frmScript::mnuModeItem_Click(int32_t index) {
    const ScriptView chosen = index == 0 ? ScriptView::Graph : ScriptView::Text;
    const ScriptCompileContext context{ModelOrEmpty(), CustomEvents};
    const ModeSwitchResult result =
        SwitchScriptView(CurrentScript, Cluster(), d_->view, chosen, Updating, context,
                         [this](const QString& text) { return frmWarning::Display(text, QString(), this); });
    if (!result.switched) {
        // The menu's own check toggles; the view decides it.
        mnuModeItem[0]->setChecked(d_->view == ScriptView::Graph);
        mnuModeItem[1]->setChecked(d_->view == ScriptView::Text);
        return;
    }
    if (chosen == ScriptView::Graph) {
        // The graph is built by a full load from CurrentScript, which also chooses the view. If
        // the graph cannot be loaded, the window ends up showing text again.
        Form_Load();
    } else {
        ShowText(result.text);
        ShowView(ScriptView::Text);
    }
    // Has to follow Form_Load, which clears Modified. Set earlier, the switch would not count as a
    // change and closing might not ask to save.
    Modified = true;
}

// The canvas is taken out with its own Hide while the variables dialog is open and brought back
// whatever the answer. The history entry comes after the edit and only on a change, so a cancelled
// dialog adds none.
void frmScript::buttonLocal_Click() {
    ucsMain->Hide();
    const bool changed = EditLocalVariables(CurrentScript, this);
    ucsMain->Show();
    if (!changed) return;
    ucsMain->AddHistory();
    Modified = true;
}

// Each part keeps its own flag: the canvas, this window and the text view. One of them is enough
// to make closing ask.
bool frmScript::ScriptChanged() const { return ucsMain->State().Changed || Modified || txtboxScript->Modified; }

int frmScript::AskSaveBeforeClosing() {
    QMessageBox box(QMessageBox::Question, QString::fromLatin1(SaveBeforeClosingTitle),
                    QString::fromLatin1(SaveBeforeClosingText),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
    // Plain text keeps Qt from reading the wording as markup. Esc in the box counts as Cancel, as
    // that is the box's escape button.
    box.setTextFormat(Qt::PlainText);
    return box.exec();
}

// Yes leaves closing to Save, so a refused save keeps the window open. No only leaves the switch
// and goes on to the rejection below. Cancel, or any other answer, returns to the editing.
void frmScript::buttonCancel_Click() {
    if (ScriptChanged()) {
        switch (AskSaveBeforeClosing()) {
            case QMessageBox::Yes: Save(); return;
            case QMessageBox::No: break;
            default: return;
        }
    }
    DialogAccepted = false;
    done(QDialog::Rejected);
}

void frmScript::mnuScriptTest_Click() {
    ucsMain->Hide();
    RunScriptTest(CurrentScript, this);
    ucsMain->Show();
}

void frmScript::mnuHelp_Click() {
    ShowHelpTopic(this, QDir(EditorShareFolder()).filePath(QStringLiteral("Help")),
                  QStringLiteral("scripting/Tutorial.html"));
}

// Null when the index lies outside the script: with three clusters, 0 to 2 give a pointer and 3
// gives null. The pointer leads into CurrentScript's own vector, so it must not be kept across a
// call that may add clusters.
NodeCluster* frmScript::ShownCluster() const {
    const int32_t cluster = Cluster();
    if (cluster < 0 || size_t(cluster) >= CurrentScript.NodeClusters.size()) return nullptr;
    return &CurrentScript.NodeClusters[size_t(cluster)];
}

// Calls the handler itself because setChecked emits no click. Expanding can be refused when no
// parent can be selected, so a caller that needs the list open must look at checkInsert again, as
// WindowKey does.
void frmScript::SetInsertExpanded(bool on) {
    checkInsert->setChecked(on);
    checkInsert_Click();
}

// Applies the state of the expand box. It first forgets the point of an earlier double click, so a
// list opened through the box or a key does not insert there; ucsMain_DblClick sets the point's
// flag only after this has run.
void frmScript::checkInsert_Click() {
    InsertAtPoint = false;
    bool on = checkInsert->isChecked();
    if (on) {
        NodeCluster* shown = ShownCluster();
        if (shown == nullptr || !EnsureParentSelected(*shown)) {
            ShowMessageBox(this, QMessageBox::Information, NoParentTitle, NoParentText);
            checkInsert->setChecked(false);
            on = false;
        }
    }
    insertList->SetExpanded(on);
    // The canvas paints only in the graph view with the list collapsed. closeEvent restores the
    // flag by the same rule.
    ucsMain->State().PaintEnabled = !on && d_->view == ScriptView::Graph;
    // Enter and Esc reach the expanded list while it is shown.
    buttonOK->setDefault(!on);
    LayOut();
}

// Inserts the command picked in one of the two lists. Nothing happens without a picked key,
// without an object model or when the model does not know the command. The lists hold keys without
// the prefix, so a key "X" is looked up as "SYSTEM.X".
void frmScript::InsertFromList(int32_t list) {
    const std::optional<QString> key = insertList->PickedKey(InsertListElement(list));
    if (!key || !ObjectModel) return;
    const clsObjectModelNode* command = ObjectModel->Item(QStringLiteral("SYSTEM.") + *key);
    if (command == nullptr) return;
    NodeInsertHooks hooks;
    hooks.confirmWarning = [this](const QString& text) { return frmWarning::Display(text, QString(), this); };
    hooks.editNode = [this](int32_t node, bool asDoubleClick) {
        // A node without a dialog to open stays.
        DialogAccepted = true;
        // A sub window's Form_Load clears DialogAccepted, so closing it unsaved makes this hook
        // return false. The Nothing and Refused routes do not touch the flag and leave the true
        // set above.
        ucsMain_EditNode(node, asDoubleClick, false);
        return DialogAccepted;
    };
    // Read before SetInsertExpanded(false) below, which clears InsertAtPoint. Without a double
    // click the value is empty and InsertCommand gets no position.
    const std::optional<QPointF> point = InsertAtPoint ? std::optional<QPointF>(InsertPoint) : std::nullopt;
    ucsMain->Hide();
    const NodeInsertResult result =
        InsertCommand(CurrentScript, ucsMain->State(), *ObjectModel, *command, PanelKind, point, DefaultScript, hooks);
    ucsMain->Show();
    if (result.NoParent) ShowMessageBox(this, QMessageBox::Information, NoParentTitle, NoParentText);
    if (result.Inserted) {
        ucsMain->State().HoverNode = result.Node;
        // Collapsing turns the canvas painting on again, so the new node is selected on a canvas
        // that may paint.
        SetInsertExpanded(false);
        ucsMain->SelectNode(result.Node, true);
        Modified = true;
    }
    ucsMain->UserControl_Paint();
    ucsMain->update();
}

// Reached from the canvas and from the insert hook. An index outside the shown cluster is ignored.
// The edits get the node's index and not a reference, because they may change the script's
// vectors.
void frmScript::ucsMain_EditNode(int32_t node, bool fromDoubleClick, bool fromEditMenu) {
    NodeCluster* shown = ShownCluster();
    if (shown == nullptr || node < 0 || size_t(node) >= shown->Nodes.size()) return;
    switch (RouteNodeEdit(shown->Nodes[size_t(node)], fromDoubleClick, fromEditMenu, ObjectModel.get())) {
        case NodeEditRoute::SubWindow: EditSubCluster(node); return;
        case NodeEditRoute::Refused: {
            const ScriptRefusal refusal = NodeEditRefusal(ObjectModel.get());
            ShowMessageBox(this, QMessageBox::Information, refusal.title, refusal.text);
            return;
        }
        case NodeEditRoute::Nothing: return;
        case NodeEditRoute::NodeEditor:
            if (!EditCanvasNode(CurrentScript, Cluster(), node, this, ScriptEditorKind, ScriptEventIndex)) return;
            ucsMain->AddHistory();
            Modified = true;
            return;
    }
}

// The sub window works on the same global CurrentScript, whose Text carries the container's body
// in and out. The full copy taken first undoes everything on a cancel, including clusters the sub
// window added.
void frmScript::EditSubCluster(int32_t node) {
    const EventScript kept = CurrentScript;
    const int32_t cluster = Cluster();
    // Read only before exec: once the sub window changes the cluster vector, this reference may no
    // longer be valid.
    const ScriptNode& container = CurrentScript.NodeClusters[size_t(cluster)].Nodes[size_t(node)];
    frmScript sub(d_->media, this);
    sub.SetCluster(container.SubCluster);
    CurrentScript.Text = container.SubClusterText;
    sub.ScriptEditorKind = ScriptEditorKind;
    sub.ScriptEventIndex = ScriptEventIndex;
    sub.Form_Load();
    sub.exec();
    // The sub window's Form_Load cleared the flag, so closing without a save arrives here with
    // false.
    if (!DialogAccepted) {
        CurrentScript = kept;
        return;
    }
    // The sub window may have added clusters: the node is found again.
    CurrentScript.NodeClusters[size_t(cluster)].Nodes[size_t(node)].SubClusterText = CurrentScript.Text;
    Modified = true;
}

// The signal carries no position, so the pointer is read from the cursor, mapped into the canvas
// widget and turned into canvas coordinates in place by TransformPoint. With the list already
// open, only the insertion point moves.
void frmScript::ucsMain_DblClick() {
    QPoint at = ucsMain->mapFromGlobal(QCursor::pos());
    int32_t x = at.x();
    int32_t y = at.y();
    ucsMain->TransformPoint(x, y);
    InsertPoint = QPointF(x, y);
    if (!checkInsert->isChecked()) SetInsertExpanded(true);
    // Must come after SetInsertExpanded, because checkInsert_Click clears this flag.
    InsertAtPoint = true;
}

// Checks the hovered index against the shown cluster before using it, so an index that no longer
// fits gives a null node. The pointer is mapped to the surface because the tip is a child of the
// surface and not of the canvas.
void frmScript::ucsMain_MouseMove(int button, int, float x, float y) {
    const ScriptCanvasState& state = ucsMain->State();
    const NodeCluster* shown = ShownCluster();
    const ScriptNode* hovered = shown != nullptr && state.HoverNode >= 0 && size_t(state.HoverNode) < shown->Nodes.size()
                                    ? &shown->Nodes[size_t(state.HoverNode)]
                                    : nullptr;
    const QPoint pointer = ucsMain->mapTo(d_->surface, QPoint(int(x), int(y)));
    ExitTipMouseMoved(tip, d_->tipState, hovered, state.HoverOutput, x, y, pointer, button != 0, ObjectModel.get());
}

// Returns true when the key is used up and must not reach the control. DecideScriptWindowKey makes
// the choice from the key, the view and the expand box; this method only carries it out.
bool frmScript::WindowKey(QObject* watched, QKeyEvent* event) {
    ScriptWindowKey key;
    key.key = event->key();
    key.text = event->text();
    key.ctrl = event->modifiers() & Qt::ControlModifier;
    key.alt = event->modifiers() & Qt::AltModifier;
    QWidget* expandedList = insertList->lvwInsert[1];
    switch (DecideScriptWindowKey(key, d_->view == ScriptView::Text, checkInsert->isChecked())) {
        case ScriptKeyAction::Pass: return false;
        // A zoom key goes through the wheel handler as a turn of PageZoomRotation, positive to
        // zoom in and negative to zoom out.
        case ScriptKeyAction::ZoomIn: ucsMain->Form_MouseWheel(0, PageZoomRotation, 0, 0); return true;
        case ScriptKeyAction::ZoomOut: ucsMain->Form_MouseWheel(0, -PageZoomRotation, 0, 0); return true;
        case ScriptKeyAction::ExpandAndSearch:
            SetInsertExpanded(true);
            // The expansion may have been refused, hence the second look at the box. The typed
            // character then starts the search in the list, so this action needs a key with text.
            if (checkInsert->isChecked()) insertList->TypeCharacter(key.text[0]);
            return true;
        case ScriptKeyAction::ToExpandedList:
            // sendEvent runs this filter again with the list as the watched object. Letting the
            // key through on that second pass is what ends the round; otherwise it would be sent
            // to the list again and again.
            if (watched == expandedList) return false;
            QCoreApplication::sendEvent(expandedList, event);
            return true;
    }
    return false;
}

// A key a control does not use travels up to its parents, and the surface is one of them. Leaving
// the surface out keeps the same key from being decided twice.
bool frmScript::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && watched != d_->surface)
        return WindowKey(watched, static_cast<QKeyEvent*>(event)) || QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::MouseMove && watched == d_->surface) tip->hide();
    return QDialog::eventFilter(watched, event);
}

void frmScript::closeEvent(QCloseEvent* event) {
    // Only the designer's own close asks; the window's own closing passes.
    if (!event->spontaneous() || !isVisible()) {
        event->accept();
        return;
    }
    if (ScriptChanged()) {
        // The canvas does not paint while the question is open; the line after it restores the
        // flag by the rule of the current view and list.
        ucsMain->State().PaintEnabled = false;
        const int answer = AskSaveBeforeClosing();
        ucsMain->State().PaintEnabled = d_->view == ScriptView::Graph && !checkInsert->isChecked();
        if (answer == QMessageBox::Cancel) {
            event->ignore();
            return;
        }
        if (answer == QMessageBox::Yes) Save();
        if (!isVisible()) {
            event->accept();
            return;
        }
    }
    DialogAccepted = false;
    event->accept();
    done(QDialog::Rejected);
}

// The dialog's layout sizes only the surface. The controls on it have no layout of their own and
// are placed by hand after each resize and on showing.
void frmScript::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    LayOut();
}

void frmScript::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    LayOut();
}

// Sets the full-row style of the member list each time the window becomes the active one; the same
// event on losing activation is passed over.
void frmScript::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        SetListViewExStyle(txtboxScript->listMembers(), ListViewFullRowSelect, ListViewFullRowSelect);
}

// QDialog calls this on Esc. buttonCancel_Click ends in done and not in reject, so the two do not
// call each other in a circle.
void frmScript::reject() {
    // Esc closes only the graph view with the side list; the title bar's
    // close comes through closeEvent.
    if (EscapeCloses()) buttonCancel_Click();
}

// The kind, the event and the cluster must be set before Form_Load, which builds the caption and
// the lists from them. The result is the global DialogAccepted and not the value of exec.
bool EditCurrentScript(int32_t kind, int32_t event, QWidget* owner) {
    frmScript window(scriptEditorMedia, owner);
    window.ScriptEditorKind = kind;
    window.ScriptEventIndex = event;
    window.SetCluster(0);
    window.Form_Load();
    window.exec();
    return DialogAccepted;
}

// live changes only after an accepted edit. CurrentScript is overwritten either way and keeps what
// the window left in it, so this must not be called while another script is being edited there.
bool EditScript(EventScript& live, int32_t kind, int32_t event, QWidget* owner) {
    CurrentScript = live;
    const bool accepted = EditCurrentScript(kind, event, owner);
    if (accepted) live = CurrentScript;
    return accepted;
}

// Counts for windows opened afterwards. The pointer is not owned here and has to outlive the
// windows that get it.
void UseScriptEditorMedia(EditorMedia* media) { scriptEditorMedia = media; }

}  // namespace tk
