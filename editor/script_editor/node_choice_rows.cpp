// The multiple-choice rows of the node editor: a grid of choice texts, one
// cell per argument of the run, each typed into like a text row.

#include "editor/script_editor/node_editor_model.h"

#include "editor/project/editor_state.h"
#include "editor/script/argument_types.h"

namespace tk {

namespace {

// The grid: four cells across and five down, each a text box with its Use
// Value button after it.
constexpr int32_t CellColumns = 4;
constexpr int32_t CellCount = 20;
constexpr int32_t CellPitchX = 88;
constexpr int32_t CellPitchY = 20;
constexpr int32_t CellTextWidth = 69;
constexpr int32_t CellHeight = 19;
constexpr int32_t GridLeft = 4;
constexpr int32_t GridWidth = CellColumns * CellPitchX;
constexpr int32_t GridHeight = CellCount / CellColumns * CellPitchY;
constexpr int32_t RunHeight = 104;

const QString ChoicesKeyword = QStringLiteral("MULTICHOICES");

// A stored choice as its cell shows it: its line breaks ("¶") as CR LF.
ShownText CellDisplay(const QString& stored) {
    ShownText shown = TextRowDisplay(stored);
    shown.text.replace(QChar(0x00B6), QStringLiteral("\r\n"));
    return shown;
}

}  // namespace

void NodeEditorModel::BuildMultiChoicesRow() {
    const NodeWidget grid{true, true, true, GridLeft, loop_.NextTop + 1, GridWidth, GridHeight};
    rows[size_t(loop_.Row)].choices.grid = grid;
    for (int32_t cell = 0; cell < CellCount; ++cell) {
        // The run's next argument for every cell after the first; the row
        // after the twentieth cell is the row loop's own again, and a run
        // ends early with the command's arguments: no slot is invented.
        if (cell > 0) {
            if (loop_.Row >= loop_.RowCount) break;
            AdvanceChoiceRow();
        }
        BuildChoiceCell(cell, grid);
    }
    loop_.NextTop += RunHeight;
}

void NodeEditorModel::AdvanceChoiceRow() {
    const int32_t row = ++loop_.Row;
    rows.resize(size_t(row) + 1);
    const bool stored = row <= int32_t(Node.Arguments.size());
    loop_.ArgumentValue = stored ? Node.Arguments[size_t(row - 1)] : DefaultArgumentValue(ChoicesKeyword, PanelKind);
    if (int32_t(ArgumentValues.size()) < row) ArgumentValues.resize(size_t(row));
    ArgumentValues[size_t(row - 1)] = loop_.ArgumentValue;
    // The value picker asks for the run's type; the row has no label.
    rows[size_t(row)].type = ChoicesKeyword;
}

void NodeEditorModel::BuildChoiceCell(int32_t cell, const NodeWidget& grid) {
    const int32_t row = loop_.Row;
    NodeRow& r = rows[size_t(row)];
    const int32_t left = grid.left + cell % CellColumns * CellPitchX;
    const int32_t top = grid.top + cell / CellColumns * CellPitchY;
    r.choices.inGrid = true;
    r.choices.cell = cell;
    r.text = {true, true, true, left, top, CellTextWidth, CellHeight};
    r.textTag = QStringLiteral("TEXT");
    const ShownText shown = CellDisplay(loop_.ArgumentValue);
    r.textMode = shown.mode;
    // The box's change handling while loading: its colours and the width.
    TextTyped(row, shown.text, false, 0);
    r.useValue = {true, true, true, left + CellTextWidth, top, node_layout::UseValueWidth, CellHeight};
}

}  // namespace tk
