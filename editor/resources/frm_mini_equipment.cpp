/*
 * Shows the global EquipmentAreas list as a strip of rows and writes edits in those rows straight
 * back into the list. Form_Load is the hub: it makes the rows that are still lacking, fills one
 * row per area and hides the surplus, and it runs again after an area is added or removed or an
 * icon changes. Rows and areas are matched by position alone. While filling_ is set, the change
 * handlers return at once, so filling the controls does not count as editing. The handlers set
 * dirty_, and Save clears it once the game state is written.
 */
#include "editor/resources/frm_mini_equipment.h"

#include "editor/dialogs/windows/dialog_widgets.h"
#include "editor/resources/graphic_box.h"
#include "editor/resources/main_resource_windows.h"
#include "editor/resources/map_editor_actors.h"
#include "editor/resources/module/equipment_areas.h"
#include "editor/shell/mdi_main.h"
#include "editor/shell/settings_page_saving.h"
#include "editor/shell/translate_form.h"
#include "engine/model/actor.h"
#include "engine/model/game_state.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>

namespace tk {

namespace {

constexpr int32_t Margin = 4;
constexpr int32_t HoldTop = 32;
constexpr int32_t HoldWidth = 269;
constexpr int32_t ScrollLeft = 276;
constexpr int32_t ScrollWidth = 25;
// Areas 0 and 1 are kept in every game.
constexpr int32_t FirstRemovable = 2;

// The count is read afresh at each call because areas come and go while the panel is open; the
// cast keeps comparisons with signed indexes free of mixed signs.
int32_t AreaCount() { return static_cast<int32_t>(EquipmentAreas.size()); }

// Controls of the same kind share one object name in all rows, so the index property is what tells
// them apart.
template <typename Control>
Control* Indexed(Control* control, const char* name, int32_t index, const QRect& at) {
    control->setObjectName(QString::fromLatin1(name));
    control->setProperty(ControlIndexProperty, index);
    control->setGeometry(at);
    return control;
}

QLabel* Caption(const char* name, const char* text, QWidget* row, int32_t index, const QRect& at) {
    return Indexed(new QLabel(QString::fromUtf8(text), row), name, index, at);
}

}  // namespace

frmMiniEquipment::frmMiniEquipment(std::unique_ptr<ResourceActionWindows> windows,
                                   std::function<void()> clearObjectClipboard, QWidget* parent)
    : Panel(parent),
      windows_(std::move(windows)),
      clearObjectClipboard_(std::move(clearObjectClipboard)),
      strip_(this, Margin, HoldTop, HoldWidth, ScrollLeft, ScrollWidth, RowHeight) {
    setObjectName(QStringLiteral("frmMiniEquipment"));
    setWindowTitle(QStringLiteral("Areas of Equipment"));
    buttonAdd_ = new QPushButton(QStringLiteral("&Add Area of Equipment"), this);
    buttonAdd_->setObjectName(QStringLiteral("buttonAdd"));
    buttonAdd_->setGeometry(Margin, Margin, 298, 21);
    connect(buttonAdd_, &QPushButton::clicked, this, [this] { buttonAdd_Click(); });
    Form_Load();
}

// The header only forward-declares ResourceActionWindows, and unique_ptr needs the complete type
// to delete it, so the destructor has to be defined here.
frmMiniEquipment::~frmMiniEquipment() = default;

// The lambda keeps a reference to main, so the main window must outlive the panel.
Panel* frmMiniEquipment::Make(mdiMain& main, QWidget* parent) {
    return new frmMiniEquipment(std::make_unique<MainResourceWindows>(main), [&main] { main.ClearObjectClipboard(); },
                                parent);
}

// Rows that are made but hidden because their area is gone count as absent: with six rows and five
// areas, index 5 gives null.
const frmMiniEquipment::Row* frmMiniEquipment::RowAt(int32_t index) const {
    return index >= 0 && index < AreaCount() && size_t(index) < rows_.size() ? &rows_[size_t(index)] : nullptr;
}

// Builds the controls of one row at its place in the strip; row 2 starts at 2 * 117 = 234. The
// handlers capture the index and not an area, so the row serves whichever area stands at that
// position later. Rows must be made in ascending order, because later ones read from row 0.
void frmMiniEquipment::AddRow(int32_t index) {
    Row row;
    row.picStat = Indexed(new QWidget(strip_.picStats), "picStat", index, {0, RowHeight * index, HoldWidth, RowHeight});
    row.txtboxName = Indexed(new QLineEdit(row.picStat), "txtboxName", index, {116, 4, 121, 19});
    row.txtboxTitle = Indexed(new QLineEdit(row.picStat), "txtboxTitle", index, {116, 28, 121, 19});
    row.picIcon = Caption("picIcon", "", row.picStat, index, {116, 52, 34, 34});
    row.picIcon->setFrameShape(QFrame::Panel);
    row.picIcon->setFrameShadow(QFrame::Sunken);
    // A QLabel has no click signal, so presses on the icon are caught in eventFilter.
    row.picIcon->installEventFilter(this);
    row.listHoldingPoint = Indexed(new QComboBox(row.picStat), "listHoldingPoint", index, {116, 91, 121, 21});
    if (index == 0) {
        row.listHoldingPoint->addItems({QStringLiteral("(None)"), QStringLiteral("Holding Point 1"),
                                        QStringLiteral("Holding Point 2"), QStringLiteral("Holding Point 3"),
                                        QStringLiteral("Holding Point 4")});
    } else {
        // Copying from row 0 gives a row made later the same item texts that row 0 shows by then,
        // including any change made to them since.
        const QComboBox* first = rows_[0].listHoldingPoint;
        for (int item = 0; item < first->count(); ++item) row.listHoldingPoint->addItem(first->itemText(item));
    }
    QLabel* nameCaption = Caption("txtInfoName", "Scripting ID:", row.picStat, index, {4, 8, 58, 13});
    QLabel* titleCaption = Caption("txtInfoTitle", "Display Name:", row.picStat, index, {4, 32, 68, 13});
    QLabel* iconCaption = Caption("txtInfoIcon", "&Graphic:", row.picStat, index, {4, 64, 40, 13});
    QLabel* pointCaption = Caption("txtInfoHoldingPoint", "&Holding Point:", row.picStat, index, {4, 95, 72, 13});
    // The captions reach past their designed widths in larger fonts.
    for (QLabel* caption : {nameCaption, titleCaption, iconCaption, pointCaption}) caption->adjustSize();
    nameCaption->setBuddy(row.txtboxName);
    titleCaption->setBuddy(row.txtboxTitle);
    pointCaption->setBuddy(row.listHoldingPoint);
    row.buttonRemove = Indexed(new QToolButton(row.picStat), "buttonRemove", index, {180, 58, 80, 23});
    row.buttonRemove->setText(QStringLiteral("Remove"));
    row.buttonRemove->setIcon(style()->standardIcon(QStyle::SP_DialogDiscardButton));
    row.buttonRemove->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    connect(row.txtboxName, &QLineEdit::textChanged, this, [this, index] { txtboxName_Change(index); });
    connect(row.txtboxTitle, &QLineEdit::textChanged, this, [this, index] { txtboxTitle_Change(index); });
    connect(row.listHoldingPoint, &QComboBox::currentIndexChanged, this,
            [this, index] { listHoldingPoint_Click(index); });
    connect(row.buttonRemove, &QToolButton::clicked, this, [this, index] { buttonRemove_Click(index); });
    rows_.push_back(row);
}

void frmMiniEquipment::Form_Load() {
    // Setting texts and indexes below emits the same signals as typing does; without this flag the
    // handlers would take them as edits and mark the panel dirty.
    filling_ = true;
    // Rows are made before the translation, so that new rows' captions are translated too.
    while (rows_.size() < size_t(AreaCount())) AddRow(int32_t(rows_.size()));
    TranslateForm(this);
    for (int32_t k = 0; k < AreaCount(); ++k) {
        const Row& row = rows_[size_t(k)];
        const EquipmentArea& area = EquipmentAreas[size_t(k)];
        row.txtboxName->setText(area.Name);
        ShowIdEditable(row.txtboxName, area.IdEditable);
        row.txtboxTitle->setText(area.Title);
        ShowGraphic(row.picIcon, area.Icon);
        // Stored values -1 to 3 become list entries 0 to 4: -1 selects "(None)" and 2 selects
        // entry 3, "Holding Point 3". A value outside that range shows an empty selection and
        // stays as stored, since filling_ is set.
        row.listHoldingPoint->setCurrentIndex(area.HoldingPoint >= -1 && area.HoldingPoint <= 3 ? area.HoldingPoint + 1
                                                                                                : -1);
        row.buttonRemove->setVisible(k >= FirstRemovable);
        // A reused row may have been hidden by an earlier removal, so it is shown explicitly.
        row.picStat->show();
    }
    // Surplus rows are hidden and kept, ready for the next area that is added.
    for (size_t k = size_t(AreaCount()); k < rows_.size(); ++k) rows_[k].picStat->hide();
    strip_.SizeFor(AreaCount());
    filling_ = false;
    Form_Resize();
}

void frmMiniEquipment::resizeEvent(QResizeEvent* event) {
    Panel::resizeEvent(event);
    Form_Resize();
}

void frmMiniEquipment::Form_Resize() { strip_.Fit(height(), AreaCount()); }

// An edit that TakeScriptingIdEdit does not accept ends here without marking the panel dirty.
void frmMiniEquipment::txtboxName_Change(int32_t index) {
    if (filling_ || index >= AreaCount()) return;
    EquipmentArea& area = EquipmentAreas[size_t(index)];
    QLineEdit* box = rows_[size_t(index)].txtboxName;
    if (!TakeScriptingIdEdit(box, area.Name, area.IdEditable, filling_, this)) return;
    ShowIdEditable(box, area.IdEditable);
    dirty_ = true;
}

// While the area's ID is still editable, setting the name box emits textChanged, which runs
// txtboxName_Change and so carries the new ID through the same path as typing. After a save the
// two texts are independent.
void frmMiniEquipment::txtboxTitle_Change(int32_t index) {
    if (filling_ || index >= AreaCount()) return;
    EquipmentArea& area = EquipmentAreas[size_t(index)];
    area.Title = rows_[size_t(index)].txtboxTitle->text();
    // A new area's scripting ID follows its display name until saved.
    if (area.IdEditable) rows_[size_t(index)].txtboxName->setText(area.Title);
    dirty_ = true;
}

void frmMiniEquipment::listHoldingPoint_Click(int32_t index) {
    if (filling_ || index >= AreaCount()) return;
    // Reverses the shift made in Form_Load: entry 3 is stored as 2, and "(None)" as -1.
    EquipmentAreas[size_t(index)].HoldingPoint = rows_[size_t(index)].listHoldingPoint->currentIndex() - 1;
    dirty_ = true;
}

// A negative row means the event does not concern an icon and goes on to the base class; a press
// on an icon is consumed.
bool frmMiniEquipment::eventFilter(QObject* watched, QEvent* event) {
    Qt::MouseButton button = Qt::NoButton;
    const int32_t index = PressedIconRow(watched, event, button);
    if (index < 0) return Panel::eventFilter(watched, event);
    picIcon_MouseDown(index, button);
    return true;
}

void frmMiniEquipment::picIcon_MouseDown(int32_t index, Qt::MouseButton button) {
    if (!windows_ || index < 0 || index >= AreaCount()) return;
    // False means that nothing was changed, so neither a refill nor the dirty mark is due.
    if (!GraphicBoxPressed(*windows_, button, EquipmentAreas[size_t(index)].Icon, 0, 0, 0)) return;
    Form_Load();
    dirty_ = true;
}

void frmMiniEquipment::buttonAdd_Click() {
    // An actor's equipment list has one entry per area, so the map editor's actors are handed over
    // along with the change.
    const std::vector<Actor*> outside = MapEditorActors();
    const int32_t index = AddEquipmentArea(outside);
    // This must come before the lines below: it makes the row that rows_[index] refers to and
    // refits the strip to the new count, on which the scroll range depends.
    Form_Load();
    strip_.scrollWindow->setValue(strip_.scrollWindow->maximum());
    rows_[size_t(index)].txtboxTitle->setFocus();
    dirty_ = true;
}

// Later areas move up one position and Form_Load refills the rows to match: with six areas,
// removing area 3 puts the former area 4 into row 3 and hides row 5.
void frmMiniEquipment::buttonRemove_Click(int32_t index) {
    if (index < FirstRemovable || index >= AreaCount()) return;
    QMessageBox question(QMessageBox::Question, QStringLiteral("Delete Area of Equipment"),
                         QStringLiteral("Are you sure you want to delete the area of equipment?"),
                         QMessageBox::Ok | QMessageBox::Cancel, this);
    if (question.exec() != QMessageBox::Ok) return;
    const std::vector<Actor*> outside = MapEditorActors();
    RemoveEquipmentArea(index, outside);
    Form_Load();
    dirty_ = true;
}

void frmMiniEquipment::Save() {
    Validate();
    // Objects copied before the areas changed are not pasted after they are saved.
    if (clearObjectClipboard_) clearObjectClipboard_();
    // After a failed write the IDs stay editable and dirty_ keeps its value, so saving can be
    // tried again.
    if (!SaveProjectStateReporting(this)) return;
    // From here on a changed display name no longer alters the scripting ID.
    for (EquipmentArea& area : EquipmentAreas) area.IdEditable = false;
    for (int32_t k = 0; k < AreaCount(); ++k) ShowIdEditable(rows_[size_t(k)].txtboxName, false);
    dirty_ = false;
}

}  // namespace tk
