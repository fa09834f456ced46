/*
 * Builds the item panel's graphics section and its statistic grids, which edit the global Items
 * array in place, and a sound preview for combo boxes. ShowItem takes an index, fills the controls
 * from that item and raises loading_ meanwhile, so that handlers do not store values that are just
 * being shown. User changes go the other way: a handler finds the item again by index, writes the
 * field and emits edited. Some controls store at once, while text boxes and effect lists store
 * when they lose the focus, through eventFilter.
 */
#include "editor/resources/item_sections.h"

#include "editor/dialogs/windows/frm_speaker.h"
#include "editor/project/resource_list_fillers.h"
#include "editor/resources/graphic_box.h"
#include "editor/resources/module/graphic_previews.h"
#include "editor/shell/combo_list_sink.h"
#include "editor/shell/system_colors.h"
#include "editor/shell/translate_form.h"
#include "editor/shell/validation.h"
#include "editor/shell/window_utilities.h"
#include "engine/base/conversions.h"
#include "engine/model/resources.h"
#include "engine/session/audio_backend.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace tk {

namespace {

constexpr int32_t HoldingFramesFlags = GraphicModelsAllowed;
constexpr int32_t PickUpSizeLimit = 128;

QGridLayout* FrameGrid(QGroupBox* frame) {
    auto* grid = new QGridLayout(frame);
    grid->setColumnStretch(1, 1);
    return grid;
}

void AddRow(QGridLayout* grid, const char* label, QWidget* control) {
    // An empty QGridLayout already counts one row, so the first control added here goes to row 1
    // and row 0 stays empty, which takes no space.
    const int row = grid->rowCount();
    grid->addWidget(new QLabel(QLatin1String(label)), row, 0);
    grid->addWidget(control, row, 1);
}

QLabel* GraphicBox(const char* name) {
    auto* box = Named(new QLabel(), name);
    box->setFixedSize(64, 64);
    box->setFrameShape(QFrame::Box);
    return box;
}

// A list with no current entry has no data to convert, and toInt would turn that into 0, a real
// record index. ListValueNone is returned instead.
int32_t ListData(const QComboBox* list) {
    return list->currentIndex() < 0 ? ListValueNone : list->currentData().toInt();
}

// Stores a list's choice into a reference, with the target's identifier
// when it is a record; none and deleted keep the identifier stored.
template <typename Record>
void StoreReference(Reference& reference, int32_t data, const std::vector<Record>& records) {
    reference.Index = data;
    // The bounds test guards the array access. With 5 records, data 2 stores index 2 and copies
    // that record's identifier, while data 7 stores index 7 and leaves the identifier as it was.
    if (data >= 0 && size_t(data) < records.size()) CopyUniqueId(reference.Id, records[size_t(data)].Id);
}

}  // namespace

// ------------------------------------------------------------------ graphics, audio, clothing

ItemGraphicsSection::ItemGraphicsSection(ResourceActionWindows& windows, QWidget* parent)
    : QWidget(parent),
      frameGeneralGraphics(Named(new QGroupBox(QStringLiteral("General Graphics")), "frameGeneralGraphics")),
      picBig(GraphicBox("picBig")),
      picWeaponHold(GraphicBox("picWeaponHold")),
      txtboxPickup(Named(new QLineEdit(), "txtboxPickup")),
      checkFace(Named(new QCheckBox(QStringLiteral("Disable Lighting for Holding Frames")), "checkFace")),
      frameUser(Named(new QGroupBox(QStringLiteral("On User")), "frameUser")),
      listUseSound(Named(new QComboBox(), "listUseSound")),
      listUseEffect(Named(new QComboBox(), "listUseEffect")),
      frameTarget(Named(new QGroupBox(QStringLiteral("On Target (After Impact)")), "frameTarget")),
      listTargetSound(Named(new QComboBox(), "listTargetSound")),
      listTargetEffect(Named(new QComboBox(), "listTargetEffect")),
      frameClothing(Named(new QGroupBox(QStringLiteral("Character Clothing")), "frameClothing")),
      listEquipmentBody(Named(new QComboBox(), "listEquipmentBody")),
      windows_(windows) {

    QGridLayout* general = FrameGrid(frameGeneralGraphics);
    AddRow(general, "Icon Image:", picBig);
    AddRow(general, "Character Holding Frames:", picWeaponHold);
    AddRow(general, "Pick-Up Size (pixels):", txtboxPickup);
    general->addWidget(checkFace, general->rowCount(), 0, 1, 2);

    QGridLayout* user = FrameGrid(frameUser);
    AddRow(user, "Sound FX:", listUseSound);
    AddRow(user, "Effect on User:", listUseEffect);
    QGridLayout* target = FrameGrid(frameTarget);
    AddRow(target, "Sound FX:", listTargetSound);
    AddRow(target, "Effect on Target:", listTargetEffect);

    QGridLayout* clothing = FrameGrid(frameClothing);
    clothing->addWidget(listEquipmentBody, 0, 0, 1, 3);
    // The element number, not the position in this loop, indexes the list and button arrays and
    // goes into the object names. The later loops over ClothingControls rely on the same
    // numbering.
    for (const ClothingControl& control : ClothingControls) {
        const int32_t i = control.element;
        auto* list = Named(new QComboBox(), "listCharTexture", i);
        auto* button = Named(new QPushButton(), "buttonCharColor", i);
        button->setFixedWidth(32);
        listCharTexture[size_t(i)] = list;
        buttonCharColor[size_t(i)] = button;
        const int row = clothing->rowCount();
        clothing->addWidget(new QLabel(QLatin1String(control.label)), row, 0);
        clothing->addWidget(list, row, 1);
        clothing->addWidget(button, row, 2);
        // currentIndexChanged also fires when code changes the list, so the colour button follows
        // a refill. Storing hangs on activated, which Qt emits for a user's choice only, so that
        // filling a list does not write to the item.
        connect(list, &QComboBox::currentIndexChanged, this, [this, i] { FollowClothingChoice(i); });
        connect(list, &QComboBox::activated, this, [this] { StoreClothing(); });
        connect(button, &QPushButton::clicked, this, [this, i] { ChooseColor(i); });
    }

    auto* columns = new QHBoxLayout(this);
    auto* left = new QVBoxLayout();
    left->addWidget(frameGeneralGraphics);
    left->addWidget(frameUser);
    left->addStretch(1);
    auto* right = new QVBoxLayout();
    right->addWidget(frameClothing);
    right->addWidget(frameTarget);
    right->addStretch(1);
    columns->addLayout(left);
    columns->addLayout(right);

    // The picture boxes are watched for mouse presses, the text box and the two effect lists for
    // loss of focus. The sound lists are not watched here, as they store on activated.
    for (QObject* watched : std::initializer_list<QObject*>{picBig, picWeaponHold, txtboxPickup, listUseEffect,
                                                             listTargetEffect})
        watched->installEventFilter(this);
    AttachSoundPreview(listUseSound);
    AttachSoundPreview(listTargetSound);
    connect(listUseSound, &QComboBox::activated, this, [this] { StoreSound(listUseSound, &Item::UseSound); });
    connect(listTargetSound, &QComboBox::activated, this,
            [this] { StoreSound(listTargetSound, &Item::TargetSound); });
    connect(checkFace, &QCheckBox::clicked, this, [this](bool checked) {
        Item* item = ShownItem();
        if (loading_ || item == nullptr) return;
        item->HoldingFramesUnlit = checked ? 1 : 0;
        emit edited();
    });
    connect(listEquipmentBody, &QComboBox::activated, this, [this] { ChooseBody(); });

    FillBodies();
    // The section starts without an item and stays disabled until ShowItem gets a valid index.
    ShowItem(-1);
}

ItemGraphicsSection::~ItemGraphicsSection() = default;

// Looks the item up anew on each call, because a pointer into Items would dangle if the vector
// grew. Null when the index is negative or past the end.
Item* ItemGraphicsSection::ShownItem() {
    return item_ >= 0 && size_t(item_) < Items.size() ? &Items[size_t(item_)] : nullptr;
}

void ItemGraphicsSection::FillBodies() {
    const std::vector<SpriteSet>& bodies = SpriteSets[0];
    // The list is rebuilt only when the count or a name differs, so moving between items keeps the
    // body the user selected. After a rebuild the selection returns to the first body.
    bool same = listEquipmentBody->count() == int(bodies.size());
    for (size_t i = 0; same && i < bodies.size(); ++i) same = listEquipmentBody->itemText(int(i)) == bodies[i].Name;
    if (!same) {
        const bool wasLoading = loading_;
        loading_ = true;
        listEquipmentBody->clear();
        for (const SpriteSet& body : bodies) listEquipmentBody->addItem(body.Name);
        if (!bodies.empty()) listEquipmentBody->setCurrentIndex(0);
        loading_ = wasLoading;
    }
    // With fewer than two bodies there is nothing to choose.
    listEquipmentBody->setEnabled(bodies.size() >= 2);
}

// The list is filled in the order of SpriteSets[0], so the row is also the body's index there. It
// is -1 when there are no bodies.
int32_t ItemGraphicsSection::SelectedBody() const { return listEquipmentBody->currentIndex(); }

void ItemGraphicsSection::ShowItem(int32_t index) {
    item_ = index;
    // The bodies come first because the clothing lists filled at the end depend on the selected
    // body.
    FillBodies();
    const Item* item = ShownItem();
    setEnabled(item != nullptr);
    // Without an item the controls keep their last contents, but the whole section is disabled.
    if (item == nullptr) return;
    loading_ = true;
    ShowGraphic(picBig, item->Icon);
    ShowGraphic(picWeaponHold, item->HoldingFrames);
    txtboxPickup->setText(QString::number(item->PickUpSize));
    checkFace->setChecked(item->HoldingFramesUnlit == 1);
    for (const auto& [list, reference] : {std::pair{listUseEffect, item->UseEffect},
                                          std::pair{listTargetEffect, item->TargetEffect}}) {
        ComboListSink sink(list);
        FillEffectList(sink, reference.Index, false, -1);
    }
    for (const auto& [list, reference] : {std::pair{listUseSound, item->UseSound},
                                          std::pair{listTargetSound, item->TargetSound}}) {
        ComboListSink sink(list);
        FillSoundList(sink, reference.Index, true);
    }
    // Colours are kept per clothing part, not per body, so they are set here, and ChooseBody does
    // not touch them.
    for (const ClothingControl& control : ClothingControls)
        SetButtonColor(buttonCharColor[size_t(control.element)], ClothingButtonColor(*item, control.part));
    loading_ = false;
    // The clothing lists are filled last, and ChooseBody raises loading_ again for that time.
    ChooseBody();
}

void ItemGraphicsSection::UpdateEnabled() {
    listEquipmentBody->setEnabled(SpriteSets[0].size() >= 2);
    for (const ClothingControl& control : ClothingControls) FollowClothingChoice(control.element);
}

// Changing the body edits nothing: it refills the clothing lists with the item's choices for that
// body. The earlier loading_ value is put back rather than false, so a call made during a load
// would not end it early.
void ItemGraphicsSection::ChooseBody() {
    if (ShownItem() == nullptr) return;
    const bool wasLoading = loading_;
    loading_ = true;
    for (int32_t element : ClothingFillOrder) FillClothingList(element);
    loading_ = wasLoading;
}

void ItemGraphicsSection::FillClothingList(int32_t element) {
    const Item* item = ShownItem();
    if (item == nullptr) return;
    // The element numbers the control and the part numbers the sprite category; the two differ, so
    // the conversion has to come before any access to sprites or to the item's choices.
    const int32_t part = ClothingPartOfElement(element);
    const int32_t body = SelectedBody();
    ComboListSink sink(listCharTexture[size_t(element)]);
    FillSpriteList(sink, part, body, ClothingChoice(*item, body, part));
    // Called directly so that the button is right whether or not the refill made the list emit
    // currentIndexChanged.
    FollowClothingChoice(element);
}

void ItemGraphicsSection::FollowClothingChoice(int32_t element) {
    buttonCharColor[size_t(element)]->setEnabled(ClothingColorUsable(ListData(listCharTexture[size_t(element)])));
}

void ItemGraphicsSection::StoreClothing() {
    Item* item = ShownItem();
    if (loading_ || item == nullptr) return;
    // One choice rewrites the values of all clothing controls for the selected body, so the lists
    // must already show that body's choices, as ChooseBody ensures.
    ClothingElementValues sprites{};
    for (const ClothingControl& control : ClothingControls)
        sprites[size_t(control.element)] = ListData(listCharTexture[size_t(control.element)]);
    StoreClothingChoices(*item, SelectedBody(), sprites);
    emit edited();
}

void ItemGraphicsSection::ChooseColor(int32_t element) {
    QPushButton* button = buttonCharColor[size_t(element)];
    colorDialog_.setColor(ButtonColor(button));
    const int32_t chosen = colorDialog_.ShowSimpleColor(this);
    // The item is looked up after the dialog has closed, since the dialog runs its own event loop
    // and the shown item may have changed by then.
    Item* item = ShownItem();
    if (item == nullptr) return;
    // A negative result means that no colour was chosen; 0 is a valid colour, so the test is for 0
    // and above.
    if (chosen >= 0) SetButtonColor(button, chosen);
    // Even a cancelled dialog stores the buttons' colours, made opaque.
    StoreColors(*item);
    if (chosen >= 0) emit edited();
}

void ItemGraphicsSection::StoreColors(Item& item) {
    // The buttons themselves hold the current colours, so the values are read back from them,
    // indexed by element like the sprite choices.
    ClothingElementValues colors{};
    for (const ClothingControl& control : ClothingControls)
        colors[size_t(control.element)] = ButtonColor(buttonCharColor[size_t(control.element)]);
    StoreClothingColors(item, colors);
}

void ItemGraphicsSection::PressGraphic(bool holding, Qt::MouseButton button) {
    Item* item = ShownItem();
    if (item == nullptr) return;
    Graphic& graphic = holding ? item->HoldingFrames : item->Icon;
    // False means the Graphic was not changed, so nothing is shown again and edited is not
    // emitted.
    if (!GraphicBoxPressed(windows_, button, graphic, 0, 0, holding ? HoldingFramesFlags : 0)) return;
    // The action may have run the event loop: find the item again.
    item = ShownItem();
    if (item == nullptr) return;
    // The item stores the size of its holding frames beside the picture, so a new picture must be
    // measured again. The icon has no such fields.
    if (holding) GetGraphicSize(GraphicToPicture(item->HoldingFrames), item->HoldingFramesWidth, item->HoldingFramesHeight);
    ShowItem(item_);
    emit edited();
}

// The member pointer selects the field, so one method serves the user's and the target's sound
// alike.
void ItemGraphicsSection::StoreSound(QComboBox* list, Reference Item::*field) {
    Item* item = ShownItem();
    if (loading_ || item == nullptr) return;
    StoreReference(item->*field, ListData(list), Sounds);
    emit edited();
}

// Runs when the list loses the focus, so edited is emitted even if the choice is the same as
// before. A list without a current entry leaves the reference untouched.
void ItemGraphicsSection::StoreEffect(QComboBox* list, Reference Item::*field) {
    Item* item = ShownItem();
    if (item == nullptr || list->currentIndex() < 0) return;
    StoreReference(item->*field, ListData(list), Effects);
    emit edited();
}

bool ItemGraphicsSection::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress && (watched == picBig || watched == picWeaponHold)) {
        PressGraphic(watched == picWeaponHold, static_cast<QMouseEvent*>(event)->button());
        // The press is used up here and the label does not get it. Focus events below are passed
        // on, because the controls need them for their own work.
        return true;
    }
    if (event->type() == QEvent::FocusOut) {
        if (watched == listUseEffect) StoreEffect(listUseEffect, &Item::UseEffect);
        else if (watched == listTargetEffect) StoreEffect(listTargetEffect, &Item::TargetEffect);
        else if (watched == txtboxPickup) {
            if (Item* item = ShownItem()) {
                // The pick-up size is checked against 0 to 128 pixels and goes directly into the
                // item.
                ValidateLongBox(true, txtboxPickup, item->PickUpSize, 0, PickUpSizeLimit);
                emit edited();
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ------------------------------------------------------------------ statistic grids

namespace {

struct GridNames {
    const char* box;
    const char* label;
    const char* rows;
    const char* hold;
    const char* scroll;
    int height;  // of the viewport, in pixels
};

GridNames NamesOf(ItemStatisticList list) {
    switch (list) {
        case ItemStatisticList::UseCost:
            return {"txtboxUseStat", "txtUseStat", "picUseStats", "picHoldUseStats", "scrollUseStats", 80};
        case ItemStatisticList::Equipment:
            return {"txtboxStat", "txtStat", "picStats", "picHoldStats", "scrollStats", 160};
        // TargetImpact leaves the switch for the return at the end, which also gives the function
        // a result on every path.
        case ItemStatisticList::TargetImpact: break;
    }
    return {"txtboxTargetStat", "txtTargetStat", "picTargetStats", "picHoldTargetStats", "scrollTargetStats", 140};
}

}  // namespace

// picRows is a child of picHold, which clips it, so scrolling is just moving the rows inside the
// fixed-height viewport.
ItemStatisticGrid::ItemStatisticGrid(ItemStatisticList list, QWidget* parent)
    : QWidget(parent), picHold(new QWidget()), picRows(new QWidget(picHold)), scroll(new QScrollBar(Qt::Vertical)),
      list_(list) {
    const GridNames names = NamesOf(list);
    Named(picHold, names.hold);
    Named(picRows, names.rows);
    Named(scroll, names.scroll);
    picHold->setFixedHeight(names.height);

    auto* layout = new QVBoxLayout(this);
    // The other two grids have no mode boxes, which is why ShowItem tests each pointer before
    // using it.
    if (list == ItemStatisticList::TargetImpact) {
        auto* checks = new QHBoxLayout();
        const std::array<const char*, 2> captions{"Current Value", "Base (Maximum) Value"};
        for (size_t i = 0; i < captions.size(); ++i) {
            auto* check = Named(new QCheckBox(QLatin1String(captions[i])), "checkCommonStatistics", int(i));
            checkCommonStatistics[i] = check;
            checks->addWidget(check);
            connect(check, &QCheckBox::clicked, this, [this] { StoreMode(); });
        }
        layout->addLayout(checks);
    }
    auto* viewport = new QHBoxLayout();
    viewport->addWidget(picHold, 1);
    viewport->addWidget(scroll);
    layout->addLayout(viewport);
    // A scroll value of 30 puts the rows at y = -30, so what lay 30 pixels down is now at the top
    // edge.
    connect(scroll, &QScrollBar::valueChanged, this, [this](int value) { picRows->move(0, -value); });

    BuildRows();
    ShowItem(-1);
}

ItemStatisticGrid::~ItemStatisticGrid() = default;

// Searches by statistic number, as rows can skip statistics and a row's position is therefore no
// index. Null when the statistic has no row.
QLineEdit* ItemStatisticGrid::Box(int32_t statistic) const {
    for (const Row& row : rows_)
        if (row.statistic == statistic) return row.box;
    return nullptr;
}

QLabel* ItemStatisticGrid::Label(int32_t statistic) const {
    for (const Row& row : rows_)
        if (row.statistic == statistic) return row.label;
    return nullptr;
}

// Compares count, statistic numbers and titles, so an added, removed or renamed statistic makes
// ShowItem rebuild the rows. The count is compared first so that rows_[n] stays in range.
bool ItemStatisticGrid::RowsCurrent() const {
    const std::vector<int32_t> shown = StatisticRows(Statistics);
    if (shown.size() != rows_.size()) return false;
    for (size_t n = 0; n < shown.size(); ++n)
        if (rows_[n].statistic != shown[n] || rows_[n].caption != Statistics[size_t(shown[n])].Title) return false;
    return true;
}

void ItemStatisticGrid::BuildRows() {
    for (Row& row : rows_) {
        delete row.label;
        delete row.box;
    }
    rows_.clear();
    const GridNames names = NamesOf(list_);
    int32_t n = 0;
    // i is the statistic and names the controls; n is the place and sets the height on the grid.
    // If statistics 0 and 3 are shown, the second box is named with 3 but sits one row spacing
    // down.
    for (int32_t i : StatisticRows(Statistics)) {
        Row row{i, Statistics[size_t(i)].Title, Named(new QLabel(picRows), names.label, i),
                Named(new QLineEdit(picRows), names.box, i)};
        row.label->setText(row.caption + QLatin1Char(':'));
        row.label->setGeometry(0, StatisticRowSpacing * n + StatisticLabelDrop, 120, StatisticRowSpacing - 2);
        row.box->setGeometry(124, StatisticRowSpacing * n, 80, StatisticRowSpacing - 2);
        // Widgets added to a parent that is already visible stay hidden until shown, which matters
        // when the rows are rebuilt later.
        row.label->show();
        row.box->show();
        row.box->installEventFilter(this);
        rows_.push_back(row);
        ++n;
    }
    picRows->setGeometry(0, 0, 204, StatisticRowSpacing * n);
}

void ItemStatisticGrid::ShowItem(int32_t index) {
    item_ = index;
    // Rows must match the current statistics before values are filled in, since the values are
    // read by the numbers stored in the rows.
    if (!RowsCurrent()) BuildRows();
    const Item* item = item_ >= 0 && size_t(item_) < Items.size() ? &Items[size_t(item_)] : nullptr;
    if (item != nullptr) {
        loading_ = true;
        const std::vector<int32_t>& values = StatisticValues(Items[size_t(item_)], list_);
        for (const Row& row : rows_) row.box->setText(QString::number(StatisticValue(values, row.statistic)));
        // Bit 0 of the mode belongs to the first check box and bit 1 to the second: a mode of 2
        // ticks only "Base (Maximum) Value", and 3 ticks both.
        for (size_t i = 0; i < checkCommonStatistics.size(); ++i)
            if (checkCommonStatistics[i]) checkCommonStatistics[i]->setChecked((item->TargetStatsMode >> i) & 1);
        loading_ = false;
    }
    UpdateEnabled();
}

void ItemStatisticGrid::UpdateEnabled() {
    // Checked before Items is indexed below; the && keeps StatisticGridUsable from running without
    // an item.
    const bool shown = item_ >= 0 && size_t(item_) < Items.size();
    setEnabled(shown);
    const bool usable = shown && StatisticGridUsable(Items[size_t(item_)], list_);
    SetControlsEnabled(picHold, usable);
    const StatisticGridScroll set = StatisticScrollFor(picRows->height(), picHold->height());
    if (!set.enabled) {
        // setValue emits valueChanged only if the value differs, so the rows are also moved to the
        // top directly.
        scroll->setValue(0);
        picRows->move(0, 0);
        scroll->setEnabled(false);
        return;
    }
    // The range is set even when the grid is not usable, but the bar can then not be moved by the
    // user.
    scroll->setEnabled(usable);
    scroll->setMaximum(set.maximum);
    scroll->setPageStep(set.pageStep);
}

void ItemStatisticGrid::StoreBox(int32_t statistic) {
    if (item_ < 0 || size_t(item_) >= Items.size()) return;
    QLineEdit* box = Box(statistic);
    // The list is edited in place. The number is read into a copy, checked against the limits on
    // both sides of zero, and then written back through StoreStatisticValue.
    std::vector<int32_t>& values = StatisticValues(Items[size_t(item_)], list_);
    int32_t value = StatisticValue(values, statistic);
    ValidateLongBox(true, box, value, -StatisticValueLimit, StatisticValueLimit);
    StoreStatisticValue(values, statistic, value);
    emit edited();
}

void ItemStatisticGrid::StoreMode() {
    if (loading_ || item_ < 0 || size_t(item_) >= Items.size()) return;
    // Only the TargetImpact grid connects this handler, so both check boxes exist here.
    Items[size_t(item_)].TargetStatsMode =
        TargetStatsModeOf(checkCommonStatistics[0]->isChecked(), checkCommonStatistics[1]->isChecked());
    // The item has just changed, so whether the grid is usable is worked out again.
    UpdateEnabled();
    emit edited();
}

bool ItemStatisticGrid::eventFilter(QObject* watched, QEvent* event) {
    // A box stores its text when it loses the focus, and the event then goes on to the box as
    // usual.
    if (event->type() == QEvent::FocusOut)
        for (const Row& row : rows_)
            if (row.box == watched) StoreBox(row.statistic);
    return QWidget::eventFilter(watched, event);
}

// ------------------------------------------------------------------ sound preview

namespace {

// Lives as a child of its list, so the sample goes with the list.
class SoundListPreview final : public QObject {
public:
    explicit SoundListPreview(QComboBox* list) : QObject(list), list_(list) {
        list->installEventFilter(this);
        connect(list, &QComboBox::activated, this, &SoundListPreview::Play);
    }
    // The list deletes its children with itself, so a sample still held is freed at that point.
    ~SoundListPreview() override { Release(); }

    bool eventFilter(QObject*, QEvent* event) override {
        // Entering the list plays its current choice, and leaving it frees the sample. The false
        // result lets the list handle both events too.
        if (event->type() == QEvent::FocusIn) Play();
        else if (event->type() == QEvent::FocusOut) Release();
        return false;
    }

private:
    void Play() {
        if (!SoundEnabled) return;
        // The earlier sample goes before a new one is loaded, so at most one is held, and picking
        // an entry without a sound still ends the old one.
        Release();
        const int32_t sound = ListData(list_);
        // Entries that name no record fail the range test, and an unset load hook means there is
        // no preview.
        if (sound < 0 || size_t(sound) >= Sounds.size() || !SpeakerPreviewAudio.load) return;
        sample_ = SpeakerPreviewAudio.load(Sounds[size_t(sound)].Data);
        if (sample_ != 0 && SpeakerPreviewAudio.play) SpeakerPreviewAudio.play(sample_);
    }
    void Release() {
        // Zero means that no sample is held, so calling this twice does not free a sample twice.
        if (sample_ == 0) return;
        if (SpeakerPreviewAudio.free) SpeakerPreviewAudio.free(sample_);
        sample_ = 0;
    }

    QComboBox* list_;
    uint32_t sample_ = 0;
};

}  // namespace

void AttachSoundPreview(QComboBox* list) {
    // The pointer need not be kept, because the list is the parent and owns the preview. A null
    // list is ignored.
    if (list != nullptr) new SoundListPreview(list);
}

}  // namespace tk
