/*
 * Marks the resources that maps, interfaces, items and scripts refer to, then lists the unmarked
 * ones and adds up their file sizes. FindUnusedResources clears the marks, reads each readable map
 * and interface file into slot 0 of the global Maps, replacing what was there, and scans it before
 * the next. Slot -1, the items and the game-wide scripts follow. The scans end in
 * ResourceMarks::Mark, which ignores an index it has no flag for, so callers pass raw indexes.
 * Script arguments are interpreted through the object model's argument types.
 */
#include "editor/resources/module/unused_resources.h"

#include "editor/project/file_copies.h"
#include "editor/resources/module/resource_engine.h"
#include "editor/resources/module/resource_kinds.h"
#include "editor/script/object_model.h"
#include "editor/script/script_text_helpers.h"
#include "engine/base/conversions.h"
#include "engine/base/error.h"
#include "engine/base/settings.h"
#include "engine/formats/map_file.h"
#include "engine/formats/map_reader.h"
#include "engine/io/project_files.h"
#include "engine/language/keyword_parsers.h"
#include "engine/load/map_loading.h"
#include "engine/load/map_references.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"
#include "engine/script/data_resolvers.h"

#include <QFileInfo>
#include <QLocale>

#include <array>
#include <cmath>
#include <initializer_list>
#include <set>

namespace tk {

namespace {

// The kinds that are marked and listed, in listing order.
constexpr std::array<int32_t, 7> ListedKinds = {ResourceFonts,    ResourceSpriteSets, ResourceEffects, ResourceTileSets,
                                                ResourceDoorSets, ResourceItems,      ResourceSounds};

bool OneOf(const QString& text, std::initializer_list<const char*> keywords) {
    for (const char* keyword : keywords)
        if (text == QLatin1String(keyword)) return true;
    return false;
}

int32_t IndexOf(const ScriptValue& value) { return int32_t(ToNumber(value.Value)); }

// The argument-type pairs of a command: an object addressed with an
// argument ("Actor(*)") contributes its own pairs first.
std::vector<QString> ArgumentTypes(const colObjectModel& model, const QString& path) {
    // The result is flat: entry 2a is the name of argument a and entry 2a + 1 its type.
    // ScanScriptNodes fills in pairs that are missing at the end.
    const clsObjectModelNode* command = model.Item(path);
    QString text = command ? command->Arguments : QString();
    const qsizetype pattern = path.indexOf(QLatin1String("(*)"));
    if (pattern >= 0) {
        // The + 3 keeps the "(*)" itself, so "SYSTEM.Actor(*).X" looks up "SYSTEM.Actor(*)".
        const clsObjectModelNode* object = model.Item(path.left(pattern + 3));
        text = (object ? object->Arguments : QString()) + u' ' + text;
    }
    const QStringList parts = text.split(u' ');
    return std::vector<QString>(parts.begin(), parts.end());
}

// The map file of a list entry read into slot 0; false when it cannot be
// read or is of another version (nothing is asked).
bool ReadIntoFirstSlot(const MapEntry& entry, const QString& extension) {
    const QString path = FindProjectFile(GameFolder, entry.FileName + extension);
    if (path.isEmpty()) return false;
    try {
        Bytes bytes = ReadFileBytes(path);
        // The version has to be checked while bytes still holds the file; the reader below takes
        // it over.
        if (ClassifyMapVersion(MapFileVersion(bytes, entry.FileName)) != MapVersionClass::Readable) return false;
        // Slot 0 is made when absent and otherwise reused, so a map must be scanned before the
        // next one is read.
        if (!Maps.Contains(0)) Maps.Resize(0);
        ReadMapSkippingPreparation(std::move(bytes), entry.FileName, 0);
    } catch (const Error&) {
        // An Error costs just this one map: the caller then skips scanning slot 0, which may still
        // hold an earlier map, and goes on.
        return false;
    }
    return true;
}

int64_t FileSize(int32_t kind, int32_t category, int32_t index) {
    const QString path = FindProjectFile(GameFolder, QString::number(index) + GetResourceExtension(kind, category));
    // A listed resource without its file takes no space.
    return path.isEmpty() ? 0 : QFileInfo(path).size();
}

}  // namespace

// ---------------------------------------------------------------- marks

void ResourceMarks::Clear() {
    // Has to run before any marking, since Mark refuses a kind and category without an entry. An
    // upper bound of 4 gives five flags, 0 to 4; one of -1 gives none.
    marks_.clear();
    for (const int32_t kind : ListedKinds)
        for (int32_t category = 0; category < GetResourceCategoryCount(kind); ++category)
            marks_[{kind, category}].assign(size_t(ResourceUpperBound(kind, category) + 1), false);
}

bool ResourceMarks::Mark(int32_t kind, int32_t index, int32_t category) {
    const auto found = marks_.find({kind, category});
    if (index < 0 || found == marks_.end() || size_t(index) >= found->second.size()) return false;
    // True is kept for a fresh mark, because ScanItems starts over on it; answering true for a
    // repeat would keep that walk going forever.
    if (found->second[size_t(index)]) return false;
    found->second[size_t(index)] = true;
    return true;
}

bool ResourceMarks::IsMarked(int32_t kind, int32_t index, int32_t category) const {
    const auto found = marks_.find({kind, category});
    return index >= 0 && found != marks_.end() && size_t(index) < found->second.size() && found->second[size_t(index)];
}

// ---------------------------------------------------------------- scan

void UnusedResourceScan::MarkArgument(const QString& type, const QString& name, int32_t& spriteCategory,
                                      int32_t& tileSetLayer) {
    // name comes without its quotes. The two references carry state between calls: a sprite or
    // tile-set type argument stores its category, and a later texture or tile-set name is looked
    // up within it.
    if (OneOf(type, {"ENUM:ITEM", "ENUM:ITEMX", "ENUM:MAGIC", "ENUM:MAGICX", "ENUM:ITEMMAGIC", "ENUM:ITEMMAGICX",
                     "ENUM:ITEM_WITH_PRICES"})) {
        // "this" and "relate" name no item while no script runs.
        marks.Mark(ResourceItems, IndexOf(ResolveItemId(name, false, false)));
    } else if (OneOf(type, {"ENUM:EFFECT", "ENUM:EFFECTX"})) {
        marks.Mark(ResourceEffects, IndexOf(ResolveEffectId(name, false, false)));
    } else if (OneOf(type, {"ENUM:SOUND", "ENUM:SOUNDX"})) {
        marks.Mark(ResourceSounds, FindSoundIndex(name, false));
    } else if (type == QLatin1String("ENUM:CHARTEXTURETYPE")) {
        spriteCategory = ParseSpriteType(name, false);
    } else if (type == QLatin1String("ENUM:CHARTEXTURE")) {
        if (spriteCategory >= 0 && spriteCategory < SpriteCategoryCount)
            marks.Mark(ResourceSpriteSets, FindSpriteIndex(name, spriteCategory, false), spriteCategory);
    } else if (type == QLatin1String("ENUM:TILESETTYPE")) {
        tileSetLayer = ParseTileSetLayer(name, false);
    } else if (OneOf(type, {"ENUM:TILESET", "ENUM:TILESETX"})) {
        if (tileSetLayer >= 0 && tileSetLayer < TileSetTypeCount)
            marks.Mark(ResourceTileSets, FindTileSetIndex(name, tileSetLayer, false, false), tileSetLayer);
    }
}

void UnusedResourceScan::ScanScriptNodes(const EventScript& script) {
    // Without an object model the argument types are unknown, so scripts add no marks and just the
    // indexes in the records count.
    if (!script.IsCompiled || model_ == nullptr) return;
    // Declared outside the loops, so the last sprite and tile-set types hold across the nodes and
    // clusters of one script; both start at 0.
    int32_t spriteCategory = 0, tileSetLayer = 0;
    for (const NodeCluster& cluster : script.NodeClusters) {
        for (const ScriptNode& node : cluster.Nodes) {
            const QString path = QStringLiteral("SYSTEM.") + node.Path;
            if (!model_->Exsist(path)) continue;
            std::vector<QString> types = ArgumentTypes(*model_, path);
            const clsObjectModelNode* command = model_->Item(path);
            const bool continuous = command && command->ArgumentFlagContinious;
            for (size_t a = 0; a < node.Arguments.size(); ++a) {
                // Pairs are filled in the order of a, so the pair before exists whenever a is
                // above 0. With two pairs given and a = 2, a continuous command copies entries 2
                // and 3 to 4 and 5; any other gets the type TEXT, which MarkArgument ignores.
                if (types.size() < 2 * a + 2) {
                    // A repeating last argument repeats its pair.
                    const bool repeat = continuous && a > 0;
                    const QString name = repeat ? types[2 * a - 2] : QStringLiteral("???");
                    const QString type = repeat ? types[2 * a - 1] : QStringLiteral("TEXT");
                    types.resize(2 * a + 2);
                    types[2 * a] = name;
                    types[2 * a + 1] = type;
                }
                const QString& text = node.Arguments[a];
                QString joined = text;
                // Just the copy is rewritten: "A", "B" is tested as "A":"B", while SplitList below
                // gets the untouched text. An argument that fails the test is skipped whole.
                if (!IsQuotedLiteral(joined.replace(QStringLiteral("\", \""), QStringLiteral("\":\"")))) continue;
                for (const QString& part : SplitList(text)) {
                    if (!IsQuotedLiteral(part)) continue;
                    MarkArgument(types[2 * a + 1], part.mid(1, part.size() - 2), spriteCategory, tileSetLayer);
                }
            }
        }
    }
}

void UnusedResourceScan::ScanActor(const Actor& actor) {
    // The part number doubles as the sprite category. A negative index needs no test here or
    // below, as Mark refuses it.
    for (int32_t part = 0; part < SpritePartCount; ++part)
        marks.Mark(ResourceSpriteSets, actor.SpritePartIndex[size_t(part)], part);
    for (size_t slot = 0; slot < EquipmentAreas.size() && slot < actor.Equipment.size(); ++slot)
        marks.Mark(ResourceItems, actor.Equipment[slot].ItemIndex);
    for (const InventoryEntry& entry : actor.Inventory) marks.Mark(ResourceItems, entry.ItemIndex);
    for (const EffectInstance& effect : actor.Effects) marks.Mark(ResourceEffects, effect.EffectIndex);
    for (const EventTrigger& trigger : actor.Triggers) ScanScriptNodes(trigger.Script);
}

void UnusedResourceScan::ScanTileLayers(int32_t mapIndex) {
    const GameMap& map = Maps[mapIndex];
    const size_t cells = size_t(MapCellCount(map));
    for (int32_t type = 0; type < TileSetTypeCount; ++type) {
        const TileLayer& layer = map.TileLayers[size_t(type)];
        if (layer.SlotCount == 0) continue;
        // A slot that fills no cell does not use its tile set.
        std::set<uint8_t> used;
        for (size_t cell = 0; cell < cells && cell < layer.SlotGrid.size(); ++cell)
            if (layer.SlotGrid[cell] != 0) used.insert(layer.SlotGrid[cell]);
        // Grid values count from 1, so 3 means Slots[2]. Zero was left out above, so slot - 1u
        // cannot wrap, and a value beyond Slots is passed over.
        for (const uint8_t slot : used)
            if (size_t(slot) <= layer.Slots.size()) marks.Mark(ResourceTileSets, layer.Slots[slot - 1u], type);
    }
}

void UnusedResourceScan::ScanMap(int32_t mapIndex) {
    // The map must already be in Maps under this index. Marks only add up, so the order of the
    // steps here does not matter and earlier maps keep theirs.
    const GameMap& map = Maps[mapIndex];
    for (const EventScript& script : map.Scripts) ScanScriptNodes(script);
    // With ChangeMusic at 0 the Music index is ignored, whatever it holds.
    if (map.ChangeMusic != 0) marks.Mark(ResourceSounds, map.Music);
    for (const int32_t effect : map.CloudEffects) marks.Mark(ResourceEffects, effect);
    marks.Mark(ResourceEffects, map.RainEffect);
    for (const ImageLayer& layer : map.Backgrounds) marks.Mark(ResourceEffects, layer.Effect);
    for (const ImageLayer& layer : map.Foregrounds) marks.Mark(ResourceEffects, layer.Effect);
    ScanTileLayers(mapIndex);
    for (const Actor& actor : map.Actors) ScanActor(actor);
    for (const Door& door : map.Doors) {
        marks.Mark(ResourceDoorSets, door.DoorSetIndex);
        for (const EventScript& script : door.Scripts) ScanScriptNodes(script);
    }
    for (const Speaker& speaker : map.Speakers) marks.Mark(ResourceSounds, speaker.SoundIndex);
    for (const SpawnPoint& spawn : map.SpawnPoints)
        for (const EventScript& script : spawn.Scripts) ScanScriptNodes(script);
    for (const PickUp& pickUp : map.PickUps) {
        for (const InventoryEntry& reward : pickUp.Rewards) marks.Mark(ResourceItems, reward.ItemIndex);
        marks.Mark(ResourceEffects, pickUp.EffectIndex);
    }
    for (const InterfaceField& field : map.Fields) {
        marks.Mark(ResourceEffects, field.EffectIndex);
        marks.Mark(ResourceFonts, field.FontIndex);
        for (const EventScript& script : field.Scripts) ScanScriptNodes(script);
    }
    for (const Zone& zone : map.Zones)
        for (const EventTrigger& trigger : zone.Triggers) ScanScriptNodes(trigger.Script);
}

// Passes the use of an item on to its ammunition, sounds, effects, sprites and scripts. An
// unmarked item is skipped, so its own references do not count as use.
void UnusedResourceScan::ScanItems() {
    size_t i = 0;
    while (i < Items.size()) {
        if (!marks.IsMarked(ResourceItems, int32_t(i))) {
            ++i;
            continue;
        }
        // Newly used ammunition may stand before this item: walk again.
        if (marks.Mark(ResourceItems, Items[i].AmmunitionItem.Index)) {
            i = 0;
            continue;
        }
        const Item& item = Items[i];
        for (const Reference* sound : {&item.UseSound, &item.TargetSound, &item.EmptySound, &item.ReloadSound,
                                       &item.ResultSound})
            marks.Mark(ResourceSounds, sound->Index);
        for (const Reference* effect : {&item.UseEffect, &item.TargetEffect, &item.ProjectileEffect, &item.ResultEffect})
            marks.Mark(ResourceEffects, effect->Index);
        for (const ClothingEntry& row : item.ClothingSprites)
            for (int32_t category = 0; category < SpriteCategoryCount; ++category)
                marks.Mark(ResourceSpriteSets, row.Sprites[size_t(category)], category);
        for (const EventScript& script : item.EventScripts) ScanScriptNodes(script);
        ++i;
    }
}

void UnusedResourceScan::ScanGameScripts() {
    for (const CustomEvent& event : CustomEvents) ScanScriptNodes(event.Script);
    for (const ActorTemplate& actorTemplate : ActorTemplates) {
        ScanActor(actorTemplate.BaseActor);
        ScanActor(actorTemplate.DefaultActor);
    }
    for (const EventScript& script : GlobalScripts) ScanScriptNodes(script);
    for (const InputSet& set : InputSets)
        for (const InputTrigger& trigger : set.Triggers) ScanScriptNodes(trigger.Script);
}

// ---------------------------------------------------------------- the tool

UnusedResourcesList FindUnusedResources(const colObjectModel* model) {
    UnusedResourceScan scan(model);
    scan.marks.Clear();
    for (const auto& [entries, extension] : {std::pair{&MapEntries, QStringLiteral(".qmp")},
                                             std::pair{&InterfaceEntries, QStringLiteral(".qui")}}) {
        for (const MapEntry& entry : *entries)
            if (ReadIntoFirstSlot(entry, extension)) scan.ScanMap(0);
    }
    // Slot -1 is scanned as it stands in memory; no file is read for it.
    scan.ScanMap(-1);
    // The item walk starts from items already marked, so the maps have to be scanned before it.
    scan.ScanItems();
    scan.ScanGameScripts();

    UnusedResourcesList list;
    for (const int32_t kind : ListedKinds) {
        for (int32_t category = 0; category < GetResourceCategoryCount(kind); ++category) {
            // Arms and sleeves travel with the body and the shirt.
            if (kind == ResourceSpriteSets && (category == PartArms || category == PartSleeves)) continue;
            // These are the bounds ResourceMarks::Clear gave its flags, both ends included; an
            // upper bound of -1 lists nothing.
            const int32_t upper = ResourceUpperBound(kind, category);
            for (int32_t index = 0; index <= upper; ++index) {
                if (scan.marks.IsMarked(kind, index, category)) continue;
                list.Lines.push_back(GetResourceKindName(kind) + QStringLiteral(": ") +
                                     ResourceName(kind, category, index));
                list.WastedBytes += FileSize(kind, category, index);
            }
        }
    }
    return list;
}

// A megabyte is 1048576 bytes here. 131072 bytes are 0.125 MB; times 100 that is 12.5, which
// rounds to 12 and shows as 0.12. 1572864 bytes show as 1.5, since the shortest form adds no
// trailing zero; the decimal sign follows the locale.
QString WastedSpaceCaption(const QString& caption, int64_t bytes) {
    // Halves to the even neighbour, as the editor rounds.
    const double megabytes = std::nearbyint(double(bytes) / 1048576.0 * 100.0) / 100.0;
    QLocale locale;
    // Keeps a large number such as 1234.5 free of a thousands separator.
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return caption + u' ' + locale.toString(megabytes, 'f', QLocale::FloatingPointShortest) + QStringLiteral(" MB");
}

}  // namespace tk
