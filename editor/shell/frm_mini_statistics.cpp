/*
 * Shows the global Statistics list as a column of editable rows and writes each accepted edit
 * straight into that list. Form_Load is the one path from list to controls: adding, removing and
 * choosing a graphic change the list first and then call it, which creates missing rows, refills
 * those in use and hides the surplus. Rows are bound to a position, not to a statistic, so they
 * are reused and not destroyed after a removal. While Form_Load fills the boxes, filling_ keeps
 * the change handlers from taking its text for the user's edits. Save writes the project state and
 * then locks the scripting IDs.
 */
#include "editor/shell/frm_mini_statistics.h"

#include "editor/dialogs/windows/dialog_widgets.h"
#include "editor/project/statistics_list.h"
#include "editor/resources/graphic_box.h"
#include "editor/resources/main_resource_windows.h"
#include "editor/resources/map_editor_actors.h"
#include "editor/shell/mdi_main.h"
#include "editor/shell/settings_page_saving.h"
#include "editor/shell/translate_form.h"
#include "engine/model/actor.h"
#include "engine/model/game_state.h"

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>

namespace tk {

namespace {

// A row is HoldWidth wide, and AddRow's fixed positions must fit in it: the Remove button is the
// rightmost control and ends at 240 + 25 = 265 of 269 pixels.
constexpr int32_t Margin = 4;
constexpr int32_t HoldTop = 32;
constexpr int32_t HoldWidth = 269;
constexpr int32_t ScrollLeft = 276;
constexpr int32_t ScrollWidth = 25;

// Read from the list at each call, because adding and removing change the count while rows_ may
// stay longer.
int32_t StatisticCount() { return static_cast<int32_t>(Statistics.size()); }

// The row owns the label as its Qt parent. Captions of the same kind share one object name in all
// rows, and the index property tells them apart.
QLabel* Caption(const char* name, const char* text, QWidget* row, int32_t index, const QRect& at) {
    auto* label = new QLabel(QString::fromUtf8(text), row);
    label->setObjectName(QString::fromLatin1(name));
    label->setProperty(ControlIndexProperty, index);
    label->setGeometry(at);
    return label;
}

QLineEdit* TextBox(const char* name, QWidget* row, int32_t index, const QRect& at) {
    auto* box = new QLineEdit(row);
    box->setObjectName(QString::fromLatin1(name));
    box->setProperty(ControlIndexProperty, index);
    box->setGeometry(at);
    return box;
}

}  // namespace

frmMiniStatistics::frmMiniStatistics(std::unique_ptr<ResourceActionWindows> windows,
                                     std::function<void()> clearObjectClipboard, QWidget* parent)
    : Panel(parent),
      windows_(std::move(windows)),
      clearObjectClipboard_(std::move(clearObjectClipboard)),
      strip_(this, Margin, HoldTop, HoldWidth, ScrollLeft, ScrollWidth, RowHeight) {
    setObjectName(QStringLiteral("frmMiniStatistics"));
    setWindowTitle(QStringLiteral("Statistics"));
    buttonAdd_ = new QPushButton(QStringLiteral("&Add Statistic"), this);
    buttonAdd_->setObjectName(QStringLiteral("buttonAdd"));
    buttonAdd_->setGeometry(Margin, Margin, 298, 21);
    connect(buttonAdd_, &QPushButton::clicked, this, [this] { buttonAdd_Click(); });
    // Must come last: it fills the rows held by strip_ and also sets the text of buttonAdd_.
    Form_Load();
}

frmMiniStatistics::~frmMiniStatistics() = default;

// The callback holds main by reference, so main has to outlive the panel.
Panel* frmMiniStatistics::Make(mdiMain& main, QWidget* parent) {
    return new frmMiniStatistics(std::make_unique<MainResourceWindows>(main), [&main] { main.ClearObjectClipboard(); },
                                 parent);
}

// Tests both bounds because rows_ can be longer than the list. After going from five statistics to
// four, row 4 still exists but is hidden, and this returns null for it.
const frmMiniStatistics::Row* frmMiniStatistics::RowAt(int32_t index) const {
    return index >= 0 && index < StatisticCount() && size_t(index) < rows_.size() ? &rows_[size_t(index)] : nullptr;
}

// Appends the row for the given position. The index must equal rows_.size(), since the handlers
// and the row's top, RowHeight * index, are fixed here for the life of the row.
void frmMiniStatistics::AddRow(int32_t index) {
    Row row;
    row.picStat = new QWidget(strip_.picStats);
    row.picStat->setObjectName(QStringLiteral("picStat"));
    row.picStat->setProperty(ControlIndexProperty, index);
    row.picStat->setGeometry(0, RowHeight * index, HoldWidth, RowHeight);
    row.txtboxName = TextBox("txtboxName", row.picStat, index, {116, 28, 121, 19});
    row.txtboxTitle = TextBox("txtboxTitle", row.picStat, index, {116, 4, 121, 19});
    row.picIcon = Caption("picIcon", "", row.picStat, index, {116, 52, 34, 34});
    row.picIcon->setFrameShape(QFrame::Panel);
    row.picIcon->setFrameShadow(QFrame::Sunken);
    // A label has no click signal, so presses on the icon reach the panel through eventFilter.
    row.picIcon->installEventFilter(this);
    QLabel* nameCaption = Caption("txtInfoName", "Scripting ID:", row.picStat, index, {4, 32, 58, 13});
    QLabel* titleCaption = Caption("txtInfoTitle", "Display Name:", row.picStat, index, {4, 8, 68, 13});
    Caption("txtInfoIcon", "&Graphic:", row.picStat, index, {4, 64, 40, 13});
    // The captions reach past their designed widths in larger fonts.
    nameCaption->adjustSize();
    titleCaption->adjustSize();
    nameCaption->setBuddy(row.txtboxName);
    titleCaption->setBuddy(row.txtboxTitle);
    row.buttonRemove = new QToolButton(row.picStat);
    row.buttonRemove->setObjectName(QStringLiteral("buttonRemove"));
    row.buttonRemove->setProperty(ControlIndexProperty, index);
    row.buttonRemove->setIcon(style()->standardIcon(QStyle::SP_DialogDiscardButton));
    row.buttonRemove->setToolTip(QStringLiteral("Remove"));
    row.buttonRemove->setGeometry(240, 36, 25, 21);
    // The handlers capture the index and not the Row, so they stay valid when rows_ grows and
    // moves its elements.
    connect(row.txtboxTitle, &QLineEdit::textChanged, this, [this, index] { txtboxTitle_Change(index); });
    connect(row.txtboxName, &QLineEdit::textChanged, this, [this, index] { txtboxName_Change(index); });
    connect(row.buttonRemove, &QToolButton::clicked, this, [this, index] { buttonRemove_Click(index); });
    rows_.push_back(row);
}

void frmMiniStatistics::Form_Load() {
    // setText emits textChanged at once. Without the flag, filling the boxes would run the edit
    // handlers and mark an untouched panel dirty.
    filling_ = true;
    // Rows are made before the translation, so that new rows' captions are translated too.
    while (rows_.size() < size_t(StatisticCount())) AddRow(int32_t(rows_.size()));
    TranslateForm(this);
    buttonAdd_->setText(QStringLiteral("Add Statistic"));
    for (int32_t k = 0; k < StatisticCount(); ++k) {
        const Row& row = rows_[size_t(k)];
        const Statistic& statistic = Statistics[size_t(k)];
        row.txtboxName->setText(statistic.Name);
        ShowIdEditable(row.txtboxName, statistic.IdEditable);
        row.txtboxTitle->setText(statistic.Title);
        ShowGraphic(row.picIcon, statistic.Icon);
        // Statistic 0 cannot be removed; buttonRemove_Click refuses index 0 as well.
        row.buttonRemove->setEnabled(k != 0);
        row.picStat->show();
    }
    // Rows past the end of the list are kept for later additions. With six rows and four
    // statistics, rows 4 and 5 are hidden here, and adding a statistic shows row 4 again.
    for (size_t k = size_t(StatisticCount()); k < rows_.size(); ++k) rows_[k].picStat->hide();
    strip_.SizeFor(StatisticCount());
    filling_ = false;
    Form_Resize();
}

void frmMiniStatistics::resizeEvent(QResizeEvent* event) {
    Panel::resizeEvent(event);
    Form_Resize();
}

void frmMiniStatistics::Form_Resize() { strip_.Fit(height(), StatisticCount()); }

// For a statistic whose ID is still editable, setting the name box emits textChanged, so
// txtboxName_Change runs inside this call and handles the new ID as if it had been typed.
void frmMiniStatistics::txtboxTitle_Change(int32_t index) {
    if (filling_ || index >= StatisticCount()) return;
    Statistic& statistic = Statistics[size_t(index)];
    statistic.Title = rows_[size_t(index)].txtboxTitle->text();
    // A new statistic's scripting ID follows its display name until saved.
    if (statistic.IdEditable) rows_[size_t(index)].txtboxName->setText(statistic.Title);
    dirty_ = true;
}

void frmMiniStatistics::txtboxName_Change(int32_t index) {
    if (filling_ || index >= StatisticCount()) return;
    Statistic& statistic = Statistics[size_t(index)];
    QLineEdit* box = rows_[size_t(index)].txtboxName;
    // When the edit is not taken, the panel's dirty flag stays as it was.
    if (!TakeScriptingIdEdit(box, statistic.Name, statistic.IdEditable, filling_, this)) return;
    ShowIdEditable(box, statistic.IdEditable);
    dirty_ = true;
}

bool frmMiniStatistics::eventFilter(QObject* watched, QEvent* event) {
    Qt::MouseButton button = Qt::NoButton;
    const int32_t index = PressedIconRow(watched, event, button);
    // A negative row means the event is not a press on a row's icon, so the base class gets it. A
    // press on an icon is consumed.
    if (index < 0) return Panel::eventFilter(watched, event);
    picIcon_MouseDown(index, button);
    return true;
}

// Does nothing without windows_. A false result from GraphicBoxPressed skips both the refill and
// the dirty flag.
void frmMiniStatistics::picIcon_MouseDown(int32_t index, Qt::MouseButton button) {
    if (!windows_ || index < 0 || index >= StatisticCount()) return;
    if (!GraphicBoxPressed(*windows_, button, Statistics[size_t(index)].Icon, 0, 0, 0)) return;
    Form_Load();
    dirty_ = true;
}

void frmMiniStatistics::buttonAdd_Click() {
    const std::vector<Actor*> outside = MapEditorActors();
    const int32_t index = AddStatistic(outside);
    // Has to run before rows_ is indexed below, because the added statistic may not have a row
    // yet. It also refits the strip, so the scroll maximum read next includes the new row.
    Form_Load();
    strip_.scrollWindow->setValue(strip_.scrollWindow->maximum());
    rows_[size_t(index)].txtboxTitle->setFocus();
    dirty_ = true;
}

// Removes only after the user confirms. The rows after the removed one are not shifted; Form_Load
// refills them by position, so after removing 2 of 0 to 4, row 2 shows the former statistic 3 and
// row 4 is hidden.
void frmMiniStatistics::buttonRemove_Click(int32_t index) {
    if (index <= 0 || index >= StatisticCount()) return;
    QMessageBox question(QMessageBox::Question, QStringLiteral("Delete Statistic"),
                         QStringLiteral("Are you sure you want to delete the statistic?"),
                         QMessageBox::Ok | QMessageBox::Cancel, this);
    if (question.exec() != QMessageBox::Ok) return;
    const std::vector<Actor*> outside = MapEditorActors();
    RemoveStatistic(index, outside);
    Form_Load();
    dirty_ = true;
}

// The clipboard is emptied before the write and stays empty if the write fails. The IDs are locked
// only after a successful write; on failure they remain editable and the panel keeps its dirty
// flag.
void frmMiniStatistics::Save() {
    Validate();
    // Objects copied before the statistics changed are not pasted after they are saved.
    if (clearObjectClipboard_) clearObjectClipboard_();
    if (!SaveProjectStateReporting(this)) return;
    for (Statistic& statistic : Statistics) statistic.IdEditable = false;
    for (int32_t k = 0; k < StatisticCount(); ++k) ShowIdEditable(rows_[size_t(k)].txtboxName, false);
    dirty_ = false;
}

}  // namespace tk
