#pragma once

// Reading one map or interface file's bytes into its record: the version
// it stores, then the three sections in their project form. What makes a
// map read during a loading ready to be played (appending it to Maps, its
// parent, linking, weather, drawing, the start of play) is the loader's.

#include "engine/base/types.h"
#include "engine/formats/fields.h"
#include "engine/model/game_map.h"

#include <QString>

#include <cstdint>

namespace tk {

// The name of the map being read ("Loading.Map" to scripts); empty otherwise.
extern QString LoadingMapName;

// The version a map file begins with. Fails, naming the file, on one too
// short to hold it.
int32_t MapFileVersion(const Bytes& buffer, const QString& name);

// Reads the file's three sections, in the version it begins with (whatever
// that is: which versions to read is the caller's choice), into the record,
// in the context's form. The record is marked loaded and unprepared, named
// name (the file name without its extension); what an older file does not
// store keeps the values the record held. References come back unresolved.
// Fails with the reader's error, the record then read in part.
// The buffer is taken by value: a caller that passes its bytes on (a
// temporary, or std::move) spares the copy.
void ReadMapRecord(Bytes buffer, const QString& name, GameMap& map, const ReadContext& context);

// The three sections at the reader's cursor, in its form.
void ReadMapSections(FieldReader& reader, GameMap& map);

}  // namespace tk
