/*
 * Edits a private copy of the current object's zone and writes it back only from the OK handler.
 * The triggers are the exception: the trigger list works on the shared CurrentTriggers, which
 * start fills and OK merges into the zone. start must run before the dialog is shown, because the
 * trigger list counts its rows as it appears. While start fills the widgets, loading_ keeps the
 * text and template handlers from treating that as user edits. The outcome travels in the shared
 * DialogAccepted, which the registered opener returns.
 */
#include "editor/dialogs/windows/frm_zone.h"

#include "editor/dialogs/door_rules.h"
#include "editor/dialogs/trigger_globals.h"
#include "editor/dialogs/windows/dialog_widgets.h"
#include "editor/dialogs/windows/door_zone_fields.h"
#include "editor/dialogs/windows/uc_trigger_list.h"
#include "editor/dialogs/zone_rules.h"
#include "editor/map/map_object_engine.h"
#include "editor/map/map_panel_state.h"
#include "editor/map/map_view_state.h"
#include "editor/map/scripting_id_check.h"
#include "editor/map/windows/object_dialogs.h"
#include "editor/project/map_entries.h"
#include "editor/project/resource_list_fillers.h"
#include "editor/shell/combo_list_sink.h"
#include "editor/shell/system_colors.h"
#include "editor/shell/translate_form.h"
#include "editor/shell/window_utilities.h"
#include "engine/model/resources.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace tk {

namespace {

// Rows of listTemplate and indices into ActorTemplates are the same numbers, so this is also the
// row count that start produces.
int32_t TemplateCount() { return static_cast<int32_t>(ActorTemplates.size()); }

}  // namespace

frmZone::frmZone(EditorMedia* media, QWidget* owner)
    : QDialog(owner),
      txtboxTitle(Named(new QLineEdit(this), "txtboxTitle")),
      txtboxName(Named(new QLineEdit(this), "txtboxName")),
      checkBlock(Named(new QCheckBox(QStringLiteral("Act as &Blocking as well"), this), "checkBlock")),
      listTemplate(Named(new QListWidget(this), "listTemplate")),
      buttonTemplate{Named(new QPushButton(QStringLiteral("Check All"), this), "buttonTemplate", 0),
                     Named(new QPushButton(QStringLiteral("Uncheck All"), this), "buttonTemplate", 1)},
      listMaps(Named(new QComboBox(this), "listMaps")),
      buttonLocation(Named(new QPushButton(QStringLiteral("None"), this), "buttonLocation")),
      checkNoRect(Named(new QCheckBox(QStringLiteral("Initially &Disabled"), this), "checkNoRect")),
      utlTriggers(Named(new ucTriggerList(this), "utlTriggers")),
      buttonOK(Named(new QPushButton(QStringLiteral("OK"), this), "buttonOK")),
      buttonCancel(Named(new QPushButton(QStringLiteral("Cancel"), this), "buttonCancel")),
      media_(media) {
    setObjectName(QStringLiteral("frmZone"));
    setWindowTitle(QStringLiteral("Zone"));
    utlTriggers->setTriggerPath(QStringLiteral("Zone"));
    utlTriggers->setTriggerStyle(0);
    // Wide enough for the trigger list's fixed buttons, which end at 56 + 177 = 233 pixels.
    utlTriggers->setMinimumSize(240, 160);
    for (QPushButton* button : {buttonTemplate[0], buttonTemplate[1], buttonLocation, buttonOK, buttonCancel})
        button->setAutoDefault(false);
    // The widgets exist and are connected before start puts values into them, and the captions are
    // all in place before TranslateForm runs.
    BuildLayout();
    Connect();
    TranslateForm(this);
}

void frmZone::BuildLayout() {
    auto* names = new QFormLayout;
    names->addRow(QStringLiteral("Display Name:"), txtboxTitle);
    names->addRow(QStringLiteral("Scripting ID:"), txtboxName);

    auto* blocking = new QGroupBox(QStringLiteral("Blocking"), this);
    // Installing a layout on the group box makes the box the parent of the widgets added to it,
    // although they were created as children of the dialog.
    auto* blockingRows = new QVBoxLayout(blocking);
    blockingRows->addWidget(checkBlock);
    blockingRows->addWidget(new QLabel(QStringLiteral("Blocked Templates:"), blocking));
    blockingRows->addWidget(listTemplate);
    auto* checks = new QHBoxLayout;
    checks->addWidget(buttonTemplate[0]);
    checks->addWidget(buttonTemplate[1]);
    blockingRows->addLayout(checks);

    auto* touch = new QGroupBox(QStringLiteral("Position Playable Character on Touch"), this);
    auto* touchRows = new QFormLayout(touch);
    touchRows->addRow(QStringLiteral("Map:"), listMaps);
    touchRows->addRow(QStringLiteral("Location:"), buttonLocation);

    auto* triggers = new QGroupBox(QStringLiteral("&Triggers"), this);
    auto* triggerRows = new QVBoxLayout(triggers);
    triggerRows->addWidget(utlTriggers);

    auto* left = new QVBoxLayout;
    left->addLayout(names);
    left->addWidget(blocking);
    left->addWidget(touch);
    left->addWidget(checkNoRect);
    auto* right = new QVBoxLayout;
    right->addWidget(triggers, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(buttonOK);
    buttons->addWidget(buttonCancel);
    right->addLayout(buttons);

    auto* columns = new QHBoxLayout(this);
    columns->addLayout(left);
    // Only the right column stretches, so extra width goes to the trigger list.
    columns->addLayout(right, 1);
}

void frmZone::Connect() {
    // textChanged also fires for setText in code, which is why both text handlers look at
    // loading_.
    connect(txtboxName, &QLineEdit::textChanged, this, &frmZone::txtboxName_Change);
    connect(txtboxTitle, &QLineEdit::textChanged, this, &frmZone::txtboxTitle_Change);
    // clicked fires for the user alone, so the setChecked calls in start need no guard here.
    connect(checkBlock, &QCheckBox::clicked, this, [this](bool on) { zone_.Block = on ? 1 : 0; });
    connect(checkNoRect, &QCheckBox::clicked, this, [this](bool on) { zone_.NoRect = on ? 1 : 0; });
    // itemChanged reports any change of an item, including the check states that start and the two
    // template buttons set.
    connect(listTemplate, &QListWidget::itemChanged, this, &frmZone::listTemplate_ItemCheck);
    for (int index = 0; index < 2; ++index)
        connect(buttonTemplate[size_t(index)], &QPushButton::clicked, this,
                [this, index] { buttonTemplate_Click(index); });
    connect(listMaps, &QComboBox::currentIndexChanged, this, &frmZone::listMaps_Click);
    connect(buttonLocation, &QPushButton::clicked, this, &frmZone::buttonLocation_Click);
    connect(buttonOK, &QPushButton::clicked, this, &frmZone::buttonOK_Click);
    connect(buttonCancel, &QPushButton::clicked, this, &frmZone::reject);
}

// Copies the zone into the dialog and fills each control from that copy. The trigger lists must be
// ready before the window shows, or the trigger list would count the rows of whatever was edited
// last.
void frmZone::start() {
    loading_ = true;
    zone_ = CurrentObject.zone;
    // Only a zone that is still being placed may have its Scripting ID changed freely; an existing
    // one starts with the field in the button colour.
    scriptingIdEditAllowed_ = PlacingNewObject;

    txtboxName->setText(zone_.Name);
    ShowBack(txtboxName, scriptingIdEditAllowed_ ? SystemWindowBackground : SystemButtonFace);
    txtboxTitle->setText(zone_.Title);
    checkBlock->setChecked(zone_.Block != 0);
    checkNoRect->setChecked(zone_.NoRect != 0);

    ComboListSink maps(listMaps);
    FillMapList(maps, zone_.Destination.Kind);
    ShowLocation();

    CurrentTriggers = zone_.Triggers;
    // The list shares this global with other objects' triggers, so leftovers would appear as
    // inherited rows of the zone.
    InheritedTriggers.clear();

    listTemplate->clear();
    for (int32_t i = 0; i < TemplateCount(); ++i) {
        // Passing the list to the constructor appends the item, which keeps row i equal to
        // template i.
        auto* item = new QListWidgetItem(ActorTemplates[size_t(i)].Name, listTemplate);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(ZoneTemplateBlocked(zone_, i) ? Qt::Checked : Qt::Unchecked);
    }
    if (listTemplate->count() > 0) listTemplate->setCurrentRow(0);
    loading_ = false;
}

void frmZone::txtboxName_Change() {
    // loading_ is handed on as well, beside the guard, so the helper has the flag at hand when it
    // deals with the text box.
    if (!loading_) TakeScriptingIdEdit(txtboxName, zone_.Name, scriptingIdEditAllowed_, loading_, this);
}

void frmZone::txtboxTitle_Change() {
    if (loading_) return;
    zone_.Title = txtboxTitle->text();
    // For a new zone the ID follows the title: typing "Gate" as the title puts "Gate" in the ID
    // box, whose own change signal then runs txtboxName_Change.
    if (scriptingIdEditAllowed_) txtboxName->setText(txtboxTitle->text());
}

void frmZone::listTemplate_ItemCheck(QListWidgetItem* item) {
    if (loading_ || listTemplate->count() == 0) return;
    // The row serves as the template index, so sorting or filtering this list would block the
    // wrong templates.
    SetZoneTemplateBlocked(zone_, listTemplate->row(item), item->checkState() == Qt::Checked, TemplateCount());
}

void frmZone::buttonTemplate_Click(int index) {
    const Qt::CheckState state = index == 0 ? Qt::Checked : Qt::Unchecked;
    // Nothing is stored directly here. Each item whose state really changes raises itemChanged,
    // and listTemplate_ItemCheck updates zone_ for it.
    for (int row = 0; row < listTemplate->count(); ++row) listTemplate->item(row)->setCheckState(state);
    if (listTemplate->count() > 0) listTemplate->setCurrentRow(0);
}

void frmZone::listMaps_Click() {
    // A combo box without a selection reports -1, and the destination then keeps its map.
    if (listMaps->currentIndex() < 0) return;
    MapReference& destination = zone_.Destination;
    // The map entry comes from the row's data, not from its position in the list.
    GetMapEntryName(destination.Kind, destination.Name, listMaps->currentData().toInt(), false);
}

void frmZone::ShowLocation() {
    buttonLocation->setText(DoorLocationCaption(zone_.DestinationX, zone_.DestinationY, zone_.DestinationZ));
}

void frmZone::buttonLocation_Click() {
    // The caption is rebuilt only when the picker reports a choice.
    if (PickDestinationLocation(listMaps, zone_.DestinationX, zone_.DestinationY, zone_.DestinationZ, media_, this))
        ShowLocation();
}

void frmZone::buttonOK_Click() {
    CurrentObject.zone = zone_;
    // Must follow the line above: zone_ still holds the triggers as start found them, and copying
    // it afterwards would undo the trigger edits.
    CurrentObject.zone.Triggers = CurrentTriggers;
    // A zone being placed has no index yet and passes -1, an existing one passes its own. A true
    // result keeps the dialog open.
    if (CheckScriptingId(PlacingNewObject ? -1 : EditedObjectIndex, ScriptingIdMessageBoxes(this, QMessageBox::Warning)))
        return;
    DialogAccepted = true;
    done(Accepted);
}

// Cancel is connected here, and QDialog also routes Escape and the close box through reject, so
// all three clear DialogAccepted.
void frmZone::reject() {
    DialogAccepted = false;
    done(Rejected);
}

// The callback keeps the media pointer, so media must outlive the registration. Each call builds a
// fresh form, and clearing DialogAccepted before exec stops the result of an earlier dialog from
// being returned.
void RegisterZoneDialog(EditorMedia* media) {
    ObjectDialogs::Register(object_kind::Zone, [media](QWidget* owner) {
        frmZone form(media, owner);
        form.start();
        DialogAccepted = false;
        form.exec();
        return DialogAccepted;
    });
}

}  // namespace tk
