// The node dialog's widgets of the direction and rotation rows' dials and the yes/no options.

#include "editor/script_editor/windows/node_row_widgets.h"

#include "editor/script_editor/windows/frm_script_node.h"
#include "editor/shell/controls/uc_angle.h"

#include <QButtonGroup>
#include <QRadioButton>

namespace tk {

namespace {

constexpr int32_t SecondOptionLeft = 84;
constexpr int32_t OptionWidth = 85;

void BuildDial(const RowWidgetPlace& place, AngleWidgets& widgets) {
    auto* dial = RowControl(new ucAngle(place.content), "angROTATION", size_t(place.row));
    // The dialog is captured as a pointer and the row by value because the slot runs long after
    // place is gone. As the connection's context object, the dialog also ends the connection when
    // it is destroyed.
    frmScriptNode* dialog = &place.dialog;
    const int32_t row = place.row;
    QObject::connect(dial, &ucAngle::Change, dialog, [dialog, dial, row] {
        dialog->Model().AngleChanged(row, dial->value());
        dialog->ShowState();
    });
    widgets.dial = dial;
}

void BuildOptions(const RowWidgetPlace& place, AngleWidgets& widgets) {
    const size_t row = size_t(place.row);
    widgets.options = RowControl(new QWidget(place.content), "picBOOL", row);
    auto* group = new QButtonGroup(widgets.options);
    auto* first = RowControl(new QRadioButton(widgets.options), "optBOOL_yes", row);
    auto* second = RowControl(new QRadioButton(widgets.options), "optBOOL_no", row);
    first->setGeometry(0, 0, OptionWidth, node_layout::ListHeight);
    second->setGeometry(SecondOptionLeft, 0, OptionWidth, node_layout::ListHeight);
    // The ids 0 and 1 are what BoolClicked receives, and they match the index compared with
    // selected and bold in ShowAngleWidgets.
    group->addButton(first, 0);
    group->addButton(second, 1);
    frmScriptNode* dialog = &place.dialog;
    const int32_t index = place.row;
    // idClicked reports user clicks only, so the setChecked calls in ShowAngleWidgets do not come
    // back as input.
    QObject::connect(group, &QButtonGroup::idClicked, dialog, [dialog, index](int option) {
        dialog->Model().BoolClicked(index, option);
        dialog->ShowState();
    });
    widgets.first = first;
    widgets.second = second;
}

}  // namespace

// A part the row does not have is not built and its pointers are not touched; ShowAngleWidgets
// reads a null pointer as absent.
void BuildAngleWidgets(const RowWidgetPlace& place, const NodeRow& state, AngleWidgets& widgets) {
    if (state.angle.dial.exists) BuildDial(place, widgets);
    if (state.angle.options.exists) BuildOptions(place, widgets);
}

void ShowAngleWidgets(NodeRow& state, AngleWidgets& widgets) {
    const AngleRowState& angle = state.angle;
    if (auto* dial = static_cast<ucAngle*>(widgets.dial)) {
        // Each property is set only where it differs, so a dial that already matches is left
        // undisturbed.
        if (dial->Rotation() != angle.rotation) dial->setRotation(angle.rotation);
        if (dial->Snap() != angle.snap) dial->setSnap(angle.snap);
        if (dial->value() != angle.dialValue) dial->setValue(angle.dialValue);
        PlaceRowWidget(dial, angle.dial);
    }
    if (!widgets.options) return;
    QRadioButton* options[2] = {static_cast<QRadioButton*>(widgets.first), static_cast<QRadioButton*>(widgets.second)};
    for (int32_t k = 0; k < 2; ++k) {
        options[k]->setText(angle.captions[k]);
        QFont font = options[k]->font();
        font.setBold(k == angle.bold);
        options[k]->setFont(font);
        // Qt ignores unchecking the checked button of an exclusive group. Moving from option 0 to
        // 1 therefore takes effect at k = 1, when checking the second button releases the first.
        options[k]->setChecked(k == angle.selected);
    }
    PlaceRowWidget(widgets.options, angle.options);
}

}  // namespace tk
