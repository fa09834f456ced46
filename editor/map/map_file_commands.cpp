/*
 * Carries out new, open, save and properties for the record in Maps[EditedMapSlot], with PanelKind
 * deciding the extension, the entry list and the size rules. The window is asked and told through
 * the MapFileWindow and MapPanel hooks. MapNew fills the slot and goes through MapSave before the
 * new node is opened; MapOpen reads the selected node's file into the slot; MapSave moves renamed
 * files before it writes. SetDirty keeps the unsaved flag for all of them.
 */
#include "editor/map/map_file_commands.h"

#include "editor/map/map_object_engine.h"
#include "editor/map/map_panel.h"
#include "editor/map/map_panel_state.h"
#include "editor/map/map_view_state.h"
#include "editor/map/object_captions.h"
#include "editor/map/object_references.h"
#include "editor/project/default_records.h"
#include "editor/project/editor_state.h"
#include "editor/project/file_copies.h"
#include "editor/project/genres.h"
#include "editor/project/project_saving.h"
#include "engine/base/conversions.h"
#include "engine/base/error.h"
#include "engine/base/settings.h"
#include "engine/hooks/host_port.h"
#include "engine/io/ini.h"
#include "engine/io/project_files.h"
#include "engine/load/data_defaults.h"
#include "engine/load/map_loading.h"
#include "engine/load/map_references.h"
#include "engine/model/interface_field.h"
#include "engine/render/drawing_state.h"

#include <QDir>
#include <QFile>

#include <cmath>

namespace tk {

MapFileWindowPort MapFileWindow;

// With the hooks gone Ask answers with its fallbacks: MapNew then passes the closing question,
// whose fallback is true.
void MapFileCommandGlobals::Reset() { MapFileWindow = {}; }

namespace {

const QString MapExtension = QStringLiteral(".qmp");
const QString InterfaceExtension = QStringLiteral(".qui");
const QString BackupExtension = QStringLiteral(".BAK");

// Any other kind, 0 included, takes the interface extension and InterfaceEntries.
bool IsMapKind(int32_t kind) { return kind == 1 || kind == 2; }
QString ExtensionFor(int32_t kind) { return IsMapKind(kind) ? MapExtension : InterfaceExtension; }

bool NodeIsFile(const QString& tag) { return tag == QLatin1String("map") || tag == QLatin1String("interface"); }

// The fallback's type has to fit the hook's result, since both are branches of one conditional
// expression; hence QString() for the key and tag hooks.
template <typename F, typename... A>
auto Ask(const F& hook, auto fallback, A&&... args) {
    return hook ? hook(std::forward<A>(args)...) : fallback;
}
template <typename F, typename... A>
void Call(const F& hook, A&&... args) {
    if (hook) hook(std::forward<A>(args)...);
}

MapExtentRecord VideoSize() {
    const QString ini = QDir(GameFolder).filePath(QStringLiteral("DATA.INI"));
    return {ReadIniInteger(ini, QStringLiteral("Main Menu"), QStringLiteral("Video Width"), 800),
            ReadIniInteger(ini, QStringLiteral("Main Menu"), QStringLiteral("Video Height"), 600), 0};
}

// The edited map's slot, made when the table has none yet.
GameMap& EditedMap() {
    // Code that indexes Maps[EditedMapSlot] directly, as in MapOpen and MapProperties, relies on
    // an earlier call of this function.
    if (!Maps.Contains(EditedMapSlot)) Maps.Resize(EditedMapSlot);
    return Maps[EditedMapSlot];
}

std::array<int32_t, 3> UpperOf(const GameMap& map) { return {map.UpperX, map.UpperY, map.UpperZ}; }

// Empties the cells but keeps the TileLayers entries themselves.
void ClearGrids(GameMap& map) {
    map.CollisionGrid.clear();
    for (TileLayer& layer : map.TileLayers) {
        layer.SlotGrid.clear();
        layer.TileGrid.clear();
    }
}

std::vector<MapEntry>& EntriesFor(int32_t kind) { return IsMapKind(kind) ? MapEntries : InterfaceEntries; }

bool SameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// A control character or a leading "-" (a program given the name would take
// it for an option) in a name that becomes a file name.
bool UsableName(const QString& name) {
    if (name.startsWith(u'-')) return false;
    for (const QChar c : name)
        if (c.category() == QChar::Other_Control) return false;
    return true;
}

// The old file (and its backup) of the record under its new name; a name
// that changed only in letter case renames the file too. Failures leave the
// old files where they are.
void MoveRenamedFiles(const QString& storedName, const QString& name, const QString& ext) {
    const QDir folder(GameFolder);
    const QString oldBackup = FindProjectFile(GameFolder, storedName + ext + BackupExtension);
    const QString newBackup = FindProjectFile(GameFolder, name + ext + BackupExtension);
    // A backup already under the new name has to go first, as QFile::rename does not overwrite.
    // When both lookups give the same path it is the record's own backup and must stay.
    if (!newBackup.isEmpty() && newBackup != oldBackup) QFile::remove(newBackup);
    if (!oldBackup.isEmpty()) QFile::rename(oldBackup, folder.filePath(name + ext + BackupExtension));
    // For a change from cave to Cave the lookup of the new name can find the old file itself;
    // target == oldFile lets that rename through.
    const QString oldFile = FindProjectFile(GameFolder, storedName + ext);
    const QString target = FindProjectFile(GameFolder, name + ext);
    // Another file of the new name is never replaced by the move.
    if (!oldFile.isEmpty() && (target.isEmpty() || target == oldFile))
        QFile::rename(oldFile, folder.filePath(name + ext));
}

QString OpenFailureText(bool corrupt, bool backupExists) {
    QString text = QStringLiteral("Could not open map properly.");
    if (backupExists)
        text += QStringLiteral(" Do not worry, there is a back-up of your map stored in the project folder with the "
                               "same name, but with a .bak extension.");
    if (!corrupt)
        text += QStringLiteral(" Would you like to submit your project for diagnosis so it can eventually be fixed?");
    return text;
}

// Closes the panel after a failed or declined open; a null error means no message. PanelKind is
// zeroed last, so the close hook still sees the kind that was being opened.
void FailOpen(const QString& key, const Error* error) {
    Call(MapFileWindow.defaultPointer);
    if (error) {
        // Number and text must both match exactly, so this wording has to stay the same as where
        // the error is raised. A corrupt map gets no offer of a report.
        const bool corrupt = error->number == -1 && error->text == QLatin1String("Corrupt/empty map.");
        const bool backup = !FindProjectFile(GameFolder, key + BackupExtension).isEmpty();
        const bool report = Ask(MapFileWindow.showMapError, false, OpenFailureText(corrupt, backup), !corrupt);
        // Cuts the four characters of the extension: Cave.qmp is reported as Cave.
        if (report && !corrupt) Call(MapFileWindow.showBugReport, key.left(key.size() - 4));
    }
    Call(MapFileWindow.closeAfterFailedOpen);
    PanelKind = 0;
}

}  // namespace

QString MapFileName(const GameMap& map, int32_t panelKind) {
    const QString name = map.Name + ExtensionFor(panelKind);
    // The empty name needs its own test, because with the extension added it would be judged as
    // ".qmp".
    if (map.Name.isEmpty() || !UsableName(map.Name) || !IsPlainFileName(name)) return {};
    return name;
}

QString MapFilePath(const QString& fileName) {
    if (fileName.isEmpty() || !IsPlainFileName(fileName)) return {};
    return ProjectFilePath(GameFolder, fileName);
}

bool Dirty() { return MapDirty; }

void SetDirty(bool dirty) {
    MapDirty = dirty;
    // Clearing the flag leaves the list and its selection alone. Setting it loses ObjectListIndex,
    // so a caller that still needs the index must read it before.
    if (!dirty) return;
    // The list is filled afresh with nothing selected.
    ObjectListIndex = -1;
    Call(MapPanel.refreshObjectList);
}

// Up to the accepted dialog only current and, for an interface, MapExtent are written here; the
// edited slot is replaced afterwards, so declining leaves it as it was.
bool MapNew(bool fresh, GameMap& current) {
    if (!Ask(MapFileWindow.closeSafeLoaded, true, QStringLiteral("creating new map"))) return false;
    if (fresh) current = DefaultMap;
    else current.FileName.clear();
    const bool map = IsMapKind(PanelKind);
    if (map) {
        if (fresh && GenreHasTag(QStringLiteral("Platformer"))) {
            // The bounds are inclusive: 19, 2 and 9 make 20 by 3 by 10 cells.
            current.UpperX = 19, current.UpperY = 2, current.UpperZ = 9;
            current.ViewMode = 2;
        } else if (fresh) {
            current.UpperX = 19, current.UpperY = 19, current.UpperZ = 7;
        }
    } else {
        current.IsInterface = true;
        MapExtent = VideoSize();
    }
    if (!Ask(MapPanel.showMapDialog, false, true)) return false;

    GameMap& edited = EditedMap();
    // Read before the slot is overwritten: a copy's grids are still laid out for these bounds, and
    // FitMapToSize needs them to carry the cells over to the size chosen in the dialog.
    const std::array<int32_t, 3> copiedUpper = UpperOf(edited);
    edited = current;
    NewUniqueId(edited.Id);
    // A negative bound means there are no cells, so there is nothing to fit.
    if (edited.UpperX < 0 || edited.UpperY < 0) {
        ClearGrids(edited);
    } else if (fresh) {
        ClearGrids(edited);
        // Bounds of -1 stand for an old size of no cells, so nothing is carried over.
        FitMapToSize({-1, -1, -1});
    } else {
        FitMapToSize(copiedUpper);
    }

    const QString tag = Ask(MapFileWindow.shownNodeTag, QString());
    // A shown file becomes the parent under its bare name, Town for Town.qmp; with a folder shown
    // ParentMap stays as the record brought it.
    if (NodeIsFile(tag)) {
        const QString key = Ask(MapFileWindow.shownNodeKey, QString());
        edited.ParentMap = {-2, key.left(key.size() - 4), {}};
    }
    const QString fileName = MapFileName(edited, PanelKind);
    if (fileName.isEmpty()) {
        Host().ShowMessage(QStringLiteral("The name cannot be used as a file name: ") + edited.Name,
                           QStringLiteral("Error"), MessageIcon::Error);
        return false;
    }
    const QString nodeTag = map ? QStringLiteral("map") : QStringLiteral("interface");
    Call(MapFileWindow.addNode, fileName, FormatObjectCaption(edited.DisplayName, edited.Name), nodeTag);
    if (!MapSave()) {
        // The new map is not on disk: no node and no entry stand for it.
        Call(MapFileWindow.removeAddedNode);
        return false;
    }
    // MapSave only updates entries that exist, so the new one is made here, once the file is
    // written. Its FileName is the name without extension.
    MapEntry entry;
    entry.Id = edited.Id;
    entry.Parent = edited.ParentMap;
    if (!entry.Parent.Name.isEmpty()) entry.Parent.Kind = -2;
    entry.FileName = edited.Name;
    entry.DisplayName = edited.DisplayName;
    entry.Flags = edited.HeaderFlags;
    EntriesFor(PanelKind).push_back(entry);
    Call(MapFileWindow.openAddedNode);
    return true;
}

bool MapOpen() {
    // Route, undo records and hover refer to the map being left, so they are dropped before the
    // slot is replaced.
    Call(MapPanel.setRoute, -1);
    RouteActor = -1;
    UndoRing.clear();
    Call(MapFileWindow.emptyUndoRing);
    HoverPosition = {-1, -1, -1};
    InitializeData(false);
    EditedMap() = DefaultMap;
    MapExtent = VideoSize();

    const QString key = Ask(MapFileWindow.selectedNodeKey, QString());
    const QString name = key.left(key.size() - 4);
    // Cleared so that a request raised during the read can be told from one already pending; the
    // pending one is merged back on both ways out.
    const bool quitBefore = QuitRequest;
    QuitRequest = false;
    try {
        const QString path = FindProjectFile(GameFolder, key);
        // A file that is not found goes to ReadMap as empty bytes, so it takes the same path as an
        // empty file.
        ReadMap(path.isEmpty() ? Bytes() : ReadFileBytes(path), name, EditedMapSlot, true);
    } catch (const Error& error) {
        QuitRequest = QuitRequest || quitBefore;
        FailOpen(key, &error);
        return false;
    }
    // A declined version question leaves the default record: the panel
    // closes as on a failure, without a message.
    const bool declined = QuitRequest || PanelKind == 0;
    QuitRequest = QuitRequest || quitBefore;
    if (declined) {
        FailOpen(key, nullptr);
        return false;
    }

    const GameMap& map = Maps[EditedMapSlot];
    if (PanelKind == 2) {
        // An upper bound of 19 gives (19 + 1) * 32 = 640 units.
        MapExtent = {(map.UpperX + 1) * 32, (map.UpperY + 1) * 32, (map.UpperZ + 1) * 32};
    } else {
        ViewZoom = 1.0f;
    }
    Call(MapFileWindow.showToolsForKind);
    // Centres the view, so extent and zoom must be final by now: a width of 640 at zoom 0.5
    // scrolls to 320 * 0.5 = 160.
    MapScrollX = int32_t(std::nearbyint(double(MapExtent.width / 2) * ViewZoom));
    MapScrollY = int32_t(std::nearbyint(double(MapExtent.height / 2) * ViewZoom));
    if (map.ViewMode != -1) Call(MapWindow.applyCameraMode, map.ViewMode);
    RefreshSpeakers();
    SetDirty(false);
    return true;
}

bool MapSave() {
    GameMap& map = EditedMap();
    // Bit 0 mirrors whether a CameraView field exists. It is rebuilt on each save so that it goes
    // away with the last such field: flags 5 without one become 4.
    map.HeaderFlags &= ~1;
    for (const InterfaceField& field : map.Fields)
        if (field.Kind == uint8_t(FieldKind::CameraView)) map.HeaderFlags |= 1;
    if (PanelKind == 4) {
        map.DesignWidth = MapExtent.width;
        map.DesignHeight = MapExtent.height;
    }
    const QString ext = ExtensionFor(PanelKind);
    const QString fileName = MapFileName(map, PanelKind);
    if (fileName.isEmpty()) {
        Host().ShowMessage(QStringLiteral("The name cannot be used as a file name: ") + map.Name,
                           QStringLiteral("Error"), MessageIcon::Error);
        return false;
    }
    // Copied because the entries are matched by the old name and the last step compares it after
    // the write. Caption and flags are updated first, while the entries still carry that name.
    const QString stored = map.FileName;
    if (PanelKind == 2 || PanelKind == 4)
        for (MapEntry& entry : EntriesFor(PanelKind))
            if (SameName(entry.FileName, stored)) {
                entry.DisplayName = map.DisplayName;
                entry.Flags = map.HeaderFlags;
            }
    // This comparison is case-sensitive, so cave to Cave moves the files too; mapRenamed below
    // ignores case and is not called for it.
    if (!stored.isEmpty() && map.Name != stored) {
        if (PanelKind == 2 || PanelKind == 4)
            for (MapEntry& entry : EntriesFor(PanelKind))
                if (SameName(entry.FileName, stored)) entry.FileName = map.Name;
        Call(MapFileWindow.setShownNodeKey, fileName);
        MoveRenamedFiles(stored, map.Name, ext);
    }
    if (!SaveMapWithBackup(MapFilePath(fileName))) return false;
    SetDirty(false);
    if (!stored.isEmpty() && !SameName(stored, map.Name)) Call(MapFileWindow.mapRenamed, stored, map.Name);
    return true;
}

bool MapProperties(GameMap& current) {
    Call(MapFileWindow.detachPanel);
    // The dialog works on this copy, so declining leaves the slot unchanged.
    current = EditedMap();
    const bool accepted = Ask(MapPanel.showMapDialog, false, false);
    if (accepted) {
        // The old record serves twice: as the undo record, and for the bounds the grids were laid
        // out for when FitMapToSize adapts them.
        const GameMap before = Maps[EditedMapSlot];
        Call(MapFileWindow.recordMapUndo, before);
        Maps[EditedMapSlot] = current;
        const GameMap& map = Maps[EditedMapSlot];
        Call(MapPanel.setShownNodeText, FormatObjectCaption(map.DisplayName, map.Name));
        if (PanelKind == 2) FitMapToSize(UpperOf(before));
        SetDirty(true);
    }
    // Runs whether or not the dialog was accepted, as the panel was detached in both cases.
    Call(MapFileWindow.attachPanel);
    return accepted;
}

}  // namespace tk
