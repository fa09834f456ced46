/*
 * Moves one value, header field, upper bound or whole record between a caller and the project's
 * global resource arrays. TransferResource first has CheckPairing judge the arguments alone, then
 * reads the source, converts it and writes last, so a refused or unconvertible value changes no
 * array. Records are reached through WithArray, which picks the array of a kind and hands it to a
 * generic lambda inside a wrapper with Upper, At and Resize. SetUpperBound resizes that array
 * before the lists other records hold per body or per template, since the body flags take their
 * length from the body array.
 */
#include "editor/resources/module/resource_engine.h"

#include "editor/project/default_records.h"
#include "editor/resources/module/resource_kinds.h"
#include "engine/base/error.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"
#include "engine/script/value_ops.h"

#include <type_traits>
#include <vector>

namespace tk {

namespace {

// A body added to the project fits every sprite set there is.
constexpr uint8_t FitsBody = 1;
// A template added is allowed no body, and no default zone lets it pass,
// until the designer says so.
constexpr uint8_t TemplateFlagOff = 0;

[[noreturn]] void Refuse(const char* text) { Fail(QString::fromLatin1(text)); }
[[noreturn]] void SubscriptError() { RaiseRuntimeError(ErrorSubscriptOutOfRange); }

// Areas 2 to 19 pass; AreaNone, AreaRecord and the gap at 1 do not. ReadField and WriteField rely
// on this when they take an area that is neither flag nor name for a UniqueId byte.
bool IsFieldArea(int32_t area) { return area == AreaChanged || area == AreaName || IsUniqueIdArea(area); }

// The header fields of one record; the game-state kinds have no changed flag.
struct HeaderFields {
    // These point into the record inside its array, so they must be used before that array is
    // resized.
    UniqueId* id;
    bool* changed;
    QString* name;
};

template <typename Record>
HeaderFields FieldsOf(Record& record) {
    // Decided at compile time, so Changed is never named for the two record types without it;
    // their null pointer makes the flag read False and a write to it do nothing.
    if constexpr (std::is_same_v<Record, Statistic> || std::is_same_v<Record, EquipmentArea>)
        return {&record.Id, nullptr, &record.Name};
    else
        return {&record.Id, &record.Changed, &record.Name};
}

// An upper bound is one less than the count: 4 gives 5 entries and -1 gives none. Lower bounds
// also give none, where a plain cast would wrap to a huge size.
size_t EntriesFor(int32_t upperBound) { return upperBound < 0 ? 0 : static_cast<size_t>(upperBound) + 1; }

// One kind's array as the engine sees it: bounds, checked access, resizing.
template <typename Record>
struct VectorRecords {
    using Type = Record;
    std::vector<Record>& records;

    int32_t Upper() const { return UpperBoundOf(records); }
    Record& At(int32_t index) {
        // An empty array has upper bound -1, so every index is refused there.
        if (index < 0 || index > Upper()) SubscriptError();
        return records[static_cast<size_t>(index)];
    }
    void Resize(int32_t upperBound) { records.resize(EntriesFor(upperBound)); }
};

// The program's own fonts below 0 always stay: a bound from -10 to -2 keeps
// them all (bound -1), one below -10 is out of range.
struct FontRecords {
    using Type = Font;
    FontList& fonts;

    int32_t Upper() const { return fonts.UpperBound(); }
    Font& At(int32_t index) {
        if (index < FontList::LowerBound || index > Upper()) SubscriptError();
        return fonts[index];
    }
    void Resize(int32_t upperBound) {
        if (upperBound < FontList::LowerBound) SubscriptError();
        fonts.SetUpperBound(upperBound);
    }
};

template <typename Array>
size_t CheckedPlace(int32_t place, const Array& arrays) {
    if (place < 0 || place >= static_cast<int32_t>(arrays.size())) SubscriptError();
    return static_cast<size_t>(place);
}

// Compares with one bit at a time, so neither 0 nor a mask of several bits, such as 3, counts as a
// kind.
bool IsHandledKind(int32_t kind) {
    for (int32_t k = 0; k < ResourceKindCount; ++k)
        if (kind == PowerOfTwo(k)) return true;
    return false;
}

// Calls action with the array of the kind at the place; "Invalid pointer."
// for a kind not handled.
template <typename Action>
void WithArray(int32_t kind, int32_t place, Action&& action) {
    // Each case passes a different wrapper type, so the action must be generic and compile for
    // every record type. The wrapper is a local that refers to the project's array: changes
    // through it stay, but the wrapper must not be kept. The place matters only for sprite sets
    // and tile sets; the other kinds ignore it.
    switch (kind) {
        case ResourceFonts: { FontRecords records{Fonts}; return action(records); }
        case ResourceSpriteSets: {
            VectorRecords<SpriteSet> records{SpriteSets[CheckedPlace(place, SpriteSets)]};
            return action(records);
        }
        case ResourceEffects: { VectorRecords<Effect> records{Effects}; return action(records); }
        case ResourceTileSets: {
            VectorRecords<TileSet> records{TileSets[CheckedPlace(place, TileSets)]};
            return action(records);
        }
        case ResourceDoorSets: { VectorRecords<DoorSet> records{DoorSets}; return action(records); }
        case ResourceVehicleSets: { VectorRecords<VehicleSet> records{VehicleSets}; return action(records); }
        case ResourceEnvironmentObjects: {
            VectorRecords<EnvironmentObject> records{EnvironmentObjects};
            return action(records);
        }
        case ResourceTurretSets: { VectorRecords<TurretSet> records{TurretSets}; return action(records); }
        case ResourceItems: { VectorRecords<Item> records{Items}; return action(records); }
        case ResourceSounds: { VectorRecords<Sound> records{Sounds}; return action(records); }
        case ResourceInputSets: { VectorRecords<InputSet> records{InputSets}; return action(records); }
        case ResourceCustomEvents: { VectorRecords<CustomEvent> records{CustomEvents}; return action(records); }
        case ResourceActorTemplates: {
            VectorRecords<ActorTemplate> records{ActorTemplates};
            return action(records);
        }
        case ResourceStatistics: { VectorRecords<Statistic> records{Statistics}; return action(records); }
        case ResourceEquipmentAreas: {
            VectorRecords<EquipmentArea> records{EquipmentAreas};
            return action(records);
        }
        default: Refuse("Invalid pointer.");
    }
}

HeaderFields RecordFields(int32_t kind, int32_t place, int32_t index) {
    // The pointers stay good after the wrapper is gone because they lead to the record, not to the
    // wrapper.
    HeaderFields fields{};
    WithArray(kind, place, [&](auto& records) { fields = FieldsOf(records.At(index)); });
    return fields;
}

int32_t ReadUpperBound(int32_t kind, int32_t place) {
    // A kind not handled reads as 0 here, while setting its bound or reaching one of its records
    // ends in "Invalid pointer."; a handled kind with no records reads as -1.
    if (!IsHandledKind(kind)) return 0;
    int32_t upper = -1;
    WithArray(kind, place, [&](auto& records) { upper = records.Upper(); });
    return upper;
}

Variant ReadField(const HeaderFields& fields, int32_t area) {
    if (area == AreaChanged) return Variant(fields.changed != nullptr && *fields.changed);
    if (area == AreaName) return Variant(*fields.name);
    // Area 4 gives byte 0 and area 19 byte 15. CheckPairing has already turned away areas outside
    // the header, so the subtraction stays within the sixteen bytes.
    return Variant(fields.id->bytes[static_cast<size_t>(area - AreaUniqueIdFirst)]);
}

// The value as the destination area takes it.
Variant ConvertForArea(const Variant& value, int32_t area) {
    if (area == AreaChanged) return Variant(ValueIsTrue(value));
    if (area == AreaName) return Variant(ValueText(value));
    return Variant(ValueToByte(value));
}

void WriteField(const HeaderFields& fields, int32_t area, const Variant& converted) {
    if (area == AreaChanged) {
        if (fields.changed) *fields.changed = converted.asBoolean();
    } else if (area == AreaName) {
        *fields.name = converted.asText();
    } else {
        fields.id->bytes[static_cast<size_t>(area - AreaUniqueIdFirst)] = converted.asByte();
    }
}

void CopyRecord(int32_t kind, int32_t destinationPlace, int32_t destinationIndex, int32_t sourcePlace,
                int32_t sourceIndex) {
    // The whole record moves, its UniqueId and changed flag included. Both indexes are checked by
    // At before the assignment, so a bad destination leaves the array untouched.
    WithArray(kind, sourcePlace, [&](auto& source) {
        using Record = typename std::remove_reference_t<decltype(source)>::Type;
        // Copied first: the source may be the destination's own array.
        Record copy = source.At(sourceIndex);
        WithArray(kind, destinationPlace, [&](auto& destination) {
            // The inner lambda is compiled for every pairing of record types, and an assignment
            // between different ones must not be. Both calls get the same kind, so at run time the
            // types match.
            if constexpr (std::is_same_v<typename std::remove_reference_t<decltype(destination)>::Type, Record>)
                destination.At(destinationIndex) = std::move(copy);
        });
    });
}

// -------------------------------------------------------- per-body arrays

void SizeBodyFlags(std::vector<SpriteSet>& sets) {
    // Reads the body count from the array itself, so the bodies must be resized first. Bodies that
    // remain keep their flags; only added ones get FitsBody.
    const size_t bodies = SpriteSets[0].size();
    for (SpriteSet& set : sets) set.FittingBodies.resize(bodies, FitsBody);
}

// The body sprite sets now run to upperBound (from oldUpper).
void BodyCountSet(int32_t oldUpper, int32_t upperBound) {
    // Category 9 gets one entry per body, and the flag lists of the other categories follow. The
    // defaults are assigned afresh, while existing records are resized so that their settings for
    // the remaining bodies survive.
    const size_t entries = EntriesFor(upperBound);
    SpriteSets[9].resize(entries);
    DefaultSpriteSet.FittingBodies.assign(entries, FitsBody);
    for (size_t category = 1; category < SpriteSets.size(); ++category)
        if (category != 9) SizeBodyFlags(SpriteSets[category]);
    DefaultItem.ClothingSprites.assign(entries, ClothingEntry{});
    for (Item& item : Items) {
        item.ClothingSprites.resize(entries);
        // Only added bodies are filled with -1: going from bound 2 to 4 touches entries 3 and 4.
        // When the bound shrinks or stays the same the loop does not run.
        for (int32_t body = oldUpper + 1; body <= upperBound; ++body)
            item.ClothingSprites[static_cast<size_t>(body)].Sprites.fill(-1);
    }
}

// Arms follow bodies and sleeves follow shirts.
void SpriteCountSet(int32_t category, int32_t upperBound) {
    // Sets just added have no flag per body yet, so the lists are sized even though the number of
    // bodies is unchanged. Category 8 does the same for category 10 after giving it the same
    // count.
    SizeBodyFlags(SpriteSets[static_cast<size_t>(category)]);
    if (category != 8) return;
    SpriteSets[10].resize(EntriesFor(upperBound));
    SizeBodyFlags(SpriteSets[10]);
}

// New templates start switched off in every body's list, and choices made for the remaining
// templates are kept; the two default records are reset entirely.
void TemplateCountSet(int32_t upperBound) {
    const size_t entries = EntriesFor(upperBound);
    DefaultSpriteSet.AllowedTemplates.assign(entries, TemplateFlagOff);
    DefaultZone.TemplatePasses.assign(entries, TemplateFlagOff);
    for (SpriteSet& body : SpriteSets[0]) body.AllowedTemplates.resize(entries, TemplateFlagOff);
}

void SetUpperBound(int32_t kind, int32_t place, int32_t upperBound) {
    int32_t oldUpper = -1;
    // The old bound has to be read before the resize, because BodyCountSet needs it to tell added
    // bodies from existing ones.
    WithArray(kind, place, [&](auto& records) {
        oldUpper = records.Upper();
        records.Resize(upperBound);
    });
    if (kind == ResourceSpriteSets) {
        if (place == 0)
            BodyCountSet(oldUpper, upperBound);
        else
            SpriteCountSet(place, upperBound);
    } else if (kind == ResourceActorTemplates) {
        TemplateCountSet(upperBound);
    }
}

// ------------------------------------------------------------ validation

bool IsRecordSource(int32_t sourcePlace, int32_t sourceIndex, int32_t sourceArea) {
    return sourcePlace >= 0 && sourceIndex != UpperBoundIndex && sourceArea == AreaRecord;
}

// The refusals that depend on the arguments alone, before anything is read.
void CheckPairing(int32_t destinationPlace, int32_t destinationIndex, int32_t destinationArea, int32_t sourcePlace,
                  int32_t sourceIndex, int32_t sourceArea) {
    // The source is judged first, whatever the destination. With an upper bound as source the area
    // is not looked at, which lets ResourceUpperBound pass AreaRecord.
    if (sourcePlace == ValuePlace) {
        if (destinationPlace < 0) Refuse("Destination is invalid.");
    } else if (sourcePlace < 0) {
        Refuse("Source area is invalid.");
    } else if (sourceIndex != UpperBoundIndex && sourceArea != AreaRecord && !IsFieldArea(sourceArea)) {
        Refuse("Source area is invalid.");
    }
    const bool recordSource = IsRecordSource(sourcePlace, sourceIndex, sourceArea);
    // Reading into the result works for a bound or a header field, never for a whole record. The
    // area is tested before the place, so place -3 with AreaRecord is reported as a bad area.
    if (destinationPlace < 0) {
        if (destinationArea == AreaRecord) Refuse("Destination area is invalid.");
        if (destinationPlace != ValuePlace) Refuse("Destination is invalid.");
        if (recordSource) Refuse("Destination feature is invalid.");
        return;
    }
    // A bound may come from the value, another bound or a header field. Its destination area is
    // ignored.
    if (destinationIndex == UpperBoundIndex) {
        if (recordSource) Refuse("Source area is invalid.");
        return;
    }
    // A whole record can be filled only from a whole record, and below this a single field only
    // from something that is not one.
    if (destinationArea == AreaRecord) {
        if (sourcePlace == ValuePlace) Refuse("Destination feature is invalid.");
        if (!recordSource) Refuse("Source area is invalid.");
        return;
    }
    if (!IsFieldArea(destinationArea)) Refuse("Destination feature is invalid.");
    if (recordSource) Refuse("Source area is invalid.");
}

}  // namespace

Variant TransferResource(int32_t destinationPlace, int32_t destinationIndex, int32_t destinationArea,
                         const Variant& value, int32_t sourcePlace, int32_t sourceIndex, int32_t sourceArea,
                         int32_t kind) {
    if (kind == AllResourceKinds) Refuse("Mode is invalid.");
    CheckPairing(destinationPlace, destinationIndex, destinationArea, sourcePlace, sourceIndex, sourceArea);

    if (IsRecordSource(sourcePlace, sourceIndex, sourceArea)) {
        CopyRecord(kind, destinationPlace, destinationIndex, sourcePlace, sourceIndex);
        return Variant();
    }
    Variant source;
    if (sourcePlace == ValuePlace)
        source = value;
    else if (sourceIndex == UpperBoundIndex)
        source = Variant(ReadUpperBound(kind, sourcePlace));
    else
        source = ReadField(RecordFields(kind, sourcePlace, sourceIndex), sourceArea);

    if (destinationPlace == ValuePlace) return source;
    if (destinationIndex == UpperBoundIndex) {
        // ValueToLong raises before SetUpperBound is entered, so a value that does not fit resizes
        // nothing.
        SetUpperBound(kind, destinationPlace, ValueToLong(source));
        return Variant();
    }
    // Converted before the destination is looked up, so with both a bad value and a bad index the
    // conversion error is the one raised.
    const Variant converted = ConvertForArea(source, destinationArea);
    WriteField(RecordFields(kind, destinationPlace, destinationIndex), destinationArea, converted);
    return Variant();
}

// With five records the answer is 4, so loops run from 0 up to and including it.
int32_t ResourceUpperBound(int32_t kind, int32_t category) {
    return TransferResource(ValuePlace, UpperBoundIndex, AreaNone, Variant(), category, UpperBoundIndex, AreaRecord,
                            kind)
        .asLong();
}

QString ResourceName(int32_t kind, int32_t category, int32_t index) {
    return TransferResource(ValuePlace, UpperBoundIndex, AreaNone, Variant(), category, index, AreaName, kind)
        .asText();
}

}  // namespace tk
