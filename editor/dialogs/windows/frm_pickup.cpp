/*
 * Runs the modal dialog for one pick-up and writes each change straight into CurrentObject.pickUp,
 * with no copy kept to go back to. start() must fill the widgets before the dialog is executed;
 * after that the handlers store values, and ItemRule and ChestRule carry a list choice over to
 * index, id and dependent widgets. The first show queues RunPreview, whose loop draws the object
 * until Finish asks it to stop. The outcome travels in the global DialogAccepted, which Finish
 * sets and the registered opener returns.
 */
#include "editor/dialogs/windows/frm_pickup.h"

#include "editor/dialogs/pickup_rules.h"
#include "editor/dialogs/position_text.h"
#include "editor/dialogs/windows/dialog_widgets.h"
#include "editor/map/map_object_engine.h"
#include "editor/map/map_panel_state.h"
#include "editor/map/preview_loop.h"
#include "editor/map/windows/object_dialogs.h"
#include "editor/map/windows/presented_view.h"
#include "editor/project/colors.h"
#include "editor/shell/controls/uc_time.h"
#include "editor/shell/system_colors.h"
#include "editor/shell/translate_form.h"
#include "editor/shell/validation.h"
#include "engine/base/shared.h"
#include "engine/formats/effect_timeline.h"
#include "engine/model/resources.h"
#include "engine/render/drawing_state.h"
#include "engine/world/view_clamp.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>

namespace tk {

namespace {

// Splits a stored ARGB value into the button's colour and, where asked for, the alpha byte, which
// the button does not keep.
void ShowColor(QPushButton* button, int32_t argb, uint8_t* opacity = nullptr) {
    int32_t color = 0;
    uint8_t alpha = 0;
    ArgbToColor(argb, color, alpha);
    SetButtonColor(button, color & 0xFFFFFF);
    if (opacity) *opacity = alpha;
}

// A reference into the global, so an assignment through it counts at once, even if the dialog is
// cancelled later.
PickUp& Edited() { return CurrentObject.pickUp; }

}  // namespace

// Members are set up in the header's order, which puts picRender_ before box_, since box_ is built
// on that widget. At the end box_ is destroyed while picRender_ still exists, because the QDialog
// base deletes its child widgets after the members are gone.
FrmPickup::FrmPickup(EditorMedia* media, QWidget* parent)
    : QDialog(parent),
      media_(media),
      txtboxPos_(Named(new QLineEdit(this), "txtboxPos")),
      listItems_(Named(new QComboBox(this), "listItems")),
      txtboxDescription_(Named(new QPlainTextEdit(this), "txtboxDescription")),
      labelCount_(Named(new QLabel(QStringLiteral("&Quantity:"), this), "labelCount")),
      txtboxCount_(Named(new QLineEdit(this), "txtboxCount")),
      labelAmmo_(Named(new QLabel(QStringLiteral("&Ammunition:"), this), "labelAmmo")),
      txtboxAmmo_(Named(new QLineEdit(this), "txtboxAmmo")),
      txtboxPoints_(Named(new QLineEdit(this), "txtboxPoints")),
      txtboxCash_(Named(new QLineEdit(this), "txtboxCash")),
      txtboxEXP_(Named(new QLineEdit(this), "txtboxEXP")),
      txtboxReturn_(Named(new ucTime(this), "txtboxReturn")),
      listTexture_(Named(new QComboBox(this), "listTexture")),
      checkNoDraw_(Named(new QCheckBox(QStringLiteral("&Invisible"), this), "checkNoDraw")),
      checkFlipH_(Named(new QCheckBox(QStringLiteral("Flip &Horizontally"), this), "checkFlipH")),
      checkFlipV_(Named(new QCheckBox(QStringLiteral("Flip &Vertically"), this), "checkFlipV")),
      checkShadow_(Named(new QCheckBox(QStringLiteral("Display Shadow"), this), "checkShadow")),
      checkFace_(Named(new QCheckBox(QStringLiteral("Disable &Lighting"), this), "checkFace")),
      buttonColor_(Named(new QPushButton(this), "buttonColor")),
      buttonSpecular_(Named(new QPushButton(this), "buttonSpecular")),
      labelOpacity_(Named(new QLabel(QStringLiteral("&Opacity:"), this), "labelOpacity")),
      sliderOpacity_(Named(new QSlider(Qt::Horizontal, this), "sliderOpacity")),
      picRender_(new PresentedView(media, this)),
      timerScreen_(Named(new QTimer(this), "timerScreen")),
      box_(std::make_unique<WidgetPreviewBox>(media, picRender_)) {
    setObjectName(QStringLiteral("frmPickup"));
    setWindowTitle(QStringLiteral("Item"));
    picRender_->setObjectName(QStringLiteral("picRender"));
    picRender_->setMinimumSize(192, 192);
    txtboxPos_->setReadOnly(true);
    ShowBack(txtboxPos_, SystemButtonFace);
    txtboxDescription_->setReadOnly(true);
    txtboxDescription_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ShowBack(txtboxDescription_, SystemButtonFace);
    txtboxReturn_->setMin(0);
    sliderOpacity_->setRange(0, 255);
    timerScreen_->setSingleShot(true);
    timerScreen_->setInterval(1);

    auto* rewards = Named(new QGroupBox(QStringLiteral("Basic Rewards"), this), "frameRewards");
    auto* rewardRows = new QFormLayout(rewards);
    rewardRows->addRow(QStringLiteral("Points:"), txtboxPoints_);
    rewardRows->addRow(QStringLiteral("Mone&y:"), txtboxCash_);
    rewardRows->addRow(QStringLiteral("E&xperience:"), txtboxEXP_);

    auto* misc = Named(new QGroupBox(QStringLiteral("Miscellaneous Properties"), this), "frameMisc");
    auto* miscRows = new QFormLayout(misc);
    miscRows->addRow(QStringLiteral("&Return (sec):"), txtboxReturn_);
    miscRows->addRow(QStringLiteral("&Treasure Chest:"), listTexture_);

    auto* visual = Named(new QGroupBox(QStringLiteral("Visual"), this), "frameVisual");
    auto* visualGrid = new QGridLayout(visual);
    visualGrid->addWidget(checkNoDraw_, 0, 0);
    visualGrid->addWidget(checkFlipH_, 1, 0);
    visualGrid->addWidget(checkFlipV_, 2, 0);
    visualGrid->addWidget(new QLabel(QStringLiteral("&Color:"), visual), 0, 1);
    visualGrid->addWidget(buttonColor_, 0, 2);
    visualGrid->addWidget(new QLabel(QStringLiteral("&Glow:"), visual), 1, 1);
    visualGrid->addWidget(buttonSpecular_, 1, 2);
    visualGrid->addWidget(checkShadow_, 2, 1, 1, 2);
    visualGrid->addWidget(labelOpacity_, 3, 0);
    visualGrid->addWidget(sliderOpacity_, 3, 1, 1, 2);
    visualGrid->addWidget(checkFace_, 4, 0);

    auto* inventory = Named(new QGroupBox(QStringLiteral("Inventory Rewards"), this), "frameInventory");
    auto* inventoryRows = new QFormLayout(inventory);
    inventoryRows->addRow(QStringLiteral("&Item:"), listItems_);
    inventoryRows->addRow(txtboxDescription_);
    inventoryRows->addRow(labelCount_, txtboxCount_);
    inventoryRows->addRow(labelAmmo_, txtboxAmmo_);

    QPushButton* buttonOK = nullptr;
    QPushButton* buttonCancel = nullptr;
    QHBoxLayout* buttons = OkCancelRow(this, buttonOK, buttonCancel);
    auto* position = new QFormLayout;
    position->addRow(QStringLiteral("&Position:"), txtboxPos_);

    auto* left = new QVBoxLayout;
    left->addWidget(rewards);
    left->addWidget(misc);
    left->addWidget(visual);
    auto* right = new QVBoxLayout;
    right->addWidget(inventory);
    right->addLayout(position);
    right->addWidget(picRender_, 1);
    LayOutColumns(this, left, right, buttons);
    TranslateForm(this);

    connect(listItems_, &QComboBox::activated, this, [this] {
        if (!loading_) ItemRule();
    });
    connect(listTexture_, &QComboBox::activated, this, [this] {
        if (!loading_) ChestRule();
    });
    connect(timerScreen_, &QTimer::timeout, this, [this] {
        timerScreen_->stop();
        ChestRule();
    });
    for (QLineEdit* box : {txtboxCount_, txtboxAmmo_, txtboxPoints_, txtboxEXP_, txtboxCash_})
        connect(box, &QLineEdit::editingFinished, this, &FrmPickup::ValidateNumbers);
    connect(txtboxReturn_, &ucTime::Change, this, [this] { Edited().ReturnTime = txtboxReturn_->value(); });
    connect(sliderOpacity_, &QSlider::valueChanged, this, &FrmPickup::OpacityChanged);
    connect(buttonColor_, &QPushButton::clicked, this, [this] { PickColor(buttonColor_, Edited().Color, false); });
    connect(buttonSpecular_, &QPushButton::clicked, this,
            [this] { PickColor(buttonSpecular_, Edited().Specular, true); });
    // Pairs each check box with the byte it sets, so one loop can connect them. The lambda copies
    // the member pointer, since this table is gone when the constructor returns. setChecked does
    // not send clicked, so start() writes no flag back.
    const std::array<std::pair<QCheckBox*, uint8_t PickUp::*>, 5> flags{{
        {checkNoDraw_, &PickUp::NoDraw},
        {checkFlipH_, &PickUp::FlipHorizontal},
        {checkFlipV_, &PickUp::FlipVertical},
        {checkShadow_, &PickUp::Shadow},
        {checkFace_, &PickUp::DisableLighting},
    }};
    for (const auto& [check, field] : flags)
        connect(check, &QCheckBox::clicked, this, [field](bool on) { Edited().*field = on ? 1 : 0; });
    connect(buttonOK, &QPushButton::clicked, this, [this] { Finish(true); });
    connect(buttonCancel, &QPushButton::clicked, this, [this] { Finish(false); });
}

// Defined here and not in the header, where WidgetPreviewBox is only declared: unique_ptr needs
// the complete type to delete it.
FrmPickup::~FrmPickup() = default;

// Has to run between construction and exec(). It clears DialogAccepted first, so that a dialog
// closed in any way other than an accepted OK reports a cancel.
void FrmPickup::start() {
    DialogAccepted = false;
    const PickUp& p = Edited();
    listTexture_->clear();
    listTexture_->addItem(QStringLiteral("(None)"));
    for (const Effect& e : Effects) listTexture_->addItem(e.DisplayName);
    loading_ = true;
    txtboxPos_->setText(PositionText(p.X, p.Y, p.Z));
    // Row 0 is "(None)", so rows are one ahead of effect indices: index -1 gives row 0 and index 2
    // gives row 3. An index past the list, such as 7 with five effects, has no row and shows no
    // selection.
    const int32_t chest = p.EffectIndex + 1;
    listTexture_->setCurrentIndex(chest >= 0 && chest < listTexture_->count() ? chest : -1);
    txtboxCount_->setText(QString::number(p.Rewards[0].Count));
    txtboxAmmo_->setText(QString::number(p.Rewards[1].Count));
    txtboxReturn_->setValue(p.ReturnTime);

    listItems_->clear();
    const ItemChoices choices = PickUpItemChoices(p.Rewards[0].ItemIndex, Items);
    for (const ListEntry& entry : choices.entries) listItems_->addItem(entry.text, entry.data);
    listItems_->setCurrentIndex(choices.selected);

    checkFace_->setChecked(p.DisableLighting != 0);
    // The colour button shows the stored colour before the slider moves, so
    // that its handler cannot recompute the stored colour from another.
    uint8_t opacity = 0;
    // setValue would send valueChanged and OpacityChanged would write Color back, so the slider is
    // set silently and its label follows by hand. The label changes only if the slider does: 128
    // on a new form, whose slider is at 0, shows "Opacity: 128", while 0 leaves the caption
    // without a number.
    const bool signalsWere = sliderOpacity_->blockSignals(true);
    ShowColor(buttonColor_, p.Color, &opacity);
    const bool moves = sliderOpacity_->value() != opacity;
    sliderOpacity_->setValue(opacity);
    sliderOpacity_->blockSignals(signalsWere);
    if (moves) labelOpacity_->setText(QStringLiteral("Opacity: %1").arg(opacity));
    ShowColor(buttonSpecular_, p.Specular);
    checkFlipH_->setChecked(p.FlipHorizontal != 0);
    checkFlipV_->setChecked(p.FlipVertical != 0);
    checkNoDraw_->setChecked(p.NoDraw != 0);
    checkShadow_->setChecked(p.Shadow != 0);
    txtboxEXP_->setText(QString::number(p.Experience));
    txtboxCash_->setText(FormatMoney(p.Money));
    txtboxPoints_->setText(QString::number(p.Points));
    loading_ = false;
    // setCurrentIndex sends no activated signal, so the description and the enabled state of the
    // quantity and ammunition boxes are brought up to date here.
    ItemRule();
}

// Runs both after loading and on a user's choice, so the reward is touched only when the item
// differs; the dependent widgets are fitted to the item each time.
void FrmPickup::ItemRule() {
    PickUp& p = Edited();
    const int32_t item = listItems_->currentData().toInt();
    if (item != p.Rewards[0].ItemIndex) {
        p.Rewards[0].ItemIndex = item;
        // Index and id are kept in step: an item brings its own id, while -1 stands for no item
        // and takes UniqueIdNone.
        if (item >= 0) p.Rewards[0].ItemId = Items[size_t(item)].Id;
        if (item == -1) p.Rewards[0].ItemId = UniqueIdNone;
    }
    const bool chosen = item >= 0 && size_t(item) < Items.size();
    for (QWidget* w : std::initializer_list<QWidget*>{txtboxDescription_, labelCount_, txtboxCount_})
        w->setEnabled(chosen);
    if (!chosen) {
        labelAmmo_->setEnabled(false);
        txtboxAmmo_->setEnabled(false);
        return;
    }
    txtboxDescription_->setPlainText(ItemDescriptionText(item, Items));
    const bool ammunition = Items[size_t(item)].AmmunitionItem.Index >= 0;
    labelAmmo_->setEnabled(ammunition);
    txtboxAmmo_->setEnabled(ammunition);
}

// Stores the chest effect as row minus one, so "(None)" becomes -1 and row 3 becomes effect 2, and
// resets its playback state. With no row selected the index becomes -2 and EffectId is left alone.
// Besides a user's choice, timerScreen_ calls this once to set the preview's camera.
void FrmPickup::ChestRule() {
    PickUp& p = Edited();
    p.EffectIndex = listTexture_->currentIndex() - 1;
    if (p.EffectIndex >= 0) p.EffectId = Effects[size_t(p.EffectIndex)].Id;
    if (p.EffectIndex == -1) p.EffectId = UniqueIdNone;
    ResetEffectPlayback(p.EffectPlayback, p.EffectIndex);
    // The camera is the preview's own: the loop puts the editor's back.
    if (!previewing_) return;
    ViewOrigin.x = ViewOrigin.y = -64;
    ViewOriginRounded[0] = ViewOriginRounded[1] = -64;
    ViewZoom = ChestZoom(p.EffectIndex >= 0 ? &Effects[size_t(p.EffectIndex)] : nullptr);
}

// Reads the boxes into the pick-up with their limits. The quantity starts at 1, while the other
// numbers and the money may be 0.
void FrmPickup::ValidateNumbers() {
    PickUp& p = Edited();
    ValidateLongBox(true, txtboxCount_, p.Rewards[0].Count, 1, PickUpNumberMax);
    ValidateLongBox(true, txtboxAmmo_, p.Rewards[1].Count, 0, PickUpNumberMax);
    ValidateLongBox(true, txtboxPoints_, p.Points, 0, PickUpNumberMax);
    ValidateLongBox(true, txtboxEXP_, p.Experience, 0, PickUpNumberMax);
    ValidateCurrencyBox(true, txtboxCash_, p.Money, 0, PickUpMoneyMax);
}

// Only the alpha byte is new; the colour part is taken from the button, which must therefore show
// the stored colour before this can run.
void FrmPickup::OpacityChanged(int position) {
    Edited().Color = ColorToArgb(ButtonColor(buttonColor_), uint8_t(position));
    labelOpacity_->setText(QStringLiteral("Opacity: %1").arg(position));
}

// A cancelled colour dialog gives a negative value and leaves the button alone; the field is then
// rebuilt from the same colour. The glow's alpha is written as 0, the main colour's comes from the
// slider.
void FrmPickup::PickColor(QPushButton* button, int32_t& field, bool glow) {
    commonDialog_.setColor(ButtonColor(button));
    if (const int32_t chosen = commonDialog_.ShowSimpleColor(window()); chosen >= 0) SetButtonColor(button, chosen);
    field = ColorToArgb(ButtonColor(button), glow ? 0 : uint8_t(sliderOpacity_->value()));
}

// Only the first show starts a preview; activated_ stays set if the dialog is hidden and shown
// again. The zero timer lets the show event finish first, as RunPreview does not return until its
// loop ends.
void FrmPickup::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (std::exchange(activated_, true)) return;
    if (media_) QTimer::singleShot(0, this, &FrmPickup::RunPreview);
}

void FrmPickup::RunPreview() {
    if (!isVisible()) return;
    PreviewRequest request;
    request.map = 1;
    request.zoom = 1.0f;
    request.closeDialog = [this] { done(DialogAccepted ? Accepted : Rejected); };
    // The chest's camera is set once the loop shows the preview map.
    timerScreen_->start();
    // The timer started above cannot fire until the loop handles events, so ChestRule then finds
    // this flag set and may move the camera.
    previewing_ = true;
    const PreviewOutcome outcome = RunPreviewLoop(*box_, request);
    previewing_ = false;
    if (outcome == PreviewOutcome::TooDeep) done(Rejected);
}

// Ends the dialog for OK, Cancel, Escape and the close box. On OK the numbers are read once more,
// which covers a box whose edit has not ended yet; a pick-up that PickUpAccepted refuses keeps the
// dialog open.
void FrmPickup::Finish(bool accepted) {
    if (accepted) {
        ValidateNumbers();
        if (!PickUpAccepted(Edited())) {
            QMessageBox box(QMessageBox::Information, QStringLiteral("Error"), QString::fromLatin1(NullPickUpMessage),
                            QMessageBox::Ok, this);
            box.exec();
            return;
        }
    }
    // Must be set before StopPreview, because the loop's closeDialog callback turns it into the
    // dialog's result. When StopPreview returns false there is no loop to do the closing, so
    // done() is called here.
    DialogAccepted = accepted;
    if (!StopPreview(*box_)) done(accepted ? Accepted : Rejected);
}

// The close box and Escape act as Cancel; a running preview closes the
// window once its loop has ended.
void FrmPickup::reject() { Finish(false); }

// The media pointer itself is captured, so a non-null one has to outlive the registration. The
// opener returns DialogAccepted and not the result of exec().
void RegisterPickUpDialog(EditorMedia* media) {
    ObjectDialogs::Register(object_kind::PickUp, [media](QWidget* owner) {
        FrmPickup form(media, owner);
        form.start();
        form.exec();
        return DialogAccepted;
    });
}

}  // namespace tk
