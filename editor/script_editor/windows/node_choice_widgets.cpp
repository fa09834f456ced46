// The node dialog's widgets of the multiple-choice rows' grid: the grid on
// the run's first row, and each cell's text box and Use Value button (the
// dialog's own widgets of the cell's row) moved inside it.

#include "editor/script_editor/windows/node_row_widgets.h"

#include <QFrame>

namespace tk {

void BuildChoicesWidgets(const RowWidgetPlace& place, const NodeRow& state, ChoicesWidgets& widgets) {
    const ChoicesRowState& choices = state.choices;
    if (!choices.inGrid) return;
    const size_t row = size_t(place.row);
    if (choices.grid.exists) {
        auto* grid = RowControl(new QFrame(place.content), "picMULTICHOICES", row);
        grid->setFrameShape(QFrame::NoFrame);
        widgets.grid = grid;
    }
    // The run's first row is the cell's row less its cell; its grid was
    // built with it.
    const size_t first = row - size_t(choices.cell);
    widgets.holder = place.content->findChild<QWidget*>(RowName("picMULTICHOICES", first), Qt::FindDirectChildrenOnly);
    if (widgets.holder == nullptr) return;
    for (auto [name, cell] : {std::pair{"txtTEXT", &widgets.text}, std::pair{"buttonOBJECT", &widgets.useValue}}) {
        *cell = place.content->findChild<QWidget*>(RowName(name, row), Qt::FindDirectChildrenOnly);
        if (*cell != nullptr) (*cell)->setParent(widgets.holder);
    }
}

void ShowChoicesWidgets(NodeRow& state, ChoicesWidgets& widgets) {
    if (widgets.grid) PlaceRowWidget(widgets.grid, state.choices.grid);
    if (widgets.holder == nullptr) return;
    // The cells stand in the grid's own pixels.
    const QPoint origin = widgets.holder->pos();
    for (auto [cell, shape] : {std::pair{widgets.text, &state.text}, std::pair{widgets.useValue, &state.useValue}}) {
        if (cell == nullptr) continue;
        NodeWidget inside = *shape;
        inside.left -= origin.x();
        inside.top -= origin.y();
        PlaceRowWidget(cell, inside);
    }
}

}  // namespace tk
