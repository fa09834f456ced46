#pragma once

// An actor's automatic movement (a bit field: move, face, one direction,
// and two restrictions while moving) and the movement lists of scripts (steps
// of such values and delays), with the texts that describe them.

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace tk {

inline constexpr int32_t AutoMoveMove = 1;
inline constexpr int32_t AutoMoveFace = 2;
// Bits 2 to 18: at most one of them, the direction (bit 18 has no option).
inline constexpr int32_t AutoMoveDirectionMask = 0x7FFFC;
inline constexpr int32_t AutoMoveNoCollide = 1 << 19;
inline constexpr int32_t AutoMoveSameArea = 1 << 20;
inline constexpr int32_t AutoMoveDirectionCount = 17;  // option 0 is no direction

// A movement list entry with this bit set is a delay of bits 0 to 30 milliseconds.
inline constexpr int32_t MovementDelayFlag = INT32_MIN;

// The value being edited by the auto-movement dialog and its description;
// both outlive the dialog until a caller sets the value again.
extern int32_t MovementValue;
extern QString MovementText;
// The movement list being edited by the movement list dialog: its steps.
extern std::vector<int32_t> MovementList;

struct MovementGlobals {
    static void Reset();
};

// (value and not mask) or bits.
int32_t SetMovementBits(int32_t value, int32_t bits, int32_t mask);
// The bit of direction option k (1 to 16); 0 for option 0 and out of range.
int32_t DirectionOptionBit(int k);
// The option shown for the value's direction field: 0 when it is empty,
// else log2 of it less one, kept within the options for fields no option
// makes (several bits, or bit 18 alone).
int DirectionOption(int32_t value);

// The captions the description is made of, as the dialog shows them.
struct AutoMovementCaptions {
    QString move = QStringLiteral("&Move");
    QString face = QStringLiteral("&Face");
    std::array<QString, AutoMoveDirectionCount> directions{
        QStringLiteral("No &Direction"),   QStringLiteral("&Left"),
        QStringLiteral("L&eft-Up"),        QStringLiteral("&Up"),
        QStringLiteral("R&ight-Up"),       QStringLiteral("&Right"),
        QStringLiteral("Ri&ght-Down"),     QStringLiteral("&Down"),
        QStringLiteral("D&own-Left"),      QStringLiteral("Their Left"),
        QStringLiteral("Their Right"),     QStringLiteral("Forward"),
        QStringLiteral("Backward"),        QStringLiteral("R&andom"),
        QStringLiteral("Ra&ndom (Different)"), QStringLiteral("&Towards Player(s)"),
        QStringLiteral("A&way from Player(s)")};
};

// "Walk", Move's or Face's caption, then the direction's caption and the
// tags of the restrictions set ("(NoCollide)", "(SameArea)"), without "&";
// empty when the value neither moves nor faces.
QString AutoMovementText(int32_t value, const AutoMovementCaptions& captions);

// The movement list's steps: button index 0 to 15 gives the direction bit
// 2^(index + 2), combined with the action (0 move and face, 1 move, 2 face).
int32_t MovementStep(int buttonIndex, int action);
int32_t MovementDelay(int32_t milliseconds);
bool IsMovementDelay(int32_t entry);
int32_t MovementDelayMilliseconds(int32_t entry);

}  // namespace tk
