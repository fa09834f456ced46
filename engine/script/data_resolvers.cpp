/*
 * Turns names written in scripts into indices of the game's data tables. Each resolver hands its
 * table and its message to Lookup, which normalises the text, scans for the lowest matching record
 * and otherwise raises or gives -1. The Resolve functions wrap that index as a typed ScriptValue,
 * while the Find functions return it bare. Item names first go through the words "this" and
 * "relate", which read the top call frame, and sprites and tile-sets first pick one table out of
 * an array by category.
 */
#include "engine/script/data_resolvers.h"

#include "engine/base/types.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"
#include "engine/model/script_state.h"
#include "engine/script/resolver_rules.h"

#include <array>
#include <vector>

namespace tk {

namespace {

// The lowest index whose record's name matches the normalised text, -1 none.
template <typename Record>
int32_t FindByName(const std::vector<Record>& table, const QString& normalized) {
    // The bound is inclusive. Record names are normalised anew on each search, so the cost grows
    // with the table.
    for (int32_t i = 0; i <= UpperBoundOf(table); ++i) {
        if (NormalizeScriptingId(table[static_cast<size_t>(i)].Name) == normalized) return i;
    }
    return -1;
}

// One lookup of the family: the allow-empty rule, the search, the message
// (%1 the caller's text) when nothing matches.
template <typename Record>
int32_t Lookup(const std::vector<Record>& table, const QString& text, bool raise, bool allowEmpty,
               const char* notFound) {
    const QString normalized = NormalizeScriptingId(text);
    // Without allowEmpty an empty text goes on to the search, where a record whose name also
    // normalises to nothing would match before an error is considered.
    if (allowEmpty && normalized.isEmpty()) return -1;
    const int32_t index = FindByName(table, normalized);
    if (index < 0) RaiseIf(raise, QString::fromLatin1(notFound).arg(text));
    return index;
}

// The sets of one sprite type or tile-set layer; none for a number outside
// the range, so that a caller's slip finds nothing rather than reading past
// the array.
template <typename Record, size_t N>
const std::vector<Record>& Category(const std::array<std::vector<Record>, N>& sets, int32_t category) {
    // Static because the function returns a reference: an empty table made for the call would be
    // gone when the caller reads it.
    static const std::vector<Record> none;
    return category >= 0 && static_cast<size_t>(category) < N ? sets[static_cast<size_t>(category)] : none;
}

// The container is part of a value's identity when dispatch.cpp compares targets, so a kind must
// keep using the same one: 0 for items and effects, -1 for the other kinds here.
ScriptValue Wrapped(ObjectType type, int32_t index, int32_t container) { return {type, Variant(index), container}; }

}  // namespace

int32_t FindTeamIndex(const QString& text, bool raise, bool allowEmpty) {
    return Lookup(Teams, text, raise, allowEmpty, "Team \"%1\" does not exist.");
}

ScriptValue ResolveStatisticId(const QString& text, bool raise) {
    return Wrapped(ObjectType::Statistic, Lookup(Statistics, text, raise, false, "Statistic \"%1\" does not exist."),
                   -1);
}

int32_t FindSoundIndex(const QString& text, bool raise) {
    return Lookup(Sounds, text, raise, false, "Sound/Music \"%1\" does not exist.");
}

ScriptValue ResolveItemId(const QString& text, bool raise, bool allowEmpty) {
    const QString normalized = NormalizeScriptingId(text);
    // These two words are tested before the table, so an item record of that name cannot be
    // reached by it.
    if (normalized == u"this" || normalized == u"relate") {
        const bool isThis = normalized == u"this";
        int32_t item = -1;
        // With no script running there is no frame to read. The item then stays -1 and takes the
        // same path as a frame that has no item.
        if (!CallStack.empty()) item = isThis ? TopFrame().ThisItem : TopFrame().Related[RelatedItem];
        if (item < 0) {
            RaiseIf(raise, isThis ? QStringLiteral("Item \"this\" cannot be used as this script does not belong to an "
                                                   "item.")
                                  : QStringLiteral("Item \"relate\" cannot be used as this script does not relate to "
                                                   "an item."));
            // Reached when raise is off: whichever negative number the frame held, the caller sees
            // -1.
            item = -1;
        }
        return Wrapped(ObjectType::Item, item, 0);
    }
    return Wrapped(ObjectType::Item, Lookup(Items, text, raise, allowEmpty, "Item/Magic \"%1\" does not exist."), 0);
}

ScriptValue ResolveInputSetId(const QString& text, bool raise) {
    return Wrapped(ObjectType::Input, Lookup(InputSets, text, raise, false, "Input set \"%1\" does not exist."), -1);
}

ScriptValue ResolveControlId(const QString& text, bool raise) {
    return Wrapped(ObjectType::Input, Lookup(InputControls, text, raise, false, "Control \"%1\" does not exist."),
                   -1);
}

ScriptValue ResolveEquipmentAreaId(const QString& text, bool raise) {
    return Wrapped(ObjectType::EquipmentArea,
                   Lookup(EquipmentAreas, text, raise, false, "Area of equipment \"%1\" does not exist."), -1);
}

ScriptValue ResolveActorTemplateId(const QString& text, bool raise) {
    return Wrapped(ObjectType::ActorTemplate,
                   Lookup(ActorTemplates, text, raise, false, "Actor template \"%1\" does not exist."), -1);
}

int32_t FindSpriteIndex(const QString& text, int32_t spriteType, bool raise) {
    const std::vector<SpriteSet>& sets = Category(SpriteSets, spriteType);
    // "(none)" is the name of no sprite: it clears silently unless a set is so named.
    const bool none = NormalizeScriptingId(text) == u"(none)";
    return Lookup(sets, text, raise && !none, false,
                  "Sprite \"%1\" does not exist. Ensure you picked the correct sprite type.");
}

int32_t FindTileSetIndex(const QString& text, int32_t layer, bool allowEmpty, bool raise) {
    // A layer outside the array gives an empty table, so the caller gets -1 or, with raise, the
    // same message as for an unknown name.
    return Lookup(Category(TileSets, layer), text, raise, allowEmpty,
                  "Tile-set \"%1\" does not exist. Ensure you picked the correct tile-set layer.");
}

ScriptValue ResolveEffectId(const QString& text, bool raise, bool allowEmpty) {
    return Wrapped(ObjectType::Effect, Lookup(Effects, text, raise, allowEmpty, "Effect \"%1\" does not exist."), 0);
}

}  // namespace tk
