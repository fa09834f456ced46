// The main window's project tree: switching the panels, hosting their side
// bars, the deferred return of the tree's selection and dragging maps.

#include "editor/project/editor_state.h"
#include "editor/project/panel_kinds.h"
#include "editor/shell/mdi_main.h"
#include "editor/shell/panel.h"
#include "engine/load/resource_release.h"
#include "engine/session/logs.h"

#include <QApplication>
#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>

namespace tk {

// Switches the window's panel as the selection in the project tree changes, and lets maps and
// interfaces be dragged to a new parent. SelectNode is the centre: it closes the old panel, loads
// the resources the new kind needs, creates the panel through its factory and then hosts its side
// bars and menus. The event filter sees mouse presses before the tree does and records them in
// pendingNode_ or dragNode_, which SelectNode and DropOn later read. selecting_ is raised around
// tree changes made by code. A PanelKind of 0 means no panel is open, and -1 makes
// timerReturn_Timer quit.
QTreeWidgetItem* mdiMain::AddNode(QTreeWidgetItem* parent, const QString& key, const QString& text,
                                  const QString& tag) {
    auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(treeProject);
    node->setText(0, text);
    node->setData(0, KeyRole, key);
    node->setData(0, TagRole, tag);
    return node;
}

QString mdiMain::NodeKey(const QTreeWidgetItem* node) { return node ? node->data(0, KeyRole).toString() : QString(); }

QString mdiMain::NodeTag(const QTreeWidgetItem* node) { return node ? node->data(0, TagRole).toString() : QString(); }

// Searches the whole tree in order with a case-sensitive comparison and returns null when no key
// matches.
QTreeWidgetItem* mdiMain::FindNode(const QString& key) const {
    for (QTreeWidgetItemIterator it(treeProject); *it; ++it)
        if (NodeKey(*it) == key) return *it;
    return nullptr;
}

void mdiMain::SelectInTree(QTreeWidgetItem* node) {
    selecting_ = true;
    treeProject->setCurrentItem(node);
    selecting_ = false;
}

void mdiMain::SelectNode(QTreeWidgetItem* node, bool selectInTree) {
    // A press has named another node than the one now being selected, so this request is dropped
    // and the timer moves the selection back later.
    if (pendingNode_ && pendingNode_ != node) {
        pendingNode_ = nullptr;
        timerReturn->start();
        return;
    }
    pendingNode_ = nullptr;
    // Selecting the shown node again does nothing, so the panel isn't rebuilt.
    if (!node || node == ShownNode) return;
    bool go = true;
    // A selection made by code skips the closing question, so callers must have dealt with the
    // open panel before. One made by the user goes through CloseSafeLoaded, and a refusal leaves
    // ShownNode unchanged.
    if (selectInTree)
        SelectInTree(node);
    else
        go = CloseSafeLoaded(true, QStringLiteral("closing"), false);
    if (go) {
        // Set before OpenMap is called, which reads the node's text for the window title.
        ShownNode = node;
        WriteLog(QStringLiteral("Going to node: ") + node->text(0) + QStringLiteral("."));
        const QString tag = NodeTag(node);
        const PanelKindInfo* row = PanelByTag(tag);
        // A kind with no registered factory is treated like a node without a panel and leads to
        // the start page.
        if (row && !PanelFactories::Find(row->kind)) row = nullptr;
        if (row && IsMapPanelKind(row->kind)) {
            OpenMap(tag);
        } else if (row) {
            // Playback is stopped before the resources of this row are released.
            if (row->stopsMusicFirst && JukeMode != 0 && hooks_.stopAllSounds) hooks_.stopAllSounds();
            if (row->releaseKinds != 0 && hooks_.terminateResources) hooks_.terminateResources(row->releaseKinds);
            CloseLoaded(false);
            if (row->loadKinds != 0) LoadEditorResources(row->loadKinds, row->loadClosesFirst);
            PanelKind = row->kind;
            CreatePanel(row->kind);
        } else if (PanelKind != 0) {
            CloseLoaded(false);
            PanelKind = 0;
            ShowStartPage();
        }
        // Needs the new panel to exist, as the bars are taken from it.
        HostSideBars();
        ShowMenusFor(PanelKind);
    }
    picSide_Resize();
    if (ShownNode) treeProject->scrollToItem(ShownNode);
}

void mdiMain::OpenMap(const QString& tag) {
    const bool map = tag == QLatin1String("map");
    const int32_t kind = map ? MapPanelKind : InterfacePanelKind;
    // Closes the current panel first if other resources were loaded, which is why panel_ is tested
    // again below.
    LoadEditorResources(AllResourceKinds, true);
    // Maps and interfaces share one panel, so going from one to the other reopens its content
    // without creating a new widget.
    if (IsMapPanelKind(PanelKind) && panel_) {
        PanelKind = kind;
        if (map) panel_->hide();
        panel_->MapOpen();
        panel_->show();
    } else {
        CloseLoaded(false);
        PanelKind = kind;
        CreatePanel(kind);
    }
    if (panel_)
        panel_->setWindowTitle((map ? QStringLiteral("Map - ") : QStringLiteral("Interface - ")) +
                               ShownNode->text(0));
}

void mdiMain::CreatePanel(int32_t kind) {
    const PanelFactory* factory = PanelFactories::Find(kind);
    if (!factory) return;
    panel_ = (*factory)(*this, panelArea_);
    if (!panel_) return;
    panel_->setObjectName(QLatin1String(PanelByKind(kind).form));
    // The panel shares its grid cell with the start page, so the page is hidden and the panel
    // raised above it.
    static_cast<QGridLayout*>(panelArea_->layout())->addWidget(panel_, 0, 0);
    if (startPage_) startPage_->hide();
    panel_->show();
    panel_->raise();
}

void mdiMain::UnloadPanel() {
    if (!panel_) return;
    // The side bars were lent to the side panel: they go with their panel.
    for (QWidget* bar : hostedSideBars_) {
        bar->hide();
        bar->setParent(panel_);
    }
    hostedSideBars_.clear();
    panel_->hide();
    // Deletion waits for the event loop, because this may be called from one of the panel's own
    // handlers. panel_ is cleared at once so that nothing uses it in the meantime.
    panel_->deleteLater();
    panel_ = nullptr;
}

void mdiMain::HostSideBars() {
    if (!panel_) return;
    for (QWidget* bar : panel_->SideBars()) {
        if (!bar) continue;
        // A bar already in place isn't recorded twice, so this can be called repeatedly for the
        // same panel.
        if (bar->parentWidget() != picSide) {
            bar->setParent(picSide);
            hostedSideBars_.push_back(bar);
        }
        bar->move(0, 0);
        // Changing a widget's parent hides it, so the bars have to be shown again. Those of map
        // panels are left hidden here.
        if (!IsMapPanelKind(PanelKind)) {
            bar->show();
            bar->update();
        }
        bar->raise();
    }
}

void mdiMain::ShowMenusFor(int32_t kind) {
    const PanelKindInfo& row = PanelByKind(kind);
    mnuMap->menuAction()->setVisible(row.mapMenus);
    mnuEdit->menuAction()->setVisible(row.mapMenus);
    mnuView->menuAction()->setVisible(row.viewMenu);
    // The fourth camera mode is hidden for every kind, although mnuViewCameraMode_Click still
    // accepts its index.
    mnuViewCameraMode[3]->setVisible(false);
}

void mdiMain::SetStartPage(QWidget* page, std::function<void(bool)> setBrowserVisible) {
    startPage_ = page;
    setBrowserVisible_ = std::move(setBrowserVisible);
    if (!page) return;
    page->setParent(panelArea_);
    static_cast<QGridLayout*>(panelArea_->layout())->addWidget(page, 0, 0);
    // The page is visible at once only if no panel is open.
    page->setVisible(PanelKind == 0);
}

void mdiMain::SetBrowserVisible(bool visible) {
    if (setBrowserVisible_) setBrowserVisible_(visible);
}

void mdiMain::ShowStartPage() {
    SetBrowserVisible(true);
    if (!startPage_) return;
    startPage_->show();
    startPage_->raise();
}

void mdiMain::HideStartPage() {
    if (startPage_) startPage_->hide();
}

void mdiMain::ShowLoadingScreen() {
    SetBrowserVisible(false);
    if (startPage_) {
        startPage_->show();
        startPage_->raise();
    }
    if (hooks_.resetDeviceToStartPage) hooks_.resetDeviceToStartPage();
}

// The question comes first; if it is refused, false is returned and the selection doesn't move.
// Afterwards the node is selected by code, so the user isn't asked a second time.
bool mdiMain::ReturnToProjectNode(const QString& action) {
    if (!CloseSafeLoaded(false, action, false)) return false;
    SelectNode(FindNode(QStringLiteral("project")), true);
    return true;
}

void mdiMain::LoadEditorResources(int32_t kinds, bool closeFirst) {
    // Only an exact match counts as loaded: with 3 loaded, a request for 1 still goes through the
    // whole loading.
    if (LoadedResourceKinds == kinds) return;
    if (closeFirst) CloseLoaded(false);
    ShowLoadingScreen();
    if (hooks_.initResources) hooks_.initResources(kinds);
    HideStartPage();
}

void mdiMain::picSide_Resize() {
    const int width = picSide->width();
    const int height = picSide->height();
    // The upper part gets two thirds of the height, up to 570. A height of 600 splits into 400 and
    // 200 for the tree, and 900 into 570 and 330.
    const int split = std::min(height * 2 / 3, 570);
    if (panel_) {
        if (QWidget* list = panel_->ListItems()) list->setGeometry(0, 0, width - 33, split - 4);
        for (QWidget* bar : hostedSideBars_) bar->setGeometry(0, 0, width, split);
    }
    treeProject->setGeometry(0, split, width, height - split);
    if (panel_) panel_->FormResize();
}

void mdiMain::timerReturn_Timer() {
    timerReturn->stop();
    if (PanelKind == -1) {
        const QStringList others = hooks_.loadedForms ? hooks_.loadedForms() : QStringList();
        for (const QString& name : others) WriteLog(QStringLiteral("Form still active: ") + name);
        // Quitting goes on to close() only when no other form is reported as loaded; otherwise
        // EndEarly takes over.
        if (!others.isEmpty()) {
            EndEarly();
            return;
        }
        WriteLog(QStringLiteral("Quitting."));
        // Set before close(), which sends the close event immediately.
        unloading_ = true;
        close();
        return;
    }
    if (ShownNode && treeProject->currentItem() && treeProject->currentItem()->text(0) != ShownNode->text(0))
        SelectInTree(ShownNode);
}

bool mdiMain::DropAllowed(const QTreeWidgetItem* target) const {
    if (!dragNode_ || !target) return false;
    // Dropping onto the present parent would change nothing, so it is refused.
    if (target == dragNode_->parent()) return false;
    // Walks from the target up to the root. Meeting the dragged node means the target is that node
    // or lies below it, and the move would make a loop.
    for (const QTreeWidgetItem* up = target; up; up = up->parent())
        if (up == dragNode_) return false;
    const QString from = NodeTag(dragNode_);
    const QString onto = NodeTag(target);
    // Maps go only under the maps folder or another map, and interfaces likewise among their own;
    // nodes with other tags can't be moved.
    if (from == QLatin1String("map")) return onto == QLatin1String("maps") || onto == QLatin1String("map");
    if (from == QLatin1String("interface"))
        return onto == QLatin1String("interfaces") || onto == QLatin1String("interface");
    return false;
}

bool mdiMain::DropOn(QTreeWidgetItem* target) {
    if (!DropAllowed(target)) return false;
    // Kept locally because the question below runs its own event loop, in which dragNode_ can be
    // cleared.
    QTreeWidgetItem* dragged = dragNode_;
    if (panel_ && panel_->Dirty()) {
        QMessageBox box(QMessageBox::Question, QStringLiteral("Warning"),
                        QStringLiteral("This must be saved before it may be moved. Proceed?"),
                        QMessageBox::Ok | QMessageBox::Cancel, this);
        if (box.exec() != QMessageBox::Ok) return false;
    }
    QTreeWidgetItem* from = dragged->parent();
    const bool current = treeProject->currentItem() == dragged;
    selecting_ = true;
    // Detaching doesn't delete the item, and addChild ignores an item that still has a parent.
    if (from) from->removeChild(dragged);
    target->addChild(dragged);
    if (current) treeProject->setCurrentItem(dragged);
    selecting_ = false;
    const QString onto = NodeTag(target);
    const bool folder = onto == QLatin1String("maps") || onto == QLatin1String("interfaces");
    // Stays empty for a drop on a folder, meaning no parent. Otherwise it is the target's key up
    // to its last dot, so "Old.Town.map" gives "Old.Town".
    QString parentMap;
    if (!folder) {
        const QString key = NodeKey(target);
        const int dot = key.lastIndexOf(QLatin1Char('.'));
        parentMap = dot < 0 ? key : key.left(dot);
    }
    // A drag can only start on the current node, so the open panel is the one for the moved map.
    // Saving right after writes the new parent to its file.
    if (panel_) panel_->SetParentMap(parentMap);
    mnuFileSave_Click();
    dragNode_ = nullptr;
    return true;
}

void mdiMain::TreeMousePress(QMouseEvent* event) {
    QTreeWidgetItem* node = treeProject->itemAt(event->position().toPoint());
    if (!node) return;
    // A press on another node is only noted here, for SelectNode to compare. The menu and dragging
    // are reserved for the node that is already current.
    if (node != treeProject->currentItem()) {
        pendingNode_ = node;
    } else if (event->button() == Qt::RightButton) {
        if (IsMapPanelKind(PanelKind)) mnuMap->popup(event->globalPosition().toPoint());
    } else if (event->button() == Qt::LeftButton) {
        dragNode_ = node;
    }
}

void mdiMain::TreeMouseMove(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton) || !dragNode_) return;
    const QString tag = NodeTag(dragNode_);
    if (tag != QLatin1String("map") && tag != QLatin1String("interface")) return;
    auto* drag = new QDrag(treeProject);
    auto* data = new QMimeData;
    data->setText(QString());
    drag->setMimeData(data);
    // Blocks until the drag ends. DropOn finds the moved node through dragNode_ rather than the
    // mime data, so it may be cleared only afterwards.
    drag->exec(Qt::MoveAction);
    dragNode_ = nullptr;
}

bool mdiMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == picSide && event->type() == QEvent::Resize) {
        picSide_Resize();
        // Returning false lets the widget process its resize as usual.
        return false;
    }
    if (watched != treeProject->viewport()) return QMainWindow::eventFilter(watched, event);
    switch (event->type()) {
    // Presses and moves are recorded and then passed on, so the tree still does its own selection.
    case QEvent::MouseButtonPress: TreeMousePress(static_cast<QMouseEvent*>(event)); break;
    case QEvent::MouseMove: TreeMouseMove(static_cast<QMouseEvent*>(event)); break;
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) dragNode_ = nullptr;
        break;
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* move = static_cast<QDragMoveEvent*>(event);
        QTreeWidgetItem* target = treeProject->itemAt(move->position().toPoint());
        // Over empty space the target is null, which DropAllowed refuses.
        if (DropAllowed(target)) {
            treeProject->scrollToItem(target);
            move->setDropAction(Qt::MoveAction);
            move->accept();
        } else {
            move->setDropAction(Qt::IgnoreAction);
            move->ignore();
        }
        // Returning true keeps the tree's own drag handling from overriding the decision made
        // here.
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        if (DropOn(treeProject->itemAt(drop->position().toPoint())))
            drop->acceptProposedAction();
        else
            drop->ignore();
        return true;
    }
    default: break;
    }
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace tk
