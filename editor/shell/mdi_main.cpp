/*
 * Builds the editor's main window: the side panel with the project tree, the menu bar, the popups
 * and the two timers, and connects them to what they start. Dialogs and tools are reached through
 * openers_, and an item whose opener is empty is hidden; engine work goes through hooks_, which is
 * filled with defaults here. Edit commands are not carried out here but sent on as signals, after
 * their listeners had a chance to update which items are enabled. File, Game and Help items are
 * refreshed as their menus open.
 */
#include "editor/shell/mdi_main.h"
#include "editor/shell/game_test.h"
#include "editor/shell/translate_form.h"

#include "editor/project/editor_addresses.h"
#include "editor/project/editor_paths.h"
#include "editor/project/editor_state.h"
#include "editor/shell/panel.h"
#include "editor/shell/popup_menus.h"
#include "editor/shell/tips_window.h"
#include "editor/shell/upgrade_notice.h"
#include "editor/shell/window_utilities.h"
#include "engine/base/settings.h"
#include "engine/input/input_devices.h"
#include "engine/load/data_defaults.h"
#include "engine/load/resource_release.h"
#include "engine/render/device_setup.h"
#include "engine/render/direct3d.h"
#include "engine/session/audio_backend.h"
#include "engine/session/logs.h"
#include "engine/session/resource_loading.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>

#include <utility>

namespace tk {

namespace {

// The object name need not be unique: items that form a row share one name and are told apart by
// ControlIndexProperty, so both have to be kept in step with code that looks them up.
QAction* MenuItem(QMenu* menu, const char* name, const char* caption, const QKeySequence& shortcut = {}) {
    QAction* item = menu->addAction(QString::fromUtf8(caption));
    item->setObjectName(QLatin1String(name));
    item->setShortcut(shortcut);
    return item;
}

QMenu* TopMenu(QMenuBar* bar, const char* name, const char* caption) {
    QMenu* menu = bar->addMenu(QString::fromUtf8(caption));
    menu->setObjectName(QLatin1String(name));
    return menu;
}

// An address that fails the check is dropped without a message, so callers may pass an empty or
// unusable one.
void OpenPage(const QString& address) {
    if (IsOpenableAddress(address)) QDesktopServices::openUrl(QUrl(address));
}

QString HelpFolder() { return QDir(EditorShareFolder()).filePath(QStringLiteral("Help")); }

}  // namespace

mdiMain::mdiMain(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("mdiMain"));
    setWindowTitle(QStringLiteral("Tessark"));
    timerReturn = new QTimer(this);
    timerReturn->setObjectName(QStringLiteral("timerReturn"));
    // Single-shot: one start gives one timeout, and starting it again while it runs begins the 50
    // ms anew.
    timerReturn->setInterval(50);
    timerReturn->setSingleShot(true);
    connect(timerReturn, &QTimer::timeout, this, &mdiMain::timerReturn_Timer);
    timerEditEdit = new QTimer(this);
    timerEditEdit->setObjectName(QStringLiteral("timerEditEdit"));
    // Puts the Edit command off until control is back in the event loop, so that its listeners run
    // after the menu's own handler has returned.
    timerEditEdit->setInterval(1);
    timerEditEdit->setSingleShot(true);
    connect(timerEditEdit, &QTimer::timeout, this, &mdiMain::mnuEditEditEvent);
    BuildMapTimers();
    BuildSidePanel();
    BuildMenus();
    BuildPopups();
    InstallDefaults();
    // Has to come after the menus are built, since it sets the visibility of their items. The
    // empty set hides everything that needs an opener until the real ones are given.
    SetOpeners({});
}

// Qt deletes a widget's remaining children in the base class destructor, which runs after this
// body. Bars given back here escape that; without a panel they are deleted along with the window.
mdiMain::~mdiMain() {
    // Lent side bars go back to their panel, which may still use them.
    if (panel_)
        for (QWidget* bar : hostedSideBars_) bar->setParent(panel_);
}

// Fills hooks_ and the release steps with the real engine calls. Anything that replaces one of
// them has to do so after this has run, or it is overwritten.
void mdiMain::InstallDefaults() {
    hooks_.initResources = [](int32_t kinds) { InitResources(kinds); };
    hooks_.terminateResources = [](int32_t kinds) { TerminateResources(kinds); };
    hooks_.stopAllSounds = [] { StopAllSounds(); };
    hooks_.initializeData = [] { InitializeData(false); };
    // Asks the event loop to end and returns, so the code after a call of this hook still runs.
    hooks_.endProgram = [] { QCoreApplication::exit(0); };
    hooks_.captureMapView = CaptureMapView;
    hooks_.moveToTrash = [](const QString& path) { return QFile::moveToTrash(path); };
    InstallReloadDefaults();
    // Lists the visible top-level windows except this one and open menus, by object name, or by
    // class name where none is set.
    hooks_.loadedForms = [this] {
        QStringList names;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window != this && window->isWindow() && window->isVisible() && !qobject_cast<QMenu*>(window))
                names << (window->objectName().isEmpty() ? QString::fromLatin1(window->metaObject()->className())
                                                         : window->objectName());
        return names;
    };
    // The order is part of the meaning: InsertReleaseStep places further steps relative to these
    // names, so renaming one changes where such a step lands.
    releaseSteps_ = {
        {QStringLiteral("CloseLog"), [] { CloseLog(); }, true},
        {QStringLiteral("TerminateGraphics"), [] { TerminateGraphics(); }, true},
        {QStringLiteral("ReleaseDirectInput"), [] { ReleaseDirectInput(); }, false},
        {QStringLiteral("ReleaseDirect3D"), [] { ReleaseDirect3D(); }, false},
        {QStringLiteral("ReleaseDirectX"), [] { ReleaseDirectX(); }, false},
    };
}

// Puts the step directly in front of the first one with that name: with "ReleaseDirect3D" it lands
// between ReleaseDirectInput and ReleaseDirect3D. An unknown name raises nothing; the step then
// goes to the end.
void mdiMain::InsertReleaseStep(const QString& before, ReleaseStep step) {
    auto at = std::find_if(releaseSteps_.begin(), releaseSteps_.end(),
                           [&before](const ReleaseStep& existing) { return existing.name == before; });
    releaseSteps_.insert(at, std::move(step));
}

void mdiMain::BuildSidePanel() {
    auto* central = new QWidget(this);
    auto* row = new QHBoxLayout(central);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    picSide = new QWidget(central);
    picSide->setObjectName(QStringLiteral("picSide"));
    picSide->setFixedWidth(240);
    for (int index = 0; index < 2; ++index) {
        cmdSite[index] = new QPushButton(picSide);
        cmdSite[index]->setObjectName(QStringLiteral("cmdSite"));
        cmdSite[index]->setProperty(ControlIndexProperty, index);
        // picSide has no layout, so its children are placed by hand: the buttons fill y 0 to 24
        // and y 24 to 48 across the fixed width of 240.
        cmdSite[index]->setGeometry(0, 24 * index, 240, 24);
    }
    const EditorAddresses addresses;
    const QString& siteName = addresses[EditorAddress::SiteName];
    const QString& socialName = addresses[EditorAddress::SocialName];
    cmdSite[0]->setText(QStringLiteral("Visit ") + siteName);
    cmdSite[1]->setText(socialName + QStringLiteral(" Page"));
    // A button shows only when there is both a name to put on it and an address that can be
    // opened. This is decided once, while the window is built.
    cmdSite[0]->setVisible(!siteName.isEmpty() && IsOpenableAddress(addresses[EditorAddress::WebSite]));
    cmdSite[1]->setVisible(!socialName.isEmpty() && IsOpenableAddress(addresses[EditorAddress::SocialPage]));
    // The address is read at the click, not captured here.
    connect(cmdSite[0], &QPushButton::clicked, this, [] { OpenPage(ReadAddress(EditorAddress::WebSite)); });
    connect(cmdSite[1], &QPushButton::clicked, this, [] { OpenPage(ReadAddress(EditorAddress::SocialPage)); });
    treeProject = new QTreeWidget(picSide);
    treeProject->setObjectName(QStringLiteral("treeProject"));
    treeProject->setHeaderHidden(true);
    // The tree's own drag and drop is off, yet its viewport accepts drops: the event filter
    // installed below lets this window see them before the tree does.
    treeProject->setDragDropMode(QAbstractItemView::NoDragDrop);
    treeProject->viewport()->setAcceptDrops(true);
    treeProject->viewport()->installEventFilter(this);
    // The signal also comes with no item, for example when the tree is emptied, and while
    // selecting_ is set; neither may start a selection.
    connect(treeProject, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current) {
        if (!selecting_ && current) SelectNode(current, false);
    });
    // Collapsing the current node leaves it current, so currentItemChanged stays silent and the
    // node is selected again from here.
    connect(treeProject, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* node) {
        if (node == treeProject->currentItem()) SelectNode(node, false);
    });
    picSide->installEventFilter(this);
    picSide->hide();
    panelArea_ = new QWidget(central);
    panelArea_->setObjectName(QStringLiteral("panelArea"));
    auto* grid = new QGridLayout(panelArea_);
    grid->setContentsMargins(0, 0, 0, 0);
    row->addWidget(picSide);
    // The stretch of 1 gives the panels all the width the fixed side panel leaves, or the whole
    // window while that is hidden.
    row->addWidget(panelArea_, 1);
    setCentralWidget(central);
}

// The calls add menus to the bar from left to right, so their order is the order on screen.
void mdiMain::BuildMenus() {
    BuildFileMenu();
    BuildEditMenu();
    BuildOtherMenus();
    BuildHelpMenu();
}

void mdiMain::BuildFileMenu() {
    mnuFile = TopMenu(menuBar(), "mnuFile", "&File");
    mnuFileNew = MenuItem(mnuFile, "mnuFileNew", "&New Game...", QKeySequence(Qt::CTRL | Qt::Key_N));
    mnuFileOpen = MenuItem(mnuFile, "mnuFileOpen", "&Open Game...", QKeySequence(Qt::CTRL | Qt::Key_O));
    mnuFileClose = MenuItem(mnuFile, "mnuFileClose", "&Close Game", QKeySequence(Qt::SHIFT | Qt::Key_F4));
    mnuFile->addSeparator();
    mnuFileSave = MenuItem(mnuFile, "mnuFileSave", "&Save", QKeySequence(Qt::CTRL | Qt::Key_S));
    mnuFile->addSeparator();
    mnuFileExit = MenuItem(mnuFile, "mnuFileExit", "E&xit");
    connect(mnuFile, &QMenu::aboutToShow, this, &mdiMain::mnuFile_Click);
    // The opener is looked up when the item is used, not when it is connected, so SetOpeners can
    // exchange it at any time without connecting again.
    connect(mnuFileNew, &QAction::triggered, this, [this] {
        if (openers_.newGame) openers_.newGame(this);
    });
    connect(mnuFileOpen, &QAction::triggered, this, [this] {
        if (openers_.openGame) openers_.openGame(this);
    });
    connect(mnuFileClose, &QAction::triggered, this, &mdiMain::mnuFileClose_Click);
    connect(mnuFileSave, &QAction::triggered, this, &mdiMain::mnuFileSave_Click);
    connect(mnuFileExit, &QAction::triggered, this, &mdiMain::mnuFileExit_Click);
}

void mdiMain::BuildEditMenu() {
    mnuEdit = TopMenu(menuBar(), "mnuEdit", "&Edit");
    mnuEditCancel = MenuItem(mnuEdit, "mnuEditCancel", "Cancel");
    mnuEdit->addSeparator();
    mnuEditEdit = MenuItem(mnuEdit, "mnuEditEdit", "&Edit");
    mnuEdit->addSeparator();
    mnuEditUndo = MenuItem(mnuEdit, "mnuEditUndo", "&Undo", QKeySequence(Qt::CTRL | Qt::Key_Z));
    mnuEditRedo = MenuItem(mnuEdit, "mnuEditRedo", "&Redo", QKeySequence(Qt::CTRL | Qt::Key_Y));
    mnuEdit->addSeparator();
    mnuEditCut = MenuItem(mnuEdit, "mnuEditCut", "Cu&t", QKeySequence(Qt::CTRL | Qt::Key_X));
    mnuEditCopy = MenuItem(mnuEdit, "mnuEditCopy", "&Copy", QKeySequence(Qt::CTRL | Qt::Key_C));
    mnuEditPaste = MenuItem(mnuEdit, "mnuEditPaste", "&Paste", QKeySequence(Qt::CTRL | Qt::Key_V));
    mnuEdit->addSeparator();
    mnuEditMove = mnuEdit->addMenu(QStringLiteral("Move"));
    mnuEditMove->setObjectName(QStringLiteral("mnuEditMove"));
    const char* moves[] = {"to Front", "Forward", "Backward", "to Back"};
    // The index is captured by value and sent with the signal: "to Front" is 0, "Forward" 1,
    // "Backward" 2 and "to Back" 3. Reordering the captions changes what the listeners receive.
    for (int16_t index = 0; index < 4; ++index) {
        mnuEditMoveAction[index] = MenuItem(mnuEditMove, "mnuEditMoveAction", moves[index]);
        mnuEditMoveAction[index]->setProperty(ControlIndexProperty, index);
        connect(mnuEditMoveAction[index], &QAction::triggered, this, [this, index] {
            EditCommand(mnuEditMoveAction[index], [this, index] { emit mnuEditMoveEvent(index); });
        });
    }
    mnuEdit->addSeparator();
    mnuEditDelete = MenuItem(mnuEdit, "mnuEditDelete", "&Delete", QKeySequence(Qt::Key_Delete));
    // Hides the whole menu through its entry in the bar; the menu and its items still exist.
    mnuEdit->menuAction()->setVisible(false);

    connect(mnuEdit, &QMenu::aboutToShow, this, &mdiMain::mnuEdit_Click);
    const std::pair<QAction*, void (mdiMain::*)()> commands[] = {
        {mnuEditUndo, &mdiMain::mnuEditUndoEvent},     {mnuEditRedo, &mdiMain::mnuEditRedoEvent},
        {mnuEditCopy, &mdiMain::mnuEditCopyEvent},     {mnuEditPaste, &mdiMain::mnuEditPasteEvent},
        {mnuEditDelete, &mdiMain::mnuEditDeleteEvent},
    };
    // The item and the signal are copied into each handler, because the table is gone when this
    // method returns. Every command in it takes the same path through EditCommand.
    for (const auto& [item, signal] : commands)
        connect(item, &QAction::triggered, this,
                [this, item = item, signal = signal] { EditCommand(item, [this, signal] { (this->*signal)(); }); });
    // Cut has no signal of its own: it is a copy followed by a delete. The copy must come first,
    // while there is still something to copy. Only the Cut item's state is checked, not those of
    // Copy and Delete.
    connect(mnuEditCut, &QAction::triggered, this, [this] {
        EditCommand(mnuEditCut, [this] {
            emit mnuEditCopyEvent();
            emit mnuEditDeleteEvent();
        });
    });
    connect(mnuEditEdit, &QAction::triggered, this,
            [this] { EditCommand(mnuEditEdit, [this] { timerEditEdit->start(); }); });
}

// A shortcut triggers a command without opening the menu, so the states may date from an earlier
// selection. Asking the listeners again first and then testing the item keeps, say, Ctrl+V from
// pasting where pasting is no longer possible.
void mdiMain::EditCommand(QAction* item, const std::function<void()>& raise) {
    mnuEdit_Click();
    if (item->isEnabled()) raise();
}

void mdiMain::mnuEdit_Click() {
    // Move starts out disabled each time, so a listener that supports it has to enable it on every
    // mnuEditEvent. EditCommand reads the states right after the emit, so listeners must be
    // connected directly, not queued.
    mnuEditMove->setEnabled(false);
    emit mnuEditEvent();
}

void mdiMain::BuildOtherMenus() {
    mnuMap = TopMenu(menuBar(), "mnuMap", "&Map");
    QMenu* operations = mnuMap->addMenu(QStringLiteral("&Operations"));
    operations->setObjectName(QStringLiteral("mnuMapOperations"));
    mnuMapExport[0] = MenuItem(operations, "mnuMapExport", "Export Pic Series");
    mnuMapExport[1] = MenuItem(operations, "mnuMapExport", "Export Big Pic");
    mnuMapExport[0]->setProperty(ControlIndexProperty, 0);
    mnuMapExport[1]->setProperty(ControlIndexProperty, 1);
    mnuMapNew = MenuItem(mnuMap, "mnuMapNew", "&New");
    mnuMapDuplicate = MenuItem(mnuMap, "mnuMapDuplicate", "D&uplicate");
    mnuMapDelete = MenuItem(mnuMap, "mnuMapDelete", "&Delete");
    mnuMapProperties = MenuItem(mnuMap, "mnuMapProperties", "&Properties...");
    mnuMap->menuAction()->setVisible(false);
    mnuView = TopMenu(menuBar(), "mnuView", "&View");
    QMenu* camera = mnuView->addMenu(QStringLiteral("&Camera"));
    camera->setObjectName(QStringLiteral("mnuViewCamera"));
    // The captions pass through fromUtf8, so the degree sign only comes out right if the compiler
    // stores it as UTF-8.
    const char* modes[] = {"Standard 45\u00B0", "Top", "Front", "3D Perspective"};
    for (int index = 0; index < 4; ++index) {
        mnuViewCameraMode[index] = MenuItem(camera, "mnuViewCameraMode", modes[index]);
        mnuViewCameraMode[index]->setProperty(ControlIndexProperty, index);
        mnuViewCameraMode[index]->setCheckable(true);
    }
    // Qt shows the text after the tab in the shortcut column but binds no key to it; Page Up and
    // Page Down must be handled apart from these items.
    const char* layers[] = {"Move Up Layer\tPgUp", "Move Down Layer\tPgDn"};
    for (int index = 0; index < 2; ++index) {
        mnuViewLayer[index] = MenuItem(mnuView, "mnuViewLayer", layers[index]);
        mnuViewLayer[index]->setProperty(ControlIndexProperty, index);
    }
    mnuViewGotoPixel = MenuItem(mnuView, "mnuViewGotoPixel", "Goto Location");
    mnuView->menuAction()->setVisible(false);
    mnuGame = TopMenu(menuBar(), "mnuGame", "&Game");
    mnuGameTest = MenuItem(mnuGame, "mnuGameTest", "&Test Game...", QKeySequence(Qt::Key_F5));
    mnuGameBuild = MenuItem(mnuGame, "mnuGameBuild", "&Build Game...");
    connect(mnuGame, &QMenu::aboutToShow, this, &mdiMain::mnuGame_Click);
    connect(mnuGameTest, &QAction::triggered, this, [this] {
        if (openers_.testGame && mnuGameTest->isEnabled()) openers_.testGame(this);
    });
    connect(mnuGameBuild, &QAction::triggered, this, [this] {
        // The checks run from left to right, so ConfirmTestable is reached only when there is
        // something to open and the item is enabled. Its refusal stops the build.
        if (openers_.buildGame && mnuGameBuild->isEnabled() && ConfirmTestable(*this, QStringLiteral("building")))
            openers_.buildGame(this);
    });
    mnuTools = TopMenu(menuBar(), "mnuTools", "&Tools");
    BuildToolItems();
    // Called once the Map and View items exist, as connecting them needs the pointers set above.
    ConnectMapMenus();
}

void mdiMain::BuildToolItems() {
    mnuToolsUpdate = MenuItem(mnuTools, "mnuToolsUpdate", "&Update Resources");
    mnuToolsUnused = MenuItem(mnuTools, "mnuToolsUnused", "Show U&nused Resources");
    mnuToolsOptimize = MenuItem(mnuTools, "mnuToolsOptimize", "Optimi&ze Resources");
    mnuToolsProfiler = MenuItem(mnuTools, "mnuToolsProfiler", "Resource &Profiler");
    mnuToolsJuke = MenuItem(mnuTools, "mnuToolsJuke", "&Music Player");
    mnuToolsOptions = MenuItem(mnuTools, "mnuToolsOptions", "&Options");
    ConnectToolItems();
}

// Builds the fixed part of the popup, a separator and the dictionary entry, then starts it with an
// empty list of suggestions. The separator carries a name so that it can be found again.
void mdiMain::BuildSpellingPopup() {
    mnuSpelling = new QMenu(this);
    mnuSpelling->setObjectName(QStringLiteral("mnuSpelling"));
    mnuSpelling->setTitle(QStringLiteral("POPUP: Spelling"));
    mnuSpelling->addSeparator()->setObjectName(QStringLiteral("mnuSpellingLine"));
    mnuSpellingAdd = MenuItem(mnuSpelling, "mnuSpellingAdd", "Add to Dictionary");
    connect(mnuSpellingAdd, &QAction::triggered, this, &mdiMain::mnuSpellingAdd_Click);
    SetSpellingSuggestions({});
}

void mdiMain::BuildHelpMenu() {
    mnuHelp = TopMenu(menuBar(), "mnuHelp", "&Help");
    mnuHelpBeginner = MenuItem(mnuHelp, "mnuHelpBeginner", "Beginner's Tutorial", QKeySequence(Qt::Key_F1));
    mnuHelpPlatformer = MenuItem(mnuHelp, "mnuHelpPlatformer", "Platformer Tutorial");
    mnuHelpScripting = MenuItem(mnuHelp, "mnuHelpScripting", "Scripting Tutorial");
    mnuHelp->addSeparator();
    mnuHelpDocumentation = MenuItem(mnuHelp, "mnuHelpDocumentation", "&Documentation");
    mnuHelpTutorials = MenuItem(mnuHelp, "mnuHelpTutorials", "&Tutorials");
    mnuHelpForum = MenuItem(mnuHelp, "mnuHelpForum", "&Forum");
    mnuHelpContact = MenuItem(mnuHelp, "mnuHelpContact", "&Contact Developer");
    mnuHelp->addSeparator();
    mnuHelpBug = MenuItem(mnuHelp, "mnuHelpBug", "&Submit Bug");
    mnuHelp->addSeparator();
    mnuHelpTips = MenuItem(mnuHelp, "mnuHelpTips", "T&ips");
    mnuHelpNew = MenuItem(mnuHelp, "mnuHelpNew", "&What's New?");
    mnuHelpAbout = MenuItem(mnuHelp, "mnuHelpAbout", "&About");
    const std::pair<QAction*, const char*> topics[] = {{mnuHelpBeginner, "beginner/Tutorial.html"},
                                                       {mnuHelpPlatformer, "platformer/Tutorial.html"},
                                                       {mnuHelpScripting, "scripting/Tutorial.html"}};
    // The handlers keep only the pointer to the topic, which is enough because string literals
    // last for the whole run. The help folder is worked out anew at each use.
    for (const auto& [item, topic] : topics)
        connect(item, &QAction::triggered, this,
                [this, topic = topic] { ShowHelpTopic(this, HelpFolder(), QLatin1String(topic)); });
    const std::pair<QAction*, const char*> pages[] = {{mnuHelpDocumentation, "/wiki/"},
                                                      {mnuHelpTutorials, "/tutorials.htm"},
                                                      {mnuHelpAbout, "/team.htm"}};
    for (const auto& [item, path] : pages)
        connect(item, &QAction::triggered, this, [path = path] {
            // Built from the web site's address at the moment of the click; OpenPage then drops
            // the result if it cannot be opened.
            OpenPage(AddressPage(ReadAddress(EditorAddress::WebSite), QLatin1String(path)));
        });
    connect(mnuHelpForum, &QAction::triggered, this, [] { OpenPage(ReadAddress(EditorAddress::Forum)); });
    connect(mnuHelpContact, &QAction::triggered, this, [this] {
        if (openers_.feedback) openers_.feedback(this);
    });
    connect(mnuHelpBug, &QAction::triggered, this, [this] {
        if (openers_.bugReport) openers_.bugReport(this);
    });
    connect(mnuHelpTips, &QAction::triggered, this, [this] {
        // The dialog lives on the stack: exec blocks until it is closed, and it is destroyed when
        // the handler ends.
        frmHelpTip tips(this);
        tips.exec();
    });
    connect(mnuHelpNew, &QAction::triggered, this, [this] {
        frmHelpNew notice(this);
        notice.exec();
    });
    // Refreshed at each opening, so a help folder or an address that appears while the editor runs
    // is picked up; the call below sets the first state.
    connect(mnuHelp, &QMenu::aboutToShow, this, &mdiMain::RefreshHelpItems);
    RefreshHelpItems();
}

// Needs all Help items to exist, as both BuildHelpMenu and SetOpeners call it. The tutorials
// depend on the folder alone, not on whether each topic's page is in it. Documentation, Tutorials
// and About stand or fall together, since all three are pages of the web site.
void mdiMain::RefreshHelpItems() {
    const bool help = QDir(HelpFolder()).exists();
    for (QAction* item : {mnuHelpBeginner, mnuHelpPlatformer, mnuHelpScripting}) item->setVisible(help);
    const EditorAddresses addresses;
    for (QAction* item : {mnuHelpDocumentation, mnuHelpTutorials, mnuHelpAbout})
        item->setVisible(IsOpenableAddress(addresses[EditorAddress::WebSite]));
    mnuHelpForum->setVisible(IsOpenableAddress(addresses[EditorAddress::Forum]));
    mnuHelpContact->setVisible(static_cast<bool>(openers_.feedback));
    mnuHelpBug->setVisible(static_cast<bool>(openers_.bugReport));
}

// These menus belong to the window but are not put in the menu bar. The effect menu reports its
// choice through a callback, passed on here as mnuEffectEvent with the chosen index.
void mdiMain::BuildPopups() {
    mnuActorTemplate = CreateActorTemplateMenu(this);
    mnuEffect = CreateEffectMenu(this, [this](int16_t index) { emit mnuEffectEvent(index); });
    mnuEditVariables = CreateEditVariablesMenu(this);
    mnuFolder = CreateFolderMenu(this);
    mnuImport = CreateImportMenu(this);
    mnuInterface = CreateInterfaceMenu(this);
    mnuResource = CreateResourceMenu(this);
    BuildSpellingPopup();
}

// Replaces the whole set, never merges: passing one with only newGame filled hides Open, Test,
// Build and the tool items, even if they had openers before. To change a single opener, pass the
// others along with it.
void mdiMain::SetOpeners(MainWindowOpeners openers) {
    openers_ = std::move(openers);
    mnuFileNew->setVisible(static_cast<bool>(openers_.newGame));
    mnuFileOpen->setVisible(static_cast<bool>(openers_.openGame));
    mnuGameTest->setVisible(static_cast<bool>(openers_.testGame));
    mnuGameBuild->setVisible(static_cast<bool>(openers_.buildGame));
    mnuToolsUpdate->setVisible(static_cast<bool>(openers_.updateResources));
    mnuToolsUnused->setVisible(static_cast<bool>(openers_.unusedResources));
    mnuToolsOptimize->setVisible(static_cast<bool>(openers_.optimizeResources));
    mnuToolsProfiler->setVisible(static_cast<bool>(openers_.resourceProfiler));
    mnuToolsJuke->setVisible(static_cast<bool>(openers_.musicPlayer));
    mnuToolsOptions->setVisible(static_cast<bool>(openers_.options));
    RefreshHelpItems();
}

void mdiMain::Translate(const std::function<void(QWidget*)>& translateForm) {
    // An empty function means there is nothing to translate with, and the captions stay as built.
    if (translateForm) translateForm(this);
}

void mdiMain::mnuFile_Click() {
    mnuFileClose->setEnabled(!GameFolder.isEmpty());
    QTreeWidgetItem* selected = treeProject->currentItem();
    // Saving needs a selected node and a panel whose kind is none of the four excluded here. With
    // kind 5 and a node called "Hero" the item reads "Save Hero"; with kind 3 it reads "Save" and
    // is greyed out.
    const bool saves = selected && PanelKind != 0 && PanelKind != 1 && PanelKind != 3 && PanelKind != 25;
    mnuFileSave->setText(saves ? QStringLiteral("Save ") + selected->text(0) : QStringLiteral("Save"));
    mnuFileSave->setEnabled(saves);
}

// An empty GameFolder means no game is open, so there is nothing to test or build. The handlers of
// both items check the state set here.
void mdiMain::mnuGame_Click() {
    mnuGameTest->setEnabled(!GameFolder.isEmpty());
    mnuGameBuild->setEnabled(!GameFolder.isEmpty());
}

}  // namespace tk
