#pragma once

// Door-set files (<n>.qdo): one DoorSet, its three pictures, its name and
// three Bytes for each cell of the door picture's 8 x 4 grid, which the
// file visits column by column. Every version reads the same fields but
// the Owner, stored from 100494.

#include "engine/formats/fields.h"
#include "engine/model/resources.h"

#include <QString>

namespace tk {

template <FieldWalker Io>
void DescribeDoorSet(Io& io, Rec<Io, DoorSet>& set);

// The bytes of the file of the set.
Bytes BuildDoorSetFile(const DoorSet& set);

// Writes DoorSets(index) to the file through a temporary file renamed over
// the old one: a failed save leaves the old file as it was.
void WriteDoorSetFile(const QString& path, int32_t index);

// Reads a door-set file over start (the Owner of a file before 100494 keeps
// start's); touches no global list. Fails as ReadDoorSet does.
DoorSet ReadDoorSetRecord(const Bytes& bytes, DoorSet start = {}, const QString& fileName = {});

// Reads a door-set file into DoorSets(position), which must exist. A file
// newer than FormatVersion is refused with "Resource is too new for this
// version of Tessark."; any failure names the file, the record and the
// field, and leaves the element as it was.
void ReadDoorSet(const Bytes& bytes, int32_t position, const QString& fileName = {});

// The file as JSON; fails as ReadDoorSet does.
QString PrintDoorSetFile(const Bytes& bytes, const QString& fileName);

}  // namespace tk
