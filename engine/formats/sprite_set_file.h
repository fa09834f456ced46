#pragma once

// Sprite-set files (<n>.qc0 to .qc11 by category): one SpriteSet, and in
// the files of bodies (0) and shirts (8) also the partner record of arms
// (9) or sleeves (10) at the same index. The reader accepts every older
// layout; the editor's and the test-play engine's readers also rebuild the
// pictures of files older than 100462 through the image operations
// (engine/io/image_operations.h).

#include "engine/formats/fields.h"
#include "engine/io/image_operations.h"
#include "engine/model/resources.h"

#include <QString>

#include <optional>

namespace tk {

// The whole file: the record of the category and, for 0 and 8, its partner
// (which the description requires for those two categories).
template <FieldWalker Io>
void DescribeSpriteSetFile(Io& io, Rec<Io, SpriteSet>& set, Rec<Io, SpriteSet>* partner, int32_t category);

// The bytes of the file of the set of the category (0 to 8 or 11) and, for
// 0 and 8, of its partner (a missing partner is written as an empty
// record). A set the reader would refuse (a negative frame count, a mirror
// mask naming direction 2 or 6) is refused here too, rather than written
// as a file that cannot be read back.
Bytes BuildSpriteSetFile(const SpriteSet& set, const SpriteSet* partner, int32_t category);

// The bytes of the file of SpriteSets(category)(index), with SpriteSets(9
// or 10)(index) for categories 0 and 8.
Bytes BuildSpriteSetFileOf(int32_t category, int32_t index);

// Writes those bytes through a temporary file renamed over the old one.
void WriteSpriteSetFile(const QString& path, int32_t category, int32_t index);

// A sprite-set file read as a value: the set, its partner (arms or
// sleeves, for categories 0 and 8 from 100357 when a partner to start from
// was given), the file's version and the largest pose frame of the two.
struct SpriteSetRead {
    SpriteSet set;
    std::optional<SpriteSet> partner;
    int32_t version = 0;
    int32_t maxFrameWidth = 0;
    int32_t maxFrameHeight = 0;
};

// Reads a sprite-set file over start and, for categories 0 and 8, the
// partner over partnerStart (no partnerStart: the stored partner is read
// and dropped); what an older file does not store keeps the start's value.
// Rebuilds the pictures of files older than 100462 with images when it is
// not null; touches no global list. Fails as ReadSpriteSet does, and for a
// category without files of its own.
SpriteSetRead ReadSpriteSetRecord(const Bytes& bytes, int32_t category, SpriteSet start = {},
                                  std::optional<SpriteSet> partnerStart = SpriteSet{}, const QString& fileName = {},
                                  ImageOperations* images = ReaderImageOperations());

// Reads a sprite-set file into SpriteSets(category)(position), which must
// exist, and for categories 0 and 8 (from 100357) into SpriteSets(9 or
// 10)(position) when that exists; raises MaxSpriteFrameWidth and
// MaxSpriteFrameHeight to the largest pose frame. A file newer than
// FormatVersion is refused with "Resource is too new for this version of
// Tessark."; a mirror mask naming direction 2 or 6, a negative frame count
// or more frames than the file can account for fail. Every failure names
// the file, the record and the field and leaves the elements (and the two
// maxima) as they were.
void ReadSpriteSet(const Bytes& bytes, int32_t category, int32_t position, const QString& fileName = {});

// For a body (category 0): every direction whose bit is set in its pose's
// mirror mask takes the holding points and extension point of its mirror
// partner, turned over. Other categories are left alone. A mask naming
// direction 2 or 6, which have no partner, fails.
void MirrorSpriteDirections(SpriteSet& set, int32_t category);
void MirrorSpriteDirections(int32_t category, int32_t position);

// The file as JSON, with its preview index, as the player's reader sees it
// (no pictures are rebuilt); fails as ReadSpriteSet does.
QString PrintSpriteSetFile(const Bytes& bytes, int32_t category, const QString& fileName);

}  // namespace tk
