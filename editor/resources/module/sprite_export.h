#pragma once

// A sprite exported as a resource package: the sprite's own file and, for a
// body, the files of the accessories the designer ticks among those that fit
// it. The records go in as they are in memory, unsaved edits included; the
// package is built whole and saved in one atomic write.

#include "engine/formats/resource_package.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace tk {

// One sprite set: SpriteSets(Category)(Index).
struct SpriteRecordRef {
    int32_t Category = 0;
    int32_t Index = 0;

    bool operator==(const SpriteRecordRef&) const = default;
};

// The caption of the sprite panel's tab of the category ("Bodies" ...
// "Accessories"); empty for arms and sleeves, which have no tab.
QString SpriteCategoryCaption(int32_t category);

// An accessory offered for a body's package: its text is the category's
// caption, ": " and its display name; ItemData is category * 65536 + index.
struct SpriteIncludeCandidate {
    SpriteRecordRef Record;
    QString Text;
    int32_t ItemData = 0;
};

// The record an include entry's item data names.
SpriteRecordRef SpriteRecordOfItemData(int32_t itemData);

// Every sprite of the categories 1 to 8 and 11, in that order and by index,
// whose connection to the body is above 0.
std::vector<SpriteIncludeCandidate> SpriteIncludeCandidates(int32_t body);

// The path with ".qrs" appended unless it already ends so (in any case).
QString ResourcePackagePath(const QString& path);

// One entry per record, in order: ".qc" and the category, holding the bytes
// the sprite-set writer writes for the record (a body's with its arms, a
// shirt's with its sleeves).
std::vector<ResourcePackageEntry> SpriteExportEntries(const std::vector<SpriteRecordRef>& records);

// Saves the package of the records at ResourcePackagePath(path) and gives
// that path. Raises tk::Error when a record cannot be written or the file
// cannot be saved; the file at the path is then as it was.
QString ExportSpritePackage(const QString& path, const std::vector<SpriteRecordRef>& records);

}  // namespace tk
