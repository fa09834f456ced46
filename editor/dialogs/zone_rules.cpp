/*
 * Reads and writes a zone's pass flags in the opposite sense, 1 for pass and 0 for blocked, with a
 * missing flag read as blocked.
 */
#include "editor/dialogs/zone_rules.h"

#include <algorithm>

namespace tk {

bool ZoneTemplateBlocked(const Zone& zone, int32_t templateIndex) {
    if (templateIndex < 0) return false;
    return size_t(templateIndex) >= zone.TemplatePasses.size() || zone.TemplatePasses[size_t(templateIndex)] == 0;
}

void SetZoneTemplateBlocked(Zone& zone, int32_t templateIndex, bool blocked, int32_t templateCount) {
    if (templateIndex < 0) return;
    const size_t size = size_t(std::max(templateCount, templateIndex + 1));
    // Only ever grows: with 2 flags, index 4 and count 3, the size becomes 5.
    if (zone.TemplatePasses.size() < size) zone.TemplatePasses.resize(size, 0);
    zone.TemplatePasses[size_t(templateIndex)] = blocked ? 0 : 1;
}

}  // namespace tk
