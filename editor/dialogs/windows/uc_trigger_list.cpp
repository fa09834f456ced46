/*
 * Shows an object's own and inherited triggers as owner-drawn rows and lets the user add, edit,
 * copy, paste and delete its own. The triggers live in shared globals such as CurrentTriggers, so
 * whoever opens a dialog fills them before this widget appears. Script and argument editors are
 * installed from outside as callbacks, and features without one are disabled or do nothing. While
 * visible, the widget subscribes to the main window's Edit menu, and it releases that subscription
 * when hidden, destroyed or busy with the script editor. Menu commands and keyboard shortcuts end
 * in the same handlers.
 */
#include "editor/dialogs/windows/uc_trigger_list.h"

#include "editor/dialogs/trigger_globals.h"
#include "editor/dialogs/trigger_rules.h"
#include "editor/project/colors.h"
#include "editor/resources/module/graphic_previews.h"
#include "editor/resources/module/picture_helpers.h"
#include "editor/shell/controls/uc_graphic_list.h"
#include "editor/shell/edit_menu_subscription.h"
#include "editor/shell/editor_globals.h"
#include "editor/shell/mdi_main.h"
#include "editor/shell/popup_menus.h"
#include "editor/shell/system_colors.h"
#include "editor/shell/translate_form.h"
#include "editor/shell/validation.h"
#include "editor/shell/window_utilities.h"
#include "engine/language/symbol_table.h"
#include "engine/model/resources.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

namespace tk {

// Empty callbacks mean that no editor is available, so each use tests them first.
TriggerEditors InstalledTriggerEditors;

namespace {

constexpr int RowHeight = 18;
// Add ends at 53 and Edit Script starts at 56, a gap of 3 pixels; its right edge is at 233.
constexpr int AddWidth = 53, ScriptLeft = 56, ScriptWidth = 177;
constexpr int16_t CtrlShift = 2;
constexpr int16_t KeyX = 'X', KeyC = 'C', KeyV = 'V', KeyDelete = 46;
constexpr int16_t RightButton = 2;
constexpr uint32_t IconKeyColor = 0xFFFF00FFu;

// A QPointer turns null by itself when the window is destroyed, so no dangling window is handed to
// FindMainWindow.
QPointer<mdiMain> ChosenMainWindow;

// The icon of an actor template, its key colour showing the colour behind it.
QImage TemplateIcon(int32_t templateIndex, const QColor& behind) {
    // templateIndex must be a valid index; DrawTrigger filters out negative ones before calling. A
    // template without a picture gives a null image.
    Bitmap bitmap = GraphicToBitmap(ActorTemplates[size_t(templateIndex)].Icon);
    if (!bitmap) return {};
    // The key colour is replaced by an opaque background instead of being made transparent, so the
    // icon must be made anew for each row colour.
    ReplaceBitmapColor(bitmap, IconKeyColor, uint32_t(ColorToArgb(EditorColor(behind), 255)));
    return BitmapToImage(bitmap.get());
}

}  // namespace

// Returns the shared state to its start: no editors and no chosen main window.
void TriggerEditorGlobals::Reset() {
    InstalledTriggerEditors = TriggerEditors{};
    ChosenMainWindow = nullptr;
}

ucTriggerList::ucTriggerList(QWidget* parent)
    : QWidget(parent),
      listEvents(Named(new ucGraphicList(this), "listEvents")),
      buttonAddTrigger(Named(new QPushButton(QStringLiteral("Add"), this), "buttonAddTrigger")),
      buttonScript(Named(new QPushButton(QStringLiteral("Edit Script"), this), "buttonScript")),
      timerEditEdit(Named(new QTimer(this), "timerEditEdit")) {
    listEvents->setItemHeight(RowHeight);
    buttonScript->setEnabled(false);
    for (QPushButton* button : {buttonAddTrigger, buttonScript}) button->setAutoDefault(false);
    // A single shot after 1 ms moves the Edit command out of the menu handler and into a later
    // turn of the event loop.
    timerEditEdit->setInterval(1);
    timerEditEdit->setSingleShot(true);

    connect(listEvents, &ucGraphicList::DrawItem, this, &ucTriggerList::DrawTrigger);
    connect(listEvents, &ucGraphicList::Click, this, &ucTriggerList::SelectionChanged);
    // The press updates the button as well as the click, so it already matches the row while the
    // mouse is down.
    connect(listEvents, &ucGraphicList::MouseDown, this, &ucTriggerList::SelectionChanged);
    connect(listEvents, &ucGraphicList::DblClick, this, &ucTriggerList::buttonScript_Click);
    connect(listEvents, &ucGraphicList::KeyDown, this, &ucTriggerList::listEvents_KeyDown);
    connect(listEvents, &ucGraphicList::MouseUp, this,
            [this](int16_t button, int16_t, float, float) { listEvents_MouseUp(button); });
    connect(buttonAddTrigger, &QPushButton::clicked, this, &ucTriggerList::buttonAddTrigger_Click);
    connect(buttonScript, &QPushButton::clicked, this, &ucTriggerList::buttonScript_Click);
    connect(timerEditEdit, &QTimer::timeout, this, &ucTriggerList::timerEditEdit_Timer);
}

// Covers a widget destroyed without a hide event; the subscription's callbacks capture this.
ucTriggerList::~ucTriggerList() { Unsubscribe(); }

void ucTriggerList::SetMainWindow(mdiMain* window) { ChosenMainWindow = window; }

mdiMain* ucTriggerList::MainWindow() const { return FindMainWindow(ChosenMainWindow); }

int32_t ucTriggerList::ListIndex() const { return listEvents->ListIndex(); }

void ucTriggerList::setListIndex(int32_t index) {
    listEvents->setListIndex(index);
    // Inherited rows leave the button enabled too; the click then explains why they cannot be
    // edited.
    buttonScript->setEnabled(index >= 0 && bool(InstalledTriggerEditors.editScript));
}

// Setting the index to itself looks redundant, but it is what brings the script button in line
// with the selection.
void ucTriggerList::SelectionChanged() { setListIndex(listEvents->ListIndex()); }

void ucTriggerList::SetRowCount() {
    listEvents->setListCount(TriggerRowCount());
    SelectionChanged();
}

void ucTriggerList::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Rows are counted at each showing because the trigger lists are filled from outside. The
    // count has to be set before a row can be selected.
    SetRowCount();
    setListIndex(FirstScriptedTriggerRow());
    Subscribe();
}

void ucTriggerList::hideEvent(QHideEvent* event) {
    Unsubscribe();
    QWidget::hideEvent(event);
}

void ucTriggerList::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int buttonHeight = buttonAddTrigger->sizeHint().height();
    const int buttonTop = height() - buttonHeight;
    // The list takes what the buttons leave, less a gap of 4: at height 160 with buttons of 24,
    // the buttons start at 136 and the list is 132 high. The maximum keeps a very small widget
    // from a negative height.
    listEvents->setGeometry(0, 0, width(), std::max(0, buttonTop - 4));
    buttonAddTrigger->setGeometry(0, buttonTop, AddWidth, buttonHeight);
    buttonScript->setGeometry(ScriptLeft, buttonTop, ScriptWidth, buttonHeight);
}

void ucTriggerList::Subscribe() {
    // Each callback runs a method of this widget, so the subscription must be released before the
    // widget goes away.
    editMenu_.Take(MainWindow(), this,
                   {.menu = [this] { MDIParent_mnuEdit(); },
                    .copy = [this] { MDIParent_mnuEditCopy(); },
                    .del = [this] { MDIParent_mnuEditDelete(); },
                    .edit = [this] { MDIParent_mnuEditEdit(); },
                    .paste = [this] { MDIParent_mnuEditPaste(); }});
}

void ucTriggerList::Unsubscribe() { editMenu_.Release(); }

void ucTriggerList::DrawTrigger(QPainter& surface, int32_t row, bool selected) {
    const TriggerRow place = TriggerRowAt(row);
    const EventTrigger* trigger = TriggerAtRow(row);
    // A row without a trigger draws nothing, so a repaint with an outdated row number does no
    // harm.
    if (trigger == nullptr) return;
    const int width = listEvents->picControls->width();
    QColor behind = DisplayColor(listEvents->BackColor());
    if (selected) {
        // Only the colour for the icons is chosen here; unlike an inherited row, a selected one is
        // not filled by this method.
        behind = DisplayColor(SystemHighlight);
    } else if (place.inherited) {
        behind = DisplayColor(SystemButtonFace);
        surface.fillRect(0, 0, width, RowHeight, behind);
    }
    const TriggerRowText text = TriggerRowPieces(*trigger, FormatDuration);
    if (text.grey) surface.setPen(DisplayColor(SystemGrayText));
    const QFontMetrics metrics = surface.fontMetrics();
    int x = 0;
    for (const TriggerPiece& piece : text.pieces) {
        if (piece.iconTemplate >= 0) {
            const QImage icon = TemplateIcon(piece.iconTemplate, behind);
            // Centred in the row: 18 / 2 - 8 puts the 16-pixel icon at y = 1.
            if (!icon.isNull()) surface.drawImage(QRect(x, RowHeight / 2 - 8, 16, 16), icon);
            // The space is used up even if the icon is missing, so the text after it keeps its
            // place.
            x += 16;
            continue;
        }
        const int top = RowHeight / 2 - metrics.height() / 2;
        // Past the right edge the width is held at 0, since a long row can push x beyond the list.
        surface.drawText(QRect(x, top, std::max(0, width - x), metrics.height()), Qt::AlignLeft | Qt::AlignTop,
                         piece.text);
        x += metrics.horizontalAdvance(piece.text);
    }
}

void ucTriggerList::buttonScript_Click() {
    const int32_t row = ListIndex();
    const TriggerRow place = TriggerRowAt(row);
    if (!place.valid || !InstalledTriggerEditors.editScript) return;
    if (place.inherited) {
        ShowMessageBox(this, QMessageBox::Information, QStringLiteral("Template Error"),
                       QStringLiteral("You cannot edit triggers stored in a parent actor template."));
        return;
    }
    EventTrigger& trigger = CurrentTriggers[size_t(place.index)];
    // The editor works on a copy, so cancelling leaves the trigger's script as it was.
    EventScript script = trigger.Script;
    // Edit-menu commands would otherwise still reach this list while the script editor is open.
    Unsubscribe();
    const bool accepted = InstalledTriggerEditors.editScript(script, triggerStyle_, place.index, window());
    // Subscribing a widget that was hidden meanwhile would leave it attached, as no further hide
    // event would come.
    if (isVisible()) Subscribe();
    // The editor cannot change the list; the index still names the trigger.
    if (!accepted || size_t(place.index) >= CurrentTriggers.size()) return;
    // Looked up again by index, not through the reference taken before the editor ran, which would
    // dangle if the vector had been reallocated.
    CurrentTriggers[size_t(place.index)].Script = std::move(script);
    listEvents->RefreshItem(row);
}

// For scripts outside a trigger list. The caller's script changes only when the editor accepts;
// without an installed editor the result is false.
bool EditEventScript(EventScript& script, int32_t kind, int32_t event, QWidget* owner) {
    if (!InstalledTriggerEditors.editScript) return false;
    EventScript edited = script;
    if (!InstalledTriggerEditors.editScript(edited, kind, event, owner)) return false;
    script = std::move(edited);
    return true;
}

QMenu* ucTriggerList::EventMenu() {
    if (mdiMain* main = MainWindow()) return main->mnuActorTemplate;
    // Without a main window the menu is made once, on first use, and reused; this widget is passed
    // as its parent.
    if (ownEventMenu_ == nullptr) ownEventMenu_ = CreateActorTemplateMenu(this);
    return ownEventMenu_;
}

bool ucTriggerList::EditArguments(const QString& command, std::vector<QString>& arguments, QWidget* owner) {
    if (!InstalledTriggerEditors.editArguments) return false;
    return InstalledTriggerEditors.editArguments(command, arguments, TriggerScriptKind(command, triggerStyle_), owner);
}

void ucTriggerList::buttonAddTrigger_Click() {
    const std::vector<TriggerEventChoice> choices = TriggerEventChoices(triggerPath_);
    QMenu* menu = EventMenu();
    // The menu is shared and reused, so the values of its last use are removed first.
    ClearActorTemplateValues(menu);
    const bool argumentsEditable = bool(InstalledTriggerEditors.editArguments);
    // An event that needs arguments cannot be chosen when no argument editor is installed.
    for (const TriggerEventChoice& choice : choices)
        AddActorTemplateValue(menu, choice.alias, choice.path)
            ->setEnabled(choice.argumentCount == 0 || argumentsEditable);
    // The menu reports its choice through this global. Clearing it first makes an empty string
    // mean that the menu was dismissed, and clearing it again afterwards leaves nothing behind for
    // the next user.
    ActorTemplateChoice.clear();
    menu->exec(QCursor::pos());
    const QString chosen = ActorTemplateChoice;
    ActorTemplateChoice.clear();
    if (chosen.isEmpty()) return;
    const auto found = std::find_if(choices.begin(), choices.end(),
                                    [&chosen](const TriggerEventChoice& choice) { return choice.path == chosen; });
    if (found == choices.end()) return;
    const QString command = TriggerCommandText(found->path);
    // A negative count is treated as 0, because converting it to size_t would ask for an enormous
    // vector.
    std::vector<QString> arguments(size_t(std::max(found->argumentCount, 0)));
    // The trigger is added only after its arguments are accepted, so cancelling leaves the list
    // unchanged.
    if (!arguments.empty() && !EditArguments(command, arguments, this)) return;
    const int32_t row = AddTrigger(command, arguments);
    // The count must grow before the new row can be selected, and the script editor then opens on
    // that selection.
    SetRowCount();
    setListIndex(row);
    buttonScript_Click();
}

void ucTriggerList::MDIParent_mnuEdit() {
    // Enables the Edit items for the selected row and this object's trigger path. Undo and Redo
    // are turned off whatever the row.
    const TriggerEditState state = TriggerEditMenuState(ListIndex(), triggerPath_);
    mdiMain* main = MainWindow();
    if (main == nullptr) return;
    main->mnuEditUndo->setEnabled(false);
    main->mnuEditRedo->setEnabled(false);
    main->mnuEditCut->setEnabled(state.cut);
    main->mnuEditCopy->setEnabled(state.copy);
    main->mnuEditDelete->setEnabled(state.del);
    main->mnuEditEdit->setEnabled(state.edit);
    main->mnuEditPaste->setEnabled(state.paste);
}

void ucTriggerList::MDIParent_mnuEditCopy() { CopyTrigger(ListIndex()); }

void ucTriggerList::MDIParent_mnuEditDelete() {
    // The rows are recounted only if something was deleted.
    if (DeleteTrigger(ListIndex())) SetRowCount();
}

void ucTriggerList::MDIParent_mnuEditPaste() {
    // Checked here as well, so the rule holds however the command arrives.
    if (!TriggerPasteAllowed(triggerPath_)) return;
    const int32_t row = PasteTrigger();
    SetRowCount();
    setListIndex(row);
}

void ucTriggerList::MDIParent_mnuEditEdit() { timerEditEdit->start(); }

// Edits a trigger's arguments if it has any, otherwise its script. Inherited and empty rows have
// no own index and are ignored.
void ucTriggerList::timerEditEdit_Timer() {
    const int32_t row = ListIndex();
    const int32_t own = OwnTriggerIndex(row);
    if (own < 0) return;
    if (CurrentTriggers[size_t(own)].Arguments.empty()) {
        buttonScript_Click();
        return;
    }
    const QString command = KnownSymbolName(CurrentTriggers[size_t(own)].Event);
    // A copy again, so a cancelled edit leaves the arguments untouched; the index is checked once
    // more before storing.
    std::vector<QString> arguments = CurrentTriggers[size_t(own)].Arguments;
    if (!EditArguments(command, arguments, this) || size_t(own) >= CurrentTriggers.size()) return;
    EventTrigger& trigger = CurrentTriggers[size_t(own)];
    // The script is marked for compiling again because the arguments it belongs to have changed.
    trigger.Script.NeedsCompile = true;
    trigger.Arguments = std::move(arguments);
    listEvents->RefreshItem(row);
}

void ucTriggerList::listEvents_KeyDown(int16_t keyCode, int16_t shift) {
    SelectionChanged();
    // Brings the main window's items up to date first, since offered reads their state for the
    // shortcuts below.
    MDIParent_mnuEdit();
    const TriggerEditState state = TriggerEditMenuState(ListIndex(), triggerPath_);
    mdiMain* main = MainWindow();
    // With a main window its items decide, as its menu would.
    const auto offered = [main](QAction* mdiMain::*item, bool enabled) {
        return main == nullptr ? enabled : (main->*item)->isVisible() && (main->*item)->isEnabled();
    };
    // The shift code must match exactly for the letter shortcuts, while Delete below ignores it.
    if (shift == CtrlShift && keyCode == KeyX && offered(&mdiMain::mnuEditCut, state.cut)) {
        // Cut is a copy followed by a delete; in the other order the selected trigger would be
        // gone before it could be copied.
        MDIParent_mnuEditCopy();
        MDIParent_mnuEditDelete();
    } else if (shift == CtrlShift && keyCode == KeyC && offered(&mdiMain::mnuEditCopy, state.copy)) {
        MDIParent_mnuEditCopy();
    } else if (shift == CtrlShift && keyCode == KeyV && offered(&mdiMain::mnuEditPaste, state.paste)) {
        MDIParent_mnuEditPaste();
    } else if (keyCode == KeyDelete && offered(&mdiMain::mnuEditDelete, state.del)) {
        MDIParent_mnuEditDelete();
    }
}

void ucTriggerList::listEvents_MouseUp(int16_t button) {
    // Runs for any button, so the script button follows the selection even when no menu opens.
    SelectionChanged();
    mdiMain* main = MainWindow();
    if (button != RightButton || main == nullptr) return;
    // The chosen item reaches the list through its Edit-menu subscription
    // (the map panel behind an object dialog is detached meanwhile).
    main->mnuEdit->setDefaultAction(main->mnuEditEdit);
    main->mnuEdit->exec(QCursor::pos());
    // The main window owns this menu, so the default item is taken back once exec returns, which
    // it does only after the menu has closed.
    main->mnuEdit->setDefaultAction(nullptr);
}

}  // namespace tk
