// The node dialog's widgets of the range and gate rows' sliders.

#include "editor/script_editor/windows/node_row_widgets.h"

#include "editor/script_editor/windows/frm_script_node.h"

#include <QLabel>
#include <QSlider>

namespace tk {

namespace {

// A horizontal slider with its ticks below, each move to the handler.
QSlider* RowSlider(const RowWidgetPlace& place, const char* name,
                   void (NodeEditorModel::*handler)(int32_t, int32_t)) {
    auto* slider = RowControl(new QSlider(Qt::Horizontal, place.content), name, size_t(place.row));
    slider->setTickPosition(QSlider::TicksBelow);
    frmScriptNode* dialog = &place.dialog;
    const int32_t row = place.row;
    QObject::connect(slider, &QSlider::valueChanged, dialog, [dialog, handler, row](int position) {
        (dialog->Model().*handler)(row, position);
        dialog->ShowState();
    });
    return slider;
}

void ShowSlider(QWidget* widget, const RangeRowState& range, const NodeWidget& shape) {
    auto* slider = static_cast<QSlider*>(widget);
    slider->setRange(range.minimum, range.maximum);
    slider->setSingleStep(range.smallChange);
    slider->setPageStep(range.largeChange);
    slider->setTickInterval(range.tickFrequency);
    slider->setValue(range.position);
    PlaceRowWidget(slider, shape);
}

}  // namespace

void BuildRangeWidgets(const RowWidgetPlace& place, const NodeRow& state, RangeWidgets& widgets) {
    const size_t row = size_t(place.row);
    if (state.range.label.exists) widgets.label = RowControl(new QLabel(place.content), "lblRANGE", row);
    if (state.range.slider.exists) widgets.slider = RowSlider(place, "sldRANGE", &NodeEditorModel::RangeChanged);
    if (state.range.gates.exists) widgets.gates = RowSlider(place, "sldGATES", &NodeEditorModel::GatesChanged);
}

void ShowRangeWidgets(NodeRow& state, RangeWidgets& widgets) {
    if (widgets.label) {
        static_cast<QLabel*>(widgets.label)->setText(state.range.caption);
        PlaceRowWidget(widgets.label, state.range.label);
    }
    if (widgets.slider) ShowSlider(widgets.slider, state.range, state.range.slider);
    if (widgets.gates) ShowSlider(widgets.gates, state.range, state.range.gates);
}

}  // namespace tk
