// The enumerated rows whose lists follow an earlier row's choice: the map
// variables of the chosen map, the actor variables of the chosen actor, the
// sprite sets of a sprite part, the tile sets of a layer and their tiles,
// the items of an equipment area; and the map the location preview shows.

#include "editor/dialogs/quiet_map_load.h"
#include "editor/map/editor_hooks.h"
#include "editor/map/map_view_state.h"
#include "editor/map/tool_cursor.h"
#include "editor/project/editor_state.h"
#include "editor/script_editor/node_editor_model.h"
#include "editor/script_editor/value_lists.h"
#include "engine/base/conversions.h"
#include "engine/base/long_arithmetic.h"
#include "engine/language/keyword_parsers.h"
#include "engine/load/map_references.h"
#include "engine/model/game_map.h"
#include "engine/render/drawing_state.h"
#include "engine/script/actor_resolvers.h"
#include "engine/script/data_resolvers.h"
#include "engine/session/logs.h"
#include "engine/world/view_clamp.h"

#include <algorithm>
#include <cmath>

namespace tk {

namespace {

// The map slot GetSelectedActor resolves in when a node other than the first is selected in the
// actor list's tree.
constexpr int32_t TreeSlot = 3;
constexpr float PreviewZoom = 0.25f;
constexpr int32_t CursorSize = 32;

bool OneOf(const QString& type, std::initializer_list<const char*> kinds) {
    return std::any_of(kinds.begin(), kinds.end(), [&](const char* kind) { return type == QLatin1String(kind); });
}


// The kinds of script that have no map of their own.
bool ScriptHasNoMap(int32_t kind) {
    return kind == ScriptKindSystem || kind == ScriptKindItem || kind == ScriptKindCustomEvent ||
           kind == ScriptKindInput;
}

int32_t EntryIndex(const std::vector<MapEntry>& entries, const QString& name) {
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].FileName == name) return int32_t(i);
    return -1;
}

// The view mode is read from the given slot, but the camera set is that of field 0 of Maps[-1]. A
// missing slot counts as mode 0, and a mode of -1 is turned into 0 as well.
void SetPreviewCamera(int32_t slot) {
    const int32_t mode = Maps.Contains(slot) ? Maps[slot].ViewMode : 0;
    if (Maps[-1].Fields.empty()) return;
    SetViewFieldCamera(-1, 0, mode == -1 ? 0 : mode);
}

}  // namespace

// Strips the first and last character of the selected entry's tag, so the tag "Town" yields Town.
// An invalid row, no selection and a tag shorter than two characters all yield the empty text.
QString NodeEditorModel::GoverningValue(int32_t row) const {
    if (row < 1 || row >= int32_t(rows.size())) return {};
    const ValueListEntry* entry = rows[size_t(row)].enums.SelectedEntry();
    if (!entry || entry->tag.size() < 2) return {};
    return entry->tag.mid(1, entry->tag.size() - 2);
}

// Depends on row order: a governing row records its number in a field, where 0 means none so far,
// and a later dependent row reads it. A dependent row met before its governor returns with
// listParameter at -1 and is not recorded, so RefreshDependentLists will not refill it.
// listActorIndex is written for actor variables alone and otherwise keeps the caller's value.
void NodeEditorModel::SetUpDependentRow(int32_t row, const QString& type, int32_t& listParameter,
                                        int32_t& listActorIndex) {
    listParameter = -1;
    if (OneOf(type, {"ENUM:MAP", "ENUM:INTERFACE", "ENUM:MAPINTERFACE"})) {
        MapRow = row;
    } else if (OneOf(type, {"ENUM:ACTOR", "ENUM:ACTORX"})) {
        ActorRow = row;
    } else if (type == QLatin1String("ENUM:MAPVARIABLE")) {
        if (MapRow == 0) return;
        // Saved for the first map-variable row only, and before the call below can move ShownMap;
        // a second row would otherwise save a map already switched.
        if (MapVariableRow == 0) SavedViewMap = ShownMap;
        MapVariableRow = row;
        // The map row's choice points the root field at its map. A map row
        // that shows a reference keeps it: its empty list would erase it.
        if (rows[size_t(MapRow)].enumList.visible) {
            // Lowered for this one call so that it acts as a real selection change. It is then set
            // to true rather than restored, so this branch expects to run during a load.
            Loading = false;
            EnumSelectionChangedNow(MapRow);
            Loading = true;
        }
        listParameter = ShownMap;
    } else if (type == QLatin1String("ENUM:ACTORVARIABLE")) {
        if (ActorRow == 0) return;
        if (ActorVariableRow == 0) SavedViewMap = ShownMap;
        ActorVariableRow = row;
        GetSelectedActor(ActorRow, listParameter, listActorIndex);
    } else if (type == QLatin1String("ENUM:CHARTEXTURETYPE")) {
        CharTextureTypeRow = row;
    } else if (type == QLatin1String("ENUM:CHARTEXTURE")) {
        if (CharTextureTypeRow == 0) return;
        CharTextureRow = row;
        if (rows[size_t(CharTextureTypeRow)].enums.SelectedEntry())
            listParameter = ParseSpriteType(GoverningValue(CharTextureTypeRow), false);
    } else if (type == QLatin1String("ENUM:TILESETTYPE")) {
        TileSetTypeRow = row;
    } else if (OneOf(type, {"ENUM:TILESET", "ENUM:TILESETX"})) {
        if (TileSetTypeRow == 0) return;
        // A list, unlike the single numbers kept for the other kinds, because several tile-set
        // rows can follow one layer row.
        TileSetRows.push_back(row);
        if (rows[size_t(TileSetTypeRow)].enums.SelectedEntry())
            listParameter = ParseTileSetLayer(GoverningValue(TileSetTypeRow), false);
    } else if (OneOf(type, {"ENUM:EQUIPMENTTYPE", "ENUM:EQUIPMENTTYPEX"})) {
        EquipmentTypeRow = row;
    } else if (type == QLatin1String("ENUM:EQUIPMENT")) {
        if (EquipmentTypeRow == 0) return;
        EquipmentRow = row;
        if (rows[size_t(EquipmentTypeRow)].enums.SelectedEntry())
            listParameter = int32_t(ToNumber(ResolveEquipmentAreaId(GoverningValue(EquipmentTypeRow), false).Value));
    }
}

void NodeEditorModel::GetSelectedActor(int32_t row, int32_t& mapIndex, int32_t& actorIndex) const {
    mapIndex = -1;
    actorIndex = -1;
    if (row < 1 || row >= int32_t(rows.size())) return;
    const EnumRowState& state = rows[size_t(row)].enums;
    // A node of 0 or less, or past the end, means slot 0. With 5 nodes, 0 and 5 both read slot 0,
    // while 2 reads slot 3.
    const bool onThis = state.selectedNode <= 0 || size_t(state.selectedNode) >= state.nodes.size();
    const int32_t slot = onThis ? 0 : TreeSlot;
    if (!Maps.Contains(slot)) return;
    const ScriptValue actor = ResolveActorId(GoverningValue(row), slot, false, true);
    mapIndex = actor.Container;
    actorIndex = int32_t(ToNumber(actor.Value));
}

bool NodeEditorModel::LoadPreviewMap(const QString& key, int32_t slot) {
    const bool interface = key.endsWith(QLatin1String(".qui"), Qt::CaseInsensitive);
    if (!interface && !key.endsWith(QLatin1String(".qmp"), Qt::CaseInsensitive)) return false;
    // Both extensions are four characters long: Town.qmp gives Town. The extension is matched in
    // any case, but the name must equal its entry's exactly.
    const QString name = key.chopped(4);
    // Only the project's own maps and interfaces are read, by their entries.
    const int32_t entry = EntryIndex(interface ? InterfaceEntries : MapEntries, name);
    if (name.isEmpty() || entry < 0) return false;
    // The panel kind must fit too, 4 for an interface and 2 for a map, so that a map and an
    // interface of the same name are not confused.
    const bool edited = Maps.Contains(0) && Maps[0].Name.compare(name, Qt::CaseInsensitive) == 0 &&
                        PanelKind == (interface ? 4 : 2);
    if (edited) {
        // The preview shows the unsaved state being edited.
        if (!Maps.Contains(slot)) Maps.Resize(slot);
        Maps[slot] = Maps[0];
    } else {
        const QString failure = interface ? QuietInterfaceLoad(entry, slot) : QuietMapLoad(entry, slot);
        // An empty text means success. A failure is logged and returned as false, so
        // RefreshMapDependents goes on without a preview.
        if (!failure.isEmpty()) {
            WriteLog(QStringLiteral("The node editor could not read ") + key + QStringLiteral(": ") + failure);
            return false;
        }
    }
    // Must follow the load, because the view mode is read from the slot just filled.
    SetPreviewCamera(slot);
    UpdateEditorCamera();
    return true;
}

// The location takes two consecutive rows, so the one after LocationRow must exist as well. A
// reference in either box, even one that does not parse, makes this false.
bool NodeEditorModel::LocationBoxesHoldValues() const {
    if (LocationRow < 1 || LocationRow + 1 >= int32_t(rows.size())) return false;
    return rows[size_t(LocationRow)].textMode == TextBoxMode::Literal &&
           rows[size_t(LocationRow + 1)].textMode == TextBoxMode::Literal;
}

// ShownMap ends as 0 for the map open in the editor, NodePreviewMapSlot for one loaded for the
// preview, or -1 for none. An empty value leaves it as it was, yet the location view and the
// map-variable list are still refreshed where such rows exist.
void NodeEditorModel::RefreshMapDependents(const QString& value) {
    if (!value.isEmpty() && (LocationRow != 0 || MapVariableRow != 0 || ActorVariableRow != 0)) {
        const bool mapPanel = PanelKind >= 1 && PanelKind <= 4;
        // The value still has its quotes, so they are part of the comparison: an open map named
        // Town is matched by "Town", not by a bare Town.
        const bool openMap = value == QLatin1String("\"this\"") || value == QLatin1String("\"main\"") ||
                             value.startsWith(QLatin1String("\"test~")) ||
                             (mapPanel && Maps.Contains(0) &&
                              value == QLatin1Char('"') + Maps[0].Name + QLatin1Char('"'));
        // The value "main", and any open map in a script kind without a map, go to the next branch
        // instead: no preview, and the location rows shown as text.
        if (openMap && value != QLatin1String("\"main\"") && !ScriptHasNoMap(EditorKind)) {
            ShownMap = 0;
            if (LocationRow != 0) {
                if (LocationBoxesHoldValues()) SetLocationRowsAsText(false);
                SetPreviewCamera(0);
            }
        } else if (openMap) {
            ShownMap = -1;
            if (LocationRow != 0) SetLocationRowsAsText(true);
        } else {
            const QString name = value.size() >= 2 ? value.mid(1, value.size() - 2) : QString();
            const ValueListEntry* entry = rows[size_t(MapRow)].enums.SelectedEntry();
            const QString extension = entry && entry->icon == QLatin1String("map") ? QStringLiteral(".qmp")
                                                                                   : QStringLiteral(".qui");
            // A map row that refers to a value names no file: no preview.
            if (LoadPreviewMap(name + extension, NodePreviewMapSlot)) {
                ShownMap = NodePreviewMapSlot;
                if (LocationRow != 0 && LocationBoxesHoldValues()) SetLocationRowsAsText(false);
            } else {
                ShownMap = -1;
                if (LocationRow != 0) SetLocationRowsAsText(true);
            }
        }
    }
    if (LocationRow != 0) {
        ViewZoom = PreviewZoom;
        MapScrollX = ClampedRoundedLong(double(ToolCursor.x) * PreviewZoom);
        // In side view the negated z takes the place of y: a z of 400 becomes -400 and, at the
        // zoom of 0.25, a vertical scroll of -100.
        const double across = SideView ? -double(ToolCursor.z) : double(ToolCursor.y);
        MapScrollY = ClampedRoundedLong(across * PreviewZoom);
        SetToolCursor(gfx::Vector3{ToolCursor.x, ToolCursor.y, ToolCursor.z}, CursorSize, CursorSize, CursorSize, 0,
                      true);
        UpdateEditorCamera();
    }
    // Comes last so that the list is filled for the map just settled in ShownMap.
    if (MapVariableRow != 0) {
        NodeRow& variables = rows[size_t(MapVariableRow)];
        variables.enums.entries.clear();
        FillEnumList(variables, QStringLiteral("ENUM:MAPVARIABLE"), ShownMap, 0, false, -1);
    }
}

// A tile number has meaning only within its tile set, so a changed set or layer puts the tiles
// back to 0. Rows count from 1 and argument values from 0: row 3 is stored at index 2. A row
// without a stored value is skipped.
void NodeEditorModel::ResetTileRows() {
    for (int32_t tile : TileRows) {
        if (tile < 1 || tile > int32_t(ArgumentValues.size())) continue;
        ArgumentValues[size_t(tile - 1)] = QStringLiteral("0");
        RefreshTileRow(tile, 0, false);
    }
}

// Picks the lists to refill by which governing row changed. A field still at 0 matches no row,
// since rows count from 1.
void NodeEditorModel::RefreshDependentLists(const QString& value, int32_t row) {
    auto refill = [this](int32_t target, const QString& keyword, int32_t parameter, int32_t slot, int32_t actor) {
        NodeRow& list = rows[size_t(target)];
        list.enums.entries.clear();
        FillEnumList(list, keyword, parameter, slot, false, actor);
    };
    if (row == MapRow) {
        RefreshMapDependents(value);
    } else if (row == ActorRow) {
        if (ActorVariableRow == 0) return;
        int32_t slot = -1, actor = -1;
        GetSelectedActor(ActorRow, slot, actor);
        refill(ActorVariableRow, QStringLiteral("ENUM:ACTORVARIABLE"), slot, 0, actor);
    } else if (row == CharTextureTypeRow) {
        if (CharTextureRow == 0) return;
        refill(CharTextureRow, QStringLiteral("ENUM:CHARTEXTURE"), ParseSpriteType(GoverningValue(row), false), 0,
               -1);
    } else if (row == TileSetTypeRow) {
        const int32_t layer = ParseTileSetLayer(GoverningValue(row), false);
        // Each row is refilled under its own type, since ENUM:TILESET and ENUM:TILESETX rows share
        // this list. The tiles are reset afterwards, as their numbers belonged to the old sets.
        for (int32_t set : TileSetRows) refill(set, rows[size_t(set)].type, layer, 0, -1);
        ResetTileRows();
    } else if (row != EquipmentTypeRow) {
        // Rows that govern none of the lists above end here, and of these only a tile-set row has
        // an effect.
        if (std::find(TileSetRows.begin(), TileSetRows.end(), row) != TileSetRows.end()) ResetTileRows();
    } else if (EquipmentRow != 0) {
        refill(EquipmentRow, QStringLiteral("ENUM:EQUIPMENT"),
               int32_t(ToNumber(ResolveEquipmentAreaId(GoverningValue(row), false).Value)), 0, -1);
    }
}

}  // namespace tk
