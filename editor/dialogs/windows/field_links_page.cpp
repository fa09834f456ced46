/*
 * Builds the four link frames once, in the constructor, and then keeps their controls and the
 * edited field in step. Fill copies the field into the controls and has to run while the dialog's
 * loading flag is set, because filling a binding box triggers BindingChanged, which would
 * otherwise write back. After that, binding edits are stored at each change of text, the
 * collection numbers when their box is validated, and scripts and interface actions through a
 * window or a menu. The menu's answer comes back in the global InterfaceActionChoice, not as a
 * return value.
 */
#include "editor/dialogs/windows/field_links_page.h"

#include "editor/dialogs/windows/uc_trigger_list.h"
#include "editor/map/map_object_engine.h"
#include "editor/map/map_view_state.h"
#include "editor/project/script_editor_kinds.h"
#include "editor/script_editor/windows/frm_script.h"
#include "editor/script_editor/windows/frm_script_object.h"
#include "editor/script_editor/windows/script_text_refresh.h"
#include "editor/shell/edit_menu_subscription.h"
#include "editor/shell/editor_globals.h"
#include "editor/shell/mdi_main.h"
#include "editor/shell/popup_menus.h"
#include "editor/shell/translate_form.h"
#include "editor/shell/validation.h"
#include "engine/model/game_map.h"

#include <QAction>
#include <QCheckBox>
#include <QCursor>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeWidget>

#include <algorithm>
#include <initializer_list>
#include <utility>
#include <vector>

namespace tk {

namespace {

constexpr int Margin = 6;
constexpr int RowHeight = 24;
constexpr int LabelWidth = 112;
constexpr int BoxWidth = 150;
constexpr int PickerWidth = 24;
// 112 + 150 + 24 + 4 = 290 pixels: the 4 are a gap of 2 before the picker button and 2 spare after
// it.
constexpr int RowWidth = LabelWidth + BoxWidth + PickerWidth + 4;
// Five rows of 24, so 120 pixels of the bindings show at a time; the scroll bar reaches the rest.
constexpr int HolderHeight = 5 * RowHeight;
constexpr int ScrollWidth = 17;
// Column 0 of each interface row carries its key under this role. The click handler and
// SetRowAction find the interface by that key, not by the row's position.
constexpr int RowKeyRole = Qt::UserRole;

// Looked up at every use and not kept, so the handlers reach the field that is in CurrentObject at
// that moment.
InterfaceField& Field() { return CurrentObject.field; }

// The Activated script and the two highlight scripts, in slot order.
constexpr const char* EventNames[] = {"Activated", "Got Highlight", "Lost Highlight"};

// The script editor on one of the field's scripts: the program's installed
// editor when there is one (it detaches the map panel meanwhile), else the
// window itself.
bool EditFieldScript(EventScript& script, int32_t event, QWidget* owner) {
    if (InstalledTriggerEditors.editScript) return EditEventScript(script, ScriptKindField, event, owner);
    return EditScript(script, ScriptKindField, event, owner);
}

// The height is RowHeight - 4, which leaves 4 pixels between rows. Controls that are not one of a
// numbered set are given the index -1.
QLabel* PlacedLabel(QWidget* parent, const char* text, const char* name, int index, int x, int y, int width) {
    auto* label = Named(new QLabel(QString::fromUtf8(text), parent), name, index);
    label->setGeometry(x, y, width, RowHeight - 4);
    return label;
}

QLineEdit* PlacedBox(QWidget* parent, const char* name, int index, int x, int y, int width) {
    auto* box = Named(new QLineEdit(parent), name, index);
    box->setGeometry(x, y, width, RowHeight - 4);
    return box;
}

}  // namespace

// The parent given to QObject deletes the page with it. loading_ is a reference to the caller's
// flag, not a copy: the handlers see each change of it, and the flag has to live as long as they
// can run.
FieldLinksPage::FieldLinksPage(QWidget* parent, const bool& loading, std::function<void()> valueChanged)
    : QObject(parent), parent_(parent), loading_(loading), valueChanged_(std::move(valueChanged)) {
    // exec returns only once the menu has closed. A replacement set through SetActionMenuRun has
    // to block in the same way, since listInterfaces_Click reads the choice right after the call.
    actionMenuRun_ = [](QMenu* menu) { menu->exec(QCursor::pos()); };
    BuildRetrieves(parent);
    BuildCollection(parent);
    BuildInterfaces(parent);
    BuildTriggers(parent);
    // Comes after both BuildRetrieves and BuildCollection: each makes part of these arrays, and a
    // box not yet made would be a null pointer here.
    for (int32_t box = 0; box < FieldBindingCount; ++box) {
        connect(txtboxUseValue[size_t(box)], &QLineEdit::textChanged, this, [this, box] { BindingChanged(box); });
        connect(buttonValue[size_t(box)], &QPushButton::clicked, this, [this, box] { buttonValue_Click(box); });
    }
}

FieldLinksPage::~FieldLinksPage() = default;

// Scrolls by hand: picRetrieves holds all the rows and moves up and down inside picHoldRetrieves,
// which is smaller and clips it.
void FieldLinksPage::BuildRetrieves(QWidget* parent) {
    frameRetrieves = Named(new QGroupBox(parent), "frameRetrieves");
    picHoldRetrieves = Named(new QWidget(frameRetrieves), "picHoldRetrieves");
    picRetrieves = Named(new QWidget(picHoldRetrieves), "picRetrieves");
    scrollRetrieves = Named(new QScrollBar(Qt::Vertical, frameRetrieves), "scrollRetrieves");
    int row = 0;
    for (int32_t box = 0; box < FieldBindingCount; ++box) {
        // Rows are counted apart from boxes, so the skipped one leaves no gap: box 6 takes row 5,
        // at y = 5 * 24 + 2 = 122.
        if (box == FieldBindingCollectionBox) continue;
        const int y = row++ * RowHeight + 2;
        // The Units captions are only a start; ApplyRepresentation sets the value box's label
        // again for the field's own representation.
        labelUseValue[size_t(box)] = PlacedLabel(picRetrieves, FieldBindingLabel(box, int32_t(FieldKind::Units)),
                                                 "labelUseValue", box, 0, y, LabelWidth);
        txtboxUseValue[size_t(box)] = PlacedBox(picRetrieves, "txtboxUseValue", box, LabelWidth, y, BoxWidth);
        buttonValue[size_t(box)] = Named(new QPushButton(QStringLiteral("..."), picRetrieves), "buttonValue", box);
        buttonValue[size_t(box)]->setGeometry(LabelWidth + BoxWidth + 2, y, PickerWidth, RowHeight - 4);
    }
    picRetrieves->setGeometry(0, 0, RowWidth, row * RowHeight + 4);
    picHoldRetrieves->setGeometry(Margin, Margin + 12, RowWidth, HolderHeight);
    scrollRetrieves->setGeometry(Margin + RowWidth + 2, Margin + 12, ScrollWidth, HolderHeight);
    // Ten rows make the inner widget 10 * 24 + 4 = 244 high, so the bar runs to 244 - 120 = 124,
    // where the last row is fully in view. The lower limit of 0 covers rows that all fit.
    scrollRetrieves->setMaximum(std::max(0, picRetrieves->height() - picHoldRetrieves->height()));
    scrollRetrieves->setPageStep(picHoldRetrieves->height());
    scrollRetrieves->setSingleStep(RowHeight);
    connect(scrollRetrieves, &QScrollBar::valueChanged, this, [this](int value) { picRetrieves->move(0, -value); });
    frameRetrieves->setMinimumSize(RowWidth + ScrollWidth + 2 * Margin + 2, HolderHeight + 2 * Margin + 12);
}

// The spawn binding's label, box and button go into the same arrays as the others, at their own
// index, so that filling, colouring, storing and picking need no special case for it.
void FieldLinksPage::BuildCollection(QWidget* parent) {
    frameCollection = Named(new QGroupBox(QStringLiteral("Represent Collection"), parent), "frameCollection");
    const size_t spawn = size_t(FieldBindingCollectionBox);
    int y = Margin + 12;
    labelUseValue[spawn] = PlacedLabel(frameCollection, FieldBindingLabel(FieldBindingCollectionBox, 0),
                                       "labelUseValue", FieldBindingCollectionBox, Margin, y, LabelWidth);
    txtboxUseValue[spawn] =
        PlacedBox(frameCollection, "txtboxUseValue", FieldBindingCollectionBox, Margin + LabelWidth, y, BoxWidth);
    buttonValue[spawn] =
        Named(new QPushButton(QStringLiteral("..."), frameCollection), "buttonValue", FieldBindingCollectionBox);
    buttonValue[spawn]->setGeometry(Margin + LabelWidth + BoxWidth + 2, y, PickerWidth, RowHeight - 4);
    y += RowHeight;
    PlacedLabel(frameCollection, "Columns:", "labelCollectionColumns", -1, Margin, y, LabelWidth);
    txtboxCollectionColumns = PlacedBox(frameCollection, "txtboxCollectionColumns", -1, Margin + LabelWidth, y, 48);
    y += RowHeight;
    PlacedLabel(frameCollection, "Offset X / Y:", "labelCollectionOffset", -1, Margin, y, LabelWidth);
    txtboxCollectionOffsetX = PlacedBox(frameCollection, "txtboxCollectionOffsetX", -1, Margin + LabelWidth, y, 48);
    txtboxCollectionOffsetY =
        PlacedBox(frameCollection, "txtboxCollectionOffsetY", -1, Margin + LabelWidth + 52, y, 48);
    frameCollection->setMinimumSize(RowWidth + 2 * Margin, y + RowHeight + Margin);
    // editingFinished comes on Enter and on loss of focus. The box passes itself on, so this path
    // and a call with the focused widget run the same check.
    for (QLineEdit* box : {txtboxCollectionColumns, txtboxCollectionOffsetX, txtboxCollectionOffsetY})
        connect(box, &QLineEdit::editingFinished, this, [this, box] { ValidateFocusedBox(box); });
}

void FieldLinksPage::BuildInterfaces(QWidget* parent) {
    frameInterfaces = Named(new QGroupBox(parent), "frameInterfaces");
    listInterfaces = Named(new QTreeWidget(frameInterfaces), "listInterfaces");
    listInterfaces->setHeaderLabels({QStringLiteral("Interface"), QStringLiteral("Action")});
    listInterfaces->setRootIsDecorated(false);
    listInterfaces->setAllColumnsShowFocus(true);
    listInterfaces->setSelectionBehavior(QAbstractItemView::SelectRows);
    listInterfaces->setGeometry(Margin, Margin + 12, RowWidth, 6 * RowHeight);
    listInterfaces->header()->resizeSection(0, RowWidth * 2 / 3);
    checkInterfacesAfterTriggers =
        Named(new QCheckBox(QStringLiteral("After Triggers"), frameInterfaces), "checkInterfacesAfterTriggers");
    checkInterfacesAfterTriggers->setGeometry(Margin, listInterfaces->geometry().bottom() + 4, RowWidth, RowHeight);
    frameInterfaces->setMinimumSize(RowWidth + 2 * Margin, checkInterfacesAfterTriggers->geometry().bottom() + Margin);
    connect(listInterfaces, &QTreeWidget::itemClicked, this, [this] { listInterfaces_Click(); });
    // clicked, unlike toggled, is not emitted by setChecked, so Fill can set the box without
    // writing to the field.
    connect(checkInterfacesAfterTriggers, &QCheckBox::clicked, this,
            [](bool on) { Field().InterfacesAfterTriggers = on ? 1 : 0; });
}

void FieldLinksPage::BuildTriggers(QWidget* parent) {
    frameTriggers = Named(new QGroupBox(QStringLiteral("&Triggers"), parent), "frameTriggers");
    listEvents = Named(new QListWidget(frameTriggers), "listEvents");
    // The row number later serves as both script slot and event number, so the names have to stay
    // in slot order.
    for (const char* name : EventNames) listEvents->addItem(QString::fromUtf8(name));
    listEvents->setGeometry(Margin, Margin + 12, RowWidth - 100, 3 * RowHeight);
    buttonScript = Named(new QPushButton(QStringLiteral("&Edit Script"), frameTriggers), "buttonScript");
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter could then open
    // the script editor.
    buttonScript->setAutoDefault(false);
    buttonScript->setGeometry(Margin + RowWidth - 96, Margin + 12, 96, RowHeight);
    frameTriggers->setMinimumSize(RowWidth + 2 * Margin, listEvents->geometry().bottom() + Margin);
    connect(buttonScript, &QPushButton::clicked, this, [this] { buttonScript_Click(); });
    connect(listEvents, &QListWidget::itemDoubleClicked, this, [this] { buttonScript_Click(); });
}

void FieldLinksPage::Fill() {
    const InterfaceField& field = Field();
    for (int32_t box = 0; box < FieldBindingCount; ++box) {
        QLineEdit* edit = txtboxUseValue[size_t(box)];
        edit->setText(BindingBoxText(field.Scripts[size_t(FieldBindingFirstSlot + box)].Text));
        // Called here as well as in BindingChanged, because setText emits no textChanged when the
        // text stays the same, as on a second Fill.
        ColorizeExpressionBox(*edit);
    }
    txtboxCollectionColumns->setText(QString::number(field.CollectionColumns));
    txtboxCollectionOffsetX->setText(QString::number(field.CollectionOffsetX));
    txtboxCollectionOffsetY->setText(QString::number(field.CollectionOffsetY));
    checkInterfacesAfterTriggers->setChecked(field.InterfacesAfterTriggers != 0);
    FillInterfaces();
    // Selects Activated, so that the Edit Script button has a row to work on from the start.
    listEvents->setCurrentRow(0);
}

void FieldLinksPage::FillInterfaces() {
    listInterfaces->clear();
    // Without a map in the edited slot, an empty id is passed on instead of reading a slot that is
    // not there.
    const UniqueId edited = Maps.Contains(EditedMapSlot) ? Maps[EditedMapSlot].Id : UniqueId{};
    for (const InterfaceActionRow& row : InterfaceActionRows(InterfaceEntries, edited, Field().Actions)) {
        auto* item = new QTreeWidgetItem(listInterfaces, {row.caption, row.action});
        item->setData(0, RowKeyRole, row.key);
    }
}

void FieldLinksPage::ApplyRepresentation(int32_t representation) {
    labelUseValue[size_t(FieldBindingValueBox)]->setText(
        QString::fromUtf8(FieldBindingLabel(FieldBindingValueBox, representation)));
    // Label, box and picker button of a binding are switched together. Bindings not in this list
    // keep their enabled state whatever the representation.
    for (int32_t box : {FieldBindingValueBox, FieldBindingMaximumBox, FieldBindingEffectBox}) {
        const bool on = FieldBindingEnabled(box, representation);
        // The element type is spelled out because the three pointers have different types, from
        // which no common one would be deduced.
        for (QWidget* control : std::initializer_list<QWidget*>{labelUseValue[size_t(box)], txtboxUseValue[size_t(box)],
                                                                buttonValue[size_t(box)]})
            control->setEnabled(on);
    }
    frameCollection->setEnabled(FieldCollectionEnabled(representation));
}

// The answer tells only whose box it was, not whether its text was valid. A binding box gives
// false: its text is stored at each change and has no leaving check here.
bool FieldLinksPage::ValidateFocusedBox(QWidget* focus) {
    InterfaceField& field = Field();
    if (focus == txtboxCollectionColumns)
        ValidateLongBox(true, txtboxCollectionColumns, field.CollectionColumns, CollectionColumnsMinimum,
                        CollectionColumnsMaximum);
    else if (focus == txtboxCollectionOffsetX)
        ValidateLongBox(true, txtboxCollectionOffsetX, field.CollectionOffsetX, CollectionOffsetMinimum,
                        CollectionOffsetMaximum);
    else if (focus == txtboxCollectionOffsetY)
        ValidateLongBox(true, txtboxCollectionOffsetY, field.CollectionOffsetY, CollectionOffsetMinimum,
                        CollectionOffsetMaximum);
    else
        return false;
    return true;
}

void FieldLinksPage::SetActionMenuRun(ActionMenuRun run) { actionMenuRun_ = std::move(run); }

void FieldLinksPage::BindingChanged(int32_t box) {
    QLineEdit* edit = txtboxUseValue[size_t(box)];
    // Colouring comes before the loading test, so boxes are coloured while the dialog fills them
    // too.
    ColorizeExpressionBox(*edit);
    if (loading_) return;
    // The script is stored before valueChanged_ runs, so the dialog's handler already finds the
    // emptied binding in the field.
    Field().Scripts[size_t(FieldBindingFirstSlot + box)] = BindingScript(edit->text());
    if (edit->text().isEmpty() && valueChanged_) valueChanged_();
}

// The picked value replaces the box's whole text, and setText then leads through BindingChanged,
// which stores and colours it. The range test matters because the method is public and the number
// indexes the arrays.
void FieldLinksPage::buttonValue_Click(int32_t box) {
    if (box < 0 || box >= FieldBindingCount) return;
    QString picked;
    if (PickValue(QString::fromUtf8(FieldBindingArgumentType(box)), picked, Owner()))
        txtboxUseValue[size_t(box)]->setText(picked);
}

// The main window's interface menu is preferred. Only without one is a menu created, once, and
// then kept for later clicks.
QMenu* FieldLinksPage::InterfaceMenu() {
    if (mdiMain* main = FindMainWindow(nullptr); main && main->mnuInterface) return main->mnuInterface;
    if (ownInterfaceMenu_ == nullptr) ownInterfaceMenu_ = CreateInterfaceMenu(Owner());
    return ownInterfaceMenu_;
}

// Changes the text in place; filling the list anew would clear it and lose the current row. An
// index that no row has changes nothing.
void FieldLinksPage::SetRowAction(int32_t interfaceIndex, const QString& action) {
    for (int row = 0; row < listInterfaces->topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = listInterfaces->topLevelItem(row);
        if (InterfaceIndexOfKey(item->data(0, RowKeyRole).toString()) == interfaceIndex) item->setText(1, action);
    }
}

void FieldLinksPage::listInterfaces_Click() {
    const QTreeWidgetItem* row = listInterfaces->currentItem();
    if (row == nullptr) return;
    const int32_t index = InterfaceIndexOfKey(row->data(0, RowKeyRole).toString());
    // A row whose key gives no interface index has no action to choose.
    if (index < 0) return;
    std::vector<FieldAction>& actions = Field().Actions;
    const int32_t current = InterfaceActionKind(actions, index);

    QMenu* menu = InterfaceMenu();
    // The menu may be the main window's own, and it serves every row, so the check marks are set
    // anew before each showing.
    for (QAction* item : menu->actions()) {
        item->setCheckable(true);
        item->setChecked(item->property(ControlIndexProperty).toInt() == current);
    }
    // Cleared first, so that a menu closed without a choice leaves -1 and not the choice of an
    // earlier click.
    InterfaceActionChoice = -1;
    actionMenuRun_(menu);
    const int32_t choice = InterfaceActionChoice;

    // The interfaces an Activate demotes to Show.
    std::vector<int32_t> demoted;
    // Collected before the choice is applied, since afterwards the list no longer tells which
    // interfaces were activated. With interface 4 activated and Activate chosen for 7, demoted
    // holds 4; row 4 then reads Show and row 7 Activate.
    if (choice == 3)
        for (const FieldAction& action : actions)
            if (action.ActionKind == 3 && action.InterfaceIndex >= 0) demoted.push_back(action.InterfaceIndex);
    if (!ApplyInterfaceActionChoice(actions, index, choice, InterfaceEntries)) return;
    for (int32_t other : demoted) SetRowAction(other, InterfaceActionText(2));
    // Has to come last: an interface that was already activated is itself among the demoted, and
    // its row would otherwise end up as Show.
    SetRowAction(index, InterfaceActionText(choice));
}

void FieldLinksPage::buttonScript_Click() {
    const int32_t event = listEvents->currentRow();
    // currentRow is -1 when nothing is selected. The upper limit keeps the row within the three
    // event scripts, as the slots are also used for the bindings.
    if (event < 0 || event > FieldLostHighlight) return;
    EditFieldScript(Field().Scripts[size_t(event)], event, Owner());
}

// Asked for at each use, so it also holds when the parent is put into its window only after the
// page was built.
QWidget* FieldLinksPage::Owner() const { return parent_->window(); }

}  // namespace tk
