#pragma once

// Sound files (<n>.qso): one Sound, the complete bytes of the sound or music
// file it was imported from, its names and how it plays. Files before
// 100411 store the loop and positional bytes but the reader derives them
// from the kind.

#include "engine/formats/fields.h"
#include "engine/model/resources.h"

#include <QString>

namespace tk {

inline const QString SoundExtension = QStringLiteral("qso");

template <FieldWalker Io>
void DescribeSound(Io& io, Rec<Io, Sound>& sound);

// The bytes of the file of the sound; a sound whose data is empty is
// written with the length 0 and no data.
Bytes BuildSoundFile(const Sound& sound);

// Writes Sounds(index) through a temporary file renamed over the old one.
void WriteSoundSetFile(const QString& path, int32_t index);

// Reads a sound file over start (what an older file does not store keeps
// start's value); touches no global list. Fails as ReadSound does.
Sound ReadSoundRecord(const Bytes& bytes, Sound start = {}, const QString& fileName = {});

// Reads a sound file into Sounds(position), which must exist. A data length
// of 0 sets the no-data flag and empties the data; a negative one fails. A
// file newer than FormatVersion is refused with "Resource is too new for
// this version of Tessark.". Every failure names the file, the record and
// the field and leaves the element as it was.
void ReadSound(const Bytes& bytes, int32_t position, const QString& fileName = {});

// The file as JSON (the data by its length only); fails as ReadSound does.
QString PrintSoundFile(const Bytes& bytes, const QString& fileName);

}  // namespace tk
