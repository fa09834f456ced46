/*
 * Turns maps and their records into bytes and back by walking one field description per record
 * with a writer, a reader or a printer. The Write and Read helpers pair a description with a
 * stream and a form, which carries the format version, whether the project or saved-game layout is
 * used, and the read context. A whole file is the version number followed by header, body and
 * objects, and the version is checked before those sections are read. Saving takes two steps:
 * first the map in the shared Maps list is brought up to date, then its bytes are built from it
 * unchanged.
 */
#include "engine/formats/map_file.h"

#include "engine/formats/event_script_block.h"
#include "engine/formats/map_fields.h"
#include "engine/formats/map_reader.h"
#include "engine/formats/trigger_list.h"
#include "engine/base/error.h"
#include "engine/io/project_files.h"

#include <QFileInfo>

#include <algorithm>

namespace tk {

namespace {

// What a writer writes: the saved-game form only while playing.
FieldForm FormOf(bool full) { return {FormatVersion, full ? StoredForm::Saved : StoredForm::Project, {.Playing = full}}; }

// Walks one description with a writer over the record.
template <typename Record, typename Describe>
void Write(ByteStream& stream, const Record& record, bool full, Describe describe) {
    // A new writer is made for each call and keeps appending to the caller's stream, so records
    // can be written one after another.
    FieldWriter writer(stream, FormOf(full));
    describe(writer, record);
}

// Returns only for a readable version. The failing cases have no break, so the switch relies on
// Fail not returning; otherwise a corrupt version would run on into the second message.
void RequireReadableVersion(const ByteStream& stream, int32_t version) {
    switch (ClassifyMapVersion(version)) {
        case MapVersionClass::Readable: return;
        case MapVersionClass::Corrupt:
            stream.Fail(QStringLiteral("Corrupt/empty map (version %1).").arg(version));
        case MapVersionClass::Older:
        case MapVersionClass::Newer:
            stream.Fail(QStringLiteral("Map version %1 cannot be read: this reader reads versions %2 to %3.")
                            .arg(version)
                            .arg(OldestMapVersion)
                            .arg(FormatVersion));
    }
}

// The version comes from the caller's form and is not taken from the stream. It is checked before
// the description runs, so a refused version leaves the map untouched.
template <typename Describe>
void Read(ByteStream& stream, GameMap& map, FieldForm form, Describe describe) {
    FieldReader reader(stream, form);
    RequireReadableVersion(stream, form.Version);
    describe(reader, map);
}

// The stored bytes of a text and of a script (its text and its variables;
// the rest is small and counted with the record that holds it).
int64_t TextBytes(const QString& text) { return 4 + 2 * int64_t(text.size()); }

// An estimate, not an exact size: 64 bytes fixed, the three texts, and 32 per variable or
// parameter. A script with a 10-character text, empty prefix and suffix and two local variables
// gives 64 + 24 + 4 + 4 + 64 = 160.
int64_t ScriptBytes(const EventScript& script) {
    return 64 + TextBytes(script.Text) + TextBytes(script.ConditionPrefix) + TextBytes(script.ConditionSuffix) +
           32 * int64_t(script.LocalVariables.size() + script.StaticVariables.size() + script.Parameters.size());
}

// Works for whatever container of scripts a record holds; an empty one adds nothing.
template <typename Scripts>
int64_t ScriptsBytes(const Scripts& scripts) {
    int64_t size = 0;
    for (const EventScript& script : scripts) size += ScriptBytes(script);
    return size;
}

// The 4 at the start is there even for an empty list. A trigger with one 3-character argument adds
// 64, its script's estimate and 4 + 6 = 10 for the argument.
int64_t TriggersBytes(const std::vector<EventTrigger>& triggers) {
    int64_t size = 4;
    for (const EventTrigger& trigger : triggers) {
        size += 64 + ScriptBytes(trigger.Script);
        for (const QString& argument : trigger.Arguments) size += TextBytes(argument);
    }
    return size;
}

// Prefetching is only a hint to the processor, so this list affects speed and not the result. It
// names the members the estimate looks at and is worth keeping in step with that loop.
void PrefetchEstimatedFields(const Actor& actor) {
    __builtin_prefetch(&actor.Name);
    __builtin_prefetch(&actor.Effects);
    __builtin_prefetch(&actor.Route);
    __builtin_prefetch(&actor.Inventory);
    __builtin_prefetch(&actor.Triggers);
    __builtin_prefetch(&actor.Variables);
}

// A first size for the file's buffer, from what the map holds: the grids as
// they are, each actor's fixed part, texts, lists and scripts, and a fixed
// share for the smaller records. The stream grows past it if it falls short.
int64_t EstimateMapFileSize(const GameMap& map) {
    // The starting amount is also the least that is ever returned, so a map without content still
    // gets a 4096-byte buffer.
    int64_t size = 4096;
    for (const TileLayer& layer : map.TileLayers)
        size += int64_t(layer.SlotGrid.size() + layer.TileGrid.size()) + 16 * int64_t(layer.SlotCount);
    // Per actor: one entry per statistic and per equipment area of the game.
    const int64_t perActor = 640 + 24 * int64_t(ListUpperBound(ResourceList::Statistics) + 1) +
                             40 * int64_t(ListUpperBound(ResourceList::EquipmentAreas) + 1);
    const std::vector<Actor>& actors = map.Actors;
    for (size_t i = 0; i < actors.size(); ++i) {
        const Actor& actor = actors[i];
        // The fields looked at lie far apart in a large record: the next
        // actors' are fetched while this one is added up.
        if (i + 4 < actors.size()) PrefetchEstimatedFields(actors[i + 4]);
        // perActor is worked out once before the loop because it depends on the game's lists and
        // not on the actor. Only the parts that vary in length are added here.
        size += perActor + TextBytes(actor.Name) + TextBytes(actor.Title) + TriggersBytes(actor.Triggers);
        size += 32 * int64_t(actor.Inventory.size() + actor.Variables.size()) + 4 * int64_t(actor.Route.size());
        size += 48 * int64_t(actor.Effects.size());
    }
    for (const Door& door : map.Doors) size += 512 + ScriptsBytes(door.Scripts);
    for (const InterfaceField& field : map.Fields) size += 512 + ScriptsBytes(field.Scripts);
    for (const SpawnPoint& spawnPoint : map.SpawnPoints) size += 512 + ScriptsBytes(spawnPoint.Scripts);
    for (const Zone& zone : map.Zones) size += 512 + TriggersBytes(zone.Triggers);
    size += ScriptsBytes(map.Scripts);
    size += 512 * int64_t(map.Lights.size() + map.Speakers.size());
    size += 128 * int64_t(map.PickUps.size()) + 24 * int64_t(map.BlockingBoxes.size());
    return size;
}

// Decides the HasMapViewField header flag on saving. A map without fields gives false.
bool HoldsCameraView(const GameMap& map) {
    return std::any_of(map.Fields.begin(), map.Fields.end(), [](const InterfaceField& field) {
        return field.Kind == uint8_t(FieldKind::CameraView);
    });
}

template <typename Scripts>
void PrepareScripts(Scripts& scripts, const ReadContext& context) {
    for (EventScript& script : scripts) PrepareEventScriptForSave(script, context);
}

}  // namespace

// The readable range is tested first, then the known numbers on either side of it: from 100100 up
// to the oldest readable version, and from the current one up to 100999. A number outside these
// ranges counts as corrupt, so a damaged file gets a different message from one of another
// version.
MapVersionClass ClassifyMapVersion(int32_t version) {
    if (version >= OldestMapVersion && version <= FormatVersion) return MapVersionClass::Readable;
    if (version >= 100100 && version < OldestMapVersion) return MapVersionClass::Older;
    if (version > FormatVersion && version <= 100999) return MapVersionClass::Newer;
    return MapVersionClass::Corrupt;
}

// The writer gets a default form instead of one from FormOf, so there is no choice between project
// and saved game here. The name is null because the reference stands alone, outside a described
// record.
void WriteReference(ByteStream& stream, ResourceList list, int32_t category, int32_t index,
                    const UniqueId& keptId, InheritRule inherit) {
    FieldWriter writer(stream, {});
    writer.Reference(nullptr, list, category, index, keptId, inherit);
}

// ---------------------------------------------------------------- records

void WriteEffectInstances(ByteStream& stream, const std::vector<EffectInstance>& instances) {
    FieldWriter writer(stream, {});
    DescribeEffectInstances(writer, "Effects", instances);
}

// Takes the actor before the stream, the other way round from the other record writers.
void WriteActor(const Actor& actor, ByteStream& stream, bool full) {
    Write(stream, actor, full, [](FieldWriter& io, const Actor& record) { DescribeActor(io, record); });
}

void WriteDoor(ByteStream& stream, const Door& door, bool full) {
    Write(stream, door, full, [](FieldWriter& io, const Door& record) { DescribeDoor(io, record); });
}

void WriteZone(ByteStream& stream, const Zone& zone, bool full) {
    Write(stream, zone, full, [](FieldWriter& io, const Zone& record) { DescribeZone(io, record); });
}

// Has no full parameter: boxes, like lights and speakers, are written in the project form even
// when the caller is writing a saved game.
void WriteBlockingBox(ByteStream& stream, const BlockingBox& box) {
    Write(stream, box, false, [](FieldWriter& io, const BlockingBox& record) { DescribeBlockingBox(io, record); });
}

void WritePickUp(ByteStream& stream, const PickUp& pickUp, bool full) {
    Write(stream, pickUp, full, [](FieldWriter& io, const PickUp& record) { DescribePickUp(io, record); });
}

void WriteLight(ByteStream& stream, const Light& light) {
    Write(stream, light, false, [](FieldWriter& io, const Light& record) { DescribeLight(io, record); });
}

void WriteSpeaker(ByteStream& stream, const Speaker& speaker) {
    Write(stream, speaker, false, [](FieldWriter& io, const Speaker& record) { DescribeSpeaker(io, record); });
}

void WriteSpawnPoint(ByteStream& stream, const SpawnPoint& spawnPoint, bool full) {
    Write(stream, spawnPoint, full,
          [](FieldWriter& io, const SpawnPoint& record) { DescribeSpawnPoint(io, record); });
}

void WriteField(ByteStream& stream, const InterfaceField& field, bool full) {
    Write(stream, field, full, [](FieldWriter& io, const InterfaceField& record) { DescribeField(io, record); });
}

// Bullets go the other way: they are always written in the saved-game form with Playing set.
void WriteBullet(ByteStream& stream, const Bullet& bullet) {
    Write(stream, bullet, true, [](FieldWriter& io, const Bullet& record) { DescribeBullet(io, record); });
}

// From here on, the overloads that take a map index look the record up in Maps and pass it to the
// overload above. The map index comes first and the record's index after the stream, so take care
// not to swap the two numbers.
void WriteDoor(int32_t mapIndex, ByteStream& stream, int32_t doorIndex, bool full) {
    WriteDoor(stream, ListElement(Maps[mapIndex].Doors, doorIndex), full);
}

void WriteZone(int32_t mapIndex, ByteStream& stream, int32_t zoneIndex, bool full) {
    WriteZone(stream, ListElement(Maps[mapIndex].Zones, zoneIndex), full);
}

void WriteBlockingBox(int32_t mapIndex, ByteStream& stream, int32_t boxIndex) {
    WriteBlockingBox(stream, ListElement(Maps[mapIndex].BlockingBoxes, boxIndex));
}

void WritePickUp(int32_t mapIndex, ByteStream& stream, int32_t pickUpIndex, bool full) {
    WritePickUp(stream, ListElement(Maps[mapIndex].PickUps, pickUpIndex), full);
}

void WriteLight(int32_t mapIndex, ByteStream& stream, int32_t lightIndex) {
    WriteLight(stream, ListElement(Maps[mapIndex].Lights, lightIndex));
}

void WriteSpeaker(int32_t mapIndex, ByteStream& stream, int32_t speakerIndex) {
    WriteSpeaker(stream, ListElement(Maps[mapIndex].Speakers, speakerIndex));
}

void WriteSpawnPoint(int32_t mapIndex, ByteStream& stream, int32_t spawnPointIndex, bool full) {
    WriteSpawnPoint(stream, ListElement(Maps[mapIndex].SpawnPoints, spawnPointIndex), full);
}

void WriteField(int32_t mapIndex, ByteStream& stream, int32_t fieldIndex, bool full) {
    WriteField(stream, ListElement(Maps[mapIndex].Fields, fieldIndex), full);
}

void WriteBullet(int32_t mapIndex, ByteStream& stream, int32_t bulletIndex) {
    WriteBullet(stream, ListElement(Maps[mapIndex].Bullets, bulletIndex));
}

// ---------------------------------------------------------------- sections

void WriteMapHeader(ByteStream& stream, const GameMap& map) {
    // The header is always written in the project form. Like the other section writers, it does
    // not put the version number in front; whoever reads the section back must know the version
    // and pass it in the form.
    Write(stream, map, false, [](FieldWriter& io, const GameMap& record) { DescribeMapHeader(io, record); });
}

void WriteMapBody(ByteStream& stream, const GameMap& map, bool full) {
    Write(stream, map, full, [](FieldWriter& io, const GameMap& record) { DescribeMapBody(io, record); });
}

void WriteMapObjects(ByteStream& stream, const GameMap& map, bool full) {
    Write(stream, map, full, [](FieldWriter& io, const GameMap& record) { DescribeMapObjects(io, record); });
}

void WriteMapHeader(ByteStream& stream, int32_t mapIndex) { WriteMapHeader(stream, Maps[mapIndex]); }

void WriteMapBody(ByteStream& stream, int32_t mapIndex, bool full) { WriteMapBody(stream, Maps[mapIndex], full); }

void WriteMapObjects(ByteStream& stream, int32_t mapIndex, bool full) {
    WriteMapObjects(stream, Maps[mapIndex], full);
}

// form.Version must be the version the bytes were written in, since the description is walked with
// it. An unreadable one fails before the first field.
void ReadMapHeader(ByteStream& stream, GameMap& map, FieldForm form) {
    Read(stream, map, form, [](FieldReader& io, GameMap& record) { DescribeMapHeader(io, record); });
}

void ReadMapBody(ByteStream& stream, GameMap& map, FieldForm form) {
    Read(stream, map, form, [](FieldReader& io, GameMap& record) { DescribeMapBody(io, record); });
}

void ReadMapObjects(ByteStream& stream, GameMap& map, FieldForm form) {
    Read(stream, map, form, [](FieldReader& io, GameMap& record) { DescribeMapObjects(io, record); });
}

// ---------------------------------------------------------------- saving

void PrepareMapHeaderForSave(GameMap& map) { map.SavedDisplayName = map.DisplayName; }

// Changes the map itself, so it has to run before BuildMapFile, which takes the map as const and
// writes the fields as it finds them.
void PrepareMapForSave(GameMap& map, const ReadContext& context) {
    map.FileName = map.Name;
    // The flag is worked out again on each save and cleared as well as set. Otherwise a map whose
    // last camera view was removed would keep claiming to have one.
    if (HoldsCameraView(map))
        map.HeaderFlags |= HasMapViewField;
    else
        map.HeaderFlags &= ~HasMapViewField;
    // Copies the current display name into the saved one, so that a name changed since the last
    // save is not lost.
    PrepareMapHeaderForSave(map);
    PrepareScripts(map.Scripts, context);
    for (Door& door : map.Doors) PrepareScripts(door.Scripts, context);
    // Zones and actors keep their scripts inside triggers, so they go through the trigger list;
    // doors, spawn points and fields hold scripts directly.
    for (Zone& zone : map.Zones) PrepareTriggerListForSave(zone.Triggers, context);
    for (Actor& actor : map.Actors) PrepareTriggerListForSave(actor.Triggers, context);
    for (SpawnPoint& spawnPoint : map.SpawnPoints) PrepareScripts(spawnPoint.Scripts, context);
    for (InterfaceField& field : map.Fields) PrepareScripts(field.Scripts, context);
}

// ---------------------------------------------------------------- the file

Bytes BuildMapFile(const GameMap& map) {
    // The version must come first, because a reader needs it before it can make sense of the rest.
    // One writer then covers all three sections, whose order is part of the file format.
    Bytes buffer;
    buffer.reserve(size_t(EstimateMapFileSize(map)));
    ByteStream stream(std::move(buffer));
    FieldWriter writer(stream, FormOf(false));
    writer.Long("Version", FormatVersion);
    DescribeMapHeader(writer, map);
    DescribeMapBody(writer, map);
    DescribeMapObjects(writer, map);
    stream.Trim();
    // The move is needed because buffer is a member of the stream: returning it plainly would copy
    // the whole file.
    return std::move(stream.buffer);
}

// Updates the map in Maps as a side effect. The bytes are complete before SaveFileAtomic is
// called, so a failure while building them leaves the file on disk alone.
void WriteMapFile(const QString& path, int32_t mapIndex, const ReadContext& context) {
    GameMap& map = Maps[mapIndex];
    PrepareMapForSave(map, context);
    SaveFileAtomic(path, BuildMapFile(map));
}

GameMap ReadMapFile(const Bytes& bytes, const QString& fileName, const ReadContext& context) {
    ByteStream stream(bytes);
    // FormatVersion only stands in until the file's own number has been read, as the reader needs
    // some form to read that first field with.
    FieldReader reader(stream, {FormatVersion, StoredForm::Project, context}, fileName);
    int32_t version = 0;
    reader.Long("Version", version);
    RequireReadableVersion(stream, version);
    // From here the sections are read in the layout of the file's version. Without this line an
    // older file would be read as if it were a current one.
    reader.form.Version = version;
    GameMap map;
    // The name comes from the file name without folder and last suffix: "maps/town.east.map" gives
    // "town.east".
    map.Name = QFileInfo(fileName).completeBaseName();
    map.FileName = map.Name;
    ReadMapSections(reader, map);
    return map;
}

// Reads the whole file first, so an unreadable one fails before anything is printed. The sections
// then follow in the same order as in BuildMapFile, with a printer in place of the writer.
QString PrintMapFile(const Bytes& bytes, const QString& fileName) {
    const GameMap map = ReadMapFile(bytes, fileName);
    JsonWriter out;
    out.BeginObject();
    FieldPrinter printer(out, FormOf(false));
    // The file's own version; the fields follow in the current form.
    ByteStream version(bytes);
    // Read again through a second stream at the start of the bytes, because the map returned by
    // ReadMapFile is not asked for its version.
    printer.Long("Version", version.ReadLong());
    DescribeMapHeader(printer, map);
    DescribeMapBody(printer, map);
    DescribeMapObjects(printer, map);
    out.EndObject();
    return out.text();
}

}  // namespace tk
