#pragma once

// The zone dialog's rules over its record: the per-template pass flags that
// the list shows as blocked templates.

#include "engine/model/map_objects.h"

#include <cstdint>

namespace tk {

// A template is blocked (its entry checked) when its actors do not pass; a
// template past the stored flags has the flag 0.
bool ZoneTemplateBlocked(const Zone& zone, int32_t templateIndex);
// Stores the check of a template's entry, padding the flags with 0 up to
// the template count (and the index).
void SetZoneTemplateBlocked(Zone& zone, int32_t templateIndex, bool blocked, int32_t templateCount);

}  // namespace tk
