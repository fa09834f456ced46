#pragma once

// The three sections of a map or interface as files and saved games store
// them (header, settings, object lists), and the editor's map file: the
// format version followed by the three sections in their project form.
// Every writer and reader here walks the descriptions of map_fields.h.

#include "engine/io/byte_stream.h"
#include "engine/model/game_map.h"
#include "engine/model/resources.h"
#include "engine/formats/fields.h"
#include "engine/base/types.h"

#include <QString>

#include <cstdint>

namespace tk {

// ---- versions

// The oldest map file version read.
inline constexpr int32_t OldestMapVersion = 100300;

// Readable: 100300 to 100711; Older: 100100 to 100299; Newer: 100712 to
// 100999 (made for another version, read only when the user asks); any
// other value is not a map.
enum class MapVersionClass { Readable, Older, Newer, Corrupt };
MapVersionClass ClassifyMapVersion(int32_t version);

// ---- references into the game's lists

void WriteReference(ByteStream& stream, ResourceList list, int32_t category, int32_t index,
                    const UniqueId& keptId, InheritRule inherit = InheritRule::NoInherit);

// ---- the object records

// Appends the stored form; full adds the run-time state of a saved game.
void WriteActor(const Actor& actor, ByteStream& stream, bool full);

void WriteEffectInstances(ByteStream& stream, const std::vector<EffectInstance>& instances);

// The stored forms; full adds the run-time state of a saved game. Lights,
// speakers and blocking boxes have none.
void WriteDoor(ByteStream& stream, const Door& door, bool full);
void WriteZone(ByteStream& stream, const Zone& zone, bool full);
void WriteBlockingBox(ByteStream& stream, const BlockingBox& box);
void WritePickUp(ByteStream& stream, const PickUp& pickUp, bool full);
void WriteLight(ByteStream& stream, const Light& light);
void WriteSpeaker(ByteStream& stream, const Speaker& speaker);
void WriteSpawnPoint(ByteStream& stream, const SpawnPoint& spawnPoint, bool full);

// The same for an element of a map's list.
void WriteDoor(int32_t mapIndex, ByteStream& stream, int32_t doorIndex, bool full);
void WriteZone(int32_t mapIndex, ByteStream& stream, int32_t zoneIndex, bool full);
void WriteBlockingBox(int32_t mapIndex, ByteStream& stream, int32_t boxIndex);
void WritePickUp(int32_t mapIndex, ByteStream& stream, int32_t pickUpIndex, bool full);
void WriteLight(int32_t mapIndex, ByteStream& stream, int32_t lightIndex);
void WriteSpeaker(int32_t mapIndex, ByteStream& stream, int32_t speakerIndex);
void WriteSpawnPoint(int32_t mapIndex, ByteStream& stream, int32_t spawnPointIndex, bool full);

// Appends the stored form; full adds the run-time state of a saved game.
void WriteField(ByteStream& stream, const InterfaceField& field, bool full);
void WriteField(int32_t mapIndex, ByteStream& stream, int32_t fieldIndex, bool full);

// The fixed 93-byte form of a saved game.
void WriteBullet(ByteStream& stream, const Bullet& bullet);
void WriteBullet(int32_t mapIndex, ByteStream& stream, int32_t bulletIndex);

// ---- the three sections

// Identity, size and tile layers; the same in map files and saved games.
// Raises an error for a tile grid that does not match the map's size rather
// than write a file that cannot be read back.
void WriteMapHeader(ByteStream& stream, const GameMap& map);
void WriteMapHeader(ByteStream& stream, int32_t mapIndex);

// The settings; full adds the run-time state of a saved game.
void WriteMapBody(ByteStream& stream, const GameMap& map, bool full);
void WriteMapBody(ByteStream& stream, int32_t mapIndex, bool full);

// The object lists; full adds the bullets and every object's run-time state.
void WriteMapObjects(ByteStream& stream, const GameMap& map, bool full);
void WriteMapObjects(ByteStream& stream, int32_t mapIndex, bool full);

// Read the sections at the cursor into the map, in the form and file
// version given (100300 to 100711), converting what older versions store. References come back unresolved (see
// FieldReader); linking them to the game's lists is a later step. The header
// reader makes SavedDisplayName the DisplayName read. A reader started
// inside another reader's walk names that one's place in its errors.
void ReadMapHeader(ByteStream& stream, GameMap& map, FieldForm form);
void ReadMapBody(ByteStream& stream, GameMap& map, FieldForm form);
void ReadMapObjects(ByteStream& stream, GameMap& map, FieldForm form);

// ---- what changes before a save

// What the editor does to a map before it saves it: FileName becomes Name,
// the camera-view bit of HeaderFlags follows the fields, every script of
// the map and of its objects is compiled when its text changed, the trigger
// conditions of zones and actors are rebuilt, and PrepareMapHeaderForSave.
void PrepareMapForSave(GameMap& map, const ReadContext& context = {});

// The one change a save makes to what the header stores: SavedDisplayName
// becomes the DisplayName that is written. The saved-game writer runs it for
// each map it stores; PrepareMapForSave runs it for a map file.
void PrepareMapHeaderForSave(GameMap& map);

// ---- the map file

// The bytes of a map file: FormatVersion, then the three sections in their
// project form, as the map stands (PrepareMapForSave comes first).
Bytes BuildMapFile(const GameMap& map);

// Prepares the map (Maps[0] by default, the one the editor edits) and
// writes it to its file through a temporary file in the same folder,
// renamed over the old one only once every byte is written: a failed save
// leaves the old file as it was.
void WriteMapFile(const QString& path, int32_t mapIndex = 0, const ReadContext& context = {});

// Reads a map file's bytes: the version, then the three sections in their
// project form, in the context's form (the editor's by default). Name and
// FileName become the file name without its extension. Fails with a
// tk::Error naming the file, the record and the field on a short or corrupt
// file, and on a version outside 100300 to 100711.
GameMap ReadMapFile(const Bytes& bytes, const QString& fileName, const ReadContext& context = {});

// The map file as JSON: "Version", then every stored field of the three
// sections under its name in stored order, the objects in their lists.
// Fails as ReadMapFile does.
QString PrintMapFile(const Bytes& bytes, const QString& fileName);

}  // namespace tk
