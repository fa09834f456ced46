#pragma once

// The stored fields of maps, interfaces and their objects, described once
// (see fields.h) and walked by the map file's writer and reader and by
// tk-dump. The form decides what a saved game adds: the run-time state of
// the map and its objects, and the bullets.

#include "engine/formats/effect_timeline.h"
#include "engine/formats/fields.h"
#include "engine/model/game_map.h"

#include <array>
#include <cstdint>
#include <iterator>
#include <type_traits>
#include <vector>

namespace tk {

// ---- the three sections of a map or interface

// Identity, size and tile layers; the same in both forms.
template <FieldWalker Io>
void DescribeMapHeader(Io& io, Rec<Io, GameMap>& map);
// The settings.
template <FieldWalker Io>
void DescribeMapBody(Io& io, Rec<Io, GameMap>& map);
// The object lists; bullets only in a saved game.
template <FieldWalker Io>
void DescribeMapObjects(Io& io, Rec<Io, GameMap>& map);

// ---- the object records

template <FieldWalker Io>
void DescribeDoor(Io& io, Rec<Io, Door>& door);
template <FieldWalker Io>
void DescribeZone(Io& io, Rec<Io, Zone>& zone);
template <FieldWalker Io>
void DescribeBlockingBox(Io& io, Rec<Io, BlockingBox>& box);
template <FieldWalker Io>
void DescribeActor(Io& io, Rec<Io, Actor>& actor);
template <FieldWalker Io>
void DescribePickUp(Io& io, Rec<Io, PickUp>& pickUp);
template <FieldWalker Io>
void DescribeLight(Io& io, Rec<Io, Light>& light);
template <FieldWalker Io>
void DescribeSpeaker(Io& io, Rec<Io, Speaker>& speaker);
// The fixed 93-byte form; saved games only.
template <FieldWalker Io>
void DescribeBullet(Io& io, Rec<Io, Bullet>& bullet);
template <FieldWalker Io>
void DescribeSpawnPoint(Io& io, Rec<Io, SpawnPoint>& spawnPoint);
template <FieldWalker Io>
void DescribeField(Io& io, Rec<Io, InterfaceField>& field);

template <FieldWalker Io>
void DescribeEffectInstances(Io& io, const char* name, Rec<Io, std::vector<EffectInstance>>& instances);

// Each description is compiled once for each of the engine's walkers, in
// map_fields*.cpp; map_fields_templates.h has the definitions for others.
#define TK_DESCRIBE_FOR_EVERY_WALKER(Describe, Record)          \
    template void Describe<FieldWriter>(FieldWriter&, const Record&); \
    template void Describe<FieldReader>(FieldReader&, Record&);       \
    template void Describe<FieldPrinter>(FieldPrinter&, const Record&)
#define TK_DESCRIBED_FOR_EVERY_WALKER(Describe, Record)                   \
    extern template void Describe<FieldWriter>(FieldWriter&, const Record&); \
    extern template void Describe<FieldReader>(FieldReader&, Record&);       \
    extern template void Describe<FieldPrinter>(FieldPrinter&, const Record&)

// The object records, whose writer stores them through a RoomWriter
// (room_writer.h): the same bytes, with its place kept in registers.
#define TK_DESCRIBE_IN_ROOM(Describe, Record)                                                \
    template <>                                                                              \
    void Describe<FieldWriter>(FieldWriter & io, const Record & record) {                   \
        WriteInRoom(io, record, [](RoomWriter& room, const Record& r) { Describe(room, r); }); \
    }                                                                                        \
    template void Describe<FieldReader>(FieldReader&, Record&);                              \
    template void Describe<FieldPrinter>(FieldPrinter&, const Record&)
#define TK_DESCRIBED_IN_ROOM(Describe, Record)                                \
    template <>                                                               \
    void Describe<FieldWriter>(FieldWriter&, const Record&);                  \
    extern template void Describe<FieldReader>(FieldReader&, Record&);       \
    extern template void Describe<FieldPrinter>(FieldPrinter&, const Record&)

TK_DESCRIBED_FOR_EVERY_WALKER(DescribeMapHeader, GameMap);
TK_DESCRIBED_FOR_EVERY_WALKER(DescribeMapBody, GameMap);
TK_DESCRIBED_FOR_EVERY_WALKER(DescribeMapObjects, GameMap);
TK_DESCRIBED_IN_ROOM(DescribeDoor, Door);
TK_DESCRIBED_IN_ROOM(DescribeZone, Zone);
TK_DESCRIBED_IN_ROOM(DescribeBlockingBox, BlockingBox);
TK_DESCRIBED_IN_ROOM(DescribeActor, Actor);
TK_DESCRIBED_IN_ROOM(DescribePickUp, PickUp);
TK_DESCRIBED_IN_ROOM(DescribeLight, Light);
TK_DESCRIBED_IN_ROOM(DescribeSpeaker, Speaker);
TK_DESCRIBED_IN_ROOM(DescribeBullet, Bullet);
TK_DESCRIBED_IN_ROOM(DescribeSpawnPoint, SpawnPoint);
TK_DESCRIBED_IN_ROOM(DescribeField, InterfaceField);
extern template void DescribeEffectInstances<FieldWriter>(FieldWriter&, const char*,
                                                          const std::vector<EffectInstance>&);
extern template void DescribeEffectInstances<FieldReader>(FieldReader&, const char*, std::vector<EffectInstance>&);
extern template void DescribeEffectInstances<FieldPrinter>(FieldPrinter&, const char*,
                                                           const std::vector<EffectInstance>&);

// What the descriptions share.
namespace map_fields {

// The smallest stored forms, to check counts read from a file against the
// bytes left before anything is allocated. Each is a lower bound.
inline constexpr int64_t TextBytes = 4;    // the length
inline constexpr int64_t IdBytes = 16;
inline constexpr int64_t ValueBytes = 5;   // a tag and a text length
inline constexpr int64_t ScriptBytes = 16;  // the text, the version and both condition lines
inline constexpr int64_t ListBytes = 4;    // the upper bound

// Names of the elements of fixed arrays, which some records store out of
// index order: the printer shows each under its index.
inline constexpr const char* ScriptNames[] = {
    "Scripts[0]", "Scripts[1]", "Scripts[2]",  "Scripts[3]",  "Scripts[4]",  "Scripts[5]",  "Scripts[6]",
    "Scripts[7]", "Scripts[8]", "Scripts[9]", "Scripts[10]", "Scripts[11]", "Scripts[12]", "Scripts[13]"};

// The playback of the effect a record just read plays, started afresh: from
// the effect its reference names, found by identifier while the reference
// itself waits for the linker.
inline void ResetPlaybackOf(std::vector<EffectLayerState>& playback, int32_t index, const UniqueId& id) {
    ResetEffectPlayback(playback, index == -2 ? FindInList(ResourceList::Effects, 0, id) : index);
}

template <FieldWalker Io, typename Record>
void DescribePosition(Io& io, Record& record) {
    io.Single("X", record.X);
    io.Single("Y", record.Y);
    io.Single("Z", record.Z);
}

// The scripts of a record in the order given (index order without one).
template <FieldWalker Io, typename Scripts>
void DescribeScripts(Io& io, Scripts& scripts, const int* order = nullptr) {
    static_assert(std::size(ScriptNames) >= std::tuple_size_v<std::remove_const_t<Scripts>>);
    for (size_t i = 0; i < scripts.size(); ++i) {
        const size_t script = order != nullptr ? size_t(order[i]) : i;
        io.Script(ScriptNames[script], scripts[script]);
    }
}

}  // namespace map_fields

}  // namespace tk
