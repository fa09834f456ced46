#pragma once

// The editor's main window: the menu bar, the side panel with the link
// buttons and the project tree, one editing panel at a time in the central
// area, the hidden pop-up menus, and the switching, closing, saving and
// shut-down that every panel relies on. What other modules provide (the
// start page, the windows opened from the menus, the releases of what
// start-up made, the map editor's clipboard) is installed by the program.

#include "editor/shell/map_export.h"
#include "editor/shell/translate_form.h"

#include <QMainWindow>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

class QAction;
class QMenu;
class QPushButton;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

namespace tk {

class Panel;

// One release of what start-up made, run by the window's unload in list
// order; those marked run also when the editor ends at once with other
// windows still open.
struct ReleaseStep {
    QString name;
    std::function<void()> run;
    bool onEarlyEnd = false;
};

// The windows the menus open; an item whose window is not installed is
// hidden. Each is shown with the main window as owner.
struct MainWindowOpeners {
    std::function<void(QWidget* owner)> newGame;   // frmNew from the File menu, modal
    std::function<void(QWidget* owner)> openGame;  // frmOpen, modal
    std::function<void(QWidget* owner)> testGame;  // Game > Test
    std::function<void(QWidget* owner)> buildGame; // Game > Build
    std::function<void(QWidget* owner)> bugReport; // frmBug, modal
    // frmHelpComment: modal from Help; the first close shows it without an
    // owner and not modally (owner null).
    std::function<void(QWidget* owner)> feedback;
    std::function<void(QWidget* owner)> options;      // frmOptions, modal
    std::function<void(QWidget* owner)> musicPlayer;  // frmJuke, modal
    std::function<void(QWidget* owner)> updateResources = {};  // frmUpdate, modal
    std::function<void(QWidget* owner)> unusedResources = {};    // frmResourcesUnused, modal
    std::function<void(QWidget* owner)> optimizeResources = {};  // frmResourcesOptimize, modal
    std::function<void(QWidget* owner)> resourceProfiler = {};   // frmResourcesProfiler, modal
};

// What the window does through other modules. Every entry may be empty
// (nothing is done), except where a default is given.
struct MainWindowHooks {
    // The resource loader and its release (default: the engine's).
    std::function<void(int32_t kinds)> initResources;
    std::function<void(int32_t kinds)> terminateResources;
    // The start page as a loading screen: resets the rendering device with
    // the present parameters and sets the engine's view size to the start
    // page's inner size.
    std::function<void()> resetDeviceToStartPage;
    // Makes the start page's window the device's window again after the
    // map panel.
    std::function<void()> resetDeviceWindow;
    // The loading screen's text and progress (0 to 1), and the render
    // preparation that comes before it.
    std::function<void(const QString& text, double progress)> showLoadingProgress;
    // The music player (default StopAllSounds of the engine).
    std::function<void()> stopAllSounds;
    std::function<void()> playJukeSong;
    // The icon lists' rebuilds after a panel of their kind unloads.
    std::function<void()> rebuildEventIcons;
    std::function<void()> rebuildActorTemplateIcons;
    std::function<void()> rebuildEffectIcons;
    // The map editor's object clipboard: empties the slot of one kind.
    std::function<void(int32_t objectKind)> clearObjectClipboardKind;
    // The map editor's edited route: none.
    std::function<void()> clearRouteTarget;
    // Discarding changes reads the project again: the font sets (after a
    // change of fonts), then the game state, the sets, the interfaces and
    // the default input sets (defaults: the engine's), then the script
    // object model. Each raises tk::Error naming the file that failed.
    std::function<void()> reloadFontSets;
    std::function<void()> reloadProject;
    std::function<void()> reloadObjectModel;
    // Close Game's reset of every project record (default: the engine's
    // InitializeData(false)).
    std::function<void()> initializeData;
    // The tool-tip window is unloaded when a project closes.
    std::function<void()> unloadToolTip;
    // The names of the windows still open other than the main window
    // (default: Qt's visible top-level windows).
    std::function<QStringList()> loadedForms;
    // Ends the program at once (default: the application's exit).
    std::function<void()> endProgram;

    // The map panel's commands, which the Map menu runs once it has closed
    // (the panel installs them): a new map or interface (fresh: from the
    // default record, else from the copy in the panel's new-map record),
    // a duplicate of the one edited, and its properties dialog.
    std::function<void(bool fresh)> mapNew;
    std::function<void()> mapDuplicate;
    std::function<void()> mapProperties;
    // The map panel shows the camera mode just chosen: its "layers" button
    // as DisplayToggles holds it and, for Front (2), its walls-height
    // slider at its maximum.
    std::function<void(int32_t mode)> showCameraMode;
    // Map > Export's drawing of one piece (default: CaptureMapView).
    MapViewCapture captureMapView;
    // Map > Delete puts an older backup of the deleted file in the trash
    // (default: QFile::moveToTrash); false when it could not.
    std::function<bool(const QString& path)> moveToTrash;
};

class mdiMain : public QMainWindow {
    Q_OBJECT

public:
    explicit mdiMain(QWidget* parent = nullptr);
    ~mdiMain() override;

    // Installation by the program.
    void SetOpeners(MainWindowOpeners openers);
    MainWindowHooks& Hooks() { return hooks_; }
    // The start page, shown as the panel of kind 0 and used as the loading
    // screen; setBrowserVisible shows or hides its browser.
    void SetStartPage(QWidget* page, std::function<void(bool visible)> setBrowserVisible);
    QWidget* StartPage() const { return startPage_; }
    // The start page as the loading screen: its browser hidden, the page
    // shown and the device presenting into it.
    void ShowLoadingScreen();
    // Runs the translation of the window (its menus and pop-ups included).
    void Translate(const std::function<void(QWidget*)>& translateForm);
    // Another editor was running when this one started: the crash mark is
    // never cleared.
    void SetOtherInstanceRunning(bool running) { otherInstance_ = running; }
    // The unload's releases, in order: "CloseLog", "TerminateGraphics",
    // "ReleaseDirectInput", "ReleaseDirect3D", "ReleaseDirectX" to begin
    // with; the program inserts its own among them.
    std::vector<ReleaseStep>& ReleaseSteps() { return releaseSteps_; }
    // Before the step of that name; at the end when there is none.
    void InsertReleaseStep(const QString& before, ReleaseStep step);

    // The project tree's nodes: the key, the text and the tag that chooses
    // the panel.
    // The key is where the translation looks for a node's key.
    static constexpr int KeyRole = TreeNodeKeyRole;
    static constexpr int TagRole = TreeNodeKeyRole + 1;
    // The key of the node's picture in the tree's image list.
    static constexpr int ImageRole = TreeNodeKeyRole + 2;
    QTreeWidgetItem* AddNode(QTreeWidgetItem* parent, const QString& key, const QString& text, const QString& tag);
    static QString NodeKey(const QTreeWidgetItem* node);
    static QString NodeTag(const QTreeWidgetItem* node);
    QTreeWidgetItem* FindNode(const QString& key) const;

    // Panel switching.
    void SelectNode(QTreeWidgetItem* node, bool selectInTree);
    bool ReturnToProjectNode(const QString& action);
    void LoadEditorResources(int32_t kinds, bool closeFirst);
    void picSide_Resize();
    void timerReturn_Timer();
    Panel* ActivePanel() const { return panel_; }
    // The node made the tree's current one without showing its panel.
    void MarkSelected(QTreeWidgetItem* node) { SelectInTree(node); }
    // The start page's web browser shown or hidden.
    void ShowStartPageBrowser(bool visible) { SetBrowserVisible(visible); }

    // Closing and saving.
    bool CloseSafeLoaded(bool returnOnCancel, const QString& action, bool keepOnNo);
    void CloseLoaded(bool keepStartPage);
    bool CloseProject(const QString& action);
    void ClearObjectClipboard();
    void mnuFileSave_Click();
    void mnuFileClose_Click();
    void mnuFileExit_Click();

    // Dragging a map node (the one shown) onto another node.
    bool DropAllowed(const QTreeWidgetItem* target) const;
    bool DropOn(QTreeWidgetItem* target);
    QTreeWidgetItem* DragNode() const { return dragNode_; }

    // The node whose panel is shown.
    QTreeWidgetItem* ShownNode = nullptr;

    QWidget* picSide;
    QPushButton* cmdSite[2];
    QTreeWidget* treeProject;

    QMenu* mnuFile;
    QAction* mnuFileNew;
    QAction* mnuFileOpen;
    QAction* mnuFileClose;
    QAction* mnuFileSave;
    QAction* mnuFileExit;
    QMenu* mnuEdit;
    QAction* mnuEditCancel;
    QAction* mnuEditEdit;
    QAction* mnuEditUndo;
    QAction* mnuEditRedo;
    QAction* mnuEditCut;
    QAction* mnuEditCopy;
    QAction* mnuEditPaste;
    QMenu* mnuEditMove;
    QAction* mnuEditMoveAction[4];
    QAction* mnuEditDelete;
    QMenu* mnuMap;
    QAction* mnuMapExport[2];
    QAction* mnuMapNew;
    QAction* mnuMapDuplicate;
    QAction* mnuMapDelete;
    QAction* mnuMapProperties;
    QMenu* mnuView;
    QAction* mnuViewCameraMode[4];
    QAction* mnuViewLayer[2];
    QAction* mnuViewGotoPixel;
    QMenu* mnuGame;
    QAction* mnuGameTest;
    QAction* mnuGameBuild;
    QMenu* mnuTools;
    QAction* mnuToolsUpdate;
    QAction* mnuToolsUnused;
    QAction* mnuToolsOptimize;
    QAction* mnuToolsProfiler;
    QAction* mnuToolsJuke;
    QAction* mnuToolsOptions;
    QMenu* mnuHelp;
    QAction* mnuHelpBeginner;
    QAction* mnuHelpPlatformer;
    QAction* mnuHelpScripting;
    QAction* mnuHelpDocumentation;
    QAction* mnuHelpTutorials;
    QAction* mnuHelpForum;
    QAction* mnuHelpContact;
    QAction* mnuHelpBug;
    QAction* mnuHelpTips;
    QAction* mnuHelpNew;
    QAction* mnuHelpAbout;

    QMenu* mnuActorTemplate;
    QMenu* mnuEffect;
    QMenu* mnuEditVariables;
    QMenu* mnuFolder;
    QMenu* mnuImport;
    QMenu* mnuInterface;
    QMenu* mnuResource;
    QMenu* mnuSpelling;
    QAction* mnuSpellingAdd;

    QTimer* timerReturn;
    QTimer* timerEditEdit;
    QTimer* timerMapNew;
    QTimer* timerMapDuplicate;
    QTimer* timerProperties;

    // The Map menu's commands that work here.
    void mnuMapDelete_Click();
    void mnuMapExport_Click(int32_t index);
    // The Tools and View menus' opening steps.
    void mnuTools_Click();
    void mnuView_Click();
    // The View menu's camera (0 Standard 45°, 1 Top, 2 Front, 3 3D
    // Perspective), also chosen by the map panel.
    void mnuViewCameraMode_Click(int32_t index);
    void mnuViewLayer_Click(int32_t index);
    void mnuViewGotoPixel_Click();
    // The spelling pop-up's suggestions ("mnuSpellingWord" items) before
    // "Add to Dictionary"; with none, the one item "Words".
    void SetSpellingSuggestions(const QStringList& words);
    void mnuSpellingAdd_Click();

    // The File, Edit and Game menus' opening steps (also run before an Edit
    // command from a shortcut).
    void mnuFile_Click();
    void mnuEdit_Click();
    void mnuGame_Click();

signals:
    // The events through which the menus reach the shown panel, in order.
    void mnuEditEvent();
    void mnuEditEditEvent();
    void mnuEditUndoEvent();
    void mnuEditRedoEvent();
    void mnuEditCopyEvent();
    void mnuEditPasteEvent();
    void mnuEditDeleteEvent();
    void mnuEditMoveEvent(int16_t index);
    void mnuEffectEvent(int16_t index);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildMenus();
    void BuildFileMenu();
    void BuildEditMenu();
    void BuildOtherMenus();
    void BuildHelpMenu();
    void BuildPopups();
    void BuildSpellingPopup();
    void BuildMapTimers();
    void ConnectMapMenus();
    void BuildToolItems();
    void ConnectToolItems();
    // A resource tool's window, shown from the project node; the profiler
    // weighs every kind of resource, so it loads them all first.
    void RunResourceTool(const std::function<void(QWidget*)>& opener, const QString& action, bool loadAllKinds);
    bool MoveBackupAside(const QString& backup);
    void ClearChildParents(QTreeWidgetItem* node, bool interface);
    void BuildSidePanel();
    void InstallDefaults();
    void InstallReloadDefaults();
    void RefreshHelpItems();
    void EditCommand(QAction* item, const std::function<void()>& raise);

    void ShowStartPage();
    void HideStartPage();
    void SetBrowserVisible(bool visible);
    void CreatePanel(int32_t kind);
    void UnloadPanel();
    void HostSideBars();
    void ShowMenusFor(int32_t kind);
    void SelectInTree(QTreeWidgetItem* node);
    void OpenMap(const QString& tag);
    bool Discard();
    void CloseGame();
    void Unload();
    void EndEarly();

    void TreeMousePress(QMouseEvent* event);
    void TreeMouseMove(QMouseEvent* event);

    MainWindowOpeners openers_;
    MainWindowHooks hooks_;
    std::vector<ReleaseStep> releaseSteps_;
    QWidget* panelArea_ = nullptr;
    QWidget* startPage_ = nullptr;
    std::function<void(bool)> setBrowserVisible_;
    Panel* panel_ = nullptr;
    std::vector<QWidget*> hostedSideBars_;
    QTreeWidgetItem* pendingNode_ = nullptr;
    QTreeWidgetItem* dragNode_ = nullptr;
    bool selecting_ = false;
    bool otherInstance_ = false;
    bool unloading_ = false;
    bool unloaded_ = false;
};

}  // namespace tk
