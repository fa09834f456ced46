/*
 * Converts the vehicles, turrets, dynamic objects, tile objects and walls of older maps into
 * actors, interface fields and tile cells. A reader takes its record from the FieldReader strictly
 * in stored order, with io.From choosing what a file version holds, and computes the model's
 * values from what it read. Vehicles and turrets come back as new actors, a dynamic object fills
 * an element the caller has already made, and tile objects and walls write into the map's tile
 * layers. Cells are addressed through the map's upper bounds, so those must be set and the grids
 * sized before anything is placed. The last two functions read no stream: they derive border boxes
 * and door openings from a loaded map.
 */
#include "engine/formats/map_legacy_objects.h"

#include "engine/formats/map_buckets.h"
#include "engine/formats/field_layout.h"
#include "engine/formats/map_fields.h"
#include "engine/formats/map_fields_sections.h"
#include "engine/formats/map_fields_objects.h"
#include "engine/formats/trigger_list.h"
#include "engine/base/conversions.h"
#include "engine/base/name_key.h"
#include "engine/base/long_arithmetic.h"
#include "engine/base/settings.h"
#include "engine/base/shared.h"
#include "engine/language/symbol_table.h"
#include "engine/model/resources.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace tk {

namespace {

// The shorter form of the record: a Long tile index, then the Longs X and Y.
constexpr int64_t LegacyTileObjectMinBytes = 4 + 8;
// X and Y take 8 bytes, Kind and Variant 2, skipped bytes 3, Height 4 and skipped bytes 4: 21 in
// all. It must follow what ReadLegacyWalls reads, since the count check divides by it.
constexpr int64_t LegacyWallBytes = 21;

// Grids no legacy wall may grow a map past.
constexpr int32_t MaxLegacyWallLevel = 1023;
constexpr int64_t MaxLegacyGridCells = int64_t(1) << 26;

// A sprite or item reference of an old file: an index before 100355, then an
// identifier looked up at once.
void ReadLegacyReference(FieldReader& io, const char* name, ResourceList list, int32_t category, int32_t& index,
                         UniqueId& id) {
    // The identifier stays UniqueIdNone in this form, so only the index tells what was meant. A
    // negative index passes through unchanged.
    if (!io.From(100355)) {
        io.Long(name, index);
        id = UniqueIdNone;
        // A stored index the game's list does not hold names nothing.
        if (index > ListUpperBound(list, category)) index = -1;
        return;
    }
    io.Id(name, id);
    index = FindInList(list, category, id);
}

// Null for -1 and for an index past the list, so callers keep their default values when the sprite
// is not in the game.
const SpriteSet* BodySprite(int32_t index) {
    const auto& bodies = SpriteSets[PartBody];
    return index >= 0 && size_t(index) < bodies.size() ? &bodies[size_t(index)] : nullptr;
}

const Effect* EffectAt(int32_t index) {
    return index >= 0 && size_t(index) < Effects.size() ? &Effects[size_t(index)] : nullptr;
}

UniqueId FilledId(uint8_t value) {
    UniqueId id;
    FillUniqueId(id, value);
    return id;
}

// One trigger to create: its event and up to two argument texts. The quotation marks inside the
// strings are part of the argument text.
struct TriggerRow {
    const char16_t* event;
    const char16_t* first;  // null: no arguments
    const char16_t* second;
};

// The triggers a converted vehicle or turret gets, in the order stored; the
// script index of each kind per row, -1 where that kind has none.
constexpr TriggerRow TriggerRows[] = {
    {u"Trigger.Actor.Action", nullptr, nullptr},
    {u"Trigger.Actor.TouchedActor", u"\"Character\"", u"1"},
    {u"Trigger.Actor.TouchedActor", u"\"Character\"", u"0"},
    {u"Trigger.Actor.TouchedActor", u"\"Vehicle\"", u"1"},
    {u"Trigger.Actor.TouchedActor", u"\"Vehicle\"", u"0"},
    {u"Trigger.Actor.DamagedActor", u"\"Character\"", u"1"},
    {u"Trigger.Actor.DamagedActor", u"\"Character\"", u"0"},
    {u"Trigger.Actor.SawEnemy", u"\"Character\"", nullptr},
    {u"Trigger.Actor.LostEnemy", u"\"Character\"", nullptr},
    {u"Trigger.Actor.Killed", nullptr, nullptr},
    {u"Trigger.Actor.Exited", u"\"Character\"", u"1"},
};
// Indexed by the row of TriggerRows, giving the position in the vehicle's scripts array. Row 1, a
// touched character with argument 1, takes script 3; Killed takes script 2 and Exited script 1.
// The two enemy-sight rows have no vehicle script. A row added above needs an entry in both
// arrays.
constexpr int VehicleScriptOfRow[] = {0, 3, 4, 5, 6, 7, 8, -1, -1, 2, 1};
// Scripts 1 and 2 serve the enemy-sight rows and script 3 serves Killed; only Exited has no turret
// script.
constexpr int TurretScriptOfRow[] = {0, 4, 5, 6, 7, 8, 9, 1, 2, 3, -1};

// Walks the rows rather than the scripts, so the triggers are offered to StoreTrigger in the order
// of TriggerRows whatever order the file stored the scripts in.
template <size_t N>
void StoreLegacyTriggers(Actor& actor, const std::array<EventScript, N>& scripts, const int* scriptOfRow,
                         const ReadContext& context) {
    // The actor began as a copy of ActorDefaults, whose own triggers would otherwise stay in front
    // of the converted ones.
    actor.Triggers.clear();
    for (size_t row = 0; row < std::size(TriggerRows); ++row) {
        if (scriptOfRow[row] < 0) continue;
        const TriggerRow& trigger = TriggerRows[row];
        std::vector<Variant> arguments;
        if (trigger.first != nullptr) arguments.emplace_back(QString::fromUtf16(trigger.first));
        if (trigger.second != nullptr) arguments.emplace_back(QString::fromUtf16(trigger.second));
        // An empty slot stores nothing: only scripts that hold statements become triggers.
        StoreTrigger(actor.Triggers, scripts[size_t(scriptOfRow[row])], InternSymbol(QStringView(trigger.event)),
                     false, arguments, context);
    }
}

void SetBodyAndArms(Actor& actor, int32_t colour, int32_t sprite, const UniqueId& spriteId) {
    for (int part : {int(PartBody), int(PartArms)}) {
        actor.SpritePartColor[size_t(part)] = colour;
        actor.SpritePartIndex[size_t(part)] = sprite;
        actor.SpritePartId[size_t(part)] = spriteId;
    }
}

// The 1-based slot of the tile set in the layer, added when absent.
uint8_t MapTileSetSlot(const ByteStream& stream, TileLayer& layer, int32_t tileSet, const UniqueId& id) {
    // Index and identifier must both match, so two sets missing from the game, both with index -1,
    // still get slots of their own. Slots may be longer or shorter than SlotCount, hence both
    // limits. The result is one above the position because 0 in SlotGrid means an empty cell.
    for (size_t slot = 0; slot < layer.Slots.size() && slot < layer.SlotCount; ++slot) {
        if (layer.Slots[slot] == tileSet && layer.SlotIds[slot] == id) return uint8_t(slot + 1);
    }
    // Cells store the slot in a byte, so 255 is the last number that fits.
    if (layer.SlotCount == 255) stream.Fail(QStringLiteral("the tile layer has no free slot for a legacy tile set"));
    // Brings both lists to exactly SlotCount entries, so the pushed pair lands at the position the
    // new slot number names. With SlotCount 3 it goes to position 3 and the function returns 4.
    layer.Slots.resize(layer.SlotCount, -1);
    layer.SlotIds.resize(layer.SlotCount, UniqueIdNone);
    layer.Slots.push_back(tileSet);
    layer.SlotIds.push_back(id);
    return ++layer.SlotCount;
}

// X runs fastest, then y, then z. With UpperX 9 and UpperY 4, cell (3, 2, 1) is 3 + 10 * (2 + 5 *
// 1) = 73. The upper bounds are inclusive, hence the added ones, and the 64-bit sum keeps large
// maps from overflowing. Check InsideGrid first: a position outside could otherwise give the index
// of another cell.
int64_t CellIndex(const GameMap& map, int64_t x, int64_t y, int64_t z) {
    return x + (int64_t(map.UpperX) + 1) * (y + (int64_t(map.UpperY) + 1) * z);
}

bool InsideGrid(const GameMap& map, int64_t x, int64_t y, int64_t z) {
    return x >= 0 && y >= 0 && z >= 0 && x <= map.UpperX && y <= map.UpperY && z <= map.UpperZ;
}

}  // namespace



// The file stores the upper bound, so -1 is an empty list and 9 means ten records. The count is
// held against the bytes left before the caller reserves or loops: ten walls of 21 bytes with 200
// bytes left fail, because only nine fit. minBytes must not exceed the smallest record, or valid
// files would be refused.
int32_t ReadLegacyCount(FieldReader& io, const char* name, int64_t minBytes) {
    int32_t upperBound = -1;
    io.Long(name, upperBound);
    if (upperBound < -1) io.stream.Fail(QStringLiteral("invalid upper bound %1").arg(upperBound));
    const int64_t count = int64_t(upperBound) + 1;
    const int64_t left = std::max<int64_t>(io.stream.remaining(), 0);
    if (count > left / minBytes)
        io.stream.Fail(QStringLiteral("upper bound %1 exceeds the %2 bytes left").arg(upperBound).arg(left));
    return int32_t(count);
}

// ---------------------------------------------------------------- vehicles

Actor ReadLegacyVehicle(FieldReader& io) {
    // Starts from the default actor, so whatever the record does not store keeps its default. The
    // first half only follows the stored order; the conversions wait until every field has been
    // read.
    Actor actor = ActorDefaults;
    QString name;
    io.Text("Name", name);
    io.Byte("DisableLighting", actor.DisableLighting);
    int32_t colour = 0;
    io.Long("Color", colour);
    io.Long("Specular", actor.Specular);
    std::array<EventScript, 9> scripts;
    io.Script("Scripts[0]", scripts[0]);
    // Script 1 feeds the Exited trigger. In older files it stays empty and gives no trigger.
    if (io.From(100380)) io.Script("Scripts[1]", scripts[1]);
    // This is the stored order, with script 2 last; sorting the numbers would assign the scripts
    // to the wrong events.
    for (int script : {3, 4, 5, 6, 7, 8, 2}) io.Script(map_fields::ScriptNames[script], scripts[size_t(script)]);
    io.Single("Direction", actor.Direction);
    io.Byte("FlipHorizontal", actor.FlipHorizontal);
    io.Byte("FlipVertical", actor.FlipVertical);
    int32_t health = 0, maxHealth = 0;
    io.Long("Health", health);
    io.Long("MaxHealth", maxHealth);
    uint8_t gasFlag = 1;
    if (!io.From(100352)) io.Byte("GasFlag", gasFlag);
    io.Single("Gas", actor.Gas);
    io.Single("MaxGas", actor.MaxGas);
    map_fields::DescribePosition(io, actor);
    io.Byte("Shadow", actor.Shadow);
    io.Long("ShadowColor", actor.ShadowColor);
    io.Long("ShadowSpecular", actor.ShadowSpecular);
    int32_t sprite = -1;
    UniqueId spriteId;
    ReadLegacyReference(io, "SpriteId", ResourceList::SpriteSets, PartBody, sprite, spriteId);
    io.Byte("NoDraw", actor.NoDraw);
    io.Byte("NoRect", actor.NoRect);
    actor.NonExistent = 0;
    if (io.From(100421)) io.Byte("NonExistent", actor.NonExistent);
    actor.KeyItemIndex = -1;
    actor.KeyItemId = UniqueIdNone;
    if (io.From(100361)) {
        io.Id("KeyItemId", actor.KeyItemId);
        actor.KeyItemIndex = FindInList(ResourceList::Items, 0, actor.KeyItemId);
    }
    // The run-time state is 20 bytes, 24 from 100414. It is stepped over so that the cursor
    // reaches the next record; none of it enters the actor.
    if (io.Saved()) {
        io.Skip("RunTimeState", 4 + 4 + 1 + 3 * 2 + 1 + 4);
        if (io.From(100414)) io.Skip("RunTimeState", 4);
    }

    // These three steps build on each other and run oldest rule first. A 100340 file with flag 1,
    // Gas 3 and MaxGas 5 is filled up to 5 and 5, then scaled to 500 and 500. A 100370 file is
    // only scaled, to 300 and 500. With flag 0 both values are zero and stay so through the later
    // steps.
    if (!io.From(100352) && gasFlag == 0) actor.Gas = actor.MaxGas = 0;
    if (!io.From(100362)) actor.Gas = actor.MaxGas = std::max(actor.Gas, actor.MaxGas);
    if (!io.From(100377)) {
        actor.Gas *= 100;
        actor.MaxGas *= 100;
    }

    actor.Name = QStringLiteral("Vehicle ") + name;
    actor.Title = actor.Name;
    SetBodyAndArms(actor, colour, sprite, spriteId);
    if (actor.StatisticValues.empty()) actor.StatisticValues.resize(1);
    // The maximum goes first here, the reverse of the order in the file.
    actor.StatisticValues[0] = {maxHealth, health};
    actor.TeamIndex = -1;
    actor.TeamId = UniqueIdNone;
    actor.ManualControl = 1;
    // Movement values were not part of the vehicle record; they come from the body's sprite set.
    // Rise and fall speeds are derived from the turn speed: 0.5 gives 10 and 50. Without a known
    // body the defaults stay.
    if (const SpriteSet* body = BodySprite(sprite)) {
        actor.Acceleration = body->Vehicle.Acceleration;
        actor.Speed = body->Vehicle.Speed;
        actor.ReverseSpeed = body->Vehicle.ReverseSpeed;
        actor.TurnSpeed = body->Vehicle.TurnSpeed;
        actor.RiseSpeed = body->Vehicle.TurnSpeed * 20;
        actor.FallSpeed = body->Vehicle.TurnSpeed * 100;
        actor.Exits = body->Vehicle.Exits;
        actor.VehicleType = body->Vehicle.VehicleType;
    }
    // Vehicles get the identifier filled with 2, turrets 3 and dynamic objects 4, which keeps the
    // three kinds of converted actor apart.
    actor.TemplateId = FilledId(2);
    actor.TemplateIndex = -2;
    StoreLegacyTriggers(actor, scripts, VehicleScriptOfRow, io.form.Context);
    return actor;
}

// ---------------------------------------------------------------- turrets

Actor ReadLegacyTurret(FieldReader& io) {
    // Works like ReadLegacyVehicle, but keeps position, arc and weapon in locals, because they
    // need the sprite set, the direction or the equipment list before they can go into the actor.
    const int32_t v = io.Version();
    Actor actor = ActorDefaults;
    QString name;
    io.Text("Name", name);
    io.Byte("DisableLighting", actor.DisableLighting);
    int32_t colour = 0;
    io.Long("Color", colour);
    io.Long("Specular", actor.Specular);
    std::array<EventScript, 10> scripts;
    // Again the stored order: the sight and killed scripts 1, 2 and 3 come after the touch and
    // damage scripts.
    for (int script : {0, 4, 5, 6, 7, 8, 9, 1, 2, 3})
        io.Script(map_fields::ScriptNames[script], scripts[size_t(script)]);
    io.Single("Direction", actor.Direction);
    io.Byte("FlipHorizontal", actor.FlipHorizontal);
    io.Byte("FlipVertical", actor.FlipVertical);
    io.Skip("Unused", 8);
    float x = 0, y = 0;
    if (io.From(100523)) {
        io.Single("X", x);
        io.Single("Y", y);
        io.Single("Z", actor.Z);
    } else {
        // Before 100523 the position was three whole numbers in the same place in the record.
        int32_t whole[3] = {};
        io.Long("X", whole[0]);
        io.Long("Y", whole[1]);
        io.Long("Z", whole[2]);
        x = float(whole[0]), y = float(whole[1]), actor.Z = float(whole[2]);
    }
    io.Byte("Shadow", actor.Shadow);
    io.Long("ShadowColor", actor.ShadowColor);
    io.Long("ShadowSpecular", actor.ShadowSpecular);
    int32_t sprite = -1;
    UniqueId spriteId;
    ReadLegacyReference(io, "SpriteId", ResourceList::SpriteSets, PartBody, sprite, spriteId);
    io.Single("TurnSpeed", actor.TurnSpeed);
    int32_t weapon = -1;
    UniqueId weaponId;
    ReadLegacyReference(io, "WeaponId", ResourceList::Items, 0, weapon, weaponId);
    float arcStart = 0, arcEnd = 0, halfView = 0;
    io.Single("ArcStart", arcStart);
    io.Single("ArcEnd", arcEnd);
    io.Single("HalfFieldOfView", halfView);
    if (io.From(100495)) {
        io.Integer("Turning", actor.Turning);
    } else {
        uint8_t code = 0;
        io.Byte("Turning", code);
        // Maps the old byte to a signed direction: 0 becomes 1, 1 becomes -1 and any other value
        // 0.
        actor.Turning = code == 0 ? 1 : code == 1 ? -1 : 0;
    }
    io.Byte("NoDraw", actor.NoDraw);
    io.Byte("NoRect", actor.NoRect);
    io.Byte("AutomaticControl", actor.AutomaticControl);
    io.Byte("ManualControl", actor.ManualControl);
    io.Long("TeamIndex", actor.TeamIndex);
    if (actor.TeamIndex > ListUpperBound(ResourceList::Teams)) actor.TeamIndex = -1;
    actor.VisualDistance = 500;
    if (io.From(100342)) {
        io.Long("VisualDistance", actor.VisualDistance);
        // Version 100342 holds the field, so it must be read to keep the cursor in step, but its
        // value gives way to the same 500 that older files get.
        if (v == 100342) actor.VisualDistance = 500;
    }
    if (io.Saved()) {
        io.Skip("RunTimeState", 8);
        if (io.From(100407)) io.Skip("RunTimeState", 1);
        if (io.From(100496)) io.Skip("RunTimeState", 2);
    }

    // The pair -1 and -2 marks a turret without an arc. Otherwise a start above the end means the
    // arc passes through angle zero, so the end, and a direction below the start, move up one full
    // turn. Start 5.5, end 1.0 and direction 0.5 become 5.5, 7.28 and 6.78, which keeps the
    // subtraction for TurningRange positive.
    const bool noArc = arcStart == -1.0f && arcEnd == -2.0f;
    if (!noArc && arcStart > arcEnd) {
        arcEnd += TwoPi;
        if (actor.Direction < arcStart) actor.Direction += TwoPi;
    }

    actor.Name = QStringLiteral("Turret ") + name;
    actor.Title = actor.Name;
    SetBodyAndArms(actor, colour, sprite, spriteId);
    if (actor.StatisticValues.empty()) actor.StatisticValues.resize(1);
    actor.StatisticValues[0] = {0, 0};
    actor.X = x, actor.Y = y;
    if (const SpriteSet* body = BodySprite(sprite)) {
        // In 64 bits: the box and height are the sprite set's stored Longs.
        const int64_t middle = (int64_t(body->TurretBox.x1) + body->TurretBox.x2) / 2;
        // Moves the stored position by the sprite's box and height in steps of 16. A box from 0 to
        // 64 has its middle at 32 and adds 16 * 2 + 16 = 48 to X; a height of 40 rounds up to
        // three steps and adds 48 to Y. With an unknown sprite the stored position stands.
        actor.X = x + float(16 * (middle / 16) + 16);
        actor.Y = y + float(16 * int64_t(RoundUp(double(body->TurretHeight) / 16.0)));
    }
    // The weapon becomes the item in the first equipment slot; a game without equipment areas has
    // no slot to put it in.
    if (ListUpperBound(ResourceList::EquipmentAreas) >= 0) {
        if (actor.Equipment.empty()) actor.Equipment.resize(1);
        actor.Equipment[0].ItemIndex = weapon;
        actor.Equipment[0].ItemId = weaponId;
    }
    // No stored version holds the interval; the default actor's keeps attacks spaced.
    actor.WeaponInterval = 1.0f;
    actor.FieldOfView = 2 * halfView;
    if (noArc) {
        actor.TurningRange = TwoPi;
    } else {
        // Twice the angle from the direction to the arc's end. Direction 2 in an arc from 1 to 3
        // gives 2, the width of that arc. It relies on the full-turn adjustment above having been
        // made.
        actor.TurningRange = (arcEnd - actor.Direction) * 2;
        actor.TurningRangeMin = arcStart;
        actor.TurningRangeMax = arcEnd;
    }
    actor.TemplateId = FilledId(3);
    actor.TemplateIndex = -2;
    StoreLegacyTriggers(actor, scripts, TurretScriptOfRow, io.form.Context);
    return actor;
}

// ---------------------------------------------------------------- dynamic objects

void ReadLegacyDynamicObject(FieldReader& io, GameMap& map, size_t target) {
    // The record is read into locals first, since the same bytes become an interface field or an
    // actor depending on map.IsInterface. target must already be an element of map.Fields or
    // map.Actors respectively; its former content is replaced.
    QString name;
    io.Text("Name", name);
    int32_t effect = -1;
    UniqueId effectId;
    if (!io.From(100355)) {
        io.Long("EffectIndex", effect);
        if (effect > UpperBoundOf(Effects)) effect = -1;
    } else {
        io.Id("EffectId", effectId);
        effect = FindEffectById(effectId);
    }
    if (!io.From(100390)) io.Skip("Unused", 4);
    uint8_t disableLighting = 0, flipH = 0, flipV = 0;
    int32_t colour = 0, specular = 0;
    io.Byte("DisableLighting", disableLighting);
    io.Long("Color", colour);
    io.Long("Specular", specular);
    io.Byte("FlipHorizontal", flipH);
    io.Byte("FlipVertical", flipV);
    if (!io.From(100421)) io.Skip("Unused", 1);
    float x = 0, y = 0, z = 0, scaleX = 1, scaleY = 1, scaleZ = 1, direction = 0;
    io.Single("X", x);
    io.Single("Y", y);
    if (io.From(100421)) io.Single("Z", z);
    io.Single("ScaleX", scaleX);
    io.Single("ScaleY", scaleY);
    const Effect* shown = EffectAt(effect);
    // Scales from files before 100396 are read only to move the cursor and are then replaced by
    // one over the first graphic's size: a Width of 4 gives 0.25. A size of zero or less, or an
    // unknown effect, leaves the scale at 1.
    if (!io.From(100396)) {
        scaleX = scaleY = 1.0f;
        if (shown != nullptr && !shown->Graphics.empty()) {
            if (shown->Graphics[0].Width > 0) scaleX = 1.0f / float(shown->Graphics[0].Width);
            if (shown->Graphics[0].Height > 0) scaleY = 1.0f / float(shown->Graphics[0].Height);
        }
    }
    if (io.From(100421)) io.Single("ScaleZ", scaleZ);
    uint8_t shadow = 0;
    int32_t shadowColour = 0, shadowSpecular = 0;
    io.Single("Direction", direction);
    io.Byte("Shadow", shadow);
    io.Long("ShadowColor", shadowColour);
    io.Long("ShadowSpecular", shadowSpecular);
    // Before 100421 Z was a whole number stored here, after the shadow, rather than next to X and
    // Y.
    if (!io.From(100421)) {
        int32_t whole = 0;
        io.Long("Z", whole);
        z = float(whole);
        io.Skip("Unused", 4);
    }
    if (!io.From(100390)) io.Skip("Unused", 4);
    std::array<EventScript, 8> scripts;
    for (size_t i = 0; i < scripts.size(); ++i) io.Script(map_fields::ScriptNames[i], scripts[i]);
    // Bit 1 of the anchor means placed by the corner, bit 2 puts an actor at Z 0. The initial 3
    // sets both for files before 100401, which store no anchor; files before 100421 get bit 2
    // whatever they stored.
    uint8_t noDraw = 0, extra = 0, anchor = 3;
    int32_t edgeFlags = 0;
    io.Byte("NoDraw", noDraw);
    io.Byte("Extra", extra);
    if (io.From(100401)) io.Byte("Anchor", anchor);
    if (!io.From(100421)) anchor |= 2;
    if (io.From(100445)) io.Long("EdgeFlags", edgeFlags);
    // As for fields: the heads-up displays of older projects kept no edges.
    if (!io.From(100486) && ReadingOldHeadsUpDisplay(io.form)) edgeFlags = 0;

    const QString newName = QStringLiteral("Dynamic Object ") + name;
    if (map.IsInterface) {
        InterfaceField& field = map.Fields[target];
        field = InterfaceField{};
        field.Name = field.Title = newName;
        field.LookupName = NameKey(newName);
        field.DisableLighting = disableLighting;
        // Interface files before 100585 get Z 0 even when a Z was read.
        field.X = x, field.Y = y, field.Z = !io.From(100585) ? 0.0f : z;
        field.Specular = specular;
        field.Shadow = shadow;
        field.ShadowSpecular = shadowSpecular;
        field.NoDraw = noDraw;
        field.EdgeFlags = edgeFlags;
        field.EffectIndex = effect;
        field.EffectId = effectId;
        field.Rotation = direction;
        field.Color1.fill(colour);
        field.ShadowColor[0] = shadowColour;
        field.Kind = uint8_t(FieldKind::StaticEffect);
        // The same corner bit chooses the alignment for both axes: 0 when set, 1 when clear.
        field.AlignH = field.AlignV = (anchor & 1) != 0 ? 0 : 1;
        if (shown != nullptr) {
            // Held at the Long's bounds for scales no editor stores: the size is only drawn.
            field.Width = ClampedRoundedLong(double(scaleX) * shown->Width);
            field.Height = ClampedRoundedLong(double(scaleY) * shown->Height);
        }
        FitFieldToValue(field, io.form.Context.Layout);
        field.Spawner = -1;
        // Taken after FitFieldToValue, so the load size is that of the fitted field.
        field.LoadWidth = field.Width;
        field.LoadHeight = field.FittedHeight;
        ApplyFieldStyle(field);
        ApplyFieldState(map.Fields, int32_t(target));
        // Goes through the list again instead of using field, a reference that holds only while
        // the list's storage stays in place.
        map_fields::ResetPlaybackOf(map.Fields[target].EffectPlayback, effect, effectId);
        return;
    }
    Actor& actor = map.Actors[target];
    actor = ActorDefaults;
    actor.Name = actor.Title = newName;
    actor.DisableLighting = disableLighting;
    actor.FlipHorizontal = flipH;
    actor.FlipVertical = flipV;
    actor.Direction = direction;
    actor.X = x, actor.Y = y, actor.Z = z;
    actor.NoDraw = noDraw;
    actor.ScaleX = scaleX, actor.ScaleY = scaleY, actor.ScaleZ = scaleZ;
    EffectInstance instance;
    instance.EffectIndex = effect;
    instance.EffectId = effectId;
    instance.Color = colour;
    instance.Specular = specular;
    instance.Shadow = shadow;
    instance.ShadowColor = shadowColour;
    instance.ShadowSpecular = shadowSpecular;
    instance.Looping = 1;
    instance.IsActorGraphic = 1;
    map_fields::ResetPlaybackOf(instance.LayerPlayback, effect, effectId);
    // Replaces whatever effects the default actor brought, leaving the converted one as the only
    // instance.
    actor.Effects = {instance};
    actor.SpritePartColor[PartBody] = colour;
    actor.SpritePartColor[PartArms] = colour;
    if (actor.StatisticValues.empty()) actor.StatisticValues.resize(1);
    actor.StatisticValues[0] = {0, 0};
    if (shown != nullptr) {
        // A corner-anchored object stood at its effect's corner: the actor stands at the effect's origin.
        if ((anchor & 1) != 0) {
            // An object at X 100 whose effect has BoxLeft -16 puts its actor at 116, so the
            // picture stays where it was.
            actor.X -= shown->BoxLeft;
            actor.Y -= shown->BoxTop;
        }
        if ((anchor & 2) != 0) actor.Z = 0;
    }
    actor.NoRect = 1;
    actor.VehicleType = 127;
    actor.TeamIndex = -1;
    actor.TeamId = UniqueIdNone;
    actor.TemplateIndex = -2;
    actor.TemplateId = FilledId(4);
}

// ---------------------------------------------------------------- tiles

void ReadLegacyTileObjects(FieldReader& io, GameMap& map) {
    // Turns each object into one cell of level 0 in the LowerObjects layer. Objects that cannot be
    // placed are dropped without an error, but only after their whole record has been read.
    const int32_t count = ReadLegacyCount(io, "LegacyTileObjects", LegacyTileObjectMinBytes);
    TileLayer& layer = map.TileLayers[LowerObjects];
    const auto& sets = TileSets[LowerObjects];
    for (int32_t i = 0; i < count; ++i) {
        int32_t tileSet = -1, tile = 0;
        if (!io.From(100355)) {
            int32_t n = -1;
            io.Long("Tile", n);
            if (n >= 0) {
                // The old index counts tiles across consecutive sets, and the set number is added
                // to the first byte of an identifier filled with 3. An index of 2 * TilesPerSet +
                // 7 looks for the set with first byte 5 and takes tile 7.
                UniqueId id = FilledId(3);
                id.bytes[0] = uint8_t(id.bytes[0] + n / TilesPerSet);
                tileSet = FindTileSetById(LowerObjects, id);
                tile = n % TilesPerSet;
            }
        } else {
            UniqueId id;
            io.Id("TileId", id);
            // The break leaves only the inner loop; the test of tileSet in the outer condition
            // ends the search at the first match.
            for (size_t s = 0; s < sets.size() && tileSet < 0; ++s) {
                for (int32_t t = 0; t < TilesPerSet; ++t) {
                    if (sets[s].Tiles[size_t(t)].LegacyObjectId == id) {
                        tileSet = int32_t(s), tile = t;
                        break;
                    }
                }
            }
        }
        int32_t x = 0, y = 0;
        io.Long("X", x);
        io.Long("Y", y);
        // Comes after X and Y are read: skipping earlier would leave the cursor inside the record.
        if (tileSet < 0 || size_t(tileSet) >= sets.size()) continue;
        const Tile& t = sets[size_t(tileSet)].Tiles[size_t(tile)];
        // Finds the cell under the middle of the object's box, in its lowest row. X 70 with a box
        // from 0 to 64 gives column 2 + 1 = 3; Y 64 with height 64 gives row 2 + 2 - 1 = 3.
        const int64_t column =
            int64_t(x) / 32 + ((int64_t(t.LegacyObjectBox.x1) + t.LegacyObjectBox.x2) / 2) / 32;
        const int64_t row = int64_t(y) / 32 + RoundUp(double(t.LegacyObjectHeight) / 32.0) - 1;
        if (!InsideGrid(map, column, row, 0)) continue;
        const auto cell = size_t(CellIndex(map, column, row, 0));
        // A cell that is already filled keeps its tile, so the first of several objects on one
        // cell wins.
        if (cell >= layer.SlotGrid.size() || cell >= layer.TileGrid.size() || layer.SlotGrid[cell] != 0) continue;
        layer.SlotGrid[cell] = MapTileSetSlot(io.stream, layer, tileSet, sets[size_t(tileSet)].Id);
        layer.TileGrid[cell] = uint8_t(tile);
    }
}

// Works in two passes: the first reads every wall and finds the highest, the second places them
// once the grids have their final size.
void ReadLegacyWalls(FieldReader& io, GameMap& map) {
    struct Wall {
        int32_t x, y, height;
        uint8_t tile;
    };
    const int32_t count = ReadLegacyCount(io, "LegacyWalls", LegacyWallBytes);
    std::vector<Wall> walls;
    walls.reserve(size_t(count));
    // The floor for the level count: with no wall above 3, UpperZ becomes 4, which is five levels.
    int32_t highest = 3;
    for (int32_t i = 0; i < count; ++i) {
        Wall wall{};
        uint8_t kind = 0, variant = 0;
        io.Long("X", wall.x);
        io.Long("Y", wall.y);
        io.Byte("Kind", kind);
        io.Byte("Variant", variant);
        io.Skip("Unused", 3);
        io.Long("Height", wall.height);
        io.Skip("Unused", 4);
        // Tiles are laid out eight to a variant. Kind 1 with variant 2 is tile 17. Kinds from 4 up
        // start at tile 32, so kind 5 with variant 2 is 33 + 16 = 49.
        const int32_t tile = (kind <= 3 ? kind : kind + 28) + 8 * int32_t(variant);
        if (tile > 255) io.stream.Fail(QStringLiteral("legacy wall tile %1 is out of range").arg(tile));
        // Only the upper side is an error; a wall with a negative height is read and later left
        // out.
        if (wall.height > MaxLegacyWallLevel)
            io.stream.Fail(QStringLiteral("legacy wall height %1 is out of range").arg(wall.height));
        wall.tile = uint8_t(tile);
        highest = std::max(highest, wall.height);
        walls.push_back(wall);
    }

    // A file of this age takes its levels from its walls alone, whatever its
    // header held; the grids are sized before any wall is placed, so every
    // wall lands inside them.
    const int32_t upperZ = highest + 1;
    if (map.UpperX >= 0 && map.UpperY >= 0) {
        const int64_t perLevel = (int64_t(map.UpperX) + 1) * (int64_t(map.UpperY) + 1);
        // Divides the limit instead of multiplying, so the test itself cannot overflow. A level of
        // 1000 by 1000 cells passes with 65 levels, where 1,032,444 cells a level are allowed, and
        // fails with 100.
        if (perLevel > MaxLegacyGridCells / (int64_t(upperZ) + 1))
            io.stream.Fail(QStringLiteral("the map is too large for its legacy walls"));
        const int64_t cells = perLevel * (int64_t(upperZ) + 1);
        // Z is the slowest index and X and Y keep their bounds, so resizing leaves existing cells
        // at their positions, adds empty levels on top or cuts surplus ones off.
        for (TileLayer& layer : map.TileLayers) {
            layer.SlotGrid.resize(size_t(cells), 0);
            layer.TileGrid.resize(size_t(cells), 0);
        }
    }
    map.UpperZ = upperZ;
    // The collision and path-finding grids follow the map's levels too.
    SizeRunTimeGrids(map);
    // Leaves only now because a map without walls still needs its levels and grids set.
    if (count == 0) return;

    TileLayer& layer = map.TileLayers[FloorsAndWalls];
    // Two slots are added below, and 253 + 2 reaches the highest number a byte holds.
    if (layer.SlotCount > 253) io.stream.Fail(QStringLiteral("the tile layer has no free slots for legacy walls"));
    layer.Slots.resize(layer.SlotCount, -1);
    layer.SlotIds.resize(layer.SlotCount, UniqueIdNone);
    // The order fixes the numbers taken below: set 2 is added first and becomes the last slot but
    // one, set 1 the last. Starting from SlotCount 3 they are slots 4 and 5.
    for (uint8_t filler : {uint8_t(2), uint8_t(1)}) {
        const UniqueId id = FilledId(filler);
        layer.Slots.push_back(FindTileSetById(FloorsAndWalls, id));
        layer.SlotIds.push_back(id);
        ++layer.SlotCount;
    }
    const auto s2 = uint8_t(layer.SlotCount - 1), s1 = layer.SlotCount;
    for (const Wall& wall : walls) {
        const int64_t cx = wall.x / 32, cy = wall.y / 32;
        if (wall.height < 0 || !InsideGrid(map, cx, cy, wall.height)) continue;
        // The column from level 0 to the wall's height takes set 2, then its top cell is switched
        // to set 1 with the same tile number. A wall of height 0 is a single cell of set 1. Where
        // walls share a cell, the later one wins.
        for (int32_t level = 0; level <= wall.height; ++level) {
            const auto cell = size_t(CellIndex(map, cx, cy, level));
            layer.SlotGrid[cell] = s2;
            layer.TileGrid[cell] = wall.tile;
        }
        layer.SlotGrid[size_t(CellIndex(map, cx, cy, wall.height))] = s1;
    }
}

// ---------------------------------------------------------------- play

void MakeBorderWalls(const GameMap& map, BlockingBox* boxes) {
    // In units, held to what a box can store for sizes no map has.
    auto units = [](int32_t cells, int32_t extra) {
        // Computed in 64 bits, because 32 times a large bound would overflow an int32_t before the
        // clamp could act.
        return int32_t(std::clamp<int64_t>(32 * int64_t(cells) + extra, INT32_MIN, INT32_MAX));
    };
    const int32_t x = map.UpperX, y = map.UpperY;
    // boxes must have room for four entries. Each is a strip 32 units thick just outside the grid,
    // overlapping its neighbours at the corners. With UpperX 9 the cells span 0 to 320, and the
    // strip beyond them runs from 32 * 9 + 32 = 320 to 352.
    boxes[0] = {-32, -32, 0, units(y, 64), 0, 0};
    boxes[1] = {-32, -32, units(x, 64), 0, 0, 0};
    boxes[2] = {units(x, 32), -32, units(x, 64), units(y, 64), 0, 0};
    boxes[3] = {-32, units(y, 32), units(x, 64), units(y, 64), 0, 0};
}

// Opens the wall in the cell one row further in Y than each door by copying a neighbouring cell
// over it. It changes the map's tile layer itself, so a later door sees what an earlier one
// changed.
void FitDoorsIntoWalls(GameMap& map) {
    TileLayer& layer = map.TileLayers[FloorsAndWalls];
    const auto& sets = TileSets[FloorsAndWalls];
    const int64_t cells = MapCellCount(map);
    // Grids smaller than the map's size would be indexed past their end, so such a map is left
    // untouched.
    if (int64_t(layer.SlotGrid.size()) < cells || int64_t(layer.TileGrid.size()) < cells) return;
    // Null stands for an empty cell, a slot number beyond the list and a set the game does not
    // have; slot numbers are 1-based.
    auto setOf = [&](size_t cell) -> const TileSet* {
        const uint8_t slot = layer.SlotGrid[cell];
        if (slot == 0 || slot > layer.Slots.size()) return nullptr;
        const int32_t index = layer.Slots[size_t(slot - 1)];
        return index >= 0 && size_t(index) < sets.size() ? &sets[size_t(index)] : nullptr;
    };
    for (const Door& door : map.Doors) {
        // A position no cell holds (or not a number) fits no wall.
        const bool placed = std::fabs(door.X) < 1e9f && std::fabs(door.Y) < 1e9f && std::fabs(door.Z) < 1e9f;
        if (!placed) continue;
        const int64_t cx = int64_t(std::nearbyint(double(door.X))) / 32;
        const int64_t cy = int64_t(std::nearbyint(double(door.Y))) / 32;
        const int64_t cz = int64_t(std::nearbyint(double(door.Z))) / 32;
        // Both the door's cell and the next one in Y must exist, since both are indexed below.
        if (cy < 0 || !InsideGrid(map, cx, cy, cz) || !InsideGrid(map, cx, cy + 1, cz)) continue;
        const auto own = size_t(CellIndex(map, cx, cy, cz)), below = size_t(CellIndex(map, cx, cy + 1, cz));
        const TileSet* belowSet = setOf(below);
        if (belowSet == nullptr || !belowSet->WallSet()) continue;
        const TileSet* ownSet = setOf(own);
        // A floor in the door's own cell is the first choice to continue into the opening. If that
        // cell is empty or a wall, the cell beyond the wall is copied instead; at the edge of the
        // map there is none and the wall tile stays.
        if (ownSet != nullptr && !ownSet->WallSet()) {
            layer.SlotGrid[below] = layer.SlotGrid[own];
            layer.TileGrid[below] = layer.TileGrid[own];
        } else if (cy + 2 <= map.UpperY) {
            const auto further = size_t(CellIndex(map, cx, cy + 2, cz));
            layer.SlotGrid[below] = layer.SlotGrid[further];
            layer.TileGrid[below] = layer.TileGrid[further];
        }
        // Also empties the cell one level above the opening. Slot 0 alone marks it empty, so its
        // tile number can stay.
        if (cz + 1 <= map.UpperZ) layer.SlotGrid[size_t(CellIndex(map, cx, cy + 1, cz + 1))] = 0;
    }
}

}  // namespace tk
