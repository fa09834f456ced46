#pragma once

// The map and interface editor panel (frmMiniMap): the tool and display
// bars, the zoom box, the side bars by tool, the object list and the live
// view in which the engine's loop draws the edited map while the panel is
// shown. The panel runs the loop inside its activation; the main window
// stops it (QuitRequest) before it replaces or closes the panel, which is
// deleted only after the loop has returned.

#include "editor/shell/panel.h"
#include "engine/model/game_map.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>

class QAbstractButton;
class QAction;
class QComboBox;
class QLineEdit;
class QListWidget;
class QKeyEvent;
class QMouseEvent;
class QRadioButton;
class QScrollBar;
class QTimer;
class QToolBar;

namespace tk {

class EditorMedia;
class frmToolTip;
class mdiMain;

// The panel's pieces that other modules give it; the program installs them.
// An empty entry leaves its part out (no command runs).
struct MapPanelPieces {
    // The Edit menu's commands on the panel (its states first).
    std::function<void()> editMenu, editEdit, editUndo, editRedo, editCopy, editPaste, editDelete;
    std::function<void(int16_t index)> editMove;
    // The view's mouse tools over picMap, and the hover refreshed after the
    // view changed under a still pointer (view pixels).
    std::function<void(QMouseEvent* event)> mousePress, mouseMove, mouseRelease, doubleClick;
    std::function<void(double x, double y)> refreshHover;
    // The actor route tool's keys: true when one was taken.
    std::function<bool(QKeyEvent* key)> routeKey;
    // The interface test (the "testint" button).
    std::function<void()> testInterface;
    // The tile palette's and the route panel's side bars, made inside
    // picSideBar0 and picSideBar2.
    std::function<QWidget*(QWidget* parent)> makePaletteBar;
    std::function<QWidget*(QWidget* parent)> makeRouteBar;
    // The undo ring emptied when a map opens, and a whole-map record.
    std::function<void()> emptyUndoRing;
    std::function<void(const GameMap& before)> recordMapUndo;

    static void Reset();
};
extern MapPanelPieces MapPanelParts;

class frmMiniMap final : public Panel {
    Q_OBJECT

public:
    // Without media the view shows no picture and no loop runs.
    frmMiniMap(mdiMain& main, EditorMedia* media, QWidget* parent = nullptr);
    ~frmMiniMap() override;

    void Save() override;
    bool Dirty() const override;
    void SetDirty(bool dirty) override;
    std::vector<QWidget*> SideBars() override;
    void FormResize() override;
    void MapOpen() override;
    QString LoadedName() const override;

    // The activation: the start state, the map read, then the view's loop
    // until QuitRequest. Refused (false) while the loop runs already.
    bool Activate();
    bool LoopRunning() const { return running_; }

    // The handlers the tests and the program drive.
    void ChooseTool(int32_t index);
    void ApplyZoom();
    void MouseWheel(bool control, int32_t rotation, double x, double y);
    // The Edit menu's events reach the panel (and the wheel its view) only
    // while it is attached.
    void AttachPanel();
    void DetachPanel();
    bool Attached() const { return attached_; }
    void RefreshObjectList();

    QWidget* coolbar;
    QToolBar* toolbarTool;
    QToolBar* toolbarDisplay;
    QComboBox* listZoom;
    QLineEdit* txtLocation;
    std::array<QWidget*, 4> picSideBar{};
    QListWidget* listObjects;
    std::array<QRadioButton*, 6> optDim{};
    QWidget* picMap;
    QScrollBar* scrollMapH;
    QScrollBar* scrollMapV;
    QTimer* timerHide;
    QTimer* timerEditEdit;

    // The tool button of a key ("door"), the display button of a key.
    QAction* ToolButton(const QString& key) const;
    QAction* DisplayButton(const QString& key) const;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class PictureView;

    void BuildToolBars();
    void BuildSideBars();
    void InstallHooks();
    void ClearHooks();
    void LayoutMapView();
    void ShowToolsForKind();
    void DisplayClicked(const QString& key);
    void CentreOnSelection();
    void HideTimer();
    void UpdateCamera();
    void RetargetView();

    mdiMain& main_;
    EditorMedia* media_;
    frmToolTip* toolTip_ = nullptr;
    QTreeWidgetItem* addedNode_ = nullptr;
    bool activated_ = false;
    bool running_ = false;
    bool attached_ = false;
    bool viewLoopFailed_ = false;
};

// The panel registered for maps (kind 2) and interfaces (kind 4).
void RegisterMapPanels(EditorMedia* media);

}  // namespace tk
