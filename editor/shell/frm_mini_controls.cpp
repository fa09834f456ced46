/*
 * Lists the global InputControls as scrolling rows with display name, scripting ID, icon and the
 * first player's default bindings, and writes edits straight into them. Rows are pooled: Form_Load
 * adds missing ones, refills those in use and hides the surplus, so row k stands for whichever
 * control is at index k at the time. loading_ keeps the text handlers quiet during a refill.
 * Adding or removing a control and changing an icon go through Form_Load, while binding edits
 * update their list box directly. Save locks the scripting IDs once the project state is stored.
 */
#include "editor/shell/frm_mini_controls.h"

#include "editor/dialogs/windows/dialog_widgets.h"
#include "editor/map/map_panel_state.h"
#include "editor/project/controls_page.h"
#include "editor/resources/graphic_box.h"
#include "editor/resources/main_resource_windows.h"
#include "editor/shell/edit_menu_subscription.h"
#include "editor/shell/frm_input_button.h"
#include "editor/shell/mdi_main.h"
#include "editor/shell/settings_page_saving.h"
#include "editor/shell/translate_form.h"
#include "engine/input/key_names.h"
#include "engine/model/game_state.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>

namespace tk {

namespace {

constexpr int32_t Margin = 4;
constexpr int32_t HoldTop = 32;
constexpr int32_t HoldWidth = 392;
// 392 + 4 + 3 = 399, so the scroll bar ends at 399 + 25 = 424. The Add button starts at 4 and is
// 420 wide, which makes it end there too.
constexpr int32_t ScrollLeft = HoldWidth + Margin + 3;
constexpr int32_t ScrollWidth = 25;
constexpr int32_t GraphicSize = 32;
constexpr int32_t PlayerLeft = 272;
// The device bits of a binding's kind.
constexpr int32_t DeviceBits = 31;

int32_t ControlCount() { return static_cast<int32_t>(InputControls.size()); }

// Drops the bits of the kind above the lowest five before the name is looked up: a kind of 34
// gives 34 & 31 = 2.
QString BindingName(const ControlBinding& binding) { return InputButtonName(binding.Code, binding.Kind & DeviceBits); }

template <typename Control>
Control* Element(Control* control, const char* name, int32_t index, const QRect& at) {
    control->setObjectName(QString::fromLatin1(name));
    control->setProperty(ControlIndexProperty, index);
    control->setGeometry(at);
    return control;
}

QLabel* Caption(const char* name, const char* text, QWidget* row, int32_t index, const QRect& at) {
    return Element(new QLabel(QString::fromUtf8(text), row), name, index, at);
}

}  // namespace

frmMiniControls::frmMiniControls(std::unique_ptr<ResourceActionWindows> windows, QWidget* parent)
    : Panel(parent),
      windows_(std::move(windows)),
      strip_(this, Margin, HoldTop, HoldWidth, ScrollLeft, ScrollWidth, RowHeight) {
    setObjectName(QStringLiteral("frmMiniControls"));
    setWindowTitle(QStringLiteral("Controls"));
    buttonAdd_ = new QPushButton(QStringLiteral("Add Control"), this);
    buttonAdd_->setObjectName(QStringLiteral("buttonAdd"));
    buttonAdd_->setGeometry(Margin, Margin, ScrollLeft + ScrollWidth - Margin, 21);
    connect(buttonAdd_, &QPushButton::clicked, this, [this] { buttonAdd_Click(); });
    Form_Load();
}

frmMiniControls::~frmMiniControls() = default;

Panel* frmMiniControls::Make(mdiMain& main, QWidget* parent) {
    return new frmMiniControls(std::make_unique<MainResourceWindows>(main), parent);
}

// Both limits are needed: the pool can hold more rows than there are controls, and a control just
// added has no row until Form_Load runs.
const frmMiniControls::Row* frmMiniControls::RowAt(int32_t index) const {
    return index >= 0 && index < ControlCount() && size_t(index) < rows_.size() ? &rows_[size_t(index)] : nullptr;
}

// k must equal rows_.size(), since the row is appended and its handlers capture k for good. Rows
// are never erased, so the captured number stays right.
void frmMiniControls::AddRow(int32_t k) {
    Row row;
    row.picStat = Element(new QWidget(strip_.picStats), "picStat", k, {0, RowHeight * k, HoldWidth, RowHeight});
    row.txtboxTitle = Element(new QLineEdit(row.picStat), "txtboxTitle", k, {116, 4, 121, 19});
    row.txtboxName = Element(new QLineEdit(row.picStat), "txtboxName", k, {116, 28, 121, 19});
    // Two pixels more than the graphic leave room for the frame around it.
    row.picIcon = Caption("picIcon", "", row.picStat, k, {116, 52, GraphicSize + 2, GraphicSize + 2});
    row.picIcon->setFrameShape(QFrame::Panel);
    row.picIcon->setFrameShadow(QFrame::Sunken);
    row.picIcon->installEventFilter(this);
    QLabel* titleCaption = Caption("txtInfoTitle", "Display Name:", row.picStat, k, {4, 8, 68, 13});
    QLabel* nameCaption = Caption("txtInfoName", "Scripting ID:", row.picStat, k, {4, 32, 58, 13});
    Caption("txtInfoIcon", "&Graphic (32x32):", row.picStat, k, {4, 62, 100, 13});
    // The captions reach past their designed widths in larger fonts.
    titleCaption->adjustSize();
    nameCaption->adjustSize();
    titleCaption->setBuddy(row.txtboxTitle);
    nameCaption->setBuddy(row.txtboxName);
    row.buttonRemove = Element(new QToolButton(row.picStat), "buttonRemove", k, {240, 36, 25, 21});
    row.buttonRemove->setIcon(style()->standardIcon(QStyle::SP_DialogDiscardButton));
    row.buttonRemove->setToolTip(QStringLiteral("Remove"));
    row.txtInfoControl = Caption("txtInfoControl", "Default &Keys/Buttons:", row.picStat, k,
                                 {PlayerLeft, 4, HoldWidth - PlayerLeft, 13});

    // Player widgets are numbered across all rows: row 2 starts at 2 * PlayersPerRow, from which
    // the click handlers get back row 2 by division and player 0 as the remainder.
    const int32_t p = k * PlayersPerRow;
    row.txtInfoPlayer = Caption("txtInfoPlayer", "Player", row.picStat, p, {PlayerLeft, 20, 112, 13});
    row.listInput = Element(new QListWidget(row.picStat), "listInput", p, {PlayerLeft, 36, 112, 42});
    row.buttonInputAdd = Element(new QPushButton(QStringLiteral("Add"), row.picStat), "buttonInputAdd", p,
                                 {PlayerLeft, 80, 55, 21});
    row.buttonInputRemove = Element(new QPushButton(QStringLiteral("Remove"), row.picStat), "buttonInputRemove", p,
                                    {PlayerLeft + 57, 80, 55, 21});
    row.txtInfoControl->setBuddy(row.listInput);

    connect(row.txtboxTitle, &QLineEdit::textChanged, this, [this, k] { txtboxTitle_Change(k); });
    connect(row.txtboxName, &QLineEdit::textChanged, this, [this, k] { txtboxName_Change(k); });
    connect(row.buttonRemove, &QToolButton::clicked, this, [this, k] { buttonRemove_Click(k); });
    connect(row.buttonInputAdd, &QPushButton::clicked, this, [this, p] { buttonInputAdd_Click(p); });
    connect(row.buttonInputRemove, &QPushButton::clicked, this, [this, p] { buttonInputRemove_Click(p); });
    rows_.push_back(row);
}

// The lines follow the order of the first player's bindings, so a line number is also the
// binding's index; buttonInputRemove_Click relies on that.
void frmMiniControls::FillBindings(int32_t index) {
    QListWidget* list = rows_[size_t(index)].listInput;
    list->clear();
    for (const ControlBinding& binding : InputControls[size_t(index)].Bindings[0]) list->addItem(BindingName(binding));
}

void frmMiniControls::Form_Load() {
    loading_ = true;
    // Rows are made before the translation, so that new rows' captions are translated too.
    while (rows_.size() < size_t(ControlCount())) AddRow(int32_t(rows_.size()));
    TranslateForm(this);
    // Taken once, right after the translation, while the label still has no number. Read on a
    // later load it could already be "Player 1" and would grow to "Player 1 1". With no rows yet,
    // a later load takes it.
    if (playerCaption_.isEmpty() && !rows_.empty()) playerCaption_ = rows_[0].txtInfoPlayer->text();
    for (int32_t k = 0; k < ControlCount(); ++k) {
        const Row& row = rows_[size_t(k)];
        const InputControl& control = InputControls[size_t(k)];
        row.txtboxName->setText(control.Name);
        ShowIdEditable(row.txtboxName, control.IdEditable);
        row.txtboxTitle->setText(control.Title);
        ShowGraphic(row.picIcon, control.Icon);
        row.txtInfoPlayer->setText(playerCaption_ + QStringLiteral(" 1"));
        FillBindings(k);
        row.picStat->show();
    }
    // Rows past the last control stay in the pool and are shown again when controls are added.
    for (size_t k = size_t(ControlCount()); k < rows_.size(); ++k) rows_[k].picStat->hide();
    strip_.SizeFor(ControlCount());
    loading_ = false;
    // The number of controls can change without a resize event, so the strip is fitted here as
    // well.
    Form_Resize();
}

void frmMiniControls::resizeEvent(QResizeEvent* event) {
    Panel::resizeEvent(event);
    Form_Resize();
}

void frmMiniControls::Form_Resize() { strip_.Fit(height(), ControlCount()); }

void frmMiniControls::buttonAdd_Click() {
    const int32_t index = AddInputControl();
    Form_Load();
    // This has to follow Form_Load, which makes the new row and fits the strip to the new count;
    // before it, rows_ may have no entry at this index.
    strip_.scrollWindow->setValue(strip_.scrollWindow->maximum());
    rows_[size_t(index)].txtboxTitle->setFocus();
    dirty_ = true;
}

void frmMiniControls::buttonRemove_Click(int32_t index) {
    if (index < 0 || index >= ControlCount()) return;
    QMessageBox question(QMessageBox::Question, QStringLiteral("Delete Control"),
                         QStringLiteral("Are you sure you want to delete the control?"),
                         QMessageBox::Ok | QMessageBox::Cancel, this);
    if (question.exec() != QMessageBox::Ok) return;
    // No row is destroyed: with five controls, removing number 1 refills rows 0 to 3 and hides row
    // 4.
    RemoveInputControl(index);
    Form_Load();
    dirty_ = true;
}

void frmMiniControls::buttonInputAdd_Click(int32_t index) {
    const int32_t k = index / PlayersPerRow;
    const int32_t player = index % PlayersPerRow;
    if (k >= ControlCount()) return;
    QWidget* owner = FindMainWindow(nullptr);
    frmInputButton picker(owner ? owner : this);
    // This flag is shared between dialogs and may still be true from an earlier one, so a
    // cancelled picker could otherwise pass as accepted.
    DialogAccepted = false;
    picker.exec();
    if (!DialogAccepted) return;
    const ControlBinding binding{picker.ButtonKind, picker.ButtonCode};
    if (!AppendDefaultBinding(k, player, binding)) return;
    rows_[size_t(k)].listInput->addItem(BindingName(binding));
    dirty_ = true;
}

void frmMiniControls::buttonInputRemove_Click(int32_t index) {
    const int32_t k = index / PlayersPerRow;
    if (k >= ControlCount()) return;
    QListWidget* list = rows_[size_t(k)].listInput;
    const int32_t line = list->currentRow();
    // A list can have a current line that is not selected; nothing is removed then.
    if (line < 0 || !list->currentItem()->isSelected()) return;
    if (!RemoveDefaultBinding(k, index % PlayersPerRow, line)) return;
    // takeItem gives up ownership, so the item is deleted here. The line goes only after its
    // binding was removed, which keeps line numbers and bindings in step.
    delete list->takeItem(line);
    dirty_ = true;
}

void frmMiniControls::txtboxName_Change(int32_t index) {
    if (loading_ || index >= ControlCount()) return;
    InputControl& control = InputControls[size_t(index)];
    if (TakeScriptingIdEdit(rows_[size_t(index)].txtboxName, control.Name, control.IdEditable, loading_, this))
        dirty_ = true;
}

// For an editable ID the setText call runs txtboxName_Change, which handles the new name like
// typed text, so loading_ must stay false here.
void frmMiniControls::txtboxTitle_Change(int32_t index) {
    if (loading_ || index >= ControlCount()) return;
    InputControl& control = InputControls[size_t(index)];
    control.Title = rows_[size_t(index)].txtboxTitle->text();
    // A new control's scripting ID follows its display name until saved.
    if (control.IdEditable) rows_[size_t(index)].txtboxName->setText(control.Title);
    dirty_ = true;
}

// PressedIconRow gives a negative row for events that are not an icon press, and those go on to
// the base class. Icon presses are consumed, even when picIcon_MouseDown then does nothing.
bool frmMiniControls::eventFilter(QObject* watched, QEvent* event) {
    Qt::MouseButton button = Qt::NoButton;
    const int32_t index = PressedIconRow(watched, event, button);
    if (index < 0) return Panel::eventFilter(watched, event);
    picIcon_MouseDown(index, button);
    return true;
}

void frmMiniControls::picIcon_MouseDown(int32_t index, Qt::MouseButton button) {
    if (!windows_ || index < 0 || index >= ControlCount()) return;
    if (!GraphicBoxPressed(*windows_, button, InputControls[size_t(index)].Icon, GraphicSize, GraphicSize, 0)) return;
    Form_Load();
    dirty_ = true;
}

// If the project state cannot be saved, the scripting IDs stay editable and the panel stays dirty.
// After a successful save they are locked in the controls and shown so in the rows in use.
void frmMiniControls::Save() {
    Validate();
    if (!SaveProjectStateReporting(this)) return;
    for (InputControl& control : InputControls) control.IdEditable = false;
    for (int32_t k = 0; k < ControlCount(); ++k) ShowIdEditable(rows_[size_t(k)].txtboxName, false);
    dirty_ = false;
}

}  // namespace tk
