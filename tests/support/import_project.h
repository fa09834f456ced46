#pragma once

// The project the import run is tried on: one item, one sound and one body
// with its arms, each with an identifier of its own; and the rows of an
// import list as the classification would have made them.

#include "editor/project/default_records.h"
#include "editor/resources/module/import_list.h"
#include "engine/model/actor.h"
#include "engine/model/resources.h"

#include <cstdint>

namespace tk::test {

// Sixteen bytes counting up from first.
inline UniqueId CountingId(uint8_t first) {
    UniqueId id;
    for (size_t b = 0; b < id.bytes.size(); ++b) id.bytes[b] = uint8_t(first + b);
    return id;
}

inline const UniqueId OldSoundId = CountingId(10);
inline const UniqueId HeroBodyId = CountingId(20);
inline const UniqueId SwordItemId = CountingId(30);

// The sound "Old", the body "Hero" with its arms and the item "Sword",
// made from the default records (BuildDefaultRecords has run).
inline void FillImportProject() {
    Sounds = {DefaultSound};
    Sounds[0].Id = OldSoundId;
    Sounds[0].Name = QStringLiteral("Old");
    SpriteSets[PartBody] = {DefaultSpriteSet};
    SpriteSets[PartArms] = {DefaultSpriteSet};
    SpriteSets[PartBody][0].Id = HeroBodyId;
    SpriteSets[PartBody][0].Name = QStringLiteral("Hero");
    Items = {DefaultItem};
    Items[0].Id = SwordItemId;
    Items[0].Name = QStringLiteral("Sword");
    Items[0].ClothingSprites.resize(1);
}

// A row listing the file with the codes given.
inline ImportListRow ListedRow(const QString& file, int32_t action = ImportAsNew,
                               int32_t conflict = ImportNoConflict, int32_t conflictIndex = -1) {
    ImportListRow row;
    row.File = file;
    row.FullFile = file;
    row.ActionId = action;
    row.ConflictId = conflict;
    row.ConflictResourceId = conflictIndex;
    return row;
}

}  // namespace tk::test
