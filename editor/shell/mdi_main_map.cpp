// The main window's Map menu (new, duplicate and properties deferred to the
// map panel, delete and picture export done here) and View menu (the
// camera, the edited layer and the go-to).

#include "editor/map/editor_hooks.h"
#include "editor/map/editor_layers.h"
#include "editor/map/map_panel_port.h"
#include "editor/map/map_view_state.h"
#include "editor/map/windows/frm_goto.h"
#include "editor/project/editor_state.h"
#include "editor/project/panel_kinds.h"
#include "editor/shell/common_dialog.h"
#include "editor/shell/map_export.h"
#include "editor/shell/mdi_main.h"
#include "editor/shell/panel.h"
#include "editor/shell/warning_dialog.h"
#include "engine/base/error.h"
#include "engine/base/settings.h"
#include "engine/formats/map_file.h"
#include "engine/io/project_files.h"
#include "engine/load/load_order.h"
#include "engine/load/map_references.h"
#include "engine/model/game_map.h"
#include "engine/render/direct3d.h"
#include "engine/render/drawing_state.h"
#include "engine/session/logs.h"
#include "engine/world/view_clamp.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>
#include <QTreeWidget>

#include <cmath>

namespace tk {

namespace {

// Runs the window's map commands: New, Duplicate and Properties go through single-shot timers to
// the hooks, while Delete, export and the camera and layer items are handled directly.
// BuildMapTimers has to run before ConnectMapMenus, which connects the menu items to the timers it
// creates. Delete works in a fixed order: close the panel, rename the file to its backup, correct
// the parent indexes in the entry list, rewrite the child files, and only then take the node out
// of the tree. The view commands change shared state such as SideView, EditorLayer and MapScrollY,
// then refresh the camera.
constexpr int32_t CellSize = 32;
const QString BackupExtension = QStringLiteral(".BAK");

// Under the default rounding mode halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4.
int32_t Rounded(double value) { return int32_t(std::nearbyint(value)); }

// The highest layer of the axis the edited layer runs along.
int32_t HighestLayer() { return (SideView ? MapExtent.height : MapExtent.depth) / CellSize - 1; }

void ShowError(QWidget* owner, const QString& title, const QString& text) {
    QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok, owner);
    // Plain text keeps file names and error messages that contain markup characters from being
    // rendered as rich text.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

// The entry of the file removed from its list; the parents the others name
// by their index follow it, and those that named it name none.
void RemoveEntry(std::vector<MapEntry>& entries, const QString& name) {
    // The name is compared without regard to case, and only the first match is removed.
    const auto found = std::find_if(entries.begin(), entries.end(), [&name](const MapEntry& entry) {
        return entry.FileName.compare(name, Qt::CaseInsensitive) == 0;
    });
    if (found == entries.end()) return;
    const int32_t removed = int32_t(found - entries.begin());
    entries.erase(found);
    // Erasing moves each later entry down by one, so parent indexes must follow. With entry 2
    // removed, a parent of 2 is reset, 5 becomes 4 and 1 stays as it is.
    for (MapEntry& entry : entries) {
        if (entry.Parent.Kind == removed) {
            entry.Parent = MapReference{};
        } else if (entry.Parent.Kind > removed) {
            --entry.Parent.Kind;
        }
    }
}

// The map or interface file rewritten without a parent map.
void ClearParentInFile(const QString& path, const QString& fileName) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(-1, QStringLiteral("Could not read \"") + fileName + QStringLiteral("\": ") + file.errorString());
    const QByteArray bytes = file.readAll();
    // The handle is released before the same path is written again, because an open handle can
    // block replacing a file on Windows.
    file.close();
    GameMap map = ReadMapFile(Bytes(bytes.begin(), bytes.end()), fileName);
    map.ParentMap = MapReference{};
    SaveFileAtomic(path, BuildMapFile(map));
}

}  // namespace

void mdiMain::BuildMapTimers() {
    const auto timer = [this](const char* name) {
        auto* timer = new QTimer(this);
        timer->setObjectName(QLatin1String(name));
        // One millisecond, fired once: the work starts from the event loop after the menu's own
        // handler has returned. Triggering again before it fires restarts the timer, so the hook
        // still runs once.
        timer->setInterval(1);
        timer->setSingleShot(true);
        return timer;
    };
    // Calling an empty std::function throws, so an unset hook is skipped. The hook is looked up
    // when the timer fires, which lets it be assigned after this method has run.
    const auto call = [](const std::function<void()>& work) {
        if (work) work();
    };
    timerMapNew = timer("timerMapNew");
    timerMapDuplicate = timer("timerMapDuplicate");
    timerProperties = timer("timerProperties");
    connect(timerMapNew, &QTimer::timeout, this, [this] {
        if (hooks_.mapNew) hooks_.mapNew(true);
    });
    connect(timerMapDuplicate, &QTimer::timeout, this, [this, call] { call(hooks_.mapDuplicate); });
    connect(timerProperties, &QTimer::timeout, this, [this, call] { call(hooks_.mapProperties); });
}

void mdiMain::ConnectMapMenus() {
    connect(mnuMapNew, &QAction::triggered, timerMapNew, qOverload<>(&QTimer::start));
    connect(mnuMapDuplicate, &QAction::triggered, timerMapDuplicate, qOverload<>(&QTimer::start));
    connect(mnuMapProperties, &QAction::triggered, timerProperties, qOverload<>(&QTimer::start));
    connect(mnuMapDelete, &QAction::triggered, this, &mdiMain::mnuMapDelete_Click);
    for (int32_t index = 0; index < 2; ++index)
        connect(mnuMapExport[index], &QAction::triggered, this, [this, index] { mnuMapExport_Click(index); });
    // The layer items depend on the current layer and map size, so they are brought up to date
    // each time the menu opens.
    connect(mnuView, &QMenu::aboutToShow, this, &mdiMain::mnuView_Click);
    for (int32_t index = 0; index < 4; ++index)
        connect(mnuViewCameraMode[index], &QAction::triggered, this, [this, index] { mnuViewCameraMode_Click(index); });
    for (int32_t index = 0; index < 2; ++index)
        connect(mnuViewLayer[index], &QAction::triggered, this, [this, index] { mnuViewLayer_Click(index); });
    connect(mnuViewGotoPixel, &QAction::triggered, this, &mdiMain::mnuViewGotoPixel_Click);
}

// Frees the backup's name for a new file and returns whether that worked. A missing or failing
// trash hook falls through to the numbered names.
bool mdiMain::MoveBackupAside(const QString& backup) {
    if (hooks_.moveToTrash && hooks_.moveToTrash(backup)) return true;
    // Without a trash the older backup takes the first free number.
    for (int32_t number = 1; number < 1000; ++number) {
        // The number goes in front of the extension: "Town.map.BAK" becomes "Town.map.1.BAK", or
        // "Town.map.2.BAK" if the first is taken.
        const QString numbered =
            backup.left(backup.size() - BackupExtension.size()) + QLatin1Char('.') + QString::number(number) +
            BackupExtension;
        if (QFileInfo::exists(numbered)) continue;
        // The first free number decides the result; a failed rename is reported to the caller and
        // no further number is tried.
        return QFile::rename(backup, numbered);
    }
    return false;
}

// Only direct children are rewritten, since deeper nodes name a parent that still exists. The node
// must therefore still hold its children when this is called.
void mdiMain::ClearChildParents(QTreeWidgetItem* node, bool interface) {
    QStringList failures;
    for (int index = 0; index < node->childCount(); ++index) {
        const QString key = NodeKey(node->child(index));
        const QString path = FindProjectFile(GameFolder, key);
        if (path.isEmpty()) continue;
        try {
            ClearParentInFile(path, key);
        } catch (const Error& error) {
            // Failures are gathered so that one unreadable file doesn't stop the others from being
            // updated, and the user gets a single message.
            failures << key + QStringLiteral(": ") + error.text;
        }
    }
    if (!failures.isEmpty())
        ShowError(this, QStringLiteral("Delete"),
                  (interface ? QStringLiteral("These interfaces still name the deleted one as their parent:\n\n")
                             : QStringLiteral("These maps still name the deleted one as their parent:\n\n")) +
                      failures.join(QLatin1Char('\n')));
}

void mdiMain::mnuMapDelete_Click() {
    QTreeWidgetItem* node = ShownNode;
    if (!node || !IsMapPanelKind(PanelKind)) return;
    // Read now because PanelKind is reset below, while the folder, the entry list and the messages
    // still depend on the kind.
    const bool map = PanelKind == MapPanelKind;
    const QString key = NodeKey(node);
    QMessageBox ask(QMessageBox::Warning, QStringLiteral("Confirm Delete"),
                    QStringLiteral("Are you sure you want to delete ") + key + QStringLiteral("?"),
                    QMessageBox::Yes | QMessageBox::No, this);
    ask.setTextFormat(Qt::PlainText);
    if (ask.exec() != QMessageBox::Yes) return;

    CloseLoaded(false);
    PanelKind = 0;
    QTreeWidgetItem* folder = FindNode(map ? QStringLiteral("maps") : QStringLiteral("interfaces"));
    SelectNode(folder, true);
    // SelectNode brings up the start page only when it leaves a nonzero PanelKind. That was just
    // set to 0, so the page is shown here if the folder opened no panel.
    if (PanelKind == 0 && !panel_) ShowStartPage();

    // The deleted file is kept as its backup; an older backup goes to the
    // trash (or beside it under a number) rather than being lost.
    const QString path = FindProjectFile(GameFolder, key);
    const QString backup = FindProjectFile(GameFolder, key + BackupExtension);
    // A file already gone from disk skips the renaming, but its entry and node are still removed.
    if (!path.isEmpty()) {
        if (!backup.isEmpty() && !MoveBackupAside(backup)) {
            ShowError(this, QStringLiteral("Delete"),
                      QStringLiteral("Could not delete ") + key + QStringLiteral(": its older backup ") +
                          QFileInfo(backup).fileName() + QStringLiteral(" could not be moved aside."));
            return;
        }
        QFile file(path);
        // QFile::rename refuses to overwrite an existing file, which is why the older backup had
        // to be moved first.
        if (!file.rename(path + BackupExtension)) {
            ShowError(this, QStringLiteral("Delete"),
                      QStringLiteral("Could not delete ") + key + QStringLiteral(": ") + file.errorString());
            return;
        }
    }
    // The entries hold names without the extension, so its four characters are cut: "Town.map" is
    // looked up as "Town".
    RemoveEntry(map ? MapEntries : InterfaceEntries, key.left(key.size() - 4));
    try {
        LoadInterfaces();
    } catch (const Error& error) {
        // The file has already been renamed, so a failed reload is logged and the rest of the
        // deletion still goes ahead.
        WriteLog(QStringLiteral("Reading the interfaces again: ") + error.text);
    }

    // Must come before takeChildren below, because it finds the files through the node's children.
    ClearChildParents(node, !map);
    selecting_ = true;
    // Deleting a tree item deletes its children too, so they are taken out first and put directly
    // under the folder, in line with their cleared parents.
    const QList<QTreeWidgetItem*> children = node->takeChildren();
    if (folder) folder->addChildren(children);
    // These are plain pointers; any that refer to the node are cleared before it is deleted so
    // that none is left dangling.
    if (ShownNode == node) ShownNode = nullptr;
    if (dragNode_ == node) dragNode_ = nullptr;
    if (pendingNode_ == node) pendingNode_ = nullptr;
    delete node;
    selecting_ = false;
}

void mdiMain::mnuMapExport_Click(int32_t index) {
    // Index 0 exports a series and index 1 does not. Nothing is written until the question is
    // accepted and a file name chosen.
    const bool series = index == 0;
    UpdateViewSize();
    const MapExportPlan plan = PlanMapExport(ScreenWidth, ScreenHeight);
    if (!frmWarning::Display(MapExportQuestion(plan, series), QStringLiteral("Map Export"), this)) return;
    clsCommonDialog dialog;
    dialog.setFilters(QStringLiteral("Portable Network Graphics (*.png)|*.png"));
    const QString chosen = dialog.ShowSimpleSave(this, QStringLiteral("Export"));
    if (chosen.isEmpty()) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString failure;
    try {
        const MapViewCapture capture = hooks_.captureMapView ? hooks_.captureMapView : CaptureMapView;
        ExportMapPictures(plan, series, MapExportBaseName(chosen), capture);
    } catch (const Error& error) {
        // The message is kept until the wait cursor has been restored, so the error box opens with
        // the normal cursor.
        failure = error.text;
    }
    QApplication::restoreOverrideCursor();
    if (!failure.isEmpty()) ShowError(this, QStringLiteral("Export"), failure);
}

void mdiMain::mnuView_Click() {
    // Item 0 moves up and item 1 down. With an extent of 96 the highest layer is 96 / 32 - 1 = 2,
    // so up is disabled at layer 2 and down at layer 0.
    mnuViewLayer[0]->setEnabled(EditorLayer < HighestLayer());
    mnuViewLayer[1]->setEnabled(EditorLayer >= 1);
}

void mdiMain::mnuViewCameraMode_Click(int32_t index) {
    if (index < 0 || index > 3) return;
    // Without a loaded map in the slot this is -1, which skips the question below.
    const int32_t own = Maps.Contains(EditedMapSlot) ? Maps[EditedMapSlot].ViewMode : -1;
    // Asks only when leaving the map's own mode while that mode is checked. Switching between two
    // other modes, or back to the map's own, goes ahead directly.
    if (own >= 0 && own != 3 && index != own && mnuViewCameraMode[own]->isChecked() &&
        !frmWarning::Display(QStringLiteral("Are you sure you want to go into a view that is different than the one "
                                            "set for this map? Please note that changing the view from this menu "
                                            "does not actually change the view when playing this map."),
                             QString(), this))
        return;
    for (QAction* item : mnuViewCameraMode) item->setChecked(false);
    mnuViewCameraMode[index]->setChecked(true);
    SetViewFieldCamera(-1, 0, index);
    // The views take the side view from the camera; without a root field
    // to set, it is taken here.
    SetSideView(index);
    DisplayToggles[size_t(DisplayToggle::Layers)] = index == 1 || index == 2;
    if (hooks_.showCameraMode) hooks_.showCameraMode(index);
    if (MapPanel.layout) MapPanel.layout();
    const double zoom = ViewZoom;
    // The side view starts at the topmost layer and the other views at layer 0. With a zoom of
    // 1.5, a depth of 640 scrolls to -480 in the side view, and a height of 320 scrolls to 240
    // otherwise.
    if (SideView) {
        EditorLayer = MapExtent.height / CellSize - 1;
        MapScrollY = Rounded(zoom * -(MapExtent.depth / 2));
    } else {
        EditorLayer = 0;
        MapScrollY = Rounded(zoom * (MapExtent.height / 2));
    }
    UpdateEditorCamera();
}

void mdiMain::mnuViewLayer_Click(int32_t index) { MoveEditorLayer(index == 0 ? 1 : -1); }

void mdiMain::mnuViewGotoPixel_Click() { GotoLocation(this); }

}  // namespace tk
