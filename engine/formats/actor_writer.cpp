#include "engine/formats/map_file.h"
#include "engine/model/actor.h"

#include "engine/language/symbol_table.h"
#include "engine/formats/trigger_list.h"
#include "engine/model/game_map.h"

namespace tk {

namespace {

// Sprite parts, equipment and action icons may hold -3 (the template's),
// stored as UniqueIdAny; the other references cannot inherit.
void WriteInheritableReference(ByteStream& stream, ResourceList list, int32_t category, int32_t index,
                               const UniqueId& keptId) {
    WriteReference(stream, list, category, index, keptId, InheritRule::InheritAsAny);
}

void WriteLongList(ByteStream& stream, const std::vector<int32_t>& list) {
    stream.WriteLong(UpperBoundOf(list));
    if (!list.empty()) stream.WriteArray(list);
}

// One entry per statistic of the game, matched by identifier when read back.
void WriteStatistics(ByteStream& stream, const Actor& actor) {
    WriteEntriesById(stream, ResourceList::Statistics, [&](int32_t i) {
        const StatisticValue value = EntryOrDefault(actor.StatisticValues, i);
        stream.WriteLong(value.Current);
        stream.WriteLong(value.Maximum);
    });
}

void WriteInventory(ByteStream& stream, const Actor& actor) {
    stream.WriteLong(UpperBoundOf(actor.Inventory));
    for (const InventoryEntry& entry : actor.Inventory) {
        WriteReference(stream, ResourceList::Items, 0, entry.ItemIndex, entry.ItemId);
        stream.WriteLong(entry.Count);
        stream.WriteByte(entry.DropChance);
        stream.WriteLong(entry.LoadedAmmo);
    }
}

// One entry per equipment area of the game, matched by identifier when read back.
void WriteEquipment(ByteStream& stream, const Actor& actor) {
    WriteEntriesById(stream, ResourceList::EquipmentAreas, [&](int32_t i) {
        const EquipmentSlot slot = EntryOrDefault(actor.Equipment, i);
        WriteInheritableReference(stream, ResourceList::Items, 0, slot.ItemIndex, slot.ItemId);
        stream.WriteLong(slot.LoadedAmmo);
    });
}

void WriteVariables(ByteStream& stream, const Actor& actor) {
    stream.WriteLong(UpperBoundOf(actor.Variables));
    for (const ObjectVariable& variable : actor.Variables) {
        stream.WriteString(SymbolName(variable.Symbol));
        stream.WriteVariant(variable.Value);
        stream.WriteByte(variable.Inherited);
    }
}

void WriteCommonPart(Actor& actor, ByteStream& stream, bool full) {
    stream.WriteString(actor.Name);
    stream.WriteString(actor.Title);
    stream.WriteByte(actor.DisableLighting);
    for (int32_t color : actor.SpritePartColor) stream.WriteLong(color);
    stream.WriteLong(actor.Specular);
    stream.WriteLong(actor.AutoMoveStyle);
    stream.WriteSingle(actor.Direction);
    stream.WriteByte(actor.FlipHorizontal);
    stream.WriteByte(actor.FlipVertical);
    WriteStatistics(stream, actor);
    stream.WriteSingle(actor.X);
    stream.WriteSingle(actor.Y);
    stream.WriteSingle(actor.Z);
    if (full) {
        stream.WriteLong(actor.NavCellX);
        stream.WriteLong(actor.NavCellY);
        stream.WriteSingle(actor.NavDirection);
    }
    stream.WriteByte(actor.Shadow);
    stream.WriteLong(actor.ShadowColor);
    stream.WriteLong(actor.ShadowSpecular);
    stream.WriteSingle(actor.Speed);
    for (int part = 0; part < SpritePartCount; ++part) {
        if (part == PartArms || part == PartSleeves) continue;
        WriteInheritableReference(stream, ResourceList::SpriteSets, part, actor.SpritePartIndex[size_t(part)],
                                  actor.SpritePartId[size_t(part)]);
    }
    stream.WriteLong(actor.AIFlags);
    stream.WriteSingle(actor.WeaponInterval);
    WriteInventory(stream, actor);
    WriteEquipment(stream, actor);
    WriteLongList(stream, actor.Route);
    stream.WriteByte(actor.NonExistent);
    stream.WriteByte(actor.NoDraw);
    stream.WriteByte(actor.NoRect);
    stream.WriteByte(actor.Block);
    WriteReference(stream, ResourceList::Teams, 0, actor.TeamIndex, actor.TeamId);
    stream.WriteLong(actor.Experience);
    stream.Write(actor.Money);
    stream.WriteLong(actor.Points);
    WriteReference(stream, ResourceList::Items, 0, actor.KeyItemIndex, actor.KeyItemId);
    for (float value : {actor.Gas, actor.MaxGas, actor.ReverseSpeed, actor.Acceleration, actor.TurnSpeed,
                        actor.RiseSpeed, actor.FallSpeed})
        stream.WriteSingle(value);
    stream.WriteLong(actor.Exits);
    stream.WriteLong(actor.VehicleType);
    stream.WriteByte(actor.ManualControl);
    stream.WriteInteger(actor.Turning);
    stream.WriteInteger(actor.Accelerating);
    stream.WriteInteger(actor.Rising);
    stream.WriteInteger(actor.Strafing);
    stream.WriteByte(actor.AutomaticControl);
    stream.WriteLong(actor.VisualDistance);
    stream.WriteSingle(actor.FieldOfView);
    stream.WriteSingle(actor.TurningRange);
    stream.WriteSingle(actor.ScaleX);
    stream.WriteSingle(actor.ScaleY);
    stream.WriteSingle(actor.ScaleZ);
    WriteEffectInstances(stream, actor.Effects);
    WriteReference(stream, ResourceList::ActorTemplates, 0, actor.TemplateIndex, actor.TemplateId);
    stream.WriteString(StoredMapName(actor.Interface));
    WriteInheritableReference(stream, ResourceList::Effects, 0, actor.ActionIconIndex, actor.ActionIconId);
    WriteInheritableReference(stream, ResourceList::Effects, 0, actor.DeadActionIconIndex, actor.DeadActionIconId);
    WriteTriggerList(stream, actor.Triggers, full);
    WriteVariables(stream, actor);
    stream.WriteByte(actor.CursorIgnoreObstructions);
}

void WriteRunTimePart(const Actor& actor, ByteStream& stream) {
    for (int32_t value : {actor.RemovalRequest, actor.InVehicle, actor.InTurret}) stream.WriteLong(value);
    stream.WriteByte(actor.CanMove);
    for (int32_t value : {actor.LifeState, actor.RunFlags, actor.AIState, actor.AITimer, actor.TouchingActor,
                          actor.StepParameter})
        stream.WriteLong(value);
    stream.WriteSingle(actor.MoveTimer);
    WriteLongList(stream, actor.Path);
    stream.WriteLong(actor.RoutePosition);
    for (int32_t value : {actor.RegionBox.x1, actor.RegionBox.y1, actor.RegionBox.x2, actor.RegionBox.y2})
        stream.WriteLong(value);
    stream.WriteLong(actor.AIFocusActor);
    WriteLongList(stream, actor.Zones);
    for (int32_t value : {actor.LastTouchedActor, actor.FollowActor, actor.PlayerIndex, actor.PartySlot,
                          actor.SpawnPointIndex, actor.DyingTime})
        stream.WriteLong(value);
    stream.WriteByte(actor.FlashRepeat);
    for (int32_t value : {actor.FlashColor, actor.FlashCount, actor.FlashTime, actor.FlashPeriod})
        stream.WriteLong(value);
    stream.WriteString(actor.PoseSymbol != 0 ? SymbolName(actor.PoseSymbol) : QString());
    stream.WriteLong(actor.PoseDuration);
    stream.WriteLong(actor.PoseTime);
    stream.WriteLong(actor.TimeSinceHurt);
    stream.WriteLong(actor.AliveTime);
    stream.WriteLong(actor.Child);
    stream.WriteByte(actor.ActivityFlag);
    for (float value : {actor.VelocityX, actor.VelocityY, actor.VelocityZ, actor.Velocity, actor.StrafeVelocity,
                        actor.TurningRangeMin, actor.TurningRangeMax})
        stream.WriteSingle(value);
    WriteEffectInstances(stream, actor.AttachedEffects);
    for (uint8_t value : {actor.InMap, actor.CrossingMapEdge, actor.InCamera, actor.CrossingCameraEdge})
        stream.WriteByte(value);
    stream.WriteLong(UpperBoundOf(actor.Supports));
    for (const Push& push : actor.Supports) {
        stream.WriteLong(push.TimeLeft);
        stream.WriteSingle(push.VelocityX);
        stream.WriteSingle(push.VelocityY);
        stream.WriteSingle(push.VelocityZ);
    }
}

}  // namespace

void WriteEffectInstances(ByteStream& stream, const std::vector<EffectInstance>& instances) {
    stream.WriteLong(UpperBoundOf(instances));
    for (const EffectInstance& instance : instances) {
        WriteReference(stream, ResourceList::Effects, 0, instance.EffectIndex, instance.EffectId);
        stream.WriteLong(instance.Elapsed);
        stream.WriteLong(instance.Color);
        stream.WriteLong(instance.Specular);
        stream.WriteByte(instance.Looping);
        stream.WriteByte(instance.IsActorGraphic);
        stream.WriteByte(instance.Shadow);
        stream.WriteLong(instance.ShadowColor);
        stream.WriteLong(instance.ShadowSpecular);
    }
}

void WriteActor(Actor& actor, ByteStream& stream, bool full) {
    WriteCommonPart(actor, stream, full);
    if (full) WriteRunTimePart(actor, stream);
}

}  // namespace tk
