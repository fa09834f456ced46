/*
 * Packs an item together with the resources it refers to. ItemExportResources lists them as pairs
 * of entry name and array index, ItemExportEntries builds the file bytes for each pair, and
 * ExportItemPackage writes the result. The entry name is all that tells the second step which
 * array an index belongs to.
 */
#include "editor/resources/module/item_export.h"

#include "engine/formats/effect_file.h"
#include "engine/formats/item_file.h"
#include "engine/formats/sound_file.h"
#include "engine/formats/sprite_set_file.h"
#include "engine/model/resources.h"

#include <algorithm>

namespace tk {

namespace {

// Keeps the order of first mention and lists a resource once: if the use and target sounds are
// both sound 4, one entry results.
class ResourceCollector {
public:
    void Add(const QString& name, int32_t index, size_t count) {
        // Drops references to nothing (negative) and those past the array's end, so
        // ItemExportEntries can index without checking again.
        if (index < 0 || size_t(index) >= count) return;
        const ItemExportResource resource{name, index};
        if (std::find(resources_.begin(), resources_.end(), resource) == resources_.end())
            resources_.push_back(resource);
    }
    std::vector<ItemExportResource> Take() { return std::move(resources_); }

private:
    std::vector<ItemExportResource> resources_;
};

const QString ItemEntry = QStringLiteral(".qit");
const QString SoundEntry = QStringLiteral(".qso");
const QString EffectEntry = QStringLiteral(".qdy");

}  // namespace

std::vector<ItemExportResource> ItemExportResources(int32_t index) {
    if (index < 0 || size_t(index) >= Items.size()) return {};
    const Item& item = Items[size_t(index)];
    ResourceCollector collector;
    collector.Add(ItemEntry, index, Items.size());
    for (const Reference* sound :
         {&item.UseSound, &item.TargetSound, &item.ReloadSound, &item.EmptySound, &item.ResultSound})
        collector.Add(SoundEntry, sound->Index, Sounds.size());
    // Adds the ammunition item alone; its own sounds and effects are not followed.
    collector.Add(ItemEntry, item.AmmunitionItem.Index, Items.size());
    for (const Reference* effect : {&item.UseEffect, &item.TargetEffect, &item.ProjectileEffect, &item.ResultEffect})
        collector.Add(EffectEntry, effect->Index, Effects.size());
    for (int32_t category = 0; category < SpriteCategoryCount; ++category) {
        // Arms and sleeves travel inside the file of the body or shirt with the same index.
        if (category == PartArms || category == PartSleeves) continue;
        const QString name = QStringLiteral(".qc%1").arg(category);
        for (const ClothingEntry& body : item.ClothingSprites)
            collector.Add(name, body.Sprites[size_t(category)], SpriteSets[size_t(category)].size());
    }
    return collector.Take();
}

std::vector<ResourcePackageEntry> ItemExportEntries(int32_t item) {
    std::vector<ResourcePackageEntry> entries;
    for (const ItemExportResource& resource : ItemExportResources(item)) {
        const size_t i = size_t(resource.Index);
        Bytes data;
        if (resource.Name == ItemEntry) {
            data = BuildItemFile(Items[i]);
        } else if (resource.Name == SoundEntry) {
            data = BuildSoundFile(Sounds[i]);
        } else if (resource.Name == EffectEntry) {
            data = BuildEffectFile(Effects[i]);
        } else {
            // Only sprite names are left here: ".qc11" without its first three characters gives
            // category 11.
            data = BuildSpriteSetFileOf(resource.Name.mid(3).toInt(), resource.Index);
        }
        entries.push_back({resource.Name, std::move(data)});
    }
    return entries;
}

void ExportItemPackage(const QString& path, int32_t item) { WriteResourcePackageFile(path, ItemExportEntries(item)); }

}  // namespace tk
