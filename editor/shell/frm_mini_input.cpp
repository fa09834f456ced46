/*
 * Edits the project's input sets in place: what is typed or pressed goes straight into InputSets,
 * then SetDirty marks the selected set for the next Save. Rows of listItems and uglControls serve
 * as indexes into InputSets and its Triggers, so the lists must be refreshed whenever the vectors
 * change; SetIndex and TriggerIndex do the range checks. loading_ is raised while code fills the
 * text boxes, so that their change handlers stay out of it. While shown, the panel holds the main
 * window's Edit menu, and gives it up around the modal dialog.
 */
#include "editor/shell/frm_mini_input.h"

#include "editor/map/map_panel_state.h"
#include "editor/project/default_records.h"
#include "editor/project/input_sets_page.h"
#include "editor/project/name_utilities.h"
#include "editor/shell/common_dialog.h"
#include "editor/shell/controls/uc_graphic_list.h"
#include "editor/shell/frm_input_control.h"
#include "editor/shell/input_combination_drawing.h"
#include "editor/shell/mdi_main.h"
#include "editor/shell/scripting_id.h"
#include "editor/shell/system_colors.h"
#include "editor/shell/translate_form.h"
#include "editor/shell/window_utilities.h"
#include "engine/base/error.h"
#include "engine/base/settings.h"
#include "engine/formats/input_set_file.h"
#include "engine/model/resources.h"

#include <QAction>
#include <QCursor>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

namespace tk {

namespace {

constexpr int32_t Margin = 4;
constexpr int32_t BoxLeft = 84;
constexpr int32_t BoxHeight = 20;
constexpr int32_t ButtonHeight = 23;
constexpr int32_t ListTop = 84;
// A button 26 wide starts 4 inside this column, which leaves 3 free at its right.
constexpr int32_t ButtonColumn = 33;
// Compared for equality, so a shortcut does not match when a further shift bit is set.
constexpr int16_t CtrlShift = 2;
constexpr int16_t KeyX = 'X', KeyC = 'C', KeyV = 'V', KeyDelete = 46;
constexpr int16_t RightButton = 2;

QToolButton* SideButton(QWidget* bar, const char* name, const char* tip, QStyle::StandardPixmap picture) {
    auto* button = Named(new QToolButton(bar), name);
    button->setToolTip(QString::fromLatin1(tip));
    button->setIcon(bar->style()->standardIcon(picture));
    return button;
}

}  // namespace

frmMiniInput::frmMiniInput(mdiMain* main, QWidget* parent) : Panel(parent), main_(main) {
    setObjectName(QStringLiteral("frmMiniInput"));
    setWindowTitle(QStringLiteral("Input Triggers"));
    // Connects listItems before the text boxes exist. That works because the list stays empty
    // until Form_Load, the last step here, fills it.
    BuildSideBar();
    txtInfoTitle = Named(new QLabel(QStringLiteral("Display Name:"), this), "txtInfo", 0);
    txtboxTitle = Named(new QLineEdit(this), "txtboxTitle");
    txtInfoName = Named(new QLabel(QStringLiteral("Scripting ID:"), this), "txtInfo", 1);
    txtboxName = Named(new QLineEdit(this), "txtboxName");
    txtInfoTitle->setBuddy(txtboxTitle);
    txtInfoName->setBuddy(txtboxName);
    uglControls = Named(new ucGraphicList(this), "uglControls");
    buttonAddControl = Named(new QPushButton(QStringLiteral("&Add Control Combination"), this), "buttonAddControl");
    buttonEdit = Named(new QPushButton(QStringLiteral("&Edit Control Combination"), this), "buttonEdit");
    // Fires once, from the event loop, so the dialog opens after the menu call that started the
    // timer has returned.
    timerEditEdit = Named(new QTimer(this), "timerEditEdit");
    timerEditEdit->setInterval(1);
    timerEditEdit->setSingleShot(true);
    connect(txtboxTitle, &QLineEdit::textChanged, this, [this] { txtboxTitle_Change(); });
    connect(txtboxName, &QLineEdit::textChanged, this, [this] { txtboxName_Change(); });
    connect(uglControls, &ucGraphicList::DrawItem, this,
            [this](QPainter& surface, int32_t item, bool) { uglControls_DrawItem(surface, item); });
    connect(uglControls, &ucGraphicList::DblClick, this, [this] { buttonEdit_Click(); });
    connect(uglControls, &ucGraphicList::KeyDown, this, &frmMiniInput::uglControls_KeyDown);
    connect(uglControls, &ucGraphicList::MouseUp, this,
            [this](int16_t button, int16_t, float, float) { uglControls_MouseUp(button); });
    connect(buttonAddControl, &QPushButton::clicked, this, [this] { buttonAddControl_Click(); });
    connect(buttonEdit, &QPushButton::clicked, this, [this] { buttonEdit_Click(); });
    connect(timerEditEdit, &QTimer::timeout, this, [this] { timerEditEdit_Timer(); });
    Form_Load();
}

frmMiniInput::~frmMiniInput() {
    // The child widgets are still alive here, as QWidget deletes them later. The menu handlers
    // hold a bare pointer to this panel, so the subscription has to end before the panel does.
    uglControls->MouseWheel(false);
    editMenu_.Release();
}

Panel* frmMiniInput::Make(mdiMain& main, QWidget* parent) { return new frmMiniInput(&main, parent); }

void frmMiniInput::BuildSideBar() {
    picSideBar = Named(new QWidget(this), "picSideBar");
    // The bar is handed out through SideBars and Form_Resize does not place it, so its own resize
    // events, caught in eventFilter, drive PlaceSideBar.
    picSideBar->installEventFilter(this);
    listItems = Named(new QListWidget(picSideBar), "listItems");
    connect(listItems, &QListWidget::currentRowChanged, this, [this] { listItems_Click(); });
    buttonAdd = SideButton(picSideBar, "buttonAdd", "Add", QStyle::SP_FileDialogNewFolder);
    buttonRemove = SideButton(picSideBar, "buttonRemove", "Remove", QStyle::SP_DialogDiscardButton);
    buttonExport = SideButton(picSideBar, "buttonExport", "Export", QStyle::SP_DialogSaveButton);
    connect(buttonAdd, &QToolButton::clicked, this, [this] { buttonAdd_Click(); });
    connect(buttonRemove, &QToolButton::clicked, this, [this] { buttonRemove_Click(); });
    connect(buttonExport, &QToolButton::clicked, this, [this] { buttonExport_Click(); });
}

// With a bar 200 wide the list gets 167 and the buttons stand at x 171, with tops 0, 30 and 60.
// The max calls keep a very small bar from giving the list a negative size.
void frmMiniInput::PlaceSideBar() {
    const int32_t w = picSideBar->width();
    listItems->setGeometry(0, 0, std::max(w - ButtonColumn, 0), std::max(picSideBar->height() - 4, 0));
    for (int32_t k = 0; QToolButton* button : {buttonAdd, buttonRemove, buttonExport})
        button->setGeometry(w - ButtonColumn + 4, 30 * k++, 26, 26);
}

QWidget* frmMiniInput::ListItems() { return listItems; }

// Can be null, so callers test the result. main_ is a QPointer and clears itself when the window
// is destroyed.
mdiMain* frmMiniInput::MainWindow() const { return FindMainWindow(main_); }

// Returns -1 for no usable selection. The check against InputSets matters while the two differ in
// length, as between RemoveInputSet and takeItem in buttonRemove_Click.
int32_t frmMiniInput::SetIndex() const {
    const int32_t row = listItems->currentRow();
    return row >= 0 && size_t(row) < InputSets.size() ? row : -1;
}

// Returns -1 unless both a set and one of its triggers are selected, so a result of 0 or more also
// proves SetIndex valid.
int32_t frmMiniInput::TriggerIndex() const {
    const int32_t set = SetIndex();
    const int32_t row = uglControls->ListIndex();
    if (set < 0 || row < 0 || size_t(row) >= InputSets[size_t(set)].Triggers.size()) return -1;
    return row;
}

void frmMiniInput::Form_Load() {
    TranslateForm(this);
    const bool any = !InputSets.empty();
    for (QWidget* control : std::initializer_list<QWidget*>{txtInfoTitle, txtboxTitle, txtInfoName, txtboxName,
                                                            uglControls, buttonAddControl, buttonEdit})
        control->setVisible(any);
    {
        // Clearing the list can move the current row. With signals blocked, listItems_Click runs
        // once, from SelectSet, on a complete list.
        const QSignalBlocker quiet(listItems);
        listItems->clear();
        for (const InputSet& set : InputSets) listItems->addItem(set.DisplayName);
    }
    buttonRemove->setEnabled(any);
    // Without sets the wheel handling is not turned on; buttonRemove_Click turns it off before it
    // comes here with the last set gone.
    if (!any) {
        uglControls->setListCount(0);
        return;
    }
    SelectSet(0);
    uglControls->MouseWheel(true);
}

// Calls listItems_Click itself instead of relying on the signal, since Qt emits none when the row
// number stays the same, even if another set now stands at that row.
void frmMiniInput::SelectSet(int32_t index) {
    {
        const QSignalBlocker quiet(listItems);
        listItems->setCurrentRow(index);
    }
    listItems_Click();
}

void frmMiniInput::listItems_Click() {
    const int32_t index = SetIndex();
    if (index < 0) return;
    const InputSet& set = InputSets[size_t(index)];
    // setText fires the change handlers. Without this flag, showing a set would mark it changed,
    // and filling the title would copy the display name over an editable scripting ID.
    loading_ = true;
    txtboxName->setText(set.Name);
    QPalette palette = txtboxName->palette();
    // The colour is only a hint: the box still takes typing, and txtboxName_Change puts the old ID
    // back when the edit is refused.
    palette.setColor(QPalette::Base, DisplayColor(set.IdEditable ? SystemWindowBackground : SystemButtonFace));
    txtboxName->setPalette(palette);
    txtboxTitle->setText(set.DisplayName);
    loading_ = false;
    ShowTriggers(set.Triggers.empty() ? -1 : 0);
}

// The count goes first because the selection is checked against it: for a third trigger just
// added, index 2 passes only once the count is 3. With -1 no row is chosen here.
void frmMiniInput::ShowTriggers(int32_t selected) {
    const int32_t set = SetIndex();
    uglControls->setListCount(set < 0 ? 0 : int32_t(InputSets[size_t(set)].Triggers.size()));
    if (selected >= 0 && selected < uglControls->ListCount()) uglControls->setListIndex(selected);
}

// The two directions differ: true marks the selected set alone, so the edited set must be selected
// before the call, while false clears the marks of all sets.
void frmMiniInput::SetDirty(bool dirty) {
    dirty_ = dirty;
    if (dirty) {
        if (const int32_t set = SetIndex(); set >= 0) InputSets[size_t(set)].Changed = true;
        return;
    }
    for (InputSet& set : InputSets) set.Changed = false;
}

void frmMiniInput::txtboxName_Change() {
    const int32_t index = SetIndex();
    if (loading_ || index < 0) return;
    InputSet& set = InputSets[size_t(index)];
    // Runs on every change of the text. A refused edit is undone from set.Name, with loading_
    // raised so that the restoring setText is not taken for another edit.
    if (ConfirmScriptingIdEdit(set.IdEditable, this)) {
        set.Name = txtboxName->text();
        SetDirty(true);
        return;
    }
    loading_ = true;
    txtboxName->setText(set.Name);
    txtboxName->setCursorPosition(int(txtboxName->text().size()));
    loading_ = false;
}

// For an editable ID the new name is not stored here: setting txtboxName fires txtboxName_Change,
// which writes set.Name through the same confirmation as typing.
void frmMiniInput::txtboxTitle_Change() {
    const int32_t index = SetIndex();
    if (loading_ || index < 0) return;
    InputSet& set = InputSets[size_t(index)];
    set.DisplayName = txtboxTitle->text();
    listItems->item(index)->setText(set.DisplayName);
    // A new set's scripting ID follows its display name until it is saved.
    if (set.IdEditable) txtboxName->setText(set.DisplayName);
    SetDirty(true);
}

// The first set needs the whole Form_Load, because the fields are hidden while there are none.
// Otherwise one row is appended, which fits only if the new set is the last in InputSets. SetDirty
// comes after the selection so that it marks the new set.
void frmMiniInput::buttonAdd_Click() {
    const int32_t index = AddInputSet();
    if (InputSets.size() == 1) {
        Form_Load();
    } else {
        listItems->addItem(InputSets[size_t(index)].DisplayName);
        SelectSet(index);
    }
    SetDirty(true);
}

void frmMiniInput::buttonRemove_Click() {
    const int32_t index = SetIndex();
    if (index < 0) return;
    if (!ConfirmDeleteResource(this)) return;
    const int32_t next = RemoveInputSet(index);
    // A negative index means there is no set to select next, so the form is loaded again instead
    // of a row being removed.
    if (next < 0) {
        uglControls->MouseWheel(false);
        Form_Load();
    } else {
        {
            const QSignalBlocker quiet(listItems);
            // takeItem hands over ownership, hence the delete. InputSets is already shorter at
            // this point, so the row change must not reach listItems_Click.
            delete listItems->takeItem(index);
        }
        SelectSet(next);
    }
    // The moved sets are marked already; the selected one is not.
    dirty_ = true;
}

// An empty path, as after a cancelled dialog, ends the export quietly, and a failed write is
// shown. Neither changes dirty_, since an export does not replace Save.
void frmMiniInput::buttonExport_Click() {
    const int32_t index = SetIndex();
    if (index < 0) return;
    const QString name = InputSets[size_t(index)].Name;
    clsCommonDialog dialog;
    dialog.setFilters(QStringLiteral("Qel input set (*.qin)|*.qin"));
    dialog.setFilename(CleanFileName(name));
    const QString chosen = dialog.ShowSimpleSave(this, QStringLiteral("Export ") + name);
    if (chosen.isEmpty()) return;
    try {
        WriteInputSetFile(InputSetExportPath(chosen), index);
    } catch (const Error& error) {
        ShowMessageBox(this, QMessageBox::Critical, QStringLiteral("Error"), error.text);
    }
}

// The new trigger is stored, selected and marked before the dialog opens, because buttonEdit_Click
// works on the selected one. Cancelling the dialog therefore leaves the combination in the set
// with its default script.
void frmMiniInput::buttonAddControl_Click() {
    const int32_t set = SetIndex();
    if (set < 0) return;
    std::vector<InputTrigger>& triggers = InputSets[size_t(set)].Triggers;
    InputTrigger added;
    added.Script = DefaultScript;
    triggers.push_back(std::move(added));
    ShowTriggers(int32_t(triggers.size()) - 1);
    SetDirty(true);
    buttonEdit_Click();
}

// The dialog gets no arguments: the trigger is copied to the global CurrentInputTrigger, and
// copied back only if DialogAccepted was set meanwhile. It is cleared first so that an earlier
// dialog's answer cannot count.
void frmMiniInput::buttonEdit_Click() {
    const int32_t set = SetIndex();
    const int32_t trigger = TriggerIndex();
    if (trigger < 0) return;
    CurrentInputTrigger = InputSets[size_t(set)].Triggers[size_t(trigger)];
    // The Edit menu and the mouse wheel are given up while the modal dialog runs, and taken back
    // after it is destroyed.
    editMenu_.Release();
    uglControls->MouseWheel(false);
    DialogAccepted = false;
    mdiMain* main = MainWindow();
    {
        frmInputControl dialog(main != nullptr ? static_cast<QWidget*>(main) : window());
        dialog.exec();
    }
    uglControls->MouseWheel(true);
    // A panel hidden by now must not take the menu; showEvent subscribes when it appears again.
    if (isVisible()) Subscribe();
    // exec ran an event loop in which the sets may have changed, so both indexes are checked again
    // before writing.
    if (!DialogAccepted || size_t(set) >= InputSets.size() ||
        size_t(trigger) >= InputSets[size_t(set)].Triggers.size())
        return;
    InputSets[size_t(set)].Triggers[size_t(trigger)] = CurrentInputTrigger;
    uglControls->RefreshItem(trigger);
    SetDirty(true);
}

void frmMiniInput::timerEditEdit_Timer() {
    timerEditEdit->stop();
    buttonEdit_Click();
}

void frmMiniInput::uglControls_DrawItem(QPainter& surface, int32_t item) {
    const int32_t set = SetIndex();
    // The list may ask for an item that is already gone from the set, for instance between a
    // deletion and the ShowTriggers that corrects the count.
    if (set < 0 || item < 0 || size_t(item) >= InputSets[size_t(set)].Triggers.size()) return;
    DrawInputCombination(surface, InputSets[size_t(set)].Triggers[size_t(item)].Bindings, 0);
}

// Sets the items' states for the current selection. Paste depends on the trigger clipboard alone,
// so it is offered for a set that has no triggers yet.
void frmMiniInput::MDIParent_mnuEdit() {
    mdiMain* main = MainWindow();
    if (main == nullptr) return;
    const bool selected = TriggerIndex() >= 0;
    main->mnuEditUndo->setEnabled(false);
    main->mnuEditRedo->setEnabled(false);
    for (QAction* item : {main->mnuEditCut, main->mnuEditCopy, main->mnuEditDelete, main->mnuEditEdit})
        item->setEnabled(selected);
    main->mnuEditPaste->setEnabled(InputTriggerClipboardFilled);
}

void frmMiniInput::MDIParent_mnuEditCopy() {
    const int32_t trigger = TriggerIndex();
    if (trigger >= 0) CopyInputTrigger(InputSets[size_t(SetIndex())].Triggers[size_t(trigger)]);
}

void frmMiniInput::MDIParent_mnuEditDelete() {
    // Both indexes may be -1; a false result means nothing was deleted, and the panel stays as it
    // was.
    if (!DeleteInputTrigger(SetIndex(), TriggerIndex())) return;
    ShowTriggers(-1);
    SetDirty(true);
}

// Deferred through the timer, because buttonEdit_Click releases the very subscription this call
// came through and then blocks in the dialog.
void frmMiniInput::MDIParent_mnuEditEdit() { timerEditEdit->start(); }

void frmMiniInput::MDIParent_mnuEditPaste() {
    const int32_t pasted = PasteInputTrigger(SetIndex());
    if (pasted < 0) return;
    ShowTriggers(pasted);
    SetDirty(true);
}

void frmMiniInput::uglControls_KeyDown(int16_t keyCode, int16_t shift) {
    // Must come first: offered reads the enabled states that this call refreshes. Without a main
    // window it does nothing, and the passed flag decides instead.
    MDIParent_mnuEdit();
    const bool selected = TriggerIndex() >= 0;
    mdiMain* main = MainWindow();
    // With a main window its items decide, as its menu would.
    const auto offered = [main](QAction* mdiMain::*item, bool enabled) {
        return main == nullptr ? enabled : (main->*item)->isVisible() && (main->*item)->isEnabled();
    };
    if (shift == CtrlShift && keyCode == KeyX && offered(&mdiMain::mnuEditCut, selected)) {
        // Copy has to precede delete, which removes the trigger that copy reads.
        MDIParent_mnuEditCopy();
        MDIParent_mnuEditDelete();
    } else if (shift == CtrlShift && keyCode == KeyC && offered(&mdiMain::mnuEditCopy, selected)) {
        MDIParent_mnuEditCopy();
    } else if (shift == CtrlShift && keyCode == KeyV && offered(&mdiMain::mnuEditPaste, InputTriggerClipboardFilled)) {
        MDIParent_mnuEditPaste();
    } else if (keyCode == KeyDelete && offered(&mdiMain::mnuEditDelete, selected)) {
        MDIParent_mnuEditDelete();
    }
}

void frmMiniInput::uglControls_MouseUp(int16_t button) {
    mdiMain* main = MainWindow();
    if (button != RightButton || main == nullptr) return;
    // The chosen item comes back through the Edit-menu subscription.
    main->mnuEdit->setDefaultAction(main->mnuEditEdit);
    main->mnuEdit->exec(QCursor::pos());
    // The menu belongs to the main window, so the default item is set for this popup only.
    main->mnuEdit->setDefaultAction(nullptr);
}

// Binds each handler to this panel as a plain function object for the subscription.
void frmMiniInput::Subscribe() {
    const auto to = [this](void (frmMiniInput::*handler)()) {
        return std::function<void()>([this, handler] { (this->*handler)(); });
    };
    editMenu_.Take(MainWindow(), this,
                   {.menu = to(&frmMiniInput::MDIParent_mnuEdit), .copy = to(&frmMiniInput::MDIParent_mnuEditCopy),
                    .del = to(&frmMiniInput::MDIParent_mnuEditDelete), .edit = to(&frmMiniInput::MDIParent_mnuEditEdit),
                    .paste = to(&frmMiniInput::MDIParent_mnuEditPaste)});
}

void frmMiniInput::showEvent(QShowEvent* event) {
    Panel::showEvent(event);
    Subscribe();
}

void frmMiniInput::hideEvent(QHideEvent* event) {
    // Released on hiding, so a hidden panel does not answer the shared menu.
    editMenu_.Release();
    Panel::hideEvent(event);
}

bool frmMiniInput::eventFilter(QObject* watched, QEvent* event) {
    if (watched == picSideBar && event->type() == QEvent::Resize) PlaceSideBar();
    return Panel::eventFilter(watched, event);
}

void frmMiniInput::resizeEvent(QResizeEvent* event) {
    Panel::resizeEvent(event);
    Form_Resize();
}

// At 300 by 400, w is 292 and the text boxes are 212 wide, ending at 296. The edit button's top is
// 373, so the list fills the 289 from 84 down to it.
void frmMiniInput::Form_Resize() {
    const int32_t w = std::max(width() - 2 * Margin, 0);
    txtInfoTitle->setGeometry(Margin, 7, BoxLeft - Margin, 14);
    txtboxTitle->setGeometry(BoxLeft, Margin, std::max(w - BoxLeft + Margin, 0), BoxHeight);
    txtInfoName->setGeometry(Margin, 31, BoxLeft - Margin, 14);
    txtboxName->setGeometry(BoxLeft, 28, std::max(w - BoxLeft + Margin, 0), BoxHeight);
    buttonAddControl->setGeometry(Margin, 54, w, ButtonHeight);
    const int32_t editTop = height() - Margin - ButtonHeight;
    buttonEdit->setGeometry(Margin, editTop, w, ButtonHeight);
    uglControls->setGeometry(Margin, ListTop, w, std::max(editTop - ListTop, 0));
}

void frmMiniInput::Save() {
    const QString failure = SaveInputSets(GameFolder);
    if (!failure.isEmpty()) {
        ShowMessageBox(this, QMessageBox::Critical, QStringLiteral("Error"), failure);
        // Returning before SetDirty(false) means the Changed marks are not cleared here, so the
        // sets can be saved again.
        dirty_ = true;
        return;
    }
    SetDirty(false);
}

}  // namespace tk
