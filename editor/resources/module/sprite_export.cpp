/*
 * Lists the sprites that fit a body as candidates for export and writes chosen sprite sets into
 * one resource package. Each candidate also carries its category and index packed into one
 * integer, which SpriteRecordOfItemData splits again into the reference that ExportSpritePackage
 * takes. The package gets one entry per reference, in the order given.
 */
#include "editor/resources/module/sprite_export.h"

#include "engine/formats/sprite_set_file.h"
#include "engine/model/actor.h"
#include "engine/model/resources.h"

#include <array>

namespace tk {

namespace {

constexpr int32_t ItemDataCategoryUnit = 65536;

}  // namespace

QString SpriteCategoryCaption(int32_t category) {
    static const std::array<const char*, SpriteCategoryCount> captions = {
        "Bodies", "Faces", "Hairs", "Masks", "Hats", "Shoes", "Pants", "Belts", "Shirts", "", "", "Accessories"};
    if (category < 0 || category >= SpriteCategoryCount) return {};
    return QString::fromLatin1(captions[size_t(category)]);
}

// Undoes category * 65536 + index: 196615 gives category 3 and index 7. It holds for indexes below
// 65536; a larger one would spill into the category.
SpriteRecordRef SpriteRecordOfItemData(int32_t itemData) {
    return {itemData / ItemDataCategoryUnit, itemData % ItemDataCategoryUnit};
}

std::vector<SpriteIncludeCandidate> SpriteIncludeCandidates(int32_t body) {
    std::vector<SpriteIncludeCandidate> candidates;
    if (body < 0) return candidates;
    for (int32_t category = PartBody + 1; category < SpriteCategoryCount; ++category) {
        // Arms and sleeves are not offered by themselves, and their captions are empty.
        if (category == PartArms || category == PartSleeves) continue;
        const std::vector<SpriteSet>& sprites = SpriteSets[size_t(category)];
        for (size_t index = 0; index < sprites.size(); ++index) {
            const std::vector<uint8_t>& fits = sprites[index].FittingBodies;
            // A list that ends before this body counts as not fitting.
            if (size_t(body) >= fits.size() || fits[size_t(body)] == 0) continue;
            candidates.push_back({{category, int32_t(index)},
                                  SpriteCategoryCaption(category) + QStringLiteral(": ") + sprites[index].DisplayName,
                                  category * ItemDataCategoryUnit + int32_t(index)});
        }
    }
    return candidates;
}

QString ResourcePackagePath(const QString& path) {
    const QString extension = QLatin1Char('.') + ResourcePackageExtension;
    // Only the compared ending is lowered, so a path that already has the extension in capitals
    // comes back with its spelling kept.
    return path.right(extension.size()).toLower() == extension ? path : path + extension;
}

std::vector<ResourcePackageEntry> SpriteExportEntries(const std::vector<SpriteRecordRef>& records) {
    std::vector<ResourcePackageEntry> entries;
    entries.reserve(records.size());
    for (const SpriteRecordRef& record : records)
        entries.push_back({QStringLiteral(".qc%1").arg(record.Category),
                           BuildSpriteSetFileOf(record.Category, record.Index)});
    return entries;
}

QString ExportSpritePackage(const QString& path, const std::vector<SpriteRecordRef>& records) {
    const QString target = ResourcePackagePath(path);
    WriteResourcePackageFile(target, SpriteExportEntries(records));
    // The path really written, which has the extension added when the given one lacked it.
    return target;
}

}  // namespace tk
