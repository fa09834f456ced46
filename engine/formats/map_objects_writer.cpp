/*
 * Turns the objects placed on a map into their stored bytes, one record at a time, at the stream's
 * cursor. Each kind has two overloads: the one led by a map index finds the record in Maps and
 * hands it to the one led by the stream, which does the writing. The order of the write calls is
 * the layout. Where a full flag is taken it adds running values such as timers; the record itself
 * does not say which form was used, so a reader must be told.
 */
#include "engine/formats/map_file.h"
#include "engine/formats/map_fields.h"
#include "engine/model/map_objects.h"

#include "engine/formats/event_script_block.h"
#include "engine/formats/trigger_list.h"
#include "engine/model/game_map.h"

namespace tk {

namespace {

// Doors store their scripts in this order.
constexpr std::array<int, 10> DoorScriptOrder = {0, 4, 5, 6, 7, 8, 9, 1, 2, 3};

void WritePosition(ByteStream& stream, float x, float y, float z) {
    stream.WriteSingle(x);
    stream.WriteSingle(y);
    stream.WriteSingle(z);
}

// The target map goes out as a name, not as its position in Maps, with the three target
// coordinates after it. Doors and zones share this layout, so a change here alters both records.
void WriteDestination(ByteStream& stream, const MapReference& destination, int32_t x, int32_t y, int32_t z) {
    stream.WriteString(StoredMapName(destination));
    stream.WriteLong(x);
    stream.WriteLong(y);
    stream.WriteLong(z);
}

}  // namespace

void WriteDoor(ByteStream& stream, Door& door, bool full) {
    stream.WriteString(door.Name);
    stream.WriteString(door.Title);
    stream.WriteByte(door.DisableLighting);
    stream.WriteLong(door.Color);
    stream.WriteLong(door.Specular);
    stream.WriteByte(door.FlipHorizontal);
    stream.WriteByte(door.FlipVertical);
    stream.WriteSingle(door.OpenAmount);
    // This Single sits in the middle of the record, so in the full form the fields up to the
    // scripts lie four bytes further on; the short form is not a prefix of the full one.
    if (full) stream.WriteSingle(door.OpenTarget);
    stream.WriteByte(door.OpenStyle);
    WritePosition(stream, door.X, door.Y, door.Z);
    stream.WriteByte(door.Shadow);
    stream.WriteLong(door.ShadowColor);
    stream.WriteLong(door.ShadowSpecular);
    WriteReference(stream, ResourceList::DoorSets, 0, door.DoorSetIndex, door.DoorSetId);
    stream.WriteByte(door.TileX);
    stream.WriteByte(door.TileY);
    WriteDestination(stream, door.Destination, door.DestinationX, door.DestinationY, door.DestinationZ);
    // Slots and stored positions differ: the second script written is Scripts[4] and the eighth is
    // Scripts[1]. A reader has to follow the same table or the scripts land in the wrong slots.
    for (int script : DoorScriptOrder) WriteEventScript(stream, door.Scripts[size_t(script)], full);
    stream.WriteByte(door.NoDraw);
    stream.WriteByte(door.NoRect);
    stream.WriteString(door.RequiredCode);
    WriteReference(stream, ResourceList::Items, 0, door.KeyItemIndex, door.KeyItemId);
    stream.WriteLong(door.AutoCloseTime);
    if (full) stream.WriteLong(door.AutoCloseTimer);
}

// The full flag matters only to the triggers here; the zone's own fields are the same in both
// forms.
void WriteZone(ByteStream& stream, Zone& zone, bool full) {
    stream.WriteString(zone.Name);
    stream.WriteString(zone.Title);
    for (int32_t value : {zone.Left, zone.Top, zone.Right, zone.Bottom, zone.Floor, zone.Ceiling})
        stream.WriteLong(value);
    stream.WriteByte(zone.Block);
    WriteDestination(stream, zone.Destination, zone.DestinationX, zone.DestinationY, zone.DestinationZ);
    stream.WriteByte(zone.NoRect);
    // One flag per actor template of the game, named by its identifier; a
    // template the zone has no entry for yet does not pass.
    WriteEntriesById(stream, ResourceList::ActorTemplates,
                     [&](int32_t i) { stream.WriteByte(EntryOrDefault(zone.TemplatePasses, i)); });
    WriteTriggerList(stream, zone.Triggers, full);
}

void WriteBlockingBox(ByteStream& stream, const BlockingBox& box) { stream.WriteBox(box); }

void WritePickUp(ByteStream& stream, const PickUp& pickUp, bool full) {
    WritePosition(stream, pickUp.X, pickUp.Y, pickUp.Z);
    stream.WriteByte(pickUp.DisableLighting);
    stream.WriteLong(pickUp.Color);
    stream.WriteLong(pickUp.Specular);
    stream.WriteByte(pickUp.FlipHorizontal);
    stream.WriteByte(pickUp.FlipVertical);
    stream.WriteByte(pickUp.NoDraw);
    stream.WriteByte(pickUp.Flag);
    stream.WriteByte(pickUp.Shadow);
    stream.WriteLong(pickUp.ShadowColor);
    stream.WriteLong(pickUp.ShadowSpecular);
    WriteReference(stream, ResourceList::Effects, 0, pickUp.EffectIndex, pickUp.EffectId);
    // The ammunition item is not stored: the reader takes it from the item.
    WriteReference(stream, ResourceList::Items, 0, pickUp.Rewards[0].ItemIndex, pickUp.Rewards[0].ItemId);
    stream.WriteLong(pickUp.Rewards[0].Count);
    // The second reward keeps a count of its own, since only its item can be derived from the
    // first.
    stream.WriteLong(pickUp.Rewards[1].Count);
    stream.WriteLong(pickUp.ReturnTime);
    stream.Write(pickUp.Money);
    stream.WriteLong(pickUp.Experience);
    stream.WriteLong(pickUp.Points);
    // The timers come last, so here the full form is the short one with two Longs, eight bytes,
    // added.
    if (full) {
        stream.WriteLong(pickUp.ReturnTimer);
        stream.WriteLong(pickUp.EffectTime);
    }
}

// A light's layout is set by the shared description DescribeLight, not by calls in this function,
// so a new light field belongs there. The writer runs in its default form.
void WriteLight(ByteStream& stream, const Light& light) {
    FieldWriter writer(stream, {});
    DescribeLight(writer, light);
}

void WriteSpeaker(ByteStream& stream, const Speaker& speaker) {
    stream.WriteString(speaker.Name);
    stream.WriteString(speaker.Title);
    stream.WriteByte(speaker.On);
    WritePosition(stream, speaker.X, speaker.Y, speaker.Z);
    stream.WriteLong(speaker.Radius);
    stream.WriteSingle(speaker.StartAngle);
    stream.WriteSingle(speaker.EndAngle);
    WriteReference(stream, ResourceList::Sounds, 0, speaker.SoundIndex, speaker.SoundId);
    // No count is written ahead of the amplitudes, so a reader has to know their number
    // beforehand, and changing the array's size changes the layout.
    stream.WriteBytes(speaker.Amplitudes.data(), int64_t(speaker.Amplitudes.size()));
    stream.WriteLong(speaker.TimeSpan);
    stream.WriteSingle(speaker.Sharpness);
}

void WriteSpawnPoint(ByteStream& stream, SpawnPoint& spawnPoint, bool full) {
    stream.WriteString(spawnPoint.Name);
    stream.WriteString(spawnPoint.Title);
    WritePosition(stream, spawnPoint.X, spawnPoint.Y, spawnPoint.Z);
    for (EventScript& script : spawnPoint.Scripts) WriteEventScript(stream, script, full);
    stream.WriteByte(spawnPoint.Paused);
    for (int32_t value : {spawnPoint.InitialDelay, spawnPoint.Interval, spawnPoint.TickLimit,
                          spawnPoint.MaxSimultaneous, spawnPoint.PlayerDistance})
        stream.WriteLong(value);
    // Four Longs, 16 bytes, of progress close the full record. The scripts further up are also
    // given the flag, so the two forms may differ before this point.
    if (full) {
        for (int32_t value : {spawnPoint.SpawnActor, spawnPoint.Elapsed, spawnPoint.TickCount, spawnPoint.KilledCount})
            stream.WriteLong(value);
    }
}

// The leading map index tells this overload from the one that starts with the stream. It has to
// name an existing entry of Maps; the door is then looked up through ListElement.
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

}  // namespace tk
