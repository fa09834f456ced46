/*
 * Builds and drives the map editing panel: tool bars, zoom box, four side bars, scroll bars and
 * the rendered view. The constructor fills global hook tables (MapPanel, MapWindow, MapFileWindow)
 * with lambdas through which other modules reach the panel, and pointer and menu events go out
 * through MapPanelParts. The first show queues Activate, which resets state, attaches the menus,
 * opens the map and then runs the game loop inside that call until it ends. Tool, zoom and resize
 * changes meet in FormResize, and scrolling meets in UpdateCamera. Selection, scroll, zoom and
 * tool state live in shared globals, so a control and its global must change together.
 */
#include "editor/map/windows/frm_mini_map.h"

#include "editor/map/windows/frm_map.h"

#include "editor/map/windows/presented_view.h"

#include "editor/map/editor_hooks.h"
#include "editor/map/editor_layers.h"
#include "editor/map/map_file_commands.h"
#include "editor/map/map_object_engine.h"
#include "editor/map/map_panel.h"
#include "editor/map/map_panel_port.h"
#include "editor/map/map_panel_state.h"
#include "editor/map/map_view_state.h"
#include "editor/map/object_captions.h"
#include "editor/map/object_references.h"
#include "editor/map/tile_palette.h"
#include "editor/map/tool_cursor.h"
#include "editor/project/editor_state.h"
#include "editor/project/genres.h"
#include "editor/project/panel_kinds.h"
#include "editor/shell/editor_media.h"
#include "editor/shell/frm_bug.h"
#include "editor/shell/mdi_main.h"
#include "editor/shell/tool_tip.h"
#include "editor/shell/translate_form.h"
#include "editor/shell/warning_dialog.h"
#include "engine/base/settings.h"
#include "engine/load/data_defaults.h"
#include "engine/model/game_map.h"
#include "engine/render/direct3d.h"
#include "engine/render/drawing_state.h"
#include "engine/session/audio_backend.h"
#include "engine/world/game_loop.h"
#include "engine/world/lighting.h"
#include "engine/world/loop_port.h"
#include "engine/world/weather.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

namespace tk {

// Functions supplied by other modules. The two make...Bar entries are read once, while a panel is
// being constructed, so they must be set before that; the edit, mouse and undo entries are looked
// up at each use and may be set later.
MapPanelPieces MapPanelParts;

// Empties the shared MapPanelParts, not the object it is called on.
void MapPanelPieces::Reset() { MapPanelParts = {}; }

namespace {

// The index becomes MapTool when the button is chosen, and code here tests it as a number (2
// draws, 5 takes route keys, 15 runs a command), so rows can't be renumbered freely. The key
// becomes the action's object name, which ToolButton searches for.
struct ToolRow {
    int32_t index;
    const char* caption;
    const char* key;
    const char* tip;
};
// The tool bar's buttons in index order; 8 and 16 are stored hidden.
constexpr ToolRow ToolRows[] = {
    {1, "Field", "field", "Field"},       {2, "Draw", "draw", "Draw"},
    {3, "Dim", "dim", "Map Dimensions"},  {4, "Actor", "char", "Actor"},
    {5, "Route", "charroute", "Actor Route"}, {6, "Timer", "spawn", "Timer/Spawn"},
    {7, "Door", "door", "Door"},          {8, "Route", "vehicleroute", "Vehicle Route"},
    {9, "Item", "pickup", "Item Pick-Up"}, {10, "Light", "light", "Light"},
    {11, "Spk.", "speaker", "Speaker"},   {12, "Zone", "command", "Zone"},
    {13, "Block", "blocking", "Blocking"}, {14, "Test", "test", "Test Map"},
    {15, "Test", "testint", "Test Interface"}, {16, "", "selector", "Selector"},
};

// The key serves as both the button text and the object name, and DisplayClicked compares against
// it. The toggle picks the slot in DisplayToggles, so the order of the rows affects only the order
// on the bar.
struct DisplayRow {
    const char* key;
    const char* tip;
    DisplayToggle toggle;
};
constexpr DisplayRow DisplayRows[] = {
    {"animate", "Animate Animations", DisplayToggle::Animate},
    {"light", "Enable Lighting/Fog", DisplayToggle::Light},
    {"weather", "Enable Clouds/Rain", DisplayToggle::Weather},
    {"speaker", "Enable Music/Speakers", DisplayToggle::Speaker},
    {"grid", "Enable Grid", DisplayToggle::Grid},
    {"layers", "Visualize Layers", DisplayToggle::Layers},
    {"bg", "Background Color", DisplayToggle::Background},
};

// Runs parallel to DimOptions: radio button 3 shows "Remove Columns" and selects
// DimensionOption::RemoveColumns. Reorder both lists together.
const char* const DimCaptions[] = {"Insert Columns", "Insert Rows", "Insert Layers",
                                   "Remove Columns", "Remove Rows", "Remove Layers"};
constexpr DimensionOption DimOptions[] = {DimensionOption::InsertColumns, DimensionOption::InsertRows,
                                          DimensionOption::InsertLayers,  DimensionOption::RemoveColumns,
                                          DimensionOption::RemoveRows,    DimensionOption::RemoveLayers};

// Thickness in pixels of both scroll bars, and so the margin LayoutMapView leaves at the right and
// bottom of the view.
constexpr int BarWidth = 20;

// Tells which tools ShowToolsForKind shows for a map and hides otherwise. The text is compared,
// not the pointer. A key that is not listed, such as "spawn", keeps the visibility it already had.
bool IsMapTool(const char* key) {
    static const char* const mapKeys[] = {"draw", "char", "charroute", "door", "pickup", "light",
                                          "speaker", "command", "blocking", "test", "dim"};
    return std::any_of(std::begin(mapKeys), std::end(mapKeys), [key](const char* k) { return qstrcmp(k, key) == 0; });
}

// Calls a hook if it is set and does nothing if it is empty, so the panel works with only some
// modules installed. The hook's result is dropped, which is why routeKey, whose answer matters, is
// tested and called directly in eventFilter.
template <typename F, typename... A>
void Call(const F& hook, A&&... args) {
    if (hook) hook(std::forward<A>(args)...);
}

}  // namespace

// picMap: follows the pointer and takes the keys.
class frmMiniMap::PictureView final : public PresentedView {
public:
    // Without mouse tracking, Qt sends move events only while a button is held, and hovering would
    // go unnoticed. Strong focus lets the view take the keyboard by click or Tab.
    PictureView(EditorMedia* media, QWidget* parent) : PresentedView(media, parent) {
        setMouseTracking(true);
        setFocusPolicy(Qt::StrongFocus);
    }
};

frmMiniMap::frmMiniMap(mdiMain& main, EditorMedia* media, QWidget* parent)
    : Panel(parent),
      coolbar(new QWidget(this)),
      toolbarTool(new QToolBar(coolbar)),
      toolbarDisplay(new QToolBar(coolbar)),
      listZoom(new QComboBox(coolbar)),
      txtLocation(new QLineEdit(coolbar)),
      listObjects(nullptr),
      picMap(new PictureView(media, this)),
      scrollMapH(new QScrollBar(Qt::Horizontal, this)),
      scrollMapV(new QScrollBar(Qt::Vertical, this)),
      timerHide(new QTimer(this)),
      timerEditEdit(new QTimer(this)),
      main_(main),
      media_(media) {
    const std::pair<QObject*, const char*> names[] = {
        {this, "frmMiniMap"},           {coolbar, "coolbar"},         {toolbarTool, "toolbarTool"},
        {toolbarDisplay, "toolbarDisplay"}, {listZoom, "listZoom"},   {txtLocation, "txtLocation"},
        {scrollMapH, "scrollMapH"},     {scrollMapV, "scrollMapV"},   {timerHide, "timerHide"},
        {timerEditEdit, "timerEditEdit"}};
    for (const auto& [object, name] : names) object->setObjectName(QString::fromLatin1(name));
    // Page Up and Page Down move the layer, never a bar.
    scrollMapH->setFocusPolicy(Qt::NoFocus);
    scrollMapV->setFocusPolicy(Qt::NoFocus);
    txtLocation->setReadOnly(true);

    BuildToolBars();
    auto* bands = new QHBoxLayout(coolbar);
    bands->setContentsMargins(0, 0, 0, 0);
    bands->addWidget(toolbarTool);
    // Wraps a control in a named holder with an optional label and adds it to the bar. The name
    // matters: ShowToolsForKind finds "bandZoom" by it to show or hide the whole zoom group, label
    // included.
    const auto band = [&](const QString& name, const QString& caption, QWidget* content) {
        auto* holder = new QWidget(coolbar);
        holder->setObjectName(name);
        auto* layout = new QHBoxLayout(holder);
        layout->setContentsMargins(2, 0, 2, 0);
        if (!caption.isEmpty()) layout->addWidget(new QLabel(caption, holder));
        content->setParent(holder);
        layout->addWidget(content);
        bands->addWidget(holder);
        return holder;
    };
    band(QStringLiteral("bandDisplay"), QStringLiteral("Display"), toolbarDisplay);
    band(QStringLiteral("bandZoom"), QStringLiteral("Zoom"), listZoom);
    band(QStringLiteral("picInfo"), QString(), txtLocation);
    bands->addStretch(1);

    // Must come before lineEdit() is used below, since a combo box has no line edit until it is
    // editable. NoInsert keeps typed zoom values out of the list.
    listZoom->setEditable(true);
    listZoom->setInsertPolicy(QComboBox::NoInsert);
    listZoom->addItems({QStringLiteral("200%"), QStringLiteral("100%"), QStringLiteral("75%"), QStringLiteral("50%"),
                        QStringLiteral("25%")});
    listZoom->setCurrentIndex(1);
    // The activated signal comes only from a user's choice, so setting the index or text in code
    // does not run ApplyZoom. Typed values arrive through the event filter on the line edit
    // instead.
    connect(listZoom, &QComboBox::activated, this, [this] { ApplyZoom(); });
    listZoom->lineEdit()->installEventFilter(this);

    BuildSideBars();
    picMap->installEventFilter(this);

    timerHide->setInterval(50);
    connect(timerHide, &QTimer::timeout, this, &frmMiniMap::HideTimer);
    timerHide->start();
    // A one-shot delay between the Edit menu command and the edit itself: the menu signal starts
    // it and the hook runs on a later pass of the event loop. In the meantime MapPanel.editPending
    // reports true.
    timerEditEdit->setInterval(1);
    timerEditEdit->setSingleShot(true);
    connect(timerEditEdit, &QTimer::timeout, this, [] { Call(MapPanelParts.editEdit); });

    // The global is written before the camera is updated, because the scroll position is shared
    // state and not read back from the bar.
    connect(scrollMapH, &QScrollBar::valueChanged, this, [this](int value) {
        MapScrollX = value;
        UpdateCamera();
    });
    connect(scrollMapV, &QScrollBar::valueChanged, this, [this](int value) {
        MapScrollY = value;
        UpdateCamera();
    });
    TranslateForm(this);
    InstallHooks();
}

// The menu connections and the hide timer are stopped before the hooks are emptied. The tool tip
// is created with the main window as its argument, not this panel, so it is deleted here.
frmMiniMap::~frmMiniMap() {
    DetachPanel();
    timerHide->stop();
    ClearHooks();
    delete toolTip_;
}

void frmMiniMap::BuildToolBars() {
    auto* tools = new QActionGroup(this);
    for (const ToolRow& row : ToolRows) {
        QAction* button = toolbarTool->addAction(QString::fromLatin1(row.caption));
        button->setObjectName(QString::fromLatin1(row.key));
        button->setData(row.index);
        button->setToolTip(QString::fromLatin1(row.tip));
        // The interface test is a one-off command: it is neither checkable nor in the exclusive
        // group, so clicking it never leaves it pressed as the current tool.
        const bool command = row.index == 15;
        button->setCheckable(!command);
        if (!command) tools->addAction(button);
        if (row.index == 8 || row.index == 16) {
            // Stored hidden and disabled: nothing shows them.
            button->setVisible(false);
            button->setEnabled(false);
        }
        // Connected to triggered, not toggled, so setChecked in code only moves the highlight.
        // Callers that want the tool to change as well must call ChooseTool, as ShowToolsForKind
        // does.
        connect(button, &QAction::triggered, this, [this, index = row.index] { ChooseTool(index); });
    }
    for (const DisplayRow& row : DisplayRows) {
        QAction* button = toolbarDisplay->addAction(QString::fromLatin1(row.key));
        button->setObjectName(QString::fromLatin1(row.key));
        button->setToolTip(QString::fromLatin1(row.tip));
        button->setCheckable(true);
        // The state is set before the signal is connected, so building the bar does not set off
        // lighting, weather or speaker work.
        button->setChecked(IsToggleOn(row.toggle));
        // Unlike the tool buttons, this reacts to toggled, so a setChecked in code that changes
        // the state also updates DisplayToggles. The flag is stored first because DisplayClicked
        // acts on the new state.
        connect(button, &QAction::toggled, this, [this, row](bool on) {
            DisplayToggles[size_t(row.toggle)] = on;
            DisplayClicked(QString::fromLatin1(row.key));
        });
    }
}

void frmMiniMap::BuildSideBars() {
    for (size_t i = 0; i < picSideBar.size(); ++i) {
        picSideBar[i] = new QWidget(this);
        picSideBar[i]->setObjectName(QStringLiteral("picSideBar%1").arg(i));
        picSideBar[i]->hide();
    }
    // Side bar 0 holds the tile palette, side bar 2 the route panel: their
    // modules fill them.
    const auto host = [](QWidget* bar, const std::function<QWidget*(QWidget*)>& make) {
        if (!make) return;
        QWidget* content = make(bar);
        auto* layout = new QVBoxLayout(bar);
        layout->setContentsMargins(0, 0, 0, 0);
        if (content) layout->addWidget(content);
    };
    host(picSideBar[0], MapPanelParts.makePaletteBar);
    host(picSideBar[2], MapPanelParts.makeRouteBar);
    listObjects = new QListWidget(picSideBar[1]);
    listObjects->setObjectName(QStringLiteral("listObjects"));
    listObjects->viewport()->installEventFilter(this);
    connect(listObjects, &QListWidget::currentRowChanged, this, [this](int row) {
        // The index is recorded even while clicks are suppressed; only the centring of the view is
        // skipped.
        ObjectListIndex = row;
        if (!SuppressListClick) CentreOnSelection();
    });
    connect(listObjects, &QListWidget::itemDoubleClicked, this, [] { Call(MapPanelParts.editEdit); });
    auto* dims = new QVBoxLayout(picSideBar[3]);
    for (size_t i = 0; i < optDim.size(); ++i) {
        optDim[i] = new QRadioButton(QString::fromLatin1(DimCaptions[i]), picSideBar[3]);
        optDim[i]->setObjectName(QStringLiteral("optDim%1").arg(i));
        dims->addWidget(optDim[i]);
        connect(optDim[i], &QRadioButton::toggled, this, [i](bool on) {
            if (on) MapDimensionOption = DimOptions[i];
        });
    }
    // Done after the buttons are connected, so that the toggled signal also sets
    // MapDimensionOption to InsertColumns and the option agrees with the button from the start.
    optDim[0]->setChecked(true);
    dims->addStretch(1);
}

// Fills global tables with lambdas that mostly capture this panel, so they are valid only while it
// lives; the destructor calls ClearHooks for that reason. A hook added here that uses the panel
// must be cleared there too.
void frmMiniMap::InstallHooks() {
    MapPanel.layout = [this] { FormResize(); };
    MapPanel.refreshObjectList = [this] { RefreshObjectList(); };
    MapPanel.showListSelection = [this] {
        // Moving the row in code would otherwise scroll the map to the object. The old flag is put
        // back rather than set to false, so this can run inside another suppressed update.
        const bool suppressed = std::exchange(SuppressListClick, true);
        listObjects->setCurrentRow(ObjectListIndex);
        SuppressListClick = suppressed;
    };
    MapPanel.setLocationText = [this](const QString& text) {
        if (txtLocation->text() != text) txtLocation->setText(text);
    };
    MapPanel.defaultPointer = [this] { picMap->unsetCursor(); };
    MapPanel.focusView = [this] { picMap->setFocus(); };
    MapPanel.sizingPointer = [this](int32_t edge) {
        static constexpr Qt::CursorShape shapes[] = {Qt::SizeHorCursor, Qt::SizeFDiagCursor, Qt::SizeVerCursor,
                                                     Qt::SizeBDiagCursor};
        // Edges four apart share a cursor: edges 1 and 5 both give index 1, the falling diagonal.
        // NoDragEdge and values beyond it, or below zero, leave the cursor unchanged.
        if (edge >= 0 && edge < NoDragEdge) picMap->setCursor(shapes[edge % 4]);
    };
    MapPanel.editPending = [this] { return timerEditEdit->isActive(); };
    MapPanel.panelActive = [this] { return isActiveWindow(); };
    MapPanel.setShownNodeText = [this](const QString& caption) {
        if (main_.ShownNode) main_.ShownNode->setText(0, caption);
    };
    MapPanel.warn = [this](const QString& text, const QString& key) {
        return frmWarning::Display(text, key, &main_);
    };
    MapPanel.popUpEditMenu = [this] {
        main_.mnuEdit_Click();
        main_.mnuEdit->setDefaultAction(main_.mnuEditEdit);
        // exec blocks until the menu closes, so the flag is true for exactly that time. The menu
        // belongs to the main window, so the default action set for this pop-up is removed again
        // afterwards.
        ContextMenuOpen = true;
        main_.mnuEdit->exec(QCursor::pos());
        ContextMenuOpen = false;
        main_.mnuEdit->setDefaultAction(nullptr);
    };
    MapPanel.showToolTip = [this](const QString& text) {
        // Created on first use and then kept; hideToolTip passes an empty text and never creates
        // one.
        if (!toolTip_) toolTip_ = new frmToolTip(&main_);
        toolTip_->DisplaySimpleAuto(text);
    };
    MapPanel.hideToolTip = [this] {
        if (toolTip_) toolTip_->DisplaySimpleAuto(QString());
    };

    MapWindow.applyCameraMode = [this](int32_t mode) {
        // Triggers the menu action, so the change takes the same path as a user's choice. Modes
        // outside 0 to 3 are ignored.
        if (mode >= 0 && mode < 4) main_.mnuViewCameraMode[mode]->trigger();
    };

    MapFileWindow.closeSafeLoaded = [this](const QString& action) {
        return main_.CloseSafeLoaded(false, action, false);
    };
    MapFileWindow.shownNodeKey = [this] { return main_.ShownNode ? mdiMain::NodeKey(main_.ShownNode) : QString(); };
    MapFileWindow.shownNodeTag = [this] { return main_.ShownNode ? mdiMain::NodeTag(main_.ShownNode) : QString(); };
    MapFileWindow.setShownNodeKey = [this](const QString& key) {
        if (main_.ShownNode) main_.ShownNode->setData(0, mdiMain::KeyRole, key);
    };
    MapFileWindow.selectedNodeKey = [this] {
        QTreeWidgetItem* node = main_.treeProject->currentItem();
        return node ? mdiMain::NodeKey(node) : QString();
    };
    MapFileWindow.addNode = [this](const QString& key, const QString& caption, const QString& tag) {
        // The new node stays pending in addedNode_ until one of the next two hooks settles it:
        // removeAddedNode deletes it, openAddedNode selects it. Both clear the pointer, so a
        // second call finds nothing to act on.
        addedNode_ = main_.AddNode(main_.ShownNode, key, caption, tag);
        if (addedNode_) {
            addedNode_->setData(0, mdiMain::ImageRole, tag);
            main_.MarkSelected(addedNode_);
        }
    };
    MapFileWindow.removeAddedNode = [this] {
        // The mark goes back to the shown node before the pending one is deleted, so that it does
        // not rest on a node that is gone. Deleting null is harmless when nothing is pending.
        if (main_.ShownNode) main_.MarkSelected(main_.ShownNode);
        delete std::exchange(addedNode_, nullptr);
    };
    MapFileWindow.openAddedNode = [this] {
        QTreeWidgetItem* node = std::exchange(addedNode_, nullptr);
        if (node) main_.SelectNode(node, false);
    };
    MapFileWindow.showMapError = [this](const QString& text, bool offerReport) {
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Map Error"), text,
                        offerReport ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, &main_);
        // True only when the user asks for a report. With offerReport false the box has just an OK
        // button, so the answer is false.
        return box.exec() == QMessageBox::Yes;
    };
    MapFileWindow.showBugReport = [this](const QString& mapName) { ShowBugReport(&main_, mapName); };
    // Returns the window to its start page. Setting PanelKind to 0 is also how Activate learns of
    // the failure: it checks the kind again after MapOpen and leaves before starting the loop.
    MapFileWindow.closeAfterFailedOpen = [this] {
        main_.CloseLoaded(false);
        PanelKind = 0;
        main_.ShownNode = nullptr;
        main_.picSide_Resize();
        main_.ShowStartPageBrowser(true);
        if (QWidget* page = main_.StartPage()) {
            page->show();
            page->raise();
        }
    };
    MapFileWindow.defaultPointer = [this] { main_.unsetCursor(); };
    MapFileWindow.showToolsForKind = [this] { ShowToolsForKind(); };
    MapFileWindow.emptyUndoRing = [] { Call(MapPanelParts.emptyUndoRing); };
    MapFileWindow.recordMapUndo = [](const GameMap& before) { Call(MapPanelParts.recordMapUndo, before); };
    MapFileWindow.detachPanel = [this] { DetachPanel(); };
    MapFileWindow.attachPanel = [this] { AttachPanel(); };
    MapFileWindow.mapRenamed = [this](const QString& oldName, const QString& newName) {
        OfferRenamedMapUpdate(oldName, newName, &main_);
    };
}

void frmMiniMap::ClearHooks() {
    // The dialog and the pieces the program installs stay; what names this
    // panel goes with it.
    const auto dialog = MapPanel.showMapDialog;
    const auto route = MapPanel.setRoute;
    const auto refreshRoute = MapPanel.refreshRoutePanel;
    const auto juke = MapPanel.playJukeSong;
    const auto objectDialog = MapPanel.showObjectDialog;
    const auto pick = MapPanel.pickActorTemplate;
    // Assigning an empty table drops every hook at once, so those to be kept are copied out first
    // and put back after. A new MapPanel hook installed from outside the panel needs the same
    // treatment or it is lost when a panel closes.
    MapPanel = {};
    MapPanel.showMapDialog = dialog;
    MapPanel.setRoute = route;
    MapPanel.refreshRoutePanel = refreshRoute;
    MapPanel.playJukeSong = juke;
    MapPanel.showObjectDialog = objectDialog;
    MapPanel.pickActorTemplate = pick;
    MapWindow = {};
    MapFileWindow = {};
}

// Finds the action by the object name set in BuildToolBars. The search stays within one bar
// because "light" and "speaker" exist on both, as a tool and as a display switch.
QAction* frmMiniMap::ToolButton(const QString& key) const { return toolbarTool->findChild<QAction*>(key); }
QAction* frmMiniMap::DisplayButton(const QString& key) const { return toolbarDisplay->findChild<QAction*>(key); }

void frmMiniMap::Save() { tk::MapSave(); }
bool frmMiniMap::Dirty() const { return tk::Dirty(); }
void frmMiniMap::SetDirty(bool dirty) { tk::SetDirty(dirty); }
void frmMiniMap::MapOpen() { tk::MapOpen(); }

QString frmMiniMap::LoadedName() const {
    // An empty name means no map is loaded in the edited slot.
    if (!Maps.Contains(EditedMapSlot)) return {};
    const GameMap& map = Maps[EditedMapSlot];
    return FormatObjectCaption(map.SavedDisplayName, map.FileName);
}

std::vector<QWidget*> frmMiniMap::SideBars() { return {picSideBar.begin(), picSideBar.end()}; }

void frmMiniMap::AttachPanel() {
    // A second set of connections would run each menu command twice, so attaching again does
    // nothing until DetachPanel has run.
    if (attached_) return;
    attached_ = true;
    connect(&main_, &mdiMain::mnuEditEvent, this, [] { Call(MapPanelParts.editMenu); });
    connect(&main_, &mdiMain::mnuEditEditEvent, this, [this] { timerEditEdit->start(); });
    connect(&main_, &mdiMain::mnuEditUndoEvent, this, [] { Call(MapPanelParts.editUndo); });
    connect(&main_, &mdiMain::mnuEditRedoEvent, this, [] { Call(MapPanelParts.editRedo); });
    connect(&main_, &mdiMain::mnuEditCopyEvent, this, [] { Call(MapPanelParts.editCopy); });
    connect(&main_, &mdiMain::mnuEditPasteEvent, this, [] { Call(MapPanelParts.editPaste); });
    connect(&main_, &mdiMain::mnuEditDeleteEvent, this, [] { Call(MapPanelParts.editDelete); });
    connect(&main_, &mdiMain::mnuEditMoveEvent, this, [](int16_t index) { Call(MapPanelParts.editMove, index); });
    RefreshSpeakers();
}

void frmMiniMap::DetachPanel() {
    if (!attached_) return;
    attached_ = false;
    // Drops every connection from the main window to this panel, not just those made in
    // AttachPanel, so a connection made elsewhere between the two would have to be made again.
    disconnect(&main_, nullptr, this, nullptr);
    if (IsToggleOn(DisplayToggle::Speaker)) StopAllSounds();
}

void frmMiniMap::showEvent(QShowEvent* event) {
    Panel::showEvent(event);
    // Only the first show starts the panel. Activate is queued with a zero delay because it may
    // not return until the game loop ends, and the show event must finish first.
    if (std::exchange(activated_, true)) return;
    QTimer::singleShot(0, this, [this] { Activate(); });
}

bool frmMiniMap::Activate() {
    // The game loop runs inside this method, so a second call can arrive while the first is still
    // active. It is refused with false; the other paths return true.
    if (running_) return false;
    if (!IsMapPanelKind(PanelKind)) return true;
    ResetPanelStartState();
    ActivateTilePalette();
    ToolButton(QStringLiteral("door"))->setEnabled(DoorToolAvailable());
    ToolButton(QStringLiteral("pickup"))->setEnabled(PickUpToolAvailable());
    AttachPanel();
    ActiveWindow = EditorWindowKind::MapPanel;
    RetargetView();
    // Back to "100%", the second list entry. This changes the box only and does not apply a zoom.
    listZoom->setCurrentIndex(1);
    QuitRequest = false;
    // After a loop that failed, the next call skips opening the map once and goes straight to a
    // new loop. The flag is cleared as it is read, so later calls open the map as usual.
    if (!std::exchange(viewLoopFailed_, false)) tk::MapOpen();
    // A failed open closed the panel.
    if (!IsMapPanelKind(PanelKind)) return true;
    // Without media there is nothing to render with; the map is open and the panel usable, but no
    // loop starts.
    if (!media_) return true;
    running_ = true;
    Loop().RefreshActiveMaps(-1);
    // Cleared before the loop so that the value copied to viewLoopFailed_ afterwards tells of this
    // run only. A failed run returns before the sound and data steps below.
    LoopFailed = false;
    RunGameLoop();
    running_ = false;
    viewLoopFailed_ = LoopFailed;
    if (viewLoopFailed_) return true;
    // PanelKind may have changed while the loop ran, and -1 skips the sound step. With speakers
    // on, a nonzero JukeMode starts the juke song; otherwise all sounds stop.
    if (PanelKind != -1 && IsToggleOn(DisplayToggle::Speaker)) {
        if (JukeMode != 0) Call(MapPanel.playJukeSong);
        else StopAllSounds();
    }
    InitializeData(false);
    return true;
}

// Must run whenever the view's size changes: MapBoxSize holds the size in pixels and the device is
// pointed at the widget's current handle. Activate and the resize event both call it.
void frmMiniMap::RetargetView() {
    MapBoxSize = {double(picMap->width()), double(picMap->height())};
    if (media_) ResetDeviceWindow(media_->HandleOf(picMap));
}

// Sets the bars for the current PanelKind. Maps start with the draw tool, the grid off and zoom
// offered; other kinds start with the field tool, the grid on and zoom fixed at 100%.
void frmMiniMap::ShowToolsForKind() {
    const bool map = PanelKind == MapPanelKind;
    for (const ToolRow& row : ToolRows) {
        QAction* button = ToolButton(QString::fromLatin1(row.key));
        const QString key = QString::fromLatin1(row.key);
        if (key == QLatin1String("field") || key == QLatin1String("testint")) button->setVisible(PanelKind == 4);
        else if (IsMapTool(row.key)) button->setVisible(map);
    }
    for (const char* key : {"light", "weather", "speaker", "layers"})
        DisplayButton(QString::fromLatin1(key))->setVisible(map);
    DisplayButton(QStringLiteral("bg"))->setVisible(PanelKind == 4);
    QWidget* zoomBand = coolbar->findChild<QWidget*>(QStringLiteral("bandZoom"));
    if (map) {
        ToolButton(QStringLiteral("draw"))->setChecked(true);
        // Checking the button moves only the highlight, so the tool itself is chosen here.
        ChooseTool(2);
        DisplayButton(QStringLiteral("grid"))->setChecked(false);
        zoomBand->show();
    } else {
        ToolButton(QStringLiteral("field"))->setChecked(true);
        ChooseTool(1);
        DisplayButton(QStringLiteral("grid"))->setChecked(true);
        zoomBand->hide();
        listZoom->setCurrentText(QStringLiteral("100%"));
        ViewZoom = 1.0f;
    }
}

// Makes a tool current. MapTool is set first because the list, the side bars and the layout all
// depend on it. A tool change also ends route editing, and FormResize at the end swaps in the
// tool's side bar.
void frmMiniMap::ChooseTool(int32_t index) {
    // Tool 15 never becomes current: it runs the interface test, then carries on as tool 1 with
    // the field button highlighted.
    if (index == 15) {
        Call(MapPanelParts.testInterface);
        ToolButton(QStringLiteral("field"))->setChecked(true);
        index = 1;
    }
    MapTool = index;
    if (MapTool == 2)
        DrawTilePalette();
    else
        RefreshObjectList();
    RouteActor = -1;
    Call(MapPanel.setRoute, -1);
    FormResize();
}

void frmMiniMap::RefreshObjectList() {
    if (!ToolRefillsObjectList(MapTool)) return;
    // Refilling changes the current row, which would otherwise scroll the map. The former flag is
    // restored at the end so that nested calls work.
    const bool suppressed = std::exchange(SuppressListClick, true);
    listObjects->clear();
    listObjects->addItems(ObjectListCaptions(MapTool));
    if (ObjectListIndex >= listObjects->count()) ObjectListIndex = -1;
    listObjects->setCurrentRow(ObjectListIndex);
    SuppressListClick = suppressed;
}

void frmMiniMap::CentreOnSelection() {
    if (ObjectListIndex < 0 || !ToolRefillsObjectList(MapTool)) return;
    const ScrollPoint p = ObjectCentreScroll(MapTool, ObjectListIndex);
    MapScrollX = p.x;
    MapScrollY = p.y;
    UpdateCamera();
}

// Does the extra work some switches need once their flag is stored. The animate, grid, layers and
// bg keys match no branch, and without a loaded map nothing is done.
void frmMiniMap::DisplayClicked(const QString& key) {
    if (!Maps.Contains(EditedMapSlot)) return;
    if (key == QLatin1String("light")) BuildLighting(EditedMapSlot, -1, true);
    else if (key == QLatin1String("weather")) CreateWeather(EditedMapSlot);
    else if (key == QLatin1String("speaker")) RefreshSpeakers();
}

// Three outcomes: refused text shows a message, text that yields no zoom changes nothing, and an
// accepted value relays out the view and moves the camera. The box is then rewritten from
// ViewZoom, so it shows the value in force rather than what was typed.
void frmMiniMap::ApplyZoom() {
    const ZoomParse parse = ApplyZoomText(listZoom->currentText());
    if (parse.refusal) {
        QMessageBox box(QMessageBox::Information, QStringLiteral("Zoom Error"), parse.refusal->text, QMessageBox::Ok,
                        this);
        box.exec();
        return;
    }
    if (!parse.zoom) return;
    FormResize();
    UpdateCamera();
    listZoom->setCurrentText(ZoomText(ViewZoom));
}

void frmMiniMap::MouseWheel(bool control, int32_t rotation, double x, double y) {
    const auto text = PanelWheel(control, rotation, x, y);
    // A text comes back only when the box has to show a new zoom; the layout and scroll ranges are
    // then redone as well.
    if (text) {
        listZoom->setCurrentText(*text);
        FormResize();
        UpdateCamera();
    }
    if (PanelKind == MapPanelKind) Call(MapPanelParts.refreshHover, x, y);
}

// The common end of every scroll change: the camera is moved first, then the bars are set to
// match.
void frmMiniMap::UpdateCamera() {
    UpdateEditorCamera();
    ShowScrollPosition(*scrollMapH, *scrollMapV);
}

void frmMiniMap::FormResize() {
    // Leaves only when both hold: the map menu is hidden and the current panel is not a map kind.
    // Either one alone still allows a layout.
    if (!main_.mnuMap->menuAction()->isVisible() && !IsMapPanelKind(PanelKind)) return;
    LayoutMapView();
    const SideBarSet bars = SideBarsForTool(MapTool);
    picSideBar[0]->setVisible(bars.palette);
    picSideBar[1]->setVisible(bars.objects);
    picSideBar[2]->setVisible(bars.route);
    picSideBar[3]->setVisible(bars.dimensions);
    const QSize side = picSideBar[1]->size();
    // Fills side bar 1 except for 4 pixels at the bottom: a bar 300 high gives a list 296 high.
    // The height never goes below 0.
    listObjects->setGeometry(0, 0, side.width(), std::max(0, side.height() - 4));
}

// Places the controls by hand. In a panel of 820 by 640 with a tool bar 30 high, the view is 800
// by 590 at y 30, the vertical bar stands at x 800 and the horizontal one at y 620. The lower
// limit of 1 keeps sizes positive in a tiny panel.
void frmMiniMap::LayoutMapView() {
    const int top = coolbar->sizeHint().height();
    coolbar->setGeometry(0, 0, width(), top);
    const int w = width(), h = height();
    picMap->setGeometry(0, top, std::max(1, w - BarWidth), std::max(1, h - top - BarWidth));
    scrollMapV->setGeometry(w - BarWidth, top, BarWidth, std::max(1, h - top - BarWidth));
    scrollMapH->setGeometry(0, h - BarWidth, std::max(1, w - BarWidth), BarWidth);
    SetScrollBars(*scrollMapH, *scrollMapV, MapScrollRanges(picMap->width(), picMap->height()), MapPanelScrollBars);
}

void frmMiniMap::resizeEvent(QResizeEvent* event) {
    Panel::resizeEvent(event);
    FormResize();
}

// Runs every 50 ms to notice that the pointer has left the view. The tool tip stays only if this
// window is active and the pointer is over the view with no drag going on, or the palette asks to
// keep it.
void frmMiniMap::HideTimer() {
    if (PreviewDepth > 0 || PanelKind == -1) return;
    bool keep = false;
    if (QApplication::activeWindow() == window()) {
        const QPoint p = picMap->mapFromGlobal(QCursor::pos());
        // During a drag the cursor fill, hover position and location text are left alone, even
        // when the pointer goes outside the view.
        if (DragActive == 0) {
            if (!picMap->rect().contains(p)) {
                ToolCursor.fill = ToolCursor.border = 0;
                HoverPosition = {-1, -1, -1};
                if (txtLocation->text() != QString()) txtLocation->clear();
            } else {
                keep = true;
            }
        }
        if (PaletteKeepsToolTip()) keep = true;
    }
    if (!keep) Call(MapPanel.hideToolTip);
}

// Handles events for the zoom edit, the object list and the view. True means the event is used up;
// false lets the widget handle it as usual.
bool frmMiniMap::eventFilter(QObject* watched, QEvent* event) {
    if (watched == listZoom->lineEdit() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ApplyZoom();
            return true;
        }
        return false;
    }
    if (watched == listObjects->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton) {
            QListWidgetItem* item = listObjects->itemAt(mouse->position().toPoint());
            if (item) {
                // Selecting the row first updates ObjectListIndex through the row signal, so the
                // menu acts on the object under the pointer. A right click on empty space opens no
                // menu but is still used up.
                listObjects->setCurrentItem(item);
                Call(MapPanel.popUpEditMenu);
            }
            return true;
        }
        return false;
    }
    if (watched != picMap) return Panel::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::Wheel: {
            auto* wheel = static_cast<QWheelEvent*>(event);
            const QPointF at = wheel->position();
            MouseWheel(wheel->modifiers() & Qt::ControlModifier, wheel->angleDelta().y(), at.x(), at.y());
            return true;
        }
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            // The route tool gets first claim on a key and may consume it, Page Up and Page Down
            // included. A key it declines goes on to the layer handling below.
            if (MapTool == 5 && MapPanelParts.routeKey && MapPanelParts.routeKey(key)) return true;
            if (key->key() != Qt::Key_PageUp && key->key() != Qt::Key_PageDown) return false;
            MoveEditorLayer(key->key() == Qt::Key_PageUp ? 1 : -1);
            // Changing the layer moves no pointer, so no mouse event would follow. The hover is
            // refreshed by hand if the pointer is over the view.
            const QPoint p = picMap->mapFromGlobal(QCursor::pos());
            if (picMap->rect().contains(p)) Call(MapPanelParts.refreshHover, p.x(), p.y());
            return true;
        }
        case QEvent::MouseButtonPress: Call(MapPanelParts.mousePress, static_cast<QMouseEvent*>(event)); return true;
        case QEvent::MouseMove: Call(MapPanelParts.mouseMove, static_cast<QMouseEvent*>(event)); return true;
        case QEvent::MouseButtonRelease:
            Call(MapPanelParts.mouseRelease, static_cast<QMouseEvent*>(event));
            return true;
        case QEvent::MouseButtonDblClick:
            Call(MapPanelParts.doubleClick, static_cast<QMouseEvent*>(event));
            return true;
        case QEvent::Resize:
            // The device is retargeted only when the view is ready, a map kind is shown and no
            // preview is running. The event is passed on either way so that the widget still
            // handles its own resize.
            if (ViewReady && IsMapPanelKind(PanelKind) && PreviewDepth == 0) {
                RetargetView();
                if (running_) Loop().RefreshActiveMaps(0);
            }
            return false;
        default: return false;
    }
}

// Both panel kinds are served by the same class, which adapts through PanelKind. The factories
// keep the media pointer, so the object must outlive them; null is allowed and gives a panel that
// does not run the loop.
void RegisterMapPanels(EditorMedia* media) {
    for (int32_t kind : {MapPanelKind, InterfacePanelKind})
        PanelFactories::Register(kind, [media](mdiMain& main, QWidget* parent) {
            return new frmMiniMap(main, media, parent);
        });
}

}  // namespace tk
