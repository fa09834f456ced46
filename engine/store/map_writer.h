#pragma once

// The three sections of a map or interface as files and saved games store
// them (header, settings, object lists), and the editor's map file: the
// format version followed by the three sections in their project form.

#include "engine/store/byte_stream.h"
#include "engine/store/game_map.h"
#include "engine/store/types.h"

#include <QString>

#include <cstdint>

namespace tk {

inline constexpr int32_t FormatVersion = 100711;

// Identity, size and tile layers; the same in map files and saved games.
// Refreshes SavedDisplayName. Raises an error for a tile grid that does not
// match the map's size rather than write a file that cannot be read back.
void WriteMapHeader(ByteStream& stream, GameMap& map);
void WriteMapHeader(ByteStream& stream, int32_t mapIndex);

// The settings; full adds the run-time state of a saved game.
void WriteMapBody(ByteStream& stream, GameMap& map, bool full);
void WriteMapBody(ByteStream& stream, int32_t mapIndex, bool full);

// The object lists; full adds the bullets and every object's run-time state.
void WriteMapObjects(ByteStream& stream, GameMap& map, bool full);
void WriteMapObjects(ByteStream& stream, int32_t mapIndex, bool full);

// The bytes of a map file: FormatVersion, then the three sections in their
// project form. Sets FileName to Name and the camera-view bit of HeaderFlags
// from the map's fields, as the editor does when it saves.
Bytes BuildMapFile(GameMap& map);

// Writes the map (Maps[0] by default, the one the editor edits) to its file
// through a temporary file in the same folder, renamed over the old one only
// once every byte is written: a failed save leaves the old file as it was.
void WriteMapFile(const QString& path, int32_t mapIndex = 0);

}  // namespace tk
