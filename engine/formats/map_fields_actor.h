/*
 * Walks the stored fields of an actor or a light in file order, with one body for reading, writing
 * and printing. Branches on the version decide which bytes exist, while blocks under Io::Reads
 * convert old values or fill in what the file lacks. DescribeActor walks the stored part first,
 * then the run-time part of a saved game, or on reading a project file lets StartActorRunTime
 * derive those values. Conversions use fields read earlier in the same record, so moving a call
 * can change both the format and the result.
 */
#pragma once

// The descriptions of actors and lights (see map_fields.h), for the walkers
// that instantiate them.

#include "engine/base/conversions.h"
#include "engine/base/long_arithmetic.h"
#include "engine/base/settings.h"
#include "engine/formats/field_sizer.h"
#include "engine/formats/map_fields.h"
#include "engine/formats/map_read_context.h"
#include "engine/formats/trigger_list.h"
#include "engine/language/builtin_symbols.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <iterator>

namespace tk {

namespace map_fields {

// Smallest stored elements, to check counts against the bytes left.
constexpr int64_t MinEffectInstanceBytes = 16 + 4 * 3 + 3 + 4 * 2;
constexpr int64_t MinInventoryEntryBytes = 16 + 4 + 1 + 4;
// Symbol, tagged value and the Inherited byte: 10 bytes; files before VariableFlag need 9.
constexpr int64_t MinActorVariableBytes = 4 + 5 + 1;
constexpr int64_t MinPushBytes = 4 * 4;


// Versions at which the stored actor changed.
namespace actor_versions {
// Names ending in Last hold the last version of the old form and are compared with <= or >; the
// others hold the first version of the new form and are tested with From or >=. So 100356 still
// stores the arms and 100357 does not. These numbers describe files that exist already: changing
// one shifts the fields after it when such a file is read.
constexpr int32_t FixedItemValuesLast = 100305;  // up to and including
constexpr int32_t ItemIds = 100355;
constexpr int32_t ArmsStoredLast = 100356;  // up to and including
constexpr int32_t DropChance = 100359;
constexpr int32_t ItemCount = 100341;
constexpr int32_t MoreLegacyScripts = 100364;
constexpr int32_t StatisticIds = 100367;
constexpr int32_t Money = 100369;
constexpr int32_t ZStored = 100371;
constexpr int32_t Equipment = 100382;
constexpr int32_t NonExistent = 100385;
constexpr int32_t CentredPosition = 100397;
constexpr int32_t LoadedAmmo = 100483;
constexpr int32_t EquipmentAmmo = 100484;
constexpr int32_t AIFlagsKept = 100521;
constexpr int32_t SingleDirection = 100543;
constexpr int32_t Points = 100555;
constexpr int32_t KeyItem = 100595;
constexpr int32_t VehicleValues = 100600;
constexpr int32_t PrefixedName = 100601;
constexpr int32_t ExitScript = 100602;
constexpr int32_t TurretValues = 100604;
constexpr int32_t Template = 100611;
constexpr int32_t InterfaceById = 100614;
constexpr int32_t InterfaceOwn = 100618;
constexpr int32_t TriggerList = 100620;
constexpr int32_t NoLegacyScripts = 100622;
constexpr int32_t Title = 100629;
constexpr int32_t OldAirVehicle = 100630;
constexpr int32_t Scale = 100636;
constexpr int32_t Effects = 100637;
constexpr int32_t EffectShadow = 100638;
constexpr int32_t TeamIds = 100643;
constexpr int32_t ActionIcons = 100657;
constexpr int32_t SideViewPosition = 100660;
constexpr int32_t OldHoverVehicle = 100661;
constexpr int32_t OwnEffects = 100663;
constexpr int32_t InterfaceByName = 100667;
constexpr int32_t Pose = 100670;
constexpr int32_t EdgeState = 100688;
constexpr int32_t Supports = 100690;
constexpr int32_t Variables = 100694;
constexpr int32_t VariableFlag = 100700;
constexpr int32_t CursorIgnore = 100701;
constexpr int32_t Block = 100704;
constexpr int32_t RiseFall = 100708;
constexpr int32_t AutoClimb = 100709;
}  // namespace actor_versions

template <FieldWalker Io>
void DescribeActorVariable(Io& io, Rec<Io, ObjectVariable>& variable) {
    io.Symbol("Symbol", variable.Symbol);
    io.Value("Value", variable.Value);
    if (io.Version() >= actor_versions::VariableFlag) io.Byte("Inherited", variable.Inherited);
}

// An item reference of an inventory: a raw index before identifiers.
template <FieldWalker Io>
void DescribeItemIndexOrId(Io& io, Rec<Io, int32_t>& index, Rec<Io, UniqueId>& id) {
    // An old raw index is taken over with no identifier beside it, so code that handles such files
    // compares ItemIndex, as ApplyFixedItemValues does.
    if (io.Version() < actor_versions::ItemIds)
        io.Long("ItemIndex", index);
    else
        io.Reference("ItemId", ResourceList::Items, 0, index, id);
}

// Fields arrived in several versions, so an entry's length depends on the file: 100345 stores an
// index and a count (8 bytes), 100360 an identifier, a count and a chance (21), and from 100483
// the ammo makes it 25.
template <FieldWalker Io>
void DescribeInventoryEntry(Io& io, Rec<Io, InventoryEntry>& entry) {
    using namespace actor_versions;
    DescribeItemIndexOrId(io, entry.ItemIndex, entry.ItemId);
    if (io.From(ItemCount)) {
        io.Long("Count", entry.Count);
    } else {
        io.Default(entry.Count, 0);
    }
    if (io.From(DropChance)) {
        io.Byte("DropChance", entry.DropChance);
    } else {
        io.Default(entry.DropChance, 100);
    }
    if (io.From(LoadedAmmo)) {
        io.Long("LoadedAmmo", entry.LoadedAmmo);
    } else {
        io.Default(entry.LoadedAmmo, 0);
    }
}

// The smallest inventory entry of a file of version v, walked from its description.
inline int64_t InventoryEntryBytes(int32_t v) {
    // Running the description itself through a FieldSizer keeps this bound in step with it: a
    // field added to DescribeInventoryEntry is counted here without another edit.
    return MinStoredBytes<InventoryEntry>(v, [](FieldSizer& io, InventoryEntry& entry) { DescribeInventoryEntry(io, entry); });
}

// Sprite parts, equipment and action icons may hold -3 (the template's),
// stored as UniqueIdAny; the other references of an actor cannot inherit.
constexpr InheritRule FromTemplate = InheritRule::InheritAsAny;

// Indexed by part like the actor's sprite arrays, so the order has to agree with PartBody,
// PartArms and the other part numbers. A surplus name does not compile, but a missing one leaves a
// null pointer at the end.
constexpr const char* SpritePartNames[SpritePartCount] = {
    "SpritePartBody", "SpritePartFace",  "SpritePartHair",  "SpritePartMask", "SpritePartHat",  "SpritePartShoes",
    "SpritePartPants", "SpritePartBelt", "SpritePartShirt", "SpritePartArms", "SpritePartSleeves",
    "SpritePartAccessory"};

constexpr const char* SpritePartColorNames[SpritePartCount] = {
    "SpritePartColorBody",  "SpritePartColorFace",  "SpritePartColorHair",  "SpritePartColorMask",
    "SpritePartColorHat",   "SpritePartColorShoes", "SpritePartColorPants", "SpritePartColorBelt",
    "SpritePartColorShirt", "SpritePartColorArms",  "SpritePartColorSleeves", "SpritePartColorAccessory"};

// A direction of the eight compass points (0 to 7), as old files store it.
inline float DirectionFromCompassPoint(int32_t point) {
    // One step is an eighth of a turn (0.7853982 radians) and point 0 lies at -pi, so 4 gives
    // about 0 and 6 about 1.57. The sum is made in double and rounded to float once.
    return float(double(point) * double(0.7853982f) - double(3.1415927f));
}

// Reads a direction: a Single, or in old files a compass point.
template <FieldWalker Io>
void DescribeDirection(Io& io, const char* name, Rec<Io, float>& direction) {
    if (io.Version() >= actor_versions::SingleDirection) {
        io.Single(name, direction);
    } else if constexpr (Io::Reads) {
        int32_t point = 0;
        io.Long(name, point);
        direction = DirectionFromCompassPoint(point);
    }
}

// The items old files name by a fixed identifier, by position of their
// stored values; append adds an entry, else the value sets the count of the
// entry that holds the item.
struct FixedItemValue {
    uint8_t id[16];
    bool append;
};
// A value belongs to the row at its own position in the file's list, so rows cannot be reordered
// or removed, not even where an identifier occurs twice.
inline constexpr FixedItemValue FixedItemValues[13] = {
    {{0xda, 0x79, 0x06, 0xd3, 0xfe, 0xf6, 0x16, 0x4f, 0xc3, 0x3e, 0xbc, 0x20, 0x4c, 0xf6, 0xde, 0x21}, true},
    {{0x24, 0x4d, 0x78, 0xb3, 0xc0, 0x88, 0xd6, 0xae, 0xd3, 0x8f, 0x48, 0x02, 0x18, 0x38, 0x1e, 0x4e}, true},
    {{0xda, 0x79, 0x06, 0xd3, 0xfe, 0xf6, 0x16, 0x4f, 0xc3, 0x3e, 0xbc, 0x20, 0x4c, 0xf6, 0xde, 0x21}, true},
    {{0x62, 0x3c, 0x3a, 0x11, 0xca, 0xd2, 0x55, 0x6b, 0xfe, 0xb2, 0x7d, 0xd5, 0x57, 0x27, 0xe7, 0x82}, false},
    {{0xf2, 0xd3, 0x14, 0x52, 0x88, 0x49, 0x4a, 0x2f, 0xb9, 0x9c, 0xe1, 0xfc, 0xdd, 0xd3, 0x94, 0x18}, true},
    {{0xd2, 0x27, 0xcb, 0x6d, 0x8b, 0x12, 0x0e, 0xd5, 0xfb, 0x04, 0xa8, 0xf4, 0x1e, 0x62, 0x7e, 0xe6}, false},
    {{0x21, 0x75, 0x9d, 0x69, 0x2d, 0x9f, 0x7a, 0x05, 0x04, 0x55, 0xed, 0x32, 0x2b, 0x16, 0x46, 0x91}, true},
    {{0xc0, 0xda, 0x41, 0x58, 0xde, 0xdb, 0x6a, 0x98, 0x30, 0xf1, 0x42, 0x04, 0x52, 0x99, 0x60, 0xa4}, false},
    {{0x92, 0x1e, 0x45, 0xdb, 0xab, 0x77, 0x90, 0x3b, 0x04, 0x41, 0xf3, 0x0e, 0xda, 0x14, 0xb8, 0x44}, false},
    {{0x6e, 0x61, 0x6a, 0x57, 0x64, 0xf1, 0x9b, 0x5e, 0xc3, 0xb6, 0xe8, 0xe3, 0x2a, 0xe0, 0x8d, 0xca}, true},
    {{0x0d, 0xb3, 0xe4, 0x96, 0x9e, 0x60, 0xfa, 0x3b, 0x3f, 0x0c, 0x8f, 0xf6, 0xe1, 0xee, 0xc9, 0xe8}, true},
    {{0x3d, 0x94, 0xf0, 0x68, 0x49, 0xf7, 0x6e, 0x3b, 0x2b, 0x87, 0x5a, 0xd8, 0x6e, 0xb2, 0x43, 0x24}, true},
    {{0xed, 0x77, 0xfd, 0x6e, 0xc4, 0xb6, 0x34, 0x2a, 0xa9, 0xfb, 0xc6, 0x91, 0x62, 0x46, 0xc3, 0x3c}, false},
};

// Turns the positional counts of old files into inventory entries. Given {0, 5, 0, 3}, position 1
// appends an entry of Count 5 and position 3 sets the first entry holding its item to 3; with no
// such entry that value is dropped. Zero or negative counts, items the game lacks and values past
// the table change nothing.
inline void ApplyFixedItemValues(Actor& actor, const std::vector<int32_t>& values) {
    // These files store neither count nor chance per entry, so the held entries become single
    // items that drop at 100 before the table adjusts them.
    for (InventoryEntry& entry : actor.Inventory) {
        entry.Count = 1;
        entry.DropChance = 100;
    }
    for (size_t position = 0; position < values.size() && position < std::size(FixedItemValues); ++position) {
        const int32_t count = values[position];
        if (count <= 0) continue;
        UniqueId id;
        std::copy(std::begin(FixedItemValues[position].id), std::end(FixedItemValues[position].id), id.bytes.begin());
        const int32_t item = FindInList(ResourceList::Items, 0, id);
        if (item < 0) continue;
        if (FixedItemValues[position].append) {
            InventoryEntry entry;
            entry.ItemIndex = item;
            entry.ItemId = id;
            entry.Count = count;
            entry.DropChance = 100;
            actor.Inventory.push_back(entry);
            continue;
        }
        for (InventoryEntry& entry : actor.Inventory) {
            if (entry.ItemIndex != item) continue;
            entry.Count = count;
            break;
        }
    }
}

// Files before equipment areas hold the equipped item as the first entry
// of the inventory; one of a count above one stays held.
inline void EquipFirstInventoryEntry(Actor& actor) {
    if (actor.Inventory.empty() || actor.Equipment.empty()) return;
    InventoryEntry& first = actor.Inventory.front();
    // The cast copies the InventoryEntry part alone and leaves any members the slot adds. It has
    // to precede the erase, which invalidates first. An entry of Count 3 is copied with 3 and then
    // stays held with 2.
    static_cast<InventoryEntry&>(actor.Equipment[0]) = first;
    // Lowered by one; gone at 0 or less (compared first: the count can be any Long).
    if (first.Count <= 1)
        actor.Inventory.erase(actor.Inventory.begin());
    else
        first.Count -= 1;
}

// The legacy scripts of an old actor as triggers, in this order.
struct LegacyTrigger {
    int script;
    // A pointer to member lets the table be constant while the symbol's number is looked up in
    // BuiltInSymbols at the time a trigger is stored.
    int32_t BuiltInSymbolTable::*event;
    const char* kind;  // the quoted first argument, or none
    const char* touching;  // the second argument, or none
};
// The rows cover indices 0 to 11 once each, in the order the file stores the scripts, and triggers
// are stored in row order.
inline constexpr LegacyTrigger LegacyActorTriggers[] = {
    {0, &BuiltInSymbolTable::TriggerActorAction, nullptr, nullptr},
    {6, &BuiltInSymbolTable::TriggerActorTouchedActor, "\"Character\"", "1"},
    {7, &BuiltInSymbolTable::TriggerActorTouchedActor, "\"Character\"", "0"},
    {8, &BuiltInSymbolTable::TriggerActorTouchedActor, "\"Vehicle\"", "1"},
    {9, &BuiltInSymbolTable::TriggerActorTouchedActor, "\"Vehicle\"", "0"},
    {10, &BuiltInSymbolTable::TriggerActorDamagedActor, "\"Character\"", "1"},
    {11, &BuiltInSymbolTable::TriggerActorDamagedActor, "\"Character\"", "0"},
    {3, &BuiltInSymbolTable::TriggerActorKilled, nullptr, nullptr},
    {4, &BuiltInSymbolTable::TriggerActorChecked, nullptr, nullptr},
    {1, &BuiltInSymbolTable::TriggerActorSawEnemy, "\"Character\"", nullptr},
    {2, &BuiltInSymbolTable::TriggerActorLostEnemy, "\"Character\"", nullptr},
    {5, &BuiltInSymbolTable::TriggerActorExited, "\"Character\"", "1"},
};

// Stores each non-empty legacy script as the trigger of its event.
template <typename Table>
void StoreLegacyTriggers(std::vector<EventTrigger>& triggers, const std::vector<EventScript>& scripts,
                         const Table& table, const ReadContext& context) {
    for (const auto& row : table) {
        if (size_t(row.script) >= scripts.size()) continue;
        std::vector<Variant> arguments;
        if (row.kind != nullptr) arguments.emplace_back(QString::fromLatin1(row.kind));
        if (row.touching != nullptr) arguments.emplace_back(QString::fromLatin1(row.touching));
        StoreTrigger(triggers, scripts[size_t(row.script)], BuiltInSymbols.*(row.event), false, arguments, context);
    }
}

// Halves go to the even number in the default rounding mode: 10.5 gives 10 and 11.5 gives 12.
inline float RoundedToWhole(float value) { return std::nearbyint(value); }

// The nearest whole number (halves to even) as a Long, held inside the
// Long's range for values a file can hold but no map can (NaN gives 0).
inline int32_t RoundedLong(double value) { return ClampedRoundedLong(value); }

// The fields common to project files and saved games. Beyond the file format, the order serves
// later steps: Title falls back on Name, the navigation cell on X and Y, the first equipment slot
// on Inventory, the interface on TemplateId and the triggers on LegacyScripts.
template <FieldWalker Io>
void DescribeActorStoredPart(Io& io, Rec<Io, Actor>& actor) {
    using namespace actor_versions;
    const int32_t v = io.Version();
    if constexpr (Io::Reads) actor.SourceVersion = v;
    io.Text("Name", actor.Name);
    if constexpr (Io::Reads) {
        // Done before the title is settled, so a file before 100601 that names an actor Guard
        // yields Character Guard as both Name and Title.
        if (!io.From(PrefixedName)) actor.Name.prepend(QStringLiteral("Character "));
    }
    if (io.From(Title)) {
        io.Text("Title", actor.Title);
    } else {
        io.Default(actor.Title, actor.Name);
    }
    io.Byte("DisableLighting", actor.DisableLighting);
    for (size_t part = 0; part < SpritePartCount; ++part)
        io.Long(SpritePartColorNames[part], actor.SpritePartColor[part]);
    io.Long("Specular", actor.Specular);
    io.Long("AutoMoveStyle", actor.AutoMoveStyle);
    if constexpr (Io::Reads) {
        // Twelve empty scripts come first, so those a version lacks stay empty: 100500 stores
        // eleven, without number 5, and 100610 all twelve. Files of 100620 and 100621 hold these
        // as well as a trigger list, so the scripts must still be read to reach the fields behind
        // them.
        if (!io.From(NoLegacyScripts)) {
            actor.LegacyScripts.assign(12, EventScript{});
            static constexpr int firstScripts[] = {0, 6, 7, 8, 9, 10, 11, 3};
            for (int script : firstScripts) io.Script(ScriptNames[script], actor.LegacyScripts[size_t(script)]);
            if (io.From(MoreLegacyScripts)) {
                for (int script : {4, 1, 2}) io.Script(ScriptNames[script], actor.LegacyScripts[size_t(script)]);
            }
            if (io.From(ExitScript)) io.Script(ScriptNames[5], actor.LegacyScripts[5]);
        }
    }
    DescribeDirection(io, "Direction", actor.Direction);
    io.Byte("FlipHorizontal", actor.FlipHorizontal);
    io.Byte("FlipVertical", actor.FlipVertical);
    if constexpr (Io::Reads) actor.StatisticValues.assign(Statistics.size(), StatisticValue{});
    if (io.From(StatisticIds)) {
        // One entry per statistic of the game, matched by identifier when read back.
        io.EntriesById("StatisticValues", "statistic value", ResourceList::Statistics, actor.StatisticValues, 8,
                       [&](Rec<Io, StatisticValue>& value) {
                           io.Long("Current", value.Current);
                           io.Long("Maximum", value.Maximum);
                       });
    } else if constexpr (Io::Reads) {
        // The first two statistics, without identifiers; a game with fewer
        // passes over the pair it has no statistic for.
        for (size_t statistic = 0; statistic < 2; ++statistic) {
            StatisticValue value;
            io.Long("Current", value.Current);
            io.Long("Maximum", value.Maximum);
            if (statistic < actor.StatisticValues.size()) actor.StatisticValues[statistic] = value;
        }
    }
    io.Single("X", actor.X);
    io.Single("Y", actor.Y);
    if constexpr (Io::Reads) {
        // Old positions are rounded and moved half a 32-unit cell: X 100.4 becomes 116.
        if (!io.From(CentredPosition)) {
            actor.X = RoundedToWhole(actor.X) + 16;
            actor.Y = RoundedToWhole(actor.Y) + 16;
        }
        if (!io.From(SideViewPosition) && ReadingSideViewMap(io.form))
            actor.Y = float(RoundedLong(actor.Y) / 32 + 16);
    }
    if (io.From(ZStored)) io.Single("Z", actor.Z);
    if (io.Saved()) {
        io.Long("NavCellX", actor.NavCellX);
        io.Long("NavCellY", actor.NavCellY);
        DescribeDirection(io, "NavDirection", actor.NavDirection);
    } else if constexpr (Io::Reads) {
        // A project file has no navigation cell, so the position is snapped to the grid: with size
        // 32, offset 16 and X 100, 84 / 32 = 2.625 rounds to 3 and gives 112. The multiplication
        // runs in 64 bits because a clamped Long times the size can exceed 32 bits.
        const int32_t size = GameSettings.GridCellSize, offset = GameSettings.GridOffset;
        if (size > 0) {
            actor.NavCellX = int32_t(int64_t(RoundedLong((double(actor.X) - offset) / size)) * size + offset);
            actor.NavCellY = int32_t(int64_t(RoundedLong((double(actor.Y) - offset) / size)) * size + offset);
        }
        actor.NavDirection = actor.Direction;
    }
    io.Byte("Shadow", actor.Shadow);
    io.Long("ShadowColor", actor.ShadowColor);
    io.Long("ShadowSpecular", actor.ShadowSpecular);
    io.Single("Speed", actor.Speed);
    // Arms follow the body and sleeves the shirt: later files store neither.
    for (size_t part = 0; part < SpritePartCount; ++part) {
        if ((part == PartArms || part == PartSleeves) && v > ArmsStoredLast) continue;
        // Arms and sleeves come as raw indices before 100355, as identifiers in 100355 and 100356,
        // and not at all afterwards.
        if (!io.From(ItemIds))
            io.Long(SpritePartNames[part], actor.SpritePartIndex[part]);
        else
            io.Reference(SpritePartNames[part], ResourceList::SpriteSets, int32_t(part), actor.SpritePartIndex[part],
                         actor.SpritePartId[part], FromTemplate);
    }
    io.Long("AIFlags", actor.AIFlags);
    io.Single("WeaponInterval", actor.WeaponInterval);
    io.List("Inventory", "inventory entry", actor.Inventory, InventoryEntryBytes(v),
            [&](Rec<Io, InventoryEntry>& entry) { DescribeInventoryEntry(io, entry); });
    if constexpr (Io::Reads) {
        // Has to run between the inventory, whose entries it changes, and
        // EquipFirstInventoryEntry, which goes by their counts.
        if (v <= FixedItemValuesLast) {
            std::vector<int32_t> values;
            io.LongList("FixedItemValues", values);
            ApplyFixedItemValues(actor, values);
        }
    }
    if constexpr (Io::Reads) {
        // Each area starts with an empty slot, so one the file does not name stays at ItemIndex
        // -1.
        EquipmentSlot empty;
        empty.ItemIndex = -1;
        actor.Equipment.assign(EquipmentAreas.size(), empty);
    }
    if (io.From(Equipment)) {
        // One entry per equipment area of the game, matched by identifier when read back.
        io.EntriesById("Equipment", "equipment slot", ResourceList::EquipmentAreas, actor.Equipment,
                       io.From(EquipmentAmmo) ? 20 : 16, [&](Rec<Io, EquipmentSlot>& slot) {
                           io.Reference("ItemId", ResourceList::Items, 0, slot.ItemIndex, slot.ItemId,
                                        FromTemplate);
                           if (io.From(EquipmentAmmo)) io.Long("LoadedAmmo", slot.LoadedAmmo);
                       });
    } else if constexpr (Io::Reads) {
        EquipFirstInventoryEntry(actor);
    }
    if constexpr (Io::Reads) {
        // Bit 0 of AIFlags is dropped from old project files when the first slot holds no item
        // identifier, so 5 becomes 4; a saved game keeps it. The slots must be filled before this
        // test.
        if (!io.From(AIFlagsKept) && !io.Saved() && (actor.AIFlags & 1) != 0 &&
            (actor.Equipment.empty() || actor.Equipment[0].ItemId == UniqueIdNone))
            actor.AIFlags &= ~1;
    }
    io.LongList("Route", actor.Route);
    if (io.From(NonExistent)) io.Byte("NonExistent", actor.NonExistent);
    io.Byte("NoDraw", actor.NoDraw);
    io.Byte("NoRect", actor.NoRect);
    if (io.From(Block)) {
        io.Byte("Block", actor.Block);
    } else {
        io.Default(actor.Block, 1);
    }
    if (!io.From(TeamIds)) {
        io.Long("TeamIndex", actor.TeamIndex);
        if constexpr (Io::Reads) {
            // An index past the list falls back to the last team: with 3 teams, 7 becomes 2. With
            // no teams, 0 or more becomes -1.
            const auto lastTeam = int32_t(Teams.size()) - 1;
            if (actor.TeamIndex > lastTeam) actor.TeamIndex = lastTeam;
        }
    } else {
        io.Reference("TeamId", ResourceList::Teams, 0, actor.TeamIndex, actor.TeamId);
    }
    if (io.From(Money)) {
        io.Long("Experience", actor.Experience);
        io.Currency("Money", actor.Money);
    }
    if (io.From(Points)) io.Long("Points", actor.Points);
    if (io.From(KeyItem)) {
        io.Reference("KeyItemId", ResourceList::Items, 0, actor.KeyItemIndex, actor.KeyItemId);
    } else {
        io.Default(actor.KeyItemIndex, -1);
    }
    if (io.From(VehicleValues)) {
        io.Single("Gas", actor.Gas);
        io.Single("MaxGas", actor.MaxGas);
        io.Single("ReverseSpeed", actor.ReverseSpeed);
        io.Single("Acceleration", actor.Acceleration);
        io.Single("TurnSpeed", actor.TurnSpeed);
        if (io.From(RiseFall)) {
            io.Single("RiseSpeed", actor.RiseSpeed);
            io.Single("FallSpeed", actor.FallSpeed);
        } else {
            // Derived from the turn speed read just above: 0.05 gives a rise of 1 and a fall of 5.
            io.Default(actor.RiseSpeed, actor.TurnSpeed * 20);
            io.Default(actor.FallSpeed, actor.TurnSpeed * 100);
        }
        io.Long("Exits", actor.Exits);
        io.Long("VehicleType", actor.VehicleType);
        if constexpr (Io::Reads) {
            // The steps build on each other and must keep this order. A type 1 vehicle without
            // acceleration from a file before 100630 becomes 3, then 11, then 11 | 64 = 75, which
            // is also the type given to files that store no vehicle values. With acceleration it
            // stays 1 and ends as 65.
            if (!io.From(OldAirVehicle) && actor.VehicleType == 1 && actor.Acceleration == 0) actor.VehicleType = 3;
            if (!io.From(OldHoverVehicle) && actor.VehicleType == 3 && actor.Acceleration == 0) actor.VehicleType = 11;
            if (!io.From(AutoClimb)) actor.VehicleType |= 64;
        }
    } else {
        io.Default(actor.Exits, 15);
        io.Default(actor.ReverseSpeed, -0.15f);
        io.Default(actor.VehicleType, 75);
    }
    if (io.From(TurretValues)) {
        io.Byte("ManualControl", actor.ManualControl);
        io.Integer("Turning", actor.Turning);
        io.Integer("Accelerating", actor.Accelerating);
        io.Integer("Rising", actor.Rising);
        io.Integer("Strafing", actor.Strafing);
        io.Byte("AutomaticControl", actor.AutomaticControl);
        io.Long("VisualDistance", actor.VisualDistance);
        io.Single("FieldOfView", actor.FieldOfView);
        io.Single("TurningRange", actor.TurningRange);
    } else {
        io.Default(actor.ManualControl, 1);
        io.Default(actor.VisualDistance, 640);
        // A quarter turn (pi / 2) of view and a full turn (2 pi) of movement; StartActorRunTime
        // halves the latter, so the limits lie pi to either side of Direction.
        io.Default(actor.FieldOfView, 1.5707964f);
        io.Default(actor.TurningRange, 6.2831855f);
    }
    if (io.From(Scale)) {
        io.Single("ScaleX", actor.ScaleX);
        io.Single("ScaleY", actor.ScaleY);
        io.Single("ScaleZ", actor.ScaleZ);
    } else {
        io.Default(actor.ScaleX, 1);
        io.Default(actor.ScaleY, 1);
        io.Default(actor.ScaleZ, 1);
    }
    if (io.From(Effects)) {
        DescribeEffectInstances(io, "Effects", actor.Effects);
    } else {
        io.Default(actor.Effects, {});
    }
    if constexpr (Io::Reads) {
        // Before 100663 an actor without effects takes the default ones. One without a body sprite
        // (-1) then takes its body colour and Specular from the first effect, replacing those read
        // earlier, so the defaults must be in place before the second test.
        if (!io.From(OwnEffects)) {
            if (actor.Effects.empty()) actor.Effects = ActorDefaults.Effects;
            if (actor.SpritePartIndex[PartBody] == -1 && !actor.Effects.empty()) {
                actor.SpritePartColor[PartBody] = actor.Effects.front().Color;
                actor.Specular = actor.Effects.front().Specular;
            }
        }
    }
    if (io.From(Template)) {
        io.Reference("TemplateId", ResourceList::ActorTemplates, 0, actor.TemplateIndex, actor.TemplateId);
    } else {
        // -2 marks a reference that still has to be found by its identifier, so the two values
        // belong together.
        io.Default(actor.TemplateId, FilledUniqueId(1));
        io.Default(actor.TemplateIndex, -2);
    }
    if (io.From(InterfaceByName)) {
        io.MapName("Interface", actor.Interface);
    } else if (io.From(InterfaceById)) {
        // The identifier form covers 100614 to 100666; the name is cleared because the file gives
        // none.
        io.Id("InterfaceId", actor.Interface.Id);
        if constexpr (Io::Reads) {
            actor.Interface.Kind = -4;
            actor.Interface.Name.clear();
        }
    } else if constexpr (Io::Reads) {
        actor.Interface = MapReference{};
    }
    if constexpr (Io::Reads) {
        // Applied last, over whatever was read: files of 100614 to 100617 have an identifier that
        // must be consumed even though an actor with a template then drops it for this reference.
        if (!io.From(InterfaceOwn) && actor.TemplateId != UniqueIdNone)
            actor.Interface = MapReference{-3, QStringLiteral("*"), {}};
    }
    if (io.From(ActionIcons)) {
        io.Reference("ActionIconId", ResourceList::Effects, 0, actor.ActionIconIndex, actor.ActionIconId,
                     FromTemplate);
        io.Reference("DeadActionIconId", ResourceList::Effects, 0, actor.DeadActionIconIndex,
                     actor.DeadActionIconId, FromTemplate);
    } else {
        // Identifier and index both have to say inherited (UniqueIdAny with -3), the same pair
        // that FromTemplate allows for stored icons.
        io.Default(actor.ActionIconId, UniqueIdAny);
        io.Default(actor.DeadActionIconId, UniqueIdAny);
        io.Default(actor.ActionIconIndex, -3);
        io.Default(actor.DeadActionIconIndex, -3);
    }
    if (io.From(TriggerList)) {
        io.Triggers("Triggers", actor.Triggers);
    } else if constexpr (Io::Reads) {
        actor.Triggers.clear();
        StoreLegacyTriggers(actor.Triggers, actor.LegacyScripts, LegacyActorTriggers, io.form.Context);
    }
    // The scripts are a stopping place during reading. Clearing them here also drops those of
    // 100620 and 100621, whose trigger list has been read instead.
    if constexpr (Io::Reads) actor.LegacyScripts.clear();
    if (io.From(Variables)) {
        io.List("Variables", "variable", actor.Variables, io.From(VariableFlag) ? MinActorVariableBytes : 9,
                [&](Rec<Io, ObjectVariable>& variable) { DescribeActorVariable(io, variable); });
    } else {
        io.Default(actor.Variables, {});
    }
    if (io.From(CursorIgnore)) io.Byte("CursorIgnoreObstructions", actor.CursorIgnoreObstructions);
}

// What a saved game adds: the actor's run-time state.
template <FieldWalker Io>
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
    // Just four of the box's six values are in the file; the height bounds that StartActorRunTime
    // derives from Z are not.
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
    // Uses NonExistent from the stored part: a nonexistent actor is loaded following nobody,
    // whatever the file says.
    if constexpr (Io::Reads) {
        if (actor.NonExistent != 0) actor.FollowActor = -1;
    }
    io.Long("DyingTime", actor.DyingTime);
    io.Byte("FlashRepeat", actor.FlashRepeat);
    io.Long("FlashColor", actor.FlashColor);
    io.Long("FlashCount", actor.FlashCount);
    io.Long("FlashTime", actor.FlashTime);
    io.Long("FlashPeriod", actor.FlashPeriod);
    if (io.Version() >= actor_versions::Pose) {
        io.Symbol("PoseSymbol", actor.PoseSymbol);
        io.Long("PoseDuration", actor.PoseDuration);
        io.Long("PoseTime", actor.PoseTime);
    }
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
    if (io.Version() >= actor_versions::EdgeState) {
        io.Byte("InMap", actor.InMap);
        io.Byte("CrossingMapEdge", actor.CrossingMapEdge);
        io.Byte("InCamera", actor.InCamera);
        io.Byte("CrossingCameraEdge", actor.CrossingCameraEdge);
    }
    // Supports ends the record, which is why an older file can leave here. A field added below it
    // would be passed over at those versions.
    if (io.Version() < actor_versions::Supports) {
        if constexpr (Io::Reads) actor.Supports.clear();
        return;
    }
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

// Serves the stored Effects and the run-time AttachedEffects alike. The smallest instance is 16 +
// 12 + 3 + 8 = 39 bytes, or 30 without the shadow byte and its two Longs. Since actors store
// effects from 100637 and shadows from 100638, version 100637 is the one whose Effects take the
// short form.
template <FieldWalker Io>
void DescribeEffectInstances(Io& io, const char* name, Rec<Io, std::vector<EffectInstance>>& instances) {
    const bool shadow = io.Version() >= actor_versions::EffectShadow;
    io.List(name, "effect instance", instances, shadow ? MinEffectInstanceBytes : MinEffectInstanceBytes - 9,
            [&](Rec<Io, EffectInstance>& instance) {
                io.Reference("EffectId", ResourceList::Effects, 0, instance.EffectIndex, instance.EffectId);
                io.Long("Elapsed", instance.Elapsed);
                io.Long("Color", instance.Color);
                io.Long("Specular", instance.Specular);
                io.Byte("Looping", instance.Looping);
                io.Byte("IsActorGraphic", instance.IsActorGraphic);
                if (shadow) {
                    io.Byte("Shadow", instance.Shadow);
                    io.Long("ShadowColor", instance.ShadowColor);
                    io.Long("ShadowSpecular", instance.ShadowSpecular);
                } else {
                    io.Default(instance.Shadow, 0);
                    io.Default(instance.ShadowColor, 0x22000000);
                    io.Default(instance.ShadowSpecular, 0);
                }
            });
}

// The run-time values an actor read from a project file starts with.
inline void StartActorRunTime(Actor& actor, bool playing) {
    // Taken in double so that a large coordinate loses no digits before RoundedLong: X 100 gives a
    // box from -172 to 372, and the heights run from Z to Z + 256.
    const double x = actor.X, y = actor.Y, z = actor.Z;
    actor.RegionBox = {RoundedLong(x - 272), RoundedLong(y - 272), RoundedLong(x + 272),
                       RoundedLong(y + 272), RoundedLong(z),       RoundedLong(z + 256)};
    actor.Path.clear();
    actor.Zones.clear();
    actor.AttachedEffects.clear();
    actor.Supports.clear();
    actor.InVehicle = actor.InTurret = actor.AIFocusActor = actor.LastTouchedActor = -1;
    actor.PlayerIndex = actor.PartySlot = actor.FollowActor = actor.SpawnPointIndex = -1;
    actor.TimeSinceHurt = actor.Child = actor.RemovalRequest = -1;
    actor.CanMove = 1;
    // The limits are fixed around the direction the actor starts with, half the range to each
    // side: 1.5 and a range of 2 give 0.5 and 2.5. Outside play they are left alone.
    if (playing) {
        actor.TurningRangeMin = actor.Direction - actor.TurningRange / 2;
        actor.TurningRangeMax = actor.TurningRange / 2 + actor.Direction;
    }
}

// The run-time part follows directly behind the stored one in a saved game. For a project file
// StartActorRunTime has to come after the stored part, as it works from the converted position,
// Direction and TurningRange; walkers that do not read stop before it.
template <FieldWalker Io>
void DescribeActor(Io& io, Rec<Io, Actor>& actor) {
    DescribeActorStoredPart(io, actor);
    if (io.Saved()) {
        DescribeActorRunTimePart(io, actor);
    } else if constexpr (Io::Reads) {
        StartActorRunTime(actor, io.form.Playing());
    }
}

// Both forms store the same fields, so a saved game needs no branch here. The working values at
// the end are set anew by each read.
template <FieldWalker Io>
void DescribeLight(Io& io, Rec<Io, Light>& light) {
    if (io.From(100358)) {
        io.Text("Name", light.Name);
    } else if constexpr (Io::Reads) {
        // Named after its place in the list.
        int32_t index = 0;
        // Only a walker that tracks its place can tell the light's index, taken from the innermost
        // open record; others use 0, as does a negative index.
        if constexpr (requires { io.place.Records; }) {
            if (!io.place.Records.empty()) index = std::max(io.place.Records.back().Index, int32_t(0));
        }
        light.Name = QString::number(index);
    }
    // Comes after the name is settled: an unnamed light at index 3 gets 3 for both.
    if (io.From(100629)) {
        io.Text("Title", light.Title);
    } else {
        io.Default(light.Title, light.Name);
    }
    if (io.From(100358)) {
        io.Byte("On", light.On);
    } else {
        io.Default(light.On, 1);
    }
    if (io.From(100352)) {
        DescribePosition(io, light);
        if constexpr (Io::Reads) {
            // Heights stored from 100352 to 100565 lie 16 units higher: 64 becomes 48.
            if (!io.From(100566)) light.Z -= 16;
        }
    } else if constexpr (Io::Reads) {
        // The oldest lights have whole X and Y and no height; 48 is final here and is not lowered
        // by 16.
        int32_t x = 0, y = 0;
        io.Long("X", x);
        io.Long("Y", y);
        light.X = float(x);
        light.Y = float(y);
        light.Z = 48;
    }
    io.Long("Radius", light.Radius);
    io.Single("StartAngle", light.StartAngle);
    io.Single("EndAngle", light.EndAngle);
    if constexpr (Io::Reads) {
        if (!io.From(100437)) {
            // Degrees before.
            light.StartAngle = float(double(light.StartAngle) * 3.14159265358979323846 / 180);
            light.EndAngle = float(double(light.EndAngle) * 3.14159265358979323846 / 180);
        }
    }
    io.Single("Sharpness", light.Sharpness);
    io.Byte("Red", light.Red);
    io.Byte("Green", light.Green);
    io.Byte("Blue", light.Blue);
    io.Byte("Dark", light.Dark);
    if (io.From(100353)) {
        io.ByteArray("Amplitudes", light.Amplitudes);
        io.Long("TimeSpan", light.TimeSpan);
    } else if constexpr (Io::Reads) {
        light.Amplitudes.fill(255);
        light.TimeSpan = 2000;
    }
    if constexpr (Io::Reads) {
        // The working values a read light starts from.
        light.Amplitude = 1;
        light.AppliedAmplitude = 1;
        // The second value is the squared radius plus 1, so 100 gives 10001. Both factors are made
        // float first because a Long product overflows from a radius of 46341 up.
        light.LightingCache = {0, float(light.Radius) * float(light.Radius) + 1};
    }
}

}  // namespace tk
