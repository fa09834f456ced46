/*
 * Turns one set of sample values into the byte stream that a given version number calls for. A
 * caller adjusts the defaults in StoredActorValues and passes them to StoredActor, which appends
 * to a single ByteBuilder from front to back. The version gates decide whether a value is written
 * and in which form, so the sequence of the calls is itself the layout and must not be rearranged.
 * Scripts of old layouts and the extra state of saved games are appended to that same builder by
 * two helpers, the saved state last.
 */
#pragma once

// Builds a stored actor of any version from 100300 on, value by value by
// the documented gates, independently of the actor description: the values
// are given once and each version stores what it holds of them.

#include "engine/base/types.h"
#include "support/byte_builder.h"

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace tk::testing {

// Fills the whole id with one repeated byte, so IdOf(0xA1) is A1 throughout and two ids differ
// whenever their arguments do.
inline UniqueId IdOf(uint8_t value) {
    UniqueId id;
    id.bytes.fill(value);
    return id;
}

// The int32_t defaults from Colors to VariableValue largely count on from 1001 to 1029 in storage
// order, so a value read one place too early or late shows up as its neighbour's number. A field
// added in the middle needs a value of its own to keep that property.
struct StoredActorValues {
    QString Name = QStringLiteral("Bob");
    QString Title = QStringLiteral("Bob the brave");
    uint8_t DisableLighting = 2;
    std::array<int32_t, 12> Colors = {1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009, 1010, 1011, 1012};
    int32_t Specular = 1013;
    int32_t AutoMoveStyle = 1014;
    // Text of each legacy script by its number (empty: a script with no text).
    std::array<QString, 12> LegacyScripts{};
    // Direction and CompassPoint are not converted into each other. A test that changes the facing
    // on both sides of 100543 has to set both.
    float Direction = 0.5f;     // from 100543
    int32_t CompassPoint = 4;   // before
    uint8_t FlipHorizontal = 3, FlipVertical = 4;
    struct Stat {
        UniqueId Id;
        int32_t Current, Maximum;
    };
    // Keep at least two entries when building a version before 100367: that layout has no bound
    // and reads elements 0 and 1 directly.
    std::vector<Stat> Statistics = {{IdOf(0xA1), 11, 12}, {IdOf(0xA2), 21, 22}};
    // The float defaults are sums of powers of two, so they are held exactly and can be compared
    // for equality after a round trip.
    float X = 40.5f, Y = 63.5f, Z = 7.25f;
    // Written only for saved games.
    int32_t NavCellX = 48, NavCellY = 80;
    uint8_t Shadow = 5;
    int32_t ShadowColor = 1015, ShadowSpecular = 1016;
    float Speed = 1.75f;
    int32_t AIFlags = 1017;
    float WeaponInterval = 2.5f;
    // Index and Id are alternatives for naming the item, and one entry carries both so that the
    // same list serves either side of 100355.
    struct Entry {
        int32_t Index;  // stored before 100355
        UniqueId Id;    // from 100355
        int32_t Count;
        uint8_t DropChance;
        int32_t LoadedAmmo;
    };
    std::vector<Entry> Inventory = {{1, IdOf(0xC1), 31, 41, 51}, {0, IdOf(0xC2), 32, 42, 52}};
    std::vector<int32_t> FixedItemValues;  // up to 100305
    struct Equipped {
        UniqueId Area, Item;
        int32_t LoadedAmmo;
    };
    std::vector<Equipped> Equipment = {{IdOf(0xB2), IdOf(0xC3), 61}};
    std::vector<int32_t> Route = {7, 8};
    uint8_t NonExistent = 6, NoDraw = 7, NoRect = 8, Block = 0;
    int32_t TeamIndex = 1;     // before 100643
    UniqueId TeamId = IdOf(0x50);
    int32_t Experience = 1018;
    int64_t Money = 1019;
    int32_t Points = 1020;
    UniqueId KeyItem = IdOf(0x51);
    float Gas = 3.5f, MaxGas = 4.5f, ReverseSpeed = -0.25f, Acceleration = 0.125f, TurnSpeed = 0.0625f;
    float RiseSpeed = 1.5f, FallSpeed = 6.5f;
    int32_t Exits = 1021, VehicleType = 1022;
    uint8_t ManualControl = 9;
    int16_t Turning = 1, Accelerating = 2, Rising = 3, Strafing = 4;
    uint8_t AutomaticControl = 10;
    int32_t VisualDistance = 1023;
    float FieldOfView = 0.75f, TurningRange = 1.25f;
    float ScaleX = 1.125f, ScaleY = 1.25f, ScaleZ = 1.375f;
    // Switches between one effect and an empty list; more than one cannot be expressed here.
    bool HasEffect = true;
    UniqueId EffectId = IdOf(0x52);
    int32_t EffectElapsed = 1024, EffectColor = 1025, EffectSpecular = 1026;
    uint8_t EffectLooping = 11, EffectIsGraphic = 12, EffectShadow = 13;
    int32_t EffectShadowColor = 1027, EffectShadowSpecular = 1028;
    UniqueId TemplateId = IdOf(0x53);
    UniqueId InterfaceId = IdOf(0x54);
    QString InterfaceName = QStringLiteral("Hud");
    UniqueId ActionIcon = IdOf(0x55), DeadActionIcon = IdOf(0x56);
    QString VariableName = QStringLiteral("score");
    int32_t VariableValue = 1029;
    uint8_t VariableFlag = 14;
    uint8_t CursorIgnoreObstructions = 15;
};

// A script block of an old layout: its text, block version 0, no stored
// statements; read back it is compiled from its text.
inline void OldScriptBlock(ByteBuilder& b, const QString& text, const std::string& name) {
    b.Text(text, name).Long(0, name + " version").Long(0, name + " statement bytes");
}

// The run-time state a saved actor adds, each Long, Single and Byte the
// next value of a count from 3001 (Bytes its low byte); the follow link is
// 3018, the pose duration 3028, InCamera's Byte 3049.
inline void StoredActorRunTime(ByteBuilder& b, int32_t v) {
    // Shared by the three lambdas below, which capture it by reference. The first three Longs are
    // 3001 to 3003, then the Byte takes 3004, stored as 188 (0xBC).
    int32_t next = 3001;
    auto longs = [&](int count) {
        for (int i = 0; i < count; ++i) b.Long(next++, "run-time Long");
    };
    auto byte = [&] { b.Byte(uint8_t(next++), "run-time Byte"); };
    auto singles = [&](int count) {
        for (int i = 0; i < count; ++i) b.Single(float(next++), "run-time Single");
    };
    longs(3);  // RemovalRequest, InVehicle, InTurret
    byte();    // CanMove
    longs(6);  // LifeState .. StepParameter
    singles(1);  // MoveTimer
    // A bound of -1 is an empty list. It is a literal and leaves the count where it was.
    b.Long(-1, "Path bound");
    longs(1);  // RoutePosition
    longs(4);  // RegionBox
    longs(1);  // AIFocusActor
    b.Long(-1, "Zones bound");
    longs(6);  // LastTouchedActor, FollowActor, PlayerIndex, PartySlot, SpawnPointIndex, DyingTime
    byte();    // FlashRepeat
    longs(4);  // FlashColor .. FlashPeriod
    // This block uses up two numbers, so later values depend on the version: TimeSinceHurt is 3029
    // before 100670 and 3031 from then on.
    if (v >= 100670) {
        b.Text(QStringLiteral("Walk"), "Pose");
        longs(2);
    }
    longs(3);  // TimeSinceHurt, AliveTime, Child
    byte();    // ActivityFlag
    singles(7);
    b.Long(-1, "AttachedEffects bound");
    if (v >= 100688) {
        byte();
        byte();
        byte();
        byte();
    }
    // One entry, as the bound is 0. TimeLeft is 3046 here, since both earlier gates have passed,
    // while the three Singles are fixed numbers outside the count.
    if (v >= 100690) b.Long(0, "Supports bound").Long(next++, "TimeLeft").Single(1, "").Single(2, "").Single(3, "");
}

// The stored actor of a project file (saved: false) or saved game of that
// version.
inline ByteBuilder StoredActor(const StoredActorValues& a, int32_t v, bool saved = false) {
    ByteBuilder b;
    b.Text(a.Name, "Name");
    if (v >= 100629) b.Text(a.Title, "Title");
    b.Byte(a.DisableLighting, "DisableLighting");
    for (int32_t color : a.Colors) b.Long(color, "SpritePartColor");
    b.Long(a.Specular, "Specular").Long(a.AutoMoveStyle, "AutoMoveStyle");
    if (v < 100622) {
        // The numbers index LegacyScripts and stand in storage order, not numeric order. Version
        // 100300 stores eight blocks, 100364 eleven and 100602 all twelve; a text set for a script
        // the version lacks is silently dropped. An empty text still gets its block.
        std::vector<int> order = {0, 6, 7, 8, 9, 10, 11, 3};
        if (v >= 100364) order.insert(order.end(), {4, 1, 2});
        if (v >= 100602) order.push_back(5);
        for (int script : order)
            OldScriptBlock(b, a.LegacyScripts[size_t(script)], "LegacyScripts[" + std::to_string(script) + "]");
    }
    if (v >= 100543)
        b.Single(a.Direction, "Direction");
    else
        b.Long(a.CompassPoint, "Direction");
    b.Byte(a.FlipHorizontal, "FlipHorizontal").Byte(a.FlipVertical, "FlipVertical");
    if (v >= 100367) {
        // Lists are preceded by their highest index, not their size: two statistics give 1, none
        // gives -1. The cast comes before the subtraction so that an empty list yields a signed
        // -1.
        b.Long(int32_t(a.Statistics.size()) - 1, "statistics bound");
        for (const auto& s : a.Statistics) b.Id(s.Id, "statistic").Long(s.Current, "Current").Long(s.Maximum, "Maximum");
    } else {
        // The older layout has neither bound nor ids, just two fixed pairs.
        for (size_t i = 0; i < 2; ++i) b.Long(a.Statistics[i].Current, "Current").Long(a.Statistics[i].Maximum, "Maximum");
    }
    b.Single(a.X, "X").Single(a.Y, "Y");
    if (v >= 100371) b.Single(a.Z, "Z");
    // A saved game puts these in the middle of the record, not with the run-time state at the end.
    // The direction repeats the value already written above.
    if (saved) {
        b.Long(a.NavCellX, "NavCellX").Long(a.NavCellY, "NavCellY");
        if (v >= 100543)
            b.Single(a.Direction, "NavDirection");
        else
            b.Long(a.CompassPoint, "NavDirection");
    }
    b.Byte(a.Shadow, "Shadow").Long(a.ShadowColor, "ShadowColor").Long(a.ShadowSpecular, "ShadowSpecular");
    b.Single(a.Speed, "Speed");
    // The sprite parts are derived from the loop counter, not from the values: part 3 is index 204
    // before 100355 and an id of 0x33 bytes after. Versions 100355 and 100356 store twelve ids;
    // from 100357 parts 9 and 10 are left out, leaving ten.
    for (int part = 0; part < 12; ++part) {
        if ((part == 9 || part == 10) && v >= 100357) continue;
        if (v < 100355)
            b.Long(201 + part, "SpritePartIndex");
        else
            b.Id(IdOf(uint8_t(0x30 + part)), "SpritePartId");
    }
    b.Long(a.AIFlags, "AIFlags").Single(a.WeaponInterval, "WeaponInterval");
    b.Long(int32_t(a.Inventory.size()) - 1, "inventory bound");
    for (const auto& e : a.Inventory) {
        if (v < 100355)
            b.Long(e.Index, "ItemIndex");
        else
            b.Id(e.Id, "ItemId");
        // The gates sit inside the loop because each entry grows: index alone at 100300, then
        // Count, DropChance and LoadedAmmo in turn.
        if (v >= 100341) b.Long(e.Count, "Count");
        if (v >= 100359) b.Byte(e.DropChance, "DropChance");
        if (v >= 100483) b.Long(e.LoadedAmmo, "LoadedAmmo");
    }
    // This limit is inclusive, so 100305 still has the list and 100306 does not. With the default
    // empty vector just the bound of -1 is written.
    if (v <= 100305) {
        b.Long(int32_t(a.FixedItemValues.size()) - 1, "fixed values bound");
        for (int32_t value : a.FixedItemValues) b.Long(value, "fixed value");
    }
    if (v >= 100382) {
        b.Long(int32_t(a.Equipment.size()) - 1, "equipment bound");
        for (const auto& e : a.Equipment) {
            b.Id(e.Area, "area").Id(e.Item, "item");
            // Equipment gains its ammo at 100484, one version after the inventory, so 100483 has
            // it in the one list and not in the other.
            if (v >= 100484) b.Long(e.LoadedAmmo, "LoadedAmmo");
        }
    }
    b.Long(int32_t(a.Route.size()) - 1, "route bound");
    for (int32_t step : a.Route) b.Long(step, "Route");
    if (v >= 100385) b.Byte(a.NonExistent, "NonExistent");
    b.Byte(a.NoDraw, "NoDraw").Byte(a.NoRect, "NoRect");
    if (v >= 100704) b.Byte(a.Block, "Block");
    if (v < 100643)
        b.Long(a.TeamIndex, "TeamIndex");
    else
        b.Id(a.TeamId, "TeamId");
    if (v >= 100369) b.Long(a.Experience, "Experience").Currency(a.Money, "Money");
    if (v >= 100555) b.Long(a.Points, "Points");
    if (v >= 100595) b.Id(a.KeyItem, "KeyItem");
    if (v >= 100600) {
        b.Single(a.Gas, "Gas").Single(a.MaxGas, "MaxGas").Single(a.ReverseSpeed, "ReverseSpeed");
        b.Single(a.Acceleration, "Acceleration").Single(a.TurnSpeed, "TurnSpeed");
        // The two speeds are inserted between TurnSpeed and Exits, which moves everything after
        // them by two Singles from 100708 on.
        if (v >= 100708) b.Single(a.RiseSpeed, "RiseSpeed").Single(a.FallSpeed, "FallSpeed");
        b.Long(a.Exits, "Exits").Long(a.VehicleType, "VehicleType");
    }
    if (v >= 100604) {
        b.Byte(a.ManualControl, "ManualControl");
        b.Integer(a.Turning, "Turning").Integer(a.Accelerating, "Accelerating");
        b.Integer(a.Rising, "Rising").Integer(a.Strafing, "Strafing");
        b.Byte(a.AutomaticControl, "AutomaticControl").Long(a.VisualDistance, "VisualDistance");
        b.Single(a.FieldOfView, "FieldOfView").Single(a.TurningRange, "TurningRange");
    }
    if (v >= 100636) b.Single(a.ScaleX, "ScaleX").Single(a.ScaleY, "ScaleY").Single(a.ScaleZ, "ScaleZ");
    if (v >= 100637) {
        // The bound is 0 for the single effect and -1 for none, in which case no effect fields may
        // follow.
        b.Long(a.HasEffect ? 0 : -1, "effects bound");
        if (a.HasEffect) {
            b.Id(a.EffectId, "EffectId").Long(a.EffectElapsed, "Elapsed").Long(a.EffectColor, "Color");
            b.Long(a.EffectSpecular, "Specular").Byte(a.EffectLooping, "Looping").Byte(a.EffectIsGraphic, "IsGraphic");
            // Version 100637 alone has effects without the shadow fields.
            if (v >= 100638)
                b.Byte(a.EffectShadow, "Shadow").Long(a.EffectShadowColor, "ShadowColor").Long(a.EffectShadowSpecular,
                                                                                             "ShadowSpecular");
        }
    }
    if (v >= 100611) b.Id(a.TemplateId, "TemplateId");
    // Three cases: a name from 100667, an id from 100614 to 100666, and nothing at all before
    // that.
    if (v >= 100667)
        b.Text(a.InterfaceName, "Interface");
    else if (v >= 100614)
        b.Id(a.InterfaceId, "Interface");
    if (v >= 100657) b.Id(a.ActionIcon, "ActionIcon").Id(a.DeadActionIcon, "DeadActionIcon");
    // The trigger list is always empty. Versions 100620 and 100621 hold both this bound and the
    // legacy script blocks above.
    if (v >= 100620) b.Long(-1, "triggers bound");
    if (v >= 100694) {
        b.Long(0, "variables bound").Text(a.VariableName, "Variable").TaggedLong(a.VariableValue, "Value");
        if (v >= 100700) b.Byte(a.VariableFlag, "Inherited");
    }
    if (v >= 100701) b.Byte(a.CursorIgnoreObstructions, "CursorIgnoreObstructions");
    // Has to stay the last write, as the run-time state follows the complete project layout.
    if (saved) StoredActorRunTime(b, v);
    return b;
}

}  // namespace tk::testing
