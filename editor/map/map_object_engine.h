#pragma once

// The one way the map editor reads, writes, copies, counts and names the
// objects of a map: TransferMapObject moves a whole record or one field of it
// (Scripting ID, display name, caption, position, corners, one coordinate)
// between a map's object lists, the object clipboard, the default records,
// the records the object dialogs edit, the undo ring, a plain value and a
// generated unique Scripting ID. It only moves data: the callers keep the
// buckets and the lighting in step and insert or delete by moving records
// and setting a list's upper bound.

#include "engine/base/variant.h"
#include "engine/model/game_map.h"

#include <array>
#include <cstdint>
#include <vector>

namespace tk {

// The object kinds, numbered as the map panel's tools.
namespace object_kind {
inline constexpr int32_t Current = -1;  // the current MapTool
inline constexpr int32_t Field = 1;
inline constexpr int32_t Actor = 4;
inline constexpr int32_t ActorRoute = 5;
inline constexpr int32_t SpawnPoint = 6;
inline constexpr int32_t Door = 7;
inline constexpr int32_t VehicleRoute = 8;
inline constexpr int32_t PickUp = 9;
inline constexpr int32_t Light = 10;
inline constexpr int32_t Speaker = 11;
inline constexpr int32_t Zone = 12;
inline constexpr int32_t Blocking = 13;
inline constexpr int32_t Count = 17;  // tool numbers 0 to 16
}  // namespace object_kind

// Places: 0 and up a map of Maps, the others below.
namespace object_place {
inline constexpr int32_t Clipboard = -1;
inline constexpr int32_t ClipboardFilled = -2;
inline constexpr int32_t Default = -3;
inline constexpr int32_t Current = -4;
inline constexpr int32_t Value = -5;  // the value as source, the result as destination
inline constexpr int32_t UndoRing = -6;
inline constexpr int32_t UniqueName = -7;
}  // namespace object_place

// What of an object is moved; -1 none.
namespace object_area {
inline constexpr int32_t None = -1;
inline constexpr int32_t Whole = 0;
inline constexpr int32_t Name = 1;  // the Scripting ID
inline constexpr int32_t Alias = 2;  // the display name
inline constexpr int32_t Caption = 3;
inline constexpr int32_t Corner1 = 4;
inline constexpr int32_t Corner2 = 5;
inline constexpr int32_t X = 6, Y = 7, Z = 8;
inline constexpr int32_t X2 = 9, Y2 = 10, Z2 = 11;
inline constexpr int32_t ZoomedCorner1 = 12;
}  // namespace object_area

// One record of every kind that has one (blocking boxes have none).
struct MapObjectRecords {
    InterfaceField field;
    Actor actor;
    SpawnPoint spawnPoint;
    Door door;
    PickUp pickUp;
    Light light;
    Speaker speaker;
    Zone zone;
};

// An undo entry: the saved object is element 0 of the map record's list of
// its kind (for fields the panel keeps the whole list).
struct UndoRecord {
    GameMap map;
    int32_t kind = 0;
    int32_t index = -1;
    int32_t action = 0;  // 0 changed, 1 added, 2 deleted
};

// The records the object dialogs edit.
extern MapObjectRecords CurrentObject;
// The records last copied with Edit > Copy; valid while the kind's flag is set.
extern MapObjectRecords ObjectClipboard;
extern std::array<bool, object_kind::Count> ObjectClipboardFilled;
// The map panel's undo ring; the panel sizes it and keeps its positions.
extern std::vector<UndoRecord> UndoRing;
// New objects start from the editor's default records (DefaultDoor and the
// like, DefaultZone) and, for actors and fields, the data initialisation's.

struct MapObjectGlobals {
    static void Reset();
};

// Results: with the value place as destination the value read (String for
// the texts, Single for a coordinate, Long for an upper bound, Boolean for
// the clipboard flag); Empty otherwise. Refusals raise error -1 with the
// engine's texts; an object index outside its list, an undo slot outside
// the ring and a map index without a map raise "Subscript out of range".
Variant TransferMapObject(int32_t destinationPlace, int32_t destinationIndex, int32_t destinationArea,
                          const Variant& value, int32_t sourcePlace, int32_t sourceIndex, int32_t sourceArea,
                          int32_t kind);

// The kind -1 stands for and the kind 5 and 8 act as; "Mode is invalid."
// for the tools that are no object kind.
int32_t ResolveObjectKind(int32_t kind);

// The kind's upper bound in map 0 (-1 none) and an object's Scripting ID there.
int32_t ObjectUpperBound(int32_t kind);
QString ObjectScriptingId(int32_t kind, int32_t index);

}  // namespace tk
