/*
 * Looks up an entry's file by name in the game folder, checks its version and reads it into a slot
 * of Maps, turning an Error or a failed check into a text and returning an empty one on success.
 * Maps and interfaces take the same path and differ only in entry list and extension.
 */
#include "editor/dialogs/quiet_map_load.h"

#include "editor/project/editor_state.h"
#include "editor/project/file_copies.h"
#include "engine/base/error.h"
#include "engine/base/settings.h"
#include "engine/formats/map_file.h"
#include "engine/formats/map_reader.h"
#include "engine/io/project_files.h"
#include "engine/load/map_loading.h"
#include "engine/load/map_references.h"
#include "engine/model/game_map.h"

namespace tk {

namespace {

// The panel's state as it was, whatever the read does.
class PanelStateKept {
public:
    // Copies both globals on construction and writes them back on destruction, so leaving by
    // return or by exception restores them.
    PanelStateKept() : quit_(QuitRequest), panel_(PanelKind) {}
    ~PanelStateKept() {
        QuitRequest = quit_;
        PanelKind = panel_;
    }
    PanelStateKept(const PanelStateKept&) = delete;
    PanelStateKept& operator=(const PanelStateKept&) = delete;

private:
    bool quit_;
    int32_t panel_;
};

}  // namespace

namespace {

QString QuietLoad(const std::vector<MapEntry>& entries, const QString& extension, int32_t entry, int32_t slot) {
    if (entry < 0 || size_t(entry) >= entries.size() || slot < 0)
        return QStringLiteral("The map could not be found.");
    const QString name = entries[size_t(entry)].FileName;
    // Only a plain file name of the game folder is looked for.
    const QString path = FindProjectFile(GameFolder, name + extension);
    if (path.isEmpty()) return QStringLiteral("The map file \"%1%2\" could not be found.").arg(name, extension);

    const PanelStateKept kept;
    try {
        Bytes bytes = ReadFileBytes(path);
        // The version is judged before Maps is touched, so a refused file neither grows Maps nor
        // reaches ReadMap.
        const MapVersionClass version = ClassifyMapVersion(MapFileVersion(bytes, name));
        if (version == MapVersionClass::Older || version == MapVersionClass::Newer)
            return QStringLiteral("The map \"%1\" was made for another version of Tessark.").arg(name);
        if (!Maps.Contains(slot)) Maps.Resize(slot);
        ReadMap(std::move(bytes), name, slot, false);
    } catch (const Error& error) {
        // Only Error becomes a text; other exceptions pass on to the caller.
        return error.text;
    }
    return {};
}

}  // namespace

QString QuietMapLoad(int32_t entry, int32_t slot) {
    return QuietLoad(MapEntries, QStringLiteral(".qmp"), entry, slot);
}

QString QuietInterfaceLoad(int32_t entry, int32_t slot) {
    return QuietLoad(InterfaceEntries, QStringLiteral(".qui"), entry, slot);
}

}  // namespace tk
