/*
 * Edits the tile sets of three types, held as TileSets[type][row], where the tab above the list
 * gives the type. Mouse events on the sheet go to palette_, and PaletteChanged turns its answer
 * into a moved square, a new extractor target and, on the general page, a refresh of the property
 * boxes. RefreshTileSelection is the centre: it loads the selected tiles into the controls, with
 * fillingTiles_ set meanwhile. The box handlers go the other way, applying the value to the
 * selection and calling MarkChanged. The sheet has to be repainted before a refresh, because the
 * selection's picture is cut from sheetBitmap_.
 */
#include "editor/resources/frm_mini_tile_sets.h"

#include "editor/project/editor_state.h"
#include "editor/resources/graphic_box.h"
#include "editor/resources/main_resource_windows.h"
#include "editor/resources/module/graphic_previews.h"
#include "editor/resources/module/picture_helpers.h"
#include "editor/resources/module/tile_properties.h"
#include "editor/resources/module/tile_selection_display.h"
#include "editor/resources/tile_extractor_page.h"
#include "editor/resources/tile_set_commands.h"
#include "editor/shell/controls/uc_time.h"
#include "editor/shell/mdi_main.h"
#include "editor/shell/translate_form.h"
#include "editor/shell/validation.h"
#include "engine/base/error.h"
#include "engine/load/linking.h"
#include "engine/model/resources.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace tk {
namespace {

constexpr int32_t MaxSideHeight = 570;
constexpr int HolderHeight = 96;
constexpr int TerraformationBox = 64;
constexpr char BaseCaptionProperty[] = "Tag";

// Presses carry one button, which becomes one palette code; a button other than left, right or
// middle gives 0.
int32_t ButtonCode(Qt::MouseButton button) {
    if (button == Qt::LeftButton) return PaletteLeftButton;
    if (button == Qt::RightButton) return PaletteRightButton;
    return button == Qt::MiddleButton ? 4 : 0;
}

// Move events name no single button, so the held ones are combined: left and middle together give
// PaletteLeftButton | 4.
int32_t ButtonsCode(Qt::MouseButtons buttons) {
    return (buttons & Qt::LeftButton ? PaletteLeftButton : 0) | (buttons & Qt::RightButton ? PaletteRightButton : 0) |
           (buttons & Qt::MiddleButton ? 4 : 0);
}

// Any button but the left one opens the pop-up.
int32_t ActionFor(Qt::MouseButton button) {
    return button == Qt::LeftButton ? resource_action::Default : resource_action::Popup;
}

QGroupBox* Frame(const char* name, const QString& title, QWidget* parent) {
    return Named(new QGroupBox(title, parent), name);
}

QLineEdit* NumberBox(const char* name, const QString& text) { return Named(new QLineEdit(text), name); }

// Leaves the box unmodified, which is how NumberBoxChange tells filled text from typed text.
// textChanged still fires, so the handlers need their Busy() check as well.
void SetQuietly(QLineEdit* box, const QString& text) {
    box->setText(text);
    box->setModified(false);
}

}  // namespace

frmMiniTileSets::frmMiniTileSets(Services services, QWidget* parent)
    : ResourcePanelFrame(std::make_unique<TileSetRecords>(), nullptr, parent), services_(std::move(services)) {
    setObjectName(QStringLiteral("frmMiniTileSets"));
    setWindowTitle(QStringLiteral("Tile-Sets"));
    // The base's own list under a second name, not another widget.
    listTileSets = listItems;
    listTileSets->setObjectName(QStringLiteral("listTileSets"));
    tabsToolTiles = Named(new QTabBar(picSideBar), "tabsToolTiles");
    for (const char* caption : {"Floor / Wall", "Lower Obj.", "Upper Obj."})
        tabsToolTiles->addTab(QString::fromLatin1(caption));
    // FormResize stretches the tab bar over the whole area of the list, so it has to lie beneath
    // the list and the buttons.
    tabsToolTiles->lower();
    // The side bar can change size without this panel doing so; the filter then calls FormResize.
    picSideBar->installEventFilter(this);

    tabsType = Named(new QTabBar(this), "tabsType");
    tabsType->addTab(QStringLiteral("General"));
    tabsType->addTab(QStringLiteral("Extractor"));
    picTiles = Named(new QLabel(this), "picTiles");
    picTiles->setFixedSize(TileSheetSide, TileSheetSide);
    picTiles->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Without tracking, moves would arrive only while a button is held.
    picTiles->setMouseTracking(true);
    picTiles->installEventFilter(this);
    squareTiles = Named(new QFrame(picTiles), "squareTiles");
    squareTiles->setFrameShape(QFrame::Box);
    squareTiles->setStyleSheet(QStringLiteral("color: yellow"));
    // The square lies on top of the sheet, and presses on it have to reach picTiles.
    squareTiles->setAttribute(Qt::WA_TransparentForMouseEvents);
    squareTiles->setGeometry(0, 0, TileSide, TileSide);

    // The "General" page.
    QWidget* general = Named(new QWidget(this), "picSide", 0);
    picSide[0] = general;
    txtInfo[10] = Named(new QLabel(QStringLiteral("Editable Selection:")), "txtInfo", 10);
    picTile = Named(new QLabel(), "picTile");
    picTile->setFixedSize(2 * TileSide, 2 * TileSide);
    picTile->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    picTile->installEventFilter(this);
    txtboxTileName = Named(new QLineEdit(), "txtboxTileName");
    listLayer = Named(new QComboBox(), "listLayer");
    // listLayer_Click stores the entry's index as the tile shape, so the order of these entries is
    // part of the data.
    listLayer->addItems({QStringLiteral("Flat (below shadows)"), QStringLiteral("Flat (above shadows)"),
                         QStringLiteral("Tall"), QStringLiteral("Against Wall"), QStringLiteral("Bent")});
    auto* shapeLabel = new QLabel(QStringLiteral("Tile Shape:"));
    txtboxDistance = NumberBox("txtboxDistance", QStringLiteral("32"));
    auto* distanceLabel = new QLabel(QStringLiteral("Tile Distance (3D):"));
    checkWall = Named(new QCheckBox(QStringLiteral("Wall Set")), "checkWall");
    checkSquare = Named(new QCheckBox(QStringLiteral("Display as a Square in Map Editor")), "checkSquare");
    txtInfo[1] = Named(new QLabel(QStringLiteral("Animation:")), "txtInfo", 1);
    picHoldAnimation = Named(new QWidget(), "picHoldAnimation");
    // The holder is a fixed window onto the strip. picAnimation inside it grows with the number of
    // frames and is shifted by the scroll bar.
    picHoldAnimation->setFixedSize(TileSide, HolderHeight);
    picAnimation = Named(new QLabel(picHoldAnimation), "picAnimation");
    picAnimation->setGeometry(0, 0, TileSide, 0);
    picAnimation->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    picAnimation->installEventFilter(this);
    scrollAnimation = Named(new QScrollBar(Qt::Vertical), "scrollAnimation");
    scrollAnimation->setFixedHeight(HolderHeight);
    txtInfo[13] = Named(new QLabel(QStringLiteral("Duration:")), "txtInfo", 13);
    txtboxAnimationSpeed = Named(new ucTime(nullptr, 0), "txtboxAnimationSpeed");
    txtboxAnimationSpeed->setMax(MaxFrameDuration);
    timerAnimate = Named(new QTimer(this), "timerAnimate");

    frameFloor = Frame("frameFloor", QStringLiteral("Floor Options"), general);
    txtboxLiquidFall = NumberBox("txtboxLiquidFall", QStringLiteral("0"));
    auto* floorLayout = new QGridLayout(frameFloor);
    floorLayout->addWidget(new QLabel(QStringLiteral("Submersion (tiles):")), 0, 0);
    floorLayout->addWidget(txtboxLiquidFall, 0, 1);
    frameWall = Frame("frameWall", QStringLiteral("Wall Options"), general);
    buttonRoof = Named(new QPushButton(), "buttonRoof");
    buttonRoof->setIconSize(QSize(TileSide, TileSide));
    buttonRoof->setFixedSize(TileSide + 8, TileSide + 8);
    auto* wallLayout = new QGridLayout(frameWall);
    wallLayout->addWidget(new QLabel(QStringLiteral("Default Roof:")), 0, 0);
    wallLayout->addWidget(buttonRoof, 0, 1);
    frameLower = Frame("frameLower", QStringLiteral("Lower Object Options"), general);
    buttonCollision = Named(new QPushButton(QStringLiteral("Edit Collision")), "buttonCollision");
    txtboxShadowDistance = NumberBox("txtboxShadowDistance", QStringLiteral("32"));
    auto* lowerLayout = new QGridLayout(frameLower);
    lowerLayout->addWidget(new QLabel(QStringLiteral("Shadow Distance:")), 0, 0);
    lowerLayout->addWidget(txtboxShadowDistance, 0, 1);
    lowerLayout->addWidget(buttonCollision, 1, 0, 1, 2);
    frameTerraformation = Frame("frameTerraformation", QStringLiteral("Terraformation Graphics"), general);
    checkTerraformBleed = Named(new QCheckBox(QStringLiteral("Terraform with map's edges.")), "checkTerraformBleed");
    picHoldGraphics = Named(new QWidget(), "picHoldGraphics");
    // Room for four entries; picGraphics inside it may be wider and is shifted by scrollGraphics.
    picHoldGraphics->setFixedSize(4 * TerraformationSpacing, TerraformationBox);
    picGraphics = Named(new QWidget(picHoldGraphics), "picGraphics");
    picGraphics->setGeometry(0, 0, 0, TerraformationBox);
    // Entry 0 is permanent and gives its size to the labels that ShowTerraformationStrip adds on
    // demand.
    picTerraformation.push_back(Named(new QLabel(picGraphics), "picTerraformation", 0));
    picTerraformation[0]->setGeometry(0, 0, TerraformationBox, TerraformationBox);
    picTerraformation[0]->installEventFilter(this);
    scrollGraphics = Named(new QScrollBar(Qt::Horizontal), "scrollGraphics");
    buttonTextureMax = Named(new QPushButton(QStringLiteral("Change Amount")), "buttonTextureMax");
    auto* terraLayout = new QGridLayout(frameTerraformation);
    terraLayout->addWidget(checkTerraformBleed, 0, 0, 1, 2);
    terraLayout->addWidget(picHoldGraphics, 1, 0, 1, 2);
    terraLayout->addWidget(scrollGraphics, 2, 0);
    terraLayout->addWidget(buttonTextureMax, 2, 1);

    auto* page = new QGridLayout(general);
    page->addWidget(txtInfo[10], 0, 0);
    page->addWidget(picTile, 1, 0, 3, 1);
    page->addWidget(new QLabel(QStringLiteral("Tile Name:")), 0, 1);
    page->addWidget(txtboxTileName, 0, 2);
    page->addWidget(shapeLabel, 1, 1);
    page->addWidget(listLayer, 1, 2);
    page->addWidget(distanceLabel, 2, 1);
    page->addWidget(txtboxDistance, 2, 2);
    page->addWidget(checkWall, 3, 1);
    page->addWidget(checkSquare, 3, 2);
    page->addWidget(txtInfo[1], 4, 0);
    auto* animation = new QHBoxLayout();
    animation->addWidget(picHoldAnimation);
    animation->addWidget(scrollAnimation);
    page->addLayout(animation, 5, 0);
    page->addWidget(txtInfo[13], 4, 1);
    page->addWidget(txtboxAnimationSpeed, 4, 2);
    page->addWidget(frameFloor, 5, 1, 1, 2);
    page->addWidget(frameWall, 6, 1, 1, 2);
    page->addWidget(frameLower, 7, 0, 1, 3);
    page->addWidget(frameTerraformation, 8, 0, 1, 3);
    shapeLabel_ = shapeLabel;
    distanceLabel_ = distanceLabel;

    // The "Extractor" page.
    extractor = new TileExtractorPage(*services_.windows, this);
    // Both pages carry the name "picSide" and are told apart by the index property.
    extractor->setObjectName(QStringLiteral("picSide"));
    extractor->setProperty(ControlIndexProperty, 1);
    picSide[1] = extractor;
    extractor->hide();

    auto* layout = new QGridLayout(this);
    layout->addLayout(NameBoxesLayout(recordControls_), 0, 0, 1, 2);
    layout->addWidget(tabsType, 1, 0, 1, 2);
    layout->addWidget(picTiles, 2, 0, Qt::AlignTop);
    // The two pages share one grid cell, which works because at most one of them is visible at a
    // time.
    layout->addWidget(general, 2, 1);
    layout->addWidget(extractor, 2, 1);
    // These are hidden as a group when the shown list has no set.
    recordControls_.insert(recordControls_.end(), {tabsType, picTiles});

    connect(tabsToolTiles, &QTabBar::currentChanged, this, [this] { Reload(); });
    // Clicking the current tab again raises no currentChanged, so that case reloads here. The
    // comparison leaves a click on another tab to the handler above, and a click beside the tabs
    // gives -1.
    connect(tabsToolTiles, &QTabBar::tabBarClicked, this, [this](int tab) {
        if (tab >= 0 && tab == tabsToolTiles->currentIndex()) Reload();
    });
    connect(tabsType, &QTabBar::currentChanged, this, [this] { tabsType_Click(); });
    connect(checkWall, &QCheckBox::clicked, this, [this] { checkWall_Click(); });
    connect(checkSquare, &QCheckBox::clicked, this, [this] { checkSquare_Click(); });
    connect(checkTerraformBleed, &QCheckBox::clicked, this, [this] { checkTerraformBleed_Click(); });
    // This signal and textChanged below also fire when the program fills the controls, which is
    // why their handlers return while Busy().
    connect(listLayer, &QComboBox::currentIndexChanged, this, [this] { listLayer_Click(); });
    connect(txtboxTileName, &QLineEdit::textChanged, this, [this] { txtboxTileName_Change(); });
    // Each box reports twice: at every text change with leaving false, and at the end of editing
    // with leaving true.
    for (QLineEdit* box : {txtboxShadowDistance, txtboxDistance, txtboxLiquidFall}) {
        connect(box, &QLineEdit::textChanged, this, [this, box] { NumberBoxChange(box, false); });
        connect(box, &QLineEdit::editingFinished, this, [this, box] { NumberBoxChange(box, true); });
    }
    connect(txtboxAnimationSpeed, &ucTime::Change, this, [this] { txtboxAnimationSpeed_Change(); });
    connect(scrollGraphics, &QScrollBar::valueChanged, this, [this] { scrollGraphics_Change(); });
    connect(scrollAnimation, &QScrollBar::valueChanged, this, [this] { scrollAnimation_Change(); });
    connect(buttonCollision, &QPushButton::clicked, this, [this] { buttonCollision_Click(); });
    connect(buttonRoof, &QPushButton::clicked, this, [this] { buttonRoof_Click(); });
    connect(buttonTextureMax, &QPushButton::clicked, this, [this] { buttonTextureMax_Click(); });
    connect(timerAnimate, &QTimer::timeout, this, [this] { timerAnimate_Timer(); });
    connect(extractor, &TileExtractorPage::sheetChanged, this, [this] {
        RepaintSheet();
        MarkChanged();
    });
    // Last, because it reloads the list and so touches every control made above.
    Form_Load();
}

frmMiniTileSets::~frmMiniTileSets() { timerAnimate->stop(); }

Panel* frmMiniTileSets::Make(mdiMain& main, EditorMedia* media, QWidget* parent) {
    Services services;
    services.windows = std::make_unique<MainResourceWindows>(main);
    services.media = media;
    return new frmMiniTileSets(std::move(services), parent);
}

// ---------------------------------------------------------------- life cycle

void frmMiniTileSets::Form_Load() {
    TranslateForm(this);
    // The selection caption is built on the label's translated text.
    if (txtInfo[10]->property(BaseCaptionProperty).toString().isEmpty())
        txtInfo[10]->setProperty(BaseCaptionProperty, txtInfo[10]->text());
    Reload();
}

void frmMiniTileSets::resizeEvent(QResizeEvent* event) {
    ResourcePanelFrame::resizeEvent(event);
    FormResize();
}

void frmMiniTileSets::FormResize() {
    // Two thirds of the side panel, at most 570, for the type tabs and the list.
    const QWidget* side = picSideBar->parentWidget();
    const int sideHeight = side && side != this ? side->height() : picSideBar->height();
    // A side panel 600 high gives 400; one 900 high would give 600 and is cut to 570.
    const int h = std::min(2 * sideHeight / 3, MaxSideHeight);
    // The 33 pixels hold a gap of 2 and the buttons' width of 31. With a side bar 233 wide the
    // list takes 200 and the buttons span 202 to 233.
    const int w = std::max(0, picSideBar->width() - 33);
    tabsToolTiles->setGeometry(0, 0, w, h);
    const int top = tabsToolTiles->sizeHint().height() + 4;
    listTileSets->setGeometry(0, top, w, std::max(0, h - top - 8));
    const int x = w + 2;
    buttonAdd->setGeometry(x, top, 31, 22);
    buttonRemove->setGeometry(x, top + 24, 31, 22);
    buttonExport->setGeometry(x, top + 48, 31, 22);
    const StripScroll scroll = TerraformationScroll(picGraphics->width(), picHoldGraphics->width());
    // A strip that fits is moved back to 0, as it may still be shifted from a longer one.
    if (!scroll.enabled) {
        picGraphics->move(0, picGraphics->y());
        scrollGraphics->setEnabled(false);
    } else {
        scrollGraphics->setEnabled(true);
        scrollGraphics->setMaximum(scroll.maximum);
        scrollGraphics->setPageStep(scroll.largeStep);
    }
}

// Only the box with the focus can hold typed text whose editing has not been finished yet.
void frmMiniTileSets::Validate() {
    for (QLineEdit* box : {txtboxShadowDistance, txtboxDistance, txtboxLiquidFall})
        if (box->hasFocus()) NumberBoxChange(box, true);
}

void frmMiniTileSets::BeforeSave() {
    Validate();
    if (PanelKind != 25) setFocus();
}

QString frmMiniTileSets::ExportFilters() const {
    return QStringLiteral("Qel tile-set (*.qt%1)|*.qt%1").arg(ShownList());
}

// ---------------------------------------------------------------- types and sets

int32_t frmMiniTileSets::ShownList() const { return std::max(0, tabsToolTiles->currentIndex()); }

// Pages count from 1 and tabs from 0, hence the Page() - 1 where picSide is indexed.
int32_t frmMiniTileSets::Page() const { return tabsType->currentIndex() + 1; }

// Null when nothing is selected. The pointer goes into the list's storage, so it is fetched anew
// in each handler and not kept.
TileSet* frmMiniTileSets::ShownSet() {
    const int32_t row = Selected();
    return row >= 0 ? &TileSets[size_t(ShownList())][size_t(row)] : nullptr;
}

void frmMiniTileSets::Reload() {
    ResourcePanelFrame::Reload();
    const bool any = listTileSets->count() > 0;
    ShowRecordControls(any);
    buttonRemove->setEnabled(any);
    buttonExport->setEnabled(any);
    // With an empty list the extractor gets row -1, so that it does not go on working on a set
    // that is no longer shown.
    if (any)
        ShowTypeControls();
    else
        extractor->SetTarget(ShownList(), -1, Selection());
}

void frmMiniTileSets::ShowRecordControls(bool shown) {
    for (QWidget* control : recordControls_) control->setVisible(shown);
    for (int e = 0; e < 2; ++e) picSide[size_t(e)]->setVisible(shown && e == Page() - 1);
}

void frmMiniTileSets::ShowTypeControls() {
    // The wall check counts as well as the type, so the result depends on the set being shown.
    const TileTypeControls shown = ControlsForType(ShownList(), checkWall->isChecked());
    checkWall->setVisible(shown.wallSet);
    shapeLabel_->setVisible(shown.shape);
    listLayer->setVisible(shown.shape);
    distanceLabel_->setVisible(shown.distance);
    txtboxDistance->setVisible(shown.distance);
    frameFloor->setVisible(shown.floorOptions);
    frameWall->setVisible(shown.wallOptions);
    frameLower->setVisible(shown.lowerOptions);
    frameTerraformation->setVisible(shown.terraformation);
}

void frmMiniTileSets::FillRecord(int32_t index) {
    const int32_t type = ShownList();
    // Linked before the set is read, so the controls below show the linked state.
    LinkTileSet(type, index);
    TileSet& set = TileSets[size_t(type)][size_t(index)];
    {
        const QSignalBlocker block(checkWall);
        checkWall->setChecked(set.WallSet());
    }
    // The blocked setChecked runs no handler, so the swap between floor and wall options is called
    // for directly.
    checkWall_Click();
    {
        const QSignalBlocker block(checkSquare);
        checkSquare->setChecked((set.Flags & 2) != 0);
    }
    // Must precede PaletteChanged, which can refresh the selection and cut its picture from the
    // sheet bitmap made here.
    RepaintSheet();
    PaletteChanged(palette_.SelectFirstTile(Page(), &set));
}

void frmMiniTileSets::RepaintSheet() {
    // Dropped first, so that after a failed decode or without a set no picture of the previous set
    // remains. Code using sheetBitmap_ has to allow for null.
    sheetBitmap_.reset();
    const TileSet* set = ShownSet();
    if (!set) {
        picTiles->clear();
        return;
    }
    try {
        sheetBitmap_ = GraphicToBitmap(set->Picture);
    } catch (const Error&) {
        // A picture beyond what the editor decodes leaves no sheet.
    }
    ShowGraphic(picTiles, set->Picture, false);
}

// ---------------------------------------------------------------- the palette

void frmMiniTileSets::PlaceSquare() {
    squareTiles->setGeometry(Selection().Square());
    squareTiles->raise();
    squareTiles->show();
}

// Takes the palette's answer to a press, a move or a reset to the first tile. None ends at once,
// so moving within the same tile costs nothing more. Animation means that the tiles' frames were
// edited, so the set is marked changed too. For the remaining changes the general page reloads its
// boxes, while the extractor page only hides its source square.
void frmMiniTileSets::PaletteChanged(PaletteChange change) {
    if (change == PaletteChange::None) return;
    PlaceSquare();
    // The extractor follows every change, even while its page is hidden, so it has the right
    // target when its tab is chosen.
    extractor->SetTarget(ShownList(), Selected(), Selection());
    if (change == PaletteChange::Animation) {
        MarkChanged();
        RefreshTileSelection();
    } else if (Page() == GeneralPage) {
        RefreshTileSelection();
    } else {
        extractor->HideSourceSquare();
    }
}

bool frmMiniTileSets::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == picSideBar && type == QEvent::Resize) FormResize();
    const bool mouse = type == QEvent::MouseButtonPress || type == QEvent::MouseMove ||
                       type == QEvent::MouseButtonRelease || type == QEvent::MouseButtonDblClick;
    // Everything that is not a mouse event goes on to the base, including the resize just handled.
    if (!mouse) return ResourcePanelFrame::eventFilter(watched, event);
    const auto* m = static_cast<QMouseEvent*>(event);
    const QPointF p = m->position();
    if (watched == picTiles) {
        TileSet* set = ShownSet();
        // Mouse events on the sheet are consumed even when there is no set to act on.
        if (!set) return true;
        switch (type) {
        case QEvent::MouseButtonPress:
            PaletteChanged(palette_.Press(ButtonCode(m->button()), p.x(), p.y(), Page(), set));
            break;
        case QEvent::MouseMove:
            PaletteChanged(palette_.Move(ButtonsCode(m->buttons()), p.x(), p.y(), Page(), set));
            break;
        case QEvent::MouseButtonRelease: palette_.Release(); break;
        // What remains here is the double click, which acts like a left press on the enlarged tile
        // and runs the default graphic action.
        default: picTile_MouseDown(Qt::LeftButton); break;
        }
        return true;
    }
    // The other watched widgets react to presses only; moves, releases and double clicks pass
    // through.
    if (type != QEvent::MouseButtonPress) return ResourcePanelFrame::eventFilter(watched, event);
    if (watched == picTile) {
        picTile_MouseDown(m->button());
        return true;
    }
    if (watched == picAnimation) {
        picAnimation_MouseDown(m->button(), p.x(), p.y());
        return true;
    }
    // A label's position in the vector is also its index in the tile's TerraformationGraphics. A
    // press with another button falls through to the base.
    const auto entry = std::find(picTerraformation.begin(), picTerraformation.end(), watched);
    if (entry != picTerraformation.end() && m->button() == Qt::LeftButton) {
        picTerraformation_Click(int32_t(entry - picTerraformation.begin()));
        return true;
    }
    return ResourcePanelFrame::eventFilter(watched, event);
}

void frmMiniTileSets::picTile_MouseDown(Qt::MouseButton button) {
    TileSet* set = ShownSet();
    if (!set) return;
    // The request gives the width, height and flags that a graphic for this selection and page has
    // to meet.
    const SelectionActionRequest request = SelectionAction(Selection(), Page());
    // The action works on selectionGraphic_, a member separate from the set; nothing is stored
    // when it returns false.
    if (!DoGraphicAction(*services_.windows, ActionFor(button), selectionGraphic_, request.requiredWidth,
                         request.requiredHeight, request.flags))
        return;
    try {
        selectionBitmap_ = StoreSelectionGraphic(*set, Selection(), selectionGraphic_);
    } catch (const Error& error) {
        // A picture beyond what the editor decodes or scales: nothing is stored.
        services_.windows->ShowMessage(MessageIcon::Information, QStringLiteral("Error"), error.text);
        // Builds selectionGraphic_ from the set again, which discards the picture that could not
        // be stored.
        RefreshTileSelection();
        return;
    }
    // The sheet comes first, since the refresh cuts the tile's picture out of it.
    RepaintSheet();
    RefreshTileSelection();
    MarkChanged();
}

void frmMiniTileSets::picAnimation_MouseDown(Qt::MouseButton button, double x, double y) {
    TileSet* set = ShownSet();
    const int32_t anchor = Selection().Anchor;
    // The anchor indexes Tiles directly below, so it has to lie in 0 to TilesPerSet - 1.
    if (!set || anchor < 0 || anchor >= TilesPerSet) return;
    if (!RemoveAnimationFrame(set->Tiles[size_t(anchor)], ButtonCode(button), x, y, picAnimation->width(),
                              picAnimation->height()))
        return;
    MarkChanged();
    RefreshKeepingScroll();
}

// ---------------------------------------------------------------- the selection shown

void frmMiniTileSets::RefreshKeepingScroll() {
    // RefreshTileSelection normally returns the terraformation strip to its start. After an edit
    // of a single entry or frame the strip should stay where the user scrolled it.
    keepScroll_ = true;
    RefreshTileSelection();
    keepScroll_ = false;
}

void frmMiniTileSets::RefreshTileSelection() {
    TileSet* set = ShownSet();
    if (!set) return;
    const int32_t type = ShownList();
    const TileSelection selection = Selection();
    // The setters below raise change signals; without this flag the handlers would write the
    // displayed values back into the tiles.
    fillingTiles_ = true;
    const TileSelectionView view =
        DescribeTileSelection(*set, selection, [](float value) { return SingleText(value); });
    SetQuietly(txtboxTileName, view.name);
    listLayer->setCurrentIndex(view.shape);
    SetQuietly(txtboxShadowDistance, view.shadowDistance);
    SetQuietly(txtboxDistance, view.distance);
    SetQuietly(txtboxLiquidFall, view.submersion);
    // Cleared first and set only once a picture has really been extracted, as buttonRoof_Click
    // passes it on.
    roofShown_ = false;
    buttonRoof->setIcon(QIcon());
    if (view.roofShown) {
        try {
            const Bitmap roof = ExtractTile(FloorWallType, view.roofSet, view.roofTile);
            if (roof) {
                buttonRoof->setIcon(QPixmap::fromImage(BitmapToImage(roof.get())));
                roofShown_ = true;
            }
        } catch (const Error&) {
            // A roof set that is not in the list shows no picture.
        }
    }
    buttonCollision->setEnabled(view.collisionEnabled);
    // The value 2 stands for tiles that differ. setCheckState with PartiallyChecked also turns
    // tristate on, so the other branch switches it off again; otherwise clicks would cycle through
    // three states.
    if (view.mapEdge == 2) {
        checkTerraformBleed->setCheckState(Qt::PartiallyChecked);
    } else {
        checkTerraformBleed->setTristate(false);
        checkTerraformBleed->setChecked(view.mapEdge == 1);
    }

    const bool single = selection.Single();
    const Tile& tile = set->Tiles[size_t(TopLeftTile(selection))];
    if (single) {
        if (type == FloorWallType) ShowTerraformationStrip(tile);
        ShowAnimationStrip(tile);
        txtInfo[1]->show();
        txtboxAnimationSpeed->show();
        txtboxAnimationSpeed->setValue(tile.AnimationDuration);
        txtInfo[13]->show();
        // Only sets the interval, so the timer is started separately, and just for a positive
        // duration.
        SetTimerFromTopLeft();
        if (tile.AnimationDuration > 0) timerAnimate->start();
    } else {
        // These controls describe one tile and have no meaning for a larger selection, so they are
        // hidden and the preview stops.
        for (QWidget* extra : std::initializer_list<QWidget*>{picHoldGraphics, scrollGraphics, buttonTextureMax,
                                                              picHoldAnimation, txtInfo[1], txtInfo[13],
                                                              txtboxAnimationSpeed})
            extra->hide();
        timerAnimate->stop();
    }

    const QRect square = selection.Square();
    // The cut has to be done before selectionGraphic_ is built from it two steps further on.
    selectionBitmap_ = CutSelection(sheetBitmap_.get(), square);
    if (selectionBitmap_)
        picTile->setPixmap(QPixmap::fromImage(BitmapToImage(selectionBitmap_.get())));
    else
        picTile->clear();
    selectionGraphic_ = tk::SelectionGraphic(*set, selection, selectionBitmap_.get());
    // A single tile with a graphic of its own is shown from that graphic, replacing the piece cut
    // from the sheet.
    if (single && tile.Graphic.tgKind != calvix::GraphicNone) ShowGraphic(picTile, selectionGraphic_, true);
    txtInfo[10]->setText(
        SelectionCaption(txtInfo[10]->property(BaseCaptionProperty).toString(), square, single, type));
    // Must run while fillingTiles_ is set. It is wanted here for the frames' visibility alone;
    // when not Busy(), checkWall_Click applies the wall state and calls RefreshTileSelection
    // itself.
    checkWall_Click();
    // The name is focused and selected, so that the user can type a new one right after clicking a
    // tile.
    txtboxTileName->setFocus();
    txtboxTileName->selectAll();
    fillingTiles_ = false;
    if (!keepScroll_) scrollGraphics->setValue(0);
    // setValue raises no signal when the value is already 0, so the strip is placed explicitly.
    scrollGraphics_Change();
    // The strip may have a new width, so the scroll range is worked out again.
    FormResize();
}

// Labels are reused and never removed. Going from a tile with five graphics to one with three
// refills labels 0 to 2, sets the strip to three spacings and hides labels 3 and 4. With no
// graphics even label 0 is hidden and the width is 0.
void frmMiniTileSets::ShowTerraformationStrip(const Tile& tile) {
    picHoldGraphics->show();
    scrollGraphics->show();
    buttonTextureMax->show();
    const auto count = int32_t(tile.TerraformationGraphics.size());
    for (int32_t i = 0; i < count; ++i) {
        if (size_t(i) >= picTerraformation.size()) {
            QLabel* element = Named(new QLabel(picGraphics), "picTerraformation", i);
            element->resize(picTerraformation[0]->size());
            // Lets the new label's clicks reach eventFilter, as for entry 0.
            element->installEventFilter(this);
            picTerraformation.push_back(element);
        }
        QLabel* element = picTerraformation[size_t(i)];
        // Each label is placed from its left neighbour, so the loop has to run in ascending order.
        if (i > 0) element->move(picTerraformation[size_t(i) - 1]->x() + TerraformationSpacing, picTerraformation[0]->y());
        ShowGraphic(element, tile.TerraformationGraphics[size_t(i)].Graphic, true);
        // A child added to a window already on screen stays hidden until it is shown.
        element->show();
    }
    picGraphics->resize(count * TerraformationSpacing, picGraphics->height());
    for (size_t i = size_t(count); i < picTerraformation.size(); ++i) picTerraformation[i]->hide();
}

void frmMiniTileSets::ShowAnimationStrip(const Tile& tile) {
    picHoldAnimation->show();
    animationStrip_ = AnimationStrip(sheetBitmap_.get(), tile);
    // One tile side per frame: five frames make a strip of 5 * TileSide, and none gives height 0.
    picAnimation->resize(TileSide, int(tile.AnimationFrames.size()) * TileSide);
    if (animationStrip_.isNull())
        picAnimation->clear();
    else
        picAnimation->setPixmap(QPixmap::fromImage(animationStrip_));
    const StripScroll scroll = AnimationScroll(picAnimation->height(), picHoldAnimation->height());
    if (scroll.enabled) {
        scrollAnimation->setSingleStep(scroll.smallStep);
        scrollAnimation->setPageStep(scroll.largeStep);
        scrollAnimation->setRange(0, scroll.maximum);
        scrollAnimation->setEnabled(true);
        scrollAnimation->setValue(0);
        // Called directly because setValue(0) is silent when the bar already stands at 0, while
        // the strip may not.
        scrollAnimation_Change();
    } else {
        scrollAnimation->setEnabled(false);
        picAnimation->move(picAnimation->x(), 0);
    }
}

void frmMiniTileSets::SetTimerFromTopLeft() {
    const TileSet* set = ShownSet();
    if (!set) return;
    // The selection's top left tile sets the pace, as it does for the frame in timerAnimate_Timer.
    const int32_t duration = set->Tiles[size_t(TopLeftTile(Selection()))].AnimationDuration;
    // A timer of interval 0 would fire without pause.
    if (duration <= 0)
        timerAnimate->stop();
    else
        timerAnimate->setInterval(duration);
}

void frmMiniTileSets::timerAnimate_Timer() {
    // The clock adds up the intervals and is not reset here: at 200 per tick it reads 200, 400,
    // 600 beyond its start, and AnimationFrameAt picks the frame for that time.
    previewClock_ += timerAnimate->interval();
    const TileSet* set = ShownSet();
    if (!set) return;
    const int32_t k = AnimationFrameAt(set->Tiles[size_t(TopLeftTile(Selection()))], previewClock_);
    // A negative k means no frame to show. Frame k ends at TileSide * (k + 1), so k = 2 needs a
    // strip at least three tiles high; an empty strip fails for every k.
    if (k < 0 || animationStrip_.height() < TileSide * (k + 1)) return;
    picTile->setPixmap(QPixmap::fromImage(animationStrip_.copy(0, TileSide * k, TileSide, TileSide)));
}

// ---------------------------------------------------------------- the property boxes

void frmMiniTileSets::checkWall_Click() {
    // Reached from a user's click, from FillRecord and from RefreshTileSelection. The last two
    // need only the switch between floor and wall options, so the parts that store are kept behind
    // the Busy() check.
    TileSet* set = ShownSet();
    const bool wall = checkWall->isChecked();
    if (ShownList() == FloorWallType) {
        frameFloor->setVisible(!wall);
        frameWall->setVisible(wall);
        if (!Busy() && set) {
            ApplyWallSet(*set, wall);
            // A changed wall state alters the tiles, so the boxes are reloaded. The refresh calls
            // this method again, this time under fillingTiles_.
            RefreshTileSelection();
        }
    }
    if (Busy() || !set) return;
    // Both flags are written together, so the square box is read here too, just as
    // checkSquare_Click reads the wall box.
    StoreTileSetFlags(*set, wall, checkSquare->isChecked());
    MarkChanged();
}

void frmMiniTileSets::checkSquare_Click() {
    TileSet* set = ShownSet();
    if (Busy() || !set) return;
    StoreTileSetFlags(*set, checkWall->isChecked(), checkSquare->isChecked());
    MarkChanged();
}

void frmMiniTileSets::checkTerraformBleed_Click() {
    TileSet* set = ShownSet();
    if (Busy() || !set) return;
    // A click out of the mixed state checks the box.
    checkTerraformBleed->setTristate(false);
    SetMapEdgeFlag(*set, Selection(), checkTerraformBleed->isChecked() ? 1 : 0);
    MarkChanged();
}

void frmMiniTileSets::listLayer_Click() {
    TileSet* set = ShownSet();
    // The index is -1 when no entry is chosen, and the cast below would turn that into shape 255.
    if (Busy() || !set || listLayer->currentIndex() < 0) return;
    SetTileShape(*set, Selection(), uint8_t(listLayer->currentIndex()));
    MarkChanged();
}

void frmMiniTileSets::tabsType_Click() {
    const bool any = listTileSets->count() > 0;
    for (int e = 0; e < 2; ++e) picSide[size_t(e)]->setVisible(any && e == Page() - 1);
    // Each page starts again from its first tile, and PaletteChanged then updates the square, the
    // extractor and the boxes.
    if (TileSet* set = ShownSet()) PaletteChanged(palette_.SelectFirstTile(Page(), set));
}

void frmMiniTileSets::txtboxTileName_Change() {
    TileSet* set = ShownSet();
    if (Busy() || !set) return;
    // The name is applied at each keystroke, so there is no separate step on leaving the box.
    SetTileName(*set, Selection(), txtboxTileName->text());
    MarkChanged();
}

// Stores a number box into the selected tiles, at every change and once more when editing ends.
// The leaving flag is passed on to the validation, and Busy() matters only for changes, since
// these also come from filling the box.
void frmMiniTileSets::NumberBoxChange(QLineEdit* box, bool leaving) {
    TileSet* set = ShownSet();
    if (!set || (!leaving && Busy())) return;
    // Passing through a box without typing keeps the tiles' differing values.
    if (leaving && !box->isModified()) return;
    // On leaving, the validation may rewrite the text, and the resulting textChanged would bring
    // control back here as a change. With a null pointer the blocker does nothing, so typing is
    // unaffected.
    const QSignalBlocker block(leaving ? box : nullptr);
    if (box == txtboxLiquidFall) {
        ReadTileSubmersion(*set, Selection(),
                           [&](float& value) { ValidateSingleBox(leaving, box, value, 0.0f, MaxSubmersion, 1.0f); });
    } else {
        const TileNumberField field =
            box == txtboxShadowDistance ? TileNumberField::ShadowDistance : TileNumberField::Distance;
        // ReadTileNumbers supplies the range together with the value, so the limits are not fixed
        // here.
        ReadTileNumbers(*set, Selection(), field, [&](int32_t& value, const TileNumberRange& range) {
            ValidateLongBox(leaving, box, value, range.minimum, range.maximum);
        });
    }
    // The typing itself has already marked the set as changed. Clearing the flag makes a second
    // leaving without new input end early.
    if (leaving) {
        box->setModified(false);
        return;
    }
    MarkChanged();
}

void frmMiniTileSets::txtboxAnimationSpeed_Change() {
    TileSet* set = ShownSet();
    if (set && !Busy()) {
        SetFrameDuration(*set, Selection(), txtboxAnimationSpeed->value());
        MarkChanged();
    }
    // Also runs while the controls are being filled, so the interval follows the displayed tile.
    SetTimerFromTopLeft();
}

// The content moves against the bar: a value of 64 puts the strip at x = -64.
void frmMiniTileSets::scrollGraphics_Change() { picGraphics->move(-scrollGraphics->value(), picGraphics->y()); }

void frmMiniTileSets::scrollAnimation_Change() { picAnimation->move(picAnimation->x(), -scrollAnimation->value()); }

// ---------------------------------------------------------------- the dialogs

void frmMiniTileSets::buttonCollision_Click() {
    // The && order matters: the dialog opens only with a set selected, and only a confirmed edit
    // marks the change.
    if (ShownSet() && EditTileCollision(window(), ShownList(), Selected(), Selection())) MarkChanged();
}

void frmMiniTileSets::buttonRoof_Click() {
    if (!ShownSet() || !ChooseDefaultRoof(window(), ShownList(), Selected(), Selection(), roofShown_)) return;
    MarkChanged();
    // Reloads the button's picture and with it roofShown_.
    RefreshTileSelection();
}

void frmMiniTileSets::buttonTextureMax_Click() {
    if (!ShownSet() || !ChangeTerraformationAmount(window(), ShownList(), Selected(), Selection())) return;
    MarkChanged();
    // The number of entries may have changed, so the strip is rebuilt at its present scroll
    // position.
    RefreshKeepingScroll();
}

void frmMiniTileSets::picTerraformation_Click(int32_t entry) {
    if (!ShownSet() ||
        !EditTerraformationGraphic(window(), *services_.windows, services_.media, ShownList(), Selected(), Selection(),
                                   entry))
        return;
    // Reached only when the edit was accepted; the strip is then redrawn without jumping back to
    // its first entry.
    RefreshKeepingScroll();
    MarkChanged();
}

}  // namespace tk
