#pragma once

// The descriptions of doors, zones, blocking boxes, pick-ups, speakers,
// bullets, spawn points and interface fields (see map_fields.h).

#include "engine/formats/map_fields.h"

namespace tk {

namespace map_fields {

// Doors store their scripts in this order.
constexpr int DoorScriptOrder[10] = {0, 4, 5, 6, 7, 8, 9, 1, 2, 3};
// Fields store their scripts in this order.
constexpr int FieldScriptOrder[FieldScriptCount] = {3, 4, 5, 6, 7, 8, 1, 2, 0, 9, 10, 11, 12, 13};

constexpr const char* Color1Names[] = {"Color1[0]", "Color1[1]", "Color1[2]", "Color1[3]", "Color1[4]"};
constexpr const char* Color2Names[] = {"Color2[0]", "Color2[1]", "Color2[2]", "Color2[3]", "Color2[4]"};
constexpr const char* ShadowColorNames[] = {"ShadowColor[0]", "ShadowColor[1]", "ShadowColor[2]", "ShadowColor[3]",
                                            "ShadowColor[4]"};

constexpr int64_t MinActionBytes = TextBytes + 4;

template <typename Io, typename Record>
void DescribeDestination(Io& io, Record& record) {
    io.MapName("Destination", record.Destination);
    io.Long("DestinationX", record.DestinationX);
    io.Long("DestinationY", record.DestinationY);
    io.Long("DestinationZ", record.DestinationZ);
}

// What a saved game adds to a field: its run-time state.
template <typename Io>
void DescribeFieldRunTimePart(Io& io, Rec<Io, InterfaceField>& field) {
    io.Byte("CurrentSelectable", field.CurrentSelectable);
    io.Byte("State", field.State);
    io.Long("Spawner", field.Spawner);
    io.Long("SpawnedCount", field.SpawnedCount);
    io.Long("LoadWidth", field.LoadWidth);
    io.Long("LoadHeight", field.LoadHeight);
    io.Byte("ValueSetByScript", field.ValueSetByScript);
    io.Byte("Panning", field.Panning);
    io.Long("CameraMode", field.CameraMode);
    io.Byte("SideView", field.SideView);
    io.Long("PanFromX", field.PanFromX);
    io.Long("PanFromY", field.PanFromY);
    io.Long("PanToX", field.PanToX);
    io.Long("PanToY", field.PanToY);
    io.Long("PanFromZ", field.PanFromZ);
    io.Long("PanToZ", field.PanToZ);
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

template <typename Io>
void DescribeDoor(Io& io, Rec<Io, Door>& door) {
    io.Text("Name", door.Name);
    io.Text("Title", door.Title);
    io.Byte("DisableLighting", door.DisableLighting);
    io.Long("Color", door.Color);
    io.Long("Specular", door.Specular);
    io.Byte("FlipHorizontal", door.FlipHorizontal);
    io.Byte("FlipVertical", door.FlipVertical);
    io.Single("OpenAmount", door.OpenAmount);
    if (io.Saved()) io.Single("OpenTarget", door.OpenTarget);
    if constexpr (Io::Reads) {
        door.OpenAmountAtLoad = door.OpenAmount;
        // A door of a map file is at rest.
        if (!io.Saved()) door.OpenTarget = door.OpenAmount;
    }
    io.Byte("OpenStyle", door.OpenStyle);
    DescribePosition(io, door);
    io.Byte("Shadow", door.Shadow);
    io.Long("ShadowColor", door.ShadowColor);
    io.Long("ShadowSpecular", door.ShadowSpecular);
    io.Reference("DoorSetId", ResourceList::DoorSets, 0, door.DoorSetIndex, door.DoorSetId);
    io.Byte("TileX", door.TileX);
    io.Byte("TileY", door.TileY);
    DescribeDestination(io, door);
    DescribeScripts(io, door.Scripts, DoorScriptOrder);
    io.Byte("NoDraw", door.NoDraw);
    io.Byte("NoRect", door.NoRect);
    io.Text("RequiredCode", door.RequiredCode);
    io.Reference("KeyItemId", ResourceList::Items, 0, door.KeyItemIndex, door.KeyItemId);
    io.Long("AutoCloseTime", door.AutoCloseTime);
    if (io.Saved()) io.Long("AutoCloseTimer", door.AutoCloseTimer);
}

template <typename Io>
void DescribeZone(Io& io, Rec<Io, Zone>& zone) {
    io.Text("Name", zone.Name);
    io.Text("Title", zone.Title);
    io.Long("Left", zone.Left);
    io.Long("Top", zone.Top);
    io.Long("Right", zone.Right);
    io.Long("Bottom", zone.Bottom);
    io.Long("Floor", zone.Floor);
    io.Long("Ceiling", zone.Ceiling);
    io.Byte("Block", zone.Block);
    DescribeDestination(io, zone);
    io.Byte("NoRect", zone.NoRect);
    // One flag per actor template of the game, named by its identifier; a
    // template the zone has no entry for does not pass.
    io.EntriesById("TemplatePasses", "template", ResourceList::ActorTemplates, zone.TemplatePasses, 1,
                   [&](Rec<Io, uint8_t>& passes) { io.Byte("Passes", passes); });
    io.Triggers("Triggers", zone.Triggers);
}

template <typename Io>
void DescribeBlockingBox(Io& io, Rec<Io, BlockingBox>& box) {
    io.Long("x1", box.x1);
    io.Long("y1", box.y1);
    io.Long("x2", box.x2);
    io.Long("y2", box.y2);
    io.Long("z1", box.z1);
    io.Long("z2", box.z2);
}

template <typename Io>
void DescribePickUp(Io& io, Rec<Io, PickUp>& pickUp) {
    DescribePosition(io, pickUp);
    io.Byte("DisableLighting", pickUp.DisableLighting);
    io.Long("Color", pickUp.Color);
    io.Long("Specular", pickUp.Specular);
    io.Byte("FlipHorizontal", pickUp.FlipHorizontal);
    io.Byte("FlipVertical", pickUp.FlipVertical);
    io.Byte("NoDraw", pickUp.NoDraw);
    io.Byte("Flag", pickUp.Flag);
    io.Byte("Shadow", pickUp.Shadow);
    io.Long("ShadowColor", pickUp.ShadowColor);
    io.Long("ShadowSpecular", pickUp.ShadowSpecular);
    io.Reference("EffectId", ResourceList::Effects, 0, pickUp.EffectIndex, pickUp.EffectId);
    // The ammunition item is not stored: it is the item's, found when linked.
    io.Reference("Rewards[0].ItemId", ResourceList::Items, 0, pickUp.Rewards[0].ItemIndex, pickUp.Rewards[0].ItemId);
    io.Long("Rewards[0].Count", pickUp.Rewards[0].Count);
    io.Long("Rewards[1].Count", pickUp.Rewards[1].Count);
    io.Long("ReturnTime", pickUp.ReturnTime);
    io.Currency("Money", pickUp.Money);
    io.Long("Experience", pickUp.Experience);
    io.Long("Points", pickUp.Points);
    if (io.Saved()) {
        io.Long("ReturnTimer", pickUp.ReturnTimer);
        io.Long("EffectTime", pickUp.EffectTime);
    }
}

template <typename Io>
void DescribeSpeaker(Io& io, Rec<Io, Speaker>& speaker) {
    io.Text("Name", speaker.Name);
    io.Text("Title", speaker.Title);
    io.Byte("On", speaker.On);
    DescribePosition(io, speaker);
    io.Long("Radius", speaker.Radius);
    io.Single("StartAngle", speaker.StartAngle);
    io.Single("EndAngle", speaker.EndAngle);
    io.Reference("SoundId", ResourceList::Sounds, 0, speaker.SoundIndex, speaker.SoundId);
    io.ByteArray("Amplitudes", speaker.Amplitudes);
    io.Long("TimeSpan", speaker.TimeSpan);
    io.Single("Sharpness", speaker.Sharpness);
    if constexpr (Io::Reads) speaker.Volume = 1;
}

template <typename Io>
void DescribeBullet(Io& io, Rec<Io, Bullet>& bullet) {
    DescribePosition(io, bullet);
    io.Single("Direction", bullet.Direction);
    io.Single("ItemValue4", bullet.ItemValue4);
    io.Long("Owner", bullet.Owner);
    io.Long("ItemIndex", bullet.ItemIndex);
    io.Single("Range", bullet.Range);
    io.Single("Speed", bullet.Speed);
    io.Long("LastHitActor", bullet.LastHitActor);
    io.Long("EffectIndex", bullet.EffectIndex);
    io.Long("ItemValue1", bullet.ItemValue1);
    io.Byte("Mode", bullet.Mode);
    // A four-byte slot: the Byte, two zero bytes and the low byte of
    // ItemIndex. The reader reads the three derived bytes and drops them.
    io.Byte("ItemByte", bullet.ItemByte);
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
    io.Long("ItemValue2", bullet.ItemValue2);
    io.Byte("ExplosiveKind", bullet.ExplosiveKind);
}

template <typename Io>
void DescribeSpawnPoint(Io& io, Rec<Io, SpawnPoint>& spawnPoint) {
    io.Text("Name", spawnPoint.Name);
    io.Text("Title", spawnPoint.Title);
    DescribePosition(io, spawnPoint);
    DescribeScripts(io, spawnPoint.Scripts);
    io.Byte("Paused", spawnPoint.Paused);
    io.Long("InitialDelay", spawnPoint.InitialDelay);
    io.Long("Interval", spawnPoint.Interval);
    // A spawn point ticks at least every millisecond.
    if constexpr (Io::Reads) spawnPoint.Interval = std::max(spawnPoint.Interval, int32_t(1));
    io.Long("TickLimit", spawnPoint.TickLimit);
    io.Long("MaxSimultaneous", spawnPoint.MaxSimultaneous);
    io.Long("PlayerDistance", spawnPoint.PlayerDistance);
    if (io.Saved()) {
        io.Long("SpawnActor", spawnPoint.SpawnActor);
        io.Long("Elapsed", spawnPoint.Elapsed);
        io.Long("TickCount", spawnPoint.TickCount);
        io.Long("KilledCount", spawnPoint.KilledCount);
    }
}

template <typename Io>
void DescribeField(Io& io, Rec<Io, InterfaceField>& field) {
    io.Text("Name", field.Name);
    if constexpr (Io::Reads) field.LookupName = field.Name.trimmed().toLower();
    io.Text("Title", field.Title);
    io.Byte("DisableLighting", field.DisableLighting);
    for (size_t i = 0; i < field.Color1.size(); ++i) {
        io.Long(Color1Names[i], field.Color1[i]);
        io.Long(Color2Names[i], field.Color2[i]);
    }
    DescribePosition(io, field);
    io.Long("Width", field.Width);
    io.Long("Height", field.Height);
    io.Long("Depth", field.Depth);
    io.Long("LineSpacing", field.LineSpacing);
    io.Byte("Shadow", field.Shadow);
    for (size_t i = 0; i < field.ShadowColor.size(); ++i) io.Long(ShadowColorNames[i], field.ShadowColor[i]);
    io.Byte("NoDraw", field.NoDraw);
    io.Byte("NonExistent", field.NonExistent);
    io.Long("CollectionOffsetX", field.CollectionOffsetX);
    io.Long("CollectionOffsetY", field.CollectionOffsetY);
    io.Long("CollectionColumns", field.CollectionColumns);
    DescribeScripts(io, field.Scripts, FieldScriptOrder);
    io.Value("Value", field.Value);
    io.Value("MaxValue", field.MaxValue);
    io.Byte("Kind", field.Kind);
    io.Reference("FontId", ResourceList::Fonts, 0, field.FontIndex, field.FontId);
    io.Byte("DisplayStyle", field.DisplayStyle);
    io.Reference("EffectId", ResourceList::Effects, 0, field.EffectIndex, field.EffectId);
    io.Byte("Fractions", field.Fractions);
    io.Byte("Shape", field.Shape);
    io.Single("StartAngle", field.StartAngle);
    io.Single("EndAngle", field.EndAngle);
    io.Byte("AlignH", field.AlignH);
    io.Byte("AlignV", field.AlignV);
    io.Byte("Orientation", field.Orientation);
    io.Long("EdgeFlags", field.EdgeFlags);
    io.Byte("Style", field.Style);
    io.Long("Specular", field.Specular);
    io.Long("ShadowSpecular", field.ShadowSpecular);
    io.Single("Rotation", field.Rotation);
    io.Byte("Selectable", field.Selectable);
    io.Byte("Disabled", field.Disabled);
    io.Byte("RealTime", field.RealTime);
    io.Byte("PixelCursor", field.PixelCursor);
    io.Byte("InterfacesAfterTriggers", field.InterfacesAfterTriggers);
    io.Long("Associated", field.Associated);
    // Actions name their interface by name; the identifier form of older
    // files is never written.
    io.List("Actions", "action", field.Actions, MinActionBytes, [&](Rec<Io, FieldAction>& action) {
        io.MapName("InterfaceName", action.InterfaceIndex, action.InterfaceName);
        io.Long("ActionKind", action.ActionKind);
    });
    io.Long("Player", field.Player);
    if (io.Saved()) DescribeFieldRunTimePart(io, field);
}

}  // namespace tk
