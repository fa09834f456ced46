#pragma once

// The choice grid of the second and third message boxes: four columns and
// five rows of node arguments, each cell one choice.

#include "engine/language/script_records.h"

#include <QString>

#include <cstdint>

namespace tk {

inline constexpr int32_t ChoiceGridColumns = 4;
inline constexpr int32_t ChoiceGridRows = 5;

struct ChoiceGridSize {
    int32_t Columns = 1;
    int32_t Rows = 1;
};

// The argument of cell (column 0, row 0): 12 for "_MsgBox3", 11 otherwise.
int32_t ChoiceGridBase(const ScriptNode& node);

// The argument index of a cell of the node's grid.
int32_t ChoiceCellArgument(const ScriptNode& node, int32_t column, int32_t row);

// A cell is in use when its text is neither empty nor the empty script
// string. A cell beyond the node's arguments is not in use.
bool IsChoiceCellUsed(const ScriptNode& node, int32_t column, int32_t row);

// The smallest rectangle anchored at row 0 and column 0 that holds every
// cell in use; 1 by 1 when none is.
ChoiceGridSize MeasureChoiceGrid(const ScriptNode& node);

}  // namespace tk
