/*
 * Builds the editing panel for items and magic and keeps its controls in step with the selected
 * entry of the shared Items list. While building, the helper methods wire a control to one Item
 * field in both directions: a handler that stores the user's input and, for most controls, an
 * entry in fillers_ that shows the stored value. Selecting a record leads to FillRecord, which
 * runs those fillers and then enables the parts that apply. Handlers get their target from
 * EditedItem, which is null while the panel is filling itself, write the field, and then call
 * SetDirty, which works out the enabled parts again from the new values. Boxes that store only
 * when left keep their action in leaveStores_, which eventFilter runs on focus loss and BeforeSave
 * runs for the box still focused.
 */
#include "editor/resources/frm_mini_items.h"

#include "editor/project/resource_list_fillers.h"
#include "editor/project/script_editor_kinds.h"
#include "editor/resources/item_sections.h"
#include "editor/resources/main_resource_windows.h"
#include "editor/resources/module/item_export.h"
#include "editor/resources/module/item_settings.h"
#include "editor/resources/module/sprite_export.h"
#include "editor/script_editor/windows/frm_script.h"
#include "editor/shell/combo_list_sink.h"
#include "editor/shell/controls/uc_time.h"
#include "editor/shell/mdi_main.h"
#include "editor/shell/translate_form.h"
#include "editor/shell/validation.h"
#include "editor/shell/window_utilities.h"
#include "engine/base/error.h"
#include "engine/base/shared.h"
#include "engine/load/linking.h"
#include "engine/load/resource_release.h"
#include "engine/model/resources.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>

namespace tk {
namespace {

// Upper limit of the whole-number and decimal boxes. It lies below 2^24 (16777216), so the float
// conversion in SingleBox represents it exactly.
constexpr int32_t LargestValue = 9999999;
// $9,999,999.99 in ten-thousandths.
constexpr int64_t LargestPrice = 99999999900LL;
// The sound, used and released by the script editor's canvas.
constexpr int32_t ItemResourceKinds = 256;

// The position in this array is the bit number in Item::Usage. Bit 0 gets its own place in the
// Control frame, bits 1 and up go to Allowed Usage, and UpdateSections addresses bit 5, the entire
// party, by number, so reordering the captions means changing those places too.
const char* const UsageCaptions[ItemUsageBitCount] = {
    "Can be used continuously without release.", "Can be used in inventory menu.",
    "Can be used in battle's inventory menu.",    "On characters with health remaining.",
    "On dead characters.",                        "Affects entire party.",
    "Can be sold."};

// The form layout installed here is what Rows relies on, so a frame meant for Rows has to come
// from this function.
QGroupBox* Frame(const QString& caption, QWidget* parent) {
    auto* frame = new QGroupBox(caption, parent);
    frame->setLayout(new QFormLayout());
    return frame;
}

// The cast is unchecked: passing a group box with another layout, such as frameType with its
// QVBoxLayout, would be undefined behaviour.
QFormLayout* Rows(QWidget* frame) { return static_cast<QFormLayout*>(frame->layout()); }

// The entries carry no item data, so a list made here is read by row through FixedList and not
// through ChosenData, which would give 0 for any chosen row.
QComboBox* FixedChoices(QStringList entries, QWidget* parent) {
    auto* list = new QComboBox(parent);
    list->addItems(entries);
    return list;
}

// Returns the number attached to the chosen entry, not its row, since the filled lists need not
// show resources at matching rows. With nothing chosen the result is -1.
int32_t ChosenData(const QComboBox* list) {
    return list->currentIndex() < 0 ? -1 : list->currentData().toInt();
}

}  // namespace

// The base class is initialised before services_, so it reads the clipboard callback before the
// rest of the services is moved away. After that move the body must use services_, as the
// parameter has been emptied.
frmMiniItems::frmMiniItems(Services services, QWidget* parent)
    : ResourcePanelFrame(std::make_unique<ItemRecords>(), services.clearObjectClipboard, parent),
      services_(std::move(services)) {
    setObjectName(QStringLiteral("frmMiniItems"));
    setWindowTitle(QStringLiteral("Items and Magic"));
    // A caller may leave this service empty and gets the real script editor. window() is asked at
    // the time of the call, so the editor belongs to whatever top-level window holds the panel
    // then.
    if (!services_.editScript)
        services_.editScript = [this](EventScript& script, int32_t kind, int32_t event) {
            return EditScript(script, kind, event, window());
        };
    if (!services_.releaseScriptResources)
        services_.releaseScriptResources = [] { TerminateResources(ItemResourceKinds); };

    auto* page = new QVBoxLayout(this);
    auto* upper = new QWidget(this);
    BuildUpperPart(upper);
    page->addWidget(upper);
    // Tabs and pages are matched by position alone: currentChanged passes the tab's index straight
    // to the stack. The captions here and the order of picSection below must therefore stay the
    // same.
    tabsSection = Named(new QTabBar(this), "tabsSection");
    for (const char* tab : {"Graphic/Audio", "Logistics", "Melee", "Projectile", "Statistics"})
        tabsSection->addTab(QString::fromLatin1(tab));
    // The stack has to exist before the sections, because the Build methods take it as the parent
    // of their pages.
    stackSections = new QStackedWidget(this);
    sectionGraphics = Named(new ItemGraphicsSection(*services_.windows, stackSections), "sectionGraphics");
    // A braced list is evaluated from left to right, so the pages are built, and their fillers
    // registered, in tab order.
    picSection = {sectionGraphics, BuildLogistics(), BuildMelee(), BuildProjectile(), BuildStatistics()};
    for (size_t i = 0; i < picSection.size(); ++i) {
        Named(picSection[i], "picSection", int(i));
        stackSections->addWidget(picSection[i]);
    }
    page->addWidget(tabsSection);
    page->addWidget(stackSections, 1);
    // These three hold everything that describes a record; ShowRecordControls hides them together
    // when there are no items.
    recordControls_ = {upper, tabsSection, stackSections};
    connect(tabsSection, &QTabBar::currentChanged, stackSections, &QStackedWidget::setCurrentIndex);
    // The graphics section and the grids report edits by signal, and passing them through SetDirty
    // also refreshes the enabled parts.
    connect(sectionGraphics, &ItemGraphicsSection::edited, this, [this] { SetDirty(true); });
    for (ItemStatisticGrid* grid : {gridUseStats, gridStats, gridTargetStats})
        connect(grid, &ItemStatisticGrid::edited, this, [this] { SetDirty(true); });

    TranslateForm(this);
    // Comes last because showing a record touches controls of all sections and runs fillers_,
    // which is complete only now.
    Reload();
}

frmMiniItems::~frmMiniItems() = default;

// The clipboard callback keeps a reference to the main window, so the window has to outlive the
// panel made here.
Panel* frmMiniItems::Make(mdiMain& main, QWidget* parent) {
    Services services;
    services.windows = std::make_unique<MainResourceWindows>(main);
    services.clearObjectClipboard = [&main] { main.ClearObjectClipboard(); };
    return new frmMiniItems(std::move(services), parent);
}

// ---------------------------------------------------------------- building

void frmMiniItems::BuildUpperPart(QWidget* upper) {
    auto* grid = new QGridLayout(upper);
    grid->setContentsMargins(0, 0, 0, 0);

    frameType = Named(new QGroupBox(QStringLiteral("T&ype"), upper), "frameType");
    auto* types = new QVBoxLayout(frameType);
    // The button's number is the value stored in Item::Type: 0 for an item, 1 for magic.
    for (int32_t i = 0; i < 2; ++i) {
        optionType[size_t(i)] = Named(new QRadioButton(i == 0 ? QStringLiteral("Item") : QStringLiteral("Magic")),
                                      "optionType", i);
        types->addWidget(optionType[size_t(i)]);
        // clicked is emitted for user action and not for setChecked, so showing a record does not
        // come back through this handler.
        connect(optionType[size_t(i)], &QRadioButton::clicked, this, [this, i] {
            Item* item = EditedItem();
            if (!item) return;
            item->Type = i;
            SetDirty(true);
        });
    }
    grid->addWidget(frameType, 0, 0, 2, 1);

    frameGeneral = Named(new QGroupBox(QStringLiteral("&General"), upper), "frameGeneral");
    std::vector<QWidget*> nameBoxes;
    auto* general = new QVBoxLayout(frameGeneral);
    general->addLayout(NameBoxesLayout(nameBoxes));
    auto* details = new QFormLayout();
    txtboxDescription = Named(new QPlainTextEdit(frameGeneral), "txtboxDescription");
    txtboxDescription->setMaximumHeight(60);
    details->addRow(QStringLiteral("&Description:"), txtboxDescription);
    listEquipment = Named(new QComboBox(frameGeneral), "listEquipment");
    details->addRow(QStringLiteral("Area of Equipment:"), listEquipment);
    general->addLayout(details);
    // Unlike clicked, textChanged also fires when FillRecord sets the text. The null from
    // EditedItem during filling is what stops a shown description from being stored again and
    // marked as a change.
    connect(txtboxDescription, &QPlainTextEdit::textChanged, this, [this] {
        if (Item* item = EditedItem()) {
            item->Description = txtboxDescription->toPlainText();
            SetDirty(true);
        }
    });
    connect(listEquipment, &QComboBox::activated, this, [this] {
        if (Item* item = EditedItem()) {
            StoreEquipmentAreaChoice(item->EquipmentArea, ChosenData(listEquipment));
            SetDirty(true);
        }
    });
    grid->addWidget(frameGeneral, 0, 1);

    frameTriggers = Named(new QGroupBox(QStringLiteral("&Triggers (context-sensitive)"), upper), "frameTriggers");
    auto* triggers = new QVBoxLayout(frameTriggers);
    listEvents = Named(new QListWidget(frameTriggers), "listEvents");
    // The row number is used directly as the index into Item::EventScripts and as the event passed
    // to the script editor, so the order of these entries is part of the stored data.
    listEvents->addItems({QStringLiteral("Equipped"), QStringLiteral("Source / Used"),
                          QStringLiteral("Target / Projectile Impact"), QStringLiteral("Unequipped")});
    // Starts on "Source / Used", so the script button has an event to work with before the user
    // picks one.
    listEvents->setCurrentRow(1);
    buttonScript = Named(new QPushButton(QStringLiteral("&Edit Script"), frameTriggers), "buttonScript");
    triggers->addWidget(listEvents);
    triggers->addWidget(buttonScript);
    connect(buttonScript, &QPushButton::clicked, this, [this] { buttonScript_Click(); });
    grid->addWidget(frameTriggers, 0, 2);

    frameInventory = Named(Frame(QStringLiteral("Inventory"), upper), "frameInventory");
    txtboxPrice = Named(new QLineEdit(frameInventory), "txtboxPrice");
    txtboxWeight = Named(new QLineEdit(frameInventory), "txtboxWeight");
    Rows(frameInventory)->addRow(QStringLiteral("&Price:"), txtboxPrice);
    Rows(frameInventory)->addRow(QStringLiteral("&Weight:"), txtboxWeight);
    // The price has its own handler because it is a 64-bit amount in ten-thousandths, shown as
    // money; LongBox handles 32-bit fields.
    OnLeave(txtboxPrice, [this] {
        if (Item* item = EditedItem()) {
            ValidateCurrencyBox(true, txtboxPrice, item->Price, 0, LargestPrice);
            SetDirty(true);
        }
    });
    fillers_.push_back([this](const Item& item) { txtboxPrice->setText(FormatMoney(item.Price)); });
    LongBox(txtboxWeight, &Item::Weight, 0);
    grid->addWidget(frameInventory, 1, 1);

    frameUseStatistics = Named(new QGroupBox(QStringLiteral("Cost in Statistics to Use"), upper), "frameUseStatistics");
    gridUseStats = Named(new ItemStatisticGrid(ItemStatisticList::UseCost, frameUseStatistics), "gridUseStats");
    (new QVBoxLayout(frameUseStatistics))->addWidget(gridUseStats);
    grid->addWidget(frameUseStatistics, 1, 2);
}

QWidget* frmMiniItems::BuildLogistics() {
    auto* section = new QWidget(stackSections);
    auto* columns = new QHBoxLayout(section);
    auto* left = new QVBoxLayout();
    columns->addLayout(left);

    // All boxes are created before the frames, without a parent, since they are divided between
    // two of them; adding each to a form row gives it its parent.
    for (int32_t bit = 0; bit < ItemUsageBitCount; ++bit) {
        checkUsage[size_t(bit)] = Named(new QCheckBox(QString::fromLatin1(UsageCaptions[bit])), "checkUsage", bit);
        connect(checkUsage[size_t(bit)], &QCheckBox::clicked, this, [this] { checkUsage_Click(); });
    }
    frameControl = Named(Frame(QStringLiteral("Control"), section), "frameControl");
    Rows(frameControl)->addRow(checkUsage[0]);
    left->addWidget(frameControl);

    frameAI = Named(Frame(QStringLiteral("A. I."), section), "frameAI");
    txtboxWeaponBulletSilent = Named(new QLineEdit(frameAI), "txtboxWeaponBulletSilent");
    txtboxWeaponInterval = Named(new ucTime(frameAI), "txtboxWeaponInterval");
    Rows(frameAI)->addRow(QStringLiteral("Attraction Distance (px):"), txtboxWeaponBulletSilent);
    Rows(frameAI)->addRow(QStringLiteral("Use Time (sec):"), txtboxWeaponInterval);
    LongBox(txtboxWeaponBulletSilent, &Item::AttractionDistance, 0);
    TimeBox(txtboxWeaponInterval, &Item::UseTime);
    left->addWidget(frameAI);

    frameQuantity = Named(Frame(QStringLiteral("Quantity / Ammunition"), section), "frameQuantity");
    listAmmo = Named(new QComboBox(frameQuantity), "listAmmo");
    txtboxWeaponBulletAmmo = Named(new QLineEdit(frameQuantity), "txtboxWeaponBulletAmmo");
    Rows(frameQuantity)->addRow(QStringLiteral("Ammunition Item:"), listAmmo);
    Rows(frameQuantity)->addRow(QStringLiteral("Ammo Loss Per Use:"), txtboxWeaponBulletAmmo);
    // The ammunition choice is stored when the list loses focus, not at the moment of picking. Its
    // entries come from FillReferenceLists, so no filler is registered here.
    OnLeave(listAmmo, [this] {
        if (Item* item = EditedItem()) {
            StoreItemChoice(item->AmmunitionItem, ChosenData(listAmmo));
            SetDirty(true);
        }
    });
    GateBox(txtboxWeaponBulletAmmo, &Item::AmmunitionPerUse);
    // A separate widget inside the quantity frame, so that UpdateSections can disable the clip and
    // reload controls while the ammunition list and the loss per use stay usable. Disabling the
    // whole frame would leave no way to enter a loss that enables them again.
    frameAmmo = Named(new QWidget(frameQuantity), "frameAmmo");
    auto* clip = new QFormLayout(frameAmmo);
    clip->setContentsMargins(0, 0, 0, 0);
    txtboxWeaponClip = Named(new QLineEdit(frameAmmo), "txtboxWeaponClip");
    txtboxWeaponReload = Named(new ucTime(frameAmmo), "txtboxWeaponReload");
    listEmptySound = Named(new QComboBox(frameAmmo), "listEmptySound");
    listReloadSound = Named(new QComboBox(frameAmmo), "listReloadSound");
    clip->addRow(QStringLiteral("Clip Size:"), txtboxWeaponClip);
    clip->addRow(QStringLiteral("Reload Time (sec):"), txtboxWeaponReload);
    clip->addRow(QStringLiteral("Empty Sound FX:"), listEmptySound);
    clip->addRow(QStringLiteral("Reload Sound FX:"), listReloadSound);
    Rows(frameQuantity)->addRow(frameAmmo);
    LongBox(txtboxWeaponClip, &Item::ClipSize, 0);
    TimeBox(txtboxWeaponReload, &Item::ReloadTime);
    SoundList(listEmptySound, &Item::EmptySound);
    SoundList(listReloadSound, &Item::ReloadSound);
    left->addWidget(frameQuantity);
    left->addStretch();

    frameUsage = Named(Frame(QStringLiteral("Allowed Usage"), section), "frameUsage");
    // Starts at 1 because bit 0 already sits in the Control frame.
    for (int32_t bit = 1; bit < ItemUsageBitCount; ++bit) Rows(frameUsage)->addRow(checkUsage[size_t(bit)]);
    auto* right = new QVBoxLayout();
    right->addWidget(frameUsage);
    right->addStretch();
    columns->addLayout(right);
    // Shows all usage bits at once. setChecked does not emit clicked, so checkUsage_Click stays
    // out of it.
    fillers_.push_back([this](const Item& item) {
        for (int32_t bit = 0; bit < ItemUsageBitCount; ++bit)
            checkUsage[size_t(bit)]->setChecked(UsageBit(item.Usage, bit));
    });
    return section;
}

QWidget* frmMiniItems::BuildMelee() {
    auto* section = new QWidget(stackSections);
    auto* column = new QVBoxLayout(section);
    frameSlashArea = Named(Frame(QStringLiteral("Slash Area"), section), "frameSlashArea");
    txtboxWeaponSlashDepth = Named(new QLineEdit(frameSlashArea), "txtboxWeaponSlashDepth");
    Rows(frameSlashArea)->addRow(QStringLiteral("Distance:"), txtboxWeaponSlashDepth);
    GateBox(txtboxWeaponSlashDepth, &Item::SlashDistance);
    // Nested for the same reason as frameAmmo: the distance box stays outside the part that gets
    // disabled, so a new distance can always be typed.
    frameSlash = Named(new QWidget(frameSlashArea), "frameSlash");
    auto* inner = new QFormLayout(frameSlash);
    inner->setContentsMargins(0, 0, 0, 0);
    txtboxWeaponSlashBepth = Named(new QLineEdit(frameSlash), "txtboxWeaponSlashBepth");
    txtboxWeaponSlashWidth = Named(new QLineEdit(frameSlash), "txtboxWeaponSlashWidth");
    inner->addRow(QStringLiteral("Back Distance:"), txtboxWeaponSlashBepth);
    inner->addRow(QStringLiteral("Wide:"), txtboxWeaponSlashWidth);
    Rows(frameSlashArea)->addRow(frameSlash);
    LongBox(txtboxWeaponSlashBepth, &Item::SlashBackDistance, 0);
    LongBox(txtboxWeaponSlashWidth, &Item::SlashWidth, 0);
    column->addWidget(frameSlashArea);
    column->addStretch();
    return section;
}

QWidget* frmMiniItems::BuildProjectile() {
    auto* section = new QWidget(stackSections);
    auto* columns = new QHBoxLayout(section);
    auto* left = new QVBoxLayout();
    columns->addLayout(left);

    frameEachUse = Named(Frame(QStringLiteral("Each Use"), section), "frameEachUse");
    txtboxWeaponBulletCount = Named(new QLineEdit(frameEachUse), "txtboxWeaponBulletCount");
    Rows(frameEachUse)->addRow(QStringLiteral("Number of Projectiles:"), txtboxWeaponBulletCount);
    // The count sits in its own frame, apart from the projectile and impact frames that
    // UpdateSections switches on and off.
    GateBox(txtboxWeaponBulletCount, &Item::ProjectileCount);
    left->addWidget(frameEachUse);

    frameWeaponBullet = Named(Frame(QStringLiteral("Individual Projectiles"), section), "frameWeaponBullet");
    listBulletTexture = Named(new QComboBox(frameWeaponBullet), "listBulletTexture");
    txtboxWeaponBulletSpeed = Named(new QLineEdit(frameWeaponBullet), "txtboxWeaponBulletSpeed");
    txtboxWeaponBulletVerticalVelocity = Named(new QLineEdit(frameWeaponBullet), "txtboxWeaponBulletVerticalVelocity");
    txtboxWeaponBulletRange = Named(new QLineEdit(frameWeaponBullet), "txtboxWeaponBulletRange");
    txtboxWeaponDamagePhase = Named(new ucTime(frameWeaponBullet), "txtboxWeaponDamagePhase");
    sliderWeaponAccuracy = Named(new QSlider(Qt::Horizontal, frameWeaponBullet), "sliderWeaponAccuracy");
    sliderWeaponAccuracy->setRange(0, 100);
    // FixedList stores the row itself, so "Impact and Result" is 0, "Impact" is 1 and "Result" is
    // 2. Inserting or moving an entry would change the meaning of items already stored.
    listWeaponDamageType = Named(
        FixedChoices({QStringLiteral("Impact and Result"), QStringLiteral("Impact"), QStringLiteral("Result")},
                     frameWeaponBullet),
        "listWeaponDamageType");
    QFormLayout* bullet = Rows(frameWeaponBullet);
    bullet->addRow(QStringLiteral("Projectile Effect:"), listBulletTexture);
    bullet->addRow(QStringLiteral("Speed (px/ms):"), txtboxWeaponBulletSpeed);
    bullet->addRow(QStringLiteral("Vertical Flight (px/ms):"), txtboxWeaponBulletVerticalVelocity);
    bullet->addRow(QStringLiteral("Maximum Range (px):"), txtboxWeaponBulletRange);
    bullet->addRow(QStringLiteral("Damage Interval (sec):"), txtboxWeaponDamagePhase);
    bullet->addRow(new QLabel(QStringLiteral("if non-zero, will damage every interval in flight")));
    bullet->addRow(QStringLiteral("Accuracy:"), sliderWeaponAccuracy);
    bullet->addRow(QStringLiteral("Damage Dealt On:"), listWeaponDamageType);
    EffectList(listBulletTexture, &Item::ProjectileEffect);
    SingleBox(txtboxWeaponBulletSpeed, &Item::ProjectileSpeed);
    SingleBox(txtboxWeaponBulletVerticalVelocity, &Item::VerticalSpeed);
    // The range is the one whole-number box here with a minimum of 1 instead of 0.
    LongBox(txtboxWeaponBulletRange, &Item::ProjectileRange, 1);
    TimeBox(txtboxWeaponDamagePhase, &Item::DamageInterval);
    FixedList(listWeaponDamageType, &Item::DamageOn);
    // valueChanged also fires when the filler below moves the slider. Without the filling check in
    // EditedItem, showing an item would write its accuracy back after a round trip through the 0
    // to 100 positions.
    connect(sliderWeaponAccuracy, &QSlider::valueChanged, this, [this](int position) {
        if (Item* item = EditedItem()) {
            item->Accuracy = AccuracyFromSlider(position);
            SetDirty(true);
        }
    });
    fillers_.push_back(
        [this](const Item& item) { sliderWeaponAccuracy->setValue(SliderFromAccuracy(item.Accuracy)); });
    left->addWidget(frameWeaponBullet);
    left->addStretch();

    frameImpact = Named(Frame(QStringLiteral("Impact (Hit)"), section), "frameImpact");
    // Stored by row as well: 0 stops, 1 bounces, 2 continues. The delay list below runs from 0 for
    // "None" to 3 for "Timed".
    listBulletBounce = Named(
        FixedChoices({QStringLiteral("Stop"), QStringLiteral("Bounce"), QStringLiteral("Continue")}, frameImpact),
        "listBulletBounce");
    listWeaponBulletDelay = Named(FixedChoices({QStringLiteral("None"), QStringLiteral("Proximity"),
                                                QStringLiteral("Remote"), QStringLiteral("Timed")},
                                               frameImpact),
                                  "listWeaponBulletDelay");
    listBulletImpactSound = Named(new QComboBox(frameImpact), "listBulletImpactSound");
    listBulletImpactTexture = Named(new QComboBox(frameImpact), "listBulletImpactTexture");
    Rows(frameImpact)->addRow(QStringLiteral("Projectile Reaction:"), listBulletBounce);
    Rows(frameImpact)->addRow(QStringLiteral("Delay After Final Impact:"), listWeaponBulletDelay);
    Rows(frameImpact)->addRow(QStringLiteral("Result Sound FX:"), listBulletImpactSound);
    Rows(frameImpact)->addRow(QStringLiteral("Result Effect:"), listBulletImpactTexture);
    FixedList(listBulletBounce, &Item::ProjectileReaction);
    FixedList(listWeaponBulletDelay, &Item::ImpactDelay);
    SoundList(listBulletImpactSound, &Item::ResultSound);
    EffectList(listBulletImpactTexture, &Item::ResultEffect);
    auto* right = new QVBoxLayout();
    right->addWidget(frameImpact);
    right->addStretch();
    columns->addLayout(right);
    return section;
}

// The grids on this page register no fillers; FillRecord hands them the record's index, and their
// edits return through the signals connected in the constructor.
QWidget* frmMiniItems::BuildStatistics() {
    auto* section = new QWidget(stackSections);
    auto* columns = new QHBoxLayout(section);
    frameStatistics = Named(new QGroupBox(QStringLiteral("Equipment Statistics"), section), "frameStatistics");
    gridStats = Named(new ItemStatisticGrid(ItemStatisticList::Equipment, frameStatistics), "gridStats");
    (new QVBoxLayout(frameStatistics))->addWidget(gridStats);
    columns->addWidget(frameStatistics);

    frameTargetStatistics =
        Named(new QGroupBox(QStringLiteral("Statistic Impact on Target"), section), "frameTargetStatistics");
    gridTargetStats = Named(new ItemStatisticGrid(ItemStatisticList::TargetImpact, frameTargetStatistics),
                            "gridTargetStats");
    (new QVBoxLayout(frameTargetStatistics))->addWidget(gridTargetStats);
    columns->addWidget(frameTargetStatistics);
    return section;
}

// ---------------------------------------------------------------- control kinds

void frmMiniItems::OnLeave(QWidget* control, std::function<void()> store) {
    // One action is kept per control, so a second call for the same control replaces the first.
    leaveStores_[control] = std::move(store);
    control->installEventFilter(this);
}

// For numbers that decide whether other controls apply. The value is stored at each keystroke, so
// SetDirty can enable or disable the dependent parts while the user types; a LongBox would react
// only after the box is left.
void frmMiniItems::GateBox(QLineEdit* box, int32_t Item::*field) {
    connect(box, &QLineEdit::textChanged, this, [this, box, field] {
        if (Item* item = EditedItem()) {
            ValidateLongBox(false, box, item->*field, 0, LargestValue);
            SetDirty(true);
        }
    });
    // Leaving only shows the stored value.
    OnLeave(box, [this, box, field] {
        if (Item* item = EditedItem()) {
            // Showing the stored value may change the text, and textChanged would then run the
            // typing handler above and mark the item changed although the user only left the box.
            const QSignalBlocker quiet(box);
            ValidateLongBox(true, box, item->*field, 0, LargestValue);
        }
    });
    fillers_.push_back([box, field](const Item& item) { box->setText(QString::number(item.*field)); });
}

// Stores when the box is left, so half-typed numbers do not reach the item. The minimum is the
// caller's; the maximum is LargestValue.
void frmMiniItems::LongBox(QLineEdit* box, int32_t Item::*field, int32_t minimum) {
    OnLeave(box, [this, box, field, minimum] {
        if (Item* item = EditedItem()) {
            ValidateLongBox(true, box, item->*field, minimum, LargestValue);
            SetDirty(true);
        }
    });
    fillers_.push_back([box, field](const Item& item) { box->setText(QString::number(item.*field)); });
}

void frmMiniItems::SingleBox(QLineEdit* box, float Item::*field) {
    OnLeave(box, [this, box, field] {
        if (Item* item = EditedItem()) {
            ValidateSingleBox(true, box, item->*field, 0.0f, float(LargestValue), 1.0f);
            SetDirty(true);
        }
    });
    fillers_.push_back([box, field](const Item& item) { box->setText(SingleText(item.*field)); });
}

// Needs no leave action, since the control reports its changes itself. The filler's setValue may
// cause that signal too, and EditedItem then returns null.
void frmMiniItems::TimeBox(ucTime* box, int32_t Item::*field) {
    connect(box, &ucTime::Change, this, [this, box, field] {
        if (Item* item = EditedItem()) {
            item->*field = box->value();
            SetDirty(true);
        }
    });
    fillers_.push_back([box, field](const Item& item) { box->setValue(item.*field); });
}

// activated is emitted only for a user's choice, so refilling the list does not store anything.
// The filler builds the list anew for each record shown, with the item's current sound index
// passed in for selection.
void frmMiniItems::SoundList(QComboBox* list, Reference Item::*field) {
    connect(list, &QComboBox::activated, this, [this, list, field] {
        if (Item* item = EditedItem()) {
            StoreSoundChoice(item->*field, ChosenData(list));
            SetDirty(true);
        }
    });
    AttachSoundPreview(list);
    fillers_.push_back([list, field](const Item& item) {
        ComboListSink sink(list);
        FillSoundList(sink, (item.*field).Index, true);
    });
}

// Differs from SoundList in storing on focus loss, which also makes BeforeSave cover a choice made
// just before saving.
void frmMiniItems::EffectList(QComboBox* list, Reference Item::*field) {
    OnLeave(list, [this, list, field] {
        if (Item* item = EditedItem()) {
            StoreEffectChoice(item->*field, ChosenData(list));
            SetDirty(true);
        }
    });
    fillers_.push_back([list, field](const Item& item) {
        ComboListSink sink(list);
        FillEffectList(sink, (item.*field).Index, false, -1);
    });
}

void frmMiniItems::FixedList(QComboBox* list, uint8_t Item::*field) {
    OnLeave(list, [this, list, field] {
        if (Item* item = EditedItem()) {
            // An empty selection has index -1, which would become 255 in a uint8_t; the max turns
            // it into 0, the first entry.
            item->*field = uint8_t(std::max(list->currentIndex(), 0));
            SetDirty(true);
        }
    });
    fillers_.push_back([list, field](const Item& item) { list->setCurrentIndex(item.*field); });
}

bool frmMiniItems::eventFilter(QObject* watched, QEvent* event) {
    // The stored action runs before the control handles its own focus loss. The event is then
    // passed on to the base class, not consumed here.
    if (event->type() == QEvent::FocusOut) {
        const auto store = leaveStores_.find(watched);
        if (store != leaveStores_.end()) store->second();
    }
    return ResourcePanelFrame::eventFilter(watched, event);
}

// ---------------------------------------------------------------- the record

Item* frmMiniItems::ShownItem() {
    // Without a selection the row is negative and the result is null. The pointer refers into
    // Items, so fetch it again after anything that may add, remove or reorder records.
    const int32_t row = Selected();
    return row >= 0 ? &Items[size_t(row)] : nullptr;
}

// Handlers that write to an item use this one, and ShownItem is for reading or for times when
// filling does not matter. Using ShownItem in a change handler would let the panel's own filling
// count as an edit.
Item* frmMiniItems::EditedItem() { return Filling() ? nullptr : ShownItem(); }

void frmMiniItems::Reload() {
    // Takes the graphics section off its record before the base class reloads, so it does not hold
    // an index from the former list; FillRecord gives it the new one.
    sectionGraphics->ShowItem(-1);
    ResourcePanelFrame::Reload();
    // With no items the record controls disappear, and Remove and Export have nothing to act on.
    const bool any = !Items.empty();
    ShowRecordControls(any);
    buttonRemove->setEnabled(any);
    buttonExport->setEnabled(any);
}

void frmMiniItems::ShowRecordControls(bool shown) {
    for (QWidget* control : recordControls_) control->setVisible(shown);
}

void frmMiniItems::FillRecord(int32_t index) {
    for (ItemStatisticGrid* grid : {gridUseStats, gridStats, gridTargetStats}) grid->ShowItem(index);
    // The ammunition item may have moved since it was chosen.
    LinkItem(index);
    const Item& item = Items[size_t(index)];
    txtboxDescription->setPlainText(item.Description);
    // Any type other than 1 is shown as "Item". The two buttons share a parent, so checking one
    // clears the other.
    optionType[item.Type == 1 ? 1 : 0]->setChecked(true);
    for (const auto& fill : fillers_) fill(item);
    FillReferenceLists(item);
    sectionGraphics->ShowItem(index);
    // Runs last, when the shown values are in place. Filling does not go through SetDirty, so the
    // enabled parts have to be set here.
    UpdateSections();
}

// These two lists are filled apart from fillers_. They are rebuilt for each record, since they
// list other resources that may have changed since the last one was shown.
void frmMiniItems::FillReferenceLists(const Item& item) {
    ComboListSink ammo(listAmmo);
    FillItemList(ammo, item.AmmunitionItem.Index, QStringLiteral("Self"));
    ComboListSink areas(listEquipment);
    FillEquipmentAreaList(areas, item.EquipmentArea.Index);
}

void frmMiniItems::SetDirty(bool dirty) {
    ResourcePanelFrame::SetDirty(dirty);
    // Each edit may change which parts apply, for instance an ammunition loss going from 0 to 1.
    // Handlers must therefore write the field before calling this, or the states are worked out
    // from the old value.
    if (dirty) UpdateSections();
}

void frmMiniItems::UpdateSections() {
    const Item* item = ShownItem();
    if (!item) return;
    const ItemSectionStates states = ItemSections(*item);
    // The statistic grids enable themselves: the target grid keeps its
    // value boxes usable.
    SetControlsEnabled(frameAmmo, states.Ammunition);
    SetControlsEnabled(frameSlash, states.SlashArea);
    SetControlsEnabled(frameImpact, states.Impact);
    SetControlsEnabled(frameWeaponBullet, states.Projectiles);
    SetControlsEnabled(frameInventory, states.Inventory);
    // Bit 5 is "Affects entire party", the only usage box switched on its own.
    checkUsage[5]->setEnabled(states.AffectsParty);
    sectionGraphics->UpdateEnabled();
    for (ItemStatisticGrid* grid : {gridUseStats, gridStats, gridTargetStats}) grid->UpdateEnabled();
}

void frmMiniItems::checkUsage_Click() {
    Item* item = EditedItem();
    if (!item) return;
    // Reads all the boxes instead of flipping the clicked one. A disabled box still reports its
    // check mark, so its bit is kept.
    std::array<bool, ItemUsageBitCount> checked{};
    for (int32_t bit = 0; bit < ItemUsageBitCount; ++bit) checked[size_t(bit)] = checkUsage[size_t(bit)]->isChecked();
    item->Usage = UsageFromChecks(checked);
    SetDirty(true);
}

void frmMiniItems::buttonScript_Click() {
    Item* item = EditedItem();
    const int32_t event = listEvents->currentRow();
    // The row is -1 when no event is selected; the upper check keeps the index within the item's
    // script array.
    if (!item || event < 0 || event >= ItemScriptCount) return;
    // The editor works on a copy, so a cancelled edit leaves the item's script as it was.
    EventScript script = item->EventScripts[size_t(event)];
    const bool accepted = services_.editScript(script, ScriptKindItem, event);
    // Done whether or not the edit was accepted, because the editor may have loaded resources in
    // both cases.
    services_.releaseScriptResources();
    // The editor was modal: the item shown may be another by now.
    item = ShownItem();
    if (!accepted || !item) return;
    item->EventScripts[size_t(event)] = std::move(script);
    SetDirty(true);
}

// ---------------------------------------------------------------- save and export

void frmMiniItems::BeforeSave() {
    // A value typed but not yet validated is stored first.
    QWidget* focused = QApplication::focusWidget();
    // A save can start from a shortcut while a box keeps the focus, in which case no FocusOut has
    // run its action. With nothing focused the pointer is null and matches no entry.
    const auto store = leaveStores_.find(focused);
    if (store != leaveStores_.end()) store->second();
}

QString frmMiniItems::ExportFilters() const {
    // Caption and pattern pairs separated by bars. ExportOther acts on a filter number, so
    // changing the order here affects it.
    return QStringLiteral("Qel resource (*.qrs)|*.qrs|Qel item alone (*.qit)|*.qit");
}

void frmMiniItems::ExportOther(int32_t filter, const QString& path) {
    const int32_t row = Selected();
    // Handles filter 1 alone, and only with an item selected; other calls return without writing.
    if (filter != 1 || row < 0) return;
    // Brings the item's references up to date before they are written, as FillRecord does before
    // showing them.
    LinkItem(row);
    // A failed write is reported in a message box and ends here, so the panel stays usable.
    // Exceptions of other types pass through.
    try {
        ExportItemPackage(ResourcePackagePath(path), row);
    } catch (const Error& error) {
        ShowMessageBox(this, QMessageBox::Critical, QStringLiteral("Write Error"), error.text);
    }
}

}  // namespace tk
