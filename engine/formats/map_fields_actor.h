#pragma once

// The descriptions of actors and lights (see map_fields.h), for the walkers
// that instantiate them.

#include "engine/formats/map_fields.h"

namespace tk {

namespace map_fields {

// Smallest stored elements, to check counts against the bytes left.
constexpr int64_t MinEffectInstanceBytes = 16 + 4 * 3 + 3 + 4 * 2;
constexpr int64_t MinInventoryEntryBytes = 16 + 4 + 1 + 4;
constexpr int64_t MinActorVariableBytes = 4 + 5 + 1;
constexpr int64_t MinPushBytes = 4 * 4;

template <typename Io>
void DescribeActorVariable(Io& io, Rec<Io, ObjectVariable>& variable) {
    io.Symbol("Symbol", variable.Symbol);
    io.Value("Value", variable.Value);
    io.Byte("Inherited", variable.Inherited);
}

template <typename Io>
void DescribeInventoryEntry(Io& io, Rec<Io, InventoryEntry>& entry) {
    io.Reference("ItemId", ResourceList::Items, 0, entry.ItemIndex, entry.ItemId);
    io.Long("Count", entry.Count);
    io.Byte("DropChance", entry.DropChance);
    io.Long("LoadedAmmo", entry.LoadedAmmo);
}

// Sprite parts, equipment and action icons may hold -3 (the template's),
// stored as UniqueIdAny; the other references of an actor cannot inherit.
constexpr InheritRule FromTemplate = InheritRule::InheritAsAny;

constexpr const char* SpritePartNames[SpritePartCount] = {
    "SpritePartBody", "SpritePartFace",  "SpritePartHair",  "SpritePartMask", "SpritePartHat",  "SpritePartShoes",
    "SpritePartPants", "SpritePartBelt", "SpritePartShirt", "SpritePartArms", "SpritePartSleeves",
    "SpritePartAccessory"};

constexpr const char* SpritePartColorNames[SpritePartCount] = {
    "SpritePartColorBody",  "SpritePartColorFace",  "SpritePartColorHair",  "SpritePartColorMask",
    "SpritePartColorHat",   "SpritePartColorShoes", "SpritePartColorPants", "SpritePartColorBelt",
    "SpritePartColorShirt", "SpritePartColorArms",  "SpritePartColorSleeves", "SpritePartColorAccessory"};

template <typename Io>
void DescribeActorStoredPart(Io& io, Rec<Io, Actor>& actor) {
    io.Text("Name", actor.Name);
    io.Text("Title", actor.Title);
    io.Byte("DisableLighting", actor.DisableLighting);
    for (size_t part = 0; part < SpritePartCount; ++part)
        io.Long(SpritePartColorNames[part], actor.SpritePartColor[part]);
    io.Long("Specular", actor.Specular);
    io.Long("AutoMoveStyle", actor.AutoMoveStyle);
    io.Single("Direction", actor.Direction);
    io.Byte("FlipHorizontal", actor.FlipHorizontal);
    io.Byte("FlipVertical", actor.FlipVertical);
    // One entry per statistic of the game, matched by identifier when read back.
    io.EntriesById("StatisticValues", "statistic value", ResourceList::Statistics, actor.StatisticValues, 8,
                   [&](Rec<Io, StatisticValue>& value) {
                       io.Long("Current", value.Current);
                       io.Long("Maximum", value.Maximum);
                   });
    DescribePosition(io, actor);
    if (io.Saved()) {
        io.Long("NavCellX", actor.NavCellX);
        io.Long("NavCellY", actor.NavCellY);
        io.Single("NavDirection", actor.NavDirection);
    }
    io.Byte("Shadow", actor.Shadow);
    io.Long("ShadowColor", actor.ShadowColor);
    io.Long("ShadowSpecular", actor.ShadowSpecular);
    io.Single("Speed", actor.Speed);
    // Arms follow the body and sleeves the shirt: neither is stored.
    for (size_t part = 0; part < SpritePartCount; ++part) {
        if (part == PartArms || part == PartSleeves) continue;
        io.Reference(SpritePartNames[part], ResourceList::SpriteSets, int32_t(part), actor.SpritePartIndex[part],
                     actor.SpritePartId[part], FromTemplate);
    }
    io.Long("AIFlags", actor.AIFlags);
    io.Single("WeaponInterval", actor.WeaponInterval);
    io.List("Inventory", "inventory entry", actor.Inventory, MinInventoryEntryBytes,
            [&](Rec<Io, InventoryEntry>& entry) { DescribeInventoryEntry(io, entry); });
    // One entry per equipment area of the game, matched by identifier when read back.
    io.EntriesById("Equipment", "equipment slot", ResourceList::EquipmentAreas, actor.Equipment, 20,
                   [&](Rec<Io, EquipmentSlot>& slot) {
                       io.Reference("ItemId", ResourceList::Items, 0, slot.ItemIndex, slot.ItemId, FromTemplate);
                       io.Long("LoadedAmmo", slot.LoadedAmmo);
                   });
    io.LongList("Route", actor.Route);
    io.Byte("NonExistent", actor.NonExistent);
    io.Byte("NoDraw", actor.NoDraw);
    io.Byte("NoRect", actor.NoRect);
    io.Byte("Block", actor.Block);
    io.Reference("TeamId", ResourceList::Teams, 0, actor.TeamIndex, actor.TeamId);
    io.Long("Experience", actor.Experience);
    io.Currency("Money", actor.Money);
    io.Long("Points", actor.Points);
    io.Reference("KeyItemId", ResourceList::Items, 0, actor.KeyItemIndex, actor.KeyItemId);
    io.Single("Gas", actor.Gas);
    io.Single("MaxGas", actor.MaxGas);
    io.Single("ReverseSpeed", actor.ReverseSpeed);
    io.Single("Acceleration", actor.Acceleration);
    io.Single("TurnSpeed", actor.TurnSpeed);
    io.Single("RiseSpeed", actor.RiseSpeed);
    io.Single("FallSpeed", actor.FallSpeed);
    io.Long("Exits", actor.Exits);
    io.Long("VehicleType", actor.VehicleType);
    io.Byte("ManualControl", actor.ManualControl);
    io.Integer("Turning", actor.Turning);
    io.Integer("Accelerating", actor.Accelerating);
    io.Integer("Rising", actor.Rising);
    io.Integer("Strafing", actor.Strafing);
    io.Byte("AutomaticControl", actor.AutomaticControl);
    io.Long("VisualDistance", actor.VisualDistance);
    io.Single("FieldOfView", actor.FieldOfView);
    io.Single("TurningRange", actor.TurningRange);
    io.Single("ScaleX", actor.ScaleX);
    io.Single("ScaleY", actor.ScaleY);
    io.Single("ScaleZ", actor.ScaleZ);
    DescribeEffectInstances(io, "Effects", actor.Effects);
    io.Reference("TemplateId", ResourceList::ActorTemplates, 0, actor.TemplateIndex, actor.TemplateId);
    io.MapName("Interface", actor.Interface);
    io.Reference("ActionIconId", ResourceList::Effects, 0, actor.ActionIconIndex, actor.ActionIconId, FromTemplate);
    io.Reference("DeadActionIconId", ResourceList::Effects, 0, actor.DeadActionIconIndex, actor.DeadActionIconId,
                 FromTemplate);
    io.Triggers("Triggers", actor.Triggers);
    io.List("Variables", "variable", actor.Variables, MinActorVariableBytes,
            [&](Rec<Io, ObjectVariable>& variable) { DescribeActorVariable(io, variable); });
    io.Byte("CursorIgnoreObstructions", actor.CursorIgnoreObstructions);
}

// What a saved game adds: the actor's run-time state.
template <typename Io>
void DescribeActorRunTimePart(Io& io, Rec<Io, Actor>& actor) {
    io.Long("RemovalRequest", actor.RemovalRequest);
    io.Long("InVehicle", actor.InVehicle);
    io.Long("InTurret", actor.InTurret);
    io.Byte("CanMove", actor.CanMove);
    io.Long("LifeState", actor.LifeState);
    io.Long("RunFlags", actor.RunFlags);
    io.Long("AIState", actor.AIState);
    io.Long("AITimer", actor.AITimer);
    io.Long("TouchingActor", actor.TouchingActor);
    io.Long("StepParameter", actor.StepParameter);
    io.Single("MoveTimer", actor.MoveTimer);
    io.LongList("Path", actor.Path);
    io.Long("RoutePosition", actor.RoutePosition);
    io.Record("RegionBox", [&] {
        io.Long("x1", actor.RegionBox.x1);
        io.Long("y1", actor.RegionBox.y1);
        io.Long("x2", actor.RegionBox.x2);
        io.Long("y2", actor.RegionBox.y2);
    });
    io.Long("AIFocusActor", actor.AIFocusActor);
    io.LongList("Zones", actor.Zones);
    io.Long("LastTouchedActor", actor.LastTouchedActor);
    io.Long("FollowActor", actor.FollowActor);
    io.Long("PlayerIndex", actor.PlayerIndex);
    io.Long("PartySlot", actor.PartySlot);
    io.Long("SpawnPointIndex", actor.SpawnPointIndex);
    io.Long("DyingTime", actor.DyingTime);
    io.Byte("FlashRepeat", actor.FlashRepeat);
    io.Long("FlashColor", actor.FlashColor);
    io.Long("FlashCount", actor.FlashCount);
    io.Long("FlashTime", actor.FlashTime);
    io.Long("FlashPeriod", actor.FlashPeriod);
    io.Symbol("PoseSymbol", actor.PoseSymbol);
    io.Long("PoseDuration", actor.PoseDuration);
    io.Long("PoseTime", actor.PoseTime);
    io.Long("TimeSinceHurt", actor.TimeSinceHurt);
    io.Long("AliveTime", actor.AliveTime);
    io.Long("Child", actor.Child);
    io.Byte("ActivityFlag", actor.ActivityFlag);
    io.Single("VelocityX", actor.VelocityX);
    io.Single("VelocityY", actor.VelocityY);
    io.Single("VelocityZ", actor.VelocityZ);
    io.Single("Velocity", actor.Velocity);
    io.Single("StrafeVelocity", actor.StrafeVelocity);
    io.Single("TurningRangeMin", actor.TurningRangeMin);
    io.Single("TurningRangeMax", actor.TurningRangeMax);
    DescribeEffectInstances(io, "AttachedEffects", actor.AttachedEffects);
    io.Byte("InMap", actor.InMap);
    io.Byte("CrossingMapEdge", actor.CrossingMapEdge);
    io.Byte("InCamera", actor.InCamera);
    io.Byte("CrossingCameraEdge", actor.CrossingCameraEdge);
    io.List("Supports", "push", actor.Supports, MinPushBytes, [&](Rec<Io, Push>& push) {
        io.Long("TimeLeft", push.TimeLeft);
        io.Single("VelocityX", push.VelocityX);
        io.Single("VelocityY", push.VelocityY);
        io.Single("VelocityZ", push.VelocityZ);
    });
}

}  // namespace map_fields

// The descriptions below use the helpers above unqualified.
using namespace map_fields;

template <typename Io>
void DescribeEffectInstances(Io& io, const char* name, Rec<Io, std::vector<EffectInstance>>& instances) {
    io.List(name, "effect instance", instances, MinEffectInstanceBytes, [&](Rec<Io, EffectInstance>& instance) {
        io.Reference("EffectId", ResourceList::Effects, 0, instance.EffectIndex, instance.EffectId);
        io.Long("Elapsed", instance.Elapsed);
        io.Long("Color", instance.Color);
        io.Long("Specular", instance.Specular);
        io.Byte("Looping", instance.Looping);
        io.Byte("IsActorGraphic", instance.IsActorGraphic);
        io.Byte("Shadow", instance.Shadow);
        io.Long("ShadowColor", instance.ShadowColor);
        io.Long("ShadowSpecular", instance.ShadowSpecular);
    });
}

template <typename Io>
void DescribeActor(Io& io, Rec<Io, Actor>& actor) {
    DescribeActorStoredPart(io, actor);
    if (io.Saved()) DescribeActorRunTimePart(io, actor);
}

template <typename Io>
void DescribeLight(Io& io, Rec<Io, Light>& light) {
    io.Text("Name", light.Name);
    io.Text("Title", light.Title);
    io.Byte("On", light.On);
    DescribePosition(io, light);
    io.Long("Radius", light.Radius);
    io.Single("StartAngle", light.StartAngle);
    io.Single("EndAngle", light.EndAngle);
    io.Single("Sharpness", light.Sharpness);
    io.Byte("Red", light.Red);
    io.Byte("Green", light.Green);
    io.Byte("Blue", light.Blue);
    io.Byte("Dark", light.Dark);
    io.ByteArray("Amplitudes", light.Amplitudes);
    io.Long("TimeSpan", light.TimeSpan);
    if constexpr (Io::Reads) {
        // The working values a read light starts from.
        light.Amplitude = 1;
        light.AppliedAmplitude = 1;
        light.LightingCache = {0, float(light.Radius) * float(light.Radius) + 1};
    }
}

}  // namespace tk
