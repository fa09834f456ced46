/*
 * Packs and unpacks the integers that hold movements, and puts a movement into words.
 * DirectionOptionBit and DirectionOption convert between options and bits, and list entries are
 * told apart by their sign bit, set for delays and clear for steps.
 */
#include "editor/dialogs/movement_rules.h"

#include "engine/base/globals_group.h"

#include <algorithm>
#include <cmath>

namespace tk {

#define TK_MOVEMENT_GLOBALS(X) X(MovementValue, 0) X(MovementText) X(MovementList)
TK_MOVEMENT_GLOBALS(TK_DEFINE_GLOBAL)
void MovementGlobals::Reset() { TK_MOVEMENT_GLOBALS(TK_RESET_GLOBAL) }

int32_t SetMovementBits(int32_t value, int32_t bits, int32_t mask) { return (value & ~mask) | bits; }

int32_t DirectionOptionBit(int k) {
    if (k < 1 || k >= AutoMoveDirectionCount) return 0;
    return int32_t{1} << (k + 1);
}

int DirectionOption(int32_t value) {
    const int32_t field = value & AutoMoveDirectionMask;
    if (field == 0) return 0;
    // Option k sits at bit k + 1, so 4 gives log2 2 and option 1. Bits 2 and 3 together, 12, give
    // 3.58, rounded to 4, hence option 3; bit 18 alone gives 17, cut to 16.
    const int k = static_cast<int>(std::nearbyint(std::log2(static_cast<double>(field)))) - 1;
    return std::clamp(k, 1, AutoMoveDirectionCount - 1);
}

QString AutoMovementText(int32_t value, const AutoMovementCaptions& captions) {
    const bool move = (value & AutoMoveMove) != 0;
    const bool face = (value & AutoMoveFace) != 0;
    QString text;
    if (move && face)
        text = QStringLiteral("Walk");
    else if (move)
        text = captions.move;
    else if (face)
        text = captions.face;
    if (!text.isEmpty()) {
        text += u' ' + captions.directions[static_cast<size_t>(DirectionOption(value))];
        if (value & AutoMoveNoCollide) text += QStringLiteral(" (NoCollide)");
        if (value & AutoMoveSameArea) text += QStringLiteral(" (SameArea)");
    }
    return text.remove(u'&');
}

int32_t MovementStep(int buttonIndex, int action) {
    static constexpr int32_t actions[] = {AutoMoveMove | AutoMoveFace, AutoMoveMove, AutoMoveFace};
    // Button 0 with action 0 gives 4 | 3 = 7; an action outside 0 to 2 takes the nearest one.
    return (int32_t{1} << (buttonIndex + 2)) | actions[std::clamp(action, 0, 2)];
}

int32_t MovementDelay(int32_t milliseconds) { return (milliseconds & ~MovementDelayFlag) | MovementDelayFlag; }

bool IsMovementDelay(int32_t entry) { return (entry & MovementDelayFlag) != 0; }

int32_t MovementDelayMilliseconds(int32_t entry) { return entry & ~MovementDelayFlag; }

}  // namespace tk
