#include "engine/load/map_references.h"

#include "engine/base/settings.h"
#include "engine/base/shared.h"
#include "engine/formats/field_layout.h"
#include "engine/hooks/ports.h"
#include "engine/io/data_package.h"
#include "engine/io/game_files.h"
#include "engine/load/actor_linking.h"
#include "engine/load/id_lookup.h"
#include "engine/load/linking.h"
#include "engine/load/map_loading.h"
#include "engine/load/map_name_index.h"
#include "engine/load/session_port.h"
#include "engine/model/game_map.h"
#include "engine/model/resources.h"

#include <QHash>

#include <array>
#include <cstring>
#include <unordered_map>
#include <exception>
#include <optional>

namespace tk {

namespace {

const QString MapExtension = QStringLiteral(".qmp");
// A map file starts with its version, then its identifier.
constexpr int32_t MapHeadSize = 20;
constexpr size_t MapIdOffset = 4;

struct MapFile {
    QString name;  // with its extension
    bool headRead = false;
    std::optional<UniqueId> id;  // none for a file too short to hold one
};

// The map files of the source in force, as it listed them, with their
// identifiers once read; and what the list was made from.
struct MapFileList {
    bool made = false;
    const GameFileSource* source = nullptr;
    const PackageEntry* packageData = nullptr;
    size_t packageSize = 0;
    QString folder;
    std::vector<MapFile> files;
    // Made on first use: the first file of each case-folded name, and the
    // files of each identifier in list order (every head read).
    bool indexed = false;
    QHash<QString, int32_t> byName;
    bool headsIndexed = false;
    std::unordered_map<UniqueId, std::vector<int32_t>, detail::UniqueIdHash> byId;
};

MapFileList mapFiles;

std::vector<MapFile>& CurrentMapFiles() {
    const GameFileSource* source = &GameFiles();
    if (!mapFiles.made || mapFiles.source != source || mapFiles.packageData != PackageEntries.data() ||
        mapFiles.packageSize != PackageEntries.size() || mapFiles.folder != GameFolder) {
        mapFiles = MapFileList{};
        for (const QString& name : GameFiles().FilesLike(QStringLiteral("*") + MapExtension)) {
            mapFiles.files.push_back({name, false, std::nullopt});
        }
        mapFiles.made = true;
        mapFiles.source = source;
        mapFiles.packageData = PackageEntries.data();
        mapFiles.packageSize = PackageEntries.size();
        mapFiles.folder = GameFolder;
    }
    return mapFiles.files;
}

const std::optional<UniqueId>& HeadId(MapFile& file) {
    if (!file.headRead) {
        file.headRead = true;
        const std::optional<Bytes> head = GameFiles().ReadFile(file.name, MapHeadSize);
        if (head && head->size() >= size_t(MapHeadSize)) {
            UniqueId id;
            std::memcpy(id.bytes.data(), head->data() + MapIdOffset, id.bytes.size());
            file.id = id;
        }
    }
    return file.id;
}

// The special values; true when the reference is settled by them.
bool ResolveSpecial(int32_t& kind, QString& name, const UniqueId& id) {
    if (kind == -4) {
        if (id == UniqueIdNone) {
            kind = -1;
            name.clear();
            return true;
        }
        if (id == UniqueIdAny) {
            kind = -3;
            name = QStringLiteral("*");
            return true;
        }
        return false;
    }
    if (name.isEmpty()) {
        kind = -1;
        return true;
    }
    if (name == QStringLiteral("*")) {
        kind = -3;
        return true;
    }
    return false;
}

// The editor's form: its lists of the project's files; nothing is read.
void ResolveInEditorLists(int32_t& kind, QString& name, const UniqueId& id, bool interface) {
    if (ResolveSpecial(kind, name, id)) return;
    const std::vector<MapEntry>& entries = interface ? InterfaceEntries : MapEntries;
    if (kind == -4) {
        kind = -2;
        for (size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].Id == id) {
                kind = static_cast<int32_t>(i);
                name = entries[i].FileName;
                return;
            }
        }
        return;
    }
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].FileName.compare(name, Qt::CaseInsensitive) == 0) {
            kind = static_cast<int32_t>(i);
            name = entries[i].FileName;
            return;
        }
    }
}

// The position in the list of map files of the file a reference names, or
// -1: by name the first file of the name without regard to case; by
// identifier the first whose head holds it, unless it is a test copy or a
// map of its name is loaded already (under another identifier).
int32_t FindMapFile(bool byId, const QString& name, const UniqueId& id) {
    std::vector<MapFile>& files = CurrentMapFiles();
    if (!mapFiles.indexed) {
        for (size_t i = 0; i < files.size(); ++i) {
            const QString key = files[i].name.toCaseFolded();
            if (!mapFiles.byName.contains(key)) mapFiles.byName.insert(key, int32_t(i));
        }
        mapFiles.indexed = true;
    }
    if (!byId) {
        const auto found = mapFiles.byName.constFind((name + MapExtension).toCaseFolded());
        return found == mapFiles.byName.constEnd() ? -1 : *found;
    }
    if (!mapFiles.headsIndexed) {
        for (size_t i = 0; i < files.size(); ++i) {
            if (const std::optional<UniqueId>& head = HeadId(files[i])) mapFiles.byId[*head].push_back(int32_t(i));
        }
        mapFiles.headsIndexed = true;
    }
    const auto candidates = mapFiles.byId.find(id);
    if (candidates == mapFiles.byId.end()) return -1;
    for (const int32_t i : candidates->second) {
        const MapFile& file = files[size_t(i)];
        const QStringView mapName = QStringView(file.name).chopped(MapExtension.size());
        if (!StartsWithText(file.name, QStringLiteral("test~")) && FindMapByName(mapName, false) < 0) return i;
    }
    return -1;
}

}  // namespace

void ForgetMapHeads() { mapFiles = MapFileList{}; }

void ResolveMapReference(int32_t& kind, QString& name, const UniqueId& id, bool interface, bool loadNow) {
    if (CurrentHost == HostProgram::Editor) {
        ResolveInEditorLists(kind, name, id, interface);
        return;
    }
    if (ResolveSpecial(kind, name, id)) return;
    const bool byId = kind == -4;
    const UniqueId wantedId = id;  // id may lie in a record that moves

    if (const int32_t m = byId ? FindMapById(wantedId, interface) : FindMapByName(name, interface); m >= 0) {
        kind = m;
        if (byId) name = Maps[m].Name;
        return;
    }
    if (interface) return;

    const int32_t found = FindMapFile(byId, name, wantedId);
    kind = -2;
    if (found < 0) return;
    const QString fileName = mapFiles.files[size_t(found)].name;
    const QString mapName = fileName.left(fileName.size() - MapExtension.size());

    if (!loadNow) {
        GameMap placeholder;
        placeholder.Name = mapName;
        placeholder.Id = byId ? wantedId : UniqueIdNone;
        placeholder.NotLoaded = true;
        kind = Maps.Append(std::move(placeholder));
        name = mapName;
        return;
    }

    const int32_t formerUpperBound = Maps.UpperBound();
    const std::optional<Bytes> bytes = GameFiles().ReadFile(fileName, GameFileSource::WholeFile);
    if (!bytes) return;
    try {
        ReadMap(*bytes, mapName, -1, true);
    } catch (const std::exception&) {
        // Whatever the failed read left behind goes with it (placeholders
        // its doors entered included).
        Maps.Resize(formerUpperBound);
        Session().ReportError(QStringLiteral("Map \"") + fileName +
                              QStringLiteral("\" file could not be loaded as it is corrupt."));
        return;
    }
    // A file of another version is declined without being read.
    if (Maps.UpperBound() > formerUpperBound) kind = formerUpperBound + 1;
}

void ResolveMapReference(MapReference& reference, bool interface, bool loadNow) {
    int32_t kind = reference.Kind;
    QString name = reference.Name;
    const UniqueId id = reference.Id;
    ResolveMapReference(kind, name, id, interface, loadNow);
    reference.Kind = kind;
    reference.Name = name;
}

namespace {

// A reference the reader left unresolved, looked up in its list now.
void LinkResource(int32_t& index, const UniqueId& id, ResourceList list, int32_t category = 0) {
    if (index == -2) index = FindInList(list, category, id);
}

// What the map's own records draw and give from the game's lists: tile
// sets, door sets, key and reward items, effects, fonts and sounds.
void LinkMapResources(GameMap& map) {
    for (int type = 0; type < TileSetTypeCount; ++type) {
        TileLayer& layer = map.TileLayers[size_t(type)];
        for (size_t slot = 0; slot < layer.Slots.size() && slot < layer.SlotIds.size(); ++slot)
            LinkResource(layer.Slots[slot], layer.SlotIds[slot], ResourceList::TileSets, type);
    }
    for (Door& door : map.Doors) {
        LinkResource(door.DoorSetIndex, door.DoorSetId, ResourceList::DoorSets);
        LinkResource(door.KeyItemIndex, door.KeyItemId, ResourceList::Items);
    }
    for (PickUp& pickUp : map.PickUps) {
        for (InventoryEntry& reward : pickUp.Rewards)
            LinkResource(reward.ItemIndex, reward.ItemId, ResourceList::Items);
        LinkResource(pickUp.EffectIndex, pickUp.EffectId, ResourceList::Effects);
    }
    for (InterfaceField& field : map.Fields) {
        const int32_t font = field.FontIndex;
        LinkResource(field.FontIndex, field.FontId, ResourceList::Fonts);
        // A text laid out while its font was unknown is laid out again in it.
        if (field.FontIndex != font) FitFieldToValue(field, InstalledPorts().render);
        LinkResource(field.EffectIndex, field.EffectId, ResourceList::Effects);
    }
    for (Speaker& speaker : map.Speakers) LinkResource(speaker.SoundIndex, speaker.SoundId, ResourceList::Sounds);
    LinkResource(map.Music, map.MusicId, ResourceList::Sounds);
    for (size_t k = 0; k < map.CloudEffects.size(); ++k)
        LinkResource(map.CloudEffects[k], map.CloudEffectIds[k], ResourceList::Effects);
    LinkResource(map.RainEffect, map.RainEffectId, ResourceList::Effects);
    for (std::vector<ImageLayer>* layers : {&map.Backgrounds, &map.Foregrounds})
        for (ImageLayer& layer : *layers) LinkResource(layer.Effect, layer.EffectId, ResourceList::Effects);
}

}  // namespace

void LinkMapReferences(int32_t mapIndex) {
    if (!Maps.Contains(mapIndex)) return;
    LinkMapResources(Maps[mapIndex]);
    // A copy is resolved and stored back: a placeholder appended meanwhile
    // may move the map's records.
    auto resolved = [](MapReference held) {
        ResolveMapReference(held.Kind, held.Name, held.Id, false, false);
        return held;
    };
    auto store = [](MapReference& stored, const MapReference& result) {
        stored.Kind = result.Kind;
        stored.Name = result.Name;
    };
    for (size_t i = 0; i < Maps[mapIndex].Doors.size(); ++i) {
        const MapReference result = resolved(Maps[mapIndex].Doors[i].Destination);
        store(Maps[mapIndex].Doors[i].Destination, result);
    }
    for (size_t i = 0; i < Maps[mapIndex].Zones.size(); ++i) {
        const MapReference result = resolved(Maps[mapIndex].Zones[i].Destination);
        store(Maps[mapIndex].Zones[i].Destination, result);
    }
    // Interfaces are never read here: nothing moves.
    for (InterfaceField& field : Maps[mapIndex].Fields) {
        for (FieldAction& action : field.Actions) {
            ResolveMapReference(action.InterfaceIndex, action.InterfaceName, action.InterfaceId, true, false);
        }
    }
}

void LinkAllMaps() {
    LinkingPass linking;
    const int32_t upperBound = Maps.UpperBound();
    // Actors resolve only interfaces, which never add to Maps.
    for (int32_t m = -1; m <= upperBound; ++m) {
        for (size_t a = 0; a < Maps[m].Actors.size(); ++a) LinkActor(Maps[m].Actors[a], true, false);
    }
    for (int32_t m = -1; m <= upperBound; ++m) LinkMapReferences(m);
    for (int32_t t = 0; t <= UpperBoundOf(ActorTemplates); ++t) LinkActorTemplate(t);
}

}  // namespace tk
