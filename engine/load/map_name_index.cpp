#include "engine/load/map_name_index.h"

#include "engine/load/id_lookup.h"
#include "engine/model/game_map.h"

#include <QHash>
#include <QString>

#include <algorithm>
#include <array>
#include <unordered_map>
#include <vector>

namespace tk {

namespace {

// What a record was indexed under.
struct Entry {
    const GameMap* record = nullptr;
    QString key;  // the name case-folded
    UniqueId id;
    bool interface = false;
};

// Per kind the indices of each name and identifier, ascending.
struct KindIndex {
    QHash<QString, std::vector<int32_t>> names;
    std::unordered_map<UniqueId, std::vector<int32_t>, detail::UniqueIdHash> ids;
};

struct MapNameIndex {
    uint64_t stamp = 0;  // no list has stamp 0
    std::vector<Entry> entries;  // per record of Maps, from 0
    std::array<KindIndex, 2> kinds;  // maps, interfaces
};

MapNameIndex index;

void InsertSorted(std::vector<int32_t>& list, int32_t m) {
    list.insert(std::lower_bound(list.begin(), list.end(), m), m);
}

void Erase(std::vector<int32_t>& list, int32_t m) {
    const auto found = std::lower_bound(list.begin(), list.end(), m);
    if (found != list.end() && *found == m) list.erase(found);
}

void Enter(int32_t m) {
    const GameMap& map = Maps[m];
    Entry& entry = index.entries[size_t(m)];
    entry = Entry{&map, map.Name.toCaseFolded(), map.Id, map.IsInterface};
    KindIndex& kind = index.kinds[entry.interface ? 1 : 0];
    InsertSorted(kind.names[entry.key], m);
    InsertSorted(kind.ids[entry.id], m);
}

void Forget(int32_t m) {
    const Entry& entry = index.entries[size_t(m)];
    KindIndex& kind = index.kinds[entry.interface ? 1 : 0];
    if (const auto names = kind.names.find(entry.key); names != kind.names.end()) Erase(*names, m);
    if (const auto ids = kind.ids.find(entry.id); ids != kind.ids.end()) Erase(ids->second, m);
}

// Takes in what was appended, or makes the index anew after anything else.
void Follow() {
    const size_t count = size_t(Maps.UpperBound() + 1);
    if (index.stamp != Maps.Stamp() || index.entries.size() > count) {
        index = MapNameIndex{};
        index.stamp = Maps.Stamp();
    }
    const size_t first = index.entries.size();
    index.entries.resize(count);
    for (size_t m = first; m < count; ++m) Enter(int32_t(m));
}

// The first of the candidates that still holds what it was indexed under;
// stale is set when one no longer does.
template <typename Holds>
int32_t FirstHolding(const std::vector<int32_t>& candidates, bool interface, Holds holds, bool& stale) {
    for (const int32_t m : candidates) {
        const GameMap& map = Maps[m];
        if (&map == index.entries[size_t(m)].record && map.IsInterface == interface && holds(map)) return m;
        stale = true;
        return -1;
    }
    return -1;
}

template <typename Candidates, typename Holds>
int32_t Find(bool interface, Candidates candidates, Holds holds) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        Follow();
        const std::vector<int32_t>* list = candidates(index.kinds[interface ? 1 : 0]);
        if (list == nullptr) return -1;
        bool stale = false;
        const int32_t found = FirstHolding(*list, interface, holds, stale);
        if (!stale) return found;
        // A record changed in place without a refresh: the index is made anew.
        index.stamp = 0;
    }
    return -1;
}

}  // namespace

int32_t FindMapByName(QStringView name, bool interface) {
    const QString key = name.toString().toCaseFolded();
    return Find(
        interface,
        [&](const KindIndex& kind) -> const std::vector<int32_t>* {
            const auto found = kind.names.constFind(key);
            return found == kind.names.constEnd() ? nullptr : &*found;
        },
        [&](const GameMap& map) { return map.Name.compare(name, Qt::CaseInsensitive) == 0; });
}

int32_t FindMapById(const UniqueId& id, bool interface) {
    return Find(
        interface,
        [&](const KindIndex& kind) -> const std::vector<int32_t>* {
            const auto found = kind.ids.find(id);
            return found == kind.ids.end() ? nullptr : &found->second;
        },
        [&](const GameMap& map) { return map.Id == id; });
}

void RefreshMapIndex(int32_t m) {
    Follow();
    if (m < 0 || size_t(m) >= index.entries.size()) return;
    Forget(m);
    Enter(m);
}

}  // namespace tk
