/*
 * Lets callers reach the project's record lists by a list code and a category instead of by vector
 * type, so reference handling is written once for all kinds. WithList turns the pair into a
 * pointer to the concrete vector, or null, and the bound, identifier and search functions each
 * hand it a generic visitor. Fonts take a branch of their own in each of these, because they sit
 * in a FontList whose indices start below 0. Searches answer -1 for the none identifier and -2 for
 * one that is not found.
 */
#include "engine/model/resources.h"

#include "engine/model/game_state.h"

#include <algorithm>

namespace tk {

void FontList::SetUpperBound(int32_t upperBound) {
    // The clamp protects the ten entries below 0: a bound of -1 gives -1 + 10 + 1 = 10 entries,
    // and a bound of 2 gives 13.
    if (upperBound < -1) upperBound = -1;
    fonts_.resize(static_cast<size_t>(static_cast<int64_t>(upperBound) - LowerBound + 1));
}

void FontList::Reset(int32_t upperBound) {
    // Clearing first makes the resize build every entry anew, including those below 0 that
    // SetUpperBound alone would keep.
    fonts_.clear();
    SetUpperBound(upperBound);
}

int32_t FindTileSetById(int32_t tileSetType, const UniqueId& id) {
    // A type out of range has no list to search, so a real identifier counts as not found, just as
    // in an empty list.
    if (tileSetType < 0 || tileSetType >= TileSetTypeCount) return id == UniqueIdNone ? -1 : -2;
    return FindRecordById(TileSets[static_cast<size_t>(tileSetType)], id);
}

int32_t FindEffectById(const UniqueId& id) { return FindRecordById(Effects, id); }

namespace {

template <typename Record>
const Record* At(const std::vector<Record>& records, int32_t index) {
    return index >= 0 && static_cast<size_t>(index) < records.size() ? &records[static_cast<size_t>(index)] : nullptr;
}

template <typename Record, size_t N>
const std::vector<Record>* Category(const std::array<std::vector<Record>, N>& lists, int32_t category) {
    return category >= 0 && static_cast<size_t>(category) < N ? &lists[static_cast<size_t>(category)] : nullptr;
}

// Calls visit(records) with the list that (list, category) names, or with
// nullptr when there is none.
template <typename Visit>
auto WithList(ResourceList list, int32_t category, Visit visit) {
    switch (list) {
        case ResourceList::TileSets: return visit(Category(TileSets, category));
        case ResourceList::SpriteSets: return visit(Category(SpriteSets, category));
        case ResourceList::Effects: return visit(&Effects);
        case ResourceList::Sounds: return visit(&Sounds);
        case ResourceList::DoorSets: return visit(&DoorSets);
        case ResourceList::Items: return visit(&Items);
        case ResourceList::Fonts: break;
        case ResourceList::Teams: return visit(&Teams);
        case ResourceList::ActorTemplates: return visit(&ActorTemplates);
        case ResourceList::Statistics: return visit(&Statistics);
        case ResourceList::EquipmentAreas: return visit(&EquipmentAreas);
        case ResourceList::InputSets: return visit(&InputSets);
    }
    // The cast gives the generic visitor a record type to be instantiated with, which a bare
    // nullptr lacks. Fonts and codes outside the enumeration end up here.
    return visit(static_cast<const std::vector<Font>*>(nullptr));
}

}  // namespace

// The project's fonts are the ones from index 0; the program's own below 0
// are never stored.
int32_t ListUpperBound(ResourceList list, int32_t category) {
    if (list == ResourceList::Fonts) return Fonts.UpperBound();
    return WithList(list, category, [](const auto* records) { return records ? UpperBoundOf(*records) : -1; });
}

UniqueId ListIdOf(ResourceList list, int32_t category, int32_t index) {
    if (list == ResourceList::Fonts) return index >= 0 && index <= Fonts.UpperBound() ? Fonts[index].Id : UniqueIdNone;
    return WithList(list, category, [&](const auto* records) {
        const auto* record = records ? At(*records, index) : nullptr;
        return record ? record->Id : UniqueIdNone;
    });
}

int32_t FindInList(ResourceList list, int32_t category, const UniqueId& id) {
    return FindInListAfter(list, category, id, -1);
}

int32_t FindInListAfter(ResourceList list, int32_t category, const UniqueId& id, int32_t after) {
    if (id == UniqueIdNone) return -1;
    // Anything below -1 counts as -1, so from is never negative and its cast to size_t holds;
    // after = 4 starts at 5.
    const int32_t from = std::max(after, -1) + 1;
    if (list == ResourceList::Fonts) {
        for (int32_t i = from; i <= Fonts.UpperBound(); ++i)
            if (Fonts[i].Id == id) return i;
        return -2;
    }
    // The list is chosen once, not for each record compared.
    return WithList(list, category, [&](const auto* records) {
        if (records != nullptr)
            for (size_t i = size_t(from); i < records->size(); ++i)
                if ((*records)[i].Id == id) return int32_t(i);
        return int32_t(-2);
    });
}

UniqueId StoredReferenceId(ResourceList list, int32_t category, int32_t index, const UniqueId& keptId,
                           InheritRule inherit) {
    // A negative index can't be in range, so the list isn't consulted for it.
    const int32_t upperBound = index >= 0 ? ListUpperBound(list, category) : -1;
    return StoredReferenceId(
        index, keptId, upperBound, [&](int32_t i) { return ListIdOf(list, category, i); }, inherit);
}

}  // namespace tk
