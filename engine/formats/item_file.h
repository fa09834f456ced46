#pragma once

// Item files (<n>.qit): one Item (an item or a magic) with its pictures,
// what a use does, how it dresses the characters of each body sprite set,
// its values per statistic and its four event scripts, stored in the order
// 1, 0, 3, 2. The reader accepts every older layout and converts the
// legacy class and subclass of files before 100472; the editor's and the
// test-play engine's readers take the holding-frames size of files before
// 100460 from the picture through the image operations
// (engine/io/image_operations.h).

#include "engine/formats/fields.h"
#include "engine/io/image_operations.h"
#include "engine/model/resources.h"

#include <QString>

namespace tk {

inline const QString ItemExtension = QStringLiteral("qit");

// The built-in effects that files before 100395 name by their legacy class.
inline constexpr UniqueId BuiltInEffectA{
    {0xFF, 0x36, 0x4A, 0x94, 0x18, 0x96, 0x72, 0x89, 0x33, 0x98, 0xAB, 0x60, 0x67, 0x10, 0x4B, 0xA7}};
inline constexpr UniqueId BuiltInEffectB{
    {0x5B, 0xE7, 0x2A, 0x5C, 0xC6, 0xBC, 0xAC, 0x19, 0x08, 0xC9, 0x4C, 0x21, 0x7A, 0x13, 0xCF, 0xB4}};

template <FieldWalker Io>
void DescribeItem(Io& io, Rec<Io, Item>& item);

// The bytes of the file of the item. References resolve against Sounds,
// Effects, Items and EquipmentAreas; the clothing sprites walk the body
// sprite sets and the statistics walk Statistics.
Bytes BuildItemFile(const Item& item);

// Writes Items(index) through a temporary file renamed over the old one.
void WriteItemSetFile(const QString& path, int32_t index);

// Reads an item file over start, in the context's form, taking the
// holding-frames size of files before 100460 from the picture with images
// when it is not null; looks references up in the game's lists but changes
// none. Fails as ReadItem does.
Item ReadItemRecord(const Bytes& bytes, Item start = {}, const QString& fileName = {},
                    const ReadContext& context = {}, ImageOperations* images = ReaderImageOperations());

// Reads an item file into Items(position), which must exist; the clothing
// list gets one entry per body sprite set and the statistic lists one
// value per statistic. A file newer than FormatVersion is refused with
// "Resource is too new for this version of Tessark."; an index an old file
// stores that names no record becomes none (-1); a legacy statistic value
// too large to convert fails. Every failure names the file, the record and
// the field and leaves the element as it was.
void ReadItem(const Bytes& bytes, int32_t position, const QString& fileName = {}, const ReadContext& context = {});

// The file as JSON, as the player's reader sees it (no picture is
// measured); fails as ReadItem does.
QString PrintItemFile(const Bytes& bytes, const QString& fileName);

}  // namespace tk
