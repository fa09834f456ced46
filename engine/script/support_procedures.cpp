/*
 * Serves the script commands with argument packing, sprite changes, input clearing and sorting.
 * Procedures that are given indexes by a script raise a subscript error through RequireIndex,
 * while ClearControlledMemberInput returns quietly when something is absent. Sorting works out the
 * keys first and then moves keys and elements together, so no element is converted twice.
 */
#include "engine/script/support_procedures.h"

#include "engine/base/conversions.h"
#include "engine/model/actor.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"
#include "engine/model/script_state.h"
#include "engine/script/script_library.h"
#include "engine/script/value_ops.h"

#include <utility>
#include <variant>

namespace tk {

namespace {

template <typename List>
bool InRange(const List& list, int32_t index) {
    return index >= 0 && static_cast<size_t>(index) < list.size();
}

template <typename List>
void RequireIndex(const List& list, int32_t index) {
    if (!InRange(list, index)) RaiseRuntimeError(ErrorSubscriptOutOfRange);
}

QString TrimmedLower(const QString& text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first] == u' ') ++first;
    while (last > first && text[last - 1] == u' ') --last;
    return text.mid(first, last - first).toLower();
}

// What an element is compared by, worked out once per element.
using SortKey = std::variant<double, QString>;

// All keys of one sort must come from the same choice of numeric, because a variant compares by
// the held type before the value.
SortKey KeyOf(const Variant& value, bool numeric) {
    if (numeric) return ToNumber(value);
    return TrimmedLower(ValueText(value));
}

struct Sorter {
    std::vector<Variant>& list;
    std::vector<SortKey> keys;  // keys[k] belongs to list[k]
    bool descending;

    bool Before(const SortKey& x, const SortKey& y) const { return descending ? y < x : x < y; }

    void Swap(int32_t a, int32_t b) {
        std::swap(list[size_t(a)], list[size_t(b)]);
        std::swap(keys[size_t(a)], keys[size_t(b)]);
    }

    void Sort(int32_t low, int32_t high) {
        int32_t i = low;
        int32_t j = high;
        // Copied, not referenced, since the swaps below may move the pivot's key. Taking half the
        // distance from low avoids the overflow that low + high could give.
        const SortKey pivot = keys[size_t(low + (high - low) / 2)];
        do {
            while (Before(keys[size_t(i)], pivot) && i < high) ++i;
            while (low < j && Before(pivot, keys[size_t(j)])) --j;
            // Equal positions are swapped too, so that both indexes step on and the loop ends even
            // when all keys are equal. For 3, 1, 2 the pivot is 1: the first pass swaps 3 and 1,
            // leaving i at 1 and j at 0, and the call for 1..2 then orders 3 and 2.
            if (i <= j) {
                Swap(i, j);
                ++i;
                --j;
            }
        } while (j >= i);
        // The smaller side first keeps the recursion shallow.
        if (j - low < high - i) {
            if (low < j) Sort(low, j);
            if (i < high) Sort(i, high);
        } else {
            if (i < high) Sort(i, high);
            if (low < j) Sort(low, j);
        }
    }
};

}  // namespace

Variant PackArguments(const std::vector<ScriptValue>& arguments, int32_t lastIndex, int32_t firstIndex) {
    // A range that ends before it starts means that no arguments were given, and is not an error.
    if (lastIndex < firstIndex) return Variant(std::vector<Variant>{});
    RequireIndex(arguments, firstIndex);
    const ScriptValue& first = arguments[size_t(firstIndex)];
    // Both collection forms return before lastIndex is checked, so only the first argument has to
    // exist for them.
    if (first.ObjectType == ObjectType::CollectionHandle) return Variant(CollectionItems(first));
    if (first.Value.isArray()) return Variant(ArrayElements(first.Value));
    RequireIndex(arguments, lastIndex);
    std::vector<Variant> values;
    values.reserve(size_t(lastIndex - firstIndex) + 1);
    for (int32_t k = firstIndex; k <= lastIndex; ++k) values.push_back(arguments[size_t(k)].Value);
    return Variant(std::move(values));
}

int32_t GetSafeUBound(const Variant& value) {
    if (value.isList()) return UpperBoundOf(value.asList());
    if (value.type() == Variant::StringArray) return UpperBoundOf(value.asTexts());
    if (value.type() == Variant::LongArray) return UpperBoundOf(value.asLongs());
    return -1;
}

void SetActorSpritePart(int32_t mapIndex, int32_t actorIndex, int32_t part, int32_t spriteIndex) {
    if (part < 0 || part >= SpritePartCount || !Maps.Contains(mapIndex)) RaiseRuntimeError(ErrorSubscriptOutOfRange);
    std::vector<Actor>& actors = Maps[mapIndex].Actors;
    RequireIndex(actors, actorIndex);
    const bool body = part == PartBody || part == PartArms;
    const std::vector<SpriteSet>& bodies = SpriteSets[PartBody];
    // Checked before anything changes, so that a refused sprite leaves the actor whole.
    if (body && spriteIndex >= 0) RequireIndex(bodies, spriteIndex);

    Actor& actor = actors[size_t(actorIndex)];
    // Stored for any part; the branches below then bring the partner into line. Setting PartArms
    // to 5 also sets PartBody to 5 and takes the shape from body sprite 5, so arms are checked
    // against the body list.
    actor.SpritePartIndex[size_t(part)] = spriteIndex;
    if (body) {
        actor.SpritePartIndex[PartBody] = spriteIndex;
        actor.SpritePartIndex[PartArms] = spriteIndex;
        actor.BodyShape = spriteIndex >= 0 ? bodies[size_t(spriteIndex)].Collision : DefaultCollisionShape;
    } else if (part == PartShirt || part == PartSleeves) {
        actor.SpritePartIndex[PartShirt] = spriteIndex;
        actor.SpritePartIndex[PartSleeves] = spriteIndex;
    }
}

void ClearControlledMemberInput() {
    // Each link from player to party member to actor is tested before it is followed, so this may
    // be called when there is no player, party or map.
    if (!InRange(Players, LocalPlayer)) return;
    const Player& player = Players[size_t(LocalPlayer)];
    if (!InRange(player.Party, player.ControlledMember) || !Maps.Contains(player.MapIndex)) return;
    std::vector<Actor>& actors = Maps[player.MapIndex].Actors;
    const int32_t actorIndex = player.Party[size_t(player.ControlledMember)].ActorIndex;
    if (!InRange(actors, actorIndex)) return;
    Actor& actor = actors[size_t(actorIndex)];
    actor.MovementX = 0;
    actor.MovementY = 0;
    actor.MovementZ = 0;
    actor.Accelerating = 0;
    actor.Strafing = 0;
}

void SortCollection(std::vector<Variant>& list, int32_t low, int32_t high, bool descending, bool numeric) {
    // An empty or one-element range is sorted already (and has no middle to
    // take a pivot from when empty).
    if (low >= high) return;
    RequireIndex(list, low);
    RequireIndex(list, high);
    // The keys cover the whole list so that one index serves both, but only low..high are filled.
    // All of them are made before the first swap, so a conversion that raises leaves the list in
    // its old order.
    Sorter sorter{list, std::vector<SortKey>(list.size()), descending};
    for (int32_t k = low; k <= high; ++k) sorter.keys[size_t(k)] = KeyOf(list[size_t(k)], numeric);
    sorter.Sort(low, high);
}

}  // namespace tk
