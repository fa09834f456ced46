#pragma once

// Effect files (<n>.qdy): one Effect, its graphics (picture sheets drawn
// as overlays, flat graphics or particle generators) and an optional
// sequence of keys that places them over time. The reader accepts every
// older layout and builds the effect's timeline (effect_timeline.h).

#include "engine/formats/fields.h"
#include "engine/model/resources.h"

#include <QString>

namespace tk {

template <FieldWalker Io>
void DescribeEffect(Io& io, Rec<Io, Effect>& effect);

// The bytes of the file of the effect. An effect the reader would refuse
// (neither graphics nor a sequence, a key naming a graphic below 0) is
// refused here too, rather than written as a file that cannot be read back.
Bytes BuildEffectFile(const Effect& effect);

// Writes Effects(index) through a temporary file renamed over the old one.
void WriteEffectSetFile(const QString& path, int32_t index);

// Reads an effect file over start (what an older file does not store keeps
// start's value) and builds its timeline; touches no global list. Fails as
// ReadEffect does.
Effect ReadEffectRecord(const Bytes& bytes, Effect start = {}, const QString& fileName = {});

// Reads an effect file into Effects(position), which must exist, and builds
// its timeline. A file newer than FormatVersion is refused with "Resource is
// too new for this version of Tessark."; a key graphic beyond the graphics
// becomes 0, as older editors left them; a key graphic below 0, a key when
// there are no graphics, an effect with neither graphics nor a sequence, or
// a timeline too large to hold fail. Every failure names the file, the
// record and the field and leaves the element as it was.
void ReadEffect(const Bytes& bytes, int32_t position, const QString& fileName = {});

// The file as JSON; fails as ReadEffect does.
QString PrintEffectFile(const Bytes& bytes, const QString& fileName);

}  // namespace tk
