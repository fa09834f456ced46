/*
 * Independent helpers without shared state: they work on their arguments alone, and two of them
 * change those arguments in place.
 */
#include "engine/formats/editor_map_helpers.h"

#include <algorithm>

namespace tk {

bool CollisionShapesEqual(const CollisionShape& a, const CollisionShape& b) {
    return a.rotates == b.rotates && a.polygonHeight == b.polygonHeight && a.x1 == b.x1 && a.y1 == b.y1 &&
           a.x2 == b.x2 && a.y2 == b.y2 && a.z1 == b.z1 && a.z2 == b.z2 && a.points == b.points;
}

void OffsetByDirectionFlag(int32_t stepWord, int32_t& x, int32_t& y, int32_t step) {
    if (stepWord < 0 || (stepWord & 1) == 0) return;
    // West, then clockwise: the x and y of one step.
    constexpr int32_t dx[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
    constexpr int32_t dy[8] = {0, -1, -1, -1, 0, 1, 1, 1};
    const int32_t bits = stepWord & 0x3FC;
    for (int32_t direction = 0; direction < 8; ++direction) {
        // The match is exact, so a word with two direction bits moves nothing. Word 17 with step
        // 32 leaves 16, which is 4 << 2: direction 2, so y drops by 32 and x stays.
        if (bits != (4 << direction)) continue;
        // Route steps are small; wrapping keeps an extreme value defined.
        x = int32_t(uint32_t(x) + uint32_t(int64_t(dx[direction]) * step));
        y = int32_t(uint32_t(y) + uint32_t(int64_t(dy[direction]) * step));
        return;
    }
}

void ShiftIndexesFrom(std::vector<int32_t>& list, int32_t upperBound, int32_t firstIndex, int32_t delta) {
    // Signed 64-bit arithmetic makes this -1 for an empty list, so the loop does not run. With
    // firstIndex 3 and delta -1, the entries 2, 3, 5 become 2, 2, 4.
    const int64_t last = std::min<int64_t>(upperBound, int64_t(list.size()) - 1);
    for (int64_t i = 0; i <= last; ++i) {
        int32_t& entry = list[size_t(i)];
        if (entry >= firstIndex) entry = int32_t(uint32_t(entry) + uint32_t(delta));
    }
}

QString FormatUniqueIdHex(const UniqueId& id) {
    static const char digits[] = "0123456789ABCDEF";
    QString text;
    text.reserve(32);
    for (uint8_t byte : id.bytes) {
        // The high half of the byte goes first: 0x3F becomes "3F".
        text += QLatin1Char(digits[byte >> 4]);
        text += QLatin1Char(digits[byte & 15]);
    }
    return text;
}

}  // namespace tk
