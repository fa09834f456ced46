/*
 * Counts saves, puts the session's values back to their start, and sizes and addresses tables. A
 * table is one flat run of cells under three inclusive upper bounds: Resize sets both together,
 * and CellIndex relies on their agreeing. Sizes over the ceiling and cells outside the bounds end
 * in Fail.
 */
#include "engine/model/game_state.h"

#include "engine/base/error.h"
#include "engine/base/long_arithmetic.h"

#include <new>

namespace tk {

// Widened before the addition, so a count at the top of its range cannot overflow before it is
// clamped.
void CountCommittedSave() { SaveCount = ClampedLong(int64_t(SaveCount) + 1); }

void ResetSessionValues() {
    PlayTime = 0;
    SaveCount = 0;
    PlayingMusic.clear();
    MemorizedMusic.clear();
    CursorEffect.Index = -1;
    CursorColor = -1;
    FocusedInterface = -1;
    GamePaused = false;
    MusicLocked = 0;
    GameSpeed = 1.0f;
}

namespace {

// The cells of those bounds, checked against the ceiling one factor at a
// time: each factor is at most 2^31, so no product before the check can
// overflow.
int64_t CellsFor(const std::array<int32_t, 3>& bounds) {
    if (bounds[0] < 0 || bounds[1] < 0 || bounds[2] < 0) return 0;
    int64_t cells = 1;
    for (int32_t bound : bounds) {
        cells *= int64_t(bound) + 1;
        if (cells > Table::MaxCells) {
            Fail(QStringLiteral("A table of bounds (%1, %2, %3) would hold more than %4 cells.")
                     .arg(bounds[0])
                     .arg(bounds[1])
                     .arg(bounds[2])
                     .arg(Table::MaxCells));
        }
    }
    return cells;
}

}  // namespace

int64_t Table::CellCount() const { return CellsFor(Bounds); }

void Table::Resize(int32_t upperX, int32_t upperY, int32_t upperZ) {
    const std::array<int32_t, 3> bounds{upperX, upperY, upperZ};
    const int64_t cells = CellsFor(bounds);
    // Built apart from the table, so a failed allocation leaves the old cells and bounds as they
    // were. Nothing is carried over from the old cells on success.
    std::vector<Variant> fresh;
    try {
        fresh.resize(static_cast<size_t>(cells));
    } catch (const std::bad_alloc&) {
        Fail(QStringLiteral("Not enough memory for a table of %1 cells.").arg(cells));
    }
    Cells = std::move(fresh);
    Bounds = bounds;
}

size_t Table::CellIndex(int32_t x, int32_t y, int32_t z) const {
    // A negative bound makes the table empty, and this test then refuses every cell.
    if (x < 0 || y < 0 || z < 0 || x > Bounds[0] || y > Bounds[1] || z > Bounds[2]) {
        Fail(QStringLiteral("Table cell (%1, %2, %3) is outside the table.").arg(x).arg(y).arg(z));
    }
    // Here z runs fastest, unlike the map grids. With bounds (2, 3, 4), cell (1, 2, 3) is (1 * 4 +
    // 2) * 5 + 3 = 33 of 60.
    return static_cast<size_t>((int64_t(x) * (int64_t(Bounds[1]) + 1) + y) * (int64_t(Bounds[2]) + 1) + z);
}

}  // namespace tk
