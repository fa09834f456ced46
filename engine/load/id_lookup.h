#pragma once

// The look-up by identifier that every linking procedure shares: the first
// record of a list, from index 0 up, whose identifier equals a given one.
// While a LinkingPass is open a list that is searched more than a few times
// gets an identifier-to-index table, built once and kept for the pass; a
// table is built anew when its list has moved or changed its length.

#include "engine/base/types.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace tk::detail {

struct UniqueIdHash {
    size_t operator()(const UniqueId& id) const noexcept {
        uint64_t low = 0, high = 0;
        std::memcpy(&low, id.bytes.data(), 8);
        std::memcpy(&high, id.bytes.data() + 8, 8);
        return static_cast<size_t>(low ^ (high * 0x9E3779B97F4A7C15ull));
    }
};

struct IdTable {
    const void* data = nullptr;
    size_t size = 0;
    int32_t searches = 0;
    bool built = false;
    std::unordered_map<UniqueId, int32_t, UniqueIdHash> positions;
};

// The table of the list at key for the pass in force, when the list has been
// searched often enough in it to be worth one; nullptr otherwise (no pass
// open, or a list searched only a few times so far). A table whose list no
// longer has this data and size comes back emptied.
IdTable* PassTable(const void* key, const void* data, size_t size);

// The position of the first record whose Id equals id; -1 when there is
// none. The none identifier names no record and is never found.
template <typename Record>
int32_t FindFirstById(const std::vector<Record>& list, const UniqueId& id) {
    if (id == UniqueIdNone) return -1;
    if (IdTable* table = PassTable(&list, list.data(), list.size())) {
        if (!table->built) {
            table->positions.reserve(list.size());
            // emplace keeps the first position of an identifier held twice.
            for (size_t i = 0; i < list.size(); ++i) table->positions.emplace(list[i].Id, static_cast<int32_t>(i));
            table->built = true;
        }
        const auto found = table->positions.find(id);
        return found == table->positions.end() ? -1 : found->second;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].Id == id) return static_cast<int32_t>(i);
    }
    return -1;
}

// The linking rule for a reference (index, id) into list: -1, -3 and other
// negative indices but -2 are left alone; a found record gives its position;
// otherwise the none identifier turns -2 into -1 and, when completing, gives
// an index inside the list the identifier of the record there (an index
// outside it has no record and becomes -1); any other identifier gives -2.
template <typename Record>
void LinkByRule(int32_t& index, UniqueId& id, const std::vector<Record>& list, bool complete) {
    if (index < 0 && index != -2) return;
    const int32_t found = FindFirstById(list, id);
    if (found >= 0) {
        index = found;
    } else if (id != UniqueIdNone) {
        index = -2;
    } else if (index == -2) {
        index = -1;
    } else if (complete) {
        if (static_cast<size_t>(index) < list.size()) {
            id = list[static_cast<size_t>(index)].Id;
        } else {
            index = -1;
        }
    }
}

}  // namespace tk::detail
