/*
 * Lays out eight kinds of map object as function templates over a walker, so the order of the io
 * calls is the order of the data for reading and writing alike. Calls to io.From choose the fields
 * a version stores, and io.Default supplies a value where an older one has none. Blocks under
 * Io::Reads consume retired bytes, convert old forms and derive values that are not stored, so
 * they must follow the fields they use. Small helpers share destinations, titles and old positions
 * between the kinds. Several derived values come from the global Items, ActorTemplates and
 * GameSettings, so what those hold during the read affects the result.
 */
#pragma once

// The descriptions of doors, zones, blocking boxes, pick-ups, speakers,
// bullets, spawn points and interface fields (see map_fields.h).

#include "engine/base/name_key.h"
#include "engine/formats/map_fields.h"
#include "engine/formats/map_fields_actor.h"

namespace tk {

namespace map_fields {

// Doors store their scripts in this order.
constexpr int DoorScriptOrder[10] = {0, 4, 5, 6, 7, 8, 9, 1, 2, 3};
// Fields store their scripts in this order.
constexpr int FieldScriptOrder[FieldScriptCount] = {3, 4, 5, 6, 7, 8, 1, 2, 0, 9, 10, 11, 12, 13};

// DescribeField indexes these names with the same counter as the colour arrays, so each table
// needs an entry for every element of its array.
constexpr const char* Color1Names[] = {"Color1[0]", "Color1[1]", "Color1[2]", "Color1[3]", "Color1[4]"};
constexpr const char* Color2Names[] = {"Color2[0]", "Color2[1]", "Color2[2]", "Color2[3]", "Color2[4]"};
constexpr const char* ShadowColorNames[] = {"ShadowColor[0]", "ShadowColor[1]", "ShadowColor[2]", "ShadowColor[3]",
                                            "ShadowColor[4]"};

// The least one stored action can take when its interface is given by name: the smallest text plus
// the four bytes of ActionKind. DescribeField passes it to io.List as the size of an entry.
constexpr int64_t MinActionBytes = TextBytes + 4;

// A destination map: by name from 100667, by identifier from `byId`, none
// before; its location from `byId` (16, 16 before), its height from 100569.
template <FieldWalker Io, typename Record>
void DescribeDestination(Io& io, Record& record, int32_t byId) {
    // Doors pass 100540 as `byId` and zones 100539, so in version 100539 a zone has a stored
    // identifier and location while a door still gets an empty reference and 16, 16.
    const int32_t v = io.Version();
    if (io.From(100667)) {
        io.MapName("Destination", record.Destination);
    } else if (v >= byId) {
        io.Id("DestinationId", record.Destination.Id);
        // Only the identifier was stored, so the name is emptied to keep an earlier one from
        // contradicting it, and Kind gets -4, the same mark DescribeField puts in an action's
        // InterfaceIndex when it has just an identifier.
        if constexpr (Io::Reads) {
            record.Destination.Kind = -4;
            record.Destination.Name.clear();
        }
    } else if constexpr (Io::Reads) {
        record.Destination = MapReference{};
    }
    // This test is apart from the one above because the location did not change form at 100667: it
    // follows the reference whether that is a name or an identifier.
    if (v >= byId) {
        io.Long("DestinationX", record.DestinationX);
        io.Long("DestinationY", record.DestinationY);
    } else {
        io.Default(record.DestinationX, 16);
        io.Default(record.DestinationY, 16);
    }
    if (io.From(100569)) {
        io.Long("DestinationZ", record.DestinationZ);
    } else {
        io.Default(record.DestinationZ, 0);
    }
}

// A title from 100629; older records take their name.
template <FieldWalker Io, typename Record>
void DescribeTitle(Io& io, Record& record) {
    // The fallback copies record.Name, so a caller must describe the name before it calls this.
    if (io.From(100629)) {
        io.Text("Title", record.Title);
    } else {
        io.Default(record.Title, record.Name);
    }
}

// A position stored as two whole numbers before `singles` (the height
// then `z`), as three Singles from it.
template <FieldWalker Io, typename Record>
void DescribeOldPosition(Io& io, Record& record, int32_t singles, float z) {
    // Doors pass 100352 and pick-ups 100524 as `singles`. A walker that does not read does nothing
    // for an older version, since the old form is only ever converted, not produced.
    if (io.Version() >= singles) {
        DescribePosition(io, record);
    } else if constexpr (Io::Reads) {
        // The record holds Singles, so the two whole numbers go through locals first. The height
        // was not stored and comes from the caller.
        int32_t x = 0, y = 0;
        io.Long("X", x);
        io.Long("Y", y);
        record.X = float(x);
        record.Y = float(y);
        record.Z = z;
    }
}

// The legacy scripts of an old zone as triggers, in this order.
inline constexpr LegacyTrigger LegacyZoneTriggers[] = {
    {0, &BuiltInSymbolTable::TriggerZoneActionBeside, nullptr, nullptr},
    {1, &BuiltInSymbolTable::TriggerZoneActionAbove, nullptr, nullptr},
    {2, &BuiltInSymbolTable::TriggerZoneTouchedActor, "\"Character\"", "1"},
    {3, &BuiltInSymbolTable::TriggerZoneTouchedActor, "\"Character\"", "0"},
    {6, &BuiltInSymbolTable::TriggerZoneTouchedActor, "\"Vehicle\"", "1"},
    {7, &BuiltInSymbolTable::TriggerZoneTouchedActor, "\"Vehicle\"", "0"},
    {4, &BuiltInSymbolTable::TriggerZoneLeftActor, "\"Character\"", "1"},
    {5, &BuiltInSymbolTable::TriggerZoneLeftActor, "\"Character\"", "0"},
    {8, &BuiltInSymbolTable::TriggerZoneLeftActor, "\"Vehicle\"", "1"},
    {9, &BuiltInSymbolTable::TriggerZoneLeftActor, "\"Vehicle\"", "0"},
    {10, &BuiltInSymbolTable::TriggerZoneDamagedActor, "\"Character\"", "1"},
    {11, &BuiltInSymbolTable::TriggerZoneDamagedActor, "\"Character\"", "0"},
};

// What a saved game adds to a field: its run-time state.
template <FieldWalker Io>
void DescribeFieldRunTimePart(Io& io, Rec<Io, InterfaceField>& field) {
    // DescribeField calls this last, and only for saved games, so a map file ends before these
    // values. The order here is the stored order, and a new value needs its own version test or
    // older saves would be read out of step.
    io.Byte("CurrentSelectable", field.CurrentSelectable);
    io.Byte("State", field.State);
    io.Long("Spawner", field.Spawner);
    io.Long("SpawnedCount", field.SpawnedCount);
    io.Long("LoadWidth", field.LoadWidth);
    io.Long("LoadHeight", field.LoadHeight);
    if (io.From(100577)) {
        io.Byte("ValueSetByScript", field.ValueSetByScript);
    } else {
        io.Default(field.ValueSetByScript, 0);
    }
    io.Byte("Panning", field.Panning);
    io.Long("CameraMode", field.CameraMode);
    io.Byte("SideView", field.SideView);
    io.Long("PanFromX", field.PanFromX);
    io.Long("PanFromY", field.PanFromY);
    io.Long("PanToX", field.PanToX);
    io.Long("PanToY", field.PanToY);
    // The two heights sit between PanToY and PanTime from 100685 on. In an older save both ends of
    // the pan get height 0, so the pan stays level.
    if (io.From(100685)) {
        io.Long("PanFromZ", field.PanFromZ);
        io.Long("PanToZ", field.PanToZ);
    } else {
        io.Default(field.PanFromZ, 0);
        io.Default(field.PanToZ, 0);
    }
    io.Long("PanTime", field.PanTime);
    io.Long("PanDuration", field.PanDuration);
    io.Long("FocusMap", field.FocusMap);
    io.Long("FocusActor", field.FocusActor);
    io.Long("FadeColor", field.FadeColor);
    io.Byte("FadeState", field.FadeState);
    io.Long("FadeValue", field.FadeValue);
    io.Long("FadeTime", field.FadeTime);
    io.Long("FadeDuration", field.FadeDuration);
    io.Byte("FlashRepeat", field.FlashRepeat);
    io.Long("FlashColor", field.FlashColor);
    io.Long("FlashCount", field.FlashCount);
    io.Long("FlashTime", field.FlashTime);
    io.Long("FlashPeriod", field.FlashPeriod);
    io.Byte("ShakeRepeat", field.ShakeRepeat);
    io.Single("ShakeStrength", field.ShakeStrength);
    io.Long("ShakeValue1", field.ShakeValue1);
    io.Long("ShakeValue2", field.ShakeValue2);
    io.Long("ShakeTime", field.ShakeTime);
    io.Long("ShakePeriod", field.ShakePeriod);
    io.Single("Tilt", field.Tilt);
    io.Single("Distance", field.Distance);
    io.Single("Orbit", field.Orbit);
    io.Single("Roll", field.Roll);
}

}  // namespace map_fields

// The descriptions below use the helpers above unqualified.
using namespace map_fields;

// OpenTarget and AutoCloseTimer exist in saved games only, so the same version has two layouts and
// io.Saved() has to be tested as well as io.From.
template <FieldWalker Io>
void DescribeDoor(Io& io, Rec<Io, Door>& door) {
    io.Text("Name", door.Name);
    DescribeTitle(io, door);
    io.Byte("DisableLighting", door.DisableLighting);
    io.Long("Color", door.Color);
    io.Long("Specular", door.Specular);
    io.Byte("FlipHorizontal", door.FlipHorizontal);
    io.Byte("FlipVertical", door.FlipVertical);
    io.Single("OpenAmount", door.OpenAmount);
    if (io.Saved()) io.Single("OpenTarget", door.OpenTarget);
    // OpenAmountAtLoad is never stored. It is a copy of the amount just read, so this block has to
    // stay below the OpenAmount call.
    if constexpr (Io::Reads) {
        door.OpenAmountAtLoad = door.OpenAmount;
        // A door of a map file is at rest.
        if (!io.Saved()) door.OpenTarget = door.OpenAmount;
    }
    io.Byte("OpenStyle", door.OpenStyle);
    // Before 100352 a door has X and Y as whole numbers and no height, which becomes 0.
    DescribeOldPosition(io, door, 100352, 0);
    io.Byte("Shadow", door.Shadow);
    io.Long("ShadowColor", door.ShadowColor);
    io.Long("ShadowSpecular", door.ShadowSpecular);
    // Up to 100388 the door set is stored as a bare index. From 100389 it is stored through
    // io.Reference, which is given both the index and the identifier.
    if (!io.From(100389))
        io.Long("DoorSetIndex", door.DoorSetIndex);
    else
        io.Reference("DoorSetId", ResourceList::DoorSets, 0, door.DoorSetIndex, door.DoorSetId);
    io.Byte("TileX", door.TileX);
    io.Byte("TileY", door.TileY);
    DescribeDestination(io, door, 100540);
    // Scripts are stored in the order of DoorScriptOrder, not by number: script 0 first, then 4 to
    // 9, then 1 to 3. Changing that table would put scripts into the wrong slots.
    DescribeScripts(io, door.Scripts, DoorScriptOrder);
    io.Byte("NoDraw", door.NoDraw);
    io.Byte("NoRect", door.NoRect);
    // Older doors ask for no code and no item. The index must be -1 for that, because 0 is a valid
    // position in the item list.
    if (io.From(100360)) {
        io.Text("RequiredCode", door.RequiredCode);
        io.Reference("KeyItemId", ResourceList::Items, 0, door.KeyItemIndex, door.KeyItemId);
    } else {
        io.Default(door.RequiredCode, {});
        io.Default(door.KeyItemIndex, -1);
    }
    if (io.From(100529)) {
        io.Long("AutoCloseTime", door.AutoCloseTime);
        if (io.Saved()) io.Long("AutoCloseTimer", door.AutoCloseTimer);
    } else {
        io.Default(door.AutoCloseTime, 0);
    }
}

// A zone has either stored triggers (from 100626) or numbered scripts that are turned into
// triggers while reading. The scripts come earlier in the data than the triggers do, so they wait
// in LegacyScripts until the end of this function.
template <FieldWalker Io>
void DescribeZone(Io& io, Rec<Io, Zone>& zone) {
    io.Text("Name", zone.Name);
    DescribeTitle(io, zone);
    io.Long("Left", zone.Left);
    io.Long("Top", zone.Top);
    io.Long("Right", zone.Right);
    io.Long("Bottom", zone.Bottom);
    if (io.From(100567)) {
        io.Long("Floor", zone.Floor);
        io.Long("Ceiling", zone.Ceiling);
    } else {
        io.Default(zone.Floor, 0);
        io.Default(zone.Ceiling, 0);
    }
    if (io.From(100413)) {
        io.Byte("Block", zone.Block);
    } else {
        io.Default(zone.Block, 0);
    }
    DescribeDestination(io, zone, 100539);
    if constexpr (Io::Reads) {
        // All 12 slots are made first, so a script the version lacks stays empty. The stored order
        // is 0, 1, 2, 3, 6, 7, 10, 11 and, from 100424, then 4, 5, 8, 9; version 100420 therefore
        // leaves slots 4, 5, 8 and 9 empty.
        if (!io.From(100626)) {
            zone.LegacyScripts.assign(12, EventScript{});
            for (int script : {0, 1, 2, 3, 6, 7, 10, 11})
                io.Script(ScriptNames[script], zone.LegacyScripts[size_t(script)]);
            if (io.From(100424)) {
                for (int script : {4, 5, 8, 9}) io.Script(ScriptNames[script], zone.LegacyScripts[size_t(script)]);
            }
        }
    }
    // Saved games have this byte in every version, map files only from 100412. Testing the version
    // alone would skip a byte of an older save and shift all that follows.
    if (io.Saved() || io.From(100412)) {
        io.Byte("NoRect", zone.NoRect);
    } else {
        io.Default(zone.NoRect, 0);
    }
    // One flag per actor template, all 0, before any entry is read. The size comes from
    // ActorTemplates, so that list must be loaded before the zones. Before 100705 nothing fills
    // the flags and no template passes.
    if constexpr (Io::Reads) zone.TemplatePasses.assign(ActorTemplates.size(), 0);
    if (io.From(100705)) {
        // One flag per actor template of the game, named by its identifier; a
        // template the zone has no entry for does not pass.
        io.EntriesById("TemplatePasses", "template", ResourceList::ActorTemplates, zone.TemplatePasses, 1,
                       [&](Rec<Io, uint8_t>& passes) { io.Byte("Passes", passes); });
    }
    if (io.From(100626)) {
        io.Triggers("Triggers", zone.Triggers);
    } else if constexpr (Io::Reads) {
        // Old triggers are dropped before the conversion, so reading into a used record does not
        // add to them. LegacyZoneTriggers decides the order of the new triggers, which differs
        // from the order in which the scripts were stored.
        zone.Triggers.clear();
        StoreLegacyTriggers(zone.Triggers, zone.LegacyScripts, LegacyZoneTriggers, io.form.Context);
    }
    // The scripts were only needed for the conversion above, so this must stay after it.
    if constexpr (Io::Reads) zone.LegacyScripts.clear();
}

template <FieldWalker Io>
void DescribeBlockingBox(Io& io, Rec<Io, BlockingBox>& box) {
    io.Long("x1", box.x1);
    io.Long("y1", box.y1);
    io.Long("x2", box.x2);
    io.Long("y2", box.y2);
    // Heights arrived in the same version as a zone's Floor and Ceiling. An older box gets 0 for
    // both.
    if (io.From(100567)) {
        io.Long("z1", box.z1);
        io.Long("z2", box.z2);
    } else {
        io.Default(box.z1, 0);
        io.Default(box.z2, 0);
    }
}

// A pick-up's collection area: a treasure chest's, its item's size, or the
// default; each edge rounded to the nearest whole number.
inline void UpdatePickUpBox(PickUp& pickUp) {
    // The box reaches the same distance from X and Y on each side, but Z is its bottom: the height
    // is added upwards only.
    const double x = pickUp.X, y = pickUp.Y, z = pickUp.Z;
    auto box = [&](double half, double height) {
        pickUp.Box = {RoundedLong(x - half), RoundedLong(y - half), RoundedLong(x + half),
                      RoundedLong(y + half), RoundedLong(z),        RoundedLong(z + height)};
    };
    const int32_t item = pickUp.Rewards[0].ItemIndex;
    // An effect wins over the item, whatever the item is. With X at 100 the box then runs from 84
    // to 116 and is 32 high.
    if (pickUp.EffectIndex != -1) {
        box(16, 32);
    } else if (item >= 0 && size_t(item) < Items.size()) {
        // The half width is a whole-number division, so an odd size loses its half: size 25 gives
        // 12 to each side, from 88 to 112 around X = 100, but the full 25 in height. An item index
        // that is negative or past the list takes the default below instead.
        const int32_t size = Items[size_t(item)].PickUpSize;
        box(size / 2, size);
    } else {
        box(24, 48);
    }
}

// The ammunition a pick-up gives with its item. An item reference not yet
// resolved is left to the linker.
inline void DeriveAmmunitionReward(PickUp& pickUp) {
    InventoryEntry& ammo = pickUp.Rewards[1];
    const int32_t item = pickUp.Rewards[0].ItemIndex;
    // -2 marks a reference that is still unresolved. Going on would treat it as no item and clear
    // the ammunition entry before the linker sees it.
    if (item == -2) return;
    const int32_t ammunition =
        item >= 0 && size_t(item) < Items.size() ? Items[size_t(item)].AmmunitionItem.Index : -1;
    // No item, or an item without ammunition. The count is cleared too, so a stored count cannot
    // remain without an item to go with it.
    if (ammunition < 0) {
        ammo.ItemIndex = -1;
        ammo.Count = 0;
        return;
    }
    // Only the item of the entry is set here; its count stays as read. The lookup in Items is in
    // range, because `ammunition` can be 0 or more only if `item` passed the range check above.
    ammo.ItemIndex = ammunition;
    ammo.ItemId = Items[size_t(item)].AmmunitionItem.Id;
}

template <FieldWalker Io>
void DescribePickUp(Io& io, Rec<Io, PickUp>& pickUp) {
    const int32_t v = io.Version();
    // The position has three forms: whole numbers before 100524, Singles for X and Y alone up to
    // 100573, and all three as Singles from 100574. Both older forms put the pick-up at height 0.
    if (!io.From(100524)) {
        DescribeOldPosition(io, pickUp, 100524, 0);
    } else {
        io.Single("X", pickUp.X);
        io.Single("Y", pickUp.Y);
        if (io.From(100574)) {
            io.Single("Z", pickUp.Z);
        } else {
            io.Default(pickUp.Z, 0);
        }
    }
    if (io.From(100308)) {
        io.Byte("DisableLighting", pickUp.DisableLighting);
        io.Long("Color", pickUp.Color);
        io.Long("Specular", pickUp.Specular);
        io.Byte("FlipHorizontal", pickUp.FlipHorizontal);
        io.Byte("FlipVertical", pickUp.FlipVertical);
        io.Byte("NoDraw", pickUp.NoDraw);
        io.Byte("Flag", pickUp.Flag);
        io.Byte("Shadow", pickUp.Shadow);
        // Versions 100308 to 100421 have 20 more bytes here. They are read and dropped, so that
        // the next field starts at the right place.
        if constexpr (Io::Reads) {
            if (!io.From(100422)) {
                std::array<uint8_t, 20> unused{};
                io.ByteArray("Unused", unused);
            }
        }
    } else {
        io.Default(pickUp.DisableLighting, 1);
        io.Default(pickUp.Color, -1);
        io.Default(pickUp.Specular, 0);
    }
    // Shadow is set to 1 for every version before 100425, even if its byte was read in the block
    // above. A file of version 100400 stores the byte, and it must still be read to keep the
    // position.
    if (io.From(100425)) {
        io.Long("ShadowColor", pickUp.ShadowColor);
        io.Long("ShadowSpecular", pickUp.ShadowSpecular);
    } else {
        io.Default(pickUp.Shadow, 1);
        io.Default(pickUp.ShadowColor, 0x22000000);
        io.Default(pickUp.ShadowSpecular, 0);
    }
    // The default of -1 matters beyond the picture: UpdatePickUpBox takes any other index as an
    // effect and would use its 16 by 32 area.
    if (io.From(100422)) {
        io.Reference("EffectId", ResourceList::Effects, 0, pickUp.EffectIndex, pickUp.EffectId);
    } else {
        io.Default(pickUp.EffectIndex, -1);
        io.Default(pickUp.EffectId, UniqueIdNone);
    }
    // The ammunition item is not stored: it is the item's.
    if (!io.From(100355))
        io.Long("Rewards[0].ItemIndex", pickUp.Rewards[0].ItemIndex);
    else
        io.Reference("Rewards[0].ItemId", ResourceList::Items, 0, pickUp.Rewards[0].ItemIndex,
                     pickUp.Rewards[0].ItemId);
    // These two versions store the count as a Currency, a 64-bit number scaled by 10000, so a raw
    // 30000 becomes a count of 3. No ammunition count is stored with it.
    if (v == 100306 || v == 100307) {
        if constexpr (Io::Reads) {
            int64_t count = 0;
            io.Currency("Rewards[0].Count", count);
            pickUp.Rewards[0].Count = RoundedLong(double(count) / 10000);
            pickUp.Rewards[1].Count = 0;
        }
    } else {
        io.Long("Rewards[0].Count", pickUp.Rewards[0].Count);
        io.Long("Rewards[1].Count", pickUp.Rewards[1].Count);
        // Before 100340 a stored count of 0 is taken as one item. Versions 100306 and 100307 go
        // through the branch above and keep a 0.
        if constexpr (Io::Reads) {
            if (!io.From(100340) && pickUp.Rewards[0].Count == 0) pickUp.Rewards[0].Count = 1;
        }
    }
    // Must come after the item and both counts: it looks the ammunition up from the item, and it
    // clears Rewards[1].Count if there is none.
    if constexpr (Io::Reads) DeriveAmmunitionReward(pickUp);
    if (io.From(100370)) {
        io.Long("ReturnTime", pickUp.ReturnTime);
    } else if constexpr (Io::Reads) {
        // The older form is a single byte that is multiplied by 50000: 3 gives 150000. The
        // largest, 255, gives 12750000, which fits easily in 32 bits.
        uint8_t seconds = 0;
        io.Byte("ReturnTime", seconds);
        pickUp.ReturnTime = int32_t(seconds) * 50000;
    }
    if (io.From(100428)) {
        io.Currency("Money", pickUp.Money);
        io.Long("Experience", pickUp.Experience);
    } else {
        io.Default(pickUp.Money, 0);
        io.Default(pickUp.Experience, 0);
    }
    if (io.From(100555)) {
        io.Long("Points", pickUp.Points);
    } else {
        io.Default(pickUp.Points, 0);
    }
    if (io.Saved()) {
        io.Long("ReturnTimer", pickUp.ReturnTimer);
        // Before 100422 a save has one byte here in place of the Long. Any value but 0 becomes 1.
        if (io.From(100422)) {
            io.Long("EffectTime", pickUp.EffectTime);
        } else if constexpr (Io::Reads) {
            uint8_t shown = 0;
            io.Byte("EffectTime", shown);
            pickUp.EffectTime = shown != 0 ? 1 : 0;
        }
    }
    // These two steps use the effect, the position and the first reward, so they run once all of
    // them are settled. Code that later changes one of these has to call UpdatePickUpBox again to
    // keep the box in step.
    if constexpr (Io::Reads) {
        ResetPlaybackOf(pickUp.EffectPlayback, pickUp.EffectIndex, pickUp.EffectId);
        UpdatePickUpBox(pickUp);
    }
}

template <FieldWalker Io>
void DescribeSpeaker(Io& io, Rec<Io, Speaker>& speaker) {
    io.Text("Name", speaker.Name);
    DescribeTitle(io, speaker);
    io.Byte("On", speaker.On);
    DescribePosition(io, speaker);
    // Speakers from before 100566 are lowered by 16 on reading: a stored height of 48 becomes 32.
    if constexpr (Io::Reads) {
        if (!io.From(100566)) speaker.Z -= 16;
    }
    io.Long("Radius", speaker.Radius);
    io.Single("StartAngle", speaker.StartAngle);
    io.Single("EndAngle", speaker.EndAngle);
    io.Reference("SoundId", ResourceList::Sounds, 0, speaker.SoundIndex, speaker.SoundId);
    io.ByteArray("Amplitudes", speaker.Amplitudes);
    io.Long("TimeSpan", speaker.TimeSpan);
    if (io.From(100547)) {
        io.Single("Sharpness", speaker.Sharpness);
    } else {
        io.Default(speaker.Sharpness, 0);
    }
    // The volume is not part of the stored form, so each speaker starts at full volume 1 after a
    // read.
    if constexpr (Io::Reads) speaker.Volume = 1;
}

// What a bullet of a save older than 100400 takes from its item in place of
// the values it did not store.
inline void TakeOldBulletValues(Bullet& bullet) {
    // An index outside the item list gives a null pointer, and each value below then has its own
    // fallback: -1 for the effect, 0 for Mode and ItemByte. ItemIndex must already have been read.
    const Item* item =
        bullet.ItemIndex >= 0 && size_t(bullet.ItemIndex) < Items.size() ? &Items[size_t(bullet.ItemIndex)] : nullptr;
    const int32_t effect = item != nullptr ? item->ProjectileEffect.Index : -1;
    // The item's projectile effect fills both EffectIndex and ItemValue1, which newer saves store
    // separately.
    bullet.EffectIndex = effect;
    bullet.ItemValue1 = effect;
    // Mode is 4 only for a known item with an impact delay other than 0; in every other case it is
    // 0.
    bullet.Mode = item != nullptr && item->ImpactDelay != 0 ? 4 : 0;
    bullet.ItemByte = item != nullptr ? item->DamageOn : 0;
    bullet.ScaleX = bullet.ScaleY = bullet.ScaleZ = 1.0f;
    bullet.Marker = -1;
}

template <FieldWalker Io>
void DescribeBullet(Io& io, Rec<Io, Bullet>& bullet) {
    // Older saves store less; the writer writes the current form only.
    DescribePosition(io, bullet);
    io.Single("Direction", bullet.Direction);
    io.Single("ItemValue4", bullet.ItemValue4);
    // Saves before 100391 have four more bytes between ItemValue4 and Owner, which are read only
    // to get past them.
    if constexpr (Io::Reads) {
        if (!io.From(100391)) {
            std::array<uint8_t, 4> unused{};
            io.ByteArray("Unused", unused);
        }
    }
    io.Long("Owner", bullet.Owner);
    io.Long("ItemIndex", bullet.ItemIndex);
    io.Single("Range", bullet.Range);
    io.Single("Speed", bullet.Speed);
    // There is no default here: in a save older than 100375 the bullet keeps the LastHitActor it
    // had before the read.
    if (io.From(100375)) io.Long("LastHitActor", bullet.LastHitActor);
    if (io.From(100400)) {
        io.Long("EffectIndex", bullet.EffectIndex);
        io.Long("ItemValue1", bullet.ItemValue1);
        io.Byte("Mode", bullet.Mode);
        // A four-byte slot: the Byte, two zero bytes and the low byte of
        // ItemIndex. The reader reads the three derived bytes and drops them.
        io.Byte("ItemByte", bullet.ItemByte);
        // Locals, so that reading cannot change the bullet through them. The low byte is taken
        // from ItemIndex, described above: 300 is stored as 44, and -1 as 255.
        uint8_t zero1 = 0, zero2 = 0;
        uint8_t itemIndexLowByte = uint8_t(uint32_t(bullet.ItemIndex) & 0xFF);
        io.Byte("ItemByteFill1", zero1);
        io.Byte("ItemByteFill2", zero2);
        io.Byte("ItemIndexLowByte", itemIndexLowByte);
        io.Long("Damage", bullet.Damage);
        io.Long("ItemValue3", bullet.ItemValue3);
        io.Byte("WallBehavior", bullet.WallBehavior);
        io.Byte("HoldEffect", bullet.HoldEffect);
        io.Long("Elapsed", bullet.Elapsed);
        io.Long("FireValue", bullet.FireValue);
        io.Single("ScaleX", bullet.ScaleX);
        io.Single("ScaleY", bullet.ScaleY);
        io.Single("ScaleZ", bullet.ScaleZ);
        io.Byte("State", bullet.State);
        io.Long("Marker", bullet.Marker);
    } else if constexpr (Io::Reads) {
        TakeOldBulletValues(bullet);
    }
    // The item is looked up apart from TakeOldBulletValues because the two defaults below also
    // apply to saves from 100400 on, which do not go through that function. It stays null for an
    // index outside the list.
    [[maybe_unused]] const Item* item = nullptr;
    if constexpr (Io::Reads) {
        if (bullet.ItemIndex >= 0 && size_t(bullet.ItemIndex) < Items.size()) item = &Items[size_t(bullet.ItemIndex)];
    }
    if (io.From(100481)) {
        io.Long("ItemValue2", bullet.ItemValue2);
    } else {
        io.Default(bullet.ItemValue2, item != nullptr ? item->ResultSound.Index : -1);
    }
    if (io.From(100508)) {
        io.Byte("ExplosiveKind", bullet.ExplosiveKind);
    } else {
        io.Default(bullet.ExplosiveKind, item != nullptr ? item->ImpactDelay : 0);
    }
    // Comes last because EffectIndex is either read or taken from the item, depending on the
    // version.
    if constexpr (Io::Reads) ResetEffectPlayback(bullet.EffectPlayback, bullet.EffectIndex);
}

template <FieldWalker Io>
void DescribeSpawnPoint(Io& io, Rec<Io, SpawnPoint>& spawnPoint) {
    io.Text("Name", spawnPoint.Name);
    DescribeTitle(io, spawnPoint);
    DescribePosition(io, spawnPoint);
    if constexpr (Io::Reads) {
        // Older spawn points are rounded to whole numbers and moved by 16 on both axes, so a
        // stored X of 48.4 becomes 32. The height is left alone.
        if (!io.From(100401)) {
            spawnPoint.X = std::nearbyint(spawnPoint.X) - 16;
            spawnPoint.Y = std::nearbyint(spawnPoint.Y) - 16;
        }
        // In an interface older than 100585 the stored height is not used. DescribeField does the
        // same for fields.
        if (!io.From(100585) && ReadingInterface(io.form)) spawnPoint.Z = 0;
    }
    DescribeScripts(io, spawnPoint.Scripts);
    io.Byte("Paused", spawnPoint.Paused);
    io.Long("InitialDelay", spawnPoint.InitialDelay);
    io.Long("Interval", spawnPoint.Interval);
    // A spawn point ticks at least every millisecond.
    if constexpr (Io::Reads) spawnPoint.Interval = std::max(spawnPoint.Interval, int32_t(1));
    io.Long("TickLimit", spawnPoint.TickLimit);
    io.Long("MaxSimultaneous", spawnPoint.MaxSimultaneous);
    io.Long("PlayerDistance", spawnPoint.PlayerDistance);
    // Run-time state, in saved games only. Interval was raised to at least 1 above, which the
    // division below relies on.
    if (io.Saved()) {
        io.Long("SpawnActor", spawnPoint.SpawnActor);
        io.Long("Elapsed", spawnPoint.Elapsed);
        if (io.From(100441)) {
            io.Long("TickCount", spawnPoint.TickCount);
            io.Long("KilledCount", spawnPoint.KilledCount);
        } else if constexpr (Io::Reads) {
            // The ticks since the first; in 64 bits, for any stored values.
            const int64_t ticks =
                (int64_t(spawnPoint.Elapsed) - int64_t(spawnPoint.InitialDelay)) / spawnPoint.Interval + 1;
            // With Elapsed 2500, InitialDelay 1000 and Interval 500 the sum is 1500 / 500 + 1 = 4
            // ticks; a TickLimit of 3 makes that 3, and a limit of 0 sets no cap. The result is
            // also held to INT32_MAX before it is narrowed. If it is not above 0, TickCount is
            // left as it was.
            if (ticks > 0) {
                const bool capped = spawnPoint.TickLimit != 0 && spawnPoint.TickLimit < ticks;
                spawnPoint.TickCount = capped ? spawnPoint.TickLimit : int32_t(std::min<int64_t>(ticks, INT32_MAX));
            }
            spawnPoint.KilledCount = 0;
        }
    }
}

// Edge flags of a field: left 1, top 2, right 4, bottom 8.
inline constexpr int32_t EdgeLeft = 1, EdgeTop = 2, EdgeRight = 4, EdgeBottom = 8;

// Whether the interface being read is one of the two heads-up displays of
// older projects, whose fields kept no edges.
inline bool ReadingOldHeadsUpDisplay(const FieldForm& form) {
    // Without a map there is nothing to compare, so the answer is no. The settings must be loaded
    // before the interfaces, or neither display can be recognised.
    const GameMap* map = form.Map;
    if (map == nullptr) return false;
    for (const MapReference* hud : {&GameSettings.CharacterHudInterface, &GameSettings.VehicleHudInterface}) {
        // An identifier or a name is compared only if the setting has one. Otherwise an unset
        // display would match any interface whose own identifier or name is unset too.
        if (hud->Id != UniqueIdNone && map->Id == hud->Id) return true;
        if (!hud->Name.isEmpty() && map->Name == hud->Name) return true;
    }
    return false;
}

// The version from which each script of a field is stored, by number.
inline constexpr int32_t FieldScriptVersions[FieldScriptCount] = {100499, 100499, 100499, 0,      100434,
                                                                  100519, 100513, 100513, 100513, 100554,
                                                                  100554, 100586, 100696, 100696};

template <FieldWalker Io>
void DescribeField(Io& io, Rec<Io, InterfaceField>& field) {
    io.Text("Name", field.Name);
    // A key made from the name for lookups. It is not stored, so code that changes Name has to
    // renew it.
    if constexpr (Io::Reads) field.LookupName = NameKey(field.Name);
    DescribeTitle(io, field);
    io.Byte("DisableLighting", field.DisableLighting);
    // The two colour sets are interleaved: Color1[0], Color2[0], Color1[1] and so on. Before
    // 100496 there is one colour of each, which is copied to all the other elements so that none
    // is left unset.
    if (io.From(100496)) {
        for (size_t i = 0; i < field.Color1.size(); ++i) {
            io.Long(Color1Names[i], field.Color1[i]);
            io.Long(Color2Names[i], field.Color2[i]);
        }
    } else {
        io.Long(Color1Names[0], field.Color1[0]);
        io.Long(Color2Names[0], field.Color2[0]);
        if constexpr (Io::Reads) {
            field.Color1.fill(field.Color1[0]);
            field.Color2.fill(field.Color2[0]);
        }
    }
    DescribePosition(io, field);
    if constexpr (Io::Reads) {
        if (!io.From(100585) && ReadingInterface(io.form)) field.Z = 0;
    }
    io.Long("Width", field.Width);
    io.Long("Height", field.Height);
    io.Long("Depth", field.Depth);
    if (io.From(100550)) {
        io.Long("LineSpacing", field.LineSpacing);
    } else {
        io.Default(field.LineSpacing, 0);
    }
    io.Byte("Shadow", field.Shadow);
    // The shadow colours follow the same rule as the colours above: five from 100496, and one
    // spread over all five before that.
    if (io.From(100496)) {
        for (size_t i = 0; i < field.ShadowColor.size(); ++i) io.Long(ShadowColorNames[i], field.ShadowColor[i]);
    } else {
        io.Long(ShadowColorNames[0], field.ShadowColor[0]);
        if constexpr (Io::Reads) field.ShadowColor.fill(field.ShadowColor[0]);
    }
    io.Byte("NoDraw", field.NoDraw);
    if (io.From(100505)) {
        io.Byte("NonExistent", field.NonExistent);
    } else {
        io.Default(field.NonExistent, 0);
    }
    if (io.From(100513)) {
        io.Long("CollectionOffsetX", field.CollectionOffsetX);
        io.Long("CollectionOffsetY", field.CollectionOffsetY);
        io.Long("CollectionColumns", field.CollectionColumns);
        // Versions 100513 to 100517 can hold a column count below 1, which is raised to 1, the
        // value fields without a stored count get. From 100518 the number is kept as stored.
        if constexpr (Io::Reads) {
            if (!io.From(100517 + 1) && field.CollectionColumns < 1) field.CollectionColumns = 1;
        }
    } else {
        io.Default(field.CollectionOffsetX, 0);
        io.Default(field.CollectionOffsetY, 0);
        io.Default(field.CollectionColumns, 1);
    }
    // FieldScriptOrder gives the sequence, and FieldScriptVersions, indexed by script number,
    // tells whether a script is present. Version 100500 thus stores scripts 3, 4, 1, 2 and 0, in
    // that order. The others are emptied on reading, so a reused record keeps no old script.
    for (const int script : FieldScriptOrder) {
        if (io.From(FieldScriptVersions[script])) {
            io.Script(ScriptNames[script], field.Scripts[size_t(script)]);
        } else if constexpr (Io::Reads) {
            field.Scripts[size_t(script)] = EventScript{};
        }
    }
    io.Value("Value", field.Value);
    if (io.From(100434)) {
        io.Value("MaxValue", field.MaxValue);
    } else {
        io.Default(field.MaxValue, Variant());
    }
    io.Byte("Kind", field.Kind);
    io.Reference("FontId", ResourceList::Fonts, 0, field.FontIndex, field.FontId);
    if (io.From(100552)) {
        io.Byte("DisplayStyle", field.DisplayStyle);
    } else {
        io.Default(field.DisplayStyle, 0);
    }
    if (io.From(100434)) {
        io.Reference("EffectId", ResourceList::Effects, 0, field.EffectIndex, field.EffectId);
        // Versions 100434 to 100635 have 16 more bytes between the effect and Fractions, which
        // have to be read past.
        if constexpr (Io::Reads) {
            if (!io.From(100636)) {
                std::array<uint8_t, 16> unused{};
                io.ByteArray("Unused", unused);
            }
        }
        io.Byte("Fractions", field.Fractions);
    } else {
        // No effect: index 0 would show the game's first one.
        io.Default(field.EffectIndex, -1);
        io.Default(field.EffectId, UniqueIdNone);
        io.Default(field.Fractions, 0);
    }
    // A field of kind 2 from before 100647 gives up its effect. The reference above is still read
    // first, because its bytes are in the data.
    if constexpr (Io::Reads) {
        if (field.Kind == 2 && !io.From(100647)) {
            field.EffectIndex = -1;
            field.EffectId = UniqueIdNone;
        }
    }
    if (io.From(100435)) {
        io.Byte("Shape", field.Shape);
    } else {
        io.Default(field.Shape, 0);
    }
    // The default angles run from 0 to 2 pi, a full turn, so a field without stored angles is not
    // cut to a part of the circle.
    if (io.From(100440)) {
        io.Single("StartAngle", field.StartAngle);
        io.Single("EndAngle", field.EndAngle);
    } else {
        io.Default(field.StartAngle, 0);
        io.Default(field.EndAngle, 6.2831855f);
    }
    io.Byte("AlignH", field.AlignH);
    if (io.From(100436)) {
        io.Byte("AlignV", field.AlignV);
        io.Byte("Orientation", field.Orientation);
    } else {
        io.Default(field.AlignV, 0);
        io.Default(field.Orientation, 0);
    }
    // For kind 3 the older alignments are one lower: 0 becomes 1, 1 becomes 2, and 2 or more
    // stays. This must follow the AlignV default, so a field older than 100436 ends up with AlignV
    // 1.
    if constexpr (Io::Reads) {
        if (field.Kind == 3 && !io.From(100490)) {
            auto shift = [](uint8_t align) { return align < 2 ? uint8_t(align + 1) : align; };
            field.AlignH = shift(field.AlignH);
            field.AlignV = shift(field.AlignV);
        }
    }
    if (io.From(100445)) {
        io.Long("EdgeFlags", field.EdgeFlags);
    } else {
        io.Default(field.EdgeFlags, 0);
    }
    if constexpr (Io::Reads) {
        if (!io.From(100486) && ReadingOldHeadsUpDisplay(io.form)) field.EdgeFlags = 0;
        // Up to 100677 two opposite edges cancel out: flags 7 (left, top, right) become 2, top
        // alone, and 15 becomes 0. From 100678 such pairs are kept.
        if (!io.From(100678)) {
            if ((field.EdgeFlags & EdgeLeft) != 0 && (field.EdgeFlags & EdgeRight) != 0)
                field.EdgeFlags &= ~(EdgeLeft | EdgeRight);
            if ((field.EdgeFlags & EdgeTop) != 0 && (field.EdgeFlags & EdgeBottom) != 0)
                field.EdgeFlags &= ~(EdgeTop | EdgeBottom);
        }
    }
    if (io.From(100496)) {
        io.Byte("Style", field.Style);
    } else {
        io.Default(field.Style, 0);
    }
    if (io.From(100636)) {
        io.Long("Specular", field.Specular);
        io.Long("ShadowSpecular", field.ShadowSpecular);
        io.Single("Rotation", field.Rotation);
    } else {
        io.Default(field.Specular, 0);
        io.Default(field.ShadowSpecular, 0);
        io.Default(field.Rotation, 0);
    }
    if (io.From(100498)) {
        io.Byte("Selectable", field.Selectable);
    } else {
        io.Default(field.Selectable, 0);
    }
    if (io.From(100506)) {
        io.Byte("Disabled", field.Disabled);
    } else {
        io.Default(field.Disabled, 0);
    }
    if (io.From(100578)) {
        io.Byte("RealTime", field.RealTime);
    } else {
        io.Default(field.RealTime, 1);
    }
    // The default depends on Kind, 0 for kind 0 and 1 for the rest, so Kind must be described
    // before this.
    if (io.From(100697)) {
        io.Byte("PixelCursor", field.PixelCursor);
    } else {
        io.Default(field.PixelCursor, field.Kind == 0 ? 0 : 1);
    }
    if (io.From(100579)) {
        io.Byte("InterfacesAfterTriggers", field.InterfacesAfterTriggers);
    } else {
        io.Default(field.InterfacesAfterTriggers, 0);
    }
    // The fallback is -1, not 0.
    if (io.From(100504)) {
        io.Long("Associated", field.Associated);
    } else {
        io.Default(field.Associated, -1);
    }
    if (io.From(100575)) {
        // Actions name their interface by name from 100667, by identifier before.
        io.List("Actions", "action", field.Actions, io.From(100667) ? MinActionBytes : 16 + 4,
                [&](Rec<Io, FieldAction>& action) {
                    // The entry sizes passed above match these two forms: a name plus four bytes,
                    // or a 16-byte identifier plus four bytes, 20 in all. A change to what an
                    // action stores has to change them too.
                    if (io.From(100667)) {
                        io.MapName("InterfaceName", action.InterfaceIndex, action.InterfaceName);
                    } else {
                        io.Id("InterfaceId", action.InterfaceId);
                        // -4 marks an interface known only by its identifier, as Kind does in
                        // DescribeDestination.
                        if constexpr (Io::Reads) action.InterfaceIndex = -4;
                    }
                    io.Long("ActionKind", action.ActionKind);
                });
    } else {
        io.Default(field.Actions, {});
    }
    if (io.From(100682)) {
        io.Long("Player", field.Player);
    } else {
        io.Default(field.Player, 0);
    }
    // The run-time part ends the record. Anything added to the fields of both map files and saves
    // belongs before it.
    if (io.Saved()) DescribeFieldRunTimePart(io, field);
}

}  // namespace tk
