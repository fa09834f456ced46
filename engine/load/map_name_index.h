#pragma once

// The maps and interfaces of Maps by name and by identifier: the one index
// that resolving map references, finding map files and the load order
// share. It follows Maps by itself: records appended are taken in at the
// next look-up, and a removal, a resize or a new list (Maps' stamp) makes
// it anew. A record whose name, identifier or kind is changed in place is
// taken in again through RefreshMapIndex.

#include "engine/base/types.h"

#include <QStringView>

#include <cstdint>

namespace tk {

// The first index (from 0 up) of a map, or with interface an interface,
// whose name equals the given one without regard to case; -1 when none.
int32_t FindMapByName(QStringView name, bool interface);
// The same by identifier.
int32_t FindMapById(const UniqueId& id, bool interface);
// The record's name, identifier or kind changed.
void RefreshMapIndex(int32_t index);

}  // namespace tk
