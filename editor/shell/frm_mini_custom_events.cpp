/*
 * Edits the list CustomEvents in place: a side bar picks an event, one frame shows its names, icon
 * and script, and another shows its parameters and their types. A selection flows from list row to
 * ShowEvent to ShowParameter, which fill the boxes; an edit flows back through a change handler
 * that writes straight into the selected event or parameter and calls SetDirty. Filling a box
 * emits the same signals as typing, so loading_ marks the fills and the handlers return while it
 * is set. List rows and vector indices must stay equal, so adding and removing touch both.
 */
#include "editor/shell/frm_mini_custom_events.h"

#include "editor/project/custom_event_types.h"
#include "editor/project/custom_events_page.h"
#include "editor/project/name_utilities.h"
#include "editor/project/project_loader.h"
#include "editor/project/script_editor_kinds.h"
#include "editor/resources/graphic_box.h"
#include "editor/resources/main_resource_windows.h"
#include "editor/script/object_model.h"
#include "editor/script_editor/windows/frm_script.h"
#include "editor/shell/common_dialog.h"
#include "editor/shell/scripting_id.h"
#include "editor/shell/system_colors.h"
#include "editor/shell/translate_form.h"
#include "editor/shell/window_utilities.h"
#include "engine/base/error.h"
#include "engine/base/settings.h"
#include "engine/formats/custom_event_file.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

namespace tk {

namespace {

// The side bar is 160 wide. Type option k sits at OptionTop + OptionHeight * k, so option 3 is at
// 44 + 66 = 110. The options are 185 wide, which leaves a gap of 5 before their settings at 190.
constexpr int32_t SideWidth = 160;
constexpr int32_t OptionTop = 44;
constexpr int32_t OptionHeight = 22;
constexpr int32_t SettingsLeft = 190;

// The count is signed because it is compared with currentRow(), which is -1 when nothing is
// selected.
int32_t EventCount() { return int32_t(CustomEvents.size()); }

// Selects the row without running the list's click.
void SetRowQuietly(QListWidget* list, int32_t row) {
    // The earlier blocking state is put back instead of plain false, so a caller that has already
    // blocked the list keeps it blocked.
    const bool blocked = list->blockSignals(true);
    list->setCurrentRow(row);
    list->blockSignals(blocked);
}

}  // namespace

// The three Build calls must come before Form_Load, which hides, fills and lays out the widgets
// they make. An empty edit falls back to EditScript, which is what Make relies on; passing another
// function replaces the script editor.
frmMiniCustomEvents::frmMiniCustomEvents(std::unique_ptr<ResourceActionWindows> windows, ScriptEdit edit,
                                         QWidget* parent)
    : Panel(parent), windows_(std::move(windows)), edit_(std::move(edit)) {
    if (!edit_) edit_ = [](EventScript& script, int32_t kind, int32_t event, QWidget* owner) {
        return EditScript(script, kind, event, owner);
    };
    setObjectName(QStringLiteral("frmMiniCustomEvents"));
    setWindowTitle(QStringLiteral("Custom Events"));
    BuildSideBar();
    BuildGeneralFrame();
    BuildParameterFrame();
    Form_Load();
}

frmMiniCustomEvents::~frmMiniCustomEvents() {
    // Closing takes the focus from a box, whose validation would edit the event.
    for (QLineEdit* box : findChildren<QLineEdit*>()) box->disconnect(this);
}

Panel* frmMiniCustomEvents::Make(mdiMain& main, QWidget* parent) {
    return new frmMiniCustomEvents(std::make_unique<MainResourceWindows>(main), {}, parent);
}

QWidget* frmMiniCustomEvents::ListItems() { return listItems; }

// Places a label 3 pixels below top, to line its text up with a taller box at the same top.
// Callers that want the label exactly at a row's top pass top - 3. With a buddy, an & in the text
// makes an Alt shortcut that moves the focus to that widget.
QLabel* frmMiniCustomEvents::Caption(QWidget* parent, const QString& text, int32_t left, int32_t top,
                                     QWidget* buddy) {
    auto* label = Named(new QLabel(text, parent), "txtInfo");
    label->move(left, top + 3);
    label->adjustSize();
    if (buddy) label->setBuddy(buddy);
    return label;
}

void frmMiniCustomEvents::BuildSideBar() {
    picSideBar = Named(new QWidget(this), "picSideBar");
    // FormResize lays out the list and the three buttons, so all four must exist before a resize
    // of the side bar reaches this filter.
    picSideBar->installEventFilter(this);
    listItems = Named(new QListWidget(picSideBar), "listItems");
    connect(listItems, &QListWidget::currentRowChanged, this, [this] { listItems_Click(); });
    buttonAdd = Named(new QPushButton(QStringLiteral("Add"), picSideBar), "buttonAdd");
    buttonRemove = Named(new QPushButton(QStringLiteral("Remove"), picSideBar), "buttonRemove");
    buttonExport = Named(new QPushButton(QStringLiteral("Export"), picSideBar), "buttonExport");
    connect(buttonAdd, &QPushButton::clicked, this, [this] { buttonAdd_Click(); });
    connect(buttonRemove, &QPushButton::clicked, this, [this] { buttonRemove_Click(); });
    connect(buttonExport, &QPushButton::clicked, this, [this] { buttonExport_Click(); });
    picSideBar->resize(SideWidth, 300);
}

void frmMiniCustomEvents::BuildGeneralFrame() {
    frameTriggers = Named(new QGroupBox(QStringLiteral("General"), this), "frameTriggers");
    frameTriggers->setGeometry(8, 8, 560, 118);
    txtboxName = Named(new QLineEdit(frameTriggers), "txtboxName");
    txtboxName->setGeometry(110, 20, 160, 22);
    txtboxTitle = Named(new QLineEdit(frameTriggers), "txtboxTitle");
    txtboxTitle->setGeometry(110, 46, 160, 22);
    picImage = Named(new QLabel(frameTriggers), "picImage");
    picImage->setGeometry(390, 20, 36, 36);
    picImage->setFrameShape(QFrame::Panel);
    picImage->setFrameShadow(QFrame::Sunken);
    // A QLabel has no click signal, so presses on the icon are caught in eventFilter.
    picImage->installEventFilter(this);
    buttonScript = Named(new QPushButton(QStringLiteral("&Edit Script"), frameTriggers), "buttonScript");
    buttonScript->setGeometry(110, 76, 160, 26);
    txtboxPossibilities = Named(new QLineEdit(frameTriggers), "txtboxPossibilities");
    txtboxPossibilities->setGeometry(390, 76, 50, 22);
    Caption(frameTriggers, QStringLiteral("Scripting ID:"), 8, 20, txtboxName);
    Caption(frameTriggers, QStringLiteral("Display Name:"), 8, 46, txtboxTitle);
    Caption(frameTriggers, QStringLiteral("&Icon (32x32):"), 290, 20, picImage);
    // This assigns the list, while BuildTypeOptions appends to it. BuildGeneralFrame must
    // therefore run first, or the gate boxes would drop out of the list and stay visible.
    hiddenFields_ = {txtboxPossibilities,
                     Caption(frameTriggers, QStringLiteral("Branch Possibilities:"), 280, 76, txtboxPossibilities)};
    // textChanged also fires for setText, so txtboxName_Change runs for text set by code as well.
    // editingFinished comes on Enter or when the focus leaves, which is when the text is turned
    // into an identifier; doing that on each keystroke would disturb typing.
    connect(txtboxName, &QLineEdit::textChanged, this, [this] { txtboxName_Change(); });
    connect(txtboxName, &QLineEdit::editingFinished, this, [this] { txtboxName_Validate(); });
    connect(txtboxTitle, &QLineEdit::textChanged, this, [this] { txtboxTitle_Change(); });
    connect(buttonScript, &QPushButton::clicked, this, [this] { buttonScript_Click(); });
}

void frmMiniCustomEvents::BuildParameterFrame() {
    frame = Named(new QGroupBox(QStringLiteral("Parameters (optional)"), this), "frame");
    frame->setGeometry(8, 134, 560, 410);
    listParameters = Named(new QListWidget(frame), "listParameters");
    listParameters->setGeometry(8, 20, 130, 346);
    connect(listParameters, &QListWidget::currentRowChanged, this, [this] { listParameters_Click(); });
    buttonArgumentAdd = Named(new QPushButton(QStringLiteral("Add"), frame), "buttonArgumentAdd");
    buttonArgumentAdd->setGeometry(8, 372, 62, 26);
    buttonArgumentRemove = Named(new QPushButton(QStringLiteral("Remove"), frame), "buttonArgumentRemove");
    buttonArgumentRemove->setGeometry(76, 372, 62, 26);
    connect(buttonArgumentAdd, &QPushButton::clicked, this, [this] { buttonArgumentAdd_Click(); });
    connect(buttonArgumentRemove, &QPushButton::clicked, this, [this] { buttonArgumentRemove_Click(); });
    // The name box, type options and settings share this one parent, so SetParameterAreaEnabled
    // can switch them together.
    picParameter = Named(new QWidget(frame), "picParameter");
    picParameter->setGeometry(146, 16, 408, 386);
    txtboxArgument = Named(new QLineEdit(picParameter), "txtboxArgument");
    txtboxArgument->setGeometry(130, 4, 160, 22);
    Caption(picParameter, QStringLiteral("Local Variable Name:"), 0, 4, txtboxArgument);
    connect(txtboxArgument, &QLineEdit::textChanged, this, [this] { txtboxArgument_Change(); });
    connect(txtboxArgument, &QLineEdit::editingFinished, this, [this] { txtboxArgument_Validate(); });
    BuildTypeOptions();
}

QLineEdit* frmMiniCustomEvents::SettingsBox(const char* name, int32_t index, int32_t left, int32_t top,
                                            int32_t width) {
    auto* box = Named(new QLineEdit(picParameter), name, index);
    box->setGeometry(left, top, width, 20);
    return box;
}

// Option k has the same index in ParameterTypeOptions(), in optArgument and as its button group
// ID, and the handlers pass that index around. The rows are placed by it too, so each type's
// settings boxes stand beside their radio button.
void frmMiniCustomEvents::BuildTypeOptions() {
    options_ = new QButtonGroup(this);
    const auto& types = ParameterTypeOptions();
    for (int32_t k = 0; k < ParameterTypeOptionCount; ++k) {
        auto* option = Named(new QRadioButton(QString::fromUtf8(types[size_t(k)].caption), picParameter),
                             "optArgument", k);
        option->setProperty("Tag", QString::fromLatin1(types[size_t(k)].tag));
        option->setGeometry(0, OptionTop + OptionHeight * k, 185, OptionHeight);
        options_->addButton(option, k);
        // clicked comes from the user and not from setChecked, so showing a parameter's type does
        // not write it back. Code that checks an option and wants it stored has to call
        // optArgument_Click itself.
        connect(option, &QRadioButton::clicked, this, [this, k] { optArgument_Click(k); });
        optArgument.push_back(option);
    }
    const int32_t boolTop = OptionTop + OptionHeight * OptionBool;
    Caption(picParameter, QStringLiteral("Text for 1:"), SettingsLeft, boolTop - 3);
    // Index 0 holds the text for the value 1 and index 1 the text for the value 0, the reverse of
    // what the indices suggest. BoxSettings and ShowSettings keep this order.
    txtboxBOOL[0] = SettingsBox("txtboxBOOL", 0, SettingsLeft + 58, boolTop, 48);
    Caption(picParameter, QStringLiteral("Text for 0:"), SettingsLeft + 110, boolTop - 3);
    txtboxBOOL[1] = SettingsBox("txtboxBOOL", 1, SettingsLeft + 168, boolTop, 48);
    // Minimum, "to", maximum, "Default:", default: the boxes' indices are the parts' order.
    // Answers the row's controls.
    const auto bounds = [this](std::array<QLineEdit*, 3>& boxes, const char* name, int32_t top) {
        // The boxes are made in the order 0, 2, 1 because Qt's default tab order follows creation:
        // Tab goes from minimum to maximum to default, as they appear from left to right.
        boxes[0] = SettingsBox(name, 0, SettingsLeft, top, 40);
        QLabel* to = Caption(picParameter, QStringLiteral("to"), SettingsLeft + 44, top - 3);
        boxes[2] = SettingsBox(name, 2, SettingsLeft + 62, top, 40);
        QLabel* initial = Caption(picParameter, QStringLiteral("Default:"), SettingsLeft + 108, top - 3);
        boxes[1] = SettingsBox(name, 1, SettingsLeft + 156, top, 40);
        return std::vector<QWidget*>{boxes[0], boxes[1], boxes[2], to, initial};
    };
    bounds(txtboxRANGE, "txtboxRANGE", OptionTop + OptionHeight * OptionRange);
    // The range row's controls are left out of hiddenFields_ because that row stays in view; those
    // of the gates row are added so that Form_Load hides them.
    for (QWidget* control : bounds(txtboxGATES, "txtboxGATES", OptionTop + OptionHeight * OptionGates))
        hiddenFields_.push_back(control);
    listENUM = Named(new QComboBox(picParameter), "listENUM");
    listENUM->setGeometry(SettingsLeft, OptionTop + OptionHeight * OptionEnum, 210, 20);
    for (QLineEdit* box : txtboxBOOL)
        connect(box, &QLineEdit::textChanged, this, [this] { SettingsBox_Change(QStringLiteral("BOOL")); });
    for (QLineEdit* box : txtboxRANGE)
        connect(box, &QLineEdit::textChanged, this, [this] { SettingsBox_Change(QStringLiteral("RANGE")); });
    for (QLineEdit* box : txtboxGATES)
        connect(box, &QLineEdit::textChanged, this, [this] { SettingsBox_Change(QStringLiteral("GATES")); });
    // activated fires when the user picks an entry, not when code changes the index, so refilling
    // the list or showing a parameter does not reach listENUM_Click.
    connect(listENUM, &QComboBox::activated, this, [this] { listENUM_Click(); });
}

// Brings the whole page in line with CustomEvents. It runs at construction and again when the
// count goes from 0 to 1 or from 1 to 0, since those steps show or hide both frames and enable or
// disable Remove and Export.
void frmMiniCustomEvents::Form_Load() {
    TranslateForm(this);
    const bool events = EventCount() > 0;
    frameTriggers->setVisible(events);
    frame->setVisible(events);
    // The types and fields this panel does not offer; a parameter that has one keeps it.
    const auto& types = ParameterTypeOptions();
    for (int32_t k = 0; k < ParameterTypeOptionCount; ++k)
        if (!types[size_t(k)].shown) optArgument[size_t(k)]->hide();
    for (QWidget* control : hiddenFields_) control->hide();
    // enumKeys_ and listENUM are filled in step, so entry i of the list has key enumKeys_[i].
    // Types are parsed and formatted through that shared index; sorting or filtering one without
    // the other would store the wrong key.
    enumKeys_.clear();
    listENUM->clear();
    for (const ParameterEnumEntry& entry : ParameterEnumList(ObjectModel.get(), GameSettings.LegacyTypedEvents != 0)) {
        enumKeys_.push_back(entry.key);
        listENUM->addItem(entry.text);
    }
    // Clearing and filling would otherwise move the current row and run ShowEvent on a half-built
    // list.
    listItems->blockSignals(true);
    listItems->clear();
    for (const CustomEvent& event : CustomEvents) listItems->addItem(event.DisplayName);
    listItems->blockSignals(false);
    buttonRemove->setEnabled(events);
    buttonExport->setEnabled(events);
    if (events) {
        SetRowQuietly(listItems, 0);
        ShowEvent();
    }
    FormResize();
}

void frmMiniCustomEvents::resizeEvent(QResizeEvent* event) {
    Panel::resizeEvent(event);
    FormResize();
}

// Keeps the buttons in a strip at the bottom, with the list above. At 160 x 300 the list is 266
// high and the buttons start at y = 270; a third is 53, so they begin at x = 0, 53 and 106, and
// the last takes the remaining 54. The max keeps the list's height from going negative in a very
// low side bar.
void frmMiniCustomEvents::FormResize() {
    const int32_t w = picSideBar->width();
    const int32_t h = picSideBar->height();
    listItems->setGeometry(0, 0, w, std::max(h - 34, 0));
    const int32_t third = w / 3;
    buttonAdd->setGeometry(0, h - 30, third - 2, 26);
    buttonRemove->setGeometry(third, h - 30, third - 2, 26);
    buttonExport->setGeometry(2 * third, h - 30, w - 2 * third, 26);
}

// A resize of the side bar is handled and then passed on, but a press on the icon is consumed by
// returning true.
bool frmMiniCustomEvents::eventFilter(QObject* watched, QEvent* event) {
    if (watched == picSideBar && event->type() == QEvent::Resize) FormResize();
    if (watched == picImage && event->type() == QEvent::MouseButtonPress) {
        picImage_MouseDown(static_cast<QMouseEvent*>(event)->button());
        return true;
    }
    return Panel::eventFilter(watched, event);
}

// Null when no row is selected or the row lies past the events. The pointer leads into
// CustomEvents itself, so writes through it change the game's data at once, and it must not be
// kept across adding or removing an event.
CustomEvent* frmMiniCustomEvents::Selected() {
    const int32_t row = listItems->currentRow();
    return row >= 0 && row < EventCount() ? &CustomEvents[size_t(row)] : nullptr;
}

// Null unless both an event and one of its own parameters are selected. The same limit applies as
// for Selected: do not hold the pointer while parameters are added or removed.
CustomEventParameter* frmMiniCustomEvents::SelectedParameter() {
    CustomEvent* event = Selected();
    const int32_t row = listParameters->currentRow();
    return event && row >= 0 && size_t(row) < event->Parameters.size() ? &event->Parameters[size_t(row)] : nullptr;
}

// The two directions differ in reach: true marks the selected event as Changed, false clears the
// mark on every event. Select the edited event before calling this with true; where the change is
// not about the selected event, dirty_ is set directly.
void frmMiniCustomEvents::SetDirty(bool dirty) {
    dirty_ = dirty;
    if (dirty) {
        if (CustomEvent* event = Selected()) event->Changed = true;
        return;
    }
    for (CustomEvent& event : CustomEvents) event.Changed = false;
}

// A window-coloured box shows that the ID may be edited freely; the button colour shows that an
// edit is guarded. The box stays enabled either way, because typing in it is what brings up the
// question.
void frmMiniCustomEvents::ShowNameEditable() {
    const CustomEvent* event = Selected();
    QPalette palette = txtboxName->palette();
    palette.setColor(QPalette::Base,
                     DisplayColor(event && event->IdEditable ? SystemWindowBackground : SystemButtonFace));
    txtboxName->setPalette(palette);
}

// Fills the event's boxes and always ends on its first parameter. With no parameters the area is
// disabled but keeps its last contents; SelectedParameter is then null, so those contents cannot
// be written anywhere.
void frmMiniCustomEvents::ShowEvent() {
    const CustomEvent* event = Selected();
    if (!event) return;
    loading_ = true;
    txtboxName->setText(event->Name);
    ShowNameEditable();
    txtboxTitle->setText(event->DisplayName);
    ShowGraphic(picImage, event->Icon);
    txtboxPossibilities->setText(QString::number(event->Possibilities));
    listParameters->blockSignals(true);
    listParameters->clear();
    for (const CustomEventParameter& parameter : event->Parameters) listParameters->addItem(parameter.Name);
    listParameters->blockSignals(false);
    // loading_ ends here because ShowParameter sets and clears it for its own boxes.
    loading_ = false;
    if (!event->Parameters.empty()) {
        SetRowQuietly(listParameters, 0);
        ShowParameter();
    } else {
        SetParameterAreaEnabled(false);
    }
}

void frmMiniCustomEvents::ShowEventAgain() {
    // Names made identifiers are shown as they now are, on the same parameter.
    const int32_t parameter = listParameters->currentRow();
    ShowEvent();
    // ShowEvent has already chosen row 0, so only a later row needs restoring. With row 2 of 3
    // selected before, this moves from 0 to 2, and the list's signal fills the boxes through
    // ShowParameter.
    if (parameter > 0 && parameter < listParameters->count()) listParameters->setCurrentRow(parameter);
}

void frmMiniCustomEvents::SetParameterAreaEnabled(bool enabled) { picParameter->setEnabled(enabled); }

void frmMiniCustomEvents::listItems_Click() {
    if (!loading_) ShowEvent();
}

void frmMiniCustomEvents::buttonAdd_Click() {
    const int32_t index = AddCustomEvent();
    // The first event has to bring back the hidden frames, which Form_Load does while also
    // selecting row 0. For later events the selection signal shows the new one.
    if (EventCount() == 1) {
        Form_Load();
    } else {
        listItems->addItem(CustomEvents[size_t(index)].DisplayName);
        listItems->setCurrentRow(index);
    }
    // This comes after the selection so that the new event, not the one shown before, is marked
    // Changed.
    SetDirty(true);
}

void frmMiniCustomEvents::buttonRemove_Click() {
    const int32_t row = listItems->currentRow();
    if (row < 0 || row >= EventCount()) return;
    if (!ConfirmDeleteResource(this)) return;
    RemoveCustomEvent(row);
    if (EventCount() == 0) {
        Form_Load();
    } else {
        // Dropping the selection first keeps takeItem from reporting a row change in mid-removal,
        // and makes the setCurrentRow below a real change that shows the neighbour. Removing row 2
        // of 3 leaves 2 events and selects min(2, 1) = 1; removing row 0 selects the event that
        // moved up into it.
        SetRowQuietly(listItems, -1);
        // takeItem hands the item over to the caller, so it has to be deleted here.
        delete listItems->takeItem(row);
        listItems->setCurrentRow(std::min(row, EventCount() - 1));
    }
    // SetDirty would mark the neighbour now selected as Changed, although it was not edited.
    dirty_ = true;
}

void frmMiniCustomEvents::buttonExport_Click() {
    const int32_t row = listItems->currentRow();
    if (row < 0 || row >= EventCount()) return;
    clsCommonDialog dialog;
    dialog.setFilters(QStringLiteral("Qel custom event (*.qce)|*.qce"));
    dialog.setFilename(CleanFileName(CustomEvents[size_t(row)].Name));
    QString path = dialog.ShowSimpleSave(this, QStringLiteral("Export ") + txtboxName->text());
    if (path.isEmpty()) return;
    // The extension is compared without case: "jump.QCE" stays as it is, while "jump.txt" becomes
    // "jump.txt.qce".
    if (!path.endsWith(QStringLiteral(".qce"), Qt::CaseInsensitive)) path += QStringLiteral(".qce");
    try {
        WriteCustomEventFile(path, row);
    } catch (const Error& error) {
        ShowMessageBox(this, QMessageBox::Critical, QStringLiteral("Error"), error.text);
    }
}

// Turns names into identifiers first and loads the object model afterwards, so that the model is
// built from the final names. The page is refilled only when a name was altered, and dirty_ is set
// directly because the altered event need not be the selected one.
void frmMiniCustomEvents::RebuildObjectModel() {
    if (MakeCustomEventIdentifiers(ObjectModel.get())) {
        dirty_ = true;
        ShowEventAgain();
    }
    LoadEditorObjectModel();
}

void frmMiniCustomEvents::buttonScript_Click() {
    const int32_t row = listItems->currentRow();
    if (row < 0 || row >= EventCount()) return;
    // The script editor offers every custom event, saved or not.
    RebuildObjectModel();
    CustomEvent& event = CustomEvents[size_t(row)];
    // The parameters are matched before the script is copied, so the copy given to the editor
    // already agrees with them.
    MatchScriptParameters(event);
    // The editor works on a copy, so a false result leaves the stored script untouched. The result
    // is stored through the row again instead of the reference taken before the editor ran.
    EventScript script = event.Script;
    if (!edit_(script, ScriptKindCustomEvent, row, window())) return;
    CustomEvents[size_t(row)].Script = std::move(script);
    SetDirty(true);
}

void frmMiniCustomEvents::txtboxName_Change() {
    CustomEvent* event = Selected();
    if (loading_ || !event) return;
    if (!ConfirmScriptingIdEdit(event->IdEditable, this)) {
        // After a refusal the stored name goes back into the box. loading_ keeps that setText from
        // entering this handler again and asking a second time; the cursor is put at the end,
        // where typing can go on.
        loading_ = true;
        txtboxName->setText(event->Name);
        txtboxName->setCursorPosition(int(txtboxName->text().size()));
        loading_ = false;
        return;
    }
    event->Name = txtboxName->text();
    // The background is drawn again because the confirmation above may have altered whether the ID
    // is editable.
    ShowNameEditable();
    SetDirty(true);
}

// Corrects the box, not the event: setText fires txtboxName_Change, which stores the new name and
// marks the event. Text that is already an identifier is left alone, which also leaves the cursor
// where it was.
void frmMiniCustomEvents::txtboxName_Validate() {
    if (loading_ || !Selected()) return;
    QString text = txtboxName->text();
    MakeIdentifier(text);
    if (text != txtboxName->text()) txtboxName->setText(text);
}

void frmMiniCustomEvents::txtboxTitle_Change() {
    CustomEvent* event = Selected();
    if (loading_ || !event) return;
    const QString text = txtboxTitle->text();
    listItems->currentItem()->setText(text);
    event->DisplayName = text;
    // A new event's scripting ID follows its display name until saved.
    if (event->IdEditable) {
        // Goes through the name box so that txtboxName_Change stores the ID, then validates at
        // once, since no editingFinished will come from a box the user is not in. The ID thus
        // becomes an identifier with each change of the display name.
        txtboxName->setText(text);
        txtboxName_Validate();
    }
    SetDirty(true);
}

void frmMiniCustomEvents::picImage_MouseDown(Qt::MouseButton button) {
    CustomEvent* event = Selected();
    if (!windows_ || !event) return;
    if (!GraphicBoxPressed(*windows_, button, event->Icon, 32, 32, 0)) return;
    // Reached only when the press is reported as a change; the page is then filled again so that
    // the label shows the new icon.
    ShowEvent();
    SetDirty(true);
}

void frmMiniCustomEvents::buttonArgumentAdd_Click() {
    CustomEvent* event = Selected();
    if (!event) return;
    const int32_t index = AddCustomEventParameter(*event);
    listParameters->addItem(event->Parameters[size_t(index)].Name);
    listParameters->setCurrentRow(index);
    SetDirty(true);
}

// Follows the same steps as removing an event: deselect quietly, take the item, then select a
// neighbour. When the last parameter goes, ShowEvent clears the list and disables the parameter
// area instead.
void frmMiniCustomEvents::buttonArgumentRemove_Click() {
    CustomEvent* event = Selected();
    if (!event || event->Parameters.empty()) return;
    if (!AskOkCancel(this, QStringLiteral("Delete Parameter"),
                     QStringLiteral("Are you sure you want to delete the selected parameter? This could have very "
                                    "adverse effects in existing scripts that use this event.")))
        return;
    const int32_t row = listParameters->currentRow();
    RemoveCustomEventParameter(*event, row);
    if (event->Parameters.empty()) {
        ShowEvent();
    } else {
        SetRowQuietly(listParameters, -1);
        delete listParameters->takeItem(row);
        listParameters->setCurrentRow(std::min(row, int32_t(event->Parameters.size()) - 1));
    }
    SetDirty(true);
}

void frmMiniCustomEvents::listParameters_Click() {
    if (!loading_) ShowParameter();
}

// Gathers the settings of all types, whichever option is checked; the option passed to
// FormatParameterType tells which type to write.
ParameterTypeSettings frmMiniCustomEvents::BoxSettings() const {
    ParameterTypeSettings settings;
    for (size_t k = 0; k < txtboxBOOL.size(); ++k) settings.boolTexts[k] = txtboxBOOL[k]->text();
    for (size_t k = 0; k < txtboxRANGE.size(); ++k) settings.range[k] = txtboxRANGE[k]->text();
    for (size_t k = 0; k < txtboxGATES.size(); ++k) settings.gates[k] = txtboxGATES[k]->text();
    settings.enumIndex = listENUM->currentIndex();
    return settings;
}

// Call this only with loading_ set. Each setText can fire SettingsBox_Change, which would
// otherwise select that box's type and overwrite the parameter's Type with half-filled settings.
void frmMiniCustomEvents::ShowSettings(const ParameterTypeSettings& settings) {
    for (size_t k = 0; k < txtboxBOOL.size(); ++k) txtboxBOOL[k]->setText(settings.boolTexts[k]);
    for (size_t k = 0; k < txtboxRANGE.size(); ++k) txtboxRANGE[k]->setText(settings.range[k]);
    for (size_t k = 0; k < txtboxGATES.size(); ++k) txtboxGATES[k]->setText(settings.gates[k]);
    // An empty list has no entry to select, so the index is forced to -1.
    listENUM->setCurrentIndex(listENUM->count() > 0 ? settings.enumIndex : -1);
}

// A negative option means that no radio button fits, and all are unchecked. This only changes what
// is shown; the parameter's Type is written by optArgument_Click.
void frmMiniCustomEvents::SelectOption(int32_t option) {
    if (option >= 0) {
        optArgument[size_t(option)]->setChecked(true);
        return;
    }
    // An exclusive group keeps one button checked.
    options_->setExclusive(false);
    for (QRadioButton* button : optArgument) button->setChecked(false);
    options_->setExclusive(true);
}

// Splits the stored type text into an option and its settings, the reverse of optArgument_Click.
// Nothing is written back while loading_ is set, so merely viewing a parameter leaves its Type
// text exactly as it was.
void frmMiniCustomEvents::ShowParameter() {
    const CustomEventParameter* parameter = SelectedParameter();
    if (!parameter) return;
    loading_ = true;
    txtboxArgument->setText(parameter->Name);
    const ParsedParameterType parsed = ParseParameterType(parameter->Type, enumKeys_);
    // Boxes the text does not fill show their initial values.
    ShowSettings(parsed.settings);
    SelectOption(parsed.option);
    SetParameterAreaEnabled(true);
    loading_ = false;
}

void frmMiniCustomEvents::txtboxArgument_Change() {
    CustomEventParameter* parameter = SelectedParameter();
    if (loading_ || !parameter) return;
    parameter->Name = txtboxArgument->text();
    listParameters->currentItem()->setText(parameter->Name);
    SetDirty(true);
}

void frmMiniCustomEvents::txtboxArgument_Validate() {
    if (loading_ || !SelectedParameter()) return;
    QString text = txtboxArgument->text();
    MakeIdentifier(text);
    if (text != txtboxArgument->text()) txtboxArgument->setText(text);
}

void frmMiniCustomEvents::optArgument_Click(int32_t option) {
    CustomEventParameter* parameter = SelectedParameter();
    if (loading_ || !parameter) return;
    // The type text is rebuilt from the option and the boxes as they now stand, so values typed
    // earlier are used when their option is clicked.
    parameter->Type = FormatParameterType(option, BoxSettings(), enumKeys_);
    SetDirty(true);
}

// Typing in a settings box also chooses its type: a change in a RANGE box checks the range option,
// then writes the Type with the new bounds, even if another option was checked before. The second
// call is needed because checking a button from code emits no clicked.
void frmMiniCustomEvents::SettingsBox_Change(const QString& keyword) {
    if (loading_) return;
    const int32_t option = OptionOfKeyword(keyword);
    SelectOption(option);
    optArgument_Click(option);
}

void frmMiniCustomEvents::listENUM_Click() {
    if (loading_) return;
    SelectOption(OptionEnum);
    optArgument_Click(OptionEnum);
}

// Saving by menu or shortcut may leave the focus in a box, so its editingFinished has not come
// yet. The focused name is therefore made an identifier here, before it is written.
void frmMiniCustomEvents::Validate() {
    const QWidget* focused = focusWidget();
    if (focused == txtboxName) txtboxName_Validate();
    if (focused == txtboxArgument) txtboxArgument_Validate();
}

void frmMiniCustomEvents::Save() {
    Validate();
    try {
        SaveCustomEvents(GameFolder, ObjectModel.get());
    } catch (const Error& error) {
        ShowMessageBox(this, QMessageBox::Critical, QStringLiteral("Error"), error.text);
        // On failure the method leaves before SetDirty(false), so the events' Changed marks
        // survive for the next attempt.
        dirty_ = true;
        return;
    }
    // Saving can alter names and whether IDs are editable, so the boxes are filled again and the
    // object model is reloaded before the page is marked unchanged.
    ShowEventAgain();
    LoadEditorObjectModel();
    SetDirty(false);
    // Duplicates are reported after the save has succeeded, so they warn the user but do not block
    // writing.
    const QStringList duplicates = DuplicateCustomEventIds();
    if (!duplicates.isEmpty())
        ShowMessageBox(this, QMessageBox::Warning, QStringLiteral("Duplicate Scripting IDs"),
                       QStringLiteral("More than one custom event has the Scripting ID %1. Scripts can only call "
                                      "the first of them; give the others IDs of their own.")
                           .arg(duplicates.join(QStringLiteral(", "))));
}

}  // namespace tk
