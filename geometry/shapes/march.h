#pragma once

// The unit-step walk along a segment that the grid tests and the painter share.

#include <algorithm>
#include <cmath>

namespace calvix::detail {

// Beyond 2^24 a Single no longer grows by 1.0. Every sample whose walking
// coordinate lies below -2^24 is far outside any grid, so a stalled walk
// resumes at -2^24; one that stalls above +2^24 ends.
inline bool StepOn(float& u) {
    constexpr float stallLimit = 16777216.0f;  // 2^24
    const float next = u + 1.0f;
    if (next != u) {
        u = next;
        return true;
    }
    if (u < -stallLimit) {
        u = -stallLimit;
        return true;
    }
    return false;
}

// Calls visit(x, y) at every sample from the smaller to the larger coordinate
// of the major axis (|dx| > |dy|, ties to y) in steps of 1.0, the other
// coordinate slope * step + intercept, all as Singles; stops early when visit
// returns true and answers whether it did.
template <typename Visit>
bool MarchSegment(float x0, float y0, float x1, float y1, Visit&& visit) {
    const float dx = x1 - x0, dy = y1 - y0;
    if (std::fabs(dx) > std::fabs(dy)) {
        const float m = dy / dx;
        const float b = y0 - x0 * m;
        const float end = std::max(x0, x1);
        for (float u = std::min(x0, x1); u <= end;) {
            if (visit(u, u * m + b)) return true;
            if (!StepOn(u)) break;
        }
    } else {
        const float m = dx / dy;
        const float b = x0 - y0 * m;
        const float end = std::max(y0, y1);
        for (float v = std::min(y0, y1); v <= end;) {
            if (visit(v * m + b, v)) return true;
            if (!StepOn(v)) break;
        }
    }
    return false;
}

}  // namespace calvix::detail
