/*
 * Edits the sprite sets held in the global SpriteSets, one category per tab, and animates a
 * preview of the chosen pose. Control runs from the tab (Reload) to the record (FillRecord), the
 * pose (SelectPose) and LoadFrameSheet, which refills the frame boxes, the sheet and the preview
 * textures. TabCategory() is the category listed, while currentCategory_ is the one frame edits go
 * to; they differ when a body's or shirt's second sub-layer is chosen. Filling() and boxFilling_
 * tell filling by code from edits by the user. The timer draws from a fresh snapshot of this
 * state.
 */
#include "editor/resources/frm_mini_chars.h"

#include "editor/project/colors.h"
#include "editor/resources/frm_sprite_include.h"
#include "editor/resources/main_resource_windows.h"
#include "editor/resources/module/sprite_export.h"
#include "editor/resources/module/sprite_frames.h"
#include "editor/resources/module/sprite_panel.h"
#include "editor/resources/module/sprite_poses.h"
#include "editor/resources/sprite_dialogs.h"
#include "editor/resources/sprite_frame_sheet.h"
#include "editor/shell/common_dialog.h"
#include "editor/shell/controls/uc_time.h"
#include "editor/shell/editor_media.h"
#include "editor/shell/mdi_main.h"
#include "editor/shell/row_strip.h"
#include "editor/shell/system_colors.h"
#include "editor/shell/translate_form.h"
#include "editor/shell/validation.h"
#include "editor/shell/window_utilities.h"
#include "engine/language/symbol_table.h"
#include "engine/load/linking.h"
#include "engine/model/resources.h"
#include "engine/render/direct3d.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace tk {
namespace {

// The categories with a tab, in tab order; arms and sleeves are sub-layers.
constexpr std::array<int32_t, 10> TabCategories{0, 1, 2, 3, 4, 5, 6, 7, 8, 11};
// These are upper limits. Frame counts and sides start at 1, whereas the shadow distance runs from
// -2048 to 2048.
constexpr int32_t MaxFrameCount = 32;
constexpr int32_t MaxFrameSide = 2048;
constexpr int32_t MaxShadowDistance = 2048;
// The clock a freshly loaded pose starts from: past one direction's time,
// so that walking all directions moves on at the next tick.
constexpr int32_t LoadedPoseClock = 5000;

// A lone option button that code also switches off.
void SetOption(QRadioButton* option, bool on) {
    const QSignalBlocker block(option);
    // Qt will not untick the ticked button of an exclusive group, so exclusivity is lifted for the
    // change and restored afterwards.
    option->setAutoExclusive(false);
    option->setChecked(on);
    option->setAutoExclusive(true);
}

// Without the blocker textChanged would run the box's handler, and showing a stored value could
// mark the record as changed.
void SetQuietly(QLineEdit* box, const QString& text) {
    const QSignalBlocker block(box);
    box->setText(text);
}

// Moves the row without running the list's handler; for the pose list the caller must then call
// SelectPose itself.
void SetRowQuietly(QListWidget* list, int row) {
    const QSignalBlocker block(list);
    list->setCurrentRow(row);
}

// Row i is ticked when byte i exists and is above zero. With five texts and the bytes 1, 0, 2,
// rows 0 and 2 are ticked and rows 3 and 4, which have no byte, are not. The list's signals are
// not blocked here, so listLinks_ItemCheck relies on Filling() to ignore these changes.
void FillChecks(QListWidget* list, const QStringList& texts, const std::vector<uint8_t>& bytes) {
    list->clear();
    for (int i = 0; i < texts.size(); ++i) {
        auto* item = new QListWidgetItem(texts[i], list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        const bool on = size_t(i) < bytes.size() && bytes[size_t(i)] > 0;
        item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
    list->setCurrentRow(0);
}

QGroupBox* Frame(const char* name, const QString& title, QWidget* parent) {
    return Named(new QGroupBox(title, parent), name);
}

}  // namespace

// The base class is initialised first and so reads clearObjectClipboard before services is moved
// into the member. The side bar and its list belong to the base; listChars is a second name for
// listItems.
frmMiniChars::frmMiniChars(Services services, QWidget* parent)
    : ResourcePanelFrame(std::make_unique<SpriteSetRecords>(), services.clearObjectClipboard, parent),
      services_(std::move(services)),
      colorDialog_(std::make_unique<clsCommonDialog>()) {
    setObjectName(QStringLiteral("frmMiniChars"));
    setWindowTitle(QStringLiteral("Sprites"));
    listChars = listItems;
    listChars->setObjectName(QStringLiteral("listChars"));
    tabsToolChars = Named(new QTabBar(picSideBar), "tabsToolChars");
    for (int32_t category : TabCategories) {
        const int tab = tabsToolChars->addTab(SpriteCategoryCaption(category));
        // The category travels with the tab because position and category are not the same: the
        // tab at position 9 holds category 11.
        tabsToolChars->setTabData(tab, QString::number(category));
    }
    tabsToolChars->lower();
    // The side bar can be resized without this panel being resized, so its own resize events are
    // watched as well.
    picSideBar->installEventFilter(this);

    // Body properties.
    frameBody = Frame("frameBody", QStringLiteral("Body"), this);
    checkFlatShadow = Named(new QCheckBox(QStringLiteral("Flat (graphic rotates, no vertical shadow flip)")), "checkFlatShadow");
    checkIndividual = Named(new QCheckBox(QStringLiteral("Individual Directions")), "checkIndividual");
    txtboxShadowDistance = Named(new QLineEdit(QStringLiteral("32")), "txtboxShadowDistance");
    buttonBodyColor = Named(new QPushButton(), "buttonBodyColor");
    buttonEdit = Named(new QPushButton(QStringLiteral("Edit Collision and Points")), "buttonEdit");
    auto* bodyLayout = new QGridLayout(frameBody);
    bodyLayout->addWidget(checkFlatShadow, 0, 0, 1, 2);
    bodyLayout->addWidget(checkIndividual, 1, 0, 1, 2);
    bodyLayout->addWidget(new QLabel(QStringLiteral("Shadow Distance:")), 2, 0);
    bodyLayout->addWidget(txtboxShadowDistance, 2, 1);
    bodyLayout->addWidget(new QLabel(QStringLiteral("Default Color:")), 3, 0);
    bodyLayout->addWidget(buttonBodyColor, 3, 1);
    bodyLayout->addWidget(buttonEdit, 4, 0, 1, 2);

    frameBodyConnections = Frame("frameBodyConnections", QStringLiteral("Valid Templates:"), this);
    listLinksTemplate = Named(new QListWidget(), "listLinksTemplate");
    buttonEditConnections = Named(new QPushButton(QStringLiteral("Edit Connections to Accessories")),
                                  "buttonEditConnections");
    auto* templatesLayout = new QGridLayout(frameBodyConnections);
    templatesLayout->addWidget(listLinksTemplate, 0, 0, 1, 2);

    frameNonBody = Frame("frameNonBody", QString(), this);
    checkBodyColor = Named(new QCheckBox(QStringLiteral("Share Body Color")), "checkBodyColor");
    (new QVBoxLayout(frameNonBody))->addWidget(checkBodyColor);

    frameNonBodyConnections = Frame("frameNonBodyConnections", QStringLiteral("Connections to Bodies"), this);
    listLinksChar = Named(new QListWidget(), "listLinksChar");
    auto* linksLayout = new QGridLayout(frameNonBodyConnections);
    linksLayout->addWidget(listLinksChar, 0, 0, 1, 2);
    for (int i = 0; i < 2; ++i) {
        const QString caption = i == 0 ? QStringLiteral("Check All") : QStringLiteral("Uncheck All");
        buttonLinksChar[size_t(i)] = Named(new QPushButton(caption), "buttonLinksChar", i);
        buttonLinksTemplate[size_t(i)] = Named(new QPushButton(caption), "buttonLinksTemplate", i);
        linksLayout->addWidget(buttonLinksChar[size_t(i)], 1, i);
        templatesLayout->addWidget(buttonLinksTemplate[size_t(i)], 1, i);
        connect(buttonLinksChar[size_t(i)], &QPushButton::clicked, this, [this, i] { SetAllLinks(listLinksChar, i == 0); });
        connect(buttonLinksTemplate[size_t(i)], &QPushButton::clicked, this,
                [this, i] { SetAllLinks(listLinksTemplate, i == 0); });
    }
    templatesLayout->addWidget(buttonEditConnections, 2, 0, 1, 2);

    // Poses, frame settings and the sheet.
    frameGraphics = Frame("frameGraphics", QStringLiteral("Graphics"), this);
    listPose = Named(new QListWidget(), "listPose");
    txtboxPose = Named(new QLineEdit(), "txtboxPose");
    buttonRemovePose = Named(new QPushButton(QStringLiteral("Remove")), "buttonRemovePose");
    txtboxFrames = Named(new QLineEdit(QStringLiteral("8")), "txtboxFrames");
    txtboxWidth = Named(new QLineEdit(QStringLiteral("32")), "txtboxWidth");
    txtboxHeight = Named(new QLineEdit(QStringLiteral("64")), "txtboxHeight");
    txtboxSpeed = Named(new ucTime(nullptr, 0), "txtboxSpeed");
    txtboxSpeed->setMax(65535);
    picDeal = Named(new QWidget(), "picDeal");
    auto* dealLayout = new QHBoxLayout(picDeal);
    dealLayout->addWidget(new QLabel(QStringLiteral("Sub-Layer:")));
    // Radio buttons exclude one another among the children of one parent widget. Separate parents
    // for the sub-layer pair, the layer pair and the preview option keep a click in one from
    // unticking another.
    auto* layerBox = new QWidget();
    auto* layerLayout = new QHBoxLayout(layerBox);
    layerLayout->addWidget(new QLabel(QStringLiteral("Layer:")));
    for (int i = 0; i < 2; ++i) {
        optDeal[size_t(i)] = Named(new QRadioButton(), "optDeal", i);
        dealLayout->addWidget(optDeal[size_t(i)]);
        optLayer[size_t(i)] = Named(new QRadioButton(i == 0 ? QStringLiteral("Color Affected") : QStringLiteral("Unaffected")),
                                    "optLayer", i);
        layerLayout->addWidget(optLayer[size_t(i)]);
        connect(optDeal[size_t(i)], &QRadioButton::clicked, this, [this, i] { optDeal_Click(i); });
        connect(optLayer[size_t(i)], &QRadioButton::clicked, this, [this, i] { optLayer_Click(i); });
    }
    optDeal[0]->setChecked(true);
    optLayer[0]->setChecked(true);
    optPreview = Named(new QRadioButton(QStringLiteral("Preview All")), "optPreview");
    // Dereferenced without a test, so Services must come with its windows object.
    sheet = Named(new SpriteFrameSheet(*services_.windows), "sheet");
    auto* graphics = new QGridLayout(frameGraphics);
    graphics->addWidget(new QLabel(QStringLiteral("Pose:")), 0, 0);
    graphics->addWidget(listPose, 1, 0, 6, 1);
    graphics->addWidget(txtboxPose, 7, 0);
    graphics->addWidget(buttonRemovePose, 8, 0);
    graphics->addWidget(new QLabel(QStringLiteral("Number of Frames:")), 0, 1);
    graphics->addWidget(txtboxFrames, 0, 2);
    graphics->addWidget(new QLabel(QStringLiteral("Frame Width:")), 1, 1);
    graphics->addWidget(txtboxWidth, 1, 2);
    graphics->addWidget(new QLabel(QStringLiteral("Frame Height:")), 2, 1);
    graphics->addWidget(txtboxHeight, 2, 2);
    graphics->addWidget(new QLabel(QStringLiteral("Duration (sec/frame):")), 3, 1);
    graphics->addWidget(txtboxSpeed, 3, 2);
    graphics->addWidget(picDeal, 4, 1, 1, 2);
    graphics->addWidget(layerBox, 5, 1, 1, 2);
    graphics->addWidget(optPreview, 6, 1, 1, 2);
    graphics->addWidget(sheet, 0, 3, 9, 1);

    // The preview.
    picHold = Named(new QWidget(this), "picHold");
    listHoldItem = Named(new QComboBox(), "listHoldItem");
    picPreview = new SpritePreviewView(services_.media);
    picPreview->setFixedSize(256, 256);
    auto* holdLayout = new QVBoxLayout(picHold);
    holdLayout->addWidget(new QLabel(QStringLiteral("Preview Weapon:")));
    holdLayout->addWidget(listHoldItem);
    holdLayout->addWidget(picPreview);
    timerAnimate = Named(new QTimer(this), "timerAnimate");

    auto* page = new QGridLayout(this);
    page->addLayout(NameBoxesLayout(recordControls_), 0, 0, 1, 2);
    // These controls are shown or hidden together by ShowProperties. The body and non-body frames
    // stay off the list because their visibility depends on the category, which FillLinks and
    // Reload handle.
    recordControls_.insert(recordControls_.end(), {picHold, frameGraphics});
    // Body and non-body frames share grid cells, so FillLinks must leave just one kind visible.
    page->addWidget(frameBody, 1, 0);
    page->addWidget(frameNonBody, 1, 0);
    page->addWidget(frameBodyConnections, 2, 0);
    page->addWidget(frameNonBodyConnections, 2, 0);
    page->addWidget(picHold, 1, 1, 2, 1);
    page->addWidget(frameGraphics, 3, 0, 1, 2);

    // A click on the tab already chosen shows its category again too.
    connect(tabsToolChars, &QTabBar::currentChanged, this, [this] { tabsToolChars_Click(); });
    connect(tabsToolChars, &QTabBar::tabBarClicked, this, [this](int tab) {
        if (tab >= 0 && tab == tabsToolChars->currentIndex()) tabsToolChars_Click();
    });
    connect(listLinksChar, &QListWidget::itemChanged, this,
            [this](QListWidgetItem* item) { listLinks_ItemCheck(listLinksChar, listLinksChar->row(item)); });
    connect(listLinksTemplate, &QListWidget::itemChanged, this,
            [this](QListWidgetItem* item) { listLinks_ItemCheck(listLinksTemplate, listLinksTemplate->row(item)); });
    connect(buttonBodyColor, &QPushButton::clicked, this, [this] { buttonBodyColor_Click(); });
    connect(checkBodyColor, &QCheckBox::clicked, this, [this] { checkBodyColor_Click(); });
    connect(listHoldItem, &QComboBox::currentIndexChanged, this, [this] { listHoldItem_Click(); });
    connect(listPose, &QListWidget::currentRowChanged, this, [this] { listPose_Click(); });
    connect(txtboxPose, &QLineEdit::editingFinished, this, [this] { CommitPoseName(); });
    connect(buttonRemovePose, &QPushButton::clicked, this, [this] { buttonRemovePose_Click(); });
    // Typing only marks the record; the number is applied when editing finishes. Otherwise typing
    // 12 would pass through a count of 1 on the way.
    connect(txtboxFrames, &QLineEdit::textChanged, this, [this] {
        if (!Busy()) MarkChanged();
    });
    connect(txtboxFrames, &QLineEdit::editingFinished, this, [this] { ApplyFrameCount(); });
    for (QLineEdit* box : {txtboxWidth, txtboxHeight}) {
        connect(box, &QLineEdit::textChanged, this, [this] {
            if (!Busy()) MarkChanged();
        });
        connect(box, &QLineEdit::editingFinished, this, [this, box] { ApplyFrameSize(box); });
    }
    connect(txtboxSpeed, &ucTime::Change, this, [this] { txtboxSpeed_Change(); });
    connect(optPreview, &QRadioButton::clicked, this, [this] { optPreview_Click(); });
    connect(checkFlatShadow, &QCheckBox::clicked, this, [this] { checkFlatShadow_Click(); });
    connect(checkIndividual, &QCheckBox::clicked, this, [this] { checkIndividual_Click(); });
    // The shadow distance is applied on each keystroke as well as at the end; the argument says
    // whether the box is to be put in order too.
    connect(txtboxShadowDistance, &QLineEdit::textChanged, this, [this] { txtboxShadowDistance_Change(false); });
    connect(txtboxShadowDistance, &QLineEdit::editingFinished, this, [this] { txtboxShadowDistance_Change(true); });
    connect(buttonEdit, &QPushButton::clicked, this, [this] { buttonEdit_Click(); });
    connect(buttonEditConnections, &QPushButton::clicked, this, [this] { buttonEditConnections_Click(); });
    connect(sheet, &SpriteFrameSheet::previewAllChanged, this, [this](bool on) { SetPreviewAll(on); });
    // The sheet has already altered the pose, so the boxes and preview textures are reloaded from
    // it.
    connect(sheet, &SpriteFrameSheet::edited, this, [this] {
        LoadFrameSheet();
        MarkChanged();
    });
    connect(timerAnimate, &QTimer::timeout, this, [this] { timerAnimate_Timer(); });
    // Comes last, since it uses the widgets made above and relies on a connected signal to load
    // the first preview item.
    Form_Load();
}

frmMiniChars::~frmMiniChars() {
    // The timer stops before the textures go, so that no further tick can draw with them; the
    // device window is reset only after both.
    timerAnimate->stop();
    textures_.Release();
    // The main window deletes a panel later than it makes the next one,
    // which may hold the device by then.
    const bool holdsDevice = !services_.media || PresentParameters.deviceWindow == picPreview->Window();
    if (services_.resetDeviceWindow && holdsDevice) services_.resetDeviceWindow();
}

// The callback holds a reference to main, so the main window has to outlive the panel. The caller
// gets a new panel, owned by the parent if there is one.
Panel* frmMiniChars::Make(mdiMain& main, EditorMedia* media, QWidget* parent) {
    Services services;
    services.windows = std::make_unique<MainResourceWindows>(main);
    services.clearObjectClipboard = [&main] { main.ClearObjectClipboard(); };
    services.media = media;
    services.resetDeviceWindow = main.Hooks().resetDeviceWindow;
    return new frmMiniChars(std::move(services), parent);
}

// ---------------------------------------------------------------- life cycle

void frmMiniChars::Form_Load() {
    FillPoseList(SpriteSet{});
    TranslateForm(this);
    previewItems_ = DefaultPreviewItems();
    {
        const QSignalBlocker block(listHoldItem);
        listHoldItem->clear();
        listHoldItem->addItem(QStringLiteral("(None)"));
        for (const Item& item : Items) listHoldItem->addItem(item.DisplayName);
        // No row is selected on purpose: the selection made below is then a change of index in any
        // case and emits its signal, even for "(None)" at row 0.
        listHoldItem->setCurrentIndex(-1);
    }
    // Starts at 1 because point 0 belongs to the combo box, whose handler loads that texture.
    for (int32_t point = 1; point < HoldingPointCount; ++point)
        LoadItemTexture(textures_, point, previewItems_[size_t(point)]);
    // Rows are one ahead of item indexes, as row 0 is "(None)". The signal is not blocked here, so
    // listHoldItem_Click loads the item of point 0.
    listHoldItem->setCurrentIndex(previewItems_[0] + 1);
    // The two dialogs are looked up once, here, so they must be registered before the panel is
    // made for their buttons to work.
    buttonEdit->setEnabled(SpriteDialogs::GraphicLogistics() != nullptr);
    buttonEditConnections->setEnabled(SpriteDialogs::SpriteConnections() != nullptr);
    tabsToolChars_Click();
    if (services_.media) ResetDeviceWindow(picPreview->Window());
}

void frmMiniChars::resizeEvent(QResizeEvent* event) {
    ResourcePanelFrame::resizeEvent(event);
    FormResize();
}

bool frmMiniChars::eventFilter(QObject* watched, QEvent* event) {
    if (watched == picSideBar && event->type() == QEvent::Resize) FormResize();
    return ResourcePanelFrame::eventFilter(watched, event);
}

void frmMiniChars::FormResize() {
    // The side bar is as high as the main window gives it (two thirds of
    // its panel area, at most 570); the buttons stand in a column beside
    // the list.
    const int w = std::max(0, picSideBar->width() - 33);
    const int h = picSideBar->height();
    tabsToolChars->setGeometry(0, 0, w, std::min(h, tabsToolChars->sizeHint().height()));
    const int top = tabsToolChars->height() + 4;
    // Kept from going negative when the side bar is lower than the tabs.
    listChars->setGeometry(0, top, w, std::max(0, h - top - 8));
    // The 33 pixels held back from the width are a gap of 2 and a button of 31. A side bar 233
    // wide gives a list of 200 and buttons from x = 202 to its right edge.
    const int x = w + 2;
    buttonAdd->setGeometry(x, top, 31, 22);
    buttonRemove->setGeometry(x, top + 24, 31, 22);
    buttonExport->setGeometry(x, top + 48, 31, 22);
}

// Applies the box still being edited. As long as it has the focus its editingFinished may not have
// come, and the typed value would not yet be in the record.
void frmMiniChars::Validate() {
    if (txtboxPose->hasFocus()) CommitPoseName();
    if (txtboxFrames->hasFocus()) ApplyFrameCount();
    if (txtboxWidth->hasFocus()) ApplyFrameSize(txtboxWidth);
    if (txtboxHeight->hasFocus()) ApplyFrameSize(txtboxHeight);
    if (txtboxShadowDistance->hasFocus()) txtboxShadowDistance_Change(true);
}

// ---------------------------------------------------------------- records

int32_t frmMiniChars::TabCategory() const {
    const int tab = tabsToolChars->currentIndex();
    // Without a current tab this falls back to category 0.
    return tab >= 0 ? tabsToolChars->tabData(tab).toString().toInt() : 0;
}

int32_t frmMiniChars::ShownList() const { return TabCategory(); }

// Uses the selected row in whichever category is asked for, so sub-layer categories are parallel
// lists: row 3 of the close arms belongs to body 3. Null means no selection, a category out of
// range or a list that is too short. The pointer leads into the list and must not be kept while
// records are added or removed.
SpriteSet* frmMiniChars::SpriteOf(int32_t category) {
    const int32_t index = Selected();
    if (category < 0 || category >= SpriteCategoryCount || index < 0) return nullptr;
    auto& list = SpriteSets[size_t(category)];
    return size_t(index) < list.size() ? &list[size_t(index)] : nullptr;
}

SpriteSet* frmMiniChars::EditedSprite() { return SpriteOf(currentCategory_); }

// Null when there is no sprite or selectedPose_ is out of range, for example when the sub-layer
// has fewer poses; callers have to test it.
SpritePose* frmMiniChars::EditedPose() {
    SpriteSet* set = EditedSprite();
    if (!set || selectedPose_ < 0 || size_t(selectedPose_) >= set->Poses.size()) return nullptr;
    return &set->Poses[size_t(selectedPose_)];
}

// True while either the base fills a record or LoadFrameSheet fills the frame boxes; handlers use
// it to tell such changes from typing.
bool frmMiniChars::Busy() const { return Filling() || boxFilling_; }

// ---------------------------------------------------------------- categories and the list

void frmMiniChars::tabsToolChars_Click() { Reload(); }

void frmMiniChars::Reload() {
    const int32_t c = TabCategory();
    // The second tag is -1 for categories without a second sub-layer, which optDeal_Click,
    // LoadFrameSheet and the preview all test for.
    optDealTags_ = {c, -1};
    picDeal->hide();
    if (c == PartBody || c == PartShirt) {
        optDeal[0]->setText(c == PartBody ? QStringLiteral("Stomach and Far Arm") : QStringLiteral("Shirt and Far Sleeve"));
        optDeal[1]->setText(c == PartBody ? QStringLiteral("Close Arm") : QStringLiteral("Close Sleeve"));
        optDealTags_[1] = CompanionCategory(c);
        picDeal->show();
    }
    // Each reload goes back to the first sub-layer, so buttons and currentCategory_ agree before
    // the list is filled again.
    SetOption(optDeal[0], true);
    SetOption(optDeal[1], false);
    currentCategory_ = c;
    ResourcePanelFrame::Reload();
    const bool any = listChars->count() > 0;
    if (!any) {
        for (QGroupBox* frame : {frameBody, frameBodyConnections, frameNonBody, frameNonBodyConnections})
            frame->hide();
        // Record index -1 stands for no sprite. Together with the emptied textures it keeps the
        // previous tab's pictures from staying on show.
        sheet->LoadFrameSheet(FrameSheetTarget{c, c, -1, 0, drawingLayer_});
        textures_.Sprites = {};
    }
    buttonRemove->setEnabled(any);
    buttonExport->setEnabled(any);
    ShowProperties(any);
}

void frmMiniChars::ShowProperties(bool shown) {
    for (QWidget* control : recordControls_) control->setVisible(shown);
}

void frmMiniChars::ListClick() {
    const int32_t row = Selected();
    // Choosing the record already shown does nothing, so its fields are not filled again.
    if (row < 0 || row == shownIndex_) return;
    ShowSelected();
}

// Shows one record in all the controls. The index must be valid for the current tab, as it is used
// without a check.
void frmMiniChars::FillRecord(int32_t index) {
    const int32_t c = TabCategory();
    LinkSpriteSet(c, index);
    SpriteSet& set = SpriteSets[size_t(c)][size_t(index)];
    FillLinks(c, index);
    {
        const QSignalBlocker block(checkFlatShadow);
        // Options is a set of bits: 4 is the flat shadow and 16 individual directions, both read
        // for bodies, while 8 is the shared body colour, read for the other categories. A body
        // with Options 20 has the first two ticked.
        checkFlatShadow->setChecked(c == PartBody && (set.Options & 4) != 0);
    }
    {
        const QSignalBlocker block(checkIndividual);
        checkIndividual->setChecked(c == PartBody && (set.Options & 16) != 0);
    }
    {
        const QSignalBlocker block(checkBodyColor);
        checkBodyColor->setChecked(c != PartBody && (set.Options & 8) != 0);
    }
    if (c == PartBody) {
        SetQuietly(txtboxShadowDistance, QString::number(set.ShadowDistance));
        // The mask drops the alpha byte, which buttonBodyColor_Click sets to 255 again when it
        // stores a colour.
        SetButtonColor(buttonBodyColor, SwapRedBlue(set.DefaultPartColors[0]) & 0xFFFFFF);
    }
    // Read before the list is rebuilt, which loses the row, so that stepping through sprites stays
    // on the same pose.
    const int32_t previous = listPose->currentRow();
    FillPoseList(set);
    const int32_t upper = int32_t(set.Poses.size()) - 1;
    // The rebuilt list still counts the adding entry: the pose before the last one.
    int32_t pose = previous;
    // With row 16 chosen before and a new sprite of 14 poses, upper is 13 and the list has 15
    // rows, so 15 - 2 = 13, the last real pose, is taken.
    if (previous == -1) pose = 0;
    else if (previous > upper) pose = listPose->count() - 2;
    SetRowQuietly(listPose, pose);
    // While Filling() holds this stops after the name box and Remove button; the sheet is loaded
    // further down, once currentCategory_ is settled.
    SelectPose(pose);
    // A chosen close arm or close sleeve stays chosen from one record to the next. isHidden is
    // asked rather than isVisible, which would also be false while the panel itself is not on
    // screen.
    const bool second = optDeal[1]->isChecked() && !picDeal->isHidden();
    currentCategory_ = second ? optDealTags_[1] : c;
    // Reads the two check boxes, so it has to follow their filling above.
    ShowDirections();
    LoadFrameSheet();
    SelectDefaultFrames();
}

// A body lists the actor templates it allows, any other sprite the bodies it fits. In both lists
// the row is the index of the byte, so the rows must keep the order of ActorTemplates or of the
// bodies.
void frmMiniChars::FillLinks(int32_t c, int32_t index) {
    const SpriteSet& set = SpriteSets[size_t(c)][size_t(index)];
    const bool body = c == PartBody;
    if (!body) {
        QStringList bodies;
        for (const SpriteSet& b : SpriteSets[PartBody]) bodies << b.Name;
        FillChecks(listLinksChar, bodies, set.FittingBodies);
    } else {
        QStringList templates;
        for (const ActorTemplate& t : ActorTemplates) templates << t.Name;
        FillChecks(listLinksTemplate, templates, set.AllowedTemplates);
    }
    frameNonBody->setVisible(!body);
    frameNonBodyConnections->setVisible(!body);
    frameBody->setVisible(body);
    frameBodyConnections->setVisible(body);
}

// Writes one tick into the byte with the same index. Changes made while the list is being filled
// are ignored; otherwise merely showing a record would write to it and mark it.
void frmMiniChars::listLinks_ItemCheck(QListWidget* list, int32_t entry) {
    if (list->count() == 0 || Filling() || entry < 0) return;
    const bool on = list->item(entry)->checkState() == Qt::Checked;
    if (list == listLinksChar) {
        SpriteSet* set = SpriteOf(TabCategory());
        if (!set) return;
        SetListByte(set->FittingBodies, entry, on);
    } else {
        SpriteSet* body = SpriteOf(PartBody);
        if (!body || TabCategory() != PartBody) return;
        SetListByte(body->AllowedTemplates, entry, on);
    }
    MarkChanged();
}

// Does not touch the record itself: each row whose tick changes emits itemChanged, and
// listLinks_ItemCheck stores the byte. Blocking the list's signals here would therefore lose the
// edit.
void frmMiniChars::SetAllLinks(QListWidget* list, bool checked) {
    for (int i = 0; i < list->count(); ++i) list->item(i)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    list->setCurrentRow(0);
}

void frmMiniChars::buttonBodyColor_Click() {
    SpriteSet* body = TabCategory() == PartBody ? SpriteOf(PartBody) : nullptr;
    if (!body) return;
    colorDialog_->setColor(ButtonColor(buttonBodyColor));
    const int32_t chosen = colorDialog_->ShowSimpleColor(this);
    // A negative result means that no colour was chosen.
    if (chosen < 0) return;
    SetButtonColor(buttonBodyColor, chosen);
    body->DefaultPartColors[0] = ColorToArgb(chosen, 255);
    MarkChanged();
}

void frmMiniChars::checkBodyColor_Click() {
    SpriteSet* set = SpriteOf(TabCategory());
    if (Filling() || !set) return;
    // Changes bit 8 and leaves the others: unticking turns 12 into 4. The casts are needed because
    // the bit operators yield int.
    set->Options = checkBodyColor->isChecked() ? uint8_t(set->Options | 8) : uint8_t(set->Options & ~8);
    MarkChanged();
}

void frmMiniChars::listHoldItem_Click() {
    // Row 0, "(None)", becomes -1, and row 3 becomes item 2.
    previewItems_[0] = listHoldItem->currentIndex() - 1;
    LoadItemTexture(textures_, 0, previewItems_[0]);
}

// ---------------------------------------------------------------- poses

void frmMiniChars::FillPoseList(const SpriteSet& set) {
    const QSignalBlocker block(listPose);
    listPose->clear();
    listPose->addItems(PoseListEntries(set));
}

// The list has one row more than the sprite has poses. With 16 poses, rows 0 to 15 select a pose
// and row 16 asks for a new one.
void frmMiniChars::listPose_Click() {
    if (Busy()) return;
    const int32_t row = listPose->currentRow();
    if (row < 0) return;
    const SpriteSet* set = SpriteOf(TabCategory());
    if (set && row > int32_t(set->Poses.size()) - 1) {
        AddPose();
        return;
    }
    SelectPose(row);
}

// Makes a pose current and loads its frames. It does not move the list's row, so callers that
// change the pose from code set that first.
void frmMiniChars::SelectPose(int32_t pose) {
    selectedPose_ = pose;
    const QListWidgetItem* entry = listPose->item(pose);
    SetQuietly(txtboxPose, entry ? entry->text() : QString());
    // Poses 0 to 13 are fixed; from 14 on they are custom and can be renamed and removed.
    const bool custom = pose >= 14;
    txtboxPose->setReadOnly(!custom);
    tk::ShowIdEditable(txtboxPose, custom);
    buttonRemovePose->setEnabled(custom);
    // FillRecord loads the sheet itself after it has chosen the sub-layer.
    if (Filling()) return;
    LoadFrameSheet();
    SelectDefaultFrames();
}

void frmMiniChars::AddPose() {
    const int32_t c = TabCategory();
    const int32_t index = Selected();
    QInputDialog box(this);
    box.setObjectName(QStringLiteral("InputBox"));
    box.setWindowTitle(QStringLiteral("Name of Custom Pose"));
    box.setLabelText(QStringLiteral("Please specify name of new custom pose."));
    // Cancelling and confirming an empty name are treated alike: nothing is added and no message
    // appears.
    const QString answer = box.exec() == QDialog::Accepted ? box.textValue() : QString();
    const PoseNameCheck check = answer.isEmpty() ? PoseNameCheck::Empty : AddCustomPose(c, index, answer);
    if (check != PoseNameCheck::Accepted) {
        if (check != PoseNameCheck::Empty)
            ShowMessageBox(this, QMessageBox::Information, QStringLiteral("Name of Custom Pose"), PoseNameRefusal(check));
        // The list still stands on the adding entry, so it is put back on the pose that was
        // selected before.
        SetRowQuietly(listPose, selectedPose_);
        SelectPose(selectedPose_);
        return;
    }
    // The new pose is the last one in the set.
    const int32_t pose = int32_t(SpriteSets[size_t(c)][size_t(index)].Poses.size()) - 1;
    {
        const QSignalBlocker block(listPose);
        // Goes in before the adding entry, which has to stay last. With 15 rows the new name lands
        // on row 14, the index of the new pose.
        listPose->insertItem(listPose->count() - 1, answer);
    }
    // Inserting above the adding entry moved the current row along with it, so the new pose has to
    // be selected explicitly.
    SetRowQuietly(listPose, pose);
    SelectPose(pose);
    MarkChanged();
}

void frmMiniChars::CommitPoseName() {
    SpriteSet* set = SpriteOf(TabCategory());
    if (Busy() || !set || selectedPose_ < 14 || size_t(selectedPose_) >= set->Poses.size()) return;
    const QString text = txtboxPose->text();
    const QString stored = SymbolName(set->Poses[size_t(selectedPose_)].PoseName);
    // Leaving the box without a change must not mark the record.
    if (text == stored) return;
    const PoseNameCheck check = RenameCustomPose(TabCategory(), Selected(), selectedPose_, text);
    if (check != PoseNameCheck::Accepted) {
        // Restored before the message appears. The message takes the focus, and if that ends
        // editing once more, the text equals the stored name and nothing further happens.
        SetQuietly(txtboxPose, stored);
        ShowMessageBox(this, QMessageBox::Information, QStringLiteral("Name of Custom Pose"), PoseNameRefusal(check));
        return;
    }
    if (QListWidgetItem* entry = listPose->item(selectedPose_)) entry->setText(text);
    MarkChanged();
}

void frmMiniChars::buttonRemovePose_Click() {
    if (selectedPose_ < 14 || !SpriteOf(TabCategory())) return;
    QMessageBox box(QMessageBox::Question, QStringLiteral("Delete Custom Pose"),
                    QStringLiteral("Are you sure you want to delete the custom pose?"),
                    QMessageBox::Ok | QMessageBox::Cancel, this);
    if (box.exec() != QMessageBox::Ok) return;
    // The result is the pose to select next; a negative one means there is nothing to update.
    const int32_t next = RemoveCustomPose(TabCategory(), Selected(), selectedPose_);
    if (next < 0) return;
    {
        const QSignalBlocker block(listPose);
        // takeItem hands the entry over to the caller, which must delete it. The signal is blocked
        // because the removal moves the current row before selectedPose_ is updated.
        delete listPose->takeItem(selectedPose_);
    }
    MarkChanged();
    SetRowQuietly(listPose, next);
    SelectPose(next);
}

// ---------------------------------------------------------------- frame settings

void frmMiniChars::ApplyFrameCount() {
    SpritePose* pose = EditedPose();
    if (!pose || Busy()) return;
    int32_t count = pose->FrameCount;
    ValidateLongBox(true, txtboxFrames, count, 1, MaxFrameCount);
    if (!SetFrameCount(currentCategory_, Selected(), selectedPose_, count)) return;
    LoadFrameSheet();
    SelectDefaultFrames();
}

// Serves both size boxes: the edited side comes from the box and the other from the pose. With a
// pose of 32 by 64, a width of 40 gives 40 by 64.
void frmMiniChars::ApplyFrameSize(QLineEdit* box) {
    SpritePose* pose = EditedPose();
    if (!pose || Busy()) return;
    const bool width = box == txtboxWidth;
    int32_t value = width ? pose->FrameWidth : pose->FrameHeight;
    if (!ValidateLongBox(true, box, value, 1, MaxFrameSide)) return;
    const int32_t w = width ? value : pose->FrameWidth;
    const int32_t h = width ? pose->FrameHeight : value;
    // Asked before anything changes, so a refusal only has to put the old number back into the
    // box.
    const bool pictures = FrameSizeNeedsConfirmation(currentCategory_, Selected(), selectedPose_);
    if (pictures && !AskOkCancel(this, QStringLiteral("Frame Size"),
                                 QStringLiteral("Each frame of this pose's pictures keeps its place in its cell and "
                                                "is cropped or padded at its right and bottom edges. Continue?"))) {
        SetQuietly(box, QString::number(width ? pose->FrameWidth : pose->FrameHeight));
        return;
    }
    if (!SetFrameSize(currentCategory_, Selected(), selectedPose_, w, h, true)) return;
    LoadFrameSheet();
    SelectDefaultFrames();
}

void frmMiniChars::txtboxSpeed_Change() {
    if (Busy() || !EditedPose()) return;
    SetFrameDuration(currentCategory_, Selected(), selectedPose_, txtboxSpeed->value());
    // FrameDuration is used directly as the QTimer interval and is therefore in milliseconds. It
    // is read back from the pose, so the preview runs at the stored value.
    timerAnimate->setInterval(EditedPose()->FrameDuration);
    MarkChanged();
}

// Switches frame edits to the other sub-layer's category; the selected record and pose stay the
// same.
void frmMiniChars::optDeal_Click(int32_t option) {
    if (optDealTags_[size_t(option)] < 0) return;
    currentCategory_ = optDealTags_[size_t(option)];
    LoadFrameSheet();
    SelectDefaultFrames();
}

// The option's number is the layer: 0 is "Color Affected", 1 is "Unaffected".
void frmMiniChars::optLayer_Click(int32_t option) {
    drawingLayer_ = option;
    LoadFrameSheet();
    SelectDefaultFrames();
}

void frmMiniChars::optPreview_Click() {
    SelectDefaultFrames();
    const bool running = timerAnimate->isActive();
    // Stopping, drawing once and starting again shows the change at once and gives the next tick a
    // full interval. A timer that stood still with an interval of 0 stays off.
    timerAnimate->stop();
    timerAnimate_Timer();
    if (running || timerAnimate->interval() > 0) timerAnimate->start();
}

void frmMiniChars::SetPreviewAll(bool on) { SetOption(optPreview, on); }

// ---------------------------------------------------------------- body settings

void frmMiniChars::checkFlatShadow_Click() {
    const bool flat = checkFlatShadow->isChecked();
    if (SpriteOf(PartBody) && TabCategory() == PartBody && !Filling()) {
        SetFlatShadow(Selected(), flat);
        // SetFlatShadow works on the whole record, so the distance box is refreshed from it.
        SetQuietly(txtboxShadowDistance, QString::number(SpriteOf(PartBody)->ShadowDistance));
        MarkChanged();
    }
    // Individual directions exist only together with a flat shadow. The box is unticked first, and
    // the call below then writes that to the record.
    if (!flat) {
        const QSignalBlocker block(checkIndividual);
        checkIndividual->setChecked(false);
    }
    checkIndividual_Click();
}

void frmMiniChars::checkIndividual_Click() {
    if (SpriteOf(PartBody) && TabCategory() == PartBody && !Filling()) {
        SetIndividualDirections(Selected(), checkIndividual->isChecked());
        MarkChanged();
    }
    ShowDirections();
}

void frmMiniChars::ShowDirections() {
    const bool flat = checkFlatShadow->isChecked();
    checkIndividual->setVisible(flat);
    // One direction is shown only for a flat shadow without individual directions, where the
    // graphic is rotated instead. Not flat, or flat with individual directions, shows them all,
    // and only then can all be previewed.
    const bool all = !flat || checkIndividual->isChecked();
    sheet->SetAllDirectionsShown(all);
    optPreview->setEnabled(all);
}

void frmMiniChars::txtboxShadowDistance_Change(bool writeBack) {
    SpriteSet* body = TabCategory() == PartBody ? SpriteOf(PartBody) : nullptr;
    if (!body || boxFilling_) return;
    int32_t distance = body->ShadowDistance;
    ValidateLongBox(writeBack, txtboxShadowDistance, distance, -MaxShadowDistance, MaxShadowDistance);
    SetShadowDistance(Selected(), distance);
    // The closing pass does not mark the record, since the typing before it already did.
    if (!Filling() && !writeBack) MarkChanged();
}

// ---------------------------------------------------------------- the frame sheet and the dialogs

void frmMiniChars::LoadFrameSheet() {
    // The panel's refresh after a change of pose, sub-layer, layer or frame settings. Without a
    // pose the sheet gets record -1 and the boxes, textures and timer stay as they were.
    const int32_t index = Selected();
    const SpritePose* pose = EditedPose();
    sheet->LoadFrameSheet(FrameSheetTarget{TabCategory(), currentCategory_, pose ? index : -1, selectedPose_,
                                           drawingLayer_});
    if (!pose) return;
    // Makes Busy() true, so the handlers run by these setters neither mark the record nor write
    // half-filled boxes back.
    boxFilling_ = true;
    txtboxFrames->setText(QString::number(pose->FrameCount));
    txtboxSpeed->setValue(pose->FrameDuration);
    txtboxWidth->setText(QString::number(pose->FrameWidth));
    txtboxHeight->setText(QString::number(pose->FrameHeight));
    boxFilling_ = false;
    // Both sub-layers are loaded whichever one is being edited, so the preview can show a body
    // together with its close arm. An absent one is passed as null.
    for (int32_t k = 0; k < 2; ++k)
        LoadPoseTextures(textures_, k, optDealTags_[size_t(k)] >= 0 ? SpriteOf(optDealTags_[size_t(k)]) : nullptr,
                         selectedPose_, drawingLayer_);
    preview_.Clock = LoadedPoseClock;
    // A negative duration counts as 0, and a duration of 0 does not start the timer here.
    timerAnimate->setInterval(std::max(0, pose->FrameDuration));
    if (timerAnimate->interval() > 0 && !timerAnimate->isActive()) timerAnimate->start();
}

void frmMiniChars::SelectDefaultFrames() { sheet->SelectDefaultFrames(); }

void frmMiniChars::UpdatePoints() { sheet->UpdatePoints(); }

void frmMiniChars::buttonEdit_Click() {
    // The record is marked only if the sheet reports a change.
    if (sheet->EditCollisionAndPoints(window())) MarkChanged();
}

void frmMiniChars::buttonEditConnections_Click() {
    const SpriteConnectionsOpener* open = SpriteDialogs::SpriteConnections();
    const QListWidgetItem* entry = listChars->currentItem();
    // The opener is null if no connections dialog is registered.
    if (!open || !entry || Selected() < 0) return;
    // The dialog's edits are the panel's unsaved ones.
    if ((*open)(window(), Selected(), QStringLiteral(" for ") + entry->text())) MarkUnsaved();
}

void frmMiniChars::DebugBrighten() {
    if (!EditedSprite()) return;
    // The qualifier is needed: inside this method the plain name would mean the method itself.
    tk::DebugBrighten(currentCategory_, Selected());
    MarkChanged();
}

// ---------------------------------------------------------------- export

QString frmMiniChars::ExportFilters() const {
    const QString category = QString::number(TabCategory());
    // Both markers are replaced by the same number, so category 2 gives the extension qc2 in the
    // caption as well as in the pattern.
    return QStringLiteral("Qel resource (*.qrs)|*.qrs|Qel sprite alone (*.qc%1)|*.qc%1").arg(category);
}

void frmMiniChars::ExportOther(int32_t filter, const QString& path) {
    // Other filter numbers do nothing here.
    if (filter == 1) ExportSpriteAsPackage(this, path, TabCategory(), Selected());
}

// ---------------------------------------------------------------- the preview

PreviewInputs frmMiniChars::CollectPreviewInputs() const {
    // SpriteOf is not const because it hands out editable records; this method only passes the
    // pointers on for drawing. They are fetched anew for each draw, so none outlives a change to
    // the lists.
    auto* self = const_cast<frmMiniChars*>(this);
    PreviewInputs inputs;
    inputs.SelectedSprite = Selected();
    inputs.SelectedPose = selectedPose_;
    inputs.Layer = drawingLayer_;
    inputs.TabCategory = TabCategory();
    inputs.SelectedDirection = sheet->SelectedDirection();
    inputs.SubLayerCategories = optDealTags_;
    // Looks up the same two sub-layers whose textures LoadFrameSheet loaded, so records and
    // textures match by index.
    for (size_t k = 0; k < 2; ++k)
        inputs.Records[k] = optDealTags_[k] >= 0 ? self->SpriteOf(optDealTags_[k]) : nullptr;
    inputs.FlatShadow = checkFlatShadow->isChecked();
    inputs.IndividualDirections = checkIndividual->isChecked();
    inputs.TimerInterval = timerAnimate->interval();
    inputs.Textures = textures_.Present();
    for (int32_t k = 0; k < HoldingPointCount; ++k)
        inputs.Items[size_t(k)] = PreviewItemOf(previewItems_[size_t(k)], textures_, k);
    inputs.Width = picPreview->width();
    inputs.Height = picPreview->height();
    return inputs;
}

void frmMiniChars::timerAnimate_Timer() {
    gfx::WindowHandle window = picPreview->Window();
    // While the collision-and-points dialog is in front it shows the preview.
    QWidget* logistics = SpriteDialogs::LogisticsPreview();
    // Being open is not enough: the dialog has to be the active window, otherwise drawing goes to
    // this panel's own preview. Without media there is no handle to be had for the dialog's
    // widget.
    if (logistics && services_.media && QApplication::activeWindow() == logistics->window())
        window = services_.media->HandleOf(logistics);
    // The returned state replaces the old one, which is how the clock moves from tick to tick
    // until LoadFrameSheet sets it again.
    preview_ = DrawSpritePreview(CollectPreviewInputs(), preview_, textures_, window);
}

}  // namespace tk
