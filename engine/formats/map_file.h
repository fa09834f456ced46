#pragma once

// The three sections of a map or interface as files and saved games store
// them (header, settings, object lists), and the editor's map file: the
// format version followed by the three sections in their project form.

#include "engine/io/byte_stream.h"
#include "engine/model/game_map.h"
#include "engine/model/resources.h"
#include "engine/formats/fields.h"
#include "engine/base/types.h"

#include <QString>

#include <cstdint>

namespace tk {

// ---- references into the game's lists

void WriteReference(ByteStream& stream, ResourceList list, int32_t category, int32_t index,
                    const UniqueId& keptId, InheritRule inherit = InheritRule::NoInherit);

// Writes the upper bound of one of the game's lists, then per entry of that
// list its identifier followed by what writeEntry(index) appends, so that a
// reader can match the entries by identifier when the list has changed.
template <typename WriteEntry>
void WriteEntriesById(ByteStream& stream, ResourceList list, WriteEntry writeEntry) {
    const int32_t upperBound = ListUpperBound(list, 0);
    stream.WriteLong(upperBound);
    for (int32_t i = 0; i <= upperBound; ++i) {
        stream.WriteUniqueId(ListIdOf(list, 0, i));
        writeEntry(i);
    }
}

// ---- the object records

// Appends the stored form; full adds the run-time state of a saved game.
void WriteActor(const Actor& actor, ByteStream& stream, bool full);

void WriteEffectInstances(ByteStream& stream, const std::vector<EffectInstance>& instances);

// The stored forms; full adds the run-time state of a saved game. Lights,
// speakers and blocking boxes have none.
void WriteDoor(ByteStream& stream, Door& door, bool full);
void WriteZone(ByteStream& stream, Zone& zone, bool full);
void WriteBlockingBox(ByteStream& stream, const BlockingBox& box);
void WritePickUp(ByteStream& stream, const PickUp& pickUp, bool full);
void WriteLight(ByteStream& stream, const Light& light);
void WriteSpeaker(ByteStream& stream, const Speaker& speaker);
void WriteSpawnPoint(ByteStream& stream, SpawnPoint& spawnPoint, bool full);

// The same for an element of a map's list.
void WriteDoor(int32_t mapIndex, ByteStream& stream, int32_t doorIndex, bool full);
void WriteZone(int32_t mapIndex, ByteStream& stream, int32_t zoneIndex, bool full);
void WriteBlockingBox(int32_t mapIndex, ByteStream& stream, int32_t boxIndex);
void WritePickUp(int32_t mapIndex, ByteStream& stream, int32_t pickUpIndex, bool full);
void WriteLight(int32_t mapIndex, ByteStream& stream, int32_t lightIndex);
void WriteSpeaker(int32_t mapIndex, ByteStream& stream, int32_t speakerIndex);
void WriteSpawnPoint(int32_t mapIndex, ByteStream& stream, int32_t spawnPointIndex, bool full);

// Appends the stored form; full adds the run-time state of a saved game.
void WriteField(ByteStream& stream, InterfaceField& field, bool full);
void WriteField(int32_t mapIndex, ByteStream& stream, int32_t fieldIndex, bool full);

void WriteBullet(ByteStream& stream, const Bullet& bullet);
void WriteBullet(int32_t mapIndex, ByteStream& stream, int32_t bulletIndex);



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
