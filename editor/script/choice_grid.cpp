/*
 * Maps the cells of a message box's choice grid to argument indices, row by row, and measures how
 * much of the grid is filled. MeasureChoiceGrid relies on IsChoiceCellUsed to turn down cells past
 * the node's arguments.
 */
#include "editor/script/choice_grid.h"

#include <algorithm>

namespace tk {

int32_t ChoiceGridBase(const ScriptNode& node) {
    return node.Path == u"_MsgBox3" ? 12 : 11;
}

int32_t ChoiceCellArgument(const ScriptNode& node, int32_t column, int32_t row) {
    // For "_MsgBox3", column 1 of row 2 is argument 12 + 1 + 4 * 2 = 21.
    return ChoiceGridBase(node) + column + ChoiceGridColumns * row;
}

bool IsChoiceCellUsed(const ScriptNode& node, int32_t column, int32_t row) {
    const int32_t argument = ChoiceCellArgument(node, column, row);
    if (argument >= static_cast<int32_t>(node.Arguments.size())) return false;
    const QString& text = node.Arguments[static_cast<size_t>(argument)];
    return !text.isEmpty() && text != u"\"\"";
}

ChoiceGridSize MeasureChoiceGrid(const ScriptNode& node) {
    ChoiceGridSize size;
    for (int32_t row = 0; row < ChoiceGridRows; ++row) {
        for (int32_t column = 0; column < ChoiceGridColumns; ++column) {
            if (!IsChoiceCellUsed(node, column, row)) continue;
            size.Columns = std::max(size.Columns, column + 1);
            size.Rows = std::max(size.Rows, row + 1);
        }
    }
    return size;
}

}  // namespace tk
